/*
 * Turns the open period's database figures and the settlement window's values into one X or Z
 * report, filled side by side as a print job and an XML document. XZReportInputsFrom gathers the
 * window's values, build reads the rest and fills both outputs, IssueXZReport writes the files and
 * plays the job, and SaveXZReport stores the XML under a new id and logs it. The period's receipts
 * are found by their empty OR_OP_ID, so building and StampReconciliationSessionNumber both have to
 * run before the settlement's number is put on them.
 */
#include "settlement/XZReport.h"

#include "documents/PrintJob.h"
#include "fiscal/ReceiptSignature.h"
#include "fiscal/SaftEventReport.h"
#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "settlement/StoreSummary.h"
#include "settlement/XZPeriodPayments.h"
#include "settlement/XZReportFormat.h"
#include "settlement/XZReportSections.h"

#include <algorithm>
#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The values are kept as read, untrimmed. readShopSettings fills the members by position, so a new
// column has to take the same place here and in its return list.
struct ShopSettings
{
    QString IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, IN_ORGNR, IN_TELEFON, IN_KASSENR, IN_AVDNR, IN_VU_ID;
};

// Without a row in INNSTILLINGER each value becomes an empty string, so the callers need no check
// of their own.
ShopSettings readShopSettings(db::Connection& connection)
{
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, IN_ORGNR, IN_TELEFON, "
                                        "IN_KASSENR, IN_AVDNR, IN_VU_ID FROM "
                                        "INNSTILLINGER"));
    const auto v = [&rows](const char* column) {
        return rows.isEmpty() ? QString() : rows.first(QString::fromLatin1(column)).toString();
    };
    return {v("IN_NAVN"),    v("IN_ADR1"),    v("IN_ADR2"),  v("IN_ADR3"), v("IN_ORGNR"),
            v("IN_TELEFON"), v("IN_KASSENR"), v("IN_AVDNR"), v("IN_VU_ID")};
}

// Takes the first column of the first row, so the statement should select one aggregate and
// nothing else.
Money sumOf(db::Connection& connection, const QString& sql, const QVariantList& params = {})
{
    return Money::fromSqlValue(connection.query(sql, params).value(0, 0));
}

qint64 countOf(db::Connection& connection, const QString& sql, const QVariantList& params = {})
{
    return connection.query(sql, params).value(0, 0).toLongLong();
}

// Centres the title between two groups of stars. A title of 9 characters gets (29 − 9) / 2 = 10
// blanks, which makes 5 + 10 + 9 = 24 characters; these are filled up to 34 and closed with 5 more
// to 39. With an even length the spare blank ends up on the right. A title longer than 29
// characters gets no blanks and pushes the closing stars outwards.
void printTitle(PrintJob& job, const QString& title)
{
    const QString stars = QStringLiteral("* * * * * * * * * * * * * * * * * * * *");
    QString middle = QStringLiteral("* * *");
    const int blanks = (29 - int(title.size())) / 2;
    if (blanks > 0)
        middle += QString(blanks, QLatin1Char(' '));
    middle = (middle + title).leftJustified(34, QLatin1Char(' ')) + QStringLiteral("* * *");
    job.print(stars);
    job.print(middle);
    job.print(stars);
}

// The period's figures that head the report.
struct XZFigures
{
    Money turnoverBeforeRounding;
    Money rounding;
    Money turnoverWithoutCredit;
    qint64 copies = 0;
    Money copiesSum;
    qint64 sales = 0;
    qint64 cashSales = 0;
    qint64 drawerOpenings = 0;
};

XZFigures readFigures(db::Connection& connection, qint64 openSettlement, const XZPeriodPayments& payments)
{
    XZFigures f;
    // The rounding row makes a sale's payments add up to its total, so the receipts' total is every payment;
    // leaving tender 100 out here as well would take the rounding off twice.
    constexpr qint64 roundingTender = 100;
    f.turnoverBeforeRounding = payments.total();
    f.rounding = payments.of(roundingTender).sum;
    // The total still holds both rounding and credit, so both come off: 100.00 in cash, 50.00 on
    // credit and 0.40 in rounding give 150.40 − 0.40 − 50.00 = 100.00.
    f.turnoverWithoutCredit =
        f.turnoverBeforeRounding - f.rounding - payments.of(XZPeriodPayments::CreditTender).sum;
    // The open settlement is kept out of the search, since a time already set on it would move the
    // starting point past the copies that are to be counted.
    const db::Rows last = connection.query(
        QStringLiteral("SELECT MAX(OP_TIDSPUNKT) T FROM OPPGJOR WHERE OP_ID<>?"), {openSettlement});
    // With no earlier settlement MAX gives NULL and the time is invalid. A starting point far in
    // the past then takes its place, so that the copies are counted from the beginning.
    QDateTime since = last.dateTime(0, QStringLiteral("T"));
    if (!since.isValid())
        since = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    f.copies =
        countOf(connection, QStringLiteral("SELECT COUNT(*) FROM ORDRE WHERE OR_KOPI_UTSKREVET>?"), {since});
    f.copiesSum =
        sumOf(connection,
              QStringLiteral("SELECT SUM(BT_BELOP) FROM BETALING JOIN ORDRE ON (BT_OR_ID=OR_ID) WHERE "
                             "OR_STATUS=0 AND OR_KOPI_UTSKREVET>?"),
              {since});
    f.sales = countOf(connection,
                      QStringLiteral("SELECT COUNT(*) FROM ORDRE WHERE OR_OP_ID IS NULL AND OR_STATUS=0"));
    // Every receipt with a credit payment is a completed receipt of the period.
    f.cashSales = f.sales - qint64(payments.receiptsOf(XZPeriodPayments::CreditTender).size());
    f.drawerOpenings = countOf(
        connection, QStringLiteral("SELECT COUNT(*) FROM LOGG WHERE LO_OP_ID IS NULL AND LO_LT_ID=1"));
    return f;
}

// Run of the report's tender list; the first list groups by currency with emphasised totals.
void printTenderRows(PrintJob& job, const QList<SettlementTender>& rows, const QString& shopCurrency,
                     bool foreignCurrencyInUse, bool firstList, const QLocale& locale)
{
    // Running sums for the current currency, or for the whole list when no foreign currency is in
    // use.
    Money registered;
    Money counted;
    QString current;
    bool lastShown = false;
    const auto totalLine = [&] {
        return XZFormat::left(QStringLiteral("TOTALT"), 20) + " : " +
               XZFormat::amount(registered, 8, locale) + ' ' + XZFormat::amount(counted, 8, locale);
    };
    const auto printTotal = [&] {
        if (firstList) {
            XZFormat::emphasised(job, totalLine());
        } else {
            job.print(XZFormat::repeat('_', 40));
            job.print(totalLine());
            job.print(XZFormat::repeat('=', 40));
        }
    };
    for (int i = 0; i < rows.size(); ++i) {
        const SettlementTender& t = rows[i];
        // A row is hidden only when it is in another currency and both its amounts are zero, so
        // hiding it cannot change a total.
        const bool shown =
            t.BF_VU_ID.trimmed() == shopCurrency || !t.OB_BELOP.isZero() || !t.OB_OPPTALT.isZero();
        // A new group starts where the currency differs from the row before, so the rows have to
        // come sorted by currency. The sums start again from zero here, which keeps amounts in
        // different currencies from being added together.
        if (foreignCurrencyInUse && (i == 0 || t.BF_VU_ID != current)) {
            registered = Money();
            counted = Money();
            if (shown)
                job.emptyLine();
            current = t.BF_VU_ID;
            if (shown) {
                job.print(t.BF_VU_ID.trimmed());
                job.print(QStringLiteral("---"));
            }
        }
        if (shown)
            job.print(XZFormat::left(t.BF_NAVN, 20) + " : " + XZFormat::amount(t.OB_BELOP, 8, locale) + ' ' +
                      XZFormat::amount(t.OB_OPPTALT, 8, locale));
        // Each amount is rounded before it is added, so the total is the sum of two-decimal
        // amounts. Two rows of 0.125 each count as 0.12 and give 0.24, where the exact sum would
        // have been 0.25.
        registered += t.OB_BELOP.roundedTo(2, RoundingMode::HalfToEven);
        counted += t.OB_OPPTALT.roundedTo(2, RoundingMode::HalfToEven);
        lastShown = shown;
        // The currency's last row is found by looking ahead: either the list ends here or the next
        // row has another currency.
        if (foreignCurrencyInUse && shown && (i + 1 == rows.size() || rows[i + 1].BF_VU_ID != current))
            printTotal();
    }
    // Without foreign currency the whole list shares one total. The first list gets it in any
    // case; the second gets it when it is empty or when its last row was printed.
    if (!foreignCurrencyInUse && (firstList || lastShown || rows.isEmpty()))
        printTotal();
}

} // namespace

// Collects the window's values in one structure, so that build can work from that and needs no
// knowledge of the window. The signing state, comment and float are those at the time of the call,
// so it has to be made after the user's last entries.
XZReportInputs XZReportInputsFrom(TfrmKasseoppgjor& settlement, db::Connection& connection,
                                  const IniAccess& ini, const XZReportWindowFields& fields)
{
    XZReportInputs in;
    in.Op_Id = settlement.Op_Id();
    in.An_Id = settlement.An_Id();
    const db::Rows employee =
        connection.query(QStringLiteral("SELECT AN_NAVN FROM ANSATT WHERE AN_ID = ?"), {settlement.An_Id()});
    // An employee id that is not found gives an empty name; the report is then made without one.
    in.An_Navn =
        employee.isEmpty() ? QString() : employee.first(QStringLiteral("AN_NAVN")).toString().trimmed();
    in.ForeignCurrencyInUse = settlement.ForeignCurrencyInUse();
    in.AutoMode = settlement.AutoMode();
    in.Op_Kommentar = settlement.Op_Kommentar();
    in.fDigitallySigned = settlement.DigitallySigned();
    // Cancelled sales are printed unless the ini turns them off.
    in.CashCountPrintCancelledSales =
        ini.ReadBool(QStringLiteral("General"), QStringLiteral("CashCountPrintCancelledSales"), true);
    in.meAntKunder = settlement.CustomerCount();
    in.meNattsafeInnkastnummer = fields.meNattsafeInnkastnummer;
    in.cbVisAntSolgtPrVare = fields.cbVisAntSolgtPrVare;
    in.cbAntEkspPrTime = fields.cbAntEkspPrTime;
    in.memOppgjor = settlement.currencies();
    // The report lists the tenders as the result page does: active ones only, the rounding tender in
    // neither list and the second bank tender, booked as the bank terminal, not in the first.
    const auto resultList = [&settlement](bool countInSales) {
        // The settlement hands out pointers to its tenders. They are copied by value, so the list
        // does not depend on how long the originals live or on later changes to them.
        QList<SettlementTender> listed;
        for (const SettlementTender* t : settlement.ResultTenders(countInSales))
            listed.append(*t);
        // Sorted by currency, then by tender id, because printTenderRows opens a group at each
        // change of currency. Unsorted rows would split one currency into several groups, each
        // with a total of its own.
        std::stable_sort(listed.begin(), listed.end(),
                         [](const SettlementTender& a, const SettlementTender& b) {
                             return std::pair(a.BF_VU_ID, a.BF_ID) < std::pair(b.BF_VU_ID, b.BF_ID);
                         });
        return listed;
    };
    in.aqryOppgjorBetaling = resultList(true);
    in.aqryOppgjorBetaling2 = resultList(false);
    in.aqryOppgjor = settlement.denominations();
    in.VekslepengerIB = settlement.GetVekslepengerIB(settlement.LocalCurrencyCode());
    in.SalesExclGiftCards = settlement.GetSalesExclGiftCards();
    return in;
}

XZReport::XZReport(XZReportServices services)
    : s_(std::move(services))
{}

// Decides about paper only; the files are written whatever the answer. An X report is always
// printed. For a Z report, PrintZReportMode 1 asks the user, except in auto mode, where it prints
// without a question; 2 never prints; 0, the default, and other values print.
bool XZReport::decidePrinting(bool ZReport, bool AutoMode)
{
    if (!ZReport)
        return true;
    switch (s_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("PrintZReportMode"), 0)) {
    case 1:
        return AutoMode || s_.prompter.confirm(QStringLiteral("Utskrift av oppgjør"),
                                               QStringLiteral("Vil du skrive ut oppgjøret?"));
    case 2:
        return false;
    default:
        return true;
    }
}

// Builds and issues in one call. The variable printed is set only when IssueXZReport returns; if
// that throws because a file could not be written, the caller gets no result and printed keeps its
// old value.
std::unique_ptr<TXZReportResult> XZReport::BuildXZReport(bool ZReport, bool& printed)
{
    std::unique_ptr<TXZReportResult> result = build(ZReport);
    printed = IssueXZReport(*result, false);
    return result;
}

// Builds without issuing: the caller has to pass the result on to IssueXZReport for files and
// paper, and to SaveXZReport for the database.
std::unique_ptr<TXZReportResult> XZReport::BuildZReport()
{
    return build(true);
}

// Runs through the report once from top to bottom, so the order of the calls is the order on
// paper. Each section is handed the job, the XML or both, and adds to what it is given. Nothing is
// written to disk or played here; the result carries the finished job, the XML and the file names.
std::unique_ptr<TXZReportResult> XZReport::build(bool ZReport)
{
    // The time is read once, so that the printed time, the XML's date and time, an X report's id
    // and its file names all agree, even if the build passes a change of second or midnight.
    const QDateTime now = s_.clock.now();
    const XZReportInputs in = s_.inputs(ZReport);
    db::Connection& c = s_.connection;
    const ShopSettings shop = readShopSettings(c);
    const QString shopCurrency = shop.IN_VU_ID.trimmed();
    const QString registerId = ReceiptSignature::GetCashRegisterId(shop.IN_AVDNR, shop.IN_KASSENR);
    const QLocale& locale = s_.locale;
    XZReportSections sections(c, s_.ini, locale);
    // Uses the payments the sections have already read, so the turnover in the heading and the
    // sections' payment figures come from the same pass and cannot drift apart.
    const XZFigures f = readFigures(c, in.Op_Id, sections.payments());

    auto result = std::make_unique<TXZReportResult>();
    result->ASaftReport = std::make_shared<TSaft_EventReport>();
    // A reference into the document that the result owns; what is set on it from here on lands in
    // the result directly.
    SaftElement& report = result->ASaftReport->XMLDocument;
    // Every X report gets an id of its own: the time of the run.
    report.set(QStringLiteral("reportID"),
               ZReport ? QString::number(in.Op_Id) : now.toString(QStringLiteral("yyyyMMddhhmmss")));
    report.set(QStringLiteral("reportType"),
               ZReport ? QStringLiteral("Z report") : QStringLiteral("X report"));
    report.set(QStringLiteral("companyIdent"), shop.IN_ORGNR.trimmed());
    report.set(QStringLiteral("companyName"), shop.IN_NAVN.trimmed());
    report.set(QStringLiteral("reportDate"), now.toString(QStringLiteral("yyyy-MM-dd")));
    report.set(QStringLiteral("reportTime"), now.toString(QStringLiteral("hh:mm:ss")));
    report.set(QStringLiteral("registerID"), registerId);
    report.child(QStringLiteral("reportTotalCashSales"))
        .set(QStringLiteral("totalCashSaleAmnt"),
             ReceiptSignature::FormatSaftAmount(f.turnoverBeforeRounding));
    sections.AddArtGroups(report);
    sections.AddPayments(report);

    PrintJob job;
    job.print(shop.IN_NAVN.trimmed());
    // Blank address lines are skipped, so a shop with a single line leaves no gap in the heading.
    for (const QString& address : {shop.IN_ADR1, shop.IN_ADR2, shop.IN_ADR3})
        if (!address.trimmed().isEmpty())
            job.print(address.trimmed());
    job.emptyLine();
    job.print(QStringLiteral("Org.nr. %1").arg(shop.IN_ORGNR).trimmed());
    job.print(QStringLiteral("Telefon: %1").arg(shop.IN_TELEFON.trimmed()));
    job.emptyLine();
    printTitle(job, ZReport ? QStringLiteral("Z-RAPPORT") : QStringLiteral("X-RAPPORT"));
    job.emptyLine();
    job.setAlign(TAlignment::taLeftJustify);
    job.print(
        QStringLiteral("Tidspunkt   : %1").arg(locale.toString(now, QStringLiteral("dd MMM yyyy hh:mm:ss"))));
    job.print(QStringLiteral("Utført av   : %1").arg(in.An_Navn));
    if (ZReport)
        job.print(QStringLiteral("Rapport nr  : %1").arg(in.Op_Id));
    job.print(QStringLiteral("Kasse nr    : %1").arg(shop.IN_KASSENR.trimmed()));
    // The line is printed only for a till that has this id.
    if (s_.TaxSwedenPosId)
        job.print(QStringLiteral("Kassabeteckning %1").arg(s_.TaxSwedenPosId->trimmed()));
    job.print(QStringLiteral("Kasse id    : %1").arg(registerId.trimmed()));
    // An empty field and a plain 0 both count as not given, so neither is printed as a number.
    const QString bag = in.meNattsafeInnkastnummer.trimmed();
    job.print(QStringLiteral("Nattsafe innkastnr: %1")
                  .arg(bag.isEmpty() || bag == QStringLiteral("0") ? QStringLiteral("Ikke oppgitt") : bag));
    job.setAlign(TAlignment::taCenter);
    job.emptyLine();
    job.emptyLine();

    const auto figure = [&job](const char* label, const QString& value) {
        job.print(QString::fromUtf8(label) + value);
    };
    const auto money = [&locale](Money m) { return XZFormat::amount(m, 8, locale); };
    figure("OMS. FØR AVRUNDING   : ", money(f.turnoverBeforeRounding));
    figure("AVRUNDING            : ", money(f.rounding));
    figure("OMS. ETTER AVRUNDING : ", money(f.turnoverBeforeRounding - f.rounding));
    figure("OMS. EKSKL. GAVEKORT : ", money(in.SalesExclGiftCards));
    figure("OMS. EKSKL. KREDITT  : ", money(f.turnoverWithoutCredit));
    figure("OPPGITT   KUNDETELLER: ", XZFormat::right(in.meAntKunder, 8));
    figure("ANTALL KOPIER        : ", XZFormat::count(f.copies, 8));
    figure("SUM KOPIER           : ", money(f.copiesSum));
    figure("ANTALL SALG TOTALT   : ", XZFormat::count(f.sales, 8));
    figure("ANTALL KONTANTSALG   : ", XZFormat::count(f.cashSales, 8));
    // Without a sale there is nothing to divide by, so N/A is printed at the same width of 8.
    // Otherwise 150.00 over 4 sales gives 37.50; credit sales are part of both figures.
    figure("GJ.SN. OMS. PR. SALG : ", f.sales > 0 ? money(f.turnoverBeforeRounding.dividedBy(f.sales))
                                                  : XZFormat::right(QStringLiteral("N/A"), 8));

    if (in.cbVisAntSolgtPrVare) {
        // Grouped by product id, so two products with the same name get a row each; the name then
        // has to be an aggregate, which is why MIN is used. Lines without a product in VARE fall
        // out through the join.
        const db::Rows rows = c.query(QStringLiteral(
            "SELECT MIN(VA_NAVN) VA_NAVN, SUM(OL_ANTALL) ANTALL FROM ORDRELINJE JOIN ORDRE ON "
            "(OL_OR_ID=OR_ID) "
            "JOIN VARE ON (OL_VA_ID=VA_ID) WHERE OR_OP_ID IS NULL AND OR_STATUS=0 AND OL_SLETTET=0 GROUP BY "
            "OL_VA_ID ORDER BY OL_VA_ID"));
        job.emptyLine();
        job.print(QStringLiteral("ANTALL SOLGT PR. VARE"));
        job.print(XZFormat::repeat('_', 39));
        for (int i = 0; i < rows.size(); ++i)
            job.print(XZFormat::left(rows.value(i, "VA_NAVN").toString(), 20) + " : " +
                      money(Money::fromSqlValue(rows.value(i, "ANTALL"))));
        job.print(XZFormat::repeat('=', 39));
    }
    if (in.cbAntEkspPrTime) {
        const db::Rows rows =
            c.query(QStringLiteral("SELECT OR_TIDSPUNKT FROM ORDRE WHERE OR_STATUS=0 AND OR_OP_ID IS NULL"));
        // Counts by clock hour alone, whatever the day: receipts at 14:05 one day and 14:50 the
        // next both fall under "Kl. 14 til 15" and give 2. The map keeps the hours ascending, and
        // an hour without receipts gets no row.
        std::map<int, qint64> perHour;
        for (int i = 0; i < rows.size(); ++i)
            ++perHour[rows.dateTime(i, QStringLiteral("OR_TIDSPUNKT")).time().hour()];
        job.emptyLine();
        job.print(QStringLiteral("ANTALL EKSPEDERINGER PR. TIME"));
        job.print(XZFormat::repeat('_', 39));
        for (const auto& [hour, n] : perHour)
            job.print(XZFormat::left(QStringLiteral("Kl. %1 til %2").arg(hour).arg(hour + 1), 20) + " : " +
                      XZFormat::count(n, 8));
        job.print(XZFormat::repeat('=', 39));
    }
    // Follows the same choice as the quantities per product above, so the two are turned on and
    // off together.
    if (in.cbVisAntSolgtPrVare)
        sections.PrintSalesPerCustomer(job);
    sections.PrintEmployeeEvents(job);
    if (in.CashCountPrintCancelledSales)
        sections.PrintCancelledReceipts(job);
    sections.PrintCancelledReceiptsSummary(job);
    sections.PrintReceiptsWithReturns(job);
    sections.PrintGiftCardSpecification(job);
    sections.PrintReceiptsPaidWithGiftCard(job);
    sections.PrintReceiptsPaidWithCreditSlip(job);
    sections.PrintCashWithdrawals(job);
    // Only a Z report lists the counted notes and coins.
    if (ZReport)
        sections.PrintCountPerDenomination(job, in.aqryOppgjor, in.ForeignCurrencyInUse);
    sections.PrintVatSpecification(job, report);
    sections.PrintGrandTotal(job);
    sections.PrintSalesPerItemGroup(job);
    sections.PrintReturns(job);
    sections.PrintDiscounts(job);
    sections.PrintTraining(job);
    sections.AddOpeningChangeFloat(report, in.VekslepengerIB);
    sections.AddCorrectionLines(report);
    sections.AddOtherCorrections(report);
    sections.PrintCreditSales(job, report);

    // The schema requires the period's counters as well.
    const XZSectionTotals& t = sections.totals();
    // The totals are taken from the sections here, after the last of them has run, while the
    // sales, copies and drawer openings come from the figures read for the heading.
    report.set(QStringLiteral("reportReceiptNum"), f.sales);
    report.set(QStringLiteral("reportOpenCashBoxNum"), f.drawerOpenings);
    report.set(QStringLiteral("reportReceiptCopyNum"), f.copies);
    report.set(QStringLiteral("reportReceiptCopyAmnt"), ReceiptSignature::FormatSaftAmount(f.copiesSum));
    report.set(QStringLiteral("reportReceiptProformaNum"), 0);
    report.set(QStringLiteral("reportReceiptProformaAmnt"), QStringLiteral("0.00"));
    report.set(QStringLiteral("reportReturnNum"), t.returnsCount);
    report.set(QStringLiteral("reportReturnAmnt"), ReceiptSignature::FormatSaftAmount(t.returnsTotal));
    report.set(QStringLiteral("reportDiscountNum"), t.discountCount);
    report.set(QStringLiteral("reportDiscountAmnt"), ReceiptSignature::FormatSaftAmount(t.discountTotal));
    report.set(QStringLiteral("reportVoidTransNum"), t.cancelledCount);
    report.set(QStringLiteral("reportVoidTransAmnt"), ReceiptSignature::FormatSaftAmount(t.cancelledTotal));
    report.child(QStringLiteral("reportPriceInquiries"))
        .add(QStringLiteral("reportPriceInquiry"))
        .set(QStringLiteral("priceInquiryGroup"), QStringLiteral("NONE"))
        .set(QStringLiteral("priceInquiryNum"), 0)
        .set(QStringLiteral("priceInquiryAmnt"), QStringLiteral("0.00"));
    report.set(QStringLiteral("reportReceiptDeliveryNum"), 0);
    report.set(QStringLiteral("reportReceiptDeliveryAmnt"), QStringLiteral("0.00"));
    report.set(QStringLiteral("reportTrainingNum"), 0);
    report.set(QStringLiteral("reportTrainingAmnt"), QStringLiteral("0.00"));
    report.set(QStringLiteral("reportGrandTotalSales"),
               ReceiptSignature::FormatSaftAmount(t.grandTotalSales));
    report.set(QStringLiteral("reportGrandTotalReturn"),
               ReceiptSignature::FormatSaftAmount(t.grandTotalReturns));
    report.set(QStringLiteral("reportGrandTotalSalesNet"),
               ReceiptSignature::FormatSaftAmount(t.grandTotalNet));

    job.emptyLine();
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("VEKSLEPENGER"));
    {
        QString current;
        Money difference;
        for (int i = 0; i < in.memOppgjor.size(); ++i) {
            const SettlementCurrency& row = in.memOppgjor[i];
            // The shop's own currency is always listed, even with zeros; another currency only
            // when its closing float, opening float or difference is not zero.
            const bool shown = row.memVu_Id.trimmed() == shopCurrency || !row.memOp_Vekslepenger.isZero() ||
                               !row.memOp_VekslepengerIB.isZero() ||
                               !row.memOp_VekslepengerDifferanse().isZero();
            if (in.ForeignCurrencyInUse && (i == 0 || row.memVu_Id != current)) {
                if (shown)
                    job.emptyLine();
                current = row.memVu_Id;
                // The difference is held from the currency's first row and printed after its last,
                // so rows of one currency have to stand next to each other.
                difference = row.memOp_VekslepengerDifferanse();
                if (shown) {
                    job.print(row.memVu_Id.trimmed());
                    job.print(QStringLiteral("---"));
                }
            }
            if (shown) {
                job.print(XZFormat::left(QStringLiteral("  VEKSLEPENGER UB"), 20) + " : " +
                          money(row.memOp_Vekslepenger));
                job.print(XZFormat::left(QStringLiteral("- VEKSLEPENGER IB"), 20) + " : " +
                          money(row.memOp_VekslepengerIB));
            }
            if (in.ForeignCurrencyInUse && shown &&
                (i + 1 == in.memOppgjor.size() || in.memOppgjor[i + 1].memVu_Id != current))
                XZFormat::emphasised(job, XZFormat::left(QStringLiteral("= DIFFERANSE"), 20) + " : " +
                                              money(difference));
        }
        // Without foreign currency a single difference closes the block: that of the last row, or
        // zero when there are no rows, so the line is printed in any case.
        if (!in.ForeignCurrencyInUse)
            XZFormat::emphasised(job, XZFormat::left(QStringLiteral("= DIFFERANSE"), 20) + " : " +
                                          money(in.memOppgjor.isEmpty()
                                                    ? Money()
                                                    : in.memOppgjor.last().memOp_VekslepengerDifferanse()));
    }

    job.emptyLine();
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("BETALINGFORM              KASSE     %1").arg(in.An_Navn));
    printTenderRows(job, in.aqryOppgjorBetaling, shopCurrency, in.ForeignCurrencyInUse, true, locale);
    job.emptyLine();
    job.emptyLine();

    // Reconciliation, tenders outside the sales, the store summary and the comment are for the Z
    // report; an X report goes straight on to the closing lines.
    if (ZReport) {
        job.print(QStringLiteral("AVSTEMMING"));
        job.print(XZFormat::repeat('_', 40));
        for (const SettlementCurrency& row : in.memOppgjor) {
            // The sums are tested as well as the differences, because a currency can balance and
            // still have been used: 100.00 counted against 100.00 in the till has a difference of
            // zero but is listed all the same.
            const bool shown = row.memVu_Id.trimmed() == shopCurrency || !row.memOp_SumOpptalt.isZero() ||
                               !row.memOp_SumKasse.isZero() || !row.memOp_Differanse.isZero() ||
                               !row.memOp_VekslepengerDifferanse().isZero() ||
                               !row.memOp_TotalDifferanse.isZero();
            if (!shown)
                continue;
            if (in.ForeignCurrencyInUse) {
                job.emptyLine();
                job.print(row.memVu_Id.trimmed());
                job.print(QStringLiteral("---"));
            }
            const auto line = [&](const char* label, Money value) {
                job.print(XZFormat::left(QString::fromUtf8(label), 20) + " : " + money(value));
            };
            // The labels read downwards as a calculation: 5200.00 counted less 5000.00 in the till
            // is 200.00, and a float difference of −50.00 makes 150.00. The values are printed as
            // the settlement holds them and are not worked out again here, so a change to the rule
            // belongs there.
            line("  SUM OPPTALT:", row.memOp_SumOpptalt);
            line("- SUM KASSE:", row.memOp_SumKasse);
            line("= DIFFERANSE:", row.memOp_Differanse);
            line("+ VEKSLEPENGER DIFF.:", row.memOp_VekslepengerDifferanse());
            job.print(XZFormat::repeat('_', 39));
            line("= TOTAL DIFFERANSE:", row.memOp_TotalDifferanse);
            job.print(XZFormat::repeat('=', 39));
        }
        job.emptyLine();
        job.emptyLine();

        job.print(QStringLiteral("TRANSAKSJONER SOM IKKE PÅVIRKER SALG"));
        job.emptyLine();
        job.print(QStringLiteral("BETALINGFORM              KASSE     %1").arg(in.An_Navn));
        job.print(XZFormat::repeat('_', 40));
        // These tenders are not counted in the sales, so they get a list and a total of their own,
        // set between ruled lines instead of emphasised.
        printTenderRows(job, in.aqryOppgjorBetaling2, shopCurrency, in.ForeignCurrencyInUse, false, locale);

        if (s_.ini.ReadBool(QStringLiteral("General"), QStringLiteral("CashCountPrintStoreSummary"), false)) {
            // This till's part of the summary comes from the figures already in the report, so the
            // two agree. The closing float starts at zero and is filled in from the row in the
            // shop's currency; without such a row it stays zero.
            StoreSummaryOwnTill own{in.aqryOppgjorBetaling, f.sales, in.VekslepengerIB, Money()};
            for (const SettlementCurrency& row : in.memOppgjor)
                if (row.memVu_Id.trimmed() == shopCurrency)
                    own.VekslepengerUB = row.memOp_Vekslepenger;
            StoreSummary summary(c, s_.prompter, s_.textLog, s_.programFolder, locale);
            // Has to be set before PrintStoreSummary, so that the notice is in place while the
            // summary is made.
            summary.waitNotice = s_.waitNotice;
            summary.PrintStoreSummary(job, own, now);
        }

        // Only the test trims; the comment itself is printed as it was entered.
        if (!in.Op_Kommentar.trimmed().isEmpty()) {
            job.emptyLine();
            job.print(in.Op_Kommentar);
        }
    }
    job.emptyLine();
    if (ZReport) {
        // A digitally signed settlement gets the signature picture from the program folder;
        // otherwise a line is left for signing by hand.
        if (in.fDigitallySigned) {
            job.print(QStringLiteral("       ** Signert digitalt **          "));
            job.printBitmap(
                QDir(s_.programFolder).filePath(QStringLiteral("signature.jpg")),
                s_.ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("SignaturePrintWidth"), -11));
        } else {
            job.print(XZFormat::repeat('_', 39));
            job.print(QStringLiteral("       EKSPEDITØRENS SIGNATUR          "));
        }
    }
    job.emptyLine();
    job.emptyLine();
    job.emptyLine();
    // Feed and cut are recorded in the job like the text, so a job played again ends the same way.
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();

    // A Z report is named by its settlement number, an X report by the time of the run: settlement
    // 57 gives 57.txt and 57.xml in folder Z. Building the same settlement again gives the same
    // names. The time is written without colons, which Windows does not allow in file names.
    const QString folder =
        QDir(s_.programFolder).filePath(ZReport ? QStringLiteral("Z") : QStringLiteral("X"));
    const QString base = QDir(folder).filePath(ZReport ? QString::number(in.Op_Id)
                                                       : now.toString(QStringLiteral("yyyy-MM-dd hhmmss")));
    result->TextFileName = base + QStringLiteral(".txt");
    result->AFileName = base + QStringLiteral(".xml");
    result->IsZReport = ZReport;
    // The job is moved into the result, so all printing has to be done above this line.
    result->Job = std::move(job);
    result->AutoMode = in.AutoMode;
    return result;
}

// Writes the files, decides about paper and plays the job, in that order. With again set it is a
// further paper copy of the same result: the files are left alone and the print setting is not
// consulted. The return value is the decision to print, so it is true even when no printer is set.
bool XZReport::IssueXZReport(const TXZReportResult& result, bool again)
{
    // A file error is held back until the job has been played, so a missing folder or full disk
    // does not cost the user the paper. It is thrown afterwards, and the caller then gets no
    // return value.
    std::exception_ptr fileFault;
    if (!again) {
        try {
            // The folder is not created here; when it is missing, neither file is written. The
            // text file is saved first, and the XML only once that has succeeded.
            const QString folder = QFileInfo(result.TextFileName).absolutePath();
            if (!QFileInfo(folder).isDir())
                throw Exception(
                    QStringLiteral("Kan ikke opprette PrintJob fil. Katalogen %1 finnes ikke").arg(folder));
            result.Job.save(result.TextFileName);
            result.ASaftReport->SaveToFile(result.AFileName);
        } catch (const Exception&) {
            fileFault = std::current_exception();
        }
    }
    const bool toPaper = again || decidePrinting(result.IsZReport, result.AutoMode);
    if (toPaper && s_.printer)
        s_.printer->Play(result.Job);
    if (fileFault)
        std::rethrow_exception(fileFault);
    return toPaper;
}

// The new id ties the two records together: the XML is stored under it, and the journal entry
// carries it with the employee. It is drawn from a series of its own, so X reports, which have no
// settlement number, get one too.
void XZReport::SaveXZReport(const TXZReportResult& result, const QString& An_Id)
{
    const qint64 id = db::NumberSeries(s_.connection).GetID(QStringLiteral("XZR_ID"));
    result.ASaftReport->Store(s_.connection, id);
    TLogg journal(s_.connection, s_.logger);
    if (result.IsZReport)
        journal.ZReport(An_Id, id, QString());
    else
        journal.XReport(An_Id, id, QString());
}

// Puts the reconciliation's number on the period's bank payment details that have none yet. Rows
// already stamped are left alone, so with two reconciliations in one period each payment keeps the
// number of the first one after it. The inner query finds receipts without a settlement number, so
// this has to run before the settlement is closed on them.
void XZReport::StampReconciliationSessionNumber(const QString& NumberAssigned)
{
    s_.connection.exec(
        QStringLiteral(
            "UPDATE BETALINGBANKINFO SET BBI_AVSTEM_SESJONSNUMMER = ? WHERE BBI_AVSTEM_SESJONSNUMMER IS "
            "NULL AND BBI_BT_ID IN (SELECT BT_ID FROM BETALING JOIN ORDRE ON (BT_OR_ID=OR_ID) WHERE "
            "OR_OP_ID IS NULL)"),
        {NumberAssigned});
}
