#pragma once

#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

// Makes a customer of the back office a customer of the shop database, with the discount card the back
// office gives it. The record's field names are found without regard to case: KU_ID (required), KU_NAVN,
// KU_ADRESSE1, KU_ADRESSE2, KU_PO_ID, KU_PO_NAVN, KU_LA_ID, KU_TELEFON, KU_EPOST and the card's pos_ra_id,
// pos_ra_ku_id, pos_ra_navn, pos_ra_gyldigtil, pos_ra_rabatt, pos_ra_aktiv and pos_ra_kunpaaordpris.
class CustomerFromLumora
{
public:
    explicit CustomerFromLumora(db::Connection& connection)
        : connection_(connection)
    {}

    // Creates or updates the customer, then links the card. A record without KU_ID raises; database errors
    // are reported (message and text log) and each part that failed is left as it was.
    void CreateCustomerFromLumora(const QVariantMap& sourceRecord);

private:
    void storeCustomer(qint64 kuId, const QVariantMap& record);
    void linkDiscountCard(qint64 kuId, const QVariantMap& record);

    db::Connection& connection_;
};
