/*
 * Fills the helper from the settings row and then asks that same helper about exemption and
 * quotes, so the identity and the certification must be in place before the questions.
 */
#include "frame/fiscalsetup/FiscalRulesSetup.h"

#include "frame/actions/SaleStartRules.h"
#include "frame/fiscalsetup/CertificationChoice.h"
#include "frame/fiscalsetup/CertificationHelper.h"

void FiscalRulesSetup::Apply(const ISettingsRow& settings, IApiFacade* api, IHardware* hardware,
                             const std::function<void()>& hideQuoteAction)
{
    helper_.fApi = api;
    helper_.fHardware = hardware;
    helper_.fPosId = settings.Trimmed(QStringLiteral("IN_KASSENR"));
    helper_.fDepartmentId = settings.Trimmed(QStringLiteral("IN_AVDNR"));
    helper_.fOrganisationNumber = settings.Trimmed(QStringLiteral("IN_ORGNR"));

    certification_.fCertificationType = CertificationChoice::TypeFor(settings);
    // The helper keeps this pointer, so the certification object must outlive its use there.
    helper_.fCertification = &certification_;

    // Reads fOrganisationNumber, set above, unless the name already exempts the shop.
    helper_.fTaxSwedenControlUnitExempt = CertificationChoice::NameExemptsFromControlUnit(
                                              settings.Value(QStringLiteral("IN_NAVN")).toString()) ||
                                          helper_.IsTaxSwedenControlUnitExempt();

    if (!helper_.IsOfferModuleAvailable() && hideQuoteAction)
        hideQuoteAction();
}
