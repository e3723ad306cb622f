#include "reports/MersalgQR.h"

#include "frame/db/Connection.h"
#include "frame/Quantity.h"
#include "reports/PageComposer.h"
#include "reports/ReportFormats.h"
#include "reports/ReportHeading.h"

#include <algorithm>

namespace {

constexpr qreal UpsellW = PageComposer::ContentWidth;

struct Clerk
{
    QString id;
    QString name;
    qint64 receipts;
    Quantity extra;
};

// Extra items per hundred receipts with two decimals; the figure is a ratio, written as the amounts are.
QString perHundred(Quantity extra, qint64 receipts)
{
    if (receipts == 0)
        return ReportFormats::amount(Money());
    const Money items =
        Money::fromMicros(extra.thousandths() * (Money::MicrosPerUnit / Quantity::ThousandthsPerUnit));
    return ReportFormats::amount(items.multipliedByRatio(100, receipts));
}

ReportBand clerkBand(const QString& id, const QString& name, const QString& receipts, const QString& extra,
                     const QString& percent, bool bold)
{
    ReportBand band;
    band.add(ReportCell::left(0, 60, id, bold));
    band.add(ReportCell::left(60, 180, name, bold));
    band.add(ReportCell::right(240, 90, receipts, bold));
    band.add(ReportCell::right(330, 90, extra, bold));
    band.add(ReportCell::right(420, UpsellW - 420, percent, bold));
    return band;
}

} // namespace

ReportDocument TfrmMersalgQR::Build(const Products& products, const SqlCondition& period,
                                    const QString& periodLabel)
{
    SqlCondition extra;
    if (products.range)
        extra = {QStringLiteral("ol_va_id BETWEEN ? AND ?"), {products.range->first, products.range->second}};
    else
        extra = {QStringLiteral("ol_mersalg=1"), {}};
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT or_an_id, MIN(an_navn) Ansatt, COUNT(DISTINCT OR_ID) AntallBonger, "
                       "SUM(CASE WHEN %1 THEN ol_antall ELSE 0 END) AntallMersalg "
                       "FROM ordre LEFT OUTER JOIN oppgjor ON (or_op_id=op_id) "
                       "LEFT OUTER JOIN ordrelinje ON (ol_or_id=or_id) JOIN ansatt ON (an_id=or_an_id) "
                       "WHERE or_status=0 AND (op_type='NORMAL' OR op_type IS NULL)")
                .arg(extra.sql) +
            period.sql + QStringLiteral(" GROUP BY or_an_id ORDER BY or_an_id"),
        extra.params + period.params);
    QList<Clerk> clerks;
    for (int r = 0; r < rows.size(); ++r)
        clerks.append({rows.value(r, "or_an_id").toString().trimmed(),
                       rows.value(r, "Ansatt").toString().trimmed(),
                       rows.value(r, "AntallBonger").toLongLong(),
                       Quantity::fromSqlValue(rows.value(r, "AntallMersalg"))});
    // Highest share first, compared exactly.
    std::stable_sort(clerks.begin(), clerks.end(), [](const Clerk& a, const Clerk& b) {
        return a.extra.thousandths() * b.receipts > b.extra.thousandths() * a.receipts;
    });

    const ReportHeading shop = ReportHeading::read(connection_);
    // The head's shop fields come from the report's rows, so a period without receipts leaves them empty.
    const ReportHeading heading = clerks.isEmpty() ? ReportHeading() : shop;
    const QString title = QStringLiteral("Ekstrasalg");
    PageComposer pages(title);
    pages.setPageHeader([&](int page) {
        ReportBand band = heading.pageHeader(title, QString(), page);
        const qreal y = band.height - 6;
        band.add(ReportCell::left(0, 60, QStringLiteral("Varenummer")).at(y));
        band.add(ReportCell::left(60, 400, products.label).at(y));
        band.add(ReportCell::left(0, 60, QStringLiteral("Dato")).at(y + 14));
        band.add(ReportCell::left(60, 400, periodLabel).at(y + 14));
        for (ReportCell cell : clerkBand(QStringLiteral("Selger"), QString(), QStringLiteral("Antall bonger"),
                                         QStringLiteral("Antall solgt"), QStringLiteral("Ekstrasalg %"), true)
                                   .cells) {
            if (cell.text.isEmpty())
                continue;
            cell.y = y + 34;
            cell.underline = true;
            band.add(cell);
        }
        band.height = y + 52;
        return band;
    });
    pages.setPageFooter([&shop](int) { return shop.pageFooter(true); });
    qint64 receipts = 0;
    Quantity extraItems;
    for (const Clerk& c : clerks) {
        pages.add(clerkBand(c.id, c.name, ReportFormats::count(c.receipts), c.extra.toString(QLocale(), 2),
                            perHundred(c.extra, c.receipts), false));
        receipts += c.receipts;
        extraItems = extraItems + c.extra;
    }
    pages.add(clerkBand(QStringLiteral("TOTAL"), QString(), ReportFormats::count(receipts),
                        extraItems.toString(QLocale(), 2), perHundred(extraItems, receipts), true));
    return pages.finish();
}
