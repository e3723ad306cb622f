#include "stock/receipt/LinesGridSizing.h"

#include <QEvent>
#include <QSizePolicy>
#include <QWidget>

namespace {

constexpr int heightBelowGrid = 334;

} // namespace

LinesGridSizing::LinesGridSizing(QWidget* panel, QWidget* grid)
    : QObject(panel)
    , panel_(panel)
    , grid_(grid)
{
    // The panel follows the window; what it holds must not push the window taller when the grid grows.
    panel_->setSizePolicy(panel_->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    panel_->installEventFilter(this);
}

int LinesGridSizing::GridHeightFor(int panelHeight)
{
    const int half = panelHeight / 2;
    if (panelHeight - half >= heightBelowGrid)
        return half;
    return qMax(0, panelHeight - heightBelowGrid);
}

bool LinesGridSizing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::Resize)
        grid_->setFixedHeight(GridHeightFor(panel_->height()));
    return QObject::eventFilter(watched, event);
}
