/*
 * Reads Linux's /proc texts and formats four memory figures from them; Text does the work on given
 * texts, and Now feeds it the live ones.
 */
#include "browser/MemoryInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A "Name:   1234 kB" line of a kernel status text, in kibibytes; 0 when missing.
qint64 kibibytes(const QString& text, const QString& name)
{
    // Multiline mode lets ^ match at each line's start, not just the text's.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+)").arg(name),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1).toLongLong();
}

QString contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

namespace MemoryInfo {

QString Text(const QString& processStatus, const QString& machineMemory)
{
    const qint64 used = kibibytes(processStatus, QStringLiteral("VmRSS"));
    const qint64 total = kibibytes(machineMemory, QStringLiteral("MemTotal"));
    const qint64 available = kibibytes(machineMemory, QStringLiteral("MemAvailable"));
    // A total of 8000 with 2000 available gives 6000 * 100 / 8000 = 75. The test avoids dividing
    // by zero when the text could not be read.
    const qint64 load = total > 0 ? (total - available) * 100 / total : 0;
    return QStringLiteral("Total memory used by this application : %1 Mb\nTotal system memory : %2 Mb\n"
                          "Available physical memory : %3 Mb\nMemory load : %4 %")
        .arg(used / 1024)
        .arg(total / 1024)
        .arg(available / 1024)
        .arg(load);
}

QString Now()
{
    return Text(contents(QStringLiteral("/proc/self/status")), contents(QStringLiteral("/proc/meminfo")));
}

} // namespace MemoryInfo
