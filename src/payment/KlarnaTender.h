#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "payment/KlarnaDialog.h"
#include "payment/PaymentProviderCredentials.h"
#include "payment/PaymentTender.h"

#include <functional>
#include <memory>
#include <optional>
#include <QLocale>

class Clock;
class IniAccess;
class ISmsSender;
class Ordre;

// What the Klarna tender takes from the sale, the shop, the back office and the screen.
struct KlarnaTenderParts
{
    Ordre& sale;
    const IniAccess& ini;
    const Clock& clock;
    // A new dialog for one press, over the payment screen, with the shop's country.
    std::function<std::unique_ptr<IKlarnaDialog>(const QString& countryCode)> dialog;
    // The sender of the customer's link, for the shop's department and till.
    std::function<std::unique_ptr<ISmsSender>()> sms;
    // The credentials of payment provider 8; none without a back office or a reply.
    std::function<std::optional<PaymentProviderCredentials>()> credentials;
    // The back-office orders related to the sale's; none without a back office.
    std::function<QList<IapiProductOrderDto>(int Lumora_Or_Id)> relatedOrders;
    std::function<void(bool enabled)> setScreenEnabled;
    QString shopName;
    QString shopCurrency;
    QString shopCountry;
    // Between two polls of the service; the dialog stays usable meanwhile.
    std::function<void(int milliseconds)> pause;
    QLocale locale;
};

// Tender 21: the whole sale paid, or a Klarna sale refunded, through Klarna, the screen disabled meanwhile.
class KlarnaTender final : public PaymentTender
{
public:
    explicit KlarnaTender(KlarnaTenderParts parts);
    TenderResult pay(TenderPayment& payment) override;

private:
    KlarnaTenderParts parts_;
};
