#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole of a file a test reads back; empty when it is not there.
inline QByteArray fixtureFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a test's fixture file whole; one that cannot be written ends the run, as nothing after it holds.
inline void writeFixtureFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fixture");
    file.write(bytes);
}
