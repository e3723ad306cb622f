#pragma once

#include <QScrollBar>

// A scroll bar painted as the plain one, in bands of a few lines. Qt's raster engine hands every fill of
// 96 lines or more to its thread pool and waits for it: for a bar a few pixels wide, waking those threads
// costs many times the fill, and the line grid's bar repaints with every line that scrolls it.
class BandPaintedScrollBar final : public QScrollBar
{
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};
