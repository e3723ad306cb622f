/*
 * Prints the sections of the settlement report on a print job and adds the matching figures to the
 * element tree of the electronic report. Some sections query the rows that no settlement has taken
 * yet, those whose settlement id is still NULL; others read the line and payment figures held as
 * members, so that sections sharing a figure agree on it. Each print method appends to the job, so
 * the order of the calls is the order on paper. The cancelled summary, grand total, returns and
 * discounts also store their figures in totals_, which has them only after those methods have run.
 */
#include "settlement/XZReportSections.h"

#include "documents/PrintJob.h"
#include "fiscal/ReceiptSignature.h"
#include "fiscal/SaftElement.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "settlement/XZReportFormat.h"

#include <map>
#include <QDateTime>
#include <QSet>

namespace {

// Starts with a blank and its own WHERE because it is put straight after the last join of a query.
// It keeps the lines of receipts with status 0 that no settlement has taken, without the deleted
// lines.
const QString sectionPeriodLines = QStringLiteral(" WHERE OR_OP_ID IS NULL AND OR_STATUS=0 AND OL_SLETTET=0");
const QString sectionReceiptListHead = QStringLiteral("Bong nr.  Ekspeditør        Med oppgjør");

// Trimmed before the callers cut the text to its field; otherwise leading blanks in the stored
// value would use up part of the width.
QString sectionText(const db::Rows& rows, int row, const QString& column)
{
    return rows.value(row, column).toString().trimmed();
}

Money sectionMoney(const db::Rows& rows, int row, const QString& column)
{
    return Money::fromSqlValue(rows.value(row, column));
}

} // namespace

// The line figures are built from the payments. C++ initialises members in the order the class
// declares them, not in the order of this list, so payments_ has to stay declared ahead of
// lineFigures_. The gift card and credit note tenders named here are the ones whose receipts are
// listed further down.
XZReportSections::XZReportSections(db::Connection& connection, const IniAccess& ini, const QLocale& locale)
    : connection_(connection)
    , ini_(ini)
    , locale_(locale)
    , periodLines_(connection)
    , payments_(connection, {XZPeriodPayments::CreditNoteTender, XZPeriodPayments::GiftCardTender,
                             XZPeriodPayments::CreditTender})
    , lineFigures_(connection, payments_)
{}

QString XZReportSections::amount(Money value, int width) const
{
    return XZFormat::amount(value, width, locale_);
}

void XZReportSections::PrintSalesPerCustomer(PrintJob& job)
{
    // One row per customer and item. The names are not part of the grouping, so MIN picks one of
    // them for each group. The inner join to KUNDE leaves out receipts without a customer, so
    // these rows need not add up to the period's whole turnover. Both placeholders are filled by a
    // single arg call, so a percent sign in the first text is not taken for a placeholder.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT OR_KU_ID, OL_VA_ID, MIN(KU_NAVN) KU_NAVN, MIN(VA_NAVN) VA_NAVN, SUM(%1) "
            "SUMINKLMVA FROM ORDRELINJE JOIN ORDRE ON (OR_ID=OL_OR_ID) JOIN VARE ON (OL_VA_ID=VA_ID) "
            "JOIN KUNDE ON (OR_KU_ID=KU_ID)%2 GROUP BY OR_KU_ID, OL_VA_ID ORDER BY OR_KU_ID, OL_VA_ID")
            .arg(XZPeriodLines::LineValue, sectionPeriodLines));
    // Without sales to customers the whole section is dropped, heading included, unlike the
    // receipt lists, which print their heading with a count of 0.
    if (rows.isEmpty())
        return;
    job.emptyLine();
    job.print(QStringLiteral("SALG PR. KUNDE"));
    job.print(QStringLiteral("Kundenr.  Navn                Omsetning"));
    job.print(XZFormat::repeat('_', 39));
    QString previous;
    for (int i = 0; i < rows.size(); ++i) {
        const QString customer = sectionText(rows, i, "OR_KU_ID");
        // A customer's heading is printed when the id differs from the row above, which works only
        // because the query sorts by customer first. The test for row 0 gives the first customer a
        // heading even when its id is an empty text, which would equal the initial value of
        // previous.
        if (i == 0 || customer != previous)
            job.print(XZFormat::right(customer, 6) + ' ' +
                      XZFormat::right(sectionText(rows, i, "KU_NAVN"), 25));
        previous = customer;
        // The fields fill the 39 characters of the rules around them: 2 + 9 + 1 + 16 + 2 + 9.
        // Whoever widens one has to narrow another.
        job.print("> " + XZFormat::left(sectionText(rows, i, "OL_VA_ID"), 9) + ' ' +
                  XZFormat::right(sectionText(rows, i, "VA_NAVN"), 16) + "  " +
                  XZFormat::right(XZFormat::plain(sectionMoney(rows, i, "SUMINKLMVA"), locale_), 9));
    }
    job.print(XZFormat::repeat('=', 39));
}

// Each employee's returns are counted once, after the journal's events are grouped, over the period's few
// receipts with returns. The journal's events are counted per employee id as stored first, so that the
// many events are grouped without the case-insensitive comparison, which then joins the few groups to the
// employees (each group's id is the one its events share); the employees in the order of their ids.
void XZReportSections::PrintEmployeeEvents(PrintJob& job)
{
    // The inner join to the journal decides who is listed: an employee needs at least one journal
    // row in the period, of whatever type, to get a line. The outer SUM adds up the groups of ids
    // that are stored differently but match the same employee, so that each employee still has one
    // row.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT AN_NAVN, OpenDrawer, LineDiscount, CopyReceipt, Cancelled, (SELECT COUNT(*) "
                       "FROM %1 WHERE AN_ID=OR_AN_ID) ReturnsCount FROM (SELECT AN_ID, MIN(AN_NAVN) AN_NAVN, "
                       "SUM(OpenDrawer) OpenDrawer, SUM(LineDiscount) LineDiscount, SUM(CopyReceipt) "
                       "CopyReceipt, SUM(Cancelled) Cancelled FROM ANSATT JOIN (SELECT LO_AN_ID, "
                       "SUM(CASE WHEN LO_LT_ID=1 THEN 1 ELSE 0 END) OpenDrawer, "
                       "SUM(CASE WHEN LO_LT_ID=9 THEN 1 ELSE 0 END) LineDiscount, "
                       "SUM(CASE WHEN LO_LT_ID=25 THEN 1 ELSE 0 END) CopyReceipt, "
                       "SUM(CASE WHEN LO_LT_ID=5 THEN 1 ELSE 0 END) Cancelled FROM LOGG WHERE LO_OP_ID IS "
                       "NULL GROUP BY %2) JOURNAL_EVENTS ON (AN_ID=JOURNAL_EVENTS.LO_AN_ID) GROUP BY AN_ID) "
                       "EMPLOYEE_EVENTS "
                       "ORDER BY AN_ID")
            .arg(XZPeriodLines::ReturnReceipts, connection_.dialect().storedKey(QStringLiteral("LO_AN_ID"))));
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("INFORMASJON"));
    job.setAlign(TAlignment::taLeftJustify);
    // The headings are read downwards: the second column spells RABATTLINJE and the fourth
    // KANSELLERTE. Decoding them as UTF-8 keeps Å one character wide; as two characters it would
    // push the rest of its line to the right.
    for (const char* head : {"                   Å   R   A   K   K", "                   P   A   N   A   O",
                             "                   N   B   T   N   P", "                   E   A       S   I",
                             "                       T   R   E    ", "                   S   T   E   L   K",
                             "                   K   L   T   L   V", "                   U   I   U   E   I",
                             "                   F   N   R   R   T", "                   F   J   E   T   T",
                             "EKSP               F   E   R   E   ."})
        job.print(QString::fromUtf8(head));
    job.print(XZFormat::repeat('-', 38));
    for (int i = 0; i < rows.size(); ++i) {
        QString line = XZFormat::left(sectionText(rows, i, "AN_NAVN"), 16);
        // These names follow the order of the headings, not that of the SELECT, so a change to one
        // list needs the same change in the other. The name takes 16 characters and each count 4,
        // which puts the last digits at offsets 19, 23, 27, 31 and 35, right below the heading
        // letters.
        for (const char* column : {"OpenDrawer", "LineDiscount", "ReturnsCount", "Cancelled", "CopyReceipt"})
            line += XZFormat::count(rows.value(i, column).toLongLong(), 4);
        job.print(line);
    }
    job.print(XZFormat::repeat('=', 38));
    job.emptyLine();
}

// The query has to deliver OR_ID and AN_NAVN, and the title has to carry a %1 for the number of
// rows. An empty result still prints the title with 0, the column heading and the closing rule, so
// the paper shows that there were none. Each line ends in an empty box.
void XZReportSections::printReceiptList(PrintJob& job, const QString& title, const QString& sql,
                                        bool underline)
{
    const db::Rows rows = connection_.query(sql);
    job.emptyLine();
    XZFormat::emphasised(job, title.arg(rows.size()));
    job.print(sectionReceiptListHead);
    if (underline)
        job.print(XZFormat::repeat('_', 39));
    for (int i = 0; i < rows.size(); ++i)
        job.print(XZFormat::right(sectionText(rows, i, "OR_ID"), 8) + "  " +
                  XZFormat::left(sectionText(rows, i, "AN_NAVN"), 16) + "     [ ]");
    job.print(XZFormat::repeat('=', 39));
}

void XZReportSections::PrintCancelledReceipts(PrintJob& job)
{
    printReceiptList(job, QStringLiteral("KANSELLERTE BONGER (%1 stk.)"),
                     QStringLiteral("SELECT OR_ID,AN_NAVN FROM ORDRE JOIN ANSATT ON (OR_AN_ID=AN_ID) WHERE "
                                    "OR_STATUS=1 AND OR_OP_ID IS NULL ORDER BY OR_ID"),
                     true);
}

// A cancelled receipt's total as vOrdreSUM gives it, summed over that receipt's lines only: the view groups
// every line the shop ever sold before it is joined.
void XZReportSections::PrintCancelledReceiptsSummary(PrintJob& job)
{
    // Antall counts every cancelled receipt, also one without lines, for which the inner COALESCE
    // adds 0. A line is worth quantity times price less its discount in percent: 2 at 50.00 with
    // 10 percent off gives 2 * 50 * 90 / 100 = 90.00. There is no condition on OL_SLETTET here, so
    // lines marked as deleted count too, unlike in the period's sales.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT COUNT(*) Antall, SUM(COALESCE((SELECT SUM(COALESCE(OL_ANTALL, 0) * "
                       "COALESCE(OL_SALGSPRIS, 0) * (100 - COALESCE(OL_RABATT, 0)) / 100) FROM ORDRELINJE "
                       "WHERE OL_OR_ID=OR_ID),0)) SumInklMva FROM ORDRE WHERE OR_STATUS=1 AND OR_OP_ID IS "
                       "NULL"));
    // Stored first and printed from there, so the paper and the totals kept for later use hold the
    // same figures.
    totals_.cancelledCount = rows.first("Antall").toLongLong();
    totals_.cancelledTotal = Money::fromSqlValue(rows.first("SumInklMva"));
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("KANSELLERTE BONGER OPPSUMMERT"));
    job.print(XZFormat::repeat('_', 39));
    job.print(QStringLiteral("%1 stk, totalt %2")
                  .arg(totals_.cancelledCount)
                  .arg(amount(totals_.cancelledTotal, 8)));
    job.print(XZFormat::repeat('=', 39));
}

void XZReportSections::PrintReceiptsWithReturns(PrintJob& job)
{
    // Only the SQL has its %1 filled here. The title keeps its own for printReceiptList, which
    // puts in the number of rows.
    printReceiptList(
        job, QStringLiteral("BONGER MED RETURVARER (%1 stk.)"),
        QStringLiteral("SELECT OR_ID,AN_NAVN FROM ORDRE JOIN ANSATT ON (OR_AN_ID=AN_ID) WHERE "
                       "OR_STATUS=0 AND OR_OP_ID IS NULL AND OR_ID IN (SELECT OR_ID FROM %1) ORDER BY "
                       "OR_ID")
            .arg(XZPeriodLines::ReturnReceipts),
        false);
}

void XZReportSections::PrintGiftCardSpecification(PrintJob& job)
{
    // Issued before redeemed, credit notes before gift cards: the same order on every engine. The gift
    // cards sold come from the period's lines, the rest from its payments.
    constexpr qint64 creditNote = XZPeriodPayments::CreditNoteTender;
    // Payments with tender 7 get no row of their own; what came in with it is added to the
    // redeemed gift cards below.
    constexpr qint64 giftCard = XZPeriodPayments::GiftCardTender, externalGiftCard = 7;
    // Supplies the names and decides which of the two tenders are printed: one that BETALINGFORM
    // does not have gets no rows, whatever its figures are. The ids sort the rows, so no engine's
    // own row order shows through.
    const db::Rows tenders = connection_.query(
        QStringLiteral("SELECT BF_ID, BF_NAVN FROM BETALINGFORM WHERE BF_ID IN (%1,%2) ORDER BY BF_ID")
            .arg(creditNote)
            .arg(giftCard));
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("SPESIFIKASJON AV GAVEKORT/TILGODELAPPER"));
    const auto print = [&](int row, const char* direction, Money value) {
        job.print(XZFormat::left(sectionText(tenders, row, "BF_NAVN"), 14) + "  " +
                  XZFormat::left(QString::fromUtf8(direction), 12) + ' ' +
                  XZFormat::right(XZFormat::plain(value, locale_), 10));
    };
    for (int i = 0; i < tenders.size(); ++i) {
        if (tenders.value(i, "BF_ID").toLongLong() == creditNote) {
            // What was paid out is negated for the paper: a figure of -200.00 is printed as 200.00
            // issued.
            print(i, "UTSTEDT", -payments_.of(creditNote).paidOut);
            print(i, "INNLØST", payments_.of(creditNote).paidIn);
        } else {
            // A gift card is sold as a line on a receipt, so the issued sum comes from the line
            // figures. Taking it from the payments, as for credit notes, would miss those sales.
            print(i, "UTSTEDT", lineFigures_.totals().giftCardSum);
            print(i, "INNLØST", payments_.of(giftCard).paidIn + payments_.of(externalGiftCard).paidIn);
        }
    }
    job.print(XZFormat::repeat('=', 39));
}

// Lists the receipts that the payment figures noted for the tender, with no query of its own to
// find them. With no such receipts the loop does not run and nothing is queried, but the heading
// and the closing rule are still printed.
void XZReportSections::printReceiptsPaidWith(PrintJob& job, const QString& title, int tender)
{
    job.emptyLine();
    job.print(title);
    job.print(sectionReceiptListHead);
    job.print(XZFormat::repeat('_', 39));
    // The receipts with their employee, a few hundred at a time, in receipt order.
    const std::set<qint64>& receipts = payments_.receiptsOf(tender);
    constexpr int receiptsAtATime = 500;
    // The set is in ascending order and each query sorts its own part, so the parts printed one
    // after another are in receipt order throughout. With 1200 receipts the queries take 500, 500
    // and 200 ids, which keeps the number of bound parameters per statement limited. The inner
    // loop advances the iterator and takes at least one id each time, so the outer loop needs no
    // step of its own and ends.
    for (auto next = receipts.begin(); next != receipts.end();) {
        QVariantList ids;
        QStringList marks;
        // The ids and the question marks have to grow together, since each mark is bound to the id
        // at the same position.
        for (; next != receipts.end() && ids.size() < receiptsAtATime; ++next) {
            ids.append(*next);
            marks.append(QStringLiteral("?"));
        }
        const db::Rows rows =
            connection_.query(QStringLiteral("SELECT OR_ID, AN_NAVN FROM ORDRE JOIN ANSATT ON "
                                             "(OR_AN_ID=AN_ID) WHERE OR_ID IN (%1) ORDER BY OR_ID")
                                  .arg(marks.join(',')),
                              ids);
        for (int i = 0; i < rows.size(); ++i)
            job.print(XZFormat::count(rows.value(i, "OR_ID").toLongLong(), 9) + ' ' +
                      XZFormat::left(sectionText(rows, i, "AN_NAVN"), 24) + " [ ]");
    }
    job.print(XZFormat::repeat('=', 39));
}

void XZReportSections::PrintReceiptsPaidWithGiftCard(PrintJob& job)
{
    // The list is printed unless the setting turns it off: a till whose ini file lacks the key
    // gets it. The credit slip list below works the same way with its own key.
    if (ini_.ReadBool(QStringLiteral("General"), QStringLiteral("PrintZReportOrdersPaidWithGiftVoucher"),
                      true))
        printReceiptsPaidWith(job, QStringLiteral("BONGER MED MOTTATT GAVEKORT"),
                              XZPeriodPayments::GiftCardTender);
}

void XZReportSections::PrintReceiptsPaidWithCreditSlip(PrintJob& job)
{
    if (ini_.ReadBool(QStringLiteral("General"), QStringLiteral("PrintZReportOrdersPaidWithCreditSlip"),
                      true))
        printReceiptsPaidWith(job, QStringLiteral("BONGER MED MOTTATT TILGODELAPP"),
                              XZPeriodPayments::CreditNoteTender);
}

void XZReportSections::PrintCashWithdrawals(PrintJob& job)
{
    // Only withdrawals and deposits that no settlement has taken yet, in the order of their ids.
    // The inner join leaves out a row whose employee is not in ANSATT.
    const db::Rows rows = connection_.query(QStringLiteral(
        "SELECT KAU_ID, KAU_TIDSPUNKT, KAU_BELOP, AN_ID, AN_NAVN FROM KASSEUTTAK JOIN ANSATT ON "
        "(KAU_AN_ID=AN_ID) WHERE KAU_OP_ID IS NULL ORDER BY KAU_ID"));
    job.emptyLine();
    job.print(QStringLiteral("KASSEUTTAK/INNSKUDD (%1 stk.)").arg(rows.size()));
    job.print(XZFormat::repeat('_', 39));
    job.print(QStringLiteral("  Nr. Ekspeditør        Tid       Beløp"));
    job.print(XZFormat::repeat('_', 39));
    // Adds up to the 39 characters of the rules: 5 + 1 + 15 + 1 + 5 + 1 + 11. The time is printed
    // without its date, so entries of a period that spans several days are told apart by number.
    for (int i = 0; i < rows.size(); ++i)
        job.print(XZFormat::right(sectionText(rows, i, "KAU_ID"), 5) + ' ' +
                  XZFormat::right(rows.value(i, "AN_NAVN").toString(), 15) + ' ' +
                  XZFormat::right(rows.dateTime(i, "KAU_TIDSPUNKT").toString(QStringLiteral("hh:mm")), 5) +
                  ' ' + amount(sectionMoney(rows, i, "KAU_BELOP"), 11));
    job.print(XZFormat::repeat('=', 39));
}

// The rows are printed in the order given and have to arrive grouped by currency. A currency whose
// rows are split up would get its heading again at each return to it.
void XZReportSections::PrintCountPerDenomination(PrintJob& job, const QList<SettlementDenomination>& rows,
                                                 bool foreignCurrencyInUse)
{
    job.emptyLine();
    job.print(QStringLiteral("OPPGJØR PR. PENGEENHET"));
    job.print(QStringLiteral("Penheenhet       Vekslepenger Opptalt"));
    job.print(XZFormat::repeat('_', 39));
    QString currency;
    for (int i = 0; i < rows.size(); ++i) {
        const SettlementDenomination& d = rows[i];
        // With rows in NOK, NOK and SEK the headings come before the first and the third. Without
        // foreign currency in use there are no headings, as all rows are then taken to be in the
        // shop's own currency.
        if (foreignCurrencyInUse && (i == 0 || d.Vu_Id != currency)) {
            job.emptyLine();
            job.print(d.Vu_Id);
            job.print(QStringLiteral("---"));
        }
        currency = d.Vu_Id;
        job.print(XZFormat::left(d.Pe_Navn.trimmed(), 17) + " : " + XZFormat::count(d.OPL_VEKSLEPENGER, 8) +
                  ' ' + XZFormat::count(d.OPL_OPPTALT, 8));
    }
    job.print(XZFormat::repeat('=', 39));
}

void XZReportSections::PrintVatSpecification(PrintJob& job, SaftElement& report)
{
    const QList<XZLineFigures::VatRate>& rates = lineFigures_.vatRates();
    // Without sales nothing is printed, but the electronic report still gets one entry per VAT
    // code, with zero amounts.
    if (rates.isEmpty()) {
        AddZeroVatLines(report);
        return;
    }
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("MERVERDIAVGIFT SPESIFIKASJON"));
    XZFormat::emphasised(job, QStringLiteral("    Sats      Omsetning      Mva. beløp"));
    Money turnover;
    Money vat;
    SaftElement& entries = report.child(QStringLiteral("reportCashSalesVat"));
    for (const XZLineFigures::VatRate& r : rates) {
        // The VAT is the difference between the two sums, not the rate applied to one of them, so
        // the sum without VAT and the VAT add up exactly to the sum with VAT.
        const Money vatAmount = r.inclVat - r.exVat;
        job.print(XZFormat::right(XZFormat::plain(r.rateValue, locale_), 8) + "  " +
                  XZFormat::right(XZFormat::plain(r.inclVat, locale_), 13) + "  " +
                  XZFormat::right(XZFormat::plain(vatAmount, locale_), 14));
        // The totals add amounts already rounded to two decimals, with halves going to the even
        // digit. Two rates with 0.125 of VAT each add 0.12 twice and give 0.24, where rounding
        // only the final sum would give 0.25.
        turnover += r.inclVat.roundedTo(2, RoundingMode::HalfToEven);
        vat += vatAmount.roundedTo(2, RoundingMode::HalfToEven);
        // The paper shows the turnover with VAT, the electronic report the sales without it. For
        // 125.00 with 25.00 of VAT in it, the paper has 125.00 and 25.00, and the entry here
        // 100.00 and 25.00.
        entries.add(QStringLiteral("reportCashSaleVat"))
            .set(QStringLiteral("vatCode"), r.vatCode)
            .set(QStringLiteral("vatPerc"), ReceiptSignature::FormatSaftAmount(r.rateValue))
            .set(QStringLiteral("cashSaleAmnt"), ReceiptSignature::FormatSaftAmount(r.exVat))
            .set(QStringLiteral("vatAmnt"), ReceiptSignature::FormatSaftAmount(vatAmount));
    }
    job.print(XZFormat::repeat('_', 39));
    job.print("TOTAL     " + XZFormat::right(XZFormat::plain(turnover, locale_), 13) + "  " +
              XZFormat::text(XZFormat::plain(vat, locale_), 14, 13));
    job.print(XZFormat::repeat('=', 39));
}

// Reads the codes from MVAKODE because the line figures have no rates to offer when nothing was
// sold. The entries have the same four fields as those of a period with sales.
void XZReportSections::AddZeroVatLines(SaftElement& report)
{
    const db::Rows rows =
        connection_.query(QStringLiteral("SELECT Mva_Id, Mva_Navn, Mva_Sats FROM MVAKODE ORDER BY Mva_Id"));
    SaftElement& entries = report.child(QStringLiteral("reportCashSalesVat"));
    for (int i = 0; i < rows.size(); ++i)
        entries.add(QStringLiteral("reportCashSaleVat"))
            .set(QStringLiteral("vatCode"), sectionText(rows, i, "Mva_Id"))
            .set(QStringLiteral("vatPerc"),
                 ReceiptSignature::FormatSaftAmount(sectionMoney(rows, i, "Mva_Sats")))
            .set(QStringLiteral("cashSaleAmnt"), QStringLiteral("0.00"))
            .set(QStringLiteral("vatAmnt"), QStringLiteral("0.00"));
}

void XZReportSections::PrintGrandTotal(PrintJob& job)
{
    // The net is taken as the line figures give it and is not worked out here from sales and
    // returns, so a change to how either is counted has to be made there.
    const XZLineFigures::Totals& figures = lineFigures_.totals();
    totals_.grandTotalSales = figures.sales;
    totals_.grandTotalReturns = figures.returns;
    totals_.grandTotalNet = figures.net;
    job.emptyLine();
    job.setAlign(TAlignment::taLeftJustify);
    XZFormat::emphasised(job, QStringLiteral("GRAND TOTAL"));
    job.print("Salg         : " + amount(totals_.grandTotalSales, 8));
    job.print("Retur        : " + amount(totals_.grandTotalReturns, 8));
    job.print("Netto        : " + amount(totals_.grandTotalNet, 8));
}

void XZReportSections::PrintSalesPerItemGroup(PrintJob& job)
{
    job.emptyLine();
    XZFormat::emphasised(job, QStringLiteral("SALG PR. VAREGRUPPE"));
    XZFormat::emphasised(job, QStringLiteral("Varegruppe             Antall     Beløp"));
    qint64 count = 0;
    Money sum;
    // The count goes through the amount format as well and is therefore printed with two decimals.
    // The fields end at characters 29 and 39, below the ends of the two column headings.
    const auto line = [this](const QString& label, qint64 n, Money value) {
        return XZFormat::left(label, 18) + " : " + amount(Money::fromUnits(n), 8) + "  " + amount(value, 8);
    };
    for (const XZLineFigures::Group& group : lineFigures_.itemGroups()) {
        job.print(line(group.name, group.receipts, group.sum));
        // The total adds the groups' counts, so a receipt counted in two groups counts twice in
        // it. The sums are added as they are held and rounded only for the print, unlike the VAT
        // totals above.
        count += group.receipts;
        sum += group.sum;
    }
    job.print(XZFormat::repeat('-', 39));
    job.print(line(QStringLiteral("TOTALER"), count, sum));
    job.print(XZFormat::repeat('=', 39));
}

// Shared by the returns, discounts and training sections. The 17 blanks stand where the item
// groups have their labels and, with the 3 after them, make the two figures end at characters 28
// and 38, where the words in the head end. A new head has to keep to these positions.
void XZReportSections::printCountAndAmount(PrintJob& job, const QString& head, bool emptyLineFirst,
                                           qint64 count, Money value)
{
    if (emptyLineFirst)
        job.emptyLine();
    XZFormat::emphasised(job, head);
    job.print(XZFormat::left(QString(), 17) + "   " + amount(Money::fromUnits(count), 8) + "  " +
              amount(value, 8));
}

void XZReportSections::PrintReturns(PrintJob& job)
{
    totals_.returnsCount = lineFigures_.totals().returnCount;
    totals_.returnsTotal = lineFigures_.totals().returnSum;
    printCountAndAmount(job, QStringLiteral("RETURER               Antall     Beløp"), true,
                        totals_.returnsCount, totals_.returnsTotal);
}

void XZReportSections::PrintDiscounts(PrintJob& job)
{
    // Set here and not in the constructor, so the discount figures in totals_ are filled only once
    // this section has been printed. The section starts without an empty line and so joins the one
    // printed before it.
    totals_.discountCount = lineFigures_.totals().discountCount;
    totals_.discountTotal = lineFigures_.totals().discountSum;
    printCountAndAmount(job, QStringLiteral("RABATTER              Antall     Beløp"), false,
                        totals_.discountCount, totals_.discountTotal);
}

void XZReportSections::PrintTraining(PrintJob& job)
{
    // The zeros are fixed: no figures are read for this section, and it prints the same line on
    // each run.
    printCountAndAmount(job, QStringLiteral("TRENING               Antall     Beløp"), false, 0, Money());
}

void XZReportSections::PrintCreditSales(PrintJob& job, SaftElement& report)
{
    // Deleted lines are left out: they are cancelled by their corrections and would double the figure.
    const qint64 count = lineFigures_.totals().creditReceipts;
    const Money sum = lineFigures_.totals().creditSum;
    XZFormat::emphasised(job, QStringLiteral("UTLEVERINGER (KREDITT)Antall     Beløp"));
    job.print(XZFormat::left(QString(), 18) + "  " + amount(Money::fromUnits(count), 8) + "  " +
              amount(sum, 8));
    // Uses the same count and sum as the printed line, so the paper and the electronic report
    // cannot differ here.
    report.child(QStringLiteral("reportCreditSales"))
        .set(QStringLiteral("creditSalesNum"), count)
        .set(QStringLiteral("creditSalesAmnt"), ReceiptSignature::FormatSaftAmount(sum));
}

void XZReportSections::AddArtGroups(SaftElement& report)
{
    const QList<XZLineFigures::Group>& rows = lineFigures_.articleGroups();
    SaftElement& groups = report.child(QStringLiteral("reportArtGroups"));
    const auto add = [&groups](const QString& id, const QString& count, const QString& sum) {
        groups.add(QStringLiteral("reportArtGroup"))
            .set(QStringLiteral("artGroupID"), id)
            .set(QStringLiteral("artGroupNum"), count)
            .set(QStringLiteral("artGroupAmnt"), sum);
    };
    // The group's name serves as its id in the report, trimmed of blanks around it.
    for (const XZLineFigures::Group& group : rows)
        add(group.name.trimmed(), QString::number(group.receipts),
            ReceiptSignature::FormatSaftAmount(group.sum));
    // With no groups a single entry with zeros is added, so the list in the report has at least
    // one entry.
    if (rows.isEmpty())
        add(QStringLiteral("-100"), QStringLiteral("0"), QStringLiteral("0.00"));
}

void XZReportSections::AddPayments(SaftElement& report)
{
    // The settlement books the second bank tender's payments as the bank terminal's; so does the report.
    // Only tenders the shop has count.
    const db::Rows known = connection_.query(QStringLiteral("SELECT BF_ID FROM BETALINGFORM"));
    QSet<qint64> shopTenders;
    for (int i = 0; i < known.size(); ++i)
        shopTenders.insert(known.value(i, 0).toLongLong());
    // Sorted by tender id, so the entries come out in the same order on each run whatever order
    // the payments were read in.
    std::map<qint64, XZPeriodPayments::Tender> booked;
    for (const auto& [tender, figures] : payments_.tenders()) {
        // The test is on the payment's own tender id, before tender 10 becomes 2. Payments with
        // tender 10 thus count only if the shop has tender 10 itself.
        if (!shopTenders.contains(tender))
            continue;
        // Tenders 2 and 10 share one entry: 3 payments with the one and 2 with the other are
        // reported as 5 payments of type 2, with their sums added. Hence the figures are added to
        // the entry and not assigned, which would keep only the tender read last.
        XZPeriodPayments::Tender& entry = booked[tender == 10 ? 2 : tender];
        entry.count += figures.count;
        entry.sum += figures.sum;
    }
    SaftElement& payments = report.child(QStringLiteral("reportPayments"));
    const auto add = [&payments](const QString& type, qint64 count, const QString& sum) {
        payments.add(QStringLiteral("reportPayment"))
            .set(QStringLiteral("paymentType"), type)
            .set(QStringLiteral("paymentNum"), count)
            .set(QStringLiteral("paymentAmnt"), sum);
    };
    for (const auto& [tender, figures] : booked)
        add(QString::number(tender), figures.count, ReceiptSignature::FormatSaftAmount(figures.sum));
    // If no payment is left after the filter, one entry of type 1 with zeros stands in for the
    // list.
    if (booked.empty())
        add(QStringLiteral("1"), 0, QStringLiteral("0.00"));
}

void XZReportSections::AddOpeningChangeFloat(SaftElement& report, Money openingChangeFloat)
{
    report.set(QStringLiteral("reportOpeningChangeFloat"),
               ReceiptSignature::FormatSaftAmount(openingChangeFloat));
}

void XZReportSections::AddCorrectionLines(SaftElement& report)
{
    // One entry covers all corrections of the period, with their count and sum together. It is
    // added without a test on the count, so a period without corrections has the entry too.
    const XZLineFigures::Totals& figures = lineFigures_.totals();
    report.child(QStringLiteral("reportCorrLines"))
        .add(QStringLiteral("reportCorrLine"))
        .set(QStringLiteral("corrLineType"), QStringLiteral("Annulert innslått linje"))
        .set(QStringLiteral("corrLineNum"), figures.correctionCount)
        .set(QStringLiteral("corrLineAmnt"), ReceiptSignature::FormatSaftAmount(figures.correctionSum));
}

void XZReportSections::AddOtherCorrections(SaftElement& report)
{
    // Nothing is counted for this element: the entry is fixed, with type NONE and zeros, and is
    // the same in each report.
    report.child(QStringLiteral("reportOtherCorrs"))
        .add(QStringLiteral("reportOtherCorr"))
        .set(QStringLiteral("otherCorrType"), QStringLiteral("NONE"))
        .set(QStringLiteral("otherCorrNum"), 0)
        .set(QStringLiteral("otherCorrAmnt"), QStringLiteral("0.00"));
}
