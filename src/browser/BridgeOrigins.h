#pragma once

#include <QStringList>
#include <QUrl>

// The pages that may reach the till: those whose origin is that of one of the till's own addresses (the
// back office, the intranet start page, the command buttons). Any other page could otherwise start an
// order payment or type into the till.
class BridgeOrigins
{
public:
    BridgeOrigins() = default;
    // Addresses that hold no host are left out; placeholders in the path do not matter.
    explicit BridgeOrigins(const QStringList& addresses);

    bool Allows(const QUrl& address) const;
    // "scheme://host[:port]" of each, as a page's location.origin names it.
    const QStringList& Origins() const { return origins_; }

private:
    QStringList origins_;
};
