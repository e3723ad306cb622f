#pragma once

#include <QString>

namespace db {
class Connection;
}

// The two aliases a purchase's line shows beside its product number.
struct LineAliases
{
    QString Alias;
    QString EAN13;
};

// Reads a product's aliases of the kind the shop prints on receipts ("AliasNameOnReceipt") and its EAN-13
// from the shop database; with no kind set the alias columns are not shown and nothing is read.
class ReceiptLineAliases
{
public:
    ReceiptLineAliases(db::Connection& shop, QString aliasNameOnReceipt);

    bool shown() const { return !kind_.isEmpty(); }
    QString caption() const { return caption_; }
    LineAliases of(const QString& productId) const;

private:
    db::Connection& shop_;
    QString caption_;
    QString kind_;
};
