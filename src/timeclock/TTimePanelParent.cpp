/*
 * Serves as one day's column and keeps no list of bars: they are its direct TTimePanel children,
 * looked up at each call. The column decides a bar's left edge and width, the bar its own top and
 * height.
 */
#include "timeclock/TTimePanelParent.h"

#include <QMouseEvent>

TTimePanelParent::TTimePanelParent(int dayNumber, QWidget* parent)
    : QFrame(parent)
    , dayNumber_(dayNumber)
{
    setObjectName(QStringLiteral("TimePanelParent%1").arg(dayNumber));
    setFrameShape(QFrame::Panel);
    setLineWidth(2);
}

QList<TTimePanel*> TTimePanelParent::TimePanels() const
{
    return findChildren<TTimePanel*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<TTimePanel*> TTimePanelParent::TimePanels(TTimePanelType type) const
{
    QList<TTimePanel*> bars;
    for (TTimePanel* bar : TimePanels()) {
        if (bar->TimePanelType == type)
            bars.append(bar);
    }
    return bars;
}

void TTimePanelParent::Refresh()
{
    for (TTimePanel* bar : TimePanels())
        bar->Place();
}

void TTimePanelParent::RemoveTimePanels()
{
    // deleteLater lets a bar be removed from within its own click callback. Clearing the parent
    // takes it out of TimePanels() at once, before it is deleted.
    for (TTimePanel* bar : TimePanels()) {
        bar->hide();
        bar->deleteLater();
        bar->setParent(nullptr);
    }
}

void TTimePanelParent::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && DoOnClick)
        DoOnClick(this);
}

void TTimePanelParent::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inside = contentsRect();
    for (TTimePanel* bar : TimePanels()) {
        // Plans take the left half, stamps the right.
        const bool plan = bar->TimePanelType == TTimePanelType::tptPlan;
        bar->setGeometry(inside.left() + (plan ? 0 : inside.width() / 2), bar->y(), inside.width() / 2,
                         bar->height());
    }
    // The new column height changes the scale, so tops and heights are worked out again.
    Refresh();
}

#include "moc_TTimePanelParent.cpp"
