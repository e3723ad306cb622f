/*
 * Answers a view's questions straight from the table, keeping no copy of the rows: counts, cells
 * and headers are read at each call. In the other direction, the table's observer calls become the
 * model signals that make a view ask again. The table is held by reference and must outlive the
 * model, whose destructor still calls it.
 */
#include "frame/db/MemTableModel.h"

namespace db {

MemTableModel::MemTableModel(MemTable& table, QObject* parent, QLocale locale)
    : QAbstractTableModel(parent)
    , table_(table)
    , locale_(std::move(locale))
{
    table_.addObserver(this);
}

MemTableModel::~MemTableModel()
{
    table_.removeObserver(this);
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children, so the model stays flat.
    return parent.isValid() ? 0 : table_.recordCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.fieldCount();
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= table_.recordCount() || index.column() >= table_.fieldCount())
        return {};
    const QVariant value = table_.valueAt(index.row(), index.column());
    if (role == Qt::EditRole)
        return value;
    if (role != Qt::DisplayRole || value.isNull())
        return {};
    switch (table_.field(index.column()).type) {
    case FieldType::Money:
        return value.value<Money>().toString(locale_, 2);
    case FieldType::Quantity:
        return value.value<Quantity>().toString(locale_);
    case FieldType::Percent:
        return value.value<Percent>().toString(locale_);
    case FieldType::DateTime:
        return locale_.toString(value.toDateTime(), QLocale::ShortFormat);
    case FieldType::Integer:
    case FieldType::SmallInt:
        // The locale groups digits, so 12345 comes out as 12,345 in an English one; with the
        // separator taken out it reads 12345.
        return locale_.toString(value.toLongLong()).remove(locale_.groupSeparator());
    default:
        return value;
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range go to the base class, which numbers them from 1
    // for display.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= table_.fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const FieldDef& field = table_.field(section);
    return field.label.isEmpty() ? field.name : field.label;
}

int MemTableModel::recIdAt(int row) const
{
    return row >= 0 && row < table_.recordCount() ? table_.recIdAt(row) : 0;
}

void MemTableModel::tableChanged()
{
    beginResetModel();
    endResetModel();
}

// The table tells of rows at its end once they are there; rows at the end move no index, so both halves of
// the insertion are told at once.
void MemTableModel::rowsAppended(int first, int last)
{
    beginInsertRows({}, first, last);
    endInsertRows();
}

void MemTableModel::rowsChanged(int first, int last)
{
    // Clamped to the rows there are: with 6 records, 3 to 10 is told as 3 to 5, while 7 to 10
    // emits nothing, as does any range on an empty table.
    last = std::min(last, table_.recordCount() - 1);
    if (first >= 0 && first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, table_.fieldCount() - 1));
}

void MemTableModel::currentChanged()
{
    Q_EMIT currentRowChanged(table_.recNo());
}

} // namespace db

#include "moc_MemTableModel.cpp"
