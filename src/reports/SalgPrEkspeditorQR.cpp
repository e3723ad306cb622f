/*
 * Builds the report of completed sales per clerk, split by tender or by item category. Each kind
 * has its own query, but both give the same kind of rows, ordered so that a clerk's rows lie
 * together. Build relies on that order: it goes through the rows once, starts a new group when the
 * clerk's id changes, and adds up the clerk's total and the grand total on the way.
 */
#include "reports/SalgPrEkspeditorQR.h"

#include "frame/db/Connection.h"
#include "reports/LineValue.h"
#include "reports/PageComposer.h"
#include "reports/ReportFormats.h"
#include "reports/ReportHeading.h"

namespace {

// Amounts take the space from 380 to this edge in heads, details and totals, so they line up.
constexpr qreal ClerkW = PageComposer::ContentWidth;

} // namespace

QString TfrmSalgPrEkspeditorQR::Title(Kind kind)
{
    return kind == Kind::Tender ? QStringLiteral("Salg pr. betalingsform pr. ekspeditør")
                                : QStringLiteral("Salg pr. varegruppe pr. ekspeditør");
}

QList<TfrmSalgPrEkspeditorQR::Row> TfrmSalgPrEkspeditorQR::tenderRows(const SqlCondition& selection)
{
    // Grouping is by id alone, so MIN picks the name belonging to each id. The selection is pasted
    // straight after "Or_Status=0", so its text must be empty or begin with its own AND, and its
    // parameters follow the order of its placeholders.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT An_Id, MIN(An_Navn) An_Navn, Bt_Bf_Id, MIN(Bf_Navn) Bf_Navn, SUM(Bt_Belop) SumBelop "
            "FROM Ordre JOIN betaling ON (Or_Id=Bt_Or_Id) "
            "JOIN Ansatt ON (COALESCE(Or_Statistikk_An_Id, Or_An_Id)=An_Id) "
            "JOIN BetalingForm ON (Bt_Bf_Id=Bf_Id) WHERE Or_Status=0") +
            selection.sql + QStringLiteral(" GROUP BY AN_ID, Bt_Bf_Id ORDER BY AN_ID, Bt_Bf_Id"),
        selection.params);
    QList<Row> out;
    for (int r = 0; r < rows.size(); ++r)
        out.append(
            {rows.value(r, "An_Id").toString().trimmed(), rows.value(r, "An_Navn").toString().trimmed(),
             rows.value(r, "Bf_Navn").toString().trimmed(), Money::fromSqlValue(rows.value(r, "SumBelop"))});
    return out;
}

// The lines are summed here from their exact values, so both engines give the same figures.
QList<TfrmSalgPrEkspeditorQR::Row> TfrmSalgPrEkspeditorQR::categoryRows(const SqlCondition& selection)
{
    // Gives one row per order line. The id comes after the name in the sort so that two clerks
    // with the same name are not mixed, and the category comes last so that its lines are adjacent
    // for the summing below.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT An_Id, An_Navn, COALESCE(Va_Kategori, '') Va_Kategori, OL_ANTALL, OL_SALGSPRIS, "
            "OL_RABATT FROM Ordre JOIN Ordrelinje ON (Ol_Or_Id=Or_Id) JOIN Vare ON (Ol_Va_Id=Va_Id) "
            "JOIN Ansatt ON (COALESCE(OR_STATISTIKK_AN_ID, OR_AN_ID)=An_Id) WHERE Or_Status=0") +
            selection.sql + QStringLiteral(" ORDER BY An_Navn, An_Id, Va_Kategori"),
        selection.params);
    QList<Row> out;
    for (int r = 0; r < rows.size(); ++r) {
        const QString anId = rows.value(r, "An_Id").toString().trimmed();
        const QString category = rows.value(r, "Va_Kategori").toString().trimmed();
        const Money value =
            lineValue(rows.value(r, "OL_ANTALL"), rows.value(r, "OL_SALGSPRIS"), rows.value(r, "OL_RABATT"));
        // Only the last row is compared, which is enough because the query sorts the lines. For
        // one clerk, lines of 10.00 and 5.50 in category A and 3.00 in category B become two rows,
        // 15.50 and 3.00.
        if (!out.isEmpty() && out.last().anId == anId && out.last().group == category) {
            out.last().amount += value;
            continue;
        }
        out.append({anId, rows.value(r, "An_Navn").toString().trimmed(), category, value});
    }
    return out;
}

ReportDocument TfrmSalgPrEkspeditorQR::Build(const SqlCondition& selection)
{
    const ReportHeading heading = ReportHeading::read(connection_);
    const QString title = Title(kind_);
    const QList<Row> rows = kind_ == Kind::Tender ? tenderRows(selection) : categoryRows(selection);
    const QString groupHead =
        kind_ == Kind::Tender ? QStringLiteral("Betalingsform") : QStringLiteral("Varegruppe");
    const QString amountHead =
        kind_ == Kind::Tender ? QStringLiteral("Betalt beløp") : QStringLiteral("Omsetning");

    PageComposer pages(title);
    // Both callbacks hold references to locals of this method, so they must not be called after
    // finish() has returned the document.
    pages.setPageHeader([&heading, &title](int page) { return heading.pageHeader(title, QString(), page); });
    pages.setPageFooter([&heading](int) { return heading.pageFooter(false); });
    Money all;
    // The inner loop moves r on. It takes at least the row that named the clerk, so this loop
    // always ends: with the ids 1, 1, 2 it starts a group at r = 0 and at r = 2.
    for (int r = 0; r < rows.size();) {
        const QString clerk = rows.at(r).anId;
        ReportBand head;
        head.add(ReportCell::left(0, 200, rows.at(r).anId + QLatin1Char(' ') + rows.at(r).anNavn, true));
        head.add(ReportCell::left(200, 180, groupHead, true));
        head.add(ReportCell::right(380, ClerkW - 380, amountHead, true));
        head.height = 18;
        pages.add(head);
        Money clerkSum;
        for (; r < rows.size() && rows.at(r).anId == clerk; ++r) {
            ReportBand detail;
            detail.add(ReportCell::left(200, 180, rows.at(r).group));
            detail.add(ReportCell::right(380, ClerkW - 380, ReportFormats::amount(rows.at(r).amount)));
            pages.add(detail);
            clerkSum += rows.at(r).amount;
        }
        ReportBand foot;
        foot.add(ReportCell::left(200, 180, QStringLiteral("Total:"), true));
        foot.add(ReportCell::right(380, ClerkW - 380, ReportFormats::amount(clerkSum), true));
        foot.height = 20;
        pages.add(foot);
        all += clerkSum;
    }
    // Added even when there are no rows; the report then holds this line alone, with a total of
    // zero.
    ReportBand summary;
    summary.add(ReportCell::left(0, 380, QStringLiteral("Total, alle ansatte"), true));
    summary.add(ReportCell::right(380, ClerkW - 380, ReportFormats::amount(all), true));
    pages.add(summary);
    return pages.finish();
}
