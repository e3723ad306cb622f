/*
 * Takes a product order from loaded to invoiced to printed. SetOrderId fetches the order into
 * order_, which the status questions and the printing read without asking the back office again.
 * CreateInvoice marks the order effected, has it invoiced and loads it anew, after which Print can
 * compose the slip from header, lines and payments. The client is held by reference and must
 * outlive the object.
 */
#include "orders/Faktura.h"

#include "documents/PrintJob.h"
#include "frame/Exception.h"
#include "orders/LumoraApiClickAndCollect.h"

namespace {

// As wide as the amount row of an order line: 6 + 11 + 7 + 11 = 35 characters.
const QString Rule = QString(35, QLatin1Char('-'));
const Percent InvoiceHundred = Percent::fromWhole(100);

// A null order or a missing list gives an empty list, so callers can loop without testing for
// either.
QList<IapiProductOrderLineDto> invoiceLines(const IapiProductOrderDto& order)
{
    return order ? order->OrderLines.value_or(QList<IapiProductOrderLineDto>())
                 : QList<IapiProductOrderLineDto>();
}

// Null entries and payments with status 5 are left off the slip and out of the paid sum.
bool countsAsPaid(const IapiProductOrderPaymentDto& payment)
{
    return payment && int(payment->Status) != 5;
}

} // namespace

TFaktura::TFaktura(const TapiProductOrderClient& client, OrderSlipShop settings, QLocale locale)
    : client_(client)
    , fSettings(std::move(settings))
    , locale_(std::move(locale))
{}

void TFaktura::SetOrderId(int orderId)
{
    fOrderId = orderId;
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderId = orderId;
    request->IsOrderStatusOffer = false;
    // Customer, lines and payments are asked for together because Print uses all three from this
    // one reply.
    request->IncludeCustomer = request->IncludeOrderLines = request->IncludePayments = true;
    const IapiProductOrderQueryResponse reply =
        LumoraApiClickAndCollect::QueryProductOrders(client_, request);
    const QList<IapiProductOrderDto> orders =
        reply ? reply->Orders.value_or(QList<IapiProductOrderDto>()) : QList<IapiProductOrderDto>();
    if (orders.size() != 1)
        throw Exception(QStringLiteral("Klarte ikke å finne faktura for ordre %1").arg(orderId));
    order_ = orders.first();
}

// False also when no order is loaded, as is IsInvoiced.
bool TFaktura::IsEffected() const
{
    return order_ && ProductOrderStatus::IsExecuted(order_->StatusId);
}

bool TFaktura::IsInvoiced() const
{
    return order_ && ProductOrderStatus::IsInvoiced(order_->StatusId);
}

// One line with a positive count is enough. A missing count is 0, and a negative one does not
// count as delivered.
bool TFaktura::IsAnythingDelivered() const
{
    for (const IapiProductOrderLineDto& line : invoiceLines(order_))
        if (line->DeliverCount.GetValueOrDefault() > 0)
            return true;
    return false;
}

// An order of 3 with no delivered count compares 3 with 0 and is incomplete; delivering more than
// ordered is complete. With no lines, or no order loaded, nothing is outstanding and the answer is
// true.
bool TFaktura::IsDeliveryComplete() const
{
    for (const IapiProductOrderLineDto& line : invoiceLines(order_))
        if (line->OrderCount > line->DeliverCount.GetValueOrDefault())
            return false;
    return true;
}

// Does nothing for an order already effected, so it can be called again after a reload. It leaves
// order_ as loaded, so IsEffected gives the old answer until SetOrderId has run.
void TFaktura::SetEffected()
{
    if (IsEffected())
        return;
    auto request = std::make_shared<TapiProductOrderUpdateStatusRequest>();
    request->ProductOrderId = fOrderId;
    request->IsEffected = true;
    const IapiProductOrderUpdateStatusResponse reply =
        LumoraApiClickAndCollect::UpdateProductOrderStatus(client_, request);
    if (!reply || !reply->IsEffected)
        throw Exception(QStringLiteral("Klarte ikke å effektuere ordren"));
}

void TFaktura::CreateInvoice()
{
    if (IsInvoiced())
        throw Exception(QStringLiteral("Faktura er allerede laget for denne ordre"));
    // Effecting comes first, and if it throws no invoice is requested. The reload at the end
    // brings in the new status, invoice number and dates; without it Print would still refuse the
    // order as not invoiced.
    SetEffected();
    LumoraApiClickAndCollect::InvoiceProductOrder(client_, fOrderId);
    SetOrderId(fOrderId);
}

// A null date prints as nothing, and others are converted to local time before formatting.
QString TFaktura::date(const TNullable<QDateTime>& value) const
{
    const QString format = fDateFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy") : fDateFormat;
    return value.HasValue() ? value.GetValue().toLocalTime().toString(format) : QString();
}

// Swaps in the locale's decimal sign but adds no thousands separators. With a comma, 1234.5 at
// width 11 becomes "1234,50" after four blanks. A longer number is not cut, so it pushes the later
// columns to the right.
QString TFaktura::number(Money value, int width) const
{
    return value.toPlainString(2).replace(QLatin1Char('.'), locale_.decimalPoint()).rightJustified(width);
}

QString TFaktura::number(double value, int width) const
{
    return QString::number(value, 'f', 2)
        .replace(QLatin1Char('.'), locale_.decimalPoint())
        .rightJustified(width);
}

void TFaktura::printHeader(PrintJob& job) const
{
    job.setAlign(TAlignment::taCenter);
    for (const QString& line : {fSettings.IN_NAVN, fSettings.IN_ADR1, fSettings.IN_ADR2, fSettings.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    job.print(QStringLiteral("Foretaksregisteret"));
    const QString orgNr =
        fSettings.IN_ORGNR.trimmed().isEmpty() ? QStringLiteral(" ") : fSettings.IN_ORGNR.trimmed();
    job.print(QStringLiteral("Org.nr. %1").arg(orgNr).trimmed());
    const QString phone =
        fSettings.IN_TELEFON.trimmed().isEmpty() ? QStringLiteral(" ") : fSettings.IN_TELEFON.trimmed();
    job.print(QStringLiteral("Telefon: %1").arg(phone));
    job.emptyLine();
    // The emphasis is meant for the title alone, so both modes are switched off again before the
    // order details.
    job.setDoubleStrike(true);
    job.setDoubleHigh(true);
    // A total of exactly 0 is titled as a credit note too, since the test is for a positive
    // amount.
    const bool credit = !order_->OrderTotalDeliveredIncDiscountIncVat.isPositive();
    job.print(credit ? QStringLiteral("KREDITNOTA") : QStringLiteral("KVITTERING"));
    job.setDoubleStrike(false);
    job.setDoubleHigh(false);
    job.emptyLine();
    job.print(QStringLiteral("Ordre.......: %1").arg(order_->Id));
    job.print(QStringLiteral("Fakturanr...: %1").arg(order_->InvoiceId.GetValueOrDefault()));
    job.print(QStringLiteral("Fakturadato.: %1").arg(date(order_->InvoiceDate)));
    job.print(QStringLiteral("Forfallsdato: %1").arg(date(order_->DueDate)));
    // An order without a customer prints number 0 and an empty name.
    job.print(QStringLiteral("Kundenr.....: %1").arg(order_->Customer ? order_->Customer->Id : 0));
    job.print(QStringLiteral("Kundenavn...: %1")
                  .arg(order_->Customer ? order_->Customer->Name.GetValue() : QString()));
    job.print(Rule);
    job.emptyLine();
}

void TFaktura::printLines(PrintJob& job) const
{
    for (const IapiProductOrderLineDto& line : invoiceLines(order_)) {
        const double delivered = line->DeliverCount.GetValue();
        const Percent discount = line->DiscountPercent.GetValue();
        // The net sum is before VAT and covers what was delivered, not what was ordered. A
        // discounted price of 80.00, 2 delivered and 25 % VAT give a net of 160.00, a line sum of
        // 125 % = 200.00 and VAT of 40.00.
        const Money net = line->DiscountedPrice.multipliedBy(Quantity::fromDoubleRounded(delivered));
        job.print(line->ItemId.GetValueOrDefault());
        job.print(line->ItemName.GetValueOrDefault());
        job.print(QStringLiteral("Antall   Enh.pris Rabatt   Linjesum"));
        job.print(number(delivered, 6) + number(line->PriceIncVat, 11) +
                  discount.toString(QLocale::c(), 2)
                      .replace(QLatin1Char('.'), locale_.decimalPoint())
                      .rightJustified(7) +
                  number((InvoiceHundred + line->Vat).of(net), 11));
        job.print(QStringLiteral(" Mva %  Mva beløp"));
        job.print(line->Vat.toString(QLocale::c(), 2)
                      .replace(QLatin1Char('.'), locale_.decimalPoint())
                      .rightJustified(6) +
                  number(line->Vat.of(net), 11));
    }
    job.print(Rule);
    // The VAT is the difference between the order's two totals, not the sum of the lines' VAT, so
    // the three printed amounts agree even where line rounding differs.
    const Money exVat = order_->OrderTotalDeliveredIncDiscountExVat;
    const Money incVat = order_->OrderTotalDeliveredIncDiscountIncVat;
    job.print(QStringLiteral("Fakturabeløp eks. mva.: ") + number(exVat, 11));
    job.print(QStringLiteral("Merverdiavgift........: ") + number(incVat - exVat, 11));
    job.print(QStringLiteral("Fakturabeløp inkl. mva: ") + number(incVat, 11));
}

void TFaktura::printPayments(PrintJob& job) const
{
    const QList<IapiProductOrderPaymentDto> payments =
        order_->Payments.value_or(QList<IapiProductOrderPaymentDto>());
    // An order with no payments gets no payment section and no balance. If there are payments but
    // none counts, the heading is printed with the full amount as the balance.
    if (payments.isEmpty())
        return;
    job.emptyLine();
    job.print(QStringLiteral("Betalinger"));
    Money paid;
    for (const IapiProductOrderPaymentDto& payment : payments) {
        if (!countsAsPaid(payment))
            continue;
        job.print(payment->Inserted.toLocalTime()
                      .toString(QStringLiteral("dd.MM.yyyy"))
                      .left(10)
                      .leftJustified(10) +
                  QLatin1Char(' ') + number(payment->Amount, 11));
        job.print(payment->Notes.GetValueOrDefault());
        job.emptyLine();
        paid += payment->Amount;
    }
    // With 500.00 delivered and 600.00 paid the balance is -100.00, printed without its sign as
    // 100.00 in the customer's favour. A balance of 0 takes the other branch and prints as 0.00
    // left to pay.
    const Money balance = order_->OrderTotalDeliveredIncDiscountIncVat - paid;
    job.setDoubleStrike(true);
    if (balance.isNegative())
        job.print(QStringLiteral("Tilgode : ") + number(-balance, 11));
    else
        job.print(QStringLiteral("Rest å betale : ") + number(balance, 11));
    job.setDoubleStrike(false);
    job.emptyLine();
}

PrintJob TFaktura::Print() const
{
    // The three print helpers dereference order_ without testing it, so this check must come
    // before them.
    if (!order_)
        throw Exception(QStringLiteral("Det er ikke valgt noen ordre for utskrift"));
    if (!IsInvoiced())
        throw Exception(QStringLiteral("Denne ordren er ikke fakturert. Kan ikke skrive ut faktura"));
    PrintJob job;
    printHeader(job);
    printLines(job);
    printPayments(job);
    // The paper is cut last, after the feed and the flush, so that the text is ahead of the cut.
    // The finished job goes to the caller.
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}
