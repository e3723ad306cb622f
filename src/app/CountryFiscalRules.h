#pragma once

#include "fiscal/Certification.h"
#include "frame/mainwindow/FiscalRules.h"

#include <memory>
#include <QStringList>

// The main window's fiscal rules: the fiscal library's rules of the shop's country, reaching the Swedish
// control unit through the back office and the drawer through the device manager.
class CountryFiscalRules final : public IFiscalRules
{
public:
    // The organisation numbers exempt from the Swedish control unit, written "NNNNNN-NNNN".
    explicit CountryFiscalRules(QStringList exemptOrganisationNumbers = {});
    ~CountryFiscalRules() override;
    CountryFiscalRules(const CountryFiscalRules&) = delete;
    CountryFiscalRules& operator=(const CountryFiscalRules&) = delete;

    // A facade that is not the back-office client leaves the rules without a control unit.
    void SetApi(IApiFacade* api) override;
    void SetShopIdentity(const QString& departmentId, const QString& posId,
                         const QString& organisationNumber) override;
    void SetHardware(IHardware* hardware) override;
    void SetCashLess(bool cashLess) override { helper_.CashLess = cashLess; }
    void SetUp(const ISettingsRow& settings) override;

    void CheckCanStartOrder() override { helper_.CheckCanStartOrder(); }
    bool QuotesAllowed() const override { return helper_.IsOfferModuleAvailable(); }
    bool CountryRulesApply() const override { return country() != TCertificationType::certNone; }

    bool Swedish() const override { return country() == TCertificationType::certSweden; }
    bool IsGreenGateNeeded() const override { return helper_.IsGreenGateNeeded(); }
    void CheckGreenGateAvailable(bool ASilent) override { helper_.CheckGreenGateAvailable(ASilent); }
    QString TaxSwedenPosId() const override { return helper_.TaxSwedenPosId; }
    QString TaxSwedenUnitId() const override { return helper_.TaxSwedenUnitId; }

private:
    TCertificationType country() const { return certification_.CertificationType; }

    TCertification certification_;
    TCertificationHelper helper_;
    std::unique_ptr<IControlUnitClient> controlUnit_;
    std::unique_ptr<IFiscalHardware> drawer_;
};
