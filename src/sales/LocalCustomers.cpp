/*
 * Copies one back-office customer into the shop's KUNDE table under the same id. The texts are
 * trimmed and cut first; then one transaction makes the row if it is missing and fills it, so new
 * and known customers go through the same UPDATE.
 */
#include "sales/LocalCustomers.h"

#include "frame/db/Connection.h"

namespace {

// The value trimmed and cut to the column's length; null when the record does not hold it.
QVariant customerText(const TNullable<QString>& value, int length)
{
    if (!value.HasValue())
        return {};
    return value.Value().trimmed().left(length);
}

} // namespace

void LocalCustomers::UpsertLocalCustomer(const IapiCustomerDto& customer)
{
    // A mobile number of blanks counts as none: with "  " as mobile, KU_TELEFON gets PhoneNumber
    // instead.
    const bool hasMobile =
        customer->MobilePhone.HasValue() && !customer->MobilePhone.Value().trimmed().isEmpty();
    // The order here must match the question marks of the UPDATE below, as the values are bound by
    // position.
    const QVariantList values{customerText(customer->Name, 50),
                              customerText(customer->PostStreet, 50),
                              customerText(customer->AddressInfo, 50),
                              customerText(customer->PostCode, 15),
                              customerText(customer->PostCity, 50),
                              customerText(customer->CountryCode, 5),
                              customerText(hasMobile ? customer->MobilePhone : customer->PhoneNumber, 30),
                              customerText(customer->EmailAddress, 255)};
    // The bare row and its contents are committed together, not one without the other.
    db::Transaction transaction(connection_);
    if (connection_.query(QStringLiteral("SELECT KU_ID FROM KUNDE WHERE KU_ID = ?"), {customer->Id})
            .isEmpty())
        connection_.exec(QStringLiteral("INSERT INTO KUNDE (KU_ID) VALUES (?)"), {customer->Id});
    QVariantList update = values;
    // The id comes last, for the WHERE clause.
    update.append(customer->Id);
    connection_.exec(
        QStringLiteral("UPDATE KUNDE SET KU_NAVN = ?, KU_ADRESSE1 = ?, KU_ADRESSE2 = ?, KU_PO_ID = ?, "
                       "KU_PO_NAVN = ?, KU_LA_ID = ?, KU_TELEFON = ?, KU_EPOST = ? WHERE KU_ID = ?"),
        update);
    transaction.commit();
}
