#pragma once

#include "frame/Clock.h"

#include <QString>

namespace db {
class Connection;
}
class Pop3Session;

// Fetches the mail of every active account into the message table, the attachments as files of the
// attachment folder. A mail leaves the server only once its row, its attachments' rows and their files
// are all written; a failure ends the fetch, and the mails already stored still leave the server.
class MailboxFetcher
{
public:
    MailboxFetcher(db::Connection& connection, QString attachmentFolder, const Clock& clock);

    void fetch();

private:
    void fetchAccount(Pop3Session& pop);
    void store(const QByteArray& raw);

    db::Connection& connection_;
    QString attachmentFolder_;
    const Clock& clock_;
};
