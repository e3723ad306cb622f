#pragma once

#include "frame/Money.h"

#include <QString>

namespace db {
class Connection;
}

// A cash withdrawal (negative amount) or deposit outside a sale, stored in KASSEUTTAK for the next
// settlement.
class CashWithdrawals
{
public:
    explicit CashWithdrawals(db::Connection& connection)
        : connection_(connection)
    {}

    // Stores the row at the database server's time and returns its number (series "KAU_ID"), which the slip
    // prints. A failing insert is reported (message and text log), not raised.
    qint64 Insert(const QString& anId, Money amount);

private:
    db::Connection& connection_;
};
