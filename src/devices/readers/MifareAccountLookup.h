#pragma once

#include "frame/Money.h"

#include <optional>
#include <QString>

namespace db {
class Connection;
}

// The customer a Mifare card names: its discount card in the shop database, and the customer's blocked flag.
struct MifareCustomer
{
    qint64 Ku_Id = -1;
    QString name;
    bool Sperret = false;
};

// Reads who owns a Mifare card and what the account holds; nothing is read from the card itself.
class MifareAccountLookup
{
public:
    // The discount card whose number is the card number in decimal, with its customer; none without one.
    static std::optional<MifareCustomer> customerOf(db::Connection& shop, quint32 cardNumber);
    // The sum of the customer's account rows in the back-office database; zero without rows.
    static Money balanceOf(db::Connection& backOffice, qint64 Ku_Id);
};
