#pragma once

#include <QWidget>

class TSigPlus;

// The tablet on the till's touch screen: shows the tablet's display and is the pen.
class SigPlusPad : public QWidget
{
    Q_OBJECT
public:
    SigPlusPad(TSigPlus& tablet, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint toTablet(const QPointF& position) const;
    QRect displayArea() const;

    TSigPlus& tablet_;
};
