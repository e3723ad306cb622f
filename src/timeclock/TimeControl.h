#pragma once

#include <optional>
#include <QDateTime>
#include <QStringList>

namespace db {
class Connection;
}

// What must be settled before a period's time list holds: days of the work plan without stamps, and stamps
// neither approved nor rejected. Stand-ins ("VIKAR" in the name) are not held to it.
QStringList TimeControlFindings(db::Connection& connection, const std::optional<QString>& An_IdFilter,
                                const QDateTime& from, const QDateTime& to);
