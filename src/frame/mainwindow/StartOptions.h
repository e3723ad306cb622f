#pragma once

#include <QStringList>

// The command-line arguments the till knows, in any case; others are ignored.
struct StartOptions
{
    bool ResetDB = false;     // "resetdb": empty the database after a question
    bool RemoveFiles = false; // "removefiles": delete receipt files and logs older than a year

    // The arguments after the program's own name.
    static StartOptions Parse(const QStringList& arguments)
    {
        StartOptions options;
        for (const QString& argument : arguments) {
            const QString word = argument.toLower();
            options.ResetDB = options.ResetDB || word == QLatin1String("resetdb");
            options.RemoveFiles = options.RemoveFiles || word == QLatin1String("removefiles");
        }
        return options;
    }
};
