/*
 * Turns the open sale into a back-office product order and brings the result back into the sale.
 * LoadApiOrder starts a new order or fetches the one the sale already refers to, and merges the
 * two; SaveApiOrder creates or updates it; TakeSavedOrder then stores the returned numbers in the
 * sale. Those numbers close the circle: with them the next LoadApiOrder takes the path for an
 * existing order and finds its lines again. Lines are paired by back-office number or by the sale
 * line number kept in their Data. Loading also edits the sale's tables, so it is more than a read.
 */
#include "orders/LumoraOrderPaymentData.h"

#include "backoffice/client/ApiRegionHelper.h"
#include "backoffice/client/CustomerClient.h"
#include "backoffice/client/ProductOrderClient.h"
#include "backoffice/client/RegionClient.h"
#include "backoffice/model/ApiJson.h"
#include "backoffice/model/ProductOrderOfferStatus.h"
#include "frame/Exception.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/ReceiptTables.h"

namespace {

// Written by writeOrderLine and read back by posLineOf. Changing the text would cut the link to
// lines already stored under the old key.
const QString posLineKey = QStringLiteral("POS_Ol_Id");
constexpr int deliveryAddress = 2;
constexpr int cashCustomer = 1;

// The sale line number an order line carries; none for a line the till did not send.
TNullable<qint64> posLineOf(const TapiProductOrderLineDto& line)
{
    const ApiJsonValue* member = line.Data ? line.Data->find(posLineKey) : nullptr;
    // A missing or non-numeric member counts as no number, so foreign content in Data makes the
    // line one the till did not send, not an error.
    if (!member || !member->isNumeric())
        return {};
    return member->toInteger();
}

QList<qint64> saleLineIds(const db::MemTable& lines)
{
    QList<qint64> ids;
    const int field = lines.fieldIndex(QStringLiteral("Ol_Id"));
    for (int row = 0; row < lines.recordCount(); ++row)
        ids << lines.valueAt(row, field).toLongLong();
    return ids;
}

QString textOf(const TNullable<QString>& value)
{
    return value.GetValueOrDefault(QString());
}

// The field when it holds something; none for null or blanks.
TNullable<QString> filled(const db::MemTable& table, const QString& field)
{
    // Trimming serves the test alone; the text is returned as it was entered, outer blanks
    // included.
    const QString text = table.asString(field);
    if (text.trimmed().isEmpty())
        return {};
    return text;
}

// Adds VAT to a net price: 100 at 25 % gives 100 + 25 = 125.
Money paymentLineWithVat(Money price, Percent vat)
{
    return price + vat.of(price);
}

// Reverses paymentLineWithVat: 125 at 25 % is multiplied by 100/125 and gives 100. Passing the
// ratio as two whole numbers avoids a rounded factor in between, and at 0 % the ratio is 1 and the
// price is unchanged.
Money withoutVat(Money priceIncVat, Percent vat)
{
    const Percent hundred = Percent::fromWhole(100);
    return priceIncVat.multipliedByRatio(hundred.micros(), (hundred + vat).micros());
}

// A header that is already being edited is left in that state, so changes not yet posted stay in
// it. The caller posts.
void editHeader(db::MemTable& header)
{
    if (!header.editing())
        header.edit();
}

void copyDelivery(const TapiProductOrderDto& order, db::MemTable& delivery)
{
    if (!delivery.active())
        delivery.open();
    // The sale has one delivery row: it is added when missing and otherwise overwritten, so
    // repeated loads don't pile up rows.
    if (delivery.isEmpty())
        delivery.append();
    else
        delivery.edit();
    // The first address of the delivery type is used. If the order has none, the address fields of
    // the row are left as they are.
    if (order.Addresses)
        for (const IapiAddressDto& address : *order.Addresses)
            if (address && address->AddressType.GetValueOrDefault(0) == deliveryAddress) {
                // The fields are shifted by one: the back office keeps the name in Address1 and
                // the street in Address2. LoadApiOrder writes a new address with the same shift,
                // so the two must be changed together.
                delivery.setValue(QStringLiteral("Navn"), textOf(address->Address1));
                delivery.setValue(QStringLiteral("Adresse1"), textOf(address->Address2));
                delivery.setValue(QStringLiteral("Postnr"), textOf(address->PostCode));
                delivery.setValue(QStringLiteral("Poststed"), textOf(address->PostCity));
                delivery.setValue(QStringLiteral("La_Id"), textOf(address->CountryCode));
                break;
            }
    delivery.setValue(QStringLiteral("Lb_Id"), order.ShippingId.Value());
    delivery.post();
}

// The back office's lines the sale does not hold yet, appended to it.
void addMissingLines(const TapiProductOrderDto& order, db::MemTable& lines)
{
    if (!order.OrderLines)
        return;
    // Taken before the loop, so the comparison is against the lines the sale held on entry and not
    // those appended here.
    const QList<qint64> held = saleLineIds(lines);
    for (const IapiProductOrderLineDto& line : *order.OrderLines) {
        const TNullable<qint64> posLine = line ? posLineOf(*line) : TNullable<qint64>();
        if (!line || (posLine.HasValue() && held.contains(posLine.Value())))
            continue;
        lines.append();
        lines.setValue(QStringLiteral("Ol_Va_Id"), line->ItemId.Value());
        lines.setValue(QStringLiteral("Ol_Navn"), line->ItemName.Value());
        // The sale keeps prices with VAT and the order without, so a net 80 at 25 % enters the
        // sale as 100. writeOrderLine takes the VAT off again.
        lines.setValue(QStringLiteral("Ol_Salgspris"),
                       QVariant::fromValue(
                           paymentLineWithVat(line->CurrencyPrice.GetValueOrDefault(Money()), line->Vat)));
        lines.setValue(QStringLiteral("Ol_Antall"),
                       QVariant::fromValue(Quantity::fromDoubleRounded(line->OrderCount)));
        lines.setValue(QStringLiteral("Ol_Mvasats"), QVariant::fromValue(line->Vat));
        lines.setValue(QStringLiteral("Ol_Rabatt"), QVariant::fromValue(line->DiscountPercent.Value()));
        lines.setValue(QStringLiteral("Ol_Kostpris"),
                       QVariant::fromValue(line->CostPrice.GetValueOrDefault(Money())));
        lines.setValue(QStringLiteral("Ol_Frakt"), line->IsShipping);
        // Lets orderLineOf find this order line again by its back-office number, as it may carry
        // no sale line number. Otherwise writeOrderLines would add it to the order a second time.
        lines.setValue(QStringLiteral("Ol_Lumora_Ol_Id"), line->Id);
        lines.post();
    }
}

// The order line standing for the sale's current line: by its back-office number, else by the sale line
// number it carries, so that a line sent before is never sent twice.
qsizetype orderLineOf(const QList<IapiProductOrderLineDto>& orderLines, const db::MemTable& lines)
{
    const qint64 backOfficeId = lines.asInteger(QStringLiteral("Ol_Lumora_Ol_Id"));
    const qint64 Ol_Id = lines.asInteger(QStringLiteral("Ol_Id"));
    for (qsizetype i = 0; i < orderLines.size(); ++i) {
        const IapiProductOrderLineDto& line = orderLines.at(i);
        if (!line)
            continue;
        // A sale line with a back-office number is compared by that number alone; the sale line
        // number counts just for lines that have none. An order line without a sale line number is
        // read as -1, which can't match a positive Ol_Id.
        if (backOfficeId > 0 ? line->Id == backOfficeId : posLineOf(*line).GetValueOrDefault(-1) == Ol_Id)
            return i;
    }
    return -1;
}

// Overwrites the members the sale decides and leaves the rest alone, so an existing line keeps its
// back-office number and its cost price.
void writeOrderLine(TapiProductOrderLineDto& line, const db::MemTable& lines)
{
    const Percent vat = lines.asPercent(QStringLiteral("Ol_Mvasats"));
    line.ItemId = lines.asString(QStringLiteral("Ol_Va_Id")).trimmed();
    line.ItemName = lines.asString(QStringLiteral("Ol_Navn"));
    line.Price = withoutVat(lines.asMoney(QStringLiteral("Ol_Salgspris")), vat);
    line.OrderCount = lines.asQuantity(QStringLiteral("Ol_Antall")).toDouble();
    line.VatCalculate = !vat.isZero();
    line.Vat = vat;
    line.DiscountPercent = lines.asPercent(QStringLiteral("Ol_Rabatt"));
    line.IsShipping = lines.asBoolean(QStringLiteral("Ol_Frakt"));
    // Existing Data is kept and just the one key is set, so other members stored with the line
    // survive.
    if (!line.Data)
        line.Data = ApiJsonObject::create();
    line.Data->set(posLineKey, ApiJsonValue::integer(lines.asInteger(QStringLiteral("Ol_Id"))));
}

// The sale's lines into the order, in the sale's order; a deleted line leaves the order.
void writeOrderLines(TapiProductOrderDto& order, db::MemTable& lines)
{
    QList<IapiProductOrderLineDto> orderLines = order.OrderLines.value_or(QList<IapiProductOrderLineDto>());
    for (lines.first(); !lines.eof(); lines.next()) {
        const qsizetype existing = orderLineOf(orderLines, lines);
        // A deleted line that was sent before is taken out of the order; one that was never sent
        // has no match and is simply passed over. Both must be dealt with before the code below,
        // which would otherwise update or create the line.
        if (lines.asBoolean(QStringLiteral("Ol_Deleted"))) {
            if (existing >= 0)
                orderLines.removeAt(existing);
            continue;
        }
        if (existing >= 0) {
            writeOrderLine(*orderLines[existing], lines);
            continue;
        }
        auto line = TapiProductOrderLineDto::Create();
        writeOrderLine(*line, lines);
        orderLines.append(line);
    }
    order.OrderLines = orderLines;
}

} // namespace

TLumoraOrderPaymentData::TLumoraOrderPaymentData(TapiClientSettings api, OrderPaymentTill till)
    : api_(std::move(api))
    , till_(std::move(till))
{}

IapiProductOrderDto TLumoraOrderPaymentData::existingOrder(int productOrderId) const
{
    auto request = TapiProductOrderQueryRequest::Create();
    request->ProductOrderId = productOrderId;
    // Both parts are needed later: the lines to pair them with the sale, and the addresses for
    // copyDelivery and for the check whether the order already has one.
    request->IncludeOrderLines = true;
    request->IncludeAddresses = true;
    const IapiProductOrderQueryResponse reply =
        TapiProductOrderClient(api_).BeginQuery(request)->WaitForResultWithProcessMessages(WaitMs);
    const QList<IapiProductOrderDto> orders =
        reply && reply->Orders ? *reply->Orders : QList<IapiProductOrderDto>();
    // No reply, an empty list and an empty first entry are all treated as not found. A second
    // match also raises, as it would be unclear which order to pay.
    if (orders.isEmpty() || !orders.first())
        throw Exception(QStringLiteral("Order not found in Lumora"));
    if (orders.size() > 1)
        throw Exception(
            QStringLiteral("More than one order in Lumora with order number %1").arg(productOrderId));
    return orders.first();
}

IapiCustomerDto TLumoraOrderPaymentData::customer(int customerId) const
{
    auto request = TapiCustomerQueryRequest::Create();
    request->CustomerIds = QList<int>{customerId};
    const IapiCustomerQueryResponse reply =
        TapiCustomerClient(api_).BeginQuery(request)->WaitForResultWithProcessMessages(WaitMs);
    const QList<IapiCustomerDto> customers =
        reply && reply->Customers ? *reply->Customers : QList<IapiCustomerDto>();
    if (customers.isEmpty() || !customers.first())
        throw Exception(QStringLiteral("Customer not found in Lumora"));
    if (customers.size() > 1)
        throw Exception(
            QStringLiteral("More than one customer in Lumora with customer number %1").arg(customerId));
    return customers.first();
}

// Orders sent by post leave from the department that serves them, else from this shop.
int TLumoraOrderPaymentData::sender(const TapiProductOrderDto& order) const
{
    // Collection in a shop, or missing back-office settings, makes this shop the sender without a
    // look-up of departments.
    if (order.CustomerIdCollectAtStore.HasValue() || !till_.lumoraSettings)
        return till_.posInternalCustomerId.Value();
    const IapiDepartmentDto department = FindDepartmentByCustomerId(
        till_.lumoraSettings->PostOrderInternalCustomerId, TapiRegionClient(api_), false, WaitMs);
    return department ? department->CustomerIdForStock : till_.posInternalCustomerId.Value();
}

// Merges in two directions. For an existing order, its customer, delivery date, internal
// information and delivery first go into the sale; then the sale's filled fields and its lines are
// written over the order. Nothing is sent here, but the sale stays changed even if a later check
// raises.
IapiProductOrderDto TLumoraOrderPaymentData::LoadApiOrder(const OrderPaymentSale& sale) const
{
    db::MemTable& header = sale.tables.memOrdre;
    db::MemTable& delivery = sale.tables.memLevering;
    const qint64 Lumora_Or_Id = header.asInteger(QStringLiteral("Or_Lumora_Or_Id"));
    const bool isNew = Lumora_Or_Id <= 0;
    IapiProductOrderDto order;
    if (isNew) {
        order = CreateTillProductOrder(sale.employeeId);
        // A new order starts with an empty list, so addMissingLines finds nothing to add and the
        // lines come from the sale alone.
        order->OrderLines = QList<IapiProductOrderLineDto>();
        SetOfferStatus(order, true);
        order->ShopReference = QStringLiteral("Salgskvittering nr. %1, avd. %2, kasse %3")
                                   .arg(header.asInteger(QStringLiteral("Or_Id")))
                                   .arg(till_.departmentNumber, till_.tillNumber);
    } else {
        order = existingOrder(int(Lumora_Or_Id));
        // Refuses the status values from 4 up to, but not including, Offer. Values up to 3 and
        // from Offer upwards may be paid. The check comes before the first change to the sale.
        if (order->StatusId > 3 && order->StatusId < ProductOrderStatus::Offer)
            throw Exception(QStringLiteral("Denne ordren er effekutert og kan ikke betales"));
        editHeader(header);
        // The order's customer replaces the one in the sale, while date and information replace
        // the sale's just when the order has them.
        header.setValue(QStringLiteral("Or_Ku_Id"), order->CustomerId);
        if (order->DeliveryDateFrom.HasValue())
            header.setValue(QStringLiteral("Or_LevDato"), order->DeliveryDateFrom.Value());
        if (order->InternalInfo.HasValue())
            header.setValue(QStringLiteral("Or_InternInfo"), order->InternalInfo.Value());
        header.post();
        copyDelivery(*order, delivery);
    }

    // Read after the merge above, so for an existing order the checks apply to the order's own
    // customer. Null and 0 count as no customer, and number 1 is refused as well.
    const qint64 Ku_Id = header.asInteger(QStringLiteral("Or_Ku_Id"));
    if (header.isNull(QStringLiteral("Or_Ku_Id")) || Ku_Id == 0)
        throw Exception(QStringLiteral("Kunde må være satt på ordre"));
    if (Ku_Id == cashCustomer)
        throw Exception(QStringLiteral("Du må velge en annen kunde enn den med navn \"Kontantkunde\""));
    order->CustomerId = int(Ku_Id);
    // Asked for existing orders too, although the result is used just for new ones: a customer the
    // back office does not know raises here, before anything is saved.
    const IapiCustomerDto apiCustomer = customer(order->CustomerId);

    // Price list, currency, type, owner and VAT are set once, when the order is new; an existing
    // order keeps its own.
    if (isNew) {
        order->PriceId = apiCustomer->PriceId;
        order->CurrencyId = till_.currencyId.isEmpty() ? QStringLiteral("NOK") : till_.currencyId;
        order->CurrencyRate = 1.0;
        order->TypeExId = 9;
        order->CustomerOwnerId = till_.posInternalCustomerId.Value();
        order->Vat = Percent::fromWhole(25);
    }

    order->CustomerIdRegisteredAt = till_.posInternalCustomerId;
    order->VatCalculate = true;
    // A channel of -1 means none was given, and the order keeps the one it has.
    if (sale.salesChannelId != -1)
        order->SalesChannelId = sale.salesChannelId;
    if (!header.isNull(QStringLiteral("Or_LevDato")))
        order->DeliveryDateFrom = header.asDateTime(QStringLiteral("Or_LevDato"));
    // This and the fields below are copied just when filled, so a blank field in the sale does not
    // erase what the back office holds.
    if (const TNullable<QString> info = filled(header, QStringLiteral("Or_InternInfo")); info.HasValue())
        order->InternalInfo = info;
    if (const TNullable<QString> phone = filled(header, QStringLiteral("Or_Telefon")); phone.HasValue())
        order->ContactPhone = phone;
    if (const TNullable<QString> email = filled(header, QStringLiteral("Or_Epost")); email.HasValue())
        order->ContactEmail = email;
    if (const TNullable<QString> payment = filled(header, QStringLiteral("Or_Bb_Id")); payment.HasValue())
        order->PaymentId = payment;
    if (!header.isNull(QStringLiteral("Or_Utlevering_Ik_Ku_Id")))
        order->CustomerIdCollectAtStore = int(header.asInteger(QStringLiteral("Or_Utlevering_Ik_Ku_Id")));
    // An existing order passes this whenever copyDelivery has run, as that leaves a row behind;
    // for a new one it depends on whether the sale has a delivery.
    const bool hasDelivery = delivery.active() && !delivery.isEmpty();
    if (hasDelivery && !delivery.asString(QStringLiteral("Lb_Id")).trimmed().isEmpty())
        order->ShippingId = delivery.asString(QStringLiteral("Lb_Id")).trimmed();

    const bool pickedUpInShop = order->CustomerIdCollectAtStore.HasValue();
    order->TypeId = pickedUpInShop ? 0 : 2;
    // sender looks at CustomerIdCollectAtStore, so the pick-up shop from the header must be in the
    // order before this call.
    order->CustomerFromId = sender(*order);
    order->IsCustomerPurchaseOrder = pickedUpInShop;
    order->PosEmployeeId = sale.employeeId;

    if (hasDelivery) {
        if (const TNullable<QString> point = filled(delivery, QStringLiteral("UtleveringsstedId"));
            point.HasValue())
            order->PickupPointId = point;
        if (const TNullable<QString> name = filled(delivery, QStringLiteral("UtleveringsstedNavn"));
            name.HasValue())
            order->PickupPointName = name;
        // The sale's address is used just for an order without addresses; those already in the
        // order are not touched.
        if (!order->Addresses || order->Addresses->isEmpty()) {
            auto address = TapiAddressDto::Create();
            address->AddressType = deliveryAddress;
            address->Address1 = delivery.asString(QStringLiteral("Navn"));
            address->Address2 = delivery.asString(QStringLiteral("Adresse1"));
            address->CountryCode = QStringLiteral("NO");
            address->PostCode = delivery.asString(QStringLiteral("Postnr"));
            address->PostCity = delivery.asString(QStringLiteral("Poststed"));
            order->Addresses = QList<IapiAddressDto>{address};
        }
    }

    // The sale takes up the lines it lacks first and then writes its whole line table. In this
    // order the added lines also pass through writeOrderLine and get their sale line number in
    // Data.
    addMissingLines(*order, sale.tables.memOrdrelinje);
    writeOrderLines(*order, sale.tables.memOrdrelinje);
    return order;
}

// The order's own number decides: above 0 it updates, otherwise it creates. Pass the returned
// order to TakeSavedOrder, since a new order has its number there.
IapiProductOrderDto TLumoraOrderPaymentData::SaveApiOrder(const IapiProductOrderDto& apiOrder) const
{
    const TapiProductOrderClient orders(api_);
    const IapiProductOrderDto saved =
        apiOrder->Id > 0 ? orders.BeginUpdateFromPOS(apiOrder)->WaitForResultWithProcessMessages(WaitMs)
                         : orders.BeginCreateFromPOS(apiOrder)->WaitForResultWithProcessMessages(WaitMs);
    // Nothing may go on as if an order stood in the back office when its answer held none.
    if (!saved || saved->Id <= 0)
        throw Exception(QStringLiteral("Ordren ble ikke lagret i Lumora"));
    return saved;
}

// Storing the order number makes the next LoadApiOrder fetch this order instead of creating
// another. It is posted before the lines are looked at, so it is kept even when the answer has no
// lines.
void TLumoraOrderPaymentData::TakeSavedOrder(const IapiProductOrderDto& saved, ReceiptTables& tables)
{
    db::MemTable& header = tables.memOrdre;
    editHeader(header);
    header.setValue(QStringLiteral("Or_Lumora_Or_Id"), saved->Id);
    header.post();
    if (!saved->OrderLines)
        return;
    db::MemTable& lines = tables.memOrdrelinje;
    for (const IapiProductOrderLineDto& line : *saved->OrderLines) {
        const TNullable<qint64> posLine = line ? posLineOf(*line) : TNullable<qint64>();
        // locate also makes the found row current, which the edit below depends on. Lines without
        // a sale line number, or with one the sale does not hold, are passed over.
        if (!posLine.HasValue() || !lines.locate(QStringLiteral("Ol_Id"), posLine.Value()))
            continue;
        lines.edit();
        lines.setValue(QStringLiteral("Ol_Lumora_Ol_Id"), line->Id);
        lines.post();
    }
}
