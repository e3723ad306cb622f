#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class MailChannel;

// One SMTP session: encrypted before the login, logged in once, then any number of mails. A refused step
// raises the system's message with the server's reply; the session is then of no further use.
class SmtpSession
{
public:
    explicit SmtpSession(MailChannel& channel);

    // Greeting, EHLO, STARTTLS (refused when the server offers none), EHLO again and, with a user name,
    // AUTH PLAIN or LOGIN.
    void open(const QString& user, const QString& password);
    // Returns once the server has accepted the mail for every recipient.
    void send(const QString& sender, const QStringList& recipients, const QByteArray& message);
    void quit();

private:
    struct Reply
    {
        int Code = 0;
        QStringList Lines;
        QString text() const { return Lines.join(QLatin1Char(' ')); }
    };

    Reply read();
    Reply command(const QByteArray& line);
    void expect(const Reply& reply, int code, const QString& what);
    QStringList hello();
    void login(const QStringList& capabilities, const QString& user, const QString& password);

    MailChannel& channel_;
};
