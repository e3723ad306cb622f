/*
 * Runs a process synchronously with no standard input, and returns a default Result, which counts
 * as failed, when it does not start or end in time.
 */
#include "frame/SystemCommand.h"

#include <QProcess>

SystemCommand::Result SystemCommand::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Result result;
    // The limit applies to starting and to finishing separately, so a call can last longer than
    // timeoutMs.
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    return result;
}
