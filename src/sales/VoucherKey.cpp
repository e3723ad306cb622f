/*
 * Turns one payment row into the table, SQL condition and bound parameters for its unredeemed
 * voucher, or into nothing when the row redeems none.
 */
#include "sales/VoucherKey.h"

#include "frame/db/MemTable.h"
#include "frame/Money.h"

namespace {

QVariant paymentCell(const db::MemTable& payments, int row, const char* field)
{
    return payments.valueAt(row, payments.fieldIndex(QString::fromLatin1(field)));
}

} // namespace

std::optional<VoucherKey> VoucherKey::ofPayment(const db::MemTable& payments, int row)
{
    const QString voucher = paymentCell(payments, row, "GkTg_Id").toString().trimmed();
    if (voucher.isEmpty())
        return std::nullopt;
    const qint64 tender = paymentCell(payments, row, "Bf_Id").toLongLong();
    const Money amount = paymentCell(payments, row, "Belop").value<Money>();
    VoucherKey key;
    // The sign counts for tender 3 only: an amount of -50 still gives a key for tender 4, but none
    // for tender 3.
    if (tender == 4 && !amount.isZero())
        key = {QStringLiteral("GAVEKORT"), QStringLiteral("GA"), {}, {}};
    else if (tender == 3 && amount.isPositive())
        key = {QStringLiteral("TILGODELAPP"), QStringLiteral("TG"), {}, {}};
    else
        return std::nullopt;
    // A gift card gets "GA_ID = ? AND GA_BT_ID IS NULL". The parameters must follow the question
    // marks: number first, then department and till.
    key.condition = QStringLiteral("%1_ID = ? AND %1_BT_ID IS NULL").arg(key.prefix);
    key.params = {voucher};
    if (!paymentCell(payments, row, "GkTg_IdIsKeyOnly").toBool()) {
        key.condition += QStringLiteral(" AND %1_AVDNR = ? AND %1_KASSENR = ?").arg(key.prefix);
        key.params << paymentCell(payments, row, "GkTg_AvdNr").toString().trimmed()
                   << paymentCell(payments, row, "GkTg_Kassenr").toString().trimmed();
    }
    return key;
}
