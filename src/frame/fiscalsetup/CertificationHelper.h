#pragma once

#include "frame/actions/SaleStartRules.h"
#include "frame/data/CertificationSetup.h"
#include "frame/fiscalsetup/Certification.h"

#include <QString>
#include <QStringList>

class IApiFacade;
class IHardware;

// The fiscal rules the sales, payment and settlement screens ask whether an action is allowed. This till
// has no client of the Swedish control unit, so the control-unit check reports nothing and a sale is never
// refused here. Callers read and write the fields directly; the helper owns none of what they point to.
class TCertificationHelper final : public ICertificationSetup, public IOrderStartCheck
{
public:
    // The organisation numbers exempt from the Swedish control unit, written "NNNNNN-NNNN".
    explicit TCertificationHelper(QStringList exemptOrganisationNumbers = {});

    TCertification* fCertification = nullptr;
    IHardware* fHardware = nullptr;
    IApiFacade* fApi = nullptr;
    QString fPosId;
    QString fDepartmentId;
    QString fOrganisationNumber;
    bool fTaxSwedenControlUnitExempt = false;
    bool fCashLess = false;
    // The till and the unit as the Swedish control unit knows them; empty until a check fills them.
    QString fTaxSwedenPosId;
    QString fTaxSwedenUnitId;

    void SetApi(IApiFacade* api) override { fApi = api; }
    void SetShopIdentity(const QString& departmentId, const QString& posId,
                         const QString& organisationNumber) override;

    // certNone while no rules object is set.
    TCertificationType CertificationType() const;

    void CheckCanStartOrder() override {}
    // Quotes are not allowed under the Swedish, Finnish and Estonian rules.
    bool IsOfferModuleAvailable() const;
    // The whole organisation number, in any case, is on the exempt list.
    bool IsTaxSwedenControlUnitExempt() const;
    // Without a control-unit client the ids stay as they are.
    void CheckGreenGateAvailable(bool ASilent);

private:
    QStringList exemptOrganisationNumbers_;
};
