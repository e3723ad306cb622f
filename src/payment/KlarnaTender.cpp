/*
 * Turns one press of the Klarna tender into a purchase or a refund, the sign of the collected
 * amount deciding which. The checks and the building of the order come first, so a sale that does
 * not qualify is turned away before a dialog opens or Klarna is called. The adapter then runs the
 * exchange, and its order id is written to the payment only on success. A cancelled phone dialog
 * comes back as a refusal, other failures as exceptions.
 */
#include "payment/KlarnaTender.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/SmsSender.h"
#include "payment/KlarnaCheckoutOrder.h"
#include "payment/KlarnaV3.h"
#include "payment/MobilePaymentCalls.h"
#include "payment/MobileTenderRules.h"
#include "payment/ScreenDisabled.h"
#include "sales/Ordre.h"

namespace {

// The Klarna order a refund goes back to: the reference kept with the reversed receipt's Klarna payment.
QString reversedKlarnaOrder(Ordre& sale)
{
    const db::MemTable& origin = sale.tables.memOpprinneligbetaling;
    if (!origin.active())
        return {};
    const int bfId = origin.fieldIndex(QStringLiteral("Bf_Id"));
    const int baseBfId = origin.fieldIndex(QStringLiteral("Base_Bf_Id"));
    const int reference = origin.fieldIndex(QStringLiteral("Referanse"));
    // The first row with 21 in either id column decides; later Klarna rows are not looked at.
    // Without such a row the result is empty and the operator has to type the order id.
    for (int row = 0; row < origin.recordCount(); ++row)
        if (origin.valueAt(row, bfId).toLongLong() == 21 || origin.valueAt(row, baseBfId).toLongLong() == 21)
            return origin.valueAt(row, reference).toString().trimmed();
    return {};
}

// Tells whether the sale already holds another payment, which rules out Klarna because it must
// cover the whole sale.
bool hasPaymentRows(Ordre& sale)
{
    const db::MemTable& rows = sale.tables.memBetalingTransaksjon;
    return rows.active() && rows.recordCount() > 0;
}

} // namespace

KlarnaTender::KlarnaTender(KlarnaTenderParts parts)
    : parts_(std::move(parts))
{}

TenderResult KlarnaTender::pay(TenderPayment& payment)
{
    // Lives until the method ends, so its scope covers the refusals and exceptions as well as
    // success.
    ScreenDisabled disabled(parts_.setScreenEnabled);
    // Cleared before the checks, so a failed attempt cannot leave the order id or phone of an
    // earlier one behind.
    payment.KlarnaData = {};
    const Money amount = payment.CollectedAmount;
    if (hasPaymentRows(parts_.sale) ||
        (amount - payment.ToCollectBeforeRound).abs() > Money::fromDecimal(1, 2))
        throw Exception(QStringLiteral("Hele kjøpet må betales med Klarna"));

    paymentservice::TpaymentClientSettings settings =
        MobilePaymentSettings(parts_.ini, QStringLiteral("Klarna"));
    // The user name and password from the ini file stay in force when there is no provider
    // callback or it has nothing to give.
    if (parts_.credentials)
        if (const std::optional<PaymentProviderCredentials> provider = parts_.credentials()) {
            settings.Username = provider->Username;
            settings.Password = provider->Password;
        }

    const SaleSettings& shop = parts_.sale.settings();
    const bool refund = amount.isNegative();
    const QString text = MobileTenderRules::TransactionText(refund, false, parts_.shopName);
    // Stays unfilled for a refund, which needs only the order id, the amount and the text.
    paymentservice::IapiKlarnaCreateOrderDTO order;
    if (!refund) {
        KlarnaOrderSale sale;
        sale.IN_AVDNR = shop.IN_AVDNR;
        sale.IN_KASSENR = shop.IN_KASSENR;
        sale.IN_NAVN = parts_.shopName;
        sale.IN_LA_ID = parts_.shopCountry;
        sale.IN_VU_ID = parts_.shopCurrency;
        sale.IN_BETALING_VA_ID = shop.IN_BETALING_VA_ID;
        sale.Or_Id = payment.Or_Id;
        sale.ToCollectBeforeRound = payment.ToCollectBeforeRound;
        sale.now = parts_.clock.now();
        sale.lines = KlarnaSaleLine::of(parts_.sale.memOrdrelinje);
        const QVariant backOfficeOrder = parts_.sale.memOrdre.value(QStringLiteral("Or_Lumora_Or_Id"));
        if (!backOfficeOrder.isNull() && parts_.relatedOrders)
            sale.relatedOrders = parts_.relatedOrders(backOfficeOrder.toInt());
        // Built, and refused when it misses the amount, before anything reaches Klarna.
        order = KlarnaCheckoutOrder::Build(sale, KlarnaOrderSettings::read(parts_.ini, parts_.shopCountry),
                                           parts_.locale);
    }

    const std::unique_ptr<IKlarnaDialog> dialog = parts_.dialog(parts_.shopCountry);
    const std::unique_ptr<ISmsSender> sms = parts_.sms();
    // The adapter keeps references to the dialog and the sender, so both are created before it and
    // destroyed after it.
    TKlarnaV3 klarna(settings, *dialog, *sms, parts_.pause);
    const QString orderId =
        refund
            ? klarna.Refund(reversedKlarnaOrder(parts_.sale), amount.abs(), text)
            : klarna.Purchase(QString(parts_.sale.memOrdre.asString(QStringLiteral("Or_Telefon")).trimmed()),
                              MobileTenderRules::OrderNumber(shop.IN_AVDNR, shop.IN_KASSENR, payment.Or_Id),
                              order, text);
    if (orderId.trimmed().isEmpty())
        return TenderResult::refused(QStringLiteral("Klarnabetaling ble ikke fullført"));
    payment.KlarnaData.Ordrenummer = orderId;
    payment.KlarnaData.Telefonnummer = klarna.PhoneNumber();
    return TenderResult::done();
}
