#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One row of a settlement grid: a currency's group row, or an item of the grid's list.
struct SettlementGridRow
{
    QString currency;
    int item = -1; // -1 for the group row
    bool isGroup() const { return item < 0; }
};

// The rows of a count grid. Grouped (a foreign currency is in use): the currencies in code order, each a
// group row followed by its items in their own order. Not grouped: the items alone, in their order.
QList<SettlementGridRow> SettlementGridRows(const QStringList& itemCurrencies, bool grouped);
