#pragma once

#include "sales/LoyaltyMembers.h"
#include "sales/PriceOffers.h"
#include "sales/ShopOffers.h"

class DiscountRules;
class IniAccess;
struct SalesScreenLinks;

// The price offers of one sales screen and the member with its coupons: two-for-one and the coupon pass run
// at the end of every discount pass, the coupons are redeemed and confirmed after payment.
class SaleOffers
{
public:
    SaleOffers(Ordre& ordre, DiscountRules& discounts, db::Connection& connection, Prompter& prompter,
               const IniAccess& ini, bool useRetailPriceAndDiscount, const SalesScreenLinks& links,
               std::function<void(bool member)> showMemberMark, std::unique_ptr<IBemberWindow> bember);

    // Whether a two-for-one offer is valid is asked once, when the screen is made.
    void FormCreate() { offers_.DetectTwoForOne(); }

    PriceOffers& offers() { return offers_; }
    LoyaltyMembers& members() { return members_; }

private:
    // "Bember Kundeklubb"; none unless "Bember"/"Enabled".
    std::unique_ptr<IBemberWindow> bember_;
    ShopOffers source_;
    PriceOffers offers_;
    LoyaltyMembers members_;
};
