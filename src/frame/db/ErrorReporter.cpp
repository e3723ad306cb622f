/*
 * Passes the error entries of a connection on to its reporter and counts them. The reporters send
 * everything through reportWithDatabaseTexts, with report giving the same list for both of its
 * arguments. The connection picks the reporter, so callers only choose whether errors should end
 * their work.
 */
#include "frame/db/ErrorReporter.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "frame/Prompter.h"

namespace db {

void ShowAndLogErrors::report(const QStringList& descriptions)
{
    reportWithDatabaseTexts(descriptions, descriptions);
}

void ShowAndLogErrors::reportWithDatabaseTexts(const QStringList& descriptions,
                                               const QStringList& databaseTexts)
{
    for (const QString& description : descriptions)
        prompter_.showMessage(description, TMsgDlgType::mtConfirmation);
    for (const QString& text : databaseTexts)
        log_.AddToLogFile(text);
}

void LogErrorsOnly::report(const QStringList& descriptions)
{
    reportWithDatabaseTexts(descriptions, descriptions);
}

void LogErrorsOnly::reportWithDatabaseTexts(const QStringList& /*descriptions*/,
                                            const QStringList& databaseTexts)
{
    for (const QString& text : databaseTexts)
        log_.AddToLogFile(text);
}

void CheckAndReportADOError(Connection& connection, bool abortOnErrors)
{
    // The one-argument overload reports first, so the entries are already told when the abort is
    // raised.
    if (CheckAndReportADOError(connection) > 0 && abortOnErrors)
        throw EAbort();
}

int CheckAndReportADOError(Connection& connection)
{
    const QStringList entries = connection.messages();
    if (entries.isEmpty())
        return 0;
    // Without a reporter the database's texts become a single Qt warning, one entry per line.
    if (connection.reporter())
        connection.reporter()->reportWithDatabaseTexts(entries, connection.databaseTexts());
    else
        qWarning("%s", qUtf8Printable(connection.databaseTexts().join(QLatin1Char('\n'))));
    return int(entries.size());
}

} // namespace db
