/*
 * Moves the focused row of a grid by buttons and enables each button by where that row stands. The
 * four clicks go through move(), whose new current cell makes the grid signal back to update().
 * The grid sends no such signal when just its row count changes, so whoever refills it calls
 * update() too.
 */
#include "customers/GridNavigation.h"

#include "frame/ui/TouchControls.h"

#include <algorithm>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

GridNavigation::GridNavigation(QTableWidget* grid, QWidget* parent)
    : QObject(parent)
    , grid_(grid)
{
    btnUp = TouchControls::button(QStringLiteral("Opp"), QStringLiteral("btnUp"), parent);
    btnPageUp = TouchControls::button(QStringLiteral("Side opp"), QStringLiteral("btnPageUp"), parent);
    btnPageDown = TouchControls::button(QStringLiteral("Side ned"), QStringLiteral("btnPageDown"), parent);
    btnDown = TouchControls::button(QStringLiteral("Ned"), QStringLiteral("btnDown"), parent);
    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnPageUp, &QPushButton::clicked, this, [this] { move(-pageRows()); });
    connect(btnPageDown, &QPushButton::clicked, this, [this] { move(pageRows()); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { update(); });
    update();
}

void GridNavigation::update()
{
    const int row = grid_->currentRow();
    const int last = grid_->rowCount() - 1;
    const bool notFirst = row > 0;
    // Without a focused row currentRow() is -1, which disables all four buttons.
    const bool notLast = row >= 0 && row < last;
    btnUp->setEnabled(notFirst);
    btnPageUp->setEnabled(notFirst);
    btnDown->setEnabled(notLast);
    btnPageDown->setEnabled(notLast);
}

void GridNavigation::move(int rows)
{
    if (grid_->rowCount() == 0)
        return;
    // Stops at the ends: from row 2 of 10, a page of 6 up gives -4 and so row 0.
    const int row = std::clamp(grid_->currentRow() + rows, 0, grid_->rowCount() - 1);
    grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
    grid_->scrollToItem(grid_->item(row, 0), QAbstractItemView::PositionAtTop);
}

int GridNavigation::pageRows() const
{
    const int rowHeight = std::max(grid_->verticalHeader()->defaultSectionSize(), 1);
    // A viewport of 300 with rows of 44 gives 6; the lower limits prevent a division by zero and a
    // page of no rows.
    return std::max(grid_->viewport()->height() / rowHeight, 1);
}

#include "moc_GridNavigation.cpp"
