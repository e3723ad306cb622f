/*
 * Checks each payment row that yields a voucher key against the key's table in the shop database
 * and deletes the rows whose voucher no longer matches there; rows without a key stay.
 */
#include "sales/RedeemedVouchers.h"

#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "sales/VoucherKey.h"

RedeemedVouchers::RedeemedVouchers(db::Connection& connection)
    : connection_(connection)
{}

bool RedeemedVouchers::stillOpen(const VoucherKey& key) const
{
    return connection_
               .query(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(key.table, key.condition),
                      key.params)
               .first(QStringLiteral("N"))
               .toLongLong() > 0;
}

int RedeemedVouchers::RemoveFrom(db::MemTable& payments)
{
    QList<int> gone;
    for (int row = 0; row < payments.recordCount(); ++row) {
        const std::optional<VoucherKey> key = VoucherKey::ofPayment(payments, row);
        if (key && !stillOpen(*key))
            gone.prepend(row);
    }
    for (const int row : gone) {
        payments.setRecNo(row);
        payments.deleteRecord();
    }
    return int(gone.size());
}
