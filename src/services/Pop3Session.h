#pragma once

#include <QByteArray>
#include <QString>

class MailChannel;

// One POP3 session: encrypted by STLS before the login. Mails marked for deletion go only when quit()
// ends the session normally.
class Pop3Session
{
public:
    explicit Pop3Session(MailChannel& channel);

    void open(const QString& user, const QString& password);
    int count();
    // The whole mail as the server holds it, lines ending in CRLF.
    QByteArray retrieve(int number);
    void remove(int number);
    void quit();

private:
    QByteArray command(const QByteArray& line, const QString& what);
    QByteArray expectOk(const QString& what);

    MailChannel& channel_;
};
