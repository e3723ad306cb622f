#include "reports/PagePainter.h"

#include "reports/ReportDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace PagePainter {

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
