/*
 * Turns the active receipt tables and the payment's resume state into one checksummed file per
 * receipt, and back again. Keep passes the bytes from encode to PrivateFile, and Load gets them
 * back through read, which takes the fields in exactly the order encode wrote them, so the two
 * must change together, with a new formatVersion. The only state held is the folder: which
 * receipts wait is told by the file names alone.
 */
#include "sales/PaidReceiptKeeper.h"

#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "frame/PrivateFile.h"
#include "sales/ReceiptTables.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>

namespace {

const QByteArray magic = QByteArrayLiteral("LumoraPaidReceipt");
// Version 1 kept no payments on back-office orders.
constexpr qint32 formatVersion = 3;
// Shared by fileOf and Waiting: receipt 1042 is kept as 1042_betalt.dat, and cutting the suffix
// gives 1042 back. With another suffix, files already kept would no longer be found.
const QString suffix = QStringLiteral("_betalt.dat");
constexpr QCryptographicHash::Algorithm checksum = QCryptographicHash::Sha256;

void writeMoney(QDataStream& out, Money amount)
{
    out << amount.toPlainString();
}

Money readMoney(QDataStream& in)
{
    QString text;
    in >> text;
    return Money::fromSqlValue(text);
}

QByteArray encode(ReceiptTables& tables, const PaidReceiptResume& resume)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    // Pinned to the version read sets, so a later Qt with another default encoding still
    // understands files already kept.
    out.setVersion(QDataStream::Qt_6_4);
    out << magic << formatVersion << resume.step << resume.paymentDue;
    writeMoney(out, resume.totals.Collected);
    writeMoney(out, resume.totals.RemainingCollectBeforeRound);
    writeMoney(out, resume.totals.GiveBack);
    writeMoney(out, resume.totals.ToCollect);
    out << qint32(resume.orderPayments.size());
    for (const OrderPaymentDue& payment : resume.orderPayments) {
        out << qint32(payment.orderId);
        writeMoney(out, payment.amount);
        out << payment.clearsOffer;
    }
    // Gathered before writing because the count must precede the images in the stream.
    QList<db::MemTable*> open;
    for (db::MemTable* table : tables.all())
        if (table->active())
            open.append(table);
    out << qint32(open.size());
    for (db::MemTable* table : open) {
        // A row still being edited is posted first so that its values are in the image; this
        // changes the caller's table.
        if (table->editing())
            table->post();
        out << table->name() << table->saveImage();
    }
    // The SHA-256 hash covers all bytes before it and forms the last 32 of the file.
    return body + QCryptographicHash::hash(body, checksum);
}

} // namespace

PaidReceiptKeeper::PaidReceiptKeeper(QString folder)
    : folder_(std::move(folder))
{}

QString PaidReceiptKeeper::fileOf(qint64 orId) const
{
    return QDir(folder_).filePath(QString::number(orId) + suffix);
}

bool PaidReceiptKeeper::Keep(ReceiptTables& tables, const PaidReceiptResume& resume, QString* error)
{
    const qint64 orId = tables.memOrdre.asInteger(QStringLiteral("Or_Id"));
    if (!QDir().mkpath(folder_)) {
        if (error)
            *error = QStringLiteral("Mappen %1 kan ikke lages").arg(folder_);
        return false;
    }
    return PrivateFile::write(fileOf(orId), encode(tables, resume), error);
}

QList<qint64> PaidReceiptKeeper::Waiting() const
{
    QList<qint64> kept;
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*") + suffix}, QDir::Files)) {
        bool number = false;
        // Names that match the pattern but do not start with a plain number are passed over.
        const qint64 orId = name.chopped(suffix.size()).toLongLong(&number);
        if (number)
            kept.append(orId);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

PaidReceiptResume PaidReceiptKeeper::Load(ReceiptTables& tables, qint64 orId) const
{
    try {
        return read(tables, fileOf(orId));
    } catch (const Exception&) {
        // Put aside under a name of its own, so the next sale is not stopped by it again and nothing is lost.
        const QString path = fileOf(orId);
        // QFile::rename does not overwrite, so an earlier file of this name must go first. The new
        // ending no longer matches the pattern in Waiting; if the rename fails, the message gives
        // the original path.
        const QString aside = path + QStringLiteral(".feil");
        QFile::remove(aside);
        const QString kept = QFile::rename(path, aside) ? aside : path;
        throw Exception(QStringLiteral("Den betalte bongen %1 kan ikke leses. Filen %2 er tatt vare på; "
                                       "kontakt kundeservice.")
                            .arg(orId)
                            .arg(QDir::toNativeSeparators(kept)));
    }
}

PaidReceiptResume PaidReceiptKeeper::read(ReceiptTables& tables, const QString& path)
{
    const Exception unreadable(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable;
    const QByteArray whole = file.readAll();
    const int hashSize = QCryptographicHash::hashLength(checksum);
    // A 100-byte file splits into 68 bytes of body and 32 of hash. One of 32 bytes or fewer gives
    // an empty body and is refused by the size test.
    const QByteArray body = whole.left(std::max<qsizetype>(0, whole.size() - hashSize));
    if (whole.size() <= hashSize || QCryptographicHash::hash(body, checksum) != whole.right(hashSize))
        throw unreadable;

    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_4);
    QByteArray mark;
    qint32 version = 0;
    PaidReceiptResume resume;
    in >> mark >> version;
    if (mark != magic || version < 1 || version > formatVersion)
        throw unreadable;
    in >> resume.step >> resume.paymentDue;
    resume.totals.Collected = readMoney(in);
    resume.totals.RemainingCollectBeforeRound = readMoney(in);
    resume.totals.GiveBack = readMoney(in);
    resume.totals.ToCollect = readMoney(in);
    if (version >= 2) {
        qint32 payments = 0;
        in >> payments;
        // The status test ends the loop when the data runs out, whatever count was read.
        for (qint32 i = 0; i < payments && in.status() == QDataStream::Ok; ++i) {
            qint32 orderId = 0;
            in >> orderId;
            // Version 2 entries hold no clearsOffer, so the member then keeps its initial value.
            OrderPaymentDue payment{orderId, readMoney(in)};
            if (version >= 3)
                in >> payment.clearsOffer;
            resume.orderPayments.append(payment);
        }
    }
    qint32 count = 0;
    in >> count;
    const auto all = tables.all();
    QList<std::pair<db::MemTable*, QByteArray>> images;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QByteArray image;
        in >> name >> image;
        const auto found = std::find_if(all.begin(), all.end(), [&name](const db::MemTable* table) {
            return table->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == all.end())
            throw unreadable;
        // Images are only collected here; one unknown table name refuses the whole file before any
        // table is touched.
        images.append({*found, image});
    }
    if (in.status() != QDataStream::Ok || images.isEmpty())
        throw unreadable;

    // A broken image leaves the tables as they were.
    try {
        db::MemTable::loadImages(images);
    } catch (const Exception&) {
        throw unreadable;
    }
    return resume;
}

void PaidReceiptKeeper::Forget(qint64 orId)
{
    QFile::remove(fileOf(orId));
}
