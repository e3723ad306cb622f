/*
 * Looks up a discount card in the back-office database together with its customer, and hands the
 * joined row to CustomerFromLumora, which works on the shop database.
 */
#include "sales/LumoraDiscountCards.h"

#include "frame/data/CustomerFromLumora.h"
#include "frame/db/Connection.h"

void LumoraDiscountCards::FetchDiscountCardFromLumora(const QString& ACardNumber)
{
    const std::unique_ptr<db::Connection> backOffice = backOffice_();
    if (!backOffice)
        return;
    const db::Rows rows = backOffice->query(
        QStringLiteral(
            "SELECT KU_ID, KU_NAVN, POS_RA_ID, POS_RA_NAVN, POS_RA_GYLDIGTIL, POS_RA_RABATT, POS_RA_AKTIV, "
            "POS_RA_KUNPAAORDPRIS, POS_RA_KU_ID FROM POSRABATTKORT JOIN KUNDE ON POS_RA_KU_ID = KU_ID "
            "WHERE POS_RA_ID = ?"),
        {ACardNumber});
    // An unknown card, or one whose customer is not in KUNDE, gives no row because of the join,
    // and the shop database is left alone.
    if (rows.isEmpty())
        return;
    QVariantMap record;
    // The first row is passed on as a map keyed by column name.
    for (int column = 0; column < rows.columns().size(); ++column)
        record.insert(rows.columns().at(column), rows.value(0, column));
    CustomerFromLumora(shop_).CreateCustomerFromLumora(record);
}
