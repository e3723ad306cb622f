/*
 * Lays out the figures of a prepared TTuvoReport as one line per member card, followed by a total
 * for the cards and one for all purchases. It reads no purchases itself, so PrepareData must have
 * run on the report before Build. The column heads are part of the page header and are therefore
 * repeated on each page.
 */
#include "reports/TuvoRapportQR.h"

#include "reports/PageComposer.h"
#include "reports/ReportFormats.h"
#include "reports/ReportHeading.h"
#include "reports/TuvoReport.h"

namespace {

constexpr qreal TuvoW = PageComposer::ContentWidth;

// Shared by the column heads, the member lines and the totals, which keeps their three columns
// aligned.
ReportBand memberBand(const QString& card, const QString& count, const QString& amount, bool bold)
{
    ReportBand band;
    band.add(ReportCell::left(0, 200, card, bold));
    band.add(ReportCell::right(200, 100, count, bold));
    band.add(ReportCell::right(300, TuvoW - 300, amount, bold));
    return band;
}

} // namespace

namespace TfrmTuvoRapportQR {

ReportDocument Build(db::Connection& connection, const TTuvoReport& report)
{
    const ReportHeading heading = ReportHeading::read(connection);
    const QString title = QStringLiteral("Tuvo kjøpedata");
    const QString subtitle = QStringLiteral("År: %1, måned: %2").arg(report.Year).arg(report.Month);
    PageComposer pages(title);
    pages.setPageHeader([&](int page) {
        ReportBand band = heading.pageHeader(title, subtitle, page);
        // Binding the loop to the cells member keeps the temporary band alive for the whole loop.
        // Each cell is a copy, moved down to the bottom edge of the heading, and the band then
        // grows by 18 to make room.
        for (ReportCell cell : memberBand(QStringLiteral("Kortnummer"), QStringLiteral("Antall kjøp"),
                                          QStringLiteral("Beløp"), true)
                                   .cells) {
            cell.y = band.height;
            cell.underline = true;
            band.add(cell);
        }
        band.height += 18;
        return band;
    });
    pages.setPageFooter([&heading](int) { return heading.pageFooter(false); });
    // Added up from the member lines, whereas the last line takes its figures from the report's
    // own totals, which also cover purchases without a member card.
    qint64 count = 0;
    Money sum;
    for (const TTuvoReport::Member& m : report.Data()) {
        pages.add(memberBand(m.or_ra_id, ReportFormats::count(m.AntallKjop),
                             ReportFormats::amount(m.SumInklMva), false));
        count += m.AntallKjop;
        sum += m.SumInklMva;
    }
    ReportBand total;
    total.add(ReportCell::left(0, 200, QStringLiteral("Total"), true));
    pages.add(total);
    pages.add(memberBand(QStringLiteral("Kun medlemskort"), ReportFormats::count(count),
                         ReportFormats::amount(sum), true));
    pages.add(memberBand(QStringLiteral("Alle, inkl. medlemskort"), ReportFormats::count(report.TotalCount()),
                         ReportFormats::amount(report.TotalRevenue().value_or(Money())), true));
    return pages.finish();
}

} // namespace TfrmTuvoRapportQR
