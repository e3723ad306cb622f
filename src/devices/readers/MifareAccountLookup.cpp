/*
 * Finds the customer behind a card number in one database and sums that customer's account in
 * another. The caller carries Ku_Id from the first query to the second.
 */
#include "devices/readers/MifareAccountLookup.h"

#include "frame/db/Connection.h"

std::optional<MifareCustomer> MifareAccountLookup::customerOf(db::Connection& shop, quint32 cardNumber)
{
    const db::Rows rows = shop.query(
        QStringLiteral(
            "SELECT k.KU_ID, k.KU_NAVN, k.KU_SPERRET FROM RABATTKORT r "
            "JOIN RABATTKORTKUNDE rk ON rk.RAKU_RA_ID = r.RA_ID JOIN KUNDE k ON k.KU_ID = rk.RAKU_KU_ID "
            "WHERE r.RA_ID = ?"),
        {QString::number(cardNumber)});
    if (rows.size() == 0)
        return std::nullopt;
    // A NULL flag counts as not blocked.
    const QVariant blocked = rows.value(0, 2);
    return MifareCustomer{rows.value(0, 0).toLongLong(), rows.value(0, 1).toString(),
                          !blocked.isNull() && blocked.toInt() != 0};
}

Money MifareAccountLookup::balanceOf(db::Connection& backOffice, qint64 Ku_Id)
{
    const db::Rows rows = backOffice.query(
        QStringLiteral("SELECT SUM(Mift_Belop) FROM MifareTransaksjon WHERE Mift_Ku_Id = ?"), {Ku_Id});
    // SUM over no rows yields one row holding NULL, so an empty account normally arrives here as a
    // null value.
    return Money::fromSqlValue(rows.size() ? rows.value(0, 0) : QVariant());
}
