#pragma once

#include <QSortFilterProxyModel>

// The receipt's lines as the grid shows them: sorted by name, or, while lines lack a product number, by
// number with those lines first and painted red, so the clerk sees what to fix before counting on.
class ApiGoodsReceiptGridModel final : public QSortFilterProxyModel
{
public:
    ApiGoodsReceiptGridModel(int numberColumn, int nameColumn, QObject* parent);

    void SortFor(bool hasUnknownNumbers);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool isUnknownAt(int row) const;

    int numberColumn_;
    int nameColumn_;
};
