#pragma once

#include "sales/BackOfficeOrderPayments.h"

namespace db {
class Connection;
}

// Back-office customers copied into the shop database's customer table.
class LocalCustomers final : public ILocalCustomers
{
public:
    explicit LocalCustomers(db::Connection& connection)
        : connection_(connection)
    {}

    // Makes the row when there is none, then writes its name, address, phone and e-mail.
    void UpsertLocalCustomer(const IapiCustomerDto& customer) override;

private:
    db::Connection& connection_;
};
