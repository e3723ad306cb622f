/*
 * Builds the rows of the order list from a back-office reply. Fill takes the orders one at a time:
 * IsOrderShown decides whether an order is listed, orderRow makes its head, ApplyOrderHistory adds
 * what the history knows, and lineRow prices each line. The order row goes into the tables before
 * its lines, and the line sums are then added to the row already stored there. No state is kept
 * between calls, since everything lands in the tables passed in.
 */
#include "orders/OrderTablesFill.h"

#include "backoffice/model/ApiJsonWriter.h"

#include <cmath>

namespace {

// Added to a VAT rate or reduced by a discount, this gives the factor in one step: 25 % VAT takes
// 125 % of 80.00, which is 100.00.
const Percent FillHundred = Percent::fromWhole(100);

QString text(const TNullable<QString>& value)
{
    return value.GetValueOrDefault();
}

QString historyTime(const IapiProductOrderHistoryDto& entry)
{
    return entry->Date.GetValueOrDefault().toLocalTime().toString(QStringLiteral("dd.MM.yy hh:mm"));
}

// Only the second and later times get a comma in front, so two messages read "01.02.24 10:00,
// 03.02.24 12:30".
void appendTime(QString& field, const QString& time)
{
    field += field.isEmpty() ? time : QStringLiteral(", ") + time;
}

bool hasHistory(const QList<IapiProductOrderHistoryDto>& history, int orderId, const QString& type)
{
    for (const IapiProductOrderHistoryDto& entry : history)
        if (entry->OrderId == orderId && entry->HistoryType.GetValueOrDefault() == type)
            return true;
    return false;
}

QList<IapiProductOrderLineDto> linesOf(const TapiProductOrderDto& order)
{
    return order.OrderLines.value_or(QList<IapiProductOrderLineDto>());
}

// With the web department in use only the history entry counts, whatever the lines say. Otherwise
// one line with more ordered than delivered keeps the order open: 3 ordered and 2 delivered is
// open, and a missing delivered count is 0. An order without lines counts as handed out.
bool isHandedOut(const TapiProductOrderDto& order, const QList<IapiProductOrderHistoryDto>& history,
                 const OrderListSettings& settings)
{
    if (settings.PosCustomerOrderViaInternetDepartment)
        return hasHistory(history, order.Id, QStringLiteral("BUTIKKUTLEVERING"));
    for (const IapiProductOrderLineDto& line : linesOf(order))
        if (line->OrderCount > line->DeliverCount.GetValueOrDefault())
            return false;
    return true;
}

} // namespace

Money OrderTablesFill::CalculateOrderTotal(const TapiProductOrderDto& order)
{
    Money total;
    for (const IapiProductOrderLineDto& line : linesOf(order)) {
        // VAT goes on before the quantity and the discount comes off last: 80.00 with 25 % VAT is
        // 100.00, three of them 300.00, less 10 % gives 270.00. A line without a currency price
        // adds nothing.
        const Money incVat = (FillHundred + line->Vat).of(line->CurrencyPrice.GetValueOrDefault());
        const Money gross = incVat.multipliedBy(Quantity::fromDoubleRounded(line->OrderCount));
        total += (FillHundred - line->DiscountPercent.GetValueOrDefault()).of(gross);
    }
    return total;
}

// The order of the tests matters: a negative total hides an order in all list types, even 0 and 1,
// which otherwise show everything. ShowCustomerOrders affects type 2 alone. An order not yet
// handed out is then shown however old it is.
bool OrderTablesFill::IsOrderShown(const TapiProductOrderDto& order,
                                   const QList<IapiProductOrderHistoryDto>& history, int listType,
                                   const OrderListSettings& settings, QDate today)
{
    if (CalculateOrderTotal(order).isNegative())
        return false;
    if (listType == 0 || listType == 1)
        return true;
    if (listType == 2 && !settings.ShowCustomerOrders)
        return false;
    if (!isHandedOut(order, history, settings))
        return true;
    // The age is counted from the order date, not from the hand-out, and the limit day is
    // included: with 7 days on the 20th, orders from the 13th on are shown. A setting below 1
    // hides all handed-out orders that get this far.
    return settings.ShowCustomerOrdersDays >= 1 &&
           order.OrderDate.toLocalTime().date() >= today.addDays(-settings.ShowCustomerOrdersDays);
}

void OrderTablesFill::ApplyOrderHistory(ListedOrder& row, const QList<IapiProductOrderHistoryDto>& history)
{
    // Clearing first lets the history be applied again to the same row without doubling the times.
    // Entries are matched on Or_Id, so that must be set before the call.
    row.SMSSendt.clear();
    row.MailSendt.clear();
    row.ErPlukket = false;
    for (const IapiProductOrderHistoryDto& entry : history) {
        if (entry->OrderId != row.Or_Id)
            continue;
        const QString type = entry->HistoryType.GetValueOrDefault();
        if (type == QLatin1String("SMS"))
            appendTime(row.SMSSendt, historyTime(entry));
        else if (type == QLatin1String("EMAIL"))
            appendTime(row.MailSendt, historyTime(entry));
        else if (type == QLatin1String("PLUKK_BEKREFTET"))
            row.ErPlukket = true;
    }
}

ListedOrder OrderTablesFill::orderRow(const TapiProductOrderDto& order, int listType)
{
    ListedOrder row;
    row.Or_Id = order.Id;
    row.Or_Dato = order.OrderDate;
    row.Or_Ku_Id = order.Customer ? order.Customer->Id : 0;
    row.Or_StatusId = order.StatusId;
    row.Or_DeresRef = text(order.CustomerReference);
    const QList<IapiAddressDto> addresses = order.Addresses.value_or(QList<IapiAddressDto>());
    // Name and address come from one source as a whole: the first address if there is one, else
    // the customer. The two are not mixed, so an empty field in the address stays empty even when
    // the customer has a value.
    if (!addresses.isEmpty() && addresses.first()) {
        const TapiAddressDto& first = *addresses.first();
        row.Ku_Navn = text(first.Address1);
        row.Ku_Adresse1 = text(first.Address2);
        row.Ku_Po_Id = text(first.PostCode);
        row.Po_Navn = text(first.PostCity);
    } else if (order.Customer) {
        row.Ku_Navn = text(order.Customer->Name);
        row.Ku_Adresse1 = text(order.Customer->PostStreet);
        row.Ku_Po_Id = text(order.Customer->PostCode);
        row.Po_Navn = text(order.Customer->PostCity);
    }
    row.Ku_Mobil = text(order.ContactPhone);
    row.Ku_Epost = text(order.ContactEmail);
    row.Melding = text(order.Info);
    row.Or_Interninfo = text(order.InternalInfo);
    if (order.Data)
        row.Or_Data = QString::fromUtf8(ApiJsonWriter::write(*order.Data));
    row.Or_LevDato = order.DeliveryDateFrom;
    row.Or_Fakturadato = order.InvoiceDate;
    row.Or_OrdretypeEx = order.TypeExId;
    row.Or_Fra_Ik_Ku_Id = order.CustomerFromId;
    row.Or_Til_Ik_Ku_Id = order.CustomerToId;
    row.Or_Utlevering_Ik_Ku_Id = order.CustomerIdCollectAtStore;
    row.Or_Effektuert = ProductOrderStatus::IsExecuted(order.StatusId);
    row.Or_Fakturert = ProductOrderStatus::IsInvoiced(order.StatusId);
    row.Or_Tilbud = order.StatusId == ProductOrderStatus::Offer;
    // Every status from 124 upwards counts as cancelled; OrdersIntoSale::Collect refuses a focused
    // order with this mark.
    row.Or_Kansellert = order.StatusId >= 124;
    row.Type = listType;
    return row;
}

ListedOrderLine OrderTablesFill::lineRow(const TapiProductOrderDto& order,
                                         const TapiProductOrderLineDto& line, int currencyUnit)
{
    ListedOrderLine row;
    row.Ol_Id = line.Id;
    row.Ol_Or_Id = line.OrderId;
    row.Ol_Va_Id = text(line.ItemId);
    row.Ol_Navn = text(line.ItemName);
    row.Ol_Bestilt = Quantity::fromDoubleRounded(line.OrderCount);
    row.Ol_Levert = Quantity::fromDoubleRounded(line.DeliverCount.GetValue());
    // Left null when nothing was reported, which keeps "not picked" apart from "picked 0".
    if (line.PickedCount.HasValue())
        row.Ol_Plukket = Quantity::fromDoubleRounded(line.PickedCount.GetValue());
    row.Ol_Rabatt = line.DiscountPercent.GetValue();
    row.Ol_Mvasats = line.Vat;
    if (line.CurrencyPrice.HasValue()) {
        row.Ol_Pris = (FillHundred + line.Vat).of(line.CurrencyPrice.GetValue());
    } else {
        // Without a currency price the price is converted by the order's rate, given per
        // currencyUnit: 100.00 at a rate of 150 per 100 units becomes 150.00. VAT is not added
        // here, because PriceIncVat already holds it.
        const qint64 rateMicros = std::llround(order.CurrencyRate * double(Money::MicrosPerUnit));
        row.Ol_Pris = line.PriceIncVat.multipliedByRatio(rateMicros, Money::MicrosPerUnit * currencyUnit);
    }
    row.Ol_Linjesum = (FillHundred - row.Ol_Rabatt).of(row.Ol_Pris.multipliedBy(row.Ol_Bestilt));
    return row;
}

void OrderTablesFill::Fill(OrderListTables& tables, const TapiProductOrderQueryResponse& reply,
                           const QList<IapiProductOrderHistoryDto>& history, int listType,
                           const OrderListSettings& settings, QDate today, const CurrencyUnit& currencyUnit)
{
    for (const IapiProductOrderDto& order : reply.Orders.value_or(QList<IapiProductOrderDto>())) {
        if (!order)
            continue;
        // Looked up before the filter, so a missing currency id raises even for an order that
        // would not be shown.
        const int unit = currencyUnit(order->CurrencyId.GetValue());
        if (!IsOrderShown(*order, history, listType, settings, today))
            continue;
        ListedOrder row = orderRow(*order, listType);
        ApplyOrderHistory(row, history);
        if (order->ShippingPackages) {
            row.AntKolli = int(order->ShippingPackages->size());
            row.Or_AntKolli = row.AntKolli.GetValue();
            // A null package still gets a row, with an empty id, so the parcel rows agree with the
            // count above.
            for (const IapiShippingPackageDto& package : *order->ShippingPackages)
                tables.parcels.append({order->Id, package ? text(package->Id) : QString()});
        }
        tables.orders.append(row);
        // The table holds a copy of row, so sums and marks from here on must go through this
        // reference. It stays valid because nothing is appended to the orders while the lines are
        // read.
        ListedOrder& listed = tables.orders.last();
        for (const IapiProductOrderLineDto& line : linesOf(*order)) {
            // A unit of 0 or less is replaced by 1, as lineRow divides by it.
            const ListedOrderLine lineRowValue = lineRow(*order, *line, unit > 0 ? unit : 1);
            tables.lines.append(lineRowValue);
            listed.OrdreSum += lineRowValue.Ol_Linjesum;
            if (!lineRowValue.Ol_Levert.isZero())
                listed.NoeErLevert = true;
        }
        listed.Or_BetaltBelop = PaidAmount(*order);
    }
}
