#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/OfferSource.h"

#include <functional>

class IniAccess;
class Ordre;
class Prompter;

// Section "Oculos" of the ini file and the sales screen's pricing mode.
struct PriceOfferSettings
{
    bool OculosEnabled = false;
    int OculosParseMethod = 1; // coupons are calculated here only with 2
    bool UseRetailPriceAndDiscount = false;

    static PriceOfferSettings read(const IniAccess& ini);
};

// Member coupons (calculation methods 0 to 3) and two-for-one offers (method 4) on the receipt's lines.
// Both run after every discount pass, coupons first.
class PriceOffers
{
public:
    PriceOffers(Ordre& ordre, IOfferSource& offers, Prompter& prompter, PriceOfferSettings settings,
                std::function<Percent()> clerkMaximum);

    // Asked once, when the screen is made.
    void DetectTwoForOne() { TwoForOneIsActive = offers_.IsTwoForOneActive(); }

    void AddCoupon(const QString& Id, qint64 Pr_Id, const QString& Ra_Id, const QString& Beskrivelse,
                   Quantity useCount);
    void ClearCoupons();
    void ResetCouponUse();
    void ReleaseLineCoupons(qint64 Ol_Id);
    // Splits the current line into lines of quantity 1 and a remainder; false when it may not be split.
    bool SplitLineIntoUnits();

    void ApplyCouponOffers();
    void ApplyTwoForOne();
    // Both, in their order.
    void Apply();

    bool IsApplyingPristilbud = false;
    bool TwoForOneIsActive = false;

private:
    // One line of the receipt joined with one line of a coupon's offer.
    struct OfferRow
    {
        QString Va_Id;
        qint64 Pr_Id = 0;
        qint64 Ol_Id = 0;
        int Pr_Beregningsmetode = 0;
        TNullable<Money> Pl_Pris;
        Percent Pr_Fast_Rabatt;
        Money Pris;
    };
    struct BongLine
    {
        qint64 Ol_Id = 0;
        QString Va_Id;
        Money Pris;
    };

    bool CalculatePristilbud(const QList<OfferRow>& rows);
    QList<OfferRow> couponRows(const QList<BongLine>& bong);
    bool takesPartInOffers();
    bool hasCouponUse(qint64 Ol_Id);
    bool locateLine(qint64 Ol_Id);
    bool locateCoupon(qint64 Pr_Id);
    bool couponUsable(qint64 Pr_Id);
    void useCoupon(qint64 Ol_Id);
    Percent capped(Percent rate);
    Money presentReduction();
    void splitForTwoForOne();

    Ordre& ordre_;
    IOfferSource& offers_;
    Prompter& prompter_;
    PriceOfferSettings settings_;
    std::function<Percent()> clerkMaximum_;
};
