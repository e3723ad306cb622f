#pragma once

#include "frame/db/MemTable.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace db {

// A grid's view of an in-memory table: one row per row, one column per field, shown in the till's locale.
// It follows the table through its observer calls and stays quiet while the table's controls are disabled.
class MemTableModel final : public QAbstractTableModel, private MemTableObserver
{
    Q_OBJECT
public:
    explicit MemTableModel(MemTable& table, QObject* parent = nullptr, QLocale locale = QLocale());
    ~MemTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The RecId of a grid row, the key a grid selects by.
    int recIdAt(int row) const;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void tableChanged() override;
    void rowsAppended(int first, int last) override;
    void rowsChanged(int first, int last) override;
    void currentChanged() override;

    MemTable& table_;
    QLocale locale_;
};

} // namespace db
