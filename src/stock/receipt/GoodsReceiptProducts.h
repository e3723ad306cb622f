#pragma once

#include "frame/Money.h"

#include <optional>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The shop's products as the goods receipt finds them: by their own number or by an alias (EAN) number.
class GoodsReceiptProducts
{
public:
    struct Product
    {
        QString Va_Id;
        QString Va_Navn;
        Money Price;
    };

    explicit GoodsReceiptProducts(db::Connection& connection)
        : connection_(connection)
    {}

    // The product whose own number, or one of whose alias numbers, is the number; its own number first.
    std::optional<Product> Find(const QString& number);
    bool Exists(const QString& Va_Id);
    // Every product and every alias number with its product's name and price, ordered by number.
    QList<Product> ForHandheld();

private:
    db::Connection& connection_;
};
