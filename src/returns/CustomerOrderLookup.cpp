/*
 * Loads a customer order for return and works out what can still come back on it. find collects
 * the ids of the related orders, reads them all in one query, flattens their lines into return
 * rows, and then lays each order's credit notes over those rows. Effected notes reduce what may
 * still be returned, while pending ones are recorded as announced, with a reason whose name is
 * read from the shop database. A null reply is treated as an empty one throughout.
 */
#include "returns/CustomerOrderLookup.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/db/Connection.h"

namespace {

constexpr int OrderWaitMs = 30000;
constexpr int CreditNoteType = 2;

template <class Element> QList<Element> itemsOf(const TapiList<Element>& list)
{
    return list.value_or(QList<Element>());
}

} // namespace

CustomerOrderLookup::CustomerOrderLookup(const TapiWrapper& api, db::Connection& shop)
    : api_(api)
    , shop_(shop)
{}

QList<int> CustomerOrderLookup::relatedIds(int orderId) const
{
    auto request = TapiProductOrderRelationQueryRequest::Create();
    request->ProductOrderId = orderId;
    const auto reply =
        api_.ProductOrder().BeginGetRelatedOrders(request)->WaitForResultWithProcessMessages(OrderWaitMs);
    // The asked order comes first and is there even when no relation comes back. For order 5 with
    // relations 5-7 and 7-9 the list becomes 5, 7, 9: both ends of a relation are looked at and
    // repeats are skipped.
    QList<int> ids{orderId};
    if (!reply)
        return ids;
    for (const IapiProductOrderRelationDto& relation : itemsOf(reply->OrderRelations)) {
        if (!relation)
            continue;
        for (int id : {relation->OrderId1, relation->OrderId2})
            if (!ids.contains(id))
                ids.append(id);
    }
    return ids;
}

std::optional<LoadedCustomerOrder> CustomerOrderLookup::find(int orderId) const
{
    auto request = TapiProductOrderQueryRequest::Create();
    request->ProductOrderIds = relatedIds(orderId);
    request->IncludeOrderLines = true;
    request->IncludeAddresses = true;
    request->IncludePayments = true;
    request->IncludeCustomer = true;
    const IapiProductOrderQueryResponse reply =
        api_.ProductOrder().BeginQuery(request)->WaitForResultWithProcessMessages(OrderWaitMs);
    LoadedCustomerOrder loaded;
    for (const IapiProductOrderDto& order : reply ? itemsOf(reply->Orders) : QList<IapiProductOrderDto>())
        if (order) {
            loaded.Orders.append(order);
            // origin stays null when the reply holds related orders but not the asked one, so it
            // is tested before the customer name is read.
            if (order->Id == orderId)
                loaded.origin = order;
        }
    if (loaded.Orders.isEmpty())
        return std::nullopt;
    if (loaded.origin && loaded.origin->Customer)
        loaded.Ku_Navn = loaded.origin->Customer->Name.Value();
    // The rows must all exist before credit notes are applied, because deducting and announcing
    // only change rows already in the list.
    for (const IapiProductOrderDto& order : loaded.Orders)
        loaded.lines.rows.append(rowsOf(*order));
    // The same id is passed twice so that a note on one order touches only that order's rows, even
    // when a related order holds the same product.
    for (const IapiProductOrderDto& order : loaded.Orders)
        applyCreditNotes(order->Id, order->Id, loaded.lines);
    return loaded;
}

QList<OrderReturnRow> CustomerOrderLookup::rowsOf(const TapiProductOrderDto& order)
{
    QList<OrderReturnRow> rows;
    for (const IapiProductOrderLineDto& line : itemsOf(order.OrderLines)) {
        if (!line)
            continue;
        OrderReturnRow row;
        row.Ol_Id = line->Id;
        row.Ol_Or_Id = order.Id;
        row.Ol_Va_Id = line->ItemId.Value();
        row.Ol_Va_Navn = line->ItemName.Value().trimmed();
        // The delivered count, not the ordered one, becomes the ceiling for what can be returned.
        row.Ol_Levert = Quantity::fromDoubleRounded(line->DeliverCount.Value());
        row.Ol_Pris = line->Price;
        row.Ol_Rabatt = line->DiscountPercent.Value();
        row.Ol_Kostpris = line->CostPrice.Value();
        row.Ol_Mvaberegnes = line->VatCalculate;
        row.Ol_Mvasats = line->Vat;
        rows.append(row);
    }
    return rows;
}

QList<IapiProductOrderDto> CustomerOrderLookup::creditNotes(int orderId, bool effected) const
{
    auto request = TapiProductOrderQueryRequest::Create();
    request->CreditNotesForProductOrderId = orderId;
    request->IncludeOrderLines = true;
    request->IncludeCustomer = false;
    request->IncludeAddresses = false;
    request->IsOrderStatusEffected = effected;
    // The packed and pickup list conditions are set only when looking for pending notes; for
    // effected ones they are left unset.
    if (!effected) {
        request->IsOrderStatusPacked = false;
        request->IsOrderStatusPickupListPrinted = false;
    }
    request->OrderTypeId = CreditNoteType;
    const IapiProductOrderQueryResponse reply =
        api_.ProductOrder().BeginQuery(request)->WaitForResultWithProcessMessages(OrderWaitMs);
    QList<IapiProductOrderDto> notes;
    for (const IapiProductOrderDto& note : reply ? itemsOf(reply->Orders) : QList<IapiProductOrderDto>())
        if (note)
            notes.append(note);
    return notes;
}

void CustomerOrderLookup::applyCreditNotes(int orderId, int rowsOrderId,
                                           CustomerOrderReturnLines& lines) const
{
    // Credit note lines are expected to carry negative quantities: a DeliverCount of -2 becomes 2
    // to deduct. A positive one would turn negative, and deductCredited then changes nothing.
    for (const IapiProductOrderDto& note : creditNotes(orderId, true))
        for (const IapiProductOrderLineDto& line : itemsOf(note->OrderLines))
            if (line && line->DeliverCount.HasValue())
                lines.deductCredited(rowsOrderId, line->ItemId.GetValueOrDefault(),
                                     Quantity::fromDoubleRounded(-line->DeliverCount.Value()));

    // Pending notes are read by OrderCount further down, where effected ones use DeliverCount.
    // Without any pending note the reason query is spared.
    const QList<IapiProductOrderDto> pending = creditNotes(orderId, false);
    if (pending.isEmpty())
        return;
    auto reasonRequest = TapiProductOrderReasonRequest::Create();
    QList<int> ids;
    for (const IapiProductOrderDto& note : pending)
        ids.append(note->Id);
    reasonRequest->ProductOrderIds = ids;
    const auto reasons =
        api_.ProductOrderReason().BeginQuery(reasonRequest)->WaitForResultWithProcessMessages(OrderWaitMs);
    for (const IapiProductOrderDto& note : pending) {
        for (const IapiProductOrderLineDto& line : itemsOf(note->OrderLines)) {
            if (!line || line->OrderCount == 0.0)
                continue;
            // Stays 0 when no reason matches the line or the reason query gave no reply. The shop
            // database is then not asked for a name, and announce leaves the row's reason as it
            // was.
            int reasonId = 0;
            if (reasons)
                for (const IapiProductOrderLineReasonDto& reason : itemsOf(reasons->ProductOrderLineReasons))
                    if (reason && reason->ProductOrderLineId == line->Id) {
                        reasonId = reason->PosReasonId;
                        break;
                    }
            lines.announce(rowsOrderId, line->ItemId.GetValueOrDefault(),
                           Quantity::fromDoubleRounded(-line->OrderCount), reasonId,
                           reasonId != 0 ? reasonName(reasonId) : QString());
        }
    }
}

QString CustomerOrderLookup::reasonName(int reasonId) const
{
    return shop_.query(QStringLiteral("SELECT GR_NAVN FROM GRUNN WHERE GR_ID = ?"), {reasonId})
        .first(QStringLiteral("GR_NAVN"))
        .toString()
        .trimmed();
}
