#pragma once

#include "sales/SalesReturns.h"

#include <functional>

class IApiFacade;
class IReturnWindows;
class IniAccess;
class TCertificationHelper;

// What the return button reaches of its sales screen.
struct SaleReturnButtonScreen
{
    // The toggle's state, red text while down.
    std::function<void(bool down)> setDown;
    std::function<void(Quantity quantity)> setKeypadQuantity;
    // The product lookup with a return reason (-1: ask when the rules need one).
    std::function<void(const QString& Va_Id, qint64 Return_Gr_Id)> findItem;
    std::function<qint64()> lastUsedReturnReason;
    std::function<void()> focusProductField;
};

// The sales screen's toggle "Retur" over the returns' rules. Without the returns' windows every return is
// keyed by hand.
class SaleReturnButton final : private SalesReturnHost
{
public:
    SaleReturnButton(Ordre& ordre, Prompter& prompter, const TCertificationHelper& fiscalRules,
                     IApiFacade* api, SalesReturnSettings settings, SaleReturnButtonScreen screen,
                     IReturnWindows* windows = nullptr);

    // The keys of section "General", the shop's name choosing the default of "ReturnsToOriginEmployee".
    static SalesReturnSettings readSettings(const IniAccess& ini, const QString& In_Navn,
                                            bool CanReturnCashIfPaidWithCreditSlip);

    // The clerk pressed (down) or released the button; a refusal raises with its text.
    void sBtnReturnClick(bool down) { returns_.sBtnReturnClick(down); }
    bool CanReturnCash() const { return returns_.CanReturnCash(); }
    // "Ny kunde".
    void NewSale() { returns_.NewSale(); }

private:
    bool CanSellAndReturnOnSameOrder() const override;
    void SetReturnButtonDown(bool down) override { screen_.setDown(down); }
    TReturnMethod ChooseReturnMethod(bool byReceiptEnabled, bool byProductOrderOffered) override;
    std::optional<OriginalSale> ReturnFromReceiptDialog() override;
    std::optional<ProductOrderReturn> ProductOrderReturnDialog() override;
    bool LumoraApiConfigured() const override;
    bool LumoraApiAvailable() const override;
    void SetKeypadQuantity(Quantity quantity) override { screen_.setKeypadQuantity(quantity); }
    void FindItem(const QString& Va_Id, qint64 Return_Gr_Id) override
    {
        screen_.findItem(Va_Id, Return_Gr_Id);
    }
    qint64 LastUsedReturnReason() const override { return screen_.lastUsedReturnReason(); }
    void FocusProductField() override { screen_.focusProductField(); }

    const TCertificationHelper& fiscalRules_;
    IApiFacade* api_;
    IReturnWindows* windows_;
    SaleReturnButtonScreen screen_;
    SalesReturns returns_;
};
