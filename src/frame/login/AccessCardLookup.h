#pragma once

#include <QString>

// Turns a scanned access card into the employee number it belongs to.
class IAccessCardLookup
{
public:
    virtual ~IAccessCardLookup() = default;
    // Empty for an unknown or inactive card, and for an extra card that is not registered (unless
    // IgnoreExtraCard).
    virtual QString GetAn_IdFromAk_Id(const QString& Ak_Id, bool IgnoreExtraCard) = 0;
};
