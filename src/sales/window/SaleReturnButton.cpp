/*
 * Answers the questions that the return rules in returns_ put to their host. A button press goes
 * into returns_, which calls back through the SalesReturnHost methods for the fiscal rule, the
 * state of the API and the windows. Both api_ and windows_ may be null, and the methods that use
 * them then give a fallback answer.
 */
#include "sales/window/SaleReturnButton.h"

#include "fiscal/Certification.h"
#include "frame/config/IniAccess.h"
#include "frame/data/ApiFacade.h"
#include "sales/window/ReturnWindows.h"

// returns_ is handed *this while the object is still being built. It is declared last, so the
// other members are already set when it is constructed and still there when it is destroyed.
SaleReturnButton::SaleReturnButton(Ordre& ordre, Prompter& prompter, const TCertificationHelper& fiscalRules,
                                   IApiFacade* api, SalesReturnSettings settings,
                                   SaleReturnButtonScreen screen, IReturnWindows* windows)
    : fiscalRules_(fiscalRules)
    , api_(api)
    , windows_(windows)
    , screen_(std::move(screen))
    , returns_(ordre, *this, prompter, settings)
{}

SalesReturnSettings SaleReturnButton::readSettings(const IniAccess& ini, const QString& In_Navn,
                                                   bool CanReturnCashIfPaidWithCreditSlip)
{
    const QString general = QStringLiteral("General");
    SalesReturnSettings s;
    // Without the keys, return by receipt number is off, product order return is on, and the third
    // default depends on the shop's name. The credit slip rule is not read here but passed in.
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

// Stricter than LumoraApiConfigured(): an API that is set up but reports itself unavailable gives
// true there and false here.
bool SaleReturnButton::LumoraApiAvailable() const
{
    return api_ && api_->Available();
}

TReturnMethod SaleReturnButton::ChooseReturnMethod(bool byReceiptEnabled, bool byProductOrderOffered)
{
    return windows_ ? windows_->ChooseReturnMethod(byReceiptEnabled, byProductOrderOffered) : rmManual;
}

std::optional<OriginalSale> SaleReturnButton::ReturnFromReceiptDialog()
{
    return windows_ ? windows_->ReturnFromReceipt() : std::nullopt;
}

std::optional<ProductOrderReturn> SaleReturnButton::ProductOrderReturnDialog()
{
    return windows_ ? windows_->ReturnFromProductOrder() : std::nullopt;
}
