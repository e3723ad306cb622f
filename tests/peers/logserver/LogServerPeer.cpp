/*
 * Runs the server as a child process and talks to it in lines over its standard streams. All
 * output passes through readOutput, which sorts it into request records and other lines;
 * waitForLine and waitForRecords call it repeatedly until what they want is there. Nothing is read
 * in the background, so output is taken in only during these calls.
 */
#include "peers/logserver/LogServerPeer.h"

#include "support/HangGuard.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

LogServerPeer::~LogServerPeer()
{
    stop();
}

bool LogServerPeer::start(const QStringList& switches, quint16 port)
{
    stop();
    // Left-over text of the previous run goes, so that an old "LISTENING" line cannot be taken for
    // the new one. The records stay.
    pending_.clear();
    lines_.clear();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(LUMORA_PEER_LOGSERVER_PATH),
                   QStringList{QStringLiteral("--port"), QString::number(port)} + switches);
    QByteArray listening;
    if (!process_.waitForStarted(HangGuardMs) || !waitForLine("LISTENING ", HangGuardMs, &listening))
        return false;
    // Skips the 10 characters of "LISTENING ": "LISTENING 40123" gives 40123.
    port_ = static_cast<quint16>(listening.mid(10).toUInt());
    return port_ != 0;
}

void LogServerPeer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // The end of its input ends the server, and everything it printed is read on the way.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(HangGuardMs)) {
        process_.kill();
        process_.waitForFinished(HangGuardMs);
    }
    readOutput();
}

QString LogServerPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

bool LogServerPeer::command(const QString& line)
{
    process_.write(line.toUtf8() + '\n');
    // A rejected command comes back as "ERROR ...", which does not match, so false is returned
    // only when the time is up.
    return waitForLine("OK " + line.toUtf8(), HangGuardMs, nullptr);
}

QList<QJsonObject> LogServerPeer::records()
{
    readOutput();
    return records_;
}

bool LogServerPeer::waitForRecords(int count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (records().size() < count) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        // At least 1 ms, because a negative time would mean waiting without limit.
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

void LogServerPeer::readOutput()
{
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end);
        // A line without its end stays in pending_ until the rest arrives.
        pending_.remove(0, end + 1);
        if (line.startsWith("RECORD "))
            records_.append(QJsonDocument::fromJson(line.mid(7)).object());
        else
            lines_.append(line);
    }
}

bool LogServerPeer::waitForLine(const QByteArray& prefix, int timeoutMs, QByteArray* found)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readOutput();
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            if (lines_[i].startsWith(prefix)) {
                if (found)
                    *found = lines_[i];
                // Taken out so that the next wait for the same text needs a fresh line.
                lines_.removeAt(i);
                return true;
            }
        }
        // Tested after the search, so a line printed just before the process ended is still found.
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}
