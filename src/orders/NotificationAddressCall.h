#pragma once

#include <QString>

// Calls an address that makes the back office tell a customer something: one GET, the server's certificate
// verified for https, done only when the address answered with success.
class NotificationAddressCall
{
public:
    explicit NotificationAddressCall(int waitMs);

    // Raises with the reason when the address could not be reached or did not answer 2xx.
    void Get(const QString& address) const;

    // The address with its one integer hole ("%d") filled in.
    static QString WithOrderId(const QString& format, int orderId);

private:
    const int waitMs_;
};
