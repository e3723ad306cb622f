#pragma once

#include "frame/log/LogSink.h"

#include <atomic>
#include <chrono>
#include <QByteArray>
#include <QMutex>
#include <QString>

class QNetworkReply;

// How long one post to the log server may take: until the request is on its way, and from then until the
// answer is in. A hanging server thus holds its writer, and once the queue is full the logging callers,
// no longer than this.
struct SeqTimeouts
{
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds transfer{10000};
};

// Posts each event's compact JSON to the log server, one request per event, no retry. The API key goes in
// the "X-Seq-ApiKey" header, never in the address, so proxies and server logs do not record it. Every
// failure loses that event only. Write runs an event loop of its own, so it belongs on a QThread (the
// writer of a queued sink).
class TSeqSink final : public ILogSink
{
public:
    TSeqSink(const QString& url, const QString& apiKey, SeqTimeouts timeouts = {});

    void Write(const ILogEntryPtr& entry) override;
    void SyncAndClose() override {}
    // Aborts the post under way; later events are not sent.
    void Abandon() override;

    // The complete address events are posted to.
    QString Url() const { return FUrl; }

private:
    QString FUrl;
    QByteArray apiKey_;
    SeqTimeouts timeouts_;
    std::atomic<bool> abandoned_{false};
    QMutex replyLock_;
    QNetworkReply* replyUnderWay_ = nullptr;
};
