#pragma once

#include <QString>

class StockAdjustmentTables;
namespace db {
class Connection;
}

// The stock adjustments of the shop database (internflytting, internforbruk, beholdningsavvik and their
// lines). The till keeps one document of a kind that is still worked on.
class StockAdjustmentStore
{
public:
    StockAdjustmentStore(db::Connection& connection, const StockAdjustmentTables& tables)
        : connection_(connection)
        , tables_(tables)
    {}

    // Loads the saved document with its lines into the tables; false when there is none. A stock
    // discrepancy's headers without lines are removed first.
    bool LoadSaved(StockAdjustmentTables& tables);
    // Writes the header with the status and every line in one transaction, and gives the tables the numbers
    // stored. A new header gets the holder as its employee; a stock discrepancy's also when it is saved
    // again, and one without lines is removed instead.
    void Save(StockAdjustmentTables& tables, const QString& holderAn_Id, int status);
    void Delete(qint64 id);
    // The stored status; a stock discrepancy's approver is stored with it.
    void SetStatus(qint64 id, int status, const QString& An_Id = QString());

private:
    QString header(const QString& column) const;
    QString line(const QString& column) const;

    db::Connection& connection_;
    const StockAdjustmentTables& tables_;
};
