#pragma once

#include <functional>
#include <optional>
#include <QDateTime>

namespace db {
class Connection;
}

// The stock count's state in the shop database: the settings row's stock-count mode, whether a normal count
// may begin, the completed count that waits for the back office, and the completion itself.
class StockCountSession
{
public:
    explicit StockCountSession(db::Connection& connection)
        : connection_(connection)
    {}

    // IN_VARETELLING_MODUS: a normal count runs and the till is locked.
    bool InProgress() const;
    void SetInProgress(bool inProgress);
    // A receipt or goods receipt not yet settled keeps a normal count from beginning.
    bool SalesOrReceiptsUnsettled() const;
    // The time of the latest completed count the back office has not taken over.
    std::optional<QDateTime> CompletedWaiting() const;

    // In one transaction: the count settlement, its count receipt with one line per count line in line order
    // and their zones, the count lines gone, the slip printed with the settlement's id, the unsettled rows
    // stamped, the mode off. Any failure, the slip's too, rolls it all back and raises. The settlement's id.
    qint64 Complete(const QString& An_Id, const std::function<void(qint64 Op_Id)>& printSlip);

private:
    void writeCountReceipt(const QString& An_Id);
    void stamp(qint64 Op_Id);

    db::Connection& connection_;
};
