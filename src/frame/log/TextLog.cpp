/*
 * Appends time-stamped lines to one text file. Both public calls take the mutex and then use
 * append, which relies on the caller holding it and opens and closes the file for each line.
 */
#include "frame/log/TextLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

TextLog::TextLog(const QString& logFolder, const Clock& clock)
    : clock_(clock)
    , logFilename_(
          QDir(logFolder).filePath(clock.now().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt")))
{}

int TextLog::LogLevel() const
{
    QMutexLocker lock(&mutex_);
    return logLevel_;
}

void TextLog::setLogLevel(int level)
{
    QMutexLocker lock(&mutex_);
    logLevel_ = level;
}

void TextLog::AddToLogFile(const QString& AMessage)
{
    // Threads log too; one at a time keeps their lines whole.
    QMutexLocker lock(&mutex_);
    if (logLevel_ < 0)
        return;
    append(AMessage);
}

void TextLog::AddToLogFileAlways(const QString& AMessage)
{
    QMutexLocker lock(&mutex_);
    append(AMessage);
}

void TextLog::append(const QString& AMessage)
{
    QFile file(logFilename_);
    // A file that cannot be opened loses the line without a sign to the caller.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Both texts go in through a single arg call, so a "%1" inside the message is kept as it
    // stands.
    const QString line = QStringLiteral("%1  : %2\r\n")
                             .arg(clock_.now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), AMessage);
    file.write(line.toUtf8());
}
