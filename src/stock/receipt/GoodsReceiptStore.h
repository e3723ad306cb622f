#pragma once

#include <QString>

class GoodsReceiptTables;
namespace db {
class Connection;
class Rows;
} // namespace db

// The goods receipts of the shop database (varemottak, varemottaklinje) that no settlement took yet.
class GoodsReceiptStore
{
public:
    explicit GoodsReceiptStore(db::Connection& connection)
        : connection_(connection)
    {}

    // Removes every header without lines that no settlement took.
    void RemoveEmptyHeaders();
    // Loads the open receipt (status 0) into the tables; false when there is none.
    bool LoadOpen(GoodsReceiptTables& tables);
    // Loads that receipt with its status and direct-order flag; false when it is gone.
    bool Load(GoodsReceiptTables& tables, qint64 VM_ID);
    // Writes the header and all its lines in one transaction, the holder as its employee; numbers a new
    // header and new lines. A header without lines is removed instead.
    void Save(GoodsReceiptTables& tables, const QString& holderAn_Id);
    // Removes the receipt and its lines.
    void Delete(qint64 VM_ID);
    void SetApproved(qint64 VM_ID, const QString& reference, int status, const QString& holderAn_Id);
    // One row per line of each receipt not taken by a settlement whose product is known, in id order.
    db::Rows SavedReceipts();

private:
    void fill(GoodsReceiptTables& tables, const db::Rows& rows);

    db::Connection& connection_;
};
