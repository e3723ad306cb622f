// Logs a number of events to a daily file (and, when given, a log server) and ends without any clean-up of
// its own: the global logger must still write every event before the process is gone.
//   lumora_log_exit_probe <log file> <events> [log server address]
#include "frame/log/LoggingSetup.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    ConfigureLogging(QStringLiteral("probe"), IniReader(), arguments[1], arguments.value(3));
    const int events = arguments[2].toInt();
    for (int i = 0; i < events; ++i)
        Logger().LogInformation(QStringLiteral("Event {N}"), {i});
    return 0;
}
