#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"

#include <functional>
#include <optional>
#include <QLocale>
#include <QString>

class IBackOfficeOrderService;
class Ordre;
class Prompter;

// What "Tilleggsinformasjon på ordre" gives back.
struct AdditionalOrderInfo
{
    QString Postnr;
    QString Telefon;
    QString Epost;
};

// The windows the checks before payment open; each cancel is std::nullopt.
class IPaymentCheckDialogs
{
public:
    virtual ~IPaymentCheckDialogs() = default;
    virtual std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo() = 0;
    // "Rabattkort bonus": the bonus chosen for the card and purchase amount.
    virtual std::optional<Money> AskDiscountCardBonus(const QString& cardNumber, Money purchaseAmount) = 0;
};

struct PaymentCheckServices
{
    Ordre& ordre;
    IPaymentCheckDialogs& dialogs;
    Prompter& prompter;
    IBackOfficeOrderService* api; // absent without a back office
    // The VAT rate of a product of the shop database; none for an unknown product.
    std::function<TNullable<Percent>(const QString& Va_Id)> vatRateOf;
    bool LumoraInternetOrderStockControl = false; // "General"/"LumoraInternetOrderStockControl"
};

// The questions and checks the payment action runs before the payment screen opens.
class PaymentChecks
{
public:
    explicit PaymentChecks(PaymentCheckServices services, QLocale locale = QLocale());

    // Raises EAbort on a cancel.
    void AskAdditionalOrderInfo();
    // Whether a bonus is to be used, with its amount (-1 when the purchase is not above 0).
    bool AskDiscountCardBonus(const QString& cardNumber, Money& bonus);
    bool SetBonusLine(bool skip, Money amount);
    // Minus the first bonus line's total, or -1 without a bonus line.
    Money GetAppliedBonus();
    void CheckGiftCardValues();
    void CheckOrderHasItems();
    void CheckInternetOrderStock();

private:
    const QString& bonusProduct();

    PaymentCheckServices s_;
    QLocale locale_;
};
