#pragma once

#include "frame/Clock.h"

namespace db {
class Connection;
}

// Sends the outbox (messages of type 2) through the first active account in one logged-in SMTP session.
// Each mail is marked sent as soon as the server has accepted it, so a failure half-way leaves exactly the
// unsent ones in the outbox and sends nothing twice.
class MailOutboxSender
{
public:
    MailOutboxSender(db::Connection& connection, const Clock& clock);

    void send();

private:
    db::Connection& connection_;
    const Clock& clock_;
};
