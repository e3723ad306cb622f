#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs one system program directly, without a shell, so no argument is ever read as shell syntax.
class SystemCommand
{
public:
    struct Result
    {
        bool finished = false; // started and ended by itself within the time allowed
        int exitCode = -1;
        QByteArray output; // standard output

        bool succeeded() const { return finished && exitCode == 0; }
    };

    static Result run(const QString& program, const QStringList& arguments, int timeoutMs = 15000);
};
