/*
 * Lays a quote out as a printable report. Build reads the shop's details from INNSTILLINGER and
 * stacks logo, title, letterhead, customer and column headings in one head band, with a running y
 * that says where the next part starts. Each quote line then becomes a band of its own, and a last
 * band carries the total. quoteRow places the columns for the headings and the lines alike, so the
 * two stay aligned.
 */
#include "sales/quotes/TilbudQR.h"

#include "frame/db/Connection.h"
#include "reports/PageComposer.h"
#include "sales/quotes/Quote.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>

namespace {

constexpr qreal QuoteW = PageComposer::ContentWidth;

// Needs six cells in column order, since they are fetched by index without a check. Each column
// starts where the one before ends (0, 80, 270, 325, 390, 440), and the last takes what is left of
// QuoteW, so widening one means moving those after it.
ReportBand quoteRow(const QStringList& cells, bool bold)
{
    ReportBand band;
    band.add(ReportCell::left(0, 80, cells.at(0), bold));
    band.add(ReportCell::left(80, 190, cells.at(1), bold));
    band.add(ReportCell::right(270, 55, cells.at(2), bold));
    band.add(ReportCell::right(325, 65, cells.at(3), bold));
    band.add(ReportCell::right(390, 50, cells.at(4), bold));
    band.add(ReportCell::right(440, QuoteW - 440, cells.at(5), bold));
    return band;
}

} // namespace

ReportDocument TfrmTilbudQR::Build(const Quote& quote) const
{
    const QLocale locale;
    const db::Rows shop = shop_.query(QStringLiteral(
        "SELECT IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, IN_TELEFON, IN_TELEFAX, IN_ORGNR FROM INNSTILLINGER"));
    const auto setting = [&shop](const char* column) {
        return shop.first(QString::fromLatin1(column)).toString().trimmed();
    };
    const QString title = QStringLiteral("Tilbud, nr.");
    PageComposer pages(title);

    ReportBand head;
    qreal y = 0;
    if (!logoFile_.isEmpty() && QFileInfo::exists(logoFile_)) {
        const QImage logo(logoFile_);
        if (!logo.isNull()) {
            ReportCell picture = ReportCell::left(0, 160, QString());
            // Scaled to twice the cell's width in pixels, so 320 pixels fill 160 units and the
            // print stays sharp.
            picture.image = logo.scaledToWidth(160 * 2, Qt::SmoothTransformation);
            // For a picture, pointSize carries its height, in proportion to the width: a logo of
            // 400 by 100 gives 40, and y moves on by 48. The qMax keeps the division from zero.
            picture.pointSize = 160.0 * logo.height() / qMax(1, logo.width());
            head.add(picture);
            y += picture.pointSize + 8;
        }
    }
    // A quote printed before it is saved has no number yet.
    const QString number = quote.Or_Id == Quote::NoNumber ? QString() : QString::number(quote.Or_Id);
    // Without a number the blank after the title is trimmed away.
    ReportCell heading =
        ReportCell::left(0, QuoteW, QStringLiteral("%1 %2").arg(title, number).trimmed(), true);
    heading.pointSize = 16;
    head.add(heading.at(y));
    y += 28;
    const QStringList letterhead{setting("IN_NAVN"),
                                 setting("IN_ADR1"),
                                 setting("IN_ADR2"),
                                 setting("IN_ADR3"),
                                 QStringLiteral("Telefon: ") + setting("IN_TELEFON"),
                                 QStringLiteral("Telefax: ") + setting("IN_TELEFAX"),
                                 QStringLiteral("Org.nr.: ") + setting("IN_ORGNR")};
    for (int i = 0; i < letterhead.size(); ++i)
        head.add(ReportCell::left(QuoteW - 200, 200, letterhead.at(i), i == 0).at(y + 14 * i));
    // The customer stands to the left of the first two letterhead rows, so y moves on only once,
    // by the height of the taller letterhead: 7 rows of 14 plus 14 is 112.
    head.add(ReportCell::left(0, 250, quote.Or_Ku_Navn, true).at(y));
    head.add(ReportCell::left(0, 250, QString::number(quote.Or_Ku_Id)).at(y + 14));
    y += 14 * letterhead.size() + 14;
    head.add(ReportCell::left(0, QuoteW, QStringLiteral("Vi har gleden av å tilby følgende:")).at(y));
    y += 28;
    // The loop keeps the temporary band alive while it runs, because it binds to a member of it.
    // The cells are copied so that each can be underlined and moved down to y.
    for (ReportCell cell :
         quoteRow({QStringLiteral("Varenummer"), QStringLiteral("Varenavn"), QStringLiteral("Antall"),
                   QStringLiteral("Pris"), QStringLiteral("Rabatt"), QStringLiteral("Linjesum")},
                  true)
             .cells) {
        cell.underline = true;
        head.add(cell.at(y));
    }
    head.height = y + 16;
    pages.add(head);

    Money total;
    for (const QuoteLine& line : quote.lines) {
        // Rounded before it is added, so the total is the sum of the figures printed: two lines of
        // 10.004 give 10.00 each and 20.00 in all, not 20.008.
        const Money sum = line.Ol_Linjesum().roundedTo(2);
        total += sum;
        pages.add(quoteRow({line.Ol_Va_Id, line.Va_Navn, line.Ol_Bestilt.toString(locale, 2),
                            line.Ol_Pris.toString(locale, 2), line.Ol_Rabatt.toString(locale, 2),
                            sum.toString(locale, 2)},
                           false));
    }
    ReportBand summary;
    summary.add(ReportCell::right(325, 115, QStringLiteral("Totalt:"), true));
    summary.add(ReportCell::right(440, QuoteW - 440, total.toString(locale, 2), true));
    summary.height = 20;
    pages.add(summary);
    return pages.finish();
}
