/*
 * Builds one grouped SQL statement from the chosen report and period, runs it and returns rows of
 * the same shape for all reports. The report decides the selected columns, the joins, the grouping
 * and the order, while the period decides the WHERE clause and its parameters. Hour and Employee
 * count receipts through vOrdreSUM; the others add up quantities from the order lines. Each SELECT
 * names its columns Kl, Navn, Antall and Omsetning, because the reading loop fetches them by those
 * names.
 */
#include "reports/StatisticsQuery.h"

#include "frame/db/Connection.h"
#include "reports/LineValue.h"

namespace {

// Line value after a discount in percent: 2 pieces at 50 with 10 percent off give (2 * 50) * (90 /
// 100) = 90.
const QString lineSum = QStringLiteral("(Ol_Antall * Ol_Salgspris) * ((100-Ol_Rabatt)/100)");
// The clerk a sale counts for: the one set for statistics where there is one, otherwise the one on
// the receipt.
const QString credited = QStringLiteral("COALESCE(Or_Statistikk_An_Id, Or_An_Id)");
// Used both as a selected column and as the grouping, so the two stay identical, and lines without
// a category share one named group.
const QString category =
    QStringLiteral("rtrim(case when Va_Kategori IS NULL then '<Ingen kategori>' ELSE va_kategori END)");
const QString productFrom =
    QStringLiteral(" FROM ordre JOIN Ordrelinje on (Ol_Or_Id=Or_Id) JOIN Vare ON (Ol_Va_Id=Va_Id)");
const QString receiptFrom = QStringLiteral(" FROM ordre JOIN vOrdreSUM on (vos_Or_Id=Or_Id)");

} // namespace

// The window lays out its table by these texts, looking for "Antall", "Omsetning" and "Snittsalg",
// so a renamed heading has to be changed there too.
QStringList StatisticsQuery::columns() const
{
    switch (report) {
    case Report::Hour:
        return {QStringLiteral("Kl"), QStringLiteral("Antall"), QStringLiteral("Omsetning"),
                QStringLiteral("Snittsalg")};
    case Report::Employee:
        return {QStringLiteral("Selger"), QStringLiteral("Antall"), QStringLiteral("Omsetning"),
                QStringLiteral("Snittsalg")};
    case Report::Top10:
        return {QStringLiteral("Varenummer"), QStringLiteral("Varenavn"), QStringLiteral("Antall"),
                QStringLiteral("Omsetning")};
    case Report::Group:
        return {QStringLiteral("Varenummer"), QStringLiteral("Varegruppe"), QStringLiteral("Antall"),
                QStringLiteral("Omsetning")};
    case Report::Category:
        return {QStringLiteral("Kategori"), QStringLiteral("Antall"), QStringLiteral("Omsetning")};
    case Report::Product:
        return {QStringLiteral("Selger"), QStringLiteral("Antall"), QStringLiteral("Omsetning")};
    }
    return {};
}

QList<StatisticsQuery::Row> StatisticsQuery::run(db::Connection& connection) const
{
    const db::SqlDialect& d = connection.dialect();
    const QString hour = d.hourOf(QStringLiteral("or_tidspunkt"));
    QString select;
    QString group;
    QString order;
    // Set where Antall is a number of receipts, since an average sale is worked out just for those
    // reports.
    bool receipts = false;
    switch (report) {
    case Report::Hour:
        select =
            QStringLiteral("SELECT %1 Kl, '' Navn, COUNT(*) Antall, SUM(SumInklMva) Omsetning").arg(hour) +
            receiptFrom;
        group = hour;
        order = hour;
        receipts = true;
        break;
    case Report::Employee:
        // The grouping is by the clerk's id, so the name has to pass through an aggregate; Min
        // picks the single name belonging to that id.
        select = QStringLiteral(
                     "SELECT rtrim(Min(An_Navn)) Kl, '' Navn, COUNT(*) Antall, SUM(SumInklMva) Omsetning") +
                 receiptFrom + QStringLiteral(" JOIN Ansatt ON %1=An_Id").arg(credited);
        group = credited;
        order = credited;
        receipts = true;
        break;
    case Report::Top10:
    case Report::Group:
        select = QStringLiteral("SELECT rtrim(va_id) Kl, %1 Navn, SUM(Ol_Antall) Antall, SUM(%2) Omsetning")
                     .arg(report == Report::Top10
                              ? QStringLiteral("rtrim(min(Va_Navn))")
                              : QStringLiteral("rtrim(COALESCE(min(Va_Navn),'Uten varegruppe'))"),
                          lineSum) +
                 productFrom;
        if (report == Report::Group)
            select += QStringLiteral(" left outer join varegruppe on (va_id=vg_va_id)");
        group = QStringLiteral("RTRIM(Va_Id)");
        order = QStringLiteral("SUM(Ol_Antall*Ol_Salgspris) DESC");
        break;
    case Report::Category:
        // The inner join drops products without a varegruppe row, whereas the Group report keeps
        // them with its outer join.
        select = QStringLiteral("SELECT %1 Kl, '' Navn, SUM(Ol_Antall) Antall, SUM(%2) Omsetning")
                     .arg(category, lineSum) +
                 productFrom + QStringLiteral(" join varegruppe on (va_id=vg_va_id)");
        group = category;
        order = QStringLiteral("SUM(Ol_Antall*Ol_Salgspris) DESC");
        break;
    case Report::Product:
        select =
            QStringLiteral("SELECT rtrim(Min(An_Navn)) Kl, '' Navn, SUM(Ol_Antall) Antall, SUM(%1) Omsetning")
                .arg(lineSum) +
            productFrom + QStringLiteral(" JOIN Ansatt ON %1=An_Id").arg(credited);
        group = credited;
        order = credited;
        break;
    }
    // An outer join, because receipts not yet in a settlement have no Oppgjor row and would
    // otherwise vanish.
    select += QStringLiteral(" LEFT OUTER JOIN Oppgjor ON (Op_Id=Or_Op_Id)");

    QVariantList params;
    const QString t = QStringLiteral("or_tidspunkt");
    // The null test lets through those receipts without a settlement; comparing the type alone
    // would reject them.
    const QString normal = QStringLiteral(" AND (op_type='NORMAL' OR op_type IS NULL)");
    QString where;
    switch (period) {
    case Period::Settlement:
        where = QStringLiteral(" WHERE or_status=0 AND or_op_id IS NULL");
        break;
    // AND binds tighter than OR, so an unsettled receipt counts whatever its date, and the week
    // and year tests apply together to the settled ones. Month and Year follow the same pattern.
    case Period::Week:
        where = QStringLiteral(
                    " WHERE or_status=0 AND ((OR_OP_ID IS NULL) OR (ISOweek(%1)=ISOweek(%2)) AND %3=%4)")
                    .arg(t, d.now(), d.yearOf(t), d.yearOf(d.now())) +
                normal;
        break;
    case Period::Month:
        where = QStringLiteral(" WHERE or_status=0 AND ((OR_OP_ID IS NULL) OR (%1=%2) AND %3=%4)")
                    .arg(d.monthOf(t), d.monthOf(d.now()), d.yearOf(t), d.yearOf(d.now())) +
                normal;
        break;
    case Period::Year:
        where = QStringLiteral(" WHERE or_status=0 AND ((OR_OP_ID IS NULL) OR (%1=%2))")
                    .arg(d.yearOf(t), d.yearOf(d.now())) +
                normal;
        break;
    // The end is excluded. The parameter marker is inserted twice, so the two values must be added
    // in the order from, to.
    case Period::DateInterval:
        where = QStringLiteral(" WHERE or_status=0 AND %1 >= %2 AND %1 < %2").arg(t, d.dateTimeParameter()) +
                normal;
        params << db::SqlDialect::dateTimeText(from) << db::SqlDialect::dateTimeText(to);
        break;
    }
    // Its placeholder comes last in the text, so the product id must be appended after any dates.
    if (report == Report::Product) {
        where += QStringLiteral(" AND VA_ID = ?");
        params << productId;
    }
    QString sql =
        select + where + QStringLiteral(" GROUP BY ") + group + QStringLiteral(" ORDER BY ") + order;
    // The limit follows ORDER BY, so it cuts the sorted list and not an arbitrary ten groups.
    if (report == Report::Top10)
        sql += d.limit(10);

    const db::Rows rows = connection.query(sql, params);
    QList<Row> out;
    for (int r = 0; r < rows.size(); ++r) {
        Row row;
        row.key = rows.value(r, "Kl").toString();
        row.name = rows.value(r, "Navn").toString();
        const Money sum = Money::fromSqlValue(rows.value(r, "Omsetning"));
        row.antall = Quantity::fromSqlValue(rows.value(r, "Antall"));
        row.omsetning = wholeUnits(sum);
        // The average uses the unrounded sum and a count in thousandths: 1000.40 over 3 receipts
        // is 1000.40 * 1000 / 3000 = 333.47, shown as 333. The test keeps a zero count out of the
        // divisor.
        if (receipts && row.antall.thousandths() > 0)
            row.snittsalg =
                wholeUnits(sum.multipliedByRatio(Quantity::ThousandthsPerUnit, row.antall.thousandths()));
        out.append(row);
    }
    return out;
}

// Weights the rows by their counts instead of averaging averages: 100 from 2 receipts and 200 from
// 3 give 300 * 1000 / 5000 = 60. It adds the rounded turnovers, so it agrees with the total in the
// footer.
Money StatisticsQuery::average(const QList<Row>& rows)
{
    Money sum;
    qint64 count = 0;
    for (const Row& row : rows) {
        sum += row.omsetning;
        count += row.antall.thousandths();
    }
    if (count <= 0)
        return Money();
    return sum.multipliedByRatio(Quantity::ThousandthsPerUnit, count);
}
