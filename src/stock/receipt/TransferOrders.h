#pragma once

#include <QString>

namespace db {
class Connection;
class Rows;
} // namespace db

// The back-office orders on their way to a department, and their lines.
class TransferOrders
{
public:
    explicit TransferOrders(db::Connection& backOffice)
        : backOffice_(backOffice)
    {}

    // The back office's own view of the candidates when it names one, else the orders to the transit
    // customer for the department that are invoiced (status 8 to 63) or direct orders.
    db::Rows Orders(const QString& department);
    // The lines of the order whose product the back office knows.
    db::Rows Lines(qint64 orderId);

private:
    QString candidateView();

    db::Connection& backOffice_;
};
