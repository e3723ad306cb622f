#pragma once

#include "backoffice/model/BemberMessages.h"
#include "frame/Quantity.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>

class Ordre;
class Prompter;
class PriceOffers;

namespace db {
class Connection;
class MemTable;
} // namespace db

// One coupon of a member's automatic list, with the sale offer it is linked to.
struct OculosCoupon
{
    QString CouponId;
    Quantity UseCount;
    QString Description;
    qint64 OfferId = -1;
    int OfferTypeId = 0;
};

// The member the window "Lojale kunder" was closed on.
struct OculosMember
{
    QString OculosKundenr; // blank: none
    QString Telephone;
    QString VoyadoKundenr;
};

// The coupon the clerk picked among the member's coupons.
struct PickedCoupon
{
    QString Coupon_Id;
    qint64 Pr_Id = -1;
    QString Description;
    Quantity MaxUseCount;
};

// The member window of the coupon service, for one department.
class IOculosMemberWindow
{
public:
    virtual ~IOculosMemberWindow() = default;
    // Cancel is std::nullopt.
    virtual std::optional<OculosMember> Execute(const QString& telephone) = 0;
    virtual void RedeemBacklog() = 0;
    virtual QList<OculosCoupon> GetAutoCouponList(const QString& memberNumber) = 0;
    // The member's coupons offered against the receipt's coupon table; none when the clerk picked none.
    virtual std::optional<PickedCoupon> OculosCoupons(const QString& memberNumber, db::MemTable& coupons) = 0;
    virtual bool Redeem(const QString& couponId, const QString& memberNumber) = 0;
};

// The customer club's window "Bember Kundeklubb".
class IBemberWindow
{
public:
    virtual ~IBemberWindow() = default;
    // The apply-coupons reply when the window is confirmed; none otherwise. Raises on a failure.
    virtual std::optional<IapiBemberApiApplyCouponsResponse> Execute() = 0;
    // Confirms the reply's coupons; gives the member id the confirmation names.
    virtual QString ConfirmCoupons(const IapiBemberApiApplyCouponsResponse& reply) = 0;
};

struct LoyaltyServices
{
    Ordre& ordre;
    PriceOffers& offers;
    db::Connection& connection;
    Prompter& prompter;
    std::function<std::unique_ptr<IOculosMemberWindow>(const QString& department)> memberWindow;
    IBemberWindow* bember = nullptr; // absent unless "Bember"/"Enabled"
    // The main window's text log, written at its log level above 2.
    std::function<void(const QString& line)> textLog;
    int logLevel = 0;
    // Shows or hides the member mark on "Medlem".
    std::function<void(bool member)> showMemberMark;
};

struct LoyaltySettings
{
    bool OculosEnabled = false;
    int OculosParseMethod = 1;
    bool BemberEnabled = false;
};

// The member of the sale and the member's coupons: the buttons "Medlem" and "Kuponger", the coupons'
// redemption after payment, and the customer club's discount before and after it.
class LoyaltyMembers
{
public:
    LoyaltyMembers(LoyaltyServices services, LoyaltySettings settings);

    void GetAndSetOculosNo();
    void GetAndSetCoupons(IOculosMemberWindow* window = nullptr);
    void OculosFlagAsUsed();
    void ApplyBemberDiscount();
    void ConfirmBemberDiscount();

    void bbtnMedlemClick();
    void btnKupongerClick();

    const QString& BemberMemberId() const { return fBemberMemberId; }
    void SetBemberMemberId(const QString& id);
    const std::optional<IapiBemberApiApplyCouponsResponse>& BemberCoupons() const { return BemberCoupons_; }
    // A new receipt confirms no offer fetched for the one before it.
    void ForgetBemberCoupons() { BemberCoupons_.reset(); }

private:
    void trace(const QString& line);
    void ensureMemberCard(const QString& number);

    LoyaltyServices s_;
    LoyaltySettings settings_;
    QString fBemberMemberId;
    std::optional<IapiBemberApiApplyCouponsResponse> BemberCoupons_;
};
