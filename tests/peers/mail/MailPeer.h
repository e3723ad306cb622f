#pragma once

#include "support/peer/PeerProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The stand-in mail server (mailpeer.py) on 127.0.0.1: SMTP with STARTTLS and POP3 with STLS, its
// certificate signed by a test authority of its own, which the test trusts or not.
class MailPeer
{
public:
    enum class Encryption
    {
        Offered,
        None
    };

    static constexpr const char* User = "kasse1";
    static constexpr const char* Password = "hemmelig-1";

    MailPeer();
    ~MailPeer();

    // False with the reason in error() when the server did not come up.
    bool start(Encryption encryption = Encryption::Offered);
    QString error() const { return error_; }
    QString smtpServer() const { return QStringLiteral("127.0.0.1:%1").arg(smtpPort_); }
    QString popServer() const { return QStringLiteral("127.0.0.1:%1").arg(popPort_); }
    // The authority that signed the server's certificate.
    QString caFile() const;

    // RCPT TO for these addresses is answered 550 from now on (none: every address is taken).
    bool refuse(const QStringList& addresses);
    // The mails SMTP accepted, oldest first, each beginning with "X-Envelope-To: ".
    QList<QByteArray> delivered() const;
    // Puts a mail in the POP3 maildrop; mails are served in the order they were put.
    void deposit(const QByteArray& mail);
    int maildropCount() const;
    // Every step the sessions logged, one a line ("smtp login kasse1", "pop removed 2", ...).
    QStringList events() const;

private:
    QString path(const QString& name) const;

    QTemporaryDir folder_;
    PeerProcess server_;
    quint16 smtpPort_ = 0;
    quint16 popPort_ = 0;
    int deposited_ = 0;
    QString error_;
};
