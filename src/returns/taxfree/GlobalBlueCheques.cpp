/*
 * Carries out the cheque operations by building an XML request, sending it through the I1
 * component and reading the response code from the reply. Issue, void and reissue save the request
 * to disk before sending it; reprint sends it directly. After a successful issue, reissue or
 * reprint the component's print file is translated and printed, and new document ids are then
 * recorded in the database. Issuing raises when the reply is bad, while the other operations stay
 * within message boxes for replies they reject.
 */
#include "returns/taxfree/GlobalBlueCheques.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"
#include "frame/WholeFile.h"
#include "returns/taxfree/GlobalBlueDocument.h"
#include "returns/taxfree/GlobalBluePrint.h"
#include "returns/taxfree/GlobalBlueReply.h"
#include "returns/taxfree/TaxFreePendingRecords.h"
#include "returns/taxfree/TaxFreeSale.h"
#include "returns/taxfree/TaxFreeSettings.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Reads the percentage with the amount reader and carries the micros over unchanged, so 25 read as
// an amount becomes 25 percent. This holds only while Money and Percent use the same scale.
Percent percentSetting(const IniAccess& ini, const QString& key, int defaultValue)
{
    return Percent::fromMicros(ReadTaxFreeAmount(ini, key, Money::fromUnits(defaultValue)).micros());
}

QString unreadable()
{
    return QStringLiteral("Svaret fra Global Blue kunne ikke leses");
}

} // namespace

GlobalBlueSettings GlobalBlueSettings::read(const IniAccess& ini)
{
    GlobalBlueSettings s;
    // The member's initial value is passed as the default, so the struct's declaration decides the
    // minimum when the key gives none.
    s.MinPurchaseAmount = ReadTaxFreeAmount(ini, QStringLiteral("MinPurchaseAmount"), s.MinPurchaseAmount);
    s.MinPurchaseAmount2 = ReadTaxFreeAmount(ini, QStringLiteral("MinPurchaseAmount2"), s.MinPurchaseAmount2);
    s.MinPurchaseTaxRate = percentSetting(ini, QStringLiteral("MinPurchaseTaxRate"), 25);
    s.MinPurchaseTaxRate2 = percentSetting(ini, QStringLiteral("MinPurchaseTaxRate2"), 15);
    s.StdVatRate = percentSetting(ini, QStringLiteral("StdVatRate"), 25);
    const QString folder =
        ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("ConfigFolderWithoutDialog"), QString());
    // The blank test is needed because QDir of an empty path means the current directory, which
    // exists. A folder that isn't there leaves the setting empty.
    if (!folder.trimmed().isEmpty() && QDir(folder).exists())
        s.ConfigFolderWithoutDialog = folder;
    s.I1Host = ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("I1Host"), QString());
    return s;
}

// GlobalBlue takes its host from settings_, not from the parameter, which has been moved from by
// then. This relies on settings_ being declared before GlobalBlue in the class. The services are
// held by reference and must outlive this object.
GlobalBlueCheques::GlobalBlueCheques(TaxFreeServices& services, GlobalBlueSettings settings)
    : s_(services)
    , settings_(std::move(settings))
    , GlobalBlue(settings_.I1Host)
{}

QList<Percent> GlobalBlueCheques::CheckMinPurchaseAmount(const TaxFreeSale& sale) const
{
    const RoundingMode even = RoundingMode::HalfToEven;
    QList<Percent> passed;
    // Each rate is paired with its own minimum and each VAT line is tested alone; lines are not
    // added up. With a minimum of 315, a line of 315.00 or 315.004 fails and 315.01 passes. The
    // contains test keeps a rate from appearing twice when several lines pass or both settings
    // name the same rate.
    for (const auto& [rate, minimum] :
         {std::pair{settings_.MinPurchaseTaxRate, settings_.MinPurchaseAmount},
          std::pair{settings_.MinPurchaseTaxRate2, settings_.MinPurchaseAmount2}})
        for (const TaxFreeSale::VatLine& line : sale.memMoms)
            if (line.Sats == rate && line.Grunnlag.roundedTo(2, even) > minimum.roundedTo(2, even) &&
                !passed.contains(rate))
                passed.append(rate);
    return passed;
}

// A sale with an id gives the same name every time, such as GLOBALBLUE_1234.xml. Without one the
// clock supplies the id, down to the second.
QString GlobalBlueCheques::requestName(const TaxFreeSale* sale) const
{
    const QString id = sale && sale->Or_Id ? QString::number(*sale->Or_Id)
                                           : s_.clock.now().toString(QStringLiteral("yyyyMMddHHmmss"));
    return QStringLiteral("GLOBALBLUE_%1.xml").arg(id);
}

// Returns the text to send, so a request reaches the component only after its file is written; a
// failure in either step raises and nothing is sent. The file starts with an XML declaration that
// the returned text lacks.
QString GlobalBlueCheques::saveRequest(const TGlobalBlueDocument& document, const QString& name) const
{
    const QString folder = ProgramFolder::filePath(QStringLiteral("TaxFree/Out"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Kan ikke opprette mappen %1").arg(folder));
    document.SaveToFile(QDir(folder).filePath(name));
    return document.XmlText();
}

// Shared end of both issue paths. A null sale means a cheque typed by hand, which is printed but
// not recorded against a receipt.
void GlobalBlueCheques::issue(TGlobalBlueDocument& document, const TaxFreeSale* sale)
{
    const QString reply = GlobalBlue.IssueCheque(saveRequest(document, requestName(sale)));
    // The values come back in the order of the paths: code, message, document id. The indexes
    // below depend on that order.
    const auto values = ReadResponseValues(reply, {QStringLiteral("//Message/ChequeResponse/ResponseCode"),
                                                   QStringLiteral("//Message/ChequeResponse/ResponseMessage"),
                                                   QStringLiteral("//Message/ChequeResponse/DocID")});
    if (!values)
        throw Exception(unreadable());
    // Code "0" without a document id is also refused, since the cheque could not be recorded or
    // voided later. The reply's own message is preferred; the code is shown only when that message
    // is empty.
    if ((*values)[0] != QLatin1String("0") || (*values)[2].trimmed().isEmpty())
        throw Exception((*values)[1].isEmpty()
                            ? QStringLiteral("Global Blue svarte med kode %1").arg((*values)[0])
                            : (*values)[1]);
    const QString docId = (*values)[2].trimmed();
    PrintTaxFreeDocument();
    // The condition does the recording itself, and its order matters: the id is tested before it
    // is dereferenced, and the cheque goes to the pending list only when RecordCheque returns
    // false and such a list exists.
    if (sale && sale->Or_Id && !TaxFreePendingRecords::RecordCheque(s_.connection, *sale->Or_Id, docId) &&
        s_.pending)
        s_.pending->addCheque(*sale->Or_Id, docId);
}

// Only sale lines whose rate is in rates enter the request; an empty list gives a request without
// amount lines.
void GlobalBlueCheques::IssueForSale(const TaxFreeSale& sale, const QList<Percent>& rates,
                                     const QString& configFolder)
{
    TGlobalBlueDocument document(s_.locale);
    document.ChequeRequest(sale, rates, configFolder);
    issue(document, &sale);
}

// There is no sale to take a receipt number from, so one is drawn from the GLOBALBLUE_ID series.
// The null sale makes issue name the file by the clock.
void GlobalBlueCheques::IssueManual(Money amount, const QString& configFolder)
{
    TGlobalBlueDocument document(s_.locale);
    document.ManualChequeRequest(amount, settings_.StdVatRate,
                                 db::NumberSeries(s_.connection).GetID(QStringLiteral("GLOBALBLUE_ID")),
                                 s_.clock.now(), configFolder);
    issue(document, nullptr);
}

// Nothing is built or sent until the user confirms. An amount that can't be parsed raises while
// the request is built, before the component is called.
void GlobalBlueCheques::Void(const QString& docId, const QString& amountText)
{
    if (!s_.prompter.confirm(
            QStringLiteral("Ugyldiggjøre skjema"),
            QStringLiteral("Er du sikker på at skjema %1 skal bli ugyldig (void)?").arg(docId.trimmed())))
        return;
    TGlobalBlueDocument document(s_.locale);
    document.VoidRequest(docId, amountText);
    const QString reply = GlobalBlue.VoidCheque(saveRequest(document, requestName(nullptr)));
    const auto values = ReadResponseValues(reply, {QStringLiteral("//Message/VoidResponse/ResponseCode"),
                                                   QStringLiteral("//Message/VoidResponse/ResponseMessage")});
    if (!values) {
        s_.prompter.showMessage(unreadable(), TMsgDlgType::mtError);
        return;
    }
    if ((*values)[0] != QLatin1String("0")) {
        s_.prompter.showMessage(
            QStringLiteral("En feil oppstod ved ugyldiggjøring (%1, %2)").arg((*values)[0], (*values)[1]),
            TMsgDlgType::mtError);
        return;
    }
    // The row is kept and only stamped, with the database's own time expression. The stamp is what
    // removes the cheque from ChequesOfReceipt, so it must wait for code "0".
    s_.connection.exec(QStringLiteral("UPDATE TAXFREEGLOBALBLUE SET TFGB_VOIDTIME = %1 WHERE TFGB_DOCID = ?")
                           .arg(s_.connection.dialect().now()),
                       {docId.trimmed()});
    s_.prompter.showMessage(QStringLiteral("Skjema %1 nå ugyldiggjort (void)").arg(docId.trimmed()),
                            TMsgDlgType::mtInformation);
}

// The reply's message and code are shown whether the reissue succeeded or not, for instance "Text
// (0)".
void GlobalBlueCheques::Reissue(const QString& receiptNumber, const GlobalBlueChequeRow& row)
{
    TGlobalBlueDocument document(s_.locale);
    document.ReissueRequest(row.docId, row.SumInklMva);
    const QString reply = GlobalBlue.ReissueCheque(saveRequest(document, requestName(nullptr)));
    const auto values =
        ReadResponseValues(reply, {QStringLiteral("//Message/ReissueResponse/ResponseCode"),
                                   QStringLiteral("//Message/ReissueResponse/ResponseMessage"),
                                   QStringLiteral("//Message/ReissueResponse/DocID")});
    if (!values) {
        s_.prompter.showMessage(unreadable(), TMsgDlgType::mtError);
        return;
    }
    // A reissue brings a new document id, which is recorded on the same receipt after printing.
    if ((*values)[0] == QLatin1String("0") && !(*values)[2].trimmed().isEmpty()) {
        PrintTaxFreeDocument();
        TaxFreePendingRecords::RecordCheque(s_.connection, receiptId(receiptNumber), (*values)[2].trimmed());
    }
    s_.prompter.showMessage(QStringLiteral("%1 (%2)").arg((*values)[1], (*values)[0]),
                            TMsgDlgType::mtInformation);
}

// The request names no cheque; the component picks its last one. No id is recorded, and an
// unreadable reply ends the call without a message.
void GlobalBlueCheques::Reprint()
{
    TGlobalBlueDocument document(s_.locale);
    document.ReprintRequest();
    const QString reply = GlobalBlue.ReprintLastCheque(document.XmlText());
    const auto values =
        ReadResponseValues(reply, {QStringLiteral("//Message/ReprintResponse/ResponseCode"),
                                   QStringLiteral("//Message/ReprintResponse/ResponseMessage")});
    if (!values)
        return;
    if ((*values)[0].trimmed() == QLatin1String("0"))
        PrintTaxFreeDocument();
    else
        s_.prompter.showMessage(QStringLiteral("%1 (%2)").arg((*values)[1], (*values)[0]),
                                TMsgDlgType::mtInformation);
}

// Blanks around the number are accepted. Empty text, "12a" or a number beyond 64 bits raises.
qint64 GlobalBlueCheques::receiptId(const QString& receiptNumber) const
{
    bool ok = false;
    const qint64 id = receiptNumber.trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig bongnummer").arg(receiptNumber.trimmed()));
    return id;
}

QList<GlobalBlueChequeRow> GlobalBlueCheques::ChequesOfReceipt(const QString& receiptNumber) const
{
    QList<GlobalBlueChequeRow> rows;
    // An empty number means an empty list here; passed on to receiptId it would raise.
    if (receiptNumber.trimmed().isEmpty())
        return rows;
    // The void test belongs in the join. In the WHERE clause it would drop a receipt whose cheques
    // are all voided, instead of leaving it one row without a document id.
    const db::Rows found = s_.connection.query(
        QStringLiteral("SELECT o.OR_ID, s.SumInklMva, g.TFGB_DOCID FROM ORDRE o "
                       "LEFT JOIN vOrdreSUM s ON s.vOs_Or_Id = o.OR_ID "
                       "LEFT JOIN TAXFREEGLOBALBLUE g ON g.TFGB_OR_ID = o.OR_ID AND g.TFGB_VOIDTIME IS NULL "
                       "WHERE o.OR_ID = ? ORDER BY g.TFGB_ISSUETIME DESC, g.TFGB_DOCID DESC"),
        {receiptId(receiptNumber)});
    for (int row = 0; row < found.size(); ++row) {
        // A missing sum stays apart from zero, as ReissueRequest leaves out its details when there
        // is no total.
        const QVariant sum = found.value(row, QStringLiteral("SumInklMva"));
        rows.append({found.value(row, QStringLiteral("TFGB_DOCID")).toString(),
                     sum.isNull() ? std::nullopt : std::optional<Money>(Money::fromSqlValue(sum))});
    }
    return rows;
}

// A blank setting or an absent file means there is nothing to print and is no error; a file that
// exists but can't be opened raises.
void GlobalBlueCheques::PrintTaxFreeDocument()
{
    const QString fileName =
        s_.ini.ReadString(QStringLiteral("TaxFree"), QStringLiteral("PrintFileName"), QString());
    QFile file(fileName);
    if (fileName.trimmed().isEmpty() || !file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese %1 (%2)").arg(fileName, file.errorString()));
    // Splitting on the line feed and then chopping a carriage return handles both kinds of line
    // ending.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Text ending in a line break splits into one extra empty entry: "A\nB\n" gives A, B and an
    // empty line. Only that one is removed; earlier blank lines stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    GlobalBluePrint::TranslatePrintTags(lines);
    WholeFile::Failure failure;
    // The copy is written before printing, so a failed write raises and nothing is printed.
    if (!WholeFile::write(ProgramFolder::filePath(QStringLiteral("GlobalBluePrint.txt")),
                          (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), &failure))
        throw Exception(QStringLiteral("Kan ikke skrive GlobalBluePrint.txt (%1)").arg(failure.reason));
    // Without a play function the translated copy on disk is the only result.
    if (s_.play)
        s_.play(GlobalBluePrint::PrintJobOf(lines));
}
