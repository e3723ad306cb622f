/*
 * Turns receipt input into a number, finds the payout behind it and adds its stop to a sale's
 * save. FindStoppable() and AddStopToSave() both require an empty UB_STATUS, so a payout marked by
 * the second is no longer found by the first. Changing one condition means changing the other.
 */
#include "payment/StoppedPayouts.h"

#include "frame/db/Connection.h"
#include "frame/Functions.h"
#include "sales/SaveOrderBatch.h"

namespace StoppedPayouts {

qint64 ReceiptNumberFromInput(const QString& text)
{
    if (text.size() == 13) {
        if (text.at(5) != QLatin1Char('5'))
            throw Exception(QStringLiteral("Dette er ikke et gyldig kvitteringsnummer"));
        Functions::CheckEAN13(text, false);
        // Skips the first six characters and the final check digit: 0000051234560 gives receipt
        // 123456.
        return text.mid(6, 6).toLongLong();
    }
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

std::optional<StoppablePayout> FindStoppable(db::Connection& connection, qint64 Or_Id)
{
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT UB_BT_ID, UB_NAVN, UB_KONTO, BT_BELOP, OR_ID FROM UTBETALING "
                                        "JOIN BETALING ON BT_ID = UB_BT_ID JOIN ORDRE ON OR_ID = BT_OR_ID "
                                        "WHERE OR_ID = ? AND OR_OP_ID IS NULL AND UB_STATUS IS NULL"),
                         {Or_Id});
    // A receipt that is unknown, settled, already stopped or without a payout gives the same empty
    // result; callers cannot tell them apart.
    if (rows.isEmpty())
        return std::nullopt;
    return StoppablePayout{rows.value(0, "UB_BT_ID").toLongLong(), rows.value(0, "OR_ID").toLongLong(),
                           rows.value(0, "UB_NAVN").toString().trimmed(),
                           rows.value(0, "UB_KONTO").toString().trimmed(),
                           Money::fromSqlValue(rows.value(0, "BT_BELOP"))};
}

void AddStopToSave(SaveOrderBatch& batch, qint64 Ub_Bt_Id)
{
    // The status is tested again at save time, because another till may have stopped the payout
    // after it was looked up.
    batch.add(QStringLiteral("UPDATE UTBETALING SET UB_STATUS = 1 WHERE UB_BT_ID = ? AND UB_STATUS IS NULL"),
              {Ub_Bt_Id}, QStringLiteral("Bong ble ikke funnet"));
}

} // namespace StoppedPayouts
