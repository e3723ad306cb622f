/*
 * Turns a receipt code or a set of sale keys into an OriginalPurchase by asking the back office.
 * Both entry points end in load, which accepts exactly one sale, gathers the rows of a linked
 * customer order and of the shop sale, adds the payments and then deducts earlier returns. The
 * deductions look for rows by source and product, so they must run after both steps that add rows.
 * Aliases from the shop database come last, once the rows are complete.
 */
#include "returns/PurchaseLookup.h"

#include "backoffice/client/ApiRegionHelper.h"
#include "backoffice/client/ApiWrapper.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "returns/ReceiptBarcode.h"
#include "returns/ReceiptLineAliases.h"

namespace {

// Holds for each call by itself. A sale with a customer order takes several calls one after
// another, so a whole look-up can last a multiple of this.
constexpr int WaitMs = 30000;
constexpr int KlarnaTender = 21;
constexpr int SwishTender = 22;
constexpr int CancelledStatus = 1;

// Makes an absent text and an empty one the same, so callers can trim and compare without checking
// for a value first.
QString text(const TNullable<QString>& value)
{
    return value.GetValueOrDefault();
}

// An absent list becomes an empty one, which lets the loops below run without a check of their
// own. Single elements may still be null and are tested inside each loop.
template <class Element> QList<Element> listOf(const TapiList<Element>& list)
{
    return list.value_or(QList<Element>());
}

} // namespace

// The services hold the back office and the shop database by reference, so both must outlive this
// object.
PurchaseLookup::PurchaseLookup(PurchaseLookupServices services)
    : s_(std::move(services))
{}

// A call without a reply yields an empty list, which load then refuses in the same way as a
// receipt that was not found.
QList<IapiShopOrderDto> PurchaseLookup::query(IapiShopOrderQueryRequest request) const
{
    const IapiShopOrderQueryResponse reply =
        s_.api.ShopOrder().BeginQuery(std::move(request))->WaitForResultWithProcessMessages(WaitMs);
    return reply ? listOf(reply->ShopOrders) : QList<IapiShopOrderDto>();
}

std::optional<int> PurchaseLookup::departmentCustomerId(int departmentNumber) const
{
    auto request = TapiRegionQueryRequest::Create();
    request->IncludeActiveDepartments = true;
    const IapiRegionQueryResponse reply =
        s_.api.Region().BeginQuery(request)->WaitForResultWithProcessMessages(WaitMs);
    if (!reply)
        return std::nullopt;
    for (const IapiRegionDto& region : listOf(reply->Regions)) {
        if (!region)
            continue;
        for (const IapiDepartmentDto& department : listOf(region->Departments)) {
            // Department ids are texts, so "0042" matches 42. The number flag keeps out an id that
            // is no number: toInt returns 0 for it, which would otherwise match department 0. The
            // flag is tested last because toInt sets it in the comparison before.
            bool number = false;
            if (department && department->Id.HasValue() &&
                department->Id.Value().trimmed().toInt(&number) == departmentNumber && number)
                return department->CustomerId;
        }
    }
    return std::nullopt;
}

std::optional<OriginalPurchase> PurchaseLookup::byBarcode(const QString& code) const
{
    const std::optional<ReceiptBarcode> parts = ReceiptBarcode::parse(code);
    // A 13-character code that is no receipt's is refused before the back office is asked. Codes
    // of other lengths have no parts and depend on the first query alone.
    if (code.size() == 13 && !parts)
        throw Exception(NotAReceiptNumberText);
    auto request = TapiShopOrderQueryRequest::Create();
    request->BarCode = code;
    QList<IapiShopOrderDto> found = query(request);
    // The parts are tried both when the code finds nothing and when it finds several sales, and
    // their result replaces the first one. The receipt carries the department's number while the
    // query wants its customer id, hence the translation in between.
    if (found.size() != 1 && parts) {
        const std::optional<int> department = departmentCustomerId(parts->departmentNumber);
        if (!department)
            return std::nullopt;
        auto byParts = TapiShopOrderQueryRequest::Create();
        byParts->OrderId = parts->receiptNumber;
        byParts->DepartmentId = *department;
        byParts->CashPointId = parts->tillNumber;
        found = query(byParts);
    }
    return load(found);
}

OriginalPurchase PurchaseLookup::byKeys(int orderId, int departmentCustomerId,
                                        const QString& cashPointId) const
{
    auto request = TapiShopOrderQueryRequest::Create();
    request->OrderId = orderId;
    request->DepartmentId = departmentCustomerId;
    request->CashPointId = cashPointId.trimmed();
    return load(query(request));
}

OriginalPurchase PurchaseLookup::load(const QList<IapiShopOrderDto>& found) const
{
    // None and several are refused alike, since a return must be tied to one particular sale.
    if (found.size() != 1 || !found.first())
        throw Exception(NotOneReceiptText);
    const TapiShopOrderDto& sale = *found.first();
    if (sale.Status == CancelledStatus)
        throw Exception(QStringLiteral("Denne bongen er kansellert og kan derfor ikke brukes til retur"));
    OriginalPurchase purchase;
    // An absent order id reads as 0, and 0 stands for a sale without a customer order. The same
    // test guards both the adding of the order's rows and the deduction of its credit notes, so
    // the two go together.
    const int productOrderId = sale.ProductOrderId.GetValueOrDefault();
    if (productOrderId != 0)
        addCustomerOrderLines(sale, purchase);
    addSaleLines(sale, purchase);
    addPayments(sale, purchase);
    // Both parts of a sale from a customer order lose what was returned of them before, or a second return
    // would pay the same goods back again.
    deductShopReturns(sale, purchase);
    if (productOrderId != 0)
        deductCreditNotes(productOrderId, purchase);
    fillAliases(purchase);
    return purchase;
}

// Expects a sale whose ProductOrderId has a value, which load has checked. An order that can't be
// fetched stops the whole look-up, so the clerk never sees a purchase that lacks its order lines.
void PurchaseLookup::addCustomerOrderLines(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const
{
    auto request = TapiProductOrderQueryRequest::Create();
    request->ProductOrderId = sale.ProductOrderId.Value();
    request->IncludeOrderLines = true;
    const IapiProductOrderQueryResponse reply =
        s_.api.ProductOrder().BeginQuery(request)->WaitForResultWithProcessMessages(WaitMs);
    const QList<IapiProductOrderDto> orders = reply ? listOf(reply->Orders) : QList<IapiProductOrderDto>();
    if (orders.size() != 1 || !orders.first())
        throw Exception(NotOneReceiptText);
    for (const IapiProductOrderLineDto& line : listOf(orders.first()->OrderLines)) {
        if (!line)
            continue;
        PurchaseLine row;
        // The source keeps these rows apart from shop rows of the same product: credit notes
        // reduce only the former, shop returns only the latter.
        row.Kilde = CustomerOrderSource;
        row.Pos_Ol_Id = line->Id;
        row.Pos_Ol_Va_ID = text(line->ItemId);
        row.Pos_Ol_Antall = Quantity::fromDoubleRounded(line->OrderCount);
        row.Pos_Ol_Rabatt = line->DiscountPercent.GetValueOrDefault();
        row.Pos_Ol_Salgspris = line->CurrencyPriceIncVat;
        row.Pos_Ol_Mvasats = line->Vat;
        row.Va_Navn = text(line->ItemName);
        purchase.lines.append(row);
    }
}

void PurchaseLookup::addSaleLines(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const
{
    purchase.Pos_Or_Id = sale.Id;
    purchase.Pos_Or_Ik_Ku_Id = sale.DepartmentId;
    purchase.Pos_Or_Kassenr = text(sale.CashPointId);
    const IapiDepartmentDto department = FindDepartmentByCustomerId(sale.DepartmentId, s_.api, false, WaitMs);
    purchase.Ik_Avdelingsnummer = department ? text(department->Id) : QString();
    purchase.Opprinnelig_An_Id = text(sale.EmployeeId);
    // The total of the sale as it was made; it is not lowered for skipped lines or for earlier
    // returns.
    purchase.OriginalAmount = sale.OrderTotalIncVat;
    purchase.Opprinnelig_Or_Ra_Id = text(sale.DiscountCardId);
    purchase.Opprinnelig_Or_Telefon = text(sale.Phone);
    purchase.Lumora_Or_Id = sale.ProductOrderId.GetValueOrDefault();
    // With no payment product set, the test below is switched off; otherwise it would drop every
    // line that has no item id.
    const QString paymentProduct = s_.IN_BETALING_VA_ID.trimmed();
    for (const IapiShopOrderLineDto& line : listOf(sale.ShopOrderLineCollection)) {
        if (!line || line->Deleted.GetValueOrDefault())
            continue;
        // A payment on an order or invoice is no goods to take back.
        if (!paymentProduct.isEmpty() && text(line->ItemId).trimmed() == paymentProduct)
            continue;
        PurchaseLine row;
        row.Kilde = BoughtInShopSource;
        row.Pos_Ol_Id = line->Id;
        row.Pos_Ol_Va_ID = text(line->ItemId);
        row.Pos_Ol_Antall = line->OrderCount;
        row.Pos_Ol_Rabatt = line->DiscountPercent;
        row.Pos_Ol_Salgspris = line->CurrencyPriceIncVat;
        row.Pos_Ol_Mvasats = line->Vat;
        row.Va_Navn = text(line->ItemName);
        purchase.lines.append(row);
    }
}

void PurchaseLookup::addPayments(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const
{
    for (const IapiShopOrderPaymentDto& payment : listOf(sale.ShopOrderPaymentCollection)) {
        if (!payment)
            continue;
        PurchasePayment row;
        row.Belop = payment->Amount;
        row.Bf_Id = payment->PaymentOptionId;
        row.Base_Bf_Id = payment->BasePaymentOptionId;
        // Both flags go by the payment option's own id, not by the base option it builds on.
        row.IsKlarna = row.Bf_Id == KlarnaTender;
        row.IsSwish = row.Bf_Id == SwishTender;
        if (payment->KlarnaPayment)
            row.Referanse = text(payment->KlarnaPayment->KlarnaOrderId);
        if (payment->SwishPayment)
            row.Referanse = text(payment->SwishPayment->Reference);
        row.Bf_navn = Functions::GetBetalingformNavn(row.Bf_Id, s_.shop);
        purchase.payments.append(row);
    }
}

// Asks for the returns made against this sale, identified by order, department and till together.
void PurchaseLookup::deductShopReturns(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const
{
    auto request = TapiShopOrderQueryReturnRequest::Create();
    request->OrderId = sale.Id;
    request->DepartmentId = sale.DepartmentId;
    request->CashPointId = sale.CashPointId;
    const IapiShopOrderQueryResponse reply =
        s_.api.ShopOrder().BeginQueryReturns(request)->WaitForResultWithProcessMessages(WaitMs);
    for (const IapiShopOrderDto& returnSale : reply ? listOf(reply->ShopOrders) : QList<IapiShopOrderDto>()) {
        if (!returnSale)
            continue;
        for (const IapiShopOrderLineDto& line : listOf(returnSale->ShopOrderLineCollection)) {
            // Only negative counts are goods taken back, so a line of -2 deducts 2. Deleted lines
            // and positive ones leave the purchase as it is.
            if (line && !line->Deleted.GetValueOrDefault() && line->OrderCount.isNegative())
                purchase.deductReturned(BoughtInShopSource, text(line->ItemId), -line->OrderCount);
        }
    }
}

// The counterpart of deductShopReturns for the customer order's rows. A delivery of -3 on a credit
// note deducts 3; lines with no delivery count, or one of zero or more, are passed over.
void PurchaseLookup::deductCreditNotes(int productOrderId, OriginalPurchase& purchase) const
{
    auto request = TapiProductOrderQueryRequest::Create();
    request->CreditNotesForProductOrderId = productOrderId;
    request->IncludeOrderLines = true;
    request->IncludeCustomer = false;
    request->IsOrderStatusEffected = true;
    request->IncludeAddresses = false;
    request->OrderTypeId = 2;
    const IapiProductOrderQueryResponse reply =
        s_.api.ProductOrder().BeginQuery(request)->WaitForResultWithProcessMessages(WaitMs);
    for (const IapiProductOrderDto& note : reply ? listOf(reply->Orders) : QList<IapiProductOrderDto>()) {
        if (!note)
            continue;
        for (const IapiProductOrderLineDto& line : listOf(note->OrderLines)) {
            // Credit notes carry what they took back as a negative delivery.
            if (line && line->DeliverCount.HasValue() && line->DeliverCount.Value() < 0)
                purchase.deductReturned(CustomerOrderSource, text(line->ItemId),
                                        Quantity::fromDoubleRounded(-line->DeliverCount.Value()));
        }
    }
}

void PurchaseLookup::fillAliases(OriginalPurchase& purchase) const
{
    const ReceiptLineAliases aliases(s_.shop, s_.aliasNameOnReceipt);
    if (!aliases.shown())
        return;
    // Runs a database query for each row, so the early return above also spares those when no
    // alias is shown.
    for (PurchaseLine& line : purchase.lines) {
        const LineAliases found = aliases.of(line.Pos_Ol_Va_ID);
        line.Alias = found.Alias;
        line.EAN13 = found.EAN13;
    }
}
