#pragma once

#include <QString>

// The back office's answer to a user name and password.
struct AuthenticateUserResult
{
    bool Success = false;
    QString InternalCustomerEmployeeId; // the employee number in the shop database
    QString Token;
    QString ErrorMessage; // why the back office refused; may be empty
};

// The back office's user authentication (Identity/AuthenticateUser). It waits for the answer behind the
// back office's wait dialog; a request that fails on the way (time-out, transport, cancelled) raises an
// Exception with its error text.
class IUserAuthenticator
{
public:
    virtual ~IUserAuthenticator() = default;
    virtual AuthenticateUserResult AuthenticateUser(const QString& Username, const QString& Password) = 0;
};
