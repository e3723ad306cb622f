/*
 * Sorts and colours the receipt's lines on top of their source model. SortFor picks the column,
 * lessThan orders it, and data paints the rows that isUnknownAt finds blank.
 */
#include "stock/receipt/ApiGoodsReceiptGridModel.h"

#include <QBrush>

ApiGoodsReceiptGridModel::ApiGoodsReceiptGridModel(int numberColumn, int nameColumn, QObject* parent)
    : QSortFilterProxyModel(parent)
    , numberColumn_(numberColumn)
    , nameColumn_(nameColumn)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void ApiGoodsReceiptGridModel::SortFor(bool hasUnknownNumbers)
{
    const int column = hasUnknownNumbers ? numberColumn_ : nameColumn_;
    // Calls that would keep the same column do not sort again.
    if (sortColumn() != column)
        sort(column);
}

bool ApiGoodsReceiptGridModel::isUnknownAt(int row) const
{
    // Reads the display role, which data passes straight on, so the two do not call each other
    // endlessly.
    return index(row, numberColumn_).data().toString().trimmed().isEmpty();
}

QVariant ApiGoodsReceiptGridModel::data(const QModelIndex& index, int role) const
{
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid() &&
        isUnknownAt(index.row()))
        return QBrush(role == Qt::BackgroundRole ? Qt::red : Qt::white);
    return QSortFilterProxyModel::data(index, role);
}

// Numbers compare as text, so "10" comes before "9".
bool ApiGoodsReceiptGridModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // A line without number has no value at all; it must still come first.
    if (left.column() == numberColumn_)
        return left.data().toString() < right.data().toString();
    return QSortFilterProxyModel::lessThan(left, right);
}
