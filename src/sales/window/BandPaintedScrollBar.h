#pragma once

#include <QHash>
#include <QImage>
#include <QScrollBar>

// A scroll bar painted as the plain one, in bands of a few lines. Qt's raster engine hands every fill of
// 96 lines or more to its thread pool and waits for it: for a bar a few pixels wide, waking those threads
// costs many times the fill, and the line grid's bar repaints with every line that scrolls it.
//
// The look it paints for a given size, range, position and state is kept and drawn again as it is: the
// scroll area repaints both its bars whenever it lays them out, which a growing receipt does with every
// line, and a receipt passes through the same few looks sale after sale. A look with any pixel the bar
// leaves to what lies behind it, and any look while the pointer touches the bar, is painted as ever.
class BandPaintedScrollBar final : public QScrollBar
{
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintInBands(QPaintEvent* event);
    QImage look();

    QHash<QByteArray, QImage> looks_;
    bool held_ = false;
};
