/*
 * Turns an order from the back office into the head and lines the editor works on. Details the
 * editor needs but the order lacks make the whole load raise, so no half-filled order is returned.
 */
#include "orders/CustomerOrderLoad.h"

#include "frame/Exception.h"

namespace {

[[noreturn]] void refuseIncomplete(int Or_Id)
{
    throw Exception(QStringLiteral("Ordre %1 mangler opplysninger og kan ikke endres her").arg(Or_Id));
}

// Refuses a value that is not set; an empty text that is set passes.
template <typename T> const T& required(const TNullable<T>& value, int Or_Id)
{
    if (!value.HasValue())
        refuseIncomplete(Or_Id);
    return value.GetValue();
}

Money orderLinePriceWithVat(Money exclVat, Percent vat)
{
    constexpr qint64 hundred = 100 * Percent::MicrosPerPercent;
    return exclVat.multipliedByRatio(hundred + vat.micros(), hundred);
}

} // namespace

CustomerOrderLoad CustomerOrderLoad::Of(const TapiProductOrderDto& order)
{
    CustomerOrderLoad load;
    CustomerOrderHead& head = load.head;
    head.Or_Id = order.Id;
    head.Or_Ku_Id = order.CustomerId;
    head.Or_Status = order.StatusId;
    head.Or_Dato = order.OrderDate;
    head.Or_Fakturadato = order.InvoiceDate;
    if (!order.Customer)
        refuseIncomplete(order.Id);
    head.Ku_Navn = required(order.Customer->Name, order.Id);
    head.Or_OrdresumInklMva = order.OrderCurrencyTotalOrderedIncDiscountIncVat;
    for (const IapiProductOrderPaymentDto& payment :
         order.Payments.value_or(QList<IapiProductOrderPaymentDto>()))
        if (payment && payment->Status != TapiProductOrderPaymentStatus::Void)
            head.Or_BetaltBelop += payment->Amount;
    // Numbers the lines taken over from 1 without gaps, as a null line is skipped before the count
    // goes up.
    int recordNo = 0;
    for (const IapiProductOrderLineDto& line : order.OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
        if (!line)
            continue;
        CustomerOrderEditLine edit;
        edit.recordNo = ++recordNo;
        edit.Ol_Id = line->Id;
        edit.Ol_Va_Id = required(line->ItemId, order.Id);
        edit.Ol_Va_Navn = required(line->ItemName, order.Id);
        edit.Ol_Bestilt = Quantity::fromDoubleRounded(line->OrderCount);
        edit.Ol_Levert = Quantity::fromDoubleRounded(required(line->DeliverCount, order.Id));
        // A missing cost price becomes zero, whereas a missing delivered count or discount refuses
        // the order.
        edit.Ol_Kostpris = line->CostPrice.GetValueOrDefault(Money());
        edit.Ol_Mvaberegnes = line->VatCalculate;
        edit.Ol_Mvasats = line->Vat;
        edit.Ol_Pris = orderLinePriceWithVat(line->Price, line->Vat);
        edit.Ol_Rabatt = required(line->DiscountPercent, order.Id);
        load.lines << edit;
    }
    return load;
}
