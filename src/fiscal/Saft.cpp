#include "fiscal/Saft.h"

#include "fiscal/SaftSchema.h"
#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/WholeFile.h"

#include <QDir>
#include <QSaveFile>
#include <QThread>
#include <QXmlStreamWriter>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

// An export of hundreds of megabytes would otherwise leave all of it to the disk at the commit's sync, the
// till waiting with nothing else to do: the disk is set writing each few megabytes as they are handed over,
// so the sync at the end finds little left.
class EarlyWriteback
{
public:
    explicit EarlyWriteback(QFileDevice& file)
        : file_(file)
    {}

    void handedOver()
    {
#ifdef Q_OS_LINUX
        const qint64 written = file_.pos();
        if (written - started_ < Step || !file_.flush())
            return;
        sync_file_range(file_.handle(), started_, written - started_, SYNC_FILE_RANGE_WRITE);
        started_ = written;
#endif
    }

private:
    static constexpr qint64 Step = 8 * 1024 * 1024;
    QFileDevice& file_;
    qint64 started_ = 0;
};

} // namespace

TSaft::TSaft(const Clock& clock)
    : clock_(clock)
    , document_(QStringLiteral("auditfile"))
{
    WaitForNextSecond = [this] {
        const qint64 second = clock_.now().toSecsSinceEpoch();
        while (clock_.now().toSecsSinceEpoch() == second)
            QThread::msleep(20);
    };
}

void TSaft::FillHeader(QDate startDate, QDate endDate, const QString& currency, const QDateTime& created)
{
    SaftElement& header = document_.child(QStringLiteral("header"));
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    header.set(QStringLiteral("fiscalYear"), QString::number(startDate.year()))
        .set(QStringLiteral("startDate"), startDate.toString(dateFormat))
        .set(QStringLiteral("endDate"), endDate.toString(dateFormat))
        .set(QStringLiteral("curCode"), currency)
        .set(QStringLiteral("dateCreated"), created.date().toString(dateFormat))
        .set(QStringLiteral("timeCreated"), created.time().toString(QStringLiteral("HH:mm:ss")))
        .set(QStringLiteral("softwareDesc"), QStringLiteral("LumoraPOS"))
        .set(QStringLiteral("softwareVersion"), SoftwareVersion)
        .set(QStringLiteral("softwareCompanyName"), QStringLiteral("Stravik AS"))
        .set(QStringLiteral("auditfileVersion"), QStringLiteral("1.1"))
        .set(QStringLiteral("headerComment"), QString())
        .set(QStringLiteral("userID"), QStringLiteral("001"));
}

QString TSaft::FileName(const QString& folder, const QString& companyIdent, const QDateTime& created)
{
    QString ident;
    for (const QChar c : companyIdent)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'))
            ident += c;
    return QStringLiteral("%1SAF-T Cash Register_%2_%3_%4_%5.xml")
        .arg(folder, ident, created.toString(QStringLiteral("yyyyMMddHHmmss")))
        .arg(1)
        .arg(1);
}

SaftElement& CashRegisterOf(SaftElement& auditfile)
{
    SaftElement& location = auditfile.child(QStringLiteral("company")).child(QStringLiteral("location"));
    return const_cast<SaftElement&>(*location.find(QStringLiteral("cashregister")));
}

QString TSaft::SaveToFile(const QString& folder, const QDate& startDate, const QDate& endDate,
                          const QString& currency, const RegisterStream& streamRegister)
{
    SaftElement& company = document_.child(QStringLiteral("company"));
    const QString companyIdent = company.text(QStringLiteral("companyIdent"));
    QDateTime created = clock_.now();
    QString fileName = FileName(folder, companyIdent, created);
    while (QFile::exists(fileName)) {
        WaitForNextSecond();
        created = clock_.now();
        fileName = FileName(folder, companyIdent, created);
    }
    FillHeader(startDate, endDate, currency, created);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(
            QStringLiteral("Kan ikke skrive SAF-T filen %1: %2").arg(fileName, file.errorString()));
    file.write("<?xml version=\"1.0\"?>\n");
    // The document goes to the file a large piece at a time: written straight to the file, each of the
    // millions of tags and values would cost a device write of its own. The writer's text is moved onto
    // the file's bytes before anything is appended there directly.
    QString writerText;
    QByteArray pending;
    pending.reserve(2 * HandOverSize);
    EarlyWriteback writeback(file);
    const auto handOver = [&file, &pending, &writerText, &writeback](qsizetype atLeast) {
        if (!writerText.isEmpty()) {
            pending += writerText.toUtf8();
            writerText.resize(0);
        }
        if (pending.size() < atLeast)
            return;
        file.write(pending);
        pending.resize(0);
        writeback.handedOver();
    };
    QXmlStreamWriter writer(&writerText);
    writer.setAutoFormatting(true);
    writer.writeNamespace(SaftSchema::Namespace, SaftSchema::Prefix);

    // Everything up to the register is held; the location and its one register close the company.
    writer.writeStartElement(SaftSchema::Namespace, QStringLiteral("auditfile"));
    document_.child(QStringLiteral("header")).write(writer);
    SaftElement& location = company.child(QStringLiteral("location"));
    company.writeOpen(writer, QStringLiteral("location"));
    location.writeOpen(writer, QStringLiteral("cashregister"));
    CashRegisterOf(document_).writeOpen(writer);
    handOver(HandOverSize);
    streamRegister(writer, pending, [&handOver] { handOver(HandOverSize); });
    writer.writeEndElement(); // cashregister
    writer.writeEndElement(); // location
    writer.writeEndElement(); // company
    writer.writeEndElement(); // auditfile
    writer.writeEndDocument();
    handOver(0);
    WholeFile::Failure failure;
    if (writer.hasError())
        failure.reason = QStringLiteral("filen kan ikke skrives");
    if (writer.hasError() || !WholeFile::commit(file, &failure))
        throw Exception(QStringLiteral("Kan ikke skrive SAF-T filen %1: %2").arg(fileName, failure.reason));
    return fileName;
}
