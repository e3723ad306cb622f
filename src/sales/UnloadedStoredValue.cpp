/*
 * Stores one row per amount not loaded and adds them up by receipt, so several failed loads on one
 * receipt count together.
 */
#include "sales/UnloadedStoredValue.h"

#include "frame/db/Connection.h"
#include "sales/SaleServices.h"

void UnloadedStoredValue::Record(qint64 Or_Id, const QString& kind, Money amount, const QDateTime& at)
{
    shop_.exec(
        QStringLiteral("INSERT INTO IKKE_LADET_VERDI (ILV_ID, ILV_OR_ID, ILV_TYPE, ILV_BELOP, ILV_TIDSPUNKT) "
                       "VALUES (?,?,?,?,?)"),
        {numbers_.GetID(QStringLiteral("ILV_ID")), Or_Id, kind, QVariant::fromValue(amount), at});
}

Money UnloadedStoredValue::OfReceipt(qint64 Or_Id)
{
    // SUM over no rows still gives one row, holding NULL.
    return Money::fromSqlValue(
        shop_
            .query(QStringLiteral("SELECT SUM(ILV_BELOP) AS S FROM IKKE_LADET_VERDI WHERE ILV_OR_ID = ?"),
                   {Or_Id})
            .first(QStringLiteral("S")));
}
