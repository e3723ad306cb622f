#pragma once

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// The product a number scanned on the handheld stands for: by its own number or by an alias number.
class HandheldProductLookup
{
public:
    struct Product
    {
        QString Va_Id;
        QString Va_Navn;
    };

    explicit HandheldProductLookup(db::Connection& connection)
        : connection_(connection)
    {}

    // A product whose own number is the number wins over one that has it as an alias.
    std::optional<Product> Find(const QString& number);

private:
    db::Connection& connection_;
};
