/*
 * Paints the status bar's pictures in code, at one fixed square size on a transparent ground. Each
 * call paints a new pixmap; nothing is cached. Picture chooses a mark by its index, while Flag
 * combines a pole with a cloth whose place and colour are also available separately.
 */
#include "frame/sidewindows/StatusPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace StatusPictures {

namespace {

QPixmap blank()
{
    QPixmap picture(size, size);
    // A new pixmap's contents are undefined until filled, and the shapes do not cover the corners.
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap roundMark(const QColor& colour, const QString& sign)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // The half pixel inset leaves room for the outline: the ellipse runs from 0.5 to 15.5, and a
    // pen 1 wide reaches exactly from 0 to 16.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font = painter.font();
    // Set in pixels, so the sign fits the 16 pixel mark whatever the screen's resolution.
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
    return picture;
}

QPixmap tick(const QColor& colour)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 5)}));
    return picture;
}

QPixmap warningTriangle()
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    // With size 16 the tip is at (8, 1) and the base runs from (15, 15) to (1, 15), leaving a
    // pixel for the outline.
    triangle.moveTo(size / 2.0, 1);
    triangle.lineTo(size - 1, size - 1);
    triangle.lineTo(1, size - 1);
    triangle.closeSubpath();
    painter.setPen(QColor(150, 110, 0));
    painter.setBrush(QColor(250, 200, 0));
    painter.drawPath(triangle);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(size / 2.0, 6), QPointF(size / 2.0, 10));
    painter.drawPoint(QPointF(size / 2.0, 13));
    return picture;
}

} // namespace

QPixmap Picture(int index)
{
    switch (index) {
    // General errors and printer errors share one picture.
    case 0:
    case 4:
        return roundMark(QColor(200, 30, 30), QStringLiteral("!"));
    case 1:
        return roundMark(QColor(30, 90, 200), QStringLiteral("i"));
    case 5:
        return tick(QColor(30, 150, 60));
    case 6:
        return warningTriangle();
    default:
        return {};
    }
}

QColor FlagColour(ReachabilityFlag flag)
{
    switch (flag) {
    case ReachabilityFlag::Red:
        return QColor(220, 0, 0);
    case ReachabilityFlag::Yellow:
        return QColor(240, 200, 0);
    case ReachabilityFlag::Green:
        return QColor(0, 180, 0);
    }
    // Reached only by a value outside the enumeration; the colour returned is invalid.
    return {};
}

QRect FlagCloth()
{
    // Covers x 4 to 14 and y 2 to 9, starting directly beside the pole, which takes x 2 and 3.
    return QRect(4, 2, 11, 8);
}

QPixmap Flag(ReachabilityFlag flag)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.fillRect(QRect(2, 1, 2, size - 2), QColor(70, 70, 70));
    painter.fillRect(FlagCloth(), FlagColour(flag));
    return picture;
}

} // namespace StatusPictures
