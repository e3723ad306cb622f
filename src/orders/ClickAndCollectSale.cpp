/*
 * Fetches the click-and-collect orders waiting for one shop and turns a chosen one into a pick
 * list, a text message and the values of a sale. Search fills two parallel lists, orders and
 * lines, tied together only by the order number; LinesOf joins them again for PickList. Search
 * must therefore run before there is anything to list or print. The static functions use none of
 * this state and work on the rows, lines and texts they are given.
 */
#include "orders/ClickAndCollectSale.h"

#include "backoffice/client/ProductOrderClient.h"
#include "documents/Report.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "orders/LumoraApiClickAndCollect.h"

namespace {

// Sent with every query, so orders of other types are not asked for.
constexpr int collectOrderTypeId = 2;
// One hundred percent in the unit that Percent::micros() counts in, so VAT and discount can be
// applied as whole-number ratios.
constexpr qint64 collectHundredPercent = 100 * Percent::MicrosPerPercent;
// The rules are as wide as a pick-list line: quantity 8, space, name 20, space, amount 11, which
// makes 41. A change to one column must be made here too.
const QString pickListDashes = QString(41, QLatin1Char('-'));
const QString pickListEquals = QString(41, QLatin1Char('='));

// Left-justified and cut to the width, as "%-20.20s" prints.
QString pickListCut(const QString& text, int width)
{
    // left() shortens a long text and leftJustified() pads a short one, so the result has exactly
    // the given width and the next column stays in place.
    return text.left(width).leftJustified(width);
}

} // namespace

ClickAndCollectSale::ClickAndCollectSale(TapiClientSettings api, QString departmentNumber, QLocale locale)
    : api_(std::move(api))
    , departmentNumber_(std::move(departmentNumber))
    , locale_(std::move(locale))
{}

// Replaces both lists with the answer to one query. Prices arrive without VAT and are stored with
// it, and each order's sum is built from its own lines.
void ClickAndCollectSale::Search(std::optional<int> orderId)
{
    // Emptied before the query, so a missing reply or an exception leaves nothing from the
    // previous search on show.
    orders_.clear();
    lines_.clear();
    auto request = TapiProductOrderQueryRequest::Create();
    request->OrderTypeId = collectOrderTypeId;
    request->IsOrderStatusOffer = false;
    request->IsOrderStatusEffected = false;
    request->IsOrderStatusInvoiced = false;
    request->IsOrderStatusSentToAccounting = false;
    request->PickupDepartmentNumber = departmentNumber_;
    request->IncludeCustomer = true;
    request->IncludeOrderLines = true;
    // The number is added to the filters above and does not replace them, so the type, status and
    // pick-up department are still sent when one order is asked for.
    if (orderId)
        request->ProductOrderId = *orderId;
    const IapiProductOrderQueryResponse reply =
        LumoraApiClickAndCollect::QueryProductOrders(TapiProductOrderClient(api_), request);
    // A reply without an order list counts as no hits and raises nothing.
    if (!reply || !reply->Orders)
        return;
    for (const IapiProductOrderDto& order : *reply->Orders) {
        if (!order)
            continue;
        CollectOrderRow row;
        row.Or_Id = order->Id;
        // An order without a customer is still listed, with customer number 0 and an empty name
        // and address.
        if (order->Customer) {
            row.Or_Ku_Id = order->Customer->Id;
            row.Ku_Navn = order->Customer->Name.GetValueOrDefault();
            row.Ku_Adresse1 = order->Customer->PostStreet.GetValueOrDefault();
            row.Ku_Po_Id = order->Customer->PostCode.GetValueOrDefault();
            row.Po_Navn = order->Customer->PostCity.GetValueOrDefault();
        }
        row.Or_Dato = order->OrderDate;
        // Phone and e-mail are the contact details on the order itself, not those of the customer,
        // so they are filled even when there is no customer.
        row.Ku_Mobil = order->ContactPhone.GetValueOrDefault();
        row.Ku_Epost = order->ContactEmail.GetValueOrDefault();
        // A missing line list is read as an empty one, so the order still gets its row.
        for (const IapiProductOrderLineDto& line :
             order->OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
            if (!line)
                continue;
            CollectOrderLine item;
            item.Ol_Id = line->Id;
            item.Ol_Or_Id = line->OrderId;
            item.Ol_Va_Id = line->ItemId.GetValueOrDefault();
            item.Ol_Navn = line->ItemName.GetValueOrDefault();
            item.Ol_Rabatt = line->DiscountPercent.Value();
            item.Ol_Mvasats = line->Vat;
            // Adds VAT to the unit price: 100.00 at 25 % becomes 100.00 x 125 / 100 = 125.00.
            item.Ol_Pris = line->Price.multipliedByRatio(collectHundredPercent + line->Vat.micros(),
                                                         collectHundredPercent);
            item.Ol_Bestilt = Quantity::fromDoubleRounded(line->OrderCount);
            item.Ol_Levert = Quantity::fromDoubleRounded(line->DeliverCount.Value());
            // The discount comes off the line total, while Ol_Pris stays undiscounted. Two at
            // 125.00 with 10 % off give 250.00 x 90 / 100 = 225.00.
            item.Ol_Linjesum = item.Ol_Pris.multipliedBy(item.Ol_Bestilt)
                                   .multipliedByRatio(collectHundredPercent - item.Ol_Rabatt.micros(),
                                                      collectHundredPercent);
            row.OrdreSum += item.Ol_Linjesum;
            lines_ << item;
        }
        orders_ << row;
    }
}

// Matches on the order number each line carried in the reply and keeps the reply's order. A number
// that was not in the last search gives an empty list.
QList<CollectOrderLine> ClickAndCollectSale::LinesOf(int Or_Id) const
{
    QList<CollectOrderLine> found;
    for (const CollectOrderLine& line : lines_)
        if (line.Ol_Or_Id == Or_Id)
            found << line;
    return found;
}

// Pads on the left only. A number wider than the column is printed in full and pushes the line
// out, so no digits are lost.
QString ClickAndCollectSale::amount(Money value, int width) const
{
    return value.toString(locale_, 2).rightJustified(width);
}

QString ClickAndCollectSale::quantity(Quantity value, int width) const
{
    return value.toString(locale_, 2).rightJustified(width);
}

// Builds the whole print job in memory and returns it; nothing in the object changes. The lines
// come from the last Search, so the order must be one of its rows.
PrintJob ClickAndCollectSale::PickList(const CollectOrderRow& order, const QString& shopName,
                                       const QString& orderDate, const QString& templateFile) const
{
    PrintJob job;
    Report::TReport report;
    report.SetTemplate(templateFile);
    report.PrintReportHeader(job);
    job.setAlign(TAlignment::taCenter);
    job.print(shopName.trimmed());
    job.emptyLine();
    job.print(pickListDashes);
    job.print(QStringLiteral("     PLUKKLISTE CLICK & COLLECT"));
    job.print(pickListDashes);
    job.emptyLine();
    job.setAlign(TAlignment::taLeftJustify);
    job.print(QStringLiteral("Kunde : %1").arg(order.Or_Ku_Id));
    job.print(order.Ku_Navn);
    job.print(order.Ku_Adresse1);
    job.print(order.Ku_Po_Id + QLatin1Char(' ') + order.Po_Navn);
    job.emptyLine();
    job.print(QStringLiteral("Ordre    : %1").arg(order.Or_Id));
    job.print(QStringLiteral("Dato     : %1").arg(orderDate));
    job.emptyLine();
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse                 Pris"));
    job.print(pickListDashes);
    // The totals are added up from the lines as they are printed, not taken from OrdreSum, so the
    // foot matches the lines above it.
    Quantity totalQuantity;
    Money total;
    for (const CollectOrderLine& line : LinesOf(order.Or_Id)) {
        job.print(quantity(line.Ol_Bestilt, 8) + QLatin1Char(' ') + pickListCut(line.Ol_Navn.trimmed(), 20) +
                  QLatin1Char(' ') + amount(line.Ol_Linjesum, 11));
        // Nine spaces, the quantity column and its gap, put the product number directly under the
        // name.
        job.print(QStringLiteral("         %1").arg(line.Ol_Va_Id));
        totalQuantity += line.Ol_Bestilt;
        total += line.Ol_Linjesum;
    }
    job.print(pickListDashes);
    job.print(quantity(totalQuantity, 8) + QLatin1Char(' ') + QString(20, QLatin1Char(' ')) +
              QLatin1Char(' ') + amount(total, 11));
    job.print(pickListEquals);
    // The blank lines go out before the cut, so the cut falls below the last printed text.
    for (int i = 0; i < 5; ++i)
        job.emptyLine();
    job.flushBuffer();
    job.cutPaper();
    return job;
}

QString ClickAndCollectSale::DefaultSmsText(int Or_Id, const QString& shopName)
{
    return QStringLiteral("Din ordre %1 er nå klar for henting i vår butikk.").arg(Or_Id) +
           QStringLiteral("\r\n") + QStringLiteral("Med vennlig hilsen %1").arg(shopName.trimmed());
}

QString ClickAndCollectSale::SmsAddress(const QString& customSmsUrl, const QString& phone,
                                        const QString& text)
{
    const QString format = customSmsUrl.trimmed();
    if (format.isEmpty())
        throw Exception(QStringLiteral(
            "For å bruke SMS funksjon må tilpasset SMS url oppgis i CustomSMSUrl i WebBrowser i ini filen"));
    // Each value is encoded once, where it goes; the address around them stays as configured.
    QString address = format;
    // Where the next search starts. With "to=%s&m=%s" and the phone 123, the hole is at 3 and the
    // search goes on from 3 + 3 = 6, the "&". The phone takes the first hole and the text the
    // second.
    qsizetype from = 0;
    for (const QString& value : {phone, text}) {
        const qsizetype hole = address.indexOf(QLatin1String("%s"), from);
        // An address with fewer holes than values is accepted, and the values left over are not
        // used.
        if (hole < 0)
            break;
        const QString encoded = Functions::URLEncode(value);
        address.replace(hole, 2, encoded);
        // The next hole is looked for after what was put in, never inside it.
        from = hole + encoded.size();
    }
    return address;
}

void ClickAndCollectSale::EnsureCustomer(db::Connection& shop, int Ku_Id, const QString& Ku_Navn)
{
    const QString name = Ku_Navn.trimmed();
    // The lookup, insert and update share one transaction, and nothing is committed until all of
    // them have run.
    db::Transaction batch(shop);
    if (shop.query(QStringLiteral("SELECT ku_id FROM kunde WHERE ku_id = ?"), {Ku_Id}).isEmpty())
        shop.exec(QStringLiteral("INSERT INTO kunde (ku_id, ku_navn) VALUES (?, ?)"), {Ku_Id, name});
    // Also runs for a customer who was already there, so an existing name is overwritten by the
    // one on the order.
    shop.exec(QStringLiteral("UPDATE kunde SET ku_navn = ? WHERE ku_id = ?"), {name, Ku_Id});
    batch.commit();
}

ReceiptHeadValues ClickAndCollectSale::SaleHead(const CollectOrderRow& order)
{
    return {{QStringLiteral("Or_Ku_Id"), order.Or_Ku_Id}, {QStringLiteral("Or_Lumora_Or_Id"), order.Or_Id}};
}

// Price and discount are handed over separately, the price with VAT and before discount. Passing
// the discounted line sum as the price would take the discount off twice.
ReceiptHeadValues ClickAndCollectSale::SaleLine(const CollectOrderLine& line)
{
    return {{QStringLiteral("Ol_Va_Id"), line.Ol_Va_Id},
            {QStringLiteral("Ol_Navn"), line.Ol_Navn},
            {QStringLiteral("Ol_Rabatt"), QVariant::fromValue(line.Ol_Rabatt)},
            {QStringLiteral("Ol_Salgspris"), QVariant::fromValue(line.Ol_Pris)},
            {QStringLiteral("Ol_Mvasats"), QVariant::fromValue(line.Ol_Mvasats)},
            {QStringLiteral("Ol_Antall"), QVariant::fromValue(line.Ol_Bestilt)}};
}
