/*
 * Runs a helper program and talks to it through its standard streams. start() waits for one line
 * of output, which the caller gets trimmed; stop() closes the input as the signal to end.
 */
#include "support/peer/PeerProcess.h"

#include "support/HangGuard.h"

#include <QDeadlineTimer>

#include <algorithm>

PeerProcess::~PeerProcess()
{
    stop();
}

bool PeerProcess::start(const QString& program, const QStringList& arguments, QByteArray* firstLine)
{
    stop();
    error_.clear();
    process_.start(program, arguments);
    // One time limit covers both the launch and the first line.
    const QDeadlineTimer deadline(HangGuardMs);
    if (!process_.waitForStarted(HangGuardMs)) {
        error_ = program + QStringLiteral(": ") + process_.errorString();
        return false;
    }
    while (!process_.canReadLine()) {
        // The wait is at least 1 ms, in case the time runs out after the check. On failure a
        // program still running is left for stop() or the destructor.
        if (deadline.hasExpired() || process_.state() != QProcess::Running ||
            !process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            error_ = program + QStringLiteral(" printed no first line: ") +
                     QString::fromLocal8Bit(process_.readAllStandardError());
            return false;
        }
    }
    *firstLine = process_.readLine().trimmed();
    return true;
}

void PeerProcess::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(HangGuardMs)) {
        process_.kill();
        process_.waitForFinished(HangGuardMs);
    }
}
