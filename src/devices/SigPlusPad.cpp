/*
 * Shows the tablet's display on a widget and turns the mouse into its pen. Both directions go
 * through displayArea: painting scales the display into it, and toTablet maps a mouse position in
 * it back to display dots. The widget keeps no copy of the picture; a DisplayChanged signal
 * schedules a repaint that reads the tablet again.
 */
#include "devices/SigPlusPad.h"

#include "devices/SigPlus.h"

#include <QMouseEvent>
#include <QPainter>

SigPlusPad::SigPlusPad(TSigPlus& tablet, QWidget* parent)
    : QWidget(parent)
    , tablet_(tablet)
{
    setObjectName(QStringLiteral("SigPlus1"));
    connect(&tablet_, &TSigPlus::DisplayChanged, this, qOverload<>(&QWidget::update));
}

QSize SigPlusPad::sizeHint() const
{
    return {TSigPlus::LCDXSize * 3, TSigPlus::LCDYSize * 3};
}

QRect SigPlusPad::displayArea() const
{
    // The largest area with the display's proportions, centred in the widget: 800 x 300 gives 800
    // x 213, placed 43 pixels from the top.
    const QSize size =
        QSize(TSigPlus::LCDXSize, TSigPlus::LCDYSize).scaled(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPoint SigPlusPad::toTablet(const QPointF& position) const
{
    const QRect area = displayArea();
    if (area.isEmpty())
        return {-1, -1};
    // In an area of 720 x 192 at the origin, position (360, 96) becomes dot (120, 32). Positions
    // beside the area are not clamped; the tablet's own window check sorts them out.
    return {int((position.x() - area.left()) * TSigPlus::LCDXSize / area.width()),
            int((position.y() - area.top()) * TSigPlus::LCDYSize / area.height())};
}

void SigPlusPad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(displayArea(), tablet_.Display());
}

void SigPlusPad::mousePressEvent(QMouseEvent* event)
{
    tablet_.PenDown(toTablet(event->position()));
}

void SigPlusPad::mouseMoveEvent(QMouseEvent* event)
{
    tablet_.PenMove(toTablet(event->position()));
}

void SigPlusPad::mouseReleaseEvent(QMouseEvent*)
{
    tablet_.PenUp();
}

#include "moc_SigPlusPad.cpp"
