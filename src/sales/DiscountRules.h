#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "sales/LookupSettings.h"
#include "sales/SaleServices.h"

#include <functional>
#include <optional>

class Ordre;
class Prompter;
class IProductCatalogue;
class IFindItemScreen;

// part × 100 / whole as a percentage, unrounded (to millionths).
Percent ratioPercent(Money part, Money whole);

// The back office's discount procedure for one line; none when it has no discount. Raises on failure.
class IBackOfficeDiscount
{
public:
    virtual ~IBackOfficeDiscount() = default;
    virtual std::optional<Percent> GetLumoraDiscount(qint64 Ku_Id, const QString& Ra_Id, const QString& An_Id,
                                                     const QString& Va_Id, Money total, bool retailPrice) = 0;
};

// The journal entry of a given line discount.
class IDiscountJournal
{
public:
    virtual ~IDiscountJournal() = default;
    virtual void LineDiscountApplied(const QString& remark, const QString& An_Id) = 0;
};

// The sub-total dialog "Total rabatt": the percentage and whether the "Subtotal" tab was used.
struct SubTotalChoice
{
    bool subTotalTab = true;
    Percent discount;
};

class ISubTotalDialog
{
public:
    virtual ~ISubTotalDialog() = default;
    virtual std::optional<SubTotalChoice> Execute(Money total, Money subTotalAfter, Money subTotalBefore) = 0;
};

struct DiscountServices
{
    IProductCatalogue& catalogue;
    IFindItemScreen& screen;
    IDiscountJournal& journal;
    Prompter& prompter;
    IBackOfficeDiscount* backOffice = nullptr; // absent without Lumora.UDL
    ISubTotalDialog* subTotalDialog = nullptr;
};

// Every percentage a line's discount gets: the automatic rules and the clerk's discount actions. Every
// action is bounded by the line's maximum and the clerk's maximum; the special products take no discount.
class DiscountRules final : public ISaleDiscountRules
{
public:
    DiscountRules(DiscountServices services, LookupSettings settings);
    // The receipt is made with these rules, so it is bound afterwards.
    void attach(Ordre& ordre) { ordre_ = &ordre; }

    void ApplyDiscount(bool CurrentLineOnly) override;

    // The current line is one the clerk's discounts refuse (a special product's): raises its refusal.
    void RefuseSpecialLine();
    // "Rabatt" on the current line or on all lines; a reason above 0 is kept on the current line.
    void LineDiscount(Percent S, bool allLines, qint64 reasonId = -1);
    // "Kronerabatt": the amount spread over the receipt as one percentage.
    void AmountDiscount(Money S);
    Money GetDiscountableTotal();
    void ApplyPercentToAllLines(Money A, Money S);
    // The discount buttons: 30, 50 or 70 %, or "2 for 1".
    void DiscountButton(int percent);
    void TwoForOneButton();
    // A discount special button's percentage on the line being added: none on the special products, and
    // beyond the line's or the clerk's maximum the clerk is told why the line keeps its own.
    bool ButtonDiscountAllowed(Percent S);

    Money GetSubTotalAmount(bool BeforeDiscount);
    void ApplySubTotalDiscount(int Group, Percent Discount);
    bool AskSubTotalDiscount();
    void Subtotal();

    Percent An_Maks_Rabatt = Percent::fromWhole(100);
    // The price offers, run at the end of every pass.
    std::function<void()> OffersAfterPass;
    QString An_Id;
    // A discount special button is down: its percentage stands for the next line.
    std::function<bool()> IsDiscountButtonActive;

private:
    bool isSpecialLine();
    void checkClerkMaximum(Percent S);
    bool withinLineMaximum(Percent S);
    void checkLineMaximum(Percent S);
    void discountLine();
    void giveLineDiscount(Percent S);
    void journal();
    template <typename Visit> void eachLine(Visit visit);

    DiscountServices s_;
    LookupSettings settings_;
    Ordre* ordre_ = nullptr;
    bool changed_ = false;
    bool backOfficeFailed_ = false;
};
