#include "reports/PageComposer.h"

#include <QFontMetricsF>

namespace {

// Measured on an image of 72 dots per inch, so that one pixel is one point.
const QImage& pointDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return image;
}

qreal wrappedHeight(const ReportCell& cell)
{
    const QFontMetricsF metrics(cell.font(), &pointDevice());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, cell.width, 1e6), Qt::TextWordWrap, cell.text);
    return bounds.height() + 2;
}

} // namespace

PageComposer::PageComposer(QString title)
    : title_(std::move(title))
{}

qreal PageComposer::heightOf(const ReportBand& band)
{
    qreal height = band.height;
    for (const ReportCell& cell : band.cells)
        if (cell.grows)
            height = qMax(height, cell.y + wrappedHeight(cell));
    return height;
}

qreal PageComposer::footerHeight() const
{
    return footer_ ? heightOf(footer_(int(pages_.size()) + 1)) : 0;
}

void PageComposer::openPage()
{
    current_ = ReportPage();
    open_ = true;
    bandsOnPage_ = 0;
    y_ = Margin;
    bottom_ = PageHeight - Margin - footerHeight();
    if (header_) {
        const ReportBand band = header_(int(pages_.size()) + 1);
        const qreal height = heightOf(band);
        place(band, y_, height);
        y_ += height;
    }
}

void PageComposer::closePage()
{
    if (footer_) {
        const ReportBand band = footer_(int(pages_.size()) + 1);
        const qreal height = heightOf(band);
        place(band, PageHeight - Margin - height, height);
    }
    pages_.append(current_);
    open_ = false;
}

void PageComposer::add(const ReportBand& band)
{
    if (!open_)
        openPage();
    const qreal height = heightOf(band);
    // A band taller than an empty page stays on its own page rather than opening pages without end.
    if (y_ + height > bottom_ && bandsOnPage_ > 0) {
        closePage();
        openPage();
    }
    place(band, y_, height);
    y_ += height;
    ++bandsOnPage_;
}

void PageComposer::place(const ReportBand& band, qreal top, qreal height)
{
    for (const ReportCell& cell : band.cells) {
        const qreal cellHeight = cell.grows ? height - cell.y : band.height - cell.y;
        current_.cells.append(
            PlacedCell{QRectF(Margin + cell.x, top + cell.y, cell.width, qMax<qreal>(1, cellHeight)), cell});
    }
}

ReportDocument PageComposer::finish()
{
    if (!open_)
        openPage(); // an empty report still shows its page header
    closePage();
    return ReportDocument(title_, QSizeF(PageWidth, PageHeight), pages_);
}
