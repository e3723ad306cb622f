/*
 * Plays a signature tablet in memory. Drawing calls paint one of two images, the visible display
 * or the background store, and then emit DisplayChanged so that a viewer repaints. Pen calls
 * remember the last touch, which the hot spot query tests, and collect strokes while the tablet
 * state is 1 and the pen is inside the signature window. WriteImageFile draws from the collected
 * strokes and not from the display, so prompts and buttons do not get into the picture.
 */
#include "devices/SigPlus.h"

#include <QPainter>

namespace {

constexpr int pictureScale = 4;

} // namespace

TSigPlus::TSigPlus(QObject* parent)
    : QObject(parent)
    , display_(LCDXSize, LCDYSize, QImage::Format_RGB32)
    , store_(LCDXSize, LCDYSize, QImage::Format_RGB32)
{
    display_.fill(Qt::white);
    store_.fill(Qt::white);
}

void TSigPlus::LCDSetTabletMap(int, int xSize, int ySize, int xStart, int yStart, int xStop, int yStop)
{
    lcdMap_ = QRect(QPoint(xStart, yStart), QPoint(xStop, yStop));
    Q_UNUSED(xSize)
    Q_UNUSED(ySize)
}

void TSigPlus::LCDRefresh(int Mode, int XPos, int YPos, int XSize, int YSize)
{
    const QRect area(XPos, YPos, XSize, YSize);
    if (Mode == 0) {
        QPainter(&display_).fillRect(area, Qt::white);
    } else if (Mode == 1) {
        // The XOR flips the three colour bytes and leaves the top byte alone: white 0xFFFFFFFF
        // becomes black 0xFF000000. Inverting the same area twice restores it.
        for (int y = area.top(); y <= area.bottom() && y < LCDYSize; ++y) {
            for (int x = area.left(); x <= area.right() && x < LCDXSize; ++x)
                display_.setPixel(x, y, display_.pixel(x, y) ^ 0x00FFFFFF);
        }
    } else if (Mode == 2) {
        QPainter(&display_).drawImage(area.topLeft(), store_, area);
    }
    Q_EMIT DisplayChanged();
}

void TSigPlus::LCDWriteBitmap(int Dest, int, int XPos, int YPos, int XSize, int YSize, const QImage& bitmap)
{
    QPainter(&target(Dest)).drawImage(QRect(XPos, YPos, XSize, YSize), bitmap);
    Q_EMIT DisplayChanged();
}

void TSigPlus::LCDSetFont(int height, int width, const QString& name)
{
    font_ = QFont(name);
    font_.setPixelSize(height);
    Q_UNUSED(width)
}

void TSigPlus::LCDWriteString(int Dest, int, int XPos, int YPos, const QString& text)
{
    QPainter painter(&target(Dest));
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // drawText takes the baseline, while YPos is the top of the text, so the pixel height is
    // added: YPos 12 with a 16 pixel font gives baseline 28.
    painter.drawText(QPoint(XPos, YPos + font_.pixelSize()), text);
    Q_EMIT DisplayChanged();
}

void TSigPlus::LCDSetWindow(int XPos, int YPos, int XSize, int YSize)
{
    sigWindow_ = QRect(XPos, YPos, XSize, YSize);
}

void TSigPlus::SetSigWindow(int, int XPos, int YPos, int XSize, int YSize)
{
    sigWindow_ = QRect(XPos, YPos, XSize, YSize);
}

void TSigPlus::ClearSigWindow(int)
{
    // Moves the last touch to a spot outside the display, so that a button already answered does
    // not count as hit again. The strokes stay; ClearTablet removes those.
    lastTouch_ = QPoint(-1, -1);
}

void TSigPlus::KeyPadAddHotSpot(int KeyCode, int, int XPos, int YPos, int XSize, int YSize)
{
    hotSpots_.insert(KeyCode, QRect(XPos, YPos, XSize, YSize));
}

int TSigPlus::KeyPadQueryHotSpot(int KeyCode) const
{
    const auto spot = hotSpots_.constFind(KeyCode);
    return spot != hotSpots_.constEnd() && spot->contains(lastTouch_) ? 1 : 0;
}

int TSigPlus::NumberOfTabletPoints() const
{
    int points = 0;
    for (const QPolygon& stroke : strokes_)
        points += int(stroke.size());
    return points;
}

bool TSigPlus::WriteImageFile(const QString& FileName) const
{
    // Without a signature window the whole display area is written. A window of 240 x 40 dots
    // gives a picture of 960 x 160 pixels.
    const QRect window = sigWindow_.isEmpty() ? QRect(0, 0, LCDXSize, LCDYSize) : sigWindow_;
    QImage picture(window.size() * pictureScale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, pictureScale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.scale(pictureScale, pictureScale);
    // Applied to a point before the scaling above: with the window at (0, 22), dot (10, 30) moves
    // to (10, 8) and lands on pixel (40, 32).
    painter.translate(-window.topLeft());
    for (const QPolygon& stroke : strokes_)
        stroke.size() == 1 ? painter.drawPoint(stroke.first()) : painter.drawPolyline(stroke);
    painter.end();
    return picture.save(FileName, imageFileFormat_ == 4 ? "JPEG" : "PNG");
}

void TSigPlus::PenDown(const QPoint& point)
{
    // Stored before the signal below, because the handler asks KeyPadQueryHotSpot about this
    // touch. It is stored even when the touch starts no stroke.
    lastTouch_ = point;
    penDown_ = true;
    if (tabletState_ == 1 && sigWindow_.contains(point)) {
        strokes_.append(QPolygon{point});
        QPainter(&display_).fillRect(QRect(point, QSize(1, 1)), Qt::black);
        Q_EMIT DisplayChanged();
    }
    if (eventMask_ & 1)
        Q_EMIT OnPenDown();
}

void TSigPlus::PenMove(const QPoint& point)
{
    // The empty check protects last(): ClearTablet can remove the strokes while the pen is still
    // down.
    if (!penDown_ || tabletState_ != 1 || strokes_.isEmpty() || !sigWindow_.contains(point))
        return;
    QPainter painter(&display_);
    painter.setPen(Qt::black);
    painter.drawLine(strokes_.last().last(), point);
    strokes_.last().append(point);
    Q_EMIT DisplayChanged();
}

void TSigPlus::PenUp()
{
    penDown_ = false;
}

#include "moc_SigPlus.cpp"
