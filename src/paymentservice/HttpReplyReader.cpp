#include "paymentservice/HttpReplyReader.h"

#include <QList>

namespace paymentservice {

void THttpReplyReader::Add(const QByteArray& bytes)
{
    if (complete_ || malformed_)
        return;
    pending_ += bytes;
    if (!headRead_ && !readHead())
        return;
    readBody();
}

void THttpReplyReader::Closed()
{
    closed_ = true;
    if (headRead_ && !complete_)
        readBody();
}

bool THttpReplyReader::readHead()
{
    for (;;) {
        const qsizetype end = pending_.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = pending_.left(end).split('\n');
        pending_.remove(0, end + 4);
        const QByteArray statusLine = lines.value(0).trimmed();
        const QString line = QString::fromLatin1(statusLine);
        status_ = line.section(QLatin1Char(' '), 1, 1).toInt();
        reason_ = line.section(QLatin1Char(' '), 2);
        headers_.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                headers_.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // An interim reply (100 Continue) comes before the real one.
        if (status_ >= 200 || status_ == 0)
            break;
    }
    headRead_ = true;
    return true;
}

void THttpReplyReader::readBody()
{
    if (headers_.value("transfer-encoding").toLower().contains("chunked")) {
        complete_ = readChunks();
        return;
    }
    if (headers_.contains("content-length")) {
        const qsizetype length = headers_.value("content-length").toLongLong();
        if (pending_.size() >= length) {
            body_ = pending_.left(length);
            complete_ = true;
        }
        return;
    }
    if (status_ == 204 || status_ == 304 || closed_) {
        body_ = pending_;
        complete_ = true;
    }
}

bool THttpReplyReader::readChunks()
{
    for (;;) {
        const qsizetype lineEnd = pending_.indexOf("\r\n");
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qsizetype size = pending_.left(lineEnd).split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            malformed_ = true;
            return false;
        }
        if (size == 0)
            return true;
        if (pending_.size() < lineEnd + 2 + size + 2)
            return false;
        body_ += pending_.mid(lineEnd + 2, size);
        pending_.remove(0, lineEnd + 2 + size + 2);
    }
}

} // namespace paymentservice
