/*
 * Steps the current row of whichever grid the callback returns at that moment, so one set of
 * buttons can serve a grid that changes. A click works out its step, move() clamps it to the
 * existing rows, and Update() then sets the enabled states from the new position. No grid signal
 * is connected here, so row changes made elsewhere need their own call to Update().
 */
#include "orders/GridNavigationButtons.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

GridNavigationButtons::GridNavigationButtons(std::function<QTableWidget*()> grid, const QString& prefix,
                                             QWidget* parent)
    : QObject(parent)
    , grid_(std::move(grid))
    , layout_(new QHBoxLayout)
{
    const auto button = [this, parent, &prefix](const char* name, const QString& caption, auto rows) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(prefix + QString::fromLatin1(name));
        // The grid keeps the focus, and Enter in a field never presses these.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        layout_->addWidget(b);
        // The step is worked out at the click, because a page depends on the grid and its height
        // at that moment.
        connect(b, &QPushButton::clicked, this, [this, rows] { move(rows()); });
        return b;
    };
    btnOpp = button("Opp", QStringLiteral("Opp"), [] { return -1; });
    btnSideOpp =
        button("SideOpp", QStringLiteral("Side opp"), [this] { return grid_() ? -Page(*grid_()) : 0; });
    btnSideNed =
        button("SideNed", QStringLiteral("Side ned"), [this] { return grid_() ? Page(*grid_()) : 0; });
    btnNed = button("Ned", QStringLiteral("Ned"), [] { return 1; });
    layout_->addStretch();
    Update();
}

int GridNavigationButtons::Page(const QTableWidget& grid)
{
    // A viewport 300 high with rows of 24 gives 300 / 24 = 12; one lower than a row gives 0,
    // raised to 1 so a page step still moves.
    const int rowHeight = grid.rowCount() > 0 ? grid.rowHeight(0) : 0;
    return rowHeight > 0 ? std::max(1, grid.viewport()->height() / rowHeight) : 1;
}

void GridNavigationButtons::move(int rows)
{
    QTableWidget* grid = grid_();
    if (!grid || grid->rowCount() == 0)
        return;
    // With no current row (-1), a step of +1 or -1 lands on row 0.
    const int row = std::clamp(grid->currentRow() + rows, 0, grid->rowCount() - 1);
    grid->setCurrentCell(row, std::max(grid->currentColumn(), 0));
    Update();
}

void GridNavigationButtons::Update()
{
    const QTableWidget* grid = grid_();
    const int rows = grid ? grid->rowCount() : 0;
    const int row = grid ? grid->currentRow() : -1;
    const bool up = rows > 0 && row > 0;
    const bool down = rows > 0 && row < rows - 1;
    btnOpp->setEnabled(up);
    btnSideOpp->setEnabled(up);
    btnSideNed->setEnabled(down);
    btnNed->setEnabled(down);
}
