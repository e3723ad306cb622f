/*
 * Lets the till take payment for back-office orders, reading them through the API and registering
 * payments through s_.payments. Loading an order puts the amount outstanding on it and its related
 * orders on the receipt as a single payment line. Booking is split in two: a Check method reads
 * the orders again, throws if something does not fit and remembers the amounts per order, and the
 * matching Book method registers them. A Book call without a preceding Check has nothing to
 * register.
 */
#include "sales/BackOfficeOrderPayments.h"

#include "frame/Exception.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

#include <algorithm>
#include <utility>

namespace {

const QString boOr_Lumora_Or_Id = QStringLiteral("Or_Lumora_Or_Id");

// Amounts within half a unit of each other count as the same amount.
const Money boTolerance = Money::fromDecimal(5, 1);

} // namespace

BackOfficeOrderPayments::BackOfficeOrderPayments(BackOfficeOrderServices services)
    : s_(std::move(services))
{}

// A missing reply and a reply without an order list both give an empty list. The entries
// themselves may still be null, so callers test each one.
QList<IapiProductOrderDto> BackOfficeOrderPayments::ordersOf(const IapiProductOrderQueryResponse& reply)
{
    if (!reply || !reply->Orders)
        return {};
    return *reply->Orders;
}

// A null order counts as nothing paid.
Money BackOfficeOrderPayments::GetApiOrderPaidAmount(const IapiProductOrderDto& order)
{
    return order ? ConfirmedPaidAmount(*order) : Money();
}

// Dereferences the order without a test, so the caller must have ruled out null.
Money BackOfficeOrderPayments::outstandingOf(const IapiProductOrderDto& order)
{
    return AmountLeftToPay(*order);
}

// Returns null unless exactly one order comes back.
IapiProductOrderDto BackOfficeOrderPayments::GetApiOrder(int orderId)
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderId = orderId;
    request->IncludeOrderLines = true;
    request->IncludeAddresses = true;
    request->IncludePayments = true;
    const QList<IapiProductOrderDto> orders = ordersOf(s_.api.Query(request));
    return orders.size() == 1 ? orders.first() : IapiProductOrderDto();
}

IapiProductOrderQueryResponse BackOfficeOrderPayments::QueryApiOrders(const QList<int>& orderIds)
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderIds = orderIds;
    request->IncludeOrderLines = true;
    request->IncludeAddresses = true;
    request->IncludePayments = true;
    return s_.api.Query(request);
}

IapiCustomerDto BackOfficeOrderPayments::GetApiCustomer(int customerId)
{
    auto request = std::make_shared<TapiCustomerQueryRequest>();
    request->CustomerIds = QList<int>{customerId};
    const IapiCustomerQueryResponse reply = s_.api.QueryCustomers(request);
    if (!reply || !reply->Customers || reply->Customers->size() != 1)
        return {};
    return reply->Customers->first();
}

// Returns the order itself together with those related to it, each asked for once. For order 10
// with the relations 10-11 and 11-12 the list grows from 10 to 10, 11, 12. Without relations the
// query still covers the order itself.
IapiProductOrderQueryResponse BackOfficeOrderPayments::GetRelatedOrders(int LumoraOr_Id)
{
    const IapiProductOrderRelationQueryResponse relations = s_.api.GetRelatedOrders(LumoraOr_Id);
    QList<int> ids{LumoraOr_Id};
    if (relations && relations->OrderRelations)
        for (const IapiProductOrderRelationDto& relation : *relations->OrderRelations) {
            if (!relation)
                continue;
            for (int id : {relation->OrderId1, relation->OrderId2})
                if (!ids.contains(id))
                    ids.append(id);
        }
    return QueryApiOrders(ids);
}

// Requires an empty receipt, since the payment line must stand alone. The three mode flags are set
// together so that only the resume mode is on; that mode also keeps CloseBackOfficeOrder from
// closing the order after the sale.
void BackOfficeOrderPayments::ResumeShopInShopOrder(int Lumora_Or_Id)
{
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (lines.active() && !lines.isEmpty())
        throw Exception(QStringLiteral("Bongen må være tom for å betale for en kundebestilling"));
    s_.ordre.LumoraInternetOrderPaymentMode = false;
    s_.ordre.LumoraInternetOrderPaymentOnly = false;
    s_.ordre.LumoraInternetOrderResume = true;
    db::MemTable& head = s_.ordre.memOrdre;
    if (!head.editing())
        head.edit();
    head.setValue(boOr_Lumora_Or_Id, Lumora_Or_Id);
    LoadShopInShopOrder(Lumora_Or_Id);
}

// Fills the receipt's head with the order number, customer and telephone, then adds one line for
// what is left to pay. The payment product is checked first, so that a missing setting stops it
// before the head is changed or the API is called.
void BackOfficeOrderPayments::LoadShopInShopOrder(int Lumora_Or_Id)
{
    const QString paymentProduct = s_.ordre.settings().IN_BETALING_VA_ID.trimmed();
    if (paymentProduct.isEmpty())
        throw Exception(QStringLiteral("Varenummer for betaling er ikke definert. Kan ikke fortsette."));
    db::MemTable& head = s_.ordre.memOrdre;
    if (!head.editing())
        head.edit();
    head.setValue(boOr_Lumora_Or_Id, Lumora_Or_Id);

    const IapiProductOrderDto order = GetApiOrder(Lumora_Or_Id);
    if (!order)
        throw Exception(QStringLiteral("Ordren ble ikke funnet"));
    // Status 4 to 63 is refused; 3 and below, and 64 and above, may be paid.
    if (order->StatusId > 3 && order->StatusId < 64)
        throw Exception(QStringLiteral("Denne ordren er effektuert og kan ikke betales i kassen"));

    // The customer is stored locally before the head refers to the number. If the API does not
    // return the customer, the number is set all the same.
    if (const IapiCustomerDto customer = GetApiCustomer(order->CustomerId))
        s_.customers.UpsertLocalCustomer(customer);
    head.setValue(QStringLiteral("Or_Ku_Id"), order->CustomerId);

    const QList<IapiProductOrderDto> related = ordersOf(GetRelatedOrders(Lumora_Or_Id));
    if (order->ContactPhone.HasValue())
        head.setValue(QStringLiteral("Or_Telefon"), order->ContactPhone.Value());
    head.post();

    Money remaining;
    for (const IapiProductOrderDto& each : related)
        if (each)
            remaining += outstandingOf(each);
    // With nothing left to pay the head stays filled in but no line is added.
    if (!remaining.isPositive())
        return;
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    lines.append();
    lines.setValue(receipt::Ol_Va_Id, paymentProduct);
    lines.setValue(QStringLiteral("Ol_Navn"), QStringLiteral("Betaling for ordre %1").arg(Lumora_Or_Id));
    // The whole remainder becomes the price of one unit without discount, so the line total equals
    // it: 300 left on one order and 120 on a related one give a single line of 420.
    lines.setValue(receipt::Ol_Salgspris, receipt::v(remaining));
    lines.setValue(receipt::Ol_Antall, receipt::v(Quantity::fromUnits(1)));
    lines.setValue(receipt::Ol_Mvasats, receipt::v(Percent()));
    lines.setValue(receipt::Ol_Rabatt, receipt::v(Percent()));
    lines.setValue(QStringLiteral("Ol_Kostpris"), receipt::v(Money()));
    lines.setValue(QStringLiteral("Ol_Frakt"), false);
    lines.post();
}

// Expects the head to hold an order number; unlike the Check methods it does not test for null.
void BackOfficeOrderPayments::AddLumoraOrderPayment(Money amount)
{
    s_.payments.AddPayment(int(s_.ordre.memOrdre.asInteger(boOr_Lumora_Or_Id)), amount);
}

// Compares the receipt with what the back office says is outstanding now, which may have changed
// since the order was loaded. toBook_ is emptied first, so a check that throws leaves no amounts
// from an earlier one.
void BackOfficeOrderPayments::CheckRelatedOrderPayments()
{
    toBook_.clear();
    db::MemTable& head = s_.ordre.memOrdre;
    if (head.isNull(boOr_Lumora_Or_Id))
        return;
    const Money expected = s_.ordre.GetLumoraOrderResumeTotal();
    const QList<IapiProductOrderDto> related =
        ordersOf(GetRelatedOrders(int(head.asInteger(boOr_Lumora_Or_Id))));
    Money outstanding;
    for (const IapiProductOrderDto& order : related)
        if (order)
            outstanding += outstandingOf(order);
    // Exactly 0.50 outstanding is still refused as nothing to pay, while 0.51 passes.
    if (outstanding <= boTolerance)
        throw Exception(QStringLiteral("Det er ingenting å betale på denne ordren"));
    // With 400.00 outstanding, a receipt of 400.49 is accepted and one of 400.50 refused.
    if ((expected - outstanding).abs() >= boTolerance)
        throw Exception(
            QStringLiteral("Det er stor forskjell på ordrebeløp og det beløpet som skal betales"));
    // The amounts remembered are those outstanding on each order, not shares of the receipt's
    // total, so their sum may differ from it by less than the tolerance.
    for (const IapiProductOrderDto& order : related)
        if (order && !outstandingOf(order).isZero())
            toBook_.append({order->Id, outstandingOf(order)});
}

// The list is emptied as it is taken, before the first payment is added, so a repeated call cannot
// book the same payments twice.
void BackOfficeOrderPayments::BookRelatedOrderPayments()
{
    for (const auto& [orderId, amount] : std::exchange(toBook_, {}))
        s_.payments.AddPayment(orderId, amount);
}

// Prepares payments for the orders listed on the receipt, separated by commas. Empty parts are
// skipped, so "12, 15,," gives 12 and 15; an empty list means no API call.
void BackOfficeOrderPayments::CheckClickAndCollectPayments()
{
    collectedToBook_.clear();
    QList<int> ids;
    const QString listed = s_.ordre.memOrdre.asString(QStringLiteral("Or_ClickAndCollectOrderIds"));
    for (const QString& id : listed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(id.trimmed().toInt());
    if (ids.isEmpty())
        return;
    const QList<IapiProductOrderDto> orders = ordersOf(QueryApiOrders(ids));
    for (const int id : std::as_const(ids)) {
        const auto found = std::find_if(orders.begin(), orders.end(),
                                        [id](const IapiProductOrderDto& o) { return o && o->Id == id; });
        // Each listed order must be in the reply; one that is missing stops the check instead of
        // being left unpaid unnoticed.
        if (found == orders.end())
            throw Exception(QStringLiteral("Fant ikke ordre %1 i Lumora").arg(id));
        // An order of 500 with 200 paid is remembered with 300. Fully paid orders are left out.
        const Money remaining = (*found)->OrderCurrencyTotalOrderedIncDiscountIncVat - PaidAmount(**found);
        if (!remaining.isZero())
            collectedToBook_.append({id, remaining});
    }
}

void BackOfficeOrderPayments::BookClickAndCollectPayments()
{
    for (const auto& [orderId, amount] : std::exchange(collectedToBook_, {}))
        s_.payments.AddPayment(orderId, amount);
}

// Puts the employee number on the resumed order and its related orders. A failure is logged and
// not passed on, so it does not stop the sale; orders updated before it keep the new number, and
// those after it are not tried.
void BackOfficeOrderPayments::SetPosEmployeeIdOnResumeOrders(const QString& An_Id)
{
    db::MemTable& head = s_.ordre.memOrdre;
    if (head.isNull(boOr_Lumora_Or_Id))
        return;
    try {
        for (const IapiProductOrderDto& order :
             ordersOf(GetRelatedOrders(int(head.asInteger(boOr_Lumora_Or_Id))))) {
            // Orders above status 3 are left untouched.
            if (!order || order->StatusId > 3)
                continue;
            // The order just read is changed and sent back whole, with the lines, addresses and
            // payments that the query asked for.
            order->PosEmployeeId = An_Id;
            s_.api.UpdateFromPOS(order);
        }
    } catch (const std::exception&) {
        if (s_.log)
            s_.log(QStringLiteral("Error in SetPosEmployeeIdOnResumeOrders, order id %1")
                       .arg(head.asInteger(QStringLiteral("Or_Id"))));
    }
}
