#pragma once

#include <QString>
#include <Qt>

class QAbstractItemModel;
class QTableView;
class QWidget;

// Helpers for the list windows' grids and for the editor a scanned code is typed into.
namespace GridHelpers {

// The header role under which a grid model names the field behind each column (horizontal header data,
// a QString). Models without it are read by their display header, as a query model names its columns.
inline constexpr int FieldNameRole = Qt::UserRole + 0x100;

// The first column, in model order, whose field name equals the name ignoring case; -1 for none.
int FindColumnByFieldName(const QTableView* view, const QString& fieldName);
int FindColumnByFieldName(const QAbstractItemModel* model, const QString& fieldName);

// Scrolls one page down (or up) and makes the top visible row the current one.
void ScrollPage(QTableView* view, bool down);

// Rows whose field is null or blank after trimming; 0 without a model or such a field. Reads every row,
// fetching the rest of a model that loads its rows in batches.
int CountEmptyFieldValues(QAbstractItemModel* model, const QString& fieldName);

// The editor with the focus: the spin box or combo box that owns a focused inner line edit, the focused
// text editor itself, or nullptr when the focus is elsewhere.
QWidget* GetActiveEditControl();

// The window a control lies in (or the control itself when it has no parent); nullptr for nullptr.
QWidget* GetTopParentControl(QWidget* control);

} // namespace GridHelpers
