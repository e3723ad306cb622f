/*
 * Answers the quote and exemption questions from fields that others fill in beforehand. The
 * certification is read through a pointer at each question, so a change in the rules object shows
 * in the next answer.
 */
#include "frame/fiscalsetup/CertificationHelper.h"

TCertificationHelper::TCertificationHelper(QStringList exemptOrganisationNumbers)
    : exemptOrganisationNumbers_(std::move(exemptOrganisationNumbers))
{}

void TCertificationHelper::SetShopIdentity(const QString& departmentId, const QString& posId,
                                           const QString& organisationNumber)
{
    fDepartmentId = departmentId;
    fPosId = posId;
    fOrganisationNumber = organisationNumber;
}

TCertificationType TCertificationHelper::CertificationType() const
{
    return fCertification ? fCertification->fCertificationType : TCertificationType::certNone;
}

bool TCertificationHelper::IsOfferModuleAvailable() const
{
    switch (CertificationType()) {
    case TCertificationType::certNone:
    case TCertificationType::certNorway:
        return true;
    case TCertificationType::certSweden:
    case TCertificationType::certFinland:
    case TCertificationType::certEstonia:
        return false;
    }
    // Reached only by a value outside the enumerators.
    return true;
}

bool TCertificationHelper::IsTaxSwedenControlUnitExempt() const
{
    // An entry must match in full, hyphen included; with the default empty list no number is
    // exempt.
    return exemptOrganisationNumbers_.contains(fOrganisationNumber, Qt::CaseInsensitive);
}

void TCertificationHelper::CheckGreenGateAvailable(bool) {}
