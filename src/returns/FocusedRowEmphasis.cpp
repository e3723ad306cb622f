/*
 * Keeps the current row of a tree grid in bold black by listening to the grid's own change of
 * current item, so the caller connects once and need not redraw.
 */
#include "returns/FocusedRowEmphasis.h"

#include <QTreeWidget>

namespace {

void drawEmphasised(QTreeWidgetItem& item, bool emphasised)
{
    for (int column = 0; column < item.columnCount(); ++column) {
        if (emphasised) {
            QFont bold = item.font(column);
            bold.setBold(true);
            item.setFont(column, bold);
            item.setForeground(column, QColor(Qt::black));
        } else {
            // An empty QVariant removes the stored font and colour, so the grid's defaults return;
            // the row's background stays.
            item.setData(column, Qt::FontRole, QVariant());
            item.setData(column, Qt::ForegroundRole, QVariant());
        }
    }
}

} // namespace

void emphasiseFocusedRow(QTreeWidget& grid)
{
    QObject::connect(&grid, &QTreeWidget::currentItemChanged, &grid,
                     [](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         if (previous)
                             drawEmphasised(*previous, false);
                         if (current)
                             drawEmphasised(*current, true);
                     });
}
