#pragma once

#include <QString>

class PurchaseOrderTables;
namespace db {
class Connection;
}

// The purchase orders of the shop database (varebestilling, varebestillinglinje) that no settlement took.
class PurchaseOrderStore
{
public:
    explicit PurchaseOrderStore(db::Connection& connection)
        : connection_(connection)
    {}

    // Removes the open headers without lines, then loads the oldest open order; false when there is none.
    bool LoadOpen(PurchaseOrderTables& tables);
    // Writes the header with the status and every line in one transaction, the holder as its employee,
    // and gives the tables the numbers stored. Every line is numbered afresh. An order without lines is
    // removed instead.
    void Save(PurchaseOrderTables& tables, const QString& holderAn_Id, int status);
    void Delete(qint64 VB_ID);
    void SetStatus(qint64 VB_ID, int status);

private:
    db::Connection& connection_;
};
