/*
 * Runs a Python script as the server, takes the port from the line handed back at its start, and
 * shares a record file with it in a temporary folder.
 */
#include "NotifyPeer.h"

#include <QDir>
#include <QFile>

QString NotifyPeer::recordFile() const
{
    return QDir(folder_.path()).filePath(QStringLiteral("requests.txt"));
}

bool NotifyPeer::start()
{
    QByteArray listening;
    if (!server_.start(QStringLiteral("python3"),
                       {QStringLiteral(LUMORA_NOTIFY_PEER_SCRIPT), QStringLiteral("--record"), recordFile()},
                       &listening)) {
        qWarning("%s", qPrintable(server_.error()));
        return false;
    }
    const QList<QByteArray> words = listening.split(' ');
    // A missing or non-numeric second word gives 0, which counts as a failed start.
    port_ = quint16(words.value(1).toUInt());
    return port_ != 0;
}

QString NotifyPeer::baseUrl(int status) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2/").arg(port_).arg(status);
}

QStringList NotifyPeer::requests() const
{
    QFile file(recordFile());
    // No file, as after forget(), reads as no requests.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void NotifyPeer::forget()
{
    QFile::remove(recordFile());
}
