#pragma once

#include <optional>
#include <QString>

// An intranet address marked "?kasseinfo=true" is turned into the redirect page's address carrying the
// department and till number.
namespace KasseinfoRedirect {

// None for an address without the mark.
std::optional<QString> Rewrite(const QString& address, const QString& avdNr, const QString& kasseNr);

} // namespace KasseinfoRedirect
