/*
 * Turns a press on the Vipps or Swish tender into a call to the provider and copies the result
 * into the payment. Both tenders read their ini section, check the amount, open a fresh dialog and
 * choose refund or capture by the amount's sign. Phone, reference and receipt text are filled in
 * only on success; a call that returns false becomes a refusal, while exceptions pass through to
 * the caller.
 */
#include "payment/MobileTenders.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "payment/MobilePaymentCalls.h"
#include "payment/MobileTenderRules.h"
#include "payment/ScreenDisabled.h"
#include "payment/Swish.h"
#include "payment/VippsV2.h"
#include "sales/Ordre.h"

#include <QEventLoop>
#include <QTimer>

namespace {

QString customerPhone(Ordre& sale)
{
    return sale.memOrdre.asString(QStringLiteral("Or_Telefon")).trimmed();
}

QString reversedPaymentReference(Ordre& sale)
{
    db::MemTable& origin = sale.tables.memOpprinneligbetaling;
    // Without a loaded original payment the reference is empty, and the refund is started with
    // that.
    if (!origin.active() || origin.isEmpty())
        return {};
    return origin.asString(QStringLiteral("Referanse")).trimmed();
}

void appendReceiptText(TenderPayment& payment, const QString& text)
{
    if (text.isEmpty())
        return;
    // The line break goes only between texts, so the first one does not start with a blank line.
    payment.ReceiptText += payment.ReceiptText.isEmpty() ? text : QLatin1Char('\n') + text;
}

} // namespace

VippsTender::VippsTender(MobileTenderParts parts)
    : parts_(std::move(parts))
{}

TenderResult VippsTender::pay(TenderPayment& payment)
{
    // Must be a named local to last until pay() is left, by return or by exception; a temporary
    // would be gone at the end of this statement.
    ScreenDisabled disabled(parts_.setScreenEnabled);
    const paymentservice::TpaymentClientSettings settings =
        MobilePaymentSettings(parts_.ini, QStringLiteral("Vipps"));
    const Money amount = payment.CollectedAmount;
    // Comes before the dialog is made, so an amount that is too high throws before anything is
    // shown or sent.
    MobileTenderRules::CheckVippsAmount(amount, payment.ToCollect);
    // Declared before the Vipps object that is handed it: locals are destroyed in reverse order,
    // so the dialog outlives its user.
    const std::unique_ptr<IMobilePaymentDialog> dialog = parts_.dialog();
    TVippsV2 vipps(settings, *dialog, parts_.pause);
    const SaleSettings& sale = parts_.sale.settings();
    // Stored before the call, so the payment carries the order number even when the call fails or
    // throws.
    payment.VippsData.Ordrenummer = MobileTenderRules::VippsOrderNumber(
        sale.IN_AVDNR, sale.IN_KASSENR, payment.Or_Id, parts_.clock.now().time());
    const bool refund = amount.isNegative();
    const QString text = MobileTenderRules::TransactionText(refund, false, parts_.shopName);
    const QString phone = customerPhone(parts_.sale);
    const bool done = refund ? vipps.Refund(phone, payment.VippsData.Ordrenummer, amount, text)
                             : vipps.Capture(phone, payment.VippsData.Ordrenummer, amount, text);
    if (!done)
        return TenderResult::refused(QStringLiteral("Vippsbetaling ble ikke fullført"));
    // Taken from the Vipps object rather than from the sale, whose number was only what the call
    // started with.
    payment.VippsData.Telefonnummer = vipps.PhoneNumber();
    payment.VippsData.Referanse = vipps.Reference();
    appendReceiptText(payment, vipps.ReceiptText());
    return TenderResult::done();
}

SwishTender::SwishTender(MobileTenderParts parts)
    : parts_(std::move(parts))
{}

TenderResult SwishTender::pay(TenderPayment& payment)
{
    ScreenDisabled disabled(parts_.setScreenEnabled);
    const paymentservice::TpaymentClientSettings settings =
        MobilePaymentSettings(parts_.ini, QStringLiteral("Swish"));
    const Money amount = payment.CollectedAmount;
    // Compared with the total before rounding, not with the rounded amount to collect.
    MobileTenderRules::CheckSwishAmount(amount, payment.ToCollectBeforeRound);
    // The tender row's own currency goes first; the shop's is used only when that is blank.
    QString currency = payment.row.Bf_Vu_Id.trimmed();
    if (currency.isEmpty())
        currency = parts_.shopCurrency.trimmed();
    const std::unique_ptr<IMobilePaymentDialog> dialog = parts_.dialog();
    TSwish swish(settings, currency, *dialog, parts_.pause);
    const SaleSettings& sale = parts_.sale.settings();
    payment.SwishData.Ordrenummer =
        MobileTenderRules::OrderNumber(sale.IN_AVDNR, sale.IN_KASSENR, payment.Or_Id);
    const bool refund = amount.isNegative();
    const QString text = MobileTenderRules::TransactionText(refund, true, parts_.shopName);
    // A Swish refund starts from the original payment's reference, a capture from the customer's
    // phone. Vipps starts from the phone in both cases.
    const bool done =
        refund
            ? swish.Refund(reversedPaymentReference(parts_.sale), payment.SwishData.Ordrenummer, amount, text)
            : swish.Capture(customerPhone(parts_.sale), payment.SwishData.Ordrenummer, amount, text);
    if (!done)
        return TenderResult::refused(QStringLiteral("Swishbetaling ble ikke fullført"));
    payment.SwishData.Telefonnummer = swish.PhoneNumber();
    payment.SwishData.Referanse = swish.Reference();
    appendReceiptText(payment, swish.ReceiptText());
    return TenderResult::done();
}

void PauseWithEvents(int milliseconds)
{
    QEventLoop loop;
    // The timer only fires once the loop below runs, so even a wait of 0 cannot quit too early and
    // be lost. Clicks and other events are handled inside this wait, so code here can be
    // re-entered; the tenders hold the payment screen disabled meanwhile.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
