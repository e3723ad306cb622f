#pragma once

#include <QString>

// Where a mail account's server is reached, read from its server field ("host" or "host:port"). Mail
// always travels encrypted: the ports 465 and 995 mean a connection encrypted from the start, any other
// port starts plain and is encrypted before anything else is said.
struct MailServerAddress
{
    enum class Protocol
    {
        Smtp,
        Pop3
    };

    QString Host;
    quint16 Port = 0;
    bool ImplicitTls = false;

    // The submission port 587 for SMTP and 110 for POP3 when the field names none.
    static MailServerAddress parse(const QString& serverField, Protocol protocol);
    // As the user wrote it, for messages.
    QString Name;
};
