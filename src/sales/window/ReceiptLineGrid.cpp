#include "sales/window/ReceiptLineGrid.h"

#include "sales/window/BandPaintedScrollBar.h"

#include <algorithm>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace {

// The captions of a grid that selects whole rows look one way while a row is selected, another while every
// row is, and a third with none: a selection that moves from one row to another changes nothing of them.
class RowSelectionHeader final : public QHeaderView
{
public:
    explicit RowSelectionHeader(const QHeaderView& plain, QWidget* parent)
        : QHeaderView(plain.orientation(), parent)
    {
        setSectionsClickable(plain.sectionsClickable());
        setHighlightSections(plain.highlightSections());
    }

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        const QItemSelectionModel* selection = selectionModel();
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        const std::pair look{selection && selection->hasSelection(),
                             selection && rows > 0 && selection->selectedRows().size() == rows};
        if (look == shown_)
            return;
        shown_ = look;
        QHeaderView::selectionChanged(selected, deselected);
    }

private:
    std::pair<bool, bool> shown_{false, false};
};

} // namespace

ReceiptLineGrid::ReceiptLineGrid(QWidget* parent)
    : QTableView(parent)
{
    setHorizontalHeader(new RowSelectionHeader(*horizontalHeader(), this));
    setVerticalScrollBar(new BandPaintedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new BandPaintedScrollBar(Qt::Horizontal, this));
    // A resize keeps the lines drawn where they stay; resizeEvent repaints them whole when they move.
    viewport()->setAttribute(Qt::WA_StaticContents);
}

// The lines are drawn from the viewport's top left: a new size moves them only through the scroll offsets.
void ReceiptLineGrid::resizeEvent(QResizeEvent* event)
{
    const int scrolledDown = verticalHeader()->offset();
    const int scrolledAcross = horizontalHeader()->offset();
    QTableView::resizeEvent(event);
    if (isRightToLeft() || verticalHeader()->offset() != scrolledDown ||
        horizontalHeader()->offset() != scrolledAcross)
        viewport()->update();
}

// Moves the pixels shown by what the scroll offsets moved since they were taken; false when they have to
// be drawn whole instead.
bool ReceiptLineGrid::followOffsets(int scrolledDown, int scrolledAcross)
{
    const int dy = scrolledDown - verticalHeader()->offset();
    if (horizontalHeader()->offset() != scrolledAcross)
        return false;
    if (dy == 0)
        return true;
    // The line drawn above the first row, with no captions, would have to be drawn again.
    if (dy > 0 && showGrid() && horizontalHeader()->isHidden())
        return false;
    viewport()->scroll(0, dy);
    return true;
}

void ReceiptLineGrid::setModel(QAbstractItemModel* model)
{
    appendedOnly_ = false;
    if (QAbstractItemModel* old = this->model())
        disconnect(old, &QAbstractItemModel::rowsAboutToBeInserted, this, nullptr);
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { rowsAboutToCome(); });
}

// A layout still due for something else is done whole first, so what is due after it is only the rows.
void ReceiptLineGrid::rowsAboutToCome()
{
    if (!appendedOnly_) {
        executeDelayedItemsLayout();
        appendedOnly_ = true;
        firstDue_ = lastDue_ = -1;
    }
}

void ReceiptLineGrid::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (!appendedOnly_)
        return;
    if (parent.isValid() || end != model()->rowCount() - 1) {
        appendedOnly_ = false;
        return;
    }
    repaintRows(start, end);
}

void ReceiptLineGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    appendedOnly_ = false;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void ReceiptLineGrid::reset()
{
    appendedOnly_ = false;
    QTableView::reset();
}

// While a layout is due the plain view drops changed rows for the whole repaint to come; they are kept here.
void ReceiptLineGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (appendedOnly_ && topLeft.isValid() && bottomRight.isValid())
        repaintRows(topLeft.row(), bottomRight.row());
}

void ReceiptLineGrid::repaintRows(int first, int last)
{
    firstDue_ = firstDue_ < 0 ? first : std::min(firstDue_, first);
    lastDue_ = std::max(lastDue_, last);
}

void ReceiptLineGrid::doItemsLayout()
{
    if (!std::exchange(appendedOnly_, false)) {
        QTableView::doItemsLayout();
        return;
    }
    const int scrolledDown = verticalHeader()->offset();
    const int scrolledAcross = horizontalHeader()->offset();
    updateGeometries();
    // A new range of the scroll bar can move the lines on without scrolling them.
    if (!followOffsets(scrolledDown, scrolledAcross)) {
        firstDue_ = lastDue_ = -1;
        viewport()->update();
        return;
    }
    if (firstDue_ < 0)
        return;
    const int top = rowViewportPosition(firstDue_);
    const int bottom = rowViewportPosition(lastDue_) + rowHeight(lastDue_);
    viewport()->update(0, top, viewport()->width(), bottom - top + 1);
    firstDue_ = lastDue_ = -1;
}

#include "moc_ReceiptLineGrid.cpp"
