#pragma once

#include <QtGlobal>

namespace db {
class Connection;
}

// The stock movements of a saved receipt, which the upload thread reports to the back office's live stock
// ("General"/"LiveStockUpdate").
class StockTransactions
{
public:
    explicit StockTransactions(db::Connection& connection);

    // One movement per saved line of the receipt at the database's time, deleted lines and their corrections
    // included. The receipt is saved already: a failure is logged and never reaches the sale.
    void Write(qint64 Or_Id);

private:
    db::Connection& connection_;
};
