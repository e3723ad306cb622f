#pragma once

class IniAccess;

namespace db {
class Connection;
}

// The till takes no cash: "General"/"CashLess", or tender 1 (cash) is switched off and no receipt that
// is not yet settled was paid with it.
namespace CashLessMode {

bool WorkOut(const IniAccess& ini, db::Connection& connection);

} // namespace CashLessMode
