#pragma once

#include "payment/CardTerminals.h"
#include "sales/BemberData.h"
#include "sales/LoyaltyMembers.h"

#include <functional>
#include <memory>
#include <QString>

class IniAccess;
class Prompter;
class SaleClerk;
struct SalesScreenLinks;

// What one sales screen gives its customer club.
struct SaleBemberParts
{
    Ordre& ordre;
    const SaleClerk& clerk;
    db::Connection& connection;
    Prompter& prompter;
    const IniAccess& ini;
    const SalesScreenLinks& links;
    QString IN_VU_ID;
    CardTerminals terminals;
    // The main window's number series, for the terminal's request ids.
    std::function<qint64(const QString& series)> getId;
};

// "Bember Kundeklubb" of one sales screen: the member's discount before payment and its confirmation after,
// with the card token and the enrolment answer kept for the sale between them.
class SaleBember final : public IBemberWindow
{
public:
    // None unless "Bember"/"Enabled".
    static std::unique_ptr<IBemberWindow> ForScreen(const SaleBemberParts& parts);

    std::optional<IapiBemberApiApplyCouponsResponse> Execute() override;
    QString ConfirmCoupons(const IapiBemberApiApplyCouponsResponse& reply) override;

private:
    SaleBember(const SaleBemberParts& parts, std::optional<TdmBemberData> data);

    Ordre& ordre_;
    const SaleClerk& clerk_;
    Prompter& prompter_;
    CardTerminals terminals_;
    std::function<qint64(const QString& series)> getId_;
    std::function<void(const QString& line)> textLog_;
    // None without a back office.
    std::optional<TdmBemberData> data_;
    BemberSaleState sale_;
};
