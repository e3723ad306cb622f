/*
 * Maps grid rows to indexes in the caller's item list, so sorting by currency loses no item's
 * position.
 */
#include "settlement/SettlementGridGroups.h"

#include <algorithm>

QList<SettlementGridRow> SettlementGridRows(const QStringList& itemCurrencies, bool grouped)
{
    QList<SettlementGridRow> rows;
    if (!grouped) {
        for (int i = 0; i < itemCurrencies.size(); ++i)
            rows.append({itemCurrencies[i], i});
        return rows;
    }
    // NOK, EUR, NOK gives EUR -1, EUR 1, NOK -1, NOK 0, NOK 2.
    QStringList currencies = itemCurrencies;
    std::sort(currencies.begin(), currencies.end());
    currencies.removeDuplicates();
    for (const QString& currency : currencies) {
        rows.append({currency, -1});
        for (int i = 0; i < itemCurrencies.size(); ++i)
            if (itemCurrencies[i] == currency)
                rows.append({currency, i});
    }
    return rows;
}
