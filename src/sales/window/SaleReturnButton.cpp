#include "sales/window/SaleReturnButton.h"

#include "fiscal/Certification.h"
#include "frame/config/IniAccess.h"
#include "frame/data/ApiFacade.h"

SaleReturnButton::SaleReturnButton(Ordre& ordre, Prompter& prompter, const TCertificationHelper& fiscalRules,
                                   IApiFacade* api, SalesReturnSettings settings,
                                   SaleReturnButtonScreen screen)
    : fiscalRules_(fiscalRules)
    , api_(api)
    , screen_(std::move(screen))
    , returns_(ordre, *this, prompter, settings)
{}

SalesReturnSettings SaleReturnButton::readSettings(const IniAccess& ini, const QString& In_Navn,
                                                   bool CanReturnCashIfPaidWithCreditSlip)
{
    const QString general = QStringLiteral("General");
    SalesReturnSettings s;
    s.EnableReturnByReceiptNo = ini.ReadBool(general, QStringLiteral("EnableReturnByReceiptNo"), false);
    s.EnableProductOrderReturn = ini.ReadBool(general, QStringLiteral("EnableProductOrderReturn"), true);
    s.ReturnsToOriginEmployee = ini.ReadBool(general, QStringLiteral("ReturnsToOriginEmployee"),
                                             SalesReturnSettings::ReturnsToOriginEmployeeDefault(In_Navn));
    s.CanReturnCashIfPaidWithCreditSlip = CanReturnCashIfPaidWithCreditSlip;
    return s;
}

bool SaleReturnButton::CanSellAndReturnOnSameOrder() const
{
    return fiscalRules_.CanSellAndReturnOnSameOrder();
}

bool SaleReturnButton::LumoraApiConfigured() const
{
    return api_ != nullptr;
}

bool SaleReturnButton::LumoraApiAvailable() const
{
    return api_ && api_->Available();
}
