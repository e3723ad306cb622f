#pragma once

#include "customers/CustomerLoyalty.h"
#include "customers/StickyStreet.h"
#include "customers/StickyStreetDebugWindow.h"
#include "sales/CustomerChoice.h"

#include <memory>

class IniAccess;
class Prompter;

// The program's one loyalty-service client ("StickyStreet"/"Enabled") as the sale, the customer search and
// the new customer use it: balances on choice, the customer's data sent, the purchase recorded.
class ProgramLoyalty final : public ILoyaltyService, public ICustomerLoyalty
{
public:
    ProgramLoyalty(std::unique_ptr<TStickyStreet> client, Prompter& prompter);
    // The service as the ini file sets it up; none when it is off.
    static std::shared_ptr<ProgramLoyalty> FromIni(const IniAccess& ini, Prompter& prompter);

    TStickyStreet& client() { return *client_; }
    // The debug window of "StickyStreet"/"DebugWebBrowser"; none without it.
    TfrmStickyStreetDebug* debugWindow() const { return debug_.get(); }

    LoyaltyBalance GetCampaignInfo(const QString& cardNumber) override;
    bool Enabled() const override { return true; }
    // "Lojale kunder" with the member's reply for the phone number.
    void ShowMemberInfo(const QString& phone) override;
    void CustomerChosen(const QVariantMap& row) override;
    void Enrol(const QVariantMap& customer) override;
    // The purchase of a paid receipt with a member code; the sale is complete, so errors are dropped.
    void RecordPurchase(const QString& code, Money total);

private:
    void send(const QVariantMap& values);

    std::unique_ptr<TStickyStreet> client_;
    Prompter& prompter_;
    std::unique_ptr<TfrmStickyStreetDebug> debug_;
};
