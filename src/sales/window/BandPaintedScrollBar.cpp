#include "sales/window/BandPaintedScrollBar.h"

#include <QDataStream>
#include <QIODevice>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <QStyleOptionSlider>

namespace {

// Fewer lines than the raster engine ever shares out.
constexpr int kBandLines = 48;

// Enough for the looks of a long receipt; past that they are all drawn anew.
constexpr int kKeptLooks = 64;

bool opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

void BandPaintedScrollBar::paintEvent(QPaintEvent* event)
{
    if (held_ || underMouse() || isSliderDown()) {
        paintInBands(event);
        return;
    }
    const QImage kept = look();
    if (kept.isNull()) {
        paintInBands(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, kept);
}

// Everything the style reads to paint the bar goes into the key, so a look is drawn again only as it was.
QImage BandPaintedScrollBar::look()
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        out << option.rect.size() << int(option.state) << int(option.direction) << option.palette.cacheKey()
            << option.minimum << option.maximum << option.sliderPosition << option.sliderValue
            << option.singleStep << option.pageStep << int(option.orientation) << option.upsideDown
            << devicePixelRatio() << quintptr(style());
    }
    if (const auto found = looks_.constFind(key); found != looks_.constEnd())
        return *found;

    const qreal ratio = devicePixelRatio();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // As the plain bar paints itself with neither a part pressed nor one under the pointer.
        QPainter painter(&image);
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setFont(font());
        painter.setLayoutDirection(layoutDirection());
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }
    if (!opaque(image))
        image = QImage();
    if (looks_.size() >= kKeptLooks)
        looks_.clear();
    looks_.insert(key, image);
    return image;
}

// The plain painting runs once per band with the device clipped to it, so it draws the same pixels.
void BandPaintedScrollBar::paintInBands(QPaintEvent* event)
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

// The key holds the palette and the state; a new style or font may paint any look anew.
void BandPaintedScrollBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        looks_.clear();
    QScrollBar::changeEvent(event);
}

void BandPaintedScrollBar::mousePressEvent(QMouseEvent* event)
{
    held_ = true;
    QScrollBar::mousePressEvent(event);
}

void BandPaintedScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    held_ = event->buttons() != Qt::NoButton;
    QScrollBar::mouseReleaseEvent(event);
}

#include "moc_BandPaintedScrollBar.cpp"
