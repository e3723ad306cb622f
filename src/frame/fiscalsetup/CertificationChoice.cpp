/*
 * Maps the shop's country and currency to one set of fiscal rules by tests in a fixed order, where
 * the first match wins.
 */
#include "frame/fiscalsetup/CertificationChoice.h"

#include "frame/actions/SaleStartRules.h"

namespace CertificationChoice {

namespace {

QString withoutBlanks(const QVariant& value)
{
    return value.toString().remove(QLatin1Char(' '));
}

} // namespace

TCertificationType TypeFor(const QVariant& inLaId, const QVariant& inVuId)
{
    const QString country = withoutBlanks(inLaId).toUpper();
    // Norway is tested first, so "SE" with "NOK" gives Norway, while " se" with "SEK" gives
    // Sweden. The currency is compared with its case kept.
    if (inVuId.isNull() || withoutBlanks(inVuId) == QLatin1String("NOK") || country == QLatin1String("NO"))
        return TCertificationType::certNorway;
    if (country == QLatin1String("SE"))
        return TCertificationType::certSweden;
    if (country == QLatin1String("FI"))
        return TCertificationType::certFinland;
    if (country == QLatin1String("EE"))
        return TCertificationType::certEstonia;
    return TCertificationType::certNone;
}

TCertificationType TypeFor(const ISettingsRow& settings)
{
    return TypeFor(settings.Value(QStringLiteral("IN_LA_ID")), settings.Value(QStringLiteral("IN_VU_ID")));
}

bool NameExemptsFromControlUnit(const QString& inNavn)
{
    // A name shorter than six characters is compared whole and so never matches.
    return inNavn.left(6).toUpper() == QLatin1String("VARDUN");
}

} // namespace CertificationChoice
