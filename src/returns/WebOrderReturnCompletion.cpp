/*
 * Registers a web-order return in the back office as a chain of calls that complete runs and waits
 * for in a fixed order. The return order comes first, because its line ids are needed for the
 * reasons and its own id for the credit reference. An order for defective items follows only if a
 * row is marked Ol_Defekt. The members returnOrder_, reasonsSent_, creditReferenced_ and
 * defectOrderId_ record the progress, so the same object must be kept for all attempts at one
 * return.
 */
#include "returns/WebOrderReturnCompletion.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"

namespace {

constexpr int CompletionWaitMs = 30000;
constexpr int EffectedStatus = 4;
constexpr int ReturnOrderType = 7;

// A list without a value counts as empty, so callers can loop over it without a check.
template <class Element> QList<Element> entriesOf(const TapiList<Element>& list)
{
    return list.value_or(QList<Element>());
}

} // namespace

WebOrderReturnCompletion::WebOrderReturnCompletion(const TapiWrapper& api, TLogger& logger,
                                                   std::function<void(const QString& text)> tell)
    : api_(api)
    , logger_(logger)
    , tell_(std::move(tell))
{}

// Each step is skipped once its member is set. If the credit reference fails, the next call finds
// returnOrder_ and reasonsSent_ set and goes on at createCreditReference.
void WebOrderReturnCompletion::complete(const TapiProductOrderDto& webOrder,
                                        const CustomerOrderReturnLines& lines,
                                        const WebOrderReturnParty& party, const QDateTime& now)
{
    if (!returnOrder_)
        createReturnOrder(webOrder, lines, party, now);
    if (!reasonsSent_)
        sendReasons(lines);
    if (!creditReferenced_)
        createCreditReference(webOrder.Id);
    const bool anyDefect = std::any_of(lines.rows.begin(), lines.rows.end(),
                                       [](const OrderReturnRow& row) { return row.Ol_Defekt; });
    if (anyDefect && !defectOrderId_)
        createDefectOrder(lines, party, now);
}

void WebOrderReturnCompletion::createReturnOrder(const TapiProductOrderDto& webOrder,
                                                 const CustomerOrderReturnLines& lines,
                                                 const WebOrderReturnParty& party, const QDateTime& now)
{
    // Starts as a copy, so fields not set below keep the web order's values while webOrder itself
    // stays unchanged. The id is zeroed so that the copy does not carry the web order's.
    auto order = std::make_shared<TapiProductOrderDto>(webOrder);
    order->Id = 0;
    order->StatusId = EffectedStatus;
    order->TypeExId = ReturnOrderType;
    order->CustomerFromId = party.PosInternalCustomerId;
    order->OrderDate = now;
    order->InternalInfo = QStringLiteral("Registrert av %1 på avd. %2 kasse %3")
                              .arg(party.An_Navn, party.IN_AVDNR.trimmed(), party.IN_KASSENR.trimmed());
    QList<IapiProductOrderLineDto> orderLines;
    for (const OrderReturnRow& row : lines.rows) {
        // A row with nothing returned gets no line, and so no reason either, as sendReasons goes
        // through the lines of the created order.
        if (row.Ol_ReturAntall.isZero())
            continue;
        auto line = TapiProductOrderLineDto::Create();
        line->OrderId = 0;
        line->ItemId = row.Ol_Va_Id;
        line->ItemName = row.Ol_Va_Navn;
        line->Price = row.Ol_Pris;
        line->CostPrice = row.Ol_Kostpris;
        line->OrderCount = 0;
        line->DiscountPercent = row.Ol_Rabatt;
        line->VatCalculate = row.Ol_Mvaberegnes;
        line->Vat = row.Ol_Mvasats;
        // Returned goods count as a negative delivery: a return of 2 gives OrderCount 0 and
        // DeliverCount -2.
        line->DeliverCount = -row.Ol_ReturAntall.toDouble();
        orderLines.append(line);
    }
    // Replaces the lines copied from the web order, which would otherwise be sent instead of the
    // returned ones.
    order->OrderLines = orderLines;
    const IapiProductOrderDto created =
        api_.ProductOrder().BeginCreate(order)->WaitForResultWithProcessMessages(CompletionWaitMs);
    if (!created || created->Id == 0)
        throw Exception(QStringLiteral("Klarte ikke å registrere retur-ordre"));
    // Set only after the check, so a failed attempt leaves it empty and the next one creates the
    // order. The reply is kept, not the request, because later steps need the ids in it.
    returnOrder_ = created;
}

// Ties each reason to a line id from the created order and finds the row by item number. A line
// without a matching row, or whose row has reason 0, gets none; if no reasons are left, nothing is
// sent.
void WebOrderReturnCompletion::sendReasons(const CustomerOrderReturnLines& lines)
{
    QList<IapiProductOrderLineReasonDto> reasons;
    for (const IapiProductOrderLineDto& line : entriesOf(returnOrder_->OrderLines)) {
        if (!line)
            continue;
        // Both numbers are trimmed, so padding on either side does not prevent a match.
        const auto row = std::find_if(lines.rows.begin(), lines.rows.end(), [&](const OrderReturnRow& r) {
            return r.Ol_Va_Id.trimmed() == line->ItemId.GetValueOrDefault().trimmed();
        });
        if (row == lines.rows.end() || row->Ol_Retur_Gr_Id == 0)
            continue;
        auto reason = TapiProductOrderLineReasonDto::Create();
        reason->ProductOrderLineId = line->Id;
        reason->PosReasonId = row->Ol_Retur_Gr_Id;
        reasons.append(reason);
    }
    if (!reasons.isEmpty()) {
        auto request = TapiAddProductOrderLineReasonRequest::Create();
        request->productOrderLineReasonDtos = reasons;
        const auto reply = api_.ProductOrderReason()
                               .BeginAddProductOrderLineReasons(request)
                               ->WaitForResultWithProcessMessages(CompletionWaitMs);
        // A missing or refused reply is told and logged but not raised, so the credit reference is
        // still made afterwards.
        if (!reply || !reply->Success) {
            const QString message = reply ? reply->Message.GetValueOrDefault() : QString();
            tell_(QStringLiteral("Klarte ikke å registrere retur-årsakene (%1)").arg(message));
            logger_.LogWarning(
                QStringLiteral(
                    "An error occured while registering reasons for internet order {OrderId}, melding: "
                    "{ErrorMessage}"),
                {returnOrder_->Id, message});
        }
    }
    reasonsSent_ = true;
}

// Links the web order (OrderId) to the return order that credits it (CreditOrderId), so
// returnOrder_ must already be set.
void WebOrderReturnCompletion::createCreditReference(int webOrderId)
{
    auto reference = TapiProductOrderCreditReferenceDto::Create();
    reference->OrderId = webOrderId;
    reference->CreditOrderId = returnOrder_->Id;
    reference->Info = QStringLiteral("Retur av internettordre i butikk");
    reference->IsReturn = true;
    const auto reply =
        api_.ProductOrder().BeginCreateCreditReference(reference)->WaitForResultWithProcessMessages(
            CompletionWaitMs);
    // Only a reply about this return order tells that the web order is credited by it.
    if (!reply || reply->CreditOrderId != returnOrder_->Id)
        throw Exception(QStringLiteral("Klarte ikke å registrere kreditreferanse for retur-ordre %1")
                            .arg(returnOrder_->Id));
    creditReferenced_ = true;
}

// Puts the defective items on a separate order to the customer given by
// DefectProductsInternalCustomerId. That customer is looked up first, and anything but exactly one
// hit raises before an order is created.
void WebOrderReturnCompletion::createDefectOrder(const CustomerOrderReturnLines& lines,
                                                 const WebOrderReturnParty& party, const QDateTime& now)
{
    auto query = TapiCustomerQueryRequest::Create();
    query->CustomerIds = QList<int>{party.DefectProductsInternalCustomerId};
    const auto found = api_.Customer().BeginQuery(query)->WaitForResultWithProcessMessages(CompletionWaitMs);
    const QList<IapiCustomerDto> customers = found ? entriesOf(found->Customers) : QList<IapiCustomerDto>();
    if (customers.isEmpty() || !customers.first())
        throw Exception(QStringLiteral("Customer not found in Lumora"));
    if (customers.size() > 1)
        throw Exception(QStringLiteral("More than one customer in Lumora with customer number %1")
                            .arg(party.DefectProductsInternalCustomerId));
    const TapiCustomerDto& customer = *customers.first();
    auto order = TapiProductOrderDto::Create();
    order->CustomerId = customer.Id;
    order->CustomerToId = customer.Id;
    order->OrderDate = now;
    order->StatusId = EffectedStatus;
    order->CustomerFromId = party.PosInternalCustomerId;
    order->CustomerOwnerId = party.PosInternalCustomerId;
    order->PriceId = -1;
    // The clerk who registered the return, not a built-in user.
    order->EmployeeId = party.An_Id;
    order->CurrencyId = QStringLiteral("NOK");
    order->CurrencyRate = 1.0;
    order->PaymentId = customer.PaymentId.Value();
    order->ShippingId = customer.ShippingId.Value();
    order->VatCalculate = false;
    order->Vat = Percent();
    QList<IapiProductOrderLineDto> orderLines;
    for (const OrderReturnRow& row : lines.rows) {
        if (!row.Ol_Defekt)
            continue;
        auto line = TapiProductOrderLineDto::Create();
        line->OrderId = 0;
        line->ItemId = row.Ol_Va_Id;
        line->ItemName = row.Ol_Va_Navn;
        line->DiscountPercent = row.Ol_Rabatt;
        line->CostPrice = row.Ol_Kostpris;
        line->Price = row.Ol_Pris;
        line->OrderCount = 0;
        line->VatCalculate = false;
        line->Vat = Percent();
        // Positive, unlike on the return order: 2 defective pieces give -2 there and 2 here.
        line->DeliverCount = row.Ol_ReturAntall.toDouble();
        orderLines.append(line);
    }
    order->OrderLines = orderLines;
    const IapiProductOrderDto created =
        api_.ProductOrder().BeginCreate(order)->WaitForResultWithProcessMessages(CompletionWaitMs);
    if (!created)
        throw Exception(QStringLiteral("Klarte ikke å registrere ordre for defekte varer"));
    // Set last, so after a failure above the next attempt looks up the customer again and creates
    // the order.
    defectOrderId_ = created->Id;
}
