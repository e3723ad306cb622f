/*
 * Decides which country's fiscal rules a till follows and refuses actions those rules forbid.
 * Setup() must run first: it stores the devices, the identity numbers and the country that the
 * checks read afterwards, and until then the country is certNone. The checks refuse by raising,
 * except CheckCanChangeItemName(), which returns its text. For a Swedish till that is not exempt,
 * starting and saving an order both ask the control unit for its status, and a good answer
 * refreshes the stored control unit ids.
 */
#include "fiscal/Certification.h"

#include "fiscal/ControlUnitClient.h"
#include "frame/Exception.h"

namespace {

const QString apiUnavailable = QStringLiteral("Lumora.Api er ikke tilgjengelig. Kan ikke fortsette");
// In milliseconds: a status request may wait up to 30 seconds.
constexpr int statusWaitMs = 30000;

} // namespace

TCertificationType TCertification::FromSettings(const QString& IN_LA_ID, const TNullable<QString>& IN_VU_ID)
{
    // Only the country code is upper-cased: " se " with "SEK" gives Sweden, while "SE" without a
    // currency gives Norway. A currency that is present but blank does not count as missing, so
    // the country code decides.
    const QString land = IN_LA_ID.toUpper().trimmed();
    if (!IN_VU_ID.HasValue() || IN_VU_ID.Value().trimmed() == QLatin1String("NOK") ||
        land == QLatin1String("NO"))
        return TCertificationType::certNorway;
    if (land == QLatin1String("SE"))
        return TCertificationType::certSweden;
    if (land == QLatin1String("FI"))
        return TCertificationType::certFinland;
    if (land == QLatin1String("EE"))
        return TCertificationType::certEstonia;
    return TCertificationType::certNone;
}

void TCertificationHelper::Setup(TCertification& certification, const CertificationSettings& settings,
                                 IControlUnitClient* api, IFiscalHardware* hardware)
{
    Api = api;
    Hardware = hardware;
    PosId = settings.IN_KASSENR.trimmed();
    DepartmentId = settings.IN_AVDNR.trimmed();
    OrganisationNumber = settings.IN_ORGNR.trimmed();
    certification.CertificationType = TCertification::FromSettings(settings.IN_LA_ID, settings.IN_VU_ID);
    // Kept as a pointer, so the caller's object must outlive this helper, and later changes to it
    // take effect at once.
    Certification = &certification;
    ExemptOrganisationNumbers = settings.exemptOrganisationNumbers;
    // Has to come after the organisation number and the exemption list are stored, because
    // IsTaxSwedenControlUnitExempt() compares those two.
    TaxSwedenControlUnitExempt =
        settings.IN_NAVN.left(6).toUpper() == QLatin1String("VARDUN") || IsTaxSwedenControlUnitExempt();
}

TCertificationType TCertificationHelper::country() const
{
    return Certification ? Certification->CertificationType : TCertificationType::certNone;
}

bool TCertificationHelper::IsGreenGateNeeded() const
{
    return country() == TCertificationType::certSweden && !TaxSwedenControlUnitExempt;
}

void TCertificationHelper::CheckCanStartOrder()
{
    if (IsGreenGateNeeded())
        CheckGreenGateAvailable(false);
}

void TCertificationHelper::CheckCanSaveOrder()
{
    if (IsGreenGateNeeded())
        CheckGreenGateAvailable(false);
    // The drawer rule is skipped for a cashless till and when no receipt printer is present;
    // otherwise every state but closed refuses the save.
    if (!CashLess && country() == TCertificationType::certNorway && Hardware &&
        Hardware->HasReceiptPrinter() && Hardware->GetDrawerState() != TDrawerState::drawerStateClosed)
        throw Exception(QStringLiteral(
            "Kan ikke fullføre fordi kasseskuffen er åpen eller kvitteringsskriver er ikke klar"));
}

bool TCertificationHelper::CheckCanChangeItemName(QString& AMessage) const
{
    AMessage.clear();
    if (!countrySet())
        return true;
    AMessage = FormatCertificationMessage(QStringLiteral("Det er ikke lov å endre teksten på varen"),
                                          TCertificationType::certNorway, QStringLiteral("§ 2-6 (3)"));
    return false;
}

void TCertificationHelper::CheckCanPrintReceiptCopy() const
{
    if (countrySet())
        DisplayMessage(QStringLiteral("Det er ikke lov å skrive ut kopi mer enn èn kopi."),
                       TCertificationType::certNorway, QStringLiteral("§ 2-6 (4)"));
}

bool TCertificationHelper::IsOfferModuleAvailable() const
{
    return country() == TCertificationType::certNone || country() == TCertificationType::certNorway;
}

bool TCertificationHelper::CanCompleteSaleWithoutReceipt() const
{
    return country() != TCertificationType::certNorway;
}

bool TCertificationHelper::IsTaxSwedenControlUnitExempt() const
{
    // Whole entries are compared, so a number stored without the hyphen does not match one listed
    // with it.
    return ExemptOrganisationNumbers.contains(OrganisationNumber, Qt::CaseInsensitive);
}

QString TCertificationHelper::FormatCertificationMessage(const QString& AMessage,
                                                         TCertificationType ACertificationType,
                                                         const QString& AParagraph)
{
    const QString source = ACertificationType == TCertificationType::certNorway
                               ? QStringLiteral("Kassasystemforskrifta")
                               : QStringLiteral("LumoraPOS begrensning");
    // One arg() call fills all three places at once, so a "%1" inside the message stays as it is.
    return QStringLiteral("%1 (%2 : %3)").arg(AMessage, source, AParagraph);
}

void TCertificationHelper::DisplayMessage(const QString& AMessage, TCertificationType ACertificationType,
                                          const QString& AParagraph)
{
    throw Exception(FormatCertificationMessage(AMessage, ACertificationType, AParagraph));
}

void TCertificationHelper::CheckApiAvailable(bool MustBeAvailable)
{
    if (!Api)
        throw Exception(apiUnavailable);
    try {
        // This only starts a check; Available() below reports the last completed one. With
        // MustBeAvailable false a failed start is ignored and that result decides alone.
        Api->StartCheckAvailable();
    } catch (const Exception& e) {
        if (MustBeAvailable)
            throw Exception(apiUnavailable + QStringLiteral(". ") + e.message());
    }
    if (!Api->Available())
        throw Exception(apiUnavailable);
}

void TCertificationHelper::CheckGreenGateAvailable(bool)
{
    CheckApiAvailable(!TaxSwedenControlUnitExempt);
    const IapiCheckStatusResponse reply =
        Api->CheckStatus(GreenGateCheckStatusRequest(DepartmentId, PosId, OrganisationNumber), statusWaitMs);
    // A null reply is refused like an unsuccessful one, and the ids from an earlier check then
    // stay unchanged.
    if (!reply || !reply->Success)
        throw Exception(QStringLiteral("GreenGate/CleanCash er ikke tilgjengelig (%1). Kan ikke fortsette")
                            .arg(reply ? reply->Message.GetValueOrDefault() : QString()));
    TaxSwedenPosId = reply->TaxSwedenPosId.GetValueOrDefault();
    TaxSwedenUnitId = reply->TaxSwedenUnitId.GetValueOrDefault();
}
