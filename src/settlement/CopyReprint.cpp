#include "settlement/CopyReprint.h"

#include "devices/ReceiptPrinter.h"
#include "documents/PrintJob.h"
#include "documents/TemplateFile.h"
#include "frame/config/IniAccess.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "frame/Money.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString receiptColumns = QStringLiteral(
    "SELECT OR_ID, OR_STATUS, OR_KU_ID, OR_EAN13, KU_NAVN AS OR_KU_NAVN, OR_TIDSPUNKT, "
    "COALESCE(SumInklMva,0) AS "
    "SumInklMva FROM ORDRE JOIN KUNDE ON KU_ID=OR_KU_ID LEFT OUTER JOIN vOrdreSUM ON vOs_Or_Id=OR_ID ");

// The entry of that name in the folder, whatever the case of its letters; the name itself when none.
QString findIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

} // namespace

CopyReprint::CopyReprint(CopyReprintServices services, TPrintType type)
    : s_(std::move(services))
    , type_(type)
{
    if (type_ == TPrintType::ptReceipt)
        copyOfLastReceiptOnly_ =
            s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("CopyOfLastReceiptOnly"), false);
}

db::Rows CopyReprint::listReceipts(const QString& where, const QVariantList& params)
{
    return s_.connection.query(receiptColumns + where + QStringLiteral(" ORDER BY OR_ID DESC") +
                                   s_.connection.dialect().limit(1000),
                               params);
}

db::Rows CopyReprint::OpenList()
{
    const db::SqlDialect& d = s_.connection.dialect();
    if (type_ == TPrintType::ptOppgjor)
        return s_.connection.query(
            QStringLiteral(
                "SELECT OP_ID AS OR_ID, OP_TIDSPUNKT AS OR_TIDSPUNKT FROM OPPGJOR WHERE OP_TIDSPUNKT>=") +
            d.addDays(d.now(), QStringLiteral("-365")) + QStringLiteral(" ORDER BY OP_ID DESC") +
            d.limit(1000));
    if (copyOfLastReceiptOnly_)
        return listReceipts(QStringLiteral("WHERE OR_ID=(SELECT MAX(OR_ID) FROM ORDRE)"), {});
    return listReceipts(QStringLiteral("WHERE OR_TIDSPUNKT>=") + d.addDays(d.now(), QStringLiteral("-1")),
                        {});
}

db::Rows CopyReprint::Search(const CopySearch& search)
{
    QString where = QStringLiteral("WHERE 1=1");
    QVariantList params;
    if (!search.cbVisKansellerteBonger)
        where += QStringLiteral(" AND OR_STATUS=0");
    if (!search.meBongNummer.trimmed().isEmpty()) {
        where += QStringLiteral(" AND OR_ID=?");
        params.append(search.meBongNummer.trimmed().toLongLong());
    }
    if (search.deDato) {
        where += QStringLiteral(" AND OR_TIDSPUNKT BETWEEN ? AND ?");
        params.append(QDateTime(*search.deDato, QTime(0, 0)));
        params.append(QDateTime(*search.deDato, QTime(23, 59, 59)));
    }
    std::optional<Money> amount;
    if (!search.meSearchAmount.trimmed().isEmpty()) {
        amount = Money::tryParse(search.meSearchAmount.trimmed(), s_.locale);
        if (!amount)
            throw Exception(QStringLiteral("Du må taste inn et gyldig beløp"));
    }
    db::Rows rows = listReceipts(where, params);
    if (!amount)
        return rows;
    // The view's total is a float product: compared as the two-decimal amount the list shows.
    QVector<QVariantList> matching;
    for (int i = 0; i < rows.size(); ++i)
        if (Money::fromSqlValue(rows.value(i, QStringLiteral("SumInklMva"))).roundedTo(2) ==
            amount->roundedTo(2)) {
            QVariantList row;
            for (int column = 0; column < rows.columns().size(); ++column)
                row.append(rows.value(i, column));
            matching.append(row);
        }
    return db::Rows(rows.columns(), matching);
}

QString CopyReprint::GetCopyFileName(qint64 Id) const
{
    const QDir program(s_.programFolder);
    const QString name = QString::number(Id) + QStringLiteral(".TXT");
    if (type_ == TPrintType::ptOppgjor)
        return findIgnoringCase(program.filePath(QStringLiteral("Z")), name);
    return findIgnoringCase(program.filePath(QStringLiteral("Receipt/%1").arg(Id / 255)), name);
}

QString CopyReprint::ReadStoredText(const QString& fileName)
{
    return TemplateFile::decodeByMark(TemplateFile::read(fileName)).remove(QChar(0));
}

PrintJob CopyReprint::copyJob(const QString& text) const
{
    PrintJob job;
    if (type_ == TPrintType::ptOppgjor) {
        job.print(QStringLiteral("KOPI AV OPPGJØR"));
    } else {
        job.setDoubleHigh(true);
        job.print(QStringLiteral("KOPI"));
        job.setDoubleHigh(false);
    }
    job.emptyLine();
    const bool asterisks =
        s_.ini.ReadBool(QStringLiteral("Printer"), QStringLiteral("InsertAsteriskOnCopy"), true);
    const QString cut = QString::fromLatin1(s_.cutPaperCommand);
    const QString barcode = QString::fromLatin1(TReceiptPrinter::GetBarCodeCommandString());
    for (QString line : TemplateFile::splitLines(text)) {
        if (asterisks) {
            if (line.contains(barcode))
                line.clear();
            else if ((cut.isEmpty() || line != cut) && !line.trimmed().isEmpty())
                line.prepend(QLatin1Char('*'));
        }
        job.print(line);
    }
    if (!s_.ini.ReadBool(QStringLiteral("Printer"), QStringLiteral("DisableCutPaperOnCopy"), false)) {
        job.emptyLine();
        job.emptyLine();
        job.emptyLine();
        job.cutPaper();
    }
    job.flushBuffer();
    return job;
}

void CopyReprint::MarkCopyPrinted(qint64 Id)
{
    s_.connection.exec(QStringLiteral("UPDATE ORDRE SET OR_KOPI_UTSKREVET=") + s_.connection.dialect().now() +
                           QStringLiteral(" WHERE OR_ID=?"),
                       {Id});
}

void CopyReprint::PrintStoredCopy(const QString& FileName, qint64 Id)
{
    if (!QFileInfo(FileName).isFile())
        return;
    const PrintJob job = copyJob(ReadStoredText(FileName));
    if (type_ == TPrintType::ptOppgjor) {
        if (s_.printer)
            s_.printer->Play(job);
        return;
    }
    // Marked before it prints and undone when printing fails: a failed print never lets a second first copy
    // through, and a mark never stands for a copy that was not printed.
    db::Transaction transaction(s_.connection);
    const db::Rows receipt =
        s_.connection.query(QStringLiteral("SELECT OR_KOPI_UTSKREVET FROM ORDRE WHERE OR_ID=?"), {Id});
    if (!receipt.isEmpty() && !receipt.isNull(0, QStringLiteral("OR_KOPI_UTSKREVET")) &&
        s_.CheckCanPrintReceiptCopy)
        s_.CheckCanPrintReceiptCopy();
    MarkCopyPrinted(Id);
    // The printer has shown why; the silent abort takes the mark back.
    if (s_.printer && !s_.printer->Play(job))
        throw EAbort();
    transaction.commit();
}
