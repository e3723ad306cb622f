#include "frame/db/ErrorReporter.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "frame/Prompter.h"

namespace db {

void ShowAndLogErrors::report(const QStringList& descriptions)
{
    for (const QString& description : descriptions)
        prompter_.showMessage(description, TMsgDlgType::mtConfirmation);
    for (const QString& description : descriptions)
        log_.AddToLogFile(description);
}

void LogErrorsOnly::report(const QStringList& descriptions)
{
    for (const QString& description : descriptions)
        log_.AddToLogFile(description);
}

void CheckAndReportADOError(Connection& connection, bool abortOnErrors)
{
    if (CheckAndReportADOError(connection) > 0 && abortOnErrors)
        throw EAbort();
}

int CheckAndReportADOError(Connection& connection)
{
    const QStringList entries = connection.messages();
    if (entries.isEmpty())
        return 0;
    if (connection.reporter())
        connection.reporter()->report(entries);
    else
        qWarning("%s", qUtf8Printable(entries.join(QLatin1Char('\n'))));
    return int(entries.size());
}

} // namespace db
