#pragma once

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// A product's information texts for the clerk and for the customer.
struct ProductInfoTexts
{
    QString va_id_navn;
    QString va_infoekstern;
    QString va_infointern;
    bool printOnReceipt = false; // va_inforegel above 0

    // None for an unknown product.
    static std::optional<ProductInfoTexts> read(db::Connection& connection, const QString& Va_Id);
};
