/*
 * Reads the shop's details from the settings table and lays them out as page header and footer
 * bands. The values are kept as trimmed text, so the bands can be built for page after page
 * without going back to the database.
 */
#include "reports/ReportHeading.h"

#include "frame/db/Connection.h"
#include "reports/PageComposer.h"

ReportHeading ReportHeading::read(db::Connection& connection)
{
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT IN_NAVN, IN_ADR1, IN_AVDNR, IN_KASSENR FROM INNSTILLINGER"));
    ReportHeading heading;
    // Without a settings row the fields stay empty, and the header and footer still print with
    // blanks in their place.
    if (rows.isEmpty())
        return heading;
    heading.IN_NAVN = rows.first("IN_NAVN").toString().trimmed();
    heading.IN_AVDNR = rows.first("IN_AVDNR").toString().trimmed();
    heading.IN_KASSENR = rows.first("IN_KASSENR").toString().trimmed();
    heading.NavnOgAdresse = heading.IN_NAVN + QLatin1Char(',') + rows.first("IN_ADR1").toString().trimmed();
    return heading;
}

ReportBand ReportHeading::pageHeader(const QString& title, const QString& subtitle, int pageNumber) const
{
    constexpr qreal w = PageComposer::ContentWidth;
    ReportBand band;
    ReportCell heading = ReportCell::left(0, 380, title, true);
    heading.pointSize = 14;
    band.add(heading);
    band.add(ReportCell::right(w - 100, 100, QStringLiteral("Side %1").arg(pageNumber)));
    // The top of the next row, moved down as rows are added. Without a subtitle the rows lie at 22
    // and 36 and the band is 56 high; with one they lie at 22, 36 and 50 and it is 70.
    qreal y = 22;
    if (!subtitle.isEmpty()) {
        band.add(ReportCell::left(0, w, subtitle, true).at(y));
        y += 14;
    }
    band.add(ReportCell::left(0, 60, QStringLiteral("Avdeling:")).at(y));
    band.add(ReportCell::left(60, 40, IN_AVDNR).at(y));
    band.add(ReportCell::left(100, 300, NavnOgAdresse).at(y));
    y += 14;
    band.add(ReportCell::left(0, 60, QStringLiteral("Kassenr.")).at(y));
    band.add(ReportCell::left(60, 40, IN_KASSENR).at(y));
    band.height = y + 20;
    return band;
}

ReportBand ReportHeading::pageFooter(bool withShopName) const
{
    constexpr qreal w = PageComposer::ContentWidth;
    ReportBand band;
    band.height = 16;
    if (withShopName)
        band.add(ReportCell::left(0, 300, IN_NAVN));
    band.add(ReportCell::right(w - 100, 100, QStringLiteral("LumoraPOS")));
    return band;
}
