/*
 * Parses an HTTP reply from pieces of any size, with pending_ holding the bytes not yet used. Add
 * appends to it, takes the head off once its blank line has arrived, and then tries the body again
 * with each piece. Closed makes one last attempt, for a body with no stated length. Once the reply
 * is complete, malformed or too large, further calls change nothing in the result.
 */
#include "paymentservice/HttpReplyReader.h"

#include <QList>
#include <QRegularExpression>

namespace paymentservice {

namespace {

// Far above any head a service sends; a longer one is refused as a body past its limit is.
constexpr qsizetype MaxHeadBytes = 64 * 1024;

} // namespace

THttpReplyReader::THttpReplyReader(qint64 maxBodyBytes)
    : maxBodyBytes_(maxBodyBytes)
{}

// Bytes that arrive after the reply has ended or been refused are dropped.
void THttpReplyReader::Add(const QByteArray& bytes)
{
    if (stopped())
        return;
    pending_ += bytes;
    if (!headRead_ && !readHead())
        return;
    readBody();
    // What is held of a body still coming (chunk lines included) never grows past the limit.
    if (!stopped() && body_.size() + pending_.size() > maxBodyBytes_)
        tooLarge_ = true;
}

// closed_ must be set before readBody, which tests it. A chunked or Content-Length body cut short
// by the end of the connection stays incomplete.
void THttpReplyReader::Closed()
{
    closed_ = true;
    if (headRead_ && !stopped())
        readBody();
}

bool THttpReplyReader::readHead()
{
    static const QRegularExpression statusPattern(QStringLiteral("^HTTP/1\\.\\d ([1-9]\\d\\d)(?: (.*))?$"));
    for (;;) {
        const qsizetype end = pending_.indexOf("\r\n\r\n", headScanned_);
        // The search resumes three bytes back, because the four-byte terminator may be split: if
        // "\r\n\r" has arrived, the next "\n" completes it.
        if (end < 0) {
            // A head arriving a byte at a time is not searched from its start each time.
            headScanned_ = qMax<qsizetype>(0, pending_.size() - 3);
            if (pending_.size() > MaxHeadBytes)
                tooLarge_ = true;
            return false;
        }
        // Splitting at "\n" leaves a "\r" at the end of the lines; the trimming below removes it.
        const QList<QByteArray> lines = pending_.left(end).split('\n');
        pending_.remove(0, end + 4);
        headScanned_ = 0;
        const QRegularExpressionMatch status =
            statusPattern.match(QString::fromLatin1(lines.value(0).trimmed()));
        if (!status.hasMatch()) {
            malformed_ = true;
            return false;
        }
        status_ = status.captured(1).toInt();
        reason_ = status.captured(2).trimmed();
        // Headers of an interim reply must not mix with those of the final one. When a header is
        // repeated, the last value stands.
        headers_.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                headers_.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // An interim reply (100 Continue) comes before the real one.
        if (status_ >= 200)
            break;
    }
    headRead_ = true;
    return true;
}

void THttpReplyReader::readBody()
{
    // Tested first, so chunked encoding wins over a Content-Length sent with it.
    if (headers_.value("transfer-encoding").toLower().contains("chunked")) {
        complete_ = readChunks();
        return;
    }
    if (headers_.contains("content-length")) {
        bool ok = false;
        const qint64 length = headers_.value("content-length").toLongLong(&ok);
        if (!ok || length < 0) {
            malformed_ = true;
        } else if (length > maxBodyBytes_) {
            // Refused on the declared length, before the body has arrived.
            tooLarge_ = true;
        } else if (pending_.size() >= length) {
            body_ = pending_.left(qsizetype(length));
            complete_ = true;
        }
        return;
    }
    // With neither header, 204 and 304 end with the head; any other status waits for the
    // connection to close.
    if (status_ == 204 || status_ == 304 || closed_) {
        body_ = pending_;
        complete_ = true;
    }
}

// Moves each whole chunk from pending_ to body_ and returns true at the chunk of size 0; whatever
// follows that size line is not read. A partial chunk stays in pending_ for the next call.
bool THttpReplyReader::readChunks()
{
    for (;;) {
        const qsizetype lineEnd = pending_.indexOf("\r\n");
        if (lineEnd < 0)
            return false;
        bool ok = false;
        // The size is hexadecimal and may carry an extension after a semicolon: "1a;x" means 26
        // bytes.
        const qint64 size = pending_.left(lineEnd).split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            malformed_ = true;
            return false;
        }
        if (body_.size() + size > maxBodyBytes_) {
            tooLarge_ = true;
            return false;
        }
        if (size == 0)
            return true;
        // Size line, its line end, data and the data's line end must all be there:
        // "5\r\nhello\r\n" needs 1 + 2 + 5 + 2 = 10 bytes.
        if (pending_.size() < lineEnd + 2 + size + 2)
            return false;
        body_ += pending_.mid(lineEnd + 2, qsizetype(size));
        pending_.remove(0, lineEnd + 2 + qsizetype(size) + 2);
    }
}

} // namespace paymentservice
