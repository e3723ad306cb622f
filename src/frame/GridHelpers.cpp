/*
 * Finds grid columns by field name, pages a table view, counts blank cells and locates the editor
 * that has the focus. Both the view overload and the blank count go through one column search,
 * which asks the model's horizontal header. Nothing is remembered between calls: each reads the
 * model, the view or the application's focus as it is at that moment.
 */
#include "frame/GridHelpers.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>

namespace GridHelpers {

namespace {

QString fieldNameOf(const QAbstractItemModel* model, int column)
{
    const QVariant named = model->headerData(column, Qt::Horizontal, FieldNameRole);
    if (named.isValid())
        return named.toString();
    return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Editors made of an inner line edit: the focus may rest on either part.
bool isCompositeEditor(const QWidget* widget)
{
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

bool isEditor(const QWidget* widget)
{
    return isCompositeEditor(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

int FindColumnByFieldName(const QAbstractItemModel* model, const QString& fieldName)
{
    // A view without a model arrives here as nullptr through the other overload, so this check
    // covers that case too.
    if (!model)
        return -1;
    const int columns = model->columnCount();
    for (int column = 0; column < columns; ++column) {
        if (fieldNameOf(model, column).compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

int FindColumnByFieldName(const QTableView* view, const QString& fieldName)
{
    return view ? FindColumnByFieldName(view->model(), fieldName) : -1;
}

void ScrollPage(QTableView* view, bool down)
{
    if (!view || !view->model())
        return;
    // The scroll comes first because rowAt and columnAt below take viewport coordinates and so
    // answer for the new position.
    view->verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                                  : QAbstractSlider::SliderPageStepSub);
    // Gives -1 when no row lies at the top edge, as in an empty grid; the current cell then stays
    // as it was.
    const int topRow = view->rowAt(0);
    if (topRow < 0)
        return;
    const QModelIndex current = view->currentIndex();
    // Keeps the column the user was in; without a current cell the leftmost visible column is
    // taken.
    int column = current.isValid() ? current.column() : view->columnAt(0);
    if (column < 0)
        column = 0;
    view->setCurrentIndex(view->model()->index(topRow, column, view->rootIndex()));
}

int CountEmptyFieldValues(QAbstractItemModel* model, const QString& fieldName)
{
    const int column = FindColumnByFieldName(model, fieldName);
    if (column < 0)
        return 0;
    // Without this loop rowCount would cover just the batches loaded so far and the count would
    // come out too low.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    int empty = 0;
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant value = model->data(model->index(row, column), Qt::EditRole);
        if (value.isNull() || value.toString().trimmed().isEmpty())
            ++empty;
    }
    return empty;
}

QWidget* GetActiveEditControl()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return nullptr;
    // Climbs from the focused widget, so a line edit inside a combo box yields the combo box. The
    // climb ends at the window, which is itself still tested.
    for (QWidget* owner = focused->parentWidget(); owner; owner = owner->parentWidget()) {
        if (isCompositeEditor(owner))
            return owner;
        if (owner->isWindow())
            break;
    }
    return isEditor(focused) ? focused : nullptr;
}

QWidget* GetTopParentControl(QWidget* control)
{
    return control ? control->window() : nullptr;
}

} // namespace GridHelpers
