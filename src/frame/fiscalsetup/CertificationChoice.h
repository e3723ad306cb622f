#pragma once

#include "frame/fiscalsetup/Certification.h"

#include <QString>
#include <QVariant>

class ISettingsRow;

// Which country's fiscal rules the shop follows, from its settings row.
namespace CertificationChoice {

// Norwegian with the currency "NOK", without a currency or with the country "NO"; otherwise by the country
// "SE", "FI" or "EE"; none for any other.
TCertificationType TypeFor(const QVariant& inLaId, const QVariant& inVuId);
TCertificationType TypeFor(const ISettingsRow& settings);
// A shop whose name begins with "VARDUN" in any case is exempt from the Swedish control unit.
bool NameExemptsFromControlUnit(const QString& inNavn);

} // namespace CertificationChoice
