#pragma once

#include "frame/Clock.h"

#include <functional>
#include <QString>

class Prompter;
class ServiceControl;

namespace db {

// Points the outside backup agent's schedule file ("Schedules.xml") at the backup folder: the file in
// "<programFiles>/SQL Agent/", else the one beside the program. The agent's service "SQLAgent" is stopped
// while the file changes and started again afterwards. Returns true when the file was changed.
bool SetSQLAgentBackupFolder(const QString& folder, Prompter& prompter, ServiceControl& services,
                             const QString& programFiles = QStringLiteral("/opt"),
                             const Clock& clock = SystemClock::instance(),
                             const std::function<void(int)>& pause = {});

} // namespace db
