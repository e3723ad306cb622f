#pragma once

#include "frame/Money.h"

#include <QDateTime>
#include <QString>

class IReceiptNumberSeries;
namespace db {
class Connection;
}

// Stored value paid for on a sale but not loaded on its card, kept with the sale in IKKE_LADET_VERDI so it
// can be paid back or loaded later.
class UnloadedStoredValue
{
public:
    UnloadedStoredValue(db::Connection& shop, IReceiptNumberSeries& numbers)
        : shop_(shop)
        , numbers_(numbers)
    {}

    // kind: "GAVEKORT" or "SAGIO".
    void Record(qint64 Or_Id, const QString& kind, Money amount, const QDateTime& at);
    // The sum not loaded on the receipt.
    Money OfReceipt(qint64 Or_Id);

private:
    db::Connection& shop_;
    IReceiptNumberSeries& numbers_;
};
