#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace paymentservice {

// Reads one HTTP/1.1 reply as its bytes arrive: the status line, the headers, and a body sized by
// Content-Length, sent in chunks, or running to the end of the connection.
class THttpReplyReader
{
public:
    void Add(const QByteArray& bytes);
    // The connection has ended: a body that runs to its end is now whole.
    void Closed();

    bool Complete() const { return complete_; }
    // The bytes are no HTTP reply; nothing more is read.
    bool Malformed() const { return malformed_; }
    int Status() const { return status_; }
    QString Reason() const { return reason_; }
    // The value of a header, its name in lower case; empty when absent.
    QString Header(const QByteArray& name) const { return QString::fromLatin1(headers_.value(name)); }
    const QByteArray& Body() const { return body_; }

private:
    bool readHead();
    void readBody();
    bool readChunks();

    QByteArray pending_;
    bool headRead_ = false;
    bool complete_ = false;
    bool closed_ = false;
    bool malformed_ = false;
    int status_ = 0;
    QString reason_;
    QMap<QByteArray, QByteArray> headers_;
    QByteArray body_;
};

} // namespace paymentservice
