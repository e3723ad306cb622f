#include "sales/RedeemedVouchers.h"

#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "frame/Money.h"

namespace {

QVariant voucherCell(const db::MemTable& table, int row, const char* field)
{
    return table.valueAt(row, table.fieldIndex(QString::fromLatin1(field)));
}

} // namespace

RedeemedVouchers::RedeemedVouchers(db::Connection& connection)
    : connection_(connection)
{}

bool RedeemedVouchers::stillOpen(const db::MemTable& payments, int row, const char* table,
                                 const char* prefix) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2_ID = ? AND %2_BT_ID IS NULL")
                      .arg(QString::fromLatin1(table), QString::fromLatin1(prefix));
    QVariantList params{voucherCell(payments, row, "GkTg_Id").toString().trimmed()};
    if (!voucherCell(payments, row, "GkTg_IdIsKeyOnly").toBool()) {
        sql += QStringLiteral(" AND %1_AVDNR = ? AND %1_KASSENR = ?").arg(QString::fromLatin1(prefix));
        params << voucherCell(payments, row, "GkTg_AvdNr").toString().trimmed()
               << voucherCell(payments, row, "GkTg_Kassenr").toString().trimmed();
    }
    return connection_.query(sql, params).first(QStringLiteral("N")).toLongLong() > 0;
}

int RedeemedVouchers::RemoveFrom(db::MemTable& payments)
{
    QList<int> gone;
    for (int row = 0; row < payments.recordCount(); ++row) {
        if (voucherCell(payments, row, "GkTg_Id").toString().trimmed().isEmpty())
            continue;
        const qint64 tender = voucherCell(payments, row, "Bf_Id").toLongLong();
        const Money amount = voucherCell(payments, row, "Belop").value<Money>();
        // The rows the save redeems: a gift card paid with, a credit note handed in.
        const bool giftCard = tender == 4 && !amount.isZero();
        const bool creditNote = tender == 3 && amount.isPositive();
        if ((giftCard && !stillOpen(payments, row, "GAVEKORT", "GA")) ||
            (creditNote && !stillOpen(payments, row, "TILGODELAPP", "TG")))
            gone.prepend(row);
    }
    for (const int row : gone) {
        payments.setRecNo(row);
        payments.deleteRecord();
    }
    return int(gone.size());
}
