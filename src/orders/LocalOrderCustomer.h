#pragma once

#include <QString>

namespace db {
class Connection;
}

// The customer of a collected order in the shop database's kunde table, so that the receipt's customer
// exists there by the order's name.
class LocalOrderCustomer
{
public:
    explicit LocalOrderCustomer(db::Connection& shop);

    // Adds the customer when missing and sets the name; errors raise.
    void Save(int Ku_Id, const QString& Ku_Navn);

private:
    db::Connection& shop_;
};
