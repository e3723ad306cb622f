/*
 * Sorts an order's StatusId into states by number ranges, starts new till orders and adds up an
 * order's payments. Both payment sums pass through the same filter, and the amount left to pay
 * rests on the confirmed sum, not on the plain one. The template lines at the end generate the
 * code for the four messages that the header declares extern.
 */
#include "backoffice/model/ProductOrderMessageProperties.h"

namespace ProductOrderStatus {

bool IsOpen(int statusId)
{
    return statusId >= 0 && statusId <= 3;
}

bool IsExecuted(int statusId)
{
    // This range contains the invoiced one: status 9 is both executed and invoiced, while status 5
    // is executed only.
    return statusId >= 4 && statusId <= 63;
}

bool IsInvoiced(int statusId)
{
    return statusId >= 8 && statusId <= 63;
}

bool IsOffer(int statusId)
{
    // Compares the whole value rather than testing the bit, so 65 is not an offer.
    return statusId == Offer;
}

bool IsCancelled(int statusId)
{
    return statusId >= 124;
}

} // namespace ProductOrderStatus

IapiProductOrderDto CreateTillProductOrder(const QString& loggedInEmployeeId)
{
    auto order = TapiProductOrderDto::Create();
    order->EmployeeId = loggedInEmployeeId;
    // The field starts at 0.0, so a new order needs its rate set here.
    order->CurrencyRate = 1.0;
    return order;
}

namespace {

// A voided payment counts for nothing in any amount paid or owed.
bool CountsAsPaid(const IapiProductOrderPaymentDto& payment)
{
    // An empty entry in the list is skipped too, which lets both sums read the payment without a
    // further check.
    return payment && payment->Status != TapiProductOrderPaymentStatus::Void;
}

} // namespace

Money PaidAmount(const TapiProductOrderDto& order)
{
    Money paid;
    if (order.Payments) {
        for (const IapiProductOrderPaymentDto& payment : *order.Payments) {
            if (CountsAsPaid(payment))
                paid += payment->Amount;
        }
    }
    return paid;
}

Money ConfirmedPaidAmount(const TapiProductOrderDto& order)
{
    Money confirmed;
    if (order.Payments) {
        for (const IapiProductOrderPaymentDto& payment : *order.Payments) {
            if (CountsAsPaid(payment))
                confirmed += payment->ConfirmedAmount;
        }
    }
    return confirmed;
}

Money AmountLeftToPay(const TapiProductOrderDto& order)
{
    // With a total of 500, a confirmed payment of 200 and a voided one of 100, 300 is left. The
    // result is not cut off at zero here.
    return order.OrderCurrencyTotalOrderedIncDiscountIncVat - ConfirmedPaidAmount(order);
}

template class TapiMessage<TapiProductOrderLineDto>;
template class TapiMessage<TapiProductOrderDto>;
template class TapiMessage<TapiDisplayProductOrderRequestDto>;
template class TapiMessage<TapiDisplayProductOrderResponseDto>;
