#pragma once

#include "frame/Money.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class MemTable;
}

// The customer a Mifare card puts on a sale. The sale's own customer fields are kept when the first card
// goes on and put back when it comes off, so a customer chosen by search, discount card or purse card is
// never lost to a card that was not laid on that sale.
class MifareSaleCustomer
{
public:
    // Puts the card and its customer (none: the cash customer) on the sale in its header row.
    void put(db::MemTable& Ordre, quint32 cardNumber, std::optional<qint64> Ku_Id, Money MifareSaldo);
    // Takes the card this object put on this sale off again; true when there was one. A sale it put no
    // card on (another Or_Id) is left as it is.
    bool take(db::MemTable& Ordre);

private:
    bool keptFor(const db::MemTable& Ordre) const;

    std::optional<QHash<QString, QVariant>> kept_;
    QVariant Or_Id_;
};
