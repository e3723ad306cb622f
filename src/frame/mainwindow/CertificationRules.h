/*
 * Puts one interface in front of two member objects. Most calls go straight to the helper, and the
 * hardware and cash-less values are written into its fields; the certification object is only
 * handed out.
 */
#pragma once

#include "frame/fiscalsetup/Certification.h"
#include "frame/fiscalsetup/CertificationHelper.h"
#include "frame/mainwindow/FiscalRules.h"

// The main window's fiscal rules: the country's rules object and the helper the screens ask.
class CertificationRules final : public IFiscalRules
{
public:
    void SetApi(IApiFacade* api) override { helper_.SetApi(api); }
    void SetShopIdentity(const QString& departmentId, const QString& posId,
                         const QString& organisationNumber) override
    {
        helper_.SetShopIdentity(departmentId, posId, organisationNumber);
    }
    void SetHardware(IHardware* hardware) override { helper_.fHardware = hardware; }
    void SetCashLess(bool cashLess) override { helper_.fCashLess = cashLess; }
    void CheckCanStartOrder() override { helper_.CheckCanStartOrder(); }
    bool QuotesAllowed() const override { return helper_.IsOfferModuleAvailable(); }

    // Both references point into this object, so whoever keeps one must not outlive it.
    TCertification& Certification() override { return certification_; }
    TCertificationHelper& CertificationHelper() override { return helper_; }

private:
    TCertification certification_;
    TCertificationHelper helper_;
};
