#pragma once

#include <QString>

namespace db {
class Connection;
}

// An employee stamps at the till only through a pay profile that allows it: one without a profile, or whose
// profile has bit 0 of TP_STEMPLINGSREGEL set, may not.
bool MayStamp(db::Connection& connection, const QString& An_Id);
