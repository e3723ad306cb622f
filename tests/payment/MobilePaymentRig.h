#pragma once

#include "payment/MobilePaymentDialog.h"
#include "payment/MobilePaymentDialogModel.h"
#include "paymentservice/PaymentClientSettings.h"
#include "peers/paymentservice/PaymentServicePeer.h"

#include <QList>
#include <QStringList>

// The operator at a Vipps or Swish dialog, by script: what is typed, whether OK is pressed, and at which
// wait "Avbryt" is pressed. The rules are the dialog's own model.
class ScriptedMobileDialog final : public IMobilePaymentDialog
{
public:
    explicit ScriptedMobileDialog(MobilePaymentDialogModel::Provider provider)
        : model(std::move(provider))
    {}

    bool AskForPhoneNumber(Money amount, const QString& phoneNumber) override
    {
        shownAmount = amount;
        offered = phoneNumber;
        model.SetMode(TDlgMode::modGetPhoneNumber);
        model.SetPhoneText(typed.isNull() ? phoneNumber : typed);
        return pressOk && model.OkEnabled();
    }
    bool AskForOrderNumber(Money amount, const QString& orderNumber) override
    {
        shownAmount = amount;
        offered = orderNumber;
        model.SetMode(TDlgMode::modGetRefundDetails);
        model.SetOrderText(typed.isNull() ? orderNumber : typed);
        return pressOk && model.OkEnabled();
    }
    void SetMode(TDlgMode mode) override
    {
        modes << mode;
        model.SetMode(mode);
        if (mode == TDlgMode::modInTransaction && ++waits == cancelAtWait)
            model.RequestCancel();
    }
    QString PhoneNumber() const override { return model.PhoneNumber(); }
    QString OrderNumber() const override { return model.OrderText().trimmed(); }
    bool CancelRequested() const override { return model.CancelRequested(); }

    MobilePaymentDialogModel model;
    QString typed; // null: the offered text stands
    bool pressOk = true;
    int cancelAtWait = -1; // "Avbryt" during that wait in modInTransaction (1 is the first)
    int waits = 0;
    QString offered;
    Money shownAmount;
    QList<TDlgMode> modes;
};

// The settings with which the adapters reach the stand-in payment service.
inline paymentservice::TpaymentClientSettings MobilePaymentSettingsFor(const PaymentServicePeer& peer)
{
    paymentservice::TpaymentClientSettings settings;
    settings.BaseUrl = peer.baseUrl();
    settings.Username = QStringLiteral("till");
    settings.Password = QStringLiteral("secret");
    // A request the stand-in holds ends soon; an answer given is far within these.
    settings.WaitMs = 3000;
    settings.GraceMs = 500;
    settings.MoneyWaitMs = 3000;
    return settings;
}

// The targets of the requests to one operation ("swish/createpayment"), in order.
inline QStringList MobilePaymentTargets(const PaymentServicePeer& peer, const QString& route)
{
    QStringList found;
    for (const PaymentServicePeer::Request& request : peer.requests()) {
        if (request.target.startsWith(route + QLatin1Char('?')))
            found << request.target;
    }
    return found;
}
