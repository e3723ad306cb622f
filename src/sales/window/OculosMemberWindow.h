#pragma once

#include "customers/OculosCouponRedeemer.h"
#include "customers/OculosHttp.h"
#include "customers/OculosSettings.h"
#include "sales/LoyaltyMembers.h"

#include <memory>

class IniAccess;
class QWidget;
class TfrmLojaleKunderDlg;

// The coupon service's member window as the sale uses it: the member and coupon pages on one dialog, the
// member's automatic coupons and the redemptions, for one department.
class OculosMemberWindow final : public IOculosMemberWindow
{
public:
    struct Services
    {
        db::Connection& connection;
        const IniAccess& ini;
        Prompter& prompter;
        QString AvdNr;
        std::function<void(const QString& line)> textLog;
        int logLevel = 0;
        QWidget* parent = nullptr;
    };

    explicit OculosMemberWindow(Services services);
    ~OculosMemberWindow() override;

    std::optional<OculosMember> Execute(const QString& telephone) override;
    void RedeemBacklog() override;
    QList<OculosCoupon> GetAutoCouponList(const QString& memberNumber) override;
    std::optional<PickedCoupon> OculosCoupons(const QString& memberNumber, db::MemTable& coupons) override;
    bool Redeem(const QString& couponId, const QString& memberNumber) override;

private:
    TfrmLojaleKunderDlg& dialog();

    Services s_;
    OculosSettings settings_;
    OculosHttp http_;
    OculosCouponRedeemer redeemer_;
    std::unique_ptr<TfrmLojaleKunderDlg> dialog_;
};
