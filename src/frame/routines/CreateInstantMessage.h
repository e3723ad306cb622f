#pragma once

#include "frame/Clock.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace routines {

// Stores an incoming instant message (type 3), sent and received now and not read, with a number from
// the series "ME_ID"; returns that number. Title, addressee and sender are cut to 100, 255 and 255
// characters.
int CreateInstantMessage(db::Connection& connection, const QString& Title, const QString& To,
                         const QString& From, const QString& Message,
                         std::optional<int> Priority = std::nullopt,
                         const std::optional<QDateTime>& ExpiryTime = std::nullopt,
                         std::optional<int> DisplayOptions = std::nullopt,
                         const Clock& clock = SystemClock::instance());

} // namespace routines
