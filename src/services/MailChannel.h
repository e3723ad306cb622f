#pragma once

#include "services/MailServerAddress.h"

#include <QByteArray>
#include <QSslSocket>

// The line-by-line connection to a mail server, for a worker thread (it blocks). Encryption verifies the
// server's certificate and name against the trusted roots; every failure raises the system's message.
class MailChannel
{
public:
    explicit MailChannel(MailServerAddress address, int timeoutMilliseconds = 30000);

    // Connects, encrypting at once for an implicit-TLS port.
    void open();
    // Encrypts the open, plain connection (after the server agreed to STARTTLS or STLS).
    void startTls();
    bool isEncrypted() const { return socket_.isEncrypted(); }

    // One line without its CRLF.
    QByteArray readLine();
    void writeLine(const QByteArray& line);
    void close();

    const MailServerAddress& address() const { return address_; }
    // "Ingen sikker forbindelse til <server>".
    [[noreturn]] void refuseUnencrypted() const;

private:
    void encrypt();

    MailServerAddress address_;
    int timeout_;
    QSslSocket socket_;
};
