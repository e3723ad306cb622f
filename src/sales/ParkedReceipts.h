#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}
class ReceiptTables;

// Receipts put aside in table PARKERTORDRE, one row per in-memory table, each a versioned image of the
// whole table. The tables are a fixed list of the receipt's own; a stored name outside it is refused.
class ParkedReceipts
{
public:
    explicit ParkedReceipts(db::Connection& connection);

    // Rows with POR_TABELLNAVN 'memOrdre'.
    int GetParkedOrderCount();
    // "General"/"MaxParkCount" above the count and at least one line.
    bool CanParkOrder(const ReceiptTables& tables, int maxParkCount);
    // Replaces the receipt's parked rows in one transaction.
    void SaveToParkedTable(ReceiptTables& tables, const QString& info);
    // Loads the parked tables of a receipt and leaves its rows. Raises "Klarte ikke å hente parkert bong fra
    // databasen" for a row that names no table of the receipt or holds a broken image.
    void LoadFromParkedTable(ReceiptTables& tables, qint64 orId);
    void DeleteFromParkedTable(qint64 orId);

private:
    db::Connection& connection_;
};
