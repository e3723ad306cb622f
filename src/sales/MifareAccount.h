#pragma once

#include "frame/Money.h"

#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

// One booking on a customer's Mifare account: a top-up sold on a receipt (positive) or a payment (negative).
struct MifareTransaction
{
    qint64 Ku_Id = 0;
    QString Kortnummer;
    qint64 Or_Id = 0;
    Money Belop;
};

// The account rows of table MifareTransaksjon in the back-office database.
class MifareAccount
{
public:
    // The shop's department (for its internal customer) and till.
    MifareAccount(QString IN_AVDNR, QString IN_KASSENR);

    // Inserts the booking, numbered from the back office's series "Mift_Id", in one transaction; the
    // number of rows inserted (0 when the shop has no internal customer there).
    int Book(db::Connection& backOffice, const MifareTransaction& transaction) const;
    // The amount as the booking carries it: two decimals and a point.
    static QString AmountText(Money amount) { return amount.toPlainString(2); }

private:
    QString avdNr_, kasseNr_;
};
