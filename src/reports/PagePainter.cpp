#include "reports/PagePainter.h"

#include "reports/Ean13Text.h"
#include "reports/ReportDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace PagePainter {

namespace {

// The symbol with its quiet zones (11 modules left, 7 right) across the cell, the digits in its lower
// fifth and the guard bars reaching down between them.
void paintEan13(QPainter& painter, const PlacedCell& placed, qreal fontFactor)
{
    const Ean13Text::Bars bars = Ean13Text::barsOf(placed.cell.text);
    if (bars.modules.isEmpty())
        return;
    const QRectF& r = placed.rect;
    const qreal module = r.width() / 113;
    const qreal digitsHeight = r.height() / 5;
    const qreal barBottom = r.bottom() - digitsHeight;
    for (int i = 0; i < bars.modules.size(); ++i) {
        if (!bars.modules.at(i))
            continue;
        const bool guard = i < 3 || (i >= 45 && i < 50) || i >= 92;
        const qreal bottom = guard ? r.bottom() - digitsHeight / 2 : barBottom;
        painter.fillRect(QRectF(r.left() + (11 + i) * module, r.top(), module, bottom - r.top()), Qt::black);
    }
    QFont font = placed.cell.font();
    font.setPointSizeF(digitsHeight * 0.8 * fontFactor);
    painter.setFont(font);
    const QRectF digits(r.left(), barBottom, 0, digitsHeight);
    painter.drawText(digits.adjusted(0, 0, 10 * module, 0), Qt::AlignCenter, QString(bars.firstDigit));
    painter.drawText(digits.adjusted(14 * module, 0, 56 * module, 0), Qt::AlignCenter, bars.leftDigits);
    painter.drawText(digits.adjusted(61 * module, 0, 103 * module, 0), Qt::AlignCenter, bars.rightDigits);
}

} // namespace

void paint(QPainter& painter, const ReportDocument& document, int pageIndex, const QRectF& target)
{
    const qreal scale = target.width() / document.pageSize().width();
    // A font's points are the device's; under the painter's scale they must be the page's points.
    const qreal fontFactor = 72.0 / painter.device()->logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), document.pageSize()), Qt::white);
    painter.setPen(Qt::black);
    for (const PlacedCell& placed : document.page(pageIndex).cells) {
        const ReportCell& cell = placed.cell;
        if (cell.image) {
            painter.drawImage(placed.rect, *cell.image);
            continue;
        }
        if (cell.ean13Bars) {
            paintEan13(painter, placed, fontFactor);
            continue;
        }
        painter.setPen(cell.color);
        QFont font = cell.font();
        font.setPointSizeF(cell.pointSize * fontFactor);
        painter.setFont(font);
        const int flags = int(cell.align | Qt::AlignTop) | (cell.grows ? int(Qt::TextWordWrap) : 0);
        painter.drawText(placed.rect, flags, cell.text);
    }
    painter.restore();
}

void print(const ReportDocument& document, QPagedPaintDevice& device, int firstPage, int lastPage)
{
    QPainter painter(&device);
    const QRectF sheet(QPointF(0, 0), QSizeF(device.width(), device.height()));
    for (int page = firstPage; page <= lastPage; ++page) {
        if (page > firstPage)
            device.newPage();
        paint(painter, document, page - 1, sheet);
    }
}

} // namespace PagePainter
