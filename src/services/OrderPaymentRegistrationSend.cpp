/*
 * Registers payments on product orders through the back office client and counts the payments an
 * order already has. Each request is begun on the client and then waited for, up to waitMs at a
 * time, so one call here can take several such waits. BackOfficeOrderPayments() bundles the count
 * and the sending into the Peer that OrderPaymentRegistrations works with.
 */
#include "services/OrderPaymentRegistrationSend.h"

#include "backoffice/client/ApiHandOver.h"
#include "backoffice/client/ProductOrderClient.h"
#include "backoffice/model/ProductOrderOfferStatus.h"
#include "frame/Exception.h"
#include "services/OrderPaymentRegistrations.h"

namespace {

// On the main thread the wait keeps processing messages, so the program still reacts; a worker
// thread simply blocks.
template <class Call> auto waitFor(const Call& call, int waitMs)
{
    return TapiHandOver::OnMainThread() ? call->WaitForResultWithProcessMessages(waitMs)
                                        : call->WaitForResult(waitMs);
}

// Returns an order or throws, never null: no reply, no order list, more or fewer than one order,
// or a null entry all raise the same message.
IapiProductOrderDto readOrder(const TapiProductOrderClient& client, int productOrderId, int waitMs)
{
    auto query = std::make_shared<TapiProductOrderQueryRequest>();
    query->ProductOrderId = productOrderId;
    // The order is read with its details because makeOfferAnOrder() sends this same object back,
    // and OrderPaymentsOfAmount() needs its payments.
    query->IncludeOrderLines = true;
    query->IncludeAddresses = true;
    query->IncludePayments = true;
    const IapiProductOrderQueryResponse reply = waitFor(client.BeginQuery(query), waitMs);
    if (!reply || !reply->Orders || reply->Orders->size() != 1 || !reply->Orders->first())
        throw Exception(QStringLiteral("Ordre %1 ble ikke funnet i Lumora").arg(productOrderId));
    return reply->Orders->first();
}

void makeOfferAnOrder(const TapiProductOrderClient& client, int productOrderId, int waitMs)
{
    const IapiProductOrderDto order = readOrder(client, productOrderId, waitMs);
    // Read before SetOfferStatus() is given the order, so it tells what the order was when
    // fetched. An order that is no longer an offer is not sent back.
    const bool offer = ProductOrderStatus::IsOffer(order->StatusId);
    SetOfferStatus(order, false);
    if (offer)
        waitFor(client.BeginUpdateFromPOS(order), waitMs);
}

} // namespace

bool SendOrderPaymentRegistration(const TapiProductOrderClient& client,
                                  const OrderPaymentRegistration& registration, int waitMs)
{
    // Comes before the payment; if the order cannot be read, the exception leaves the payment
    // unsent.
    if (registration.ClearsOffer)
        makeOfferAnOrder(client, registration.ProductOrderId, waitMs);
    auto request = std::make_shared<TapiProductOrderPosPaymentRequest>();
    request->ProductOrderId = registration.ProductOrderId;
    request->PosOrderId = int(registration.Or_Id);
    request->Amount = registration.Amount;
    if (!registration.Notes.isEmpty())
        request->Notes = registration.Notes;
    const IapiProductOrderPosPaymentResponse reply = waitFor(client.BeginAddPosPayment(request), waitMs);
    // No reply, or a reply for another order, counts as not registered.
    return reply && reply->ProductOrderId == registration.ProductOrderId;
}

// Counts the payments of exactly the registration's amount that are not void: with 100, 100, a
// void 100 and 50, an amount of 100 gives 2. An order without a payment list gives 0, while one
// that cannot be read throws.
int OrderPaymentsOfAmount(const TapiProductOrderClient& client, const OrderPaymentRegistration& registration,
                          int waitMs)
{
    const IapiProductOrderDto order = readOrder(client, registration.ProductOrderId, waitMs);
    int found = 0;
    if (order->Payments)
        for (const IapiProductOrderPaymentDto& payment : *order->Payments)
            if (payment && payment->Status != TapiProductOrderPaymentStatus::Void &&
                payment->Amount == registration.Amount)
                ++found;
    return found;
}

// The client is captured by reference, so it must outlive the returned Peer; waitMs is copied.
OrderPaymentRegistrations::Peer BackOfficeOrderPayments(const TapiProductOrderClient& client, int waitMs)
{
    return {[&client, waitMs](const OrderPaymentRegistration& registration) {
                return OrderPaymentsOfAmount(client, registration, waitMs);
            },
            [&client, waitMs](const OrderPaymentRegistration& registration) {
                return SendOrderPaymentRegistration(client, registration, waitMs);
            }};
}
