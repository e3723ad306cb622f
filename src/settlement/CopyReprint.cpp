/*
 * Lists stored receipts or settlements, finds the text file of the chosen one and prints it again
 * marked as a copy. The type given at construction decides which of the two the initial list, the
 * file name and the print layout are for. A settlement copy is only read, laid out and played. A
 * receipt copy first passes the check for repeated copies, then gets a control code when one is
 * needed, and is printed inside the transaction that records it. Failures along that path are
 * thrown, which stops the steps that follow.
 */
#include "settlement/CopyReprint.h"

#include "devices/ReceiptPrinter.h"
#include "documents/PrintJob.h"
#include "documents/TemplateFile.h"
#include "fiscal/GreenGate.h"
#include "frame/config/IniAccess.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/ControlUnitStatus.h"
#include "frame/Money.h"
#include "frame/Percent.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Ends in a space so that a WHERE clause can be appended directly. The customer join is an inner
// one, so an order without a customer row is not listed, while an order without a total stays,
// with 0.
const QString receiptColumns = QStringLiteral(
    "SELECT OR_ID, OR_STATUS, OR_KU_ID, OR_EAN13, KU_NAVN AS OR_KU_NAVN, OR_TIDSPUNKT, "
    "COALESCE(SumInklMva,0) AS "
    "SumInklMva FROM ORDRE JOIN KUNDE ON KU_ID=OR_KU_ID LEFT OUTER JOIN vOrdreSUM ON vOs_Or_Id=OR_ID ");

// The entry of that name in the folder, whatever the case of its letters; the name itself when none.
QString findIgnoringCase(const QString& folder, const QString& name)
{
    // Needed where the file system tells case apart: 123.txt is found when 123.TXT is asked for. A
    // missing folder has no entries and so gives the plain path, which PrintStoredCopy then
    // rejects.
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

// The where text must start with its own WHERE, and params must follow the order of its
// placeholders. With the newest first, the limit of 1000 drops the oldest matches.
db::Rows CopyReprint::listReceipts(const QString& where, const QVariantList& params)
{
    return s_.connection.query(receiptColumns + where + QStringLiteral(" ORDER BY OR_ID DESC") +
                                   s_.connection.dialect().limit(1000),
                               params);
}

db::Rows CopyReprint::OpenList()
{
    const db::SqlDialect& d = s_.connection.dialect();
    // The settlement columns are renamed to the receipt names, so both lists can be read by the
    // same column names. Settlements go back 365 days, receipts one day.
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
    // The condition that is always true lets each filter below be added with AND, whichever of
    // them are used. Each filter appends its values together with its text, which keeps the
    // placeholders and params in step.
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
        // BETWEEN includes both ends, so the day runs from 00:00:00 to 23:59:59.
        params.append(QDateTime(*search.deDato, QTime(0, 0)));
        params.append(QDateTime(*search.deDato, QTime(23, 59, 59)));
    }
    if (!search.meSearchAmount.trimmed().isEmpty()) {
        const std::optional<Money> amount = Money::tryParse(search.meSearchAmount.trimmed(), s_.locale);
        if (!amount)
            throw Exception(QStringLiteral("Du må taste inn et gyldig beløp"));
        // Filtered before the list's row limit, so an old receipt is found too; the view's total is a
        // float product, compared as the two-decimal amount the list shows.
        where += QStringLiteral(" AND ROUND(CAST(COALESCE(SumInklMva,0) AS numeric(18,4)), 2) = CAST(? AS "
                                "numeric(18,2))");
        // Rounded to the two decimals of the cast on the other side. A stored total of 99.499999
        // becomes 99.5000 and then 99.50, and so matches a typed amount of 99.50.
        params.append(amount->roundedTo(2).toSqlValue());
    }
    return listReceipts(where, params);
}

// Gives a path whether or not the file exists; PrintStoredCopy tests that.
QString CopyReprint::GetCopyFileName(qint64 Id) const
{
    const QDir program(s_.programFolder);
    const QString name = QString::number(Id) + QStringLiteral(".TXT");
    if (type_ == TPrintType::ptOppgjor)
        return findIgnoringCase(program.filePath(QStringLiteral("Z")), name);
    // Receipts are spread over numbered folders of 255 ids by whole division: 1000 / 255 is 3, so
    // receipt 1000 is Receipt/3/1000.TXT, in the folder that holds ids 765 to 1019.
    return findIgnoringCase(program.filePath(QStringLiteral("Receipt/%1").arg(Id / 255)), name);
}

QString CopyReprint::ReadStoredText(const QString& fileName)
{
    // Null characters are taken out of the decoded text, not out of the file's bytes, where a zero
    // can be half of a two-byte character.
    return TemplateFile::decodeByMark(TemplateFile::read(fileName)).remove(QChar(0));
}

// Lays out the copy: a heading, the stored lines, the control code if there is one, and then the
// feed and cut. It only builds the job; nothing is printed or written here.
PrintJob CopyReprint::copyJob(const QString& text, const std::optional<TGreenGateControlCode>& code) const
{
    PrintJob job;
    if (type_ == TPrintType::ptOppgjor) {
        job.print(QStringLiteral("KOPI AV OPPGJØR"));
    } else {
        // Double height is switched off again at once, or the whole receipt would print that way.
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
            // A barcode line is blanked, so the copy carries no barcode to scan. The stored cut
            // command must match exactly and keeps no asterisk, because a character in front would
            // change the line; blank lines stay blank.
            if (line.contains(barcode))
                line.clear();
            else if ((cut.isEmpty() || line != cut) && !line.trimmed().isEmpty())
                line.prepend(QLatin1Char('*'));
        }
        job.print(line);
    }
    if (code) {
        // Splits the code after its first semicolon: "AB;CD" prints as "AB;" and "CD". Without a
        // semicolon the index is -1, so the first line is empty and the second has the code from
        // its start, up to 255 characters.
        const qsizetype separator = code->code.indexOf(QLatin1Char(';'));
        job.print(code->code.left(separator + 1));
        job.print(code->code.mid(separator + 1, 255));
        job.emptyLine();
        job.print(code->unitId);
        job.emptyLine();
        job.emptyLine();
        job.emptyLine();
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

// Stamps the time of the copy and, for a code or unit id that is not blank, stores that too; a
// blank one leaves its column as it was. The caller holds the transaction.
void CopyReprint::MarkCopyPrinted(qint64 Id, const std::optional<TGreenGateControlCode>& code)
{
    QString set = QStringLiteral("OR_KOPI_UTSKREVET=") + s_.connection.dialect().now();
    QVariantList params;
    if (code && !code->code.trimmed().isEmpty()) {
        set += QStringLiteral(", OR_SE_TAX_CONTROL_CODE_KOPI=?");
        params.append(code->code);
    }
    if (code && !code->unitId.trimmed().isEmpty()) {
        set += QStringLiteral(", OR_SE_TAX_UNIT_ID_KOPI=?");
        params.append(code->unitId);
    }
    // The id goes last, because WHERE follows the SET parts whose values were appended above.
    params.append(Id);
    s_.connection.exec(QStringLiteral("UPDATE ORDRE SET ") + set + QStringLiteral(" WHERE OR_ID=?"), params);
}

// Registers the copy as a receipt of its own type, built from the database and not from the stored
// text. It returns a code or throws: a missing unit, an unknown order and an answer without a code
// all end in an exception, so the caller never goes on without one.
TGreenGateControlCode CopyReprint::SendCopyToControlUnit(qint64 Id)
{
    if (!s_.controlUnit)
        throw Exception(QStringLiteral("Du må sette GreenGate Client før du kan sende kvitteringer"));
    const db::Rows order = s_.connection.query(
        QStringLiteral(
            "SELECT OR_ID, OR_TIDSPUNKT, COALESCE(SumInklMva,0) AS SumInklMva FROM ORDRE LEFT OUTER "
            "JOIN vOrdreSUM ON vOs_Or_Id=OR_ID WHERE OR_ID=?"),
        {Id});
    if (order.isEmpty())
        throw Exception(GreenGateNoCodeMessage);
    TGreenGateReceipt receipt;
    receipt.type = TapiGreenGateReceiptTypeDto_ReceiptCopy;
    receipt.receiptId = int(order.value(0, QStringLiteral("OR_ID")).toLongLong());
    receipt.date = order.dateTime(0, QStringLiteral("OR_TIDSPUNKT"));
    receipt.total = Money::fromSqlValue(order.value(0, QStringLiteral("SumInklMva"))).roundedTo(2);
    // Without rules the id is sent empty.
    receipt.taxSwedenPosId = s_.controlUnitRules ? s_.controlUnitRules->TaxSwedenPosId() : QString();
    receipt.organisationNumber = s_.connection.query(QStringLiteral("SELECT IN_ORGNR FROM INNSTILLINGER"))
                                     .first(QStringLiteral("IN_ORGNR"))
                                     .toString()
                                     .trimmed();
    const db::Rows vat = s_.connection.query(
        QStringLiteral(
            "SELECT ORMS_SATS, ORMS_BELOP FROM ORDRE_MVA_SATS WHERE ORMS_OR_ID=? ORDER BY ORMS_ID"),
        {Id});
    for (int r = 0; r < vat.size(); ++r)
        receipt.vatRows.append({Percent::fromSqlValue(vat.value(r, QStringLiteral("ORMS_SATS"))),
                                Money::fromSqlValue(vat.value(r, QStringLiteral("ORMS_BELOP")))});
    // Sent only once the total and all VAT rows are in place.
    const std::optional<TGreenGateControlCode> code = s_.controlUnit->SendReceipt(receipt);
    if (!code)
        throw Exception(GreenGateNoCodeMessage);
    return *code;
}

void CopyReprint::PrintStoredCopy(const QString& FileName, qint64 Id)
{
    // A receipt with no stored file is passed over silently, with no mark and no request to the
    // control unit.
    if (!QFileInfo(FileName).isFile())
        return;
    // A settlement copy needs no control code and leaves no mark in the database.
    if (type_ == TPrintType::ptOppgjor) {
        if (s_.printer)
            s_.printer->Play(copyJob(ReadStoredText(FileName), std::nullopt));
        return;
    }
    const db::Rows receipt =
        s_.connection.query(QStringLiteral("SELECT OR_KOPI_UTSKREVET FROM ORDRE WHERE OR_ID=?"), {Id});
    // Asked only when an earlier copy is on record, so the first copy is free. Its result is not
    // looked at, so it can refuse only by throwing.
    if (!receipt.isEmpty() && !receipt.isNull(0, QStringLiteral("OR_KOPI_UTSKREVET")) &&
        s_.CheckCanPrintReceiptCopy)
        s_.CheckCanPrintReceiptCopy();
    // The control unit is asked before the mark is written, so no write waits on the back office.
    std::optional<TGreenGateControlCode> code;
    // When no code is needed, the variable stays empty: the slip then has no code block and the
    // mark is just the time.
    if (s_.controlUnitRules && s_.controlUnitRules->IsGreenGateNeeded()) {
        s_.controlUnitRules->CheckGreenGateAvailable(false);
        code = SendCopyToControlUnit(Id);
    }
    // Read and laid out before the transaction opens, so file work does not prolong it.
    const PrintJob job = copyJob(ReadStoredText(FileName), code);
    // Marked before it prints and undone when printing fails: a mark never stands for a copy that was not
    // printed.
    db::Transaction transaction(s_.connection);
    MarkCopyPrinted(Id, code);
    // The printer has shown why; the silent abort takes the mark back.
    if (s_.printer && !s_.printer->Play(job))
        throw EAbort();
    // Reached only when Play did not report a failure; until then the mark is not final.
    transaction.commit();
}
