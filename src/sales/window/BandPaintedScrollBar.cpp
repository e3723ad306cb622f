#include "sales/window/BandPaintedScrollBar.h"

#include <QPaintEngine>
#include <QPaintEvent>

namespace {

// Fewer lines than the raster engine ever shares out.
constexpr int kBandLines = 48;

} // namespace

// The plain painting runs once per band with the device clipped to it, so it draws the same pixels.
void BandPaintedScrollBar::paintEvent(QPaintEvent* event)
{
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    QPaintEngine* engine = device ? device->paintEngine() : nullptr;
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    const QRect painted = clip.boundingRect();
    if (painted.height() <= kBandLines) {
        QScrollBar::paintEvent(event);
        return;
    }
    for (int top = painted.top(); top <= painted.bottom(); top += kBandLines) {
        const QRegion band = clip & QRect(painted.left(), top, painted.width(), kBandLines);
        if (band.isEmpty())
            continue;
        engine->setSystemClip(band);
        QScrollBar::paintEvent(event);
    }
    engine->setSystemClip(clip);
}

#include "moc_BandPaintedScrollBar.cpp"
