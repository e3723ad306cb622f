#include "sales/StockTransactions.h"

#include "frame/db/Connection.h"
#include "frame/log/Logger.h"

StockTransactions::StockTransactions(db::Connection& connection)
    : connection_(connection)
{}

void StockTransactions::Write(qint64 Or_Id)
{
    try {
        // A line of a product the shop does not keep (a back-office order's payment line) has no stock to
        // move, and must not cost the other lines theirs.
        connection_.exec(
            QStringLiteral("INSERT INTO BEHOLDNINGSTRANSAKSJONER (BHT_VA_ID, BHT_TIDSPUNKT, BHT_ANTALL) "
                           "SELECT OL_VA_ID, %1, COALESCE(OL_ANTALL, 0) FROM ORDRELINJE "
                           "WHERE OL_OR_ID = ? AND OL_VA_ID IN (SELECT VA_ID FROM VARE) ORDER BY OL_ID")
                .arg(connection_.dialect().now()),
            {Or_Id});
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("WriteStockTransactions {OrderId}"), {TLogValue(Or_Id)});
    }
}
