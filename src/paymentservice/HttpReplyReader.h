#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace paymentservice {

// Reads one HTTP/1.x reply as its bytes arrive: the status line, the headers, and a body sized by
// Content-Length, sent in chunks, or running to the end of the connection. A body longer than the limit
// is refused as soon as it is declared or has arrived, and so is a head past 64 KiB, so that nothing near
// their size is ever held.
class THttpReplyReader
{
public:
    explicit THttpReplyReader(qint64 maxBodyBytes);

    void Add(const QByteArray& bytes);
    // The connection has ended: a body that runs to its end is now whole.
    void Closed();

    // The status line and headers of the final reply have been read.
    bool HeadRead() const { return headRead_; }
    bool Complete() const { return complete_; }
    // The bytes are no HTTP/1.x reply; nothing more is read.
    bool Malformed() const { return malformed_; }
    // The reply is larger than the limit; nothing more is read.
    bool TooLarge() const { return tooLarge_; }
    int Status() const { return status_; }
    QString Reason() const { return reason_; }
    // The value of a header, its name in lower case; empty when absent.
    QString Header(const QByteArray& name) const { return QString::fromLatin1(headers_.value(name)); }
    const QByteArray& Body() const { return body_; }

private:
    bool readHead();
    void readBody();
    bool readChunks();
    bool stopped() const { return complete_ || malformed_ || tooLarge_; }

    const qint64 maxBodyBytes_;
    QByteArray pending_;
    qsizetype headScanned_ = 0; // of pending_, where no head ends
    bool headRead_ = false;
    bool complete_ = false;
    bool closed_ = false;
    bool malformed_ = false;
    bool tooLarge_ = false;
    int status_ = 0;
    QString reason_;
    QMap<QByteArray, QByteArray> headers_;
    QByteArray body_;
};

} // namespace paymentservice
