/*
 * Takes one customer order from loading to handed out. LoadOrder fills order_ and lines_;
 * ScanProduct and SetQuantity change what a line hands out now, and SumDeliveredAmounts then
 * refreshes the amounts behind the balance. HandOut runs the closing steps in a fixed order:
 * check, question, signature, booking, slip and, when it applies, the invoice. RegisterDelivery
 * ties the booking to deliveryReference_, while sent_ remembers the quantities of the last send,
 * so that after a missing answer the back office's order can be compared with them. Nothing is
 * printed before the booking is confirmed.
 */
#include "orders/CustomerOrderHandOut.h"

#include "documents/PrintJob.h"
#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "orders/Faktura.h"
#include "orders/LumoraApiClickAndCollect.h"
#include "sales/DecodeEAN13.h"
#include "services/OutgoingOperations.h"

#include <algorithm>
#include <QFile>
#include <QRegularExpression>

namespace {

const Percent HandOutHundred = Percent::fromWhole(100);
// The tolerance of 0.5 within which a balance counts as settled, so that small rounding
// differences neither block a hand-out nor hold back the invoice.
const Money HandOutHalfUnit = Money::fromDecimal(5, 1);

// The discount comes off the sum of the line, not off the unit price: 3 at 80.00 with 25 % is 75 %
// of 240.00, which is 180.00. A negative count, for goods taken back, gives a negative total.
Money handOutLineTotal(Money price, Quantity count, Percent discount)
{
    return (HandOutHundred - discount).of(price.multipliedBy(count));
}

QString handOutText(const TNullable<QString>& value)
{
    return value.GetValueOrDefault();
}

} // namespace

// Counts what is handed out now together with earlier deliveries, so the status moves before
// anything is booked. With 5 ordered and 2 delivered before, 0 now gives 1, 3 now gives 2, and
// taking both back (-2 now) gives 0.
int HandOutLine::Ol_Status() const
{
    const Quantity delivered = Ol_Levert + Ol_UtlevertNaa;
    if (delivered.isZero())
        return 0;
    return Ol_Bestilt == delivered ? 2 : 1;
}

Money HandOutLine::LevertNaaLinjeTotal() const
{
    return handOutLineTotal(Ol_Pris, Ol_UtlevertNaa, Ol_Rabatt);
}

Money HandOutLine::LevertTidligereLinjeTotal() const
{
    return handOutLineTotal(Ol_Pris, Ol_Levert, Ol_Rabatt);
}

CustomerOrderHandOut::CustomerOrderHandOut(CustomerOrderHandOutParts parts)
    : parts_(std::move(parts))
{}

// Builds the head and the lines in local variables and stores them at the end, so an exception on
// the way leaves the order held before untouched.
void CustomerOrderHandOut::LoadOrder(int Or_Id)
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderId = Or_Id;
    request->IncludeCustomer = true;
    request->IncludeOrderLines = true;
    request->IncludePayments = true;
    const IapiProductOrderQueryResponse reply =
        LumoraApiClickAndCollect::QueryProductOrders(parts_.productOrders, request);
    const QList<IapiProductOrderDto> orders =
        reply ? reply->Orders.value_or(QList<IapiProductOrderDto>()) : QList<IapiProductOrderDto>();
    // A missing reply or a missing list was turned into an empty list above, so both end in this
    // same message.
    if (orders.size() != 1 || !orders.first())
        throw Exception(QStringLiteral("Klarte ikke å vise ordre"));
    const TapiProductOrderDto& order = *orders.first();

    HandOutOrder row;
    ListedOrder& head = row.head;
    head.Or_Id = order.Id;
    head.Or_Ku_Id = order.Customer ? order.Customer->Id : 0;
    const QList<IapiAddressDto> addresses = order.Addresses.value_or(QList<IapiAddressDto>());
    // The first address on the order goes before the customer's own record. The four fields come
    // from one source or the other and are not mixed: an address without a postcode leaves the
    // postcode empty. Here the name is taken from Address1 and the street from Address2.
    if (!addresses.isEmpty() && addresses.first()) {
        head.Ku_Navn = handOutText(addresses.first()->Address1);
        head.Ku_Adresse1 = handOutText(addresses.first()->Address2);
        head.Ku_Po_Id = handOutText(addresses.first()->PostCode);
        head.Po_Navn = handOutText(addresses.first()->PostCity);
    } else if (order.Customer) {
        head.Ku_Navn = handOutText(order.Customer->Name);
        head.Ku_Adresse1 = handOutText(order.Customer->PostStreet);
        head.Ku_Po_Id = handOutText(order.Customer->PostCode);
        head.Po_Navn = handOutText(order.Customer->PostCity);
    }
    head.Or_Dato = order.OrderDate;
    head.Ku_Mobil = handOutText(order.ContactPhone);
    head.Ku_Epost = handOutText(order.ContactEmail);
    head.Or_StatusId = order.StatusId;
    head.Or_OrdretypeEx = order.TypeExId;
    head.Or_Fra_Ik_Ku_Id = order.CustomerFromId;
    head.Or_Utlevering_Ik_Ku_Id = order.CustomerIdCollectAtStore.GetValue();
    head.Or_DeresRef = handOutText(order.CustomerReference);
    head.Or_Fakturadato = order.InvoiceDate;
    head.Or_Effektuert = ProductOrderStatus::IsExecuted(order.StatusId);
    head.Or_Fakturert = ProductOrderStatus::IsInvoiced(order.StatusId);
    head.Or_Kansellert = order.StatusId >= 124;
    // The paid side of Or_Saldo; the payments were asked for in the request above.
    head.Or_BetaltBelop = PaidAmount(order);

    QList<HandOutLine> lines;
    for (const IapiProductOrderLineDto& line : order.OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
        if (!line)
            continue;
        HandOutLine l;
        l.Ol_Id = line->Id;
        l.Ol_Or_Id = line->OrderId;
        l.Ol_Va_Id = handOutText(line->ItemId);
        l.Ol_Navn = handOutText(line->ItemName);
        l.Ol_Rabatt = line->DiscountPercent.GetValue();
        // The back office gives the price without VAT, while the hand-out reckons with VAT
        // included: 80.00 at 25 % becomes 125 % of 80.00, which is 100.00.
        l.Ol_Pris = (HandOutHundred + line->Vat).of(line->Price);
        l.Ol_Mvasats = line->Vat;
        l.Ol_Bestilt = Quantity::fromDoubleRounded(line->OrderCount);
        l.Ol_Levert = Quantity::fromDoubleRounded(line->DeliverCount.GetValue());
        // The sum of the quantity ordered, whatever has been delivered; the balance does not use
        // it.
        l.Ol_Linjesum = handOutLineTotal(l.Ol_Pris, l.Ol_Bestilt, l.Ol_Rabatt);
        lines.append(l);
    }
    order_ = row;
    lines_ = lines;
    SumDeliveredAmounts();
    loaded_ = true;
}

// Starts again from zero, so it can be run any number of times. It has to follow each change to
// Ol_UtlevertNaa, since Or_Saldo works from these stored amounts and not from the lines.
void CustomerOrderHandOut::SumDeliveredAmounts()
{
    order_.Or_Belop_Tidl_Utlevert = Money();
    order_.Or_Belop_Utlevert_Naa = Money();
    for (const HandOutLine& line : lines_) {
        order_.Or_Belop_Tidl_Utlevert += line.LevertTidligereLinjeTotal();
        order_.Or_Belop_Utlevert_Naa += line.LevertNaaLinjeTotal();
    }
}

// The balance sets the payments against the goods handed out, before and now, not against the
// whole order. With 500.00 paid, 200.00 delivered before and 300.40 now it is -0.40, within the
// tolerance, and reads as paid; with 301.00 now it is -1.00 and the customer owes.
QString CustomerOrderHandOut::BalanceRemark() const
{
    const Money saldo = order_.Or_Saldo();
    if (saldo > HandOutHalfUnit)
        return QStringLiteral("Kunde har tilgode");
    if (saldo < -HandOutHalfUnit)
        return QStringLiteral("Kunde er skyldig");
    return QStringLiteral("Alt er betalt");
}

int CustomerOrderHandOut::ScanProduct(const QString& text)
{
    QString number = text;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    TDecodeEAN13 decoder;
    // Only text made up of digits is tried as an EAN-13. When the decoder does not accept it, the
    // number stays as it was scanned.
    if (!parts_.IgnoreEan13DeCoding && digits.match(text.trimmed()).hasMatch() &&
        decoder.Decode(text.trimmed()))
        number = decoder.DecodedEAN13;
    // The alias is looked up by the text as scanned, not by the decoded number, so an alias that
    // happens to look like an EAN-13 is still found.
    if (!parts_.productExists(number)) {
        number = parts_.productOfAlias(text);
        if (number.isEmpty()) {
            parts_.prompter.showMessage(QStringLiteral("Varenr %1 ble ikke funnet").arg(text),
                                        TMsgDlgType::mtWarning);
            return -1;
        }
    }
    // The loop stops at the first line with the product, so a later line with the same product is
    // not reached from here.
    int row = -1;
    for (int index = 0; index < lines_.size() && row < 0; ++index)
        if (lines_.at(index).Ol_Va_Id.trimmed() == number.trimmed())
            row = index;
    if (row < 0) {
        parts_.prompter.showMessage(
            QStringLiteral("Varenr %1 kan ikke utleveres fordi den ikke er med i ordren").arg(number),
            TMsgDlgType::mtWarning);
        return -1;
    }
    HandOutLine& line = lines_[row];
    // Checked before the line is touched, so a refusal changes nothing. With 3 ordered, 2
    // delivered before and 1 now, one more would make 4, and it raises.
    if (line.Ol_Levert + line.Ol_UtlevertNaa + Quantity::fromUnits(1) > line.Ol_Bestilt)
        throw Exception(QStringLiteral("Det skal ikke leveres ut flere av denne varen på denne ordren"));
    line.Ol_UtlevertNaa += Quantity::fromUnits(1);
    SumDeliveredAmounts();
    return row;
}

// The quantity replaces what was set or scanned on the line; it is not added to it. With 5 ordered
// and 2 delivered before, anything from -2 to 3 is accepted. A row outside the list is ignored
// without a message.
void CustomerOrderHandOut::SetQuantity(int row, Quantity quantity)
{
    if (row < 0 || row >= lines_.size())
        return;
    HandOutLine& line = lines_[row];
    if (line.Ol_Bestilt < quantity + line.Ol_Levert)
        throw Exception(QStringLiteral("Det skal ikke leveres ut så mange av denne varen på denne ordren"));
    // A negative quantity takes goods back; never more than this order delivered of the line.
    if ((quantity + line.Ol_Levert).isNegative())
        throw Exception(QStringLiteral(
            "Det kan ikke tas tilbake flere enn det som er levert ut av denne varen på denne ordren"));
    line.Ol_UtlevertNaa = quantity;
    SumDeliveredAmounts();
}

// Looks at the lines one by one instead of at a total, so a hand-out that only takes goods back
// also counts as something to hand out.
void CustomerOrderHandOut::CheckBeforeHandOut() const
{
    const bool anything = std::any_of(lines_.begin(), lines_.end(),
                                      [](const HandOutLine& line) { return !line.Ol_UtlevertNaa.isZero(); });
    if (!anything)
        throw Exception(QStringLiteral("Du må først oppgi noen varer som er utlevert"));
    // The amount missing is told as the figure the customer still has to pay.
    if (order_.Or_Saldo() < -HandOutHalfUnit)
        throw Exception(QStringLiteral("Kan ikke levere ut, fordi det mangler %1 i betaling")
                            .arg((-order_.Or_Saldo()).toString(parts_.locale, 2)));
}

// Clears the earlier signature first, so that a cancelled capture cannot leave an old one to be
// sent or printed. Without a pad the hand-out goes on unsigned.
void CustomerOrderHandOut::CaptureSignature()
{
    DigitallySigned_ = false;
    fSignatureFileName.clear();
    if (!parts_.signaturePadEnabled)
        return;
    // With the pad enabled but no capture function set, the file name is empty and the hand-out
    // stops as if the customer had cancelled.
    const QString file =
        parts_.captureSignature
            ? parts_.captureSignature(QStringLiteral("Signer utlevering"),
                                      QStringLiteral("Venter på signatur fra kunde..."), parts_.signatureFile)
            : QString();
    if (file.isEmpty())
        throw Exception(QStringLiteral("Utlevering avbrutt pga. manglende signatur"));
    fSignatureFileName = file;
    DigitallySigned_ = true;
}

// Gives the booking a reference, lets OutgoingOperations carry out the attempt through Ask and
// Send, and returns normally only when the state is Confirmed. Any other outcome raises, which
// keeps HandOut from printing the slip.
void CustomerOrderHandOut::RegisterDelivery(const QString& An_Id)
{
    const QString operation = QStringLiteral("ProductOrderDelivery/AddDelivery");
    const bool retry = !deliveryReference_.isEmpty();
    // The reference is made once, from the order's number and the time to the millisecond. A later
    // attempt on this object must find the same record, so it is not made anew.
    if (!retry)
        deliveryReference_ = QStringLiteral("%1/%2")
                                 .arg(order_.head.Or_Id)
                                 .arg(parts_.clock.now().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    OutgoingOperations records(*parts_.shop, parts_.clock);
    OutgoingOperations::Peer peer;
    bool askFailed = false;
    // The flag is lowered only after the question has been answered. If deliveryRegistered raises,
    // it stays up, and the handler below passes that error on instead of telling the clerk that no
    // answer came.
    peer.Ask = [this, &askFailed](const OutgoingOperations::Record&) {
        askFailed = true;
        const bool there = deliveryRegistered();
        askFailed = false;
        return there;
    };
    // sendDelivery raises unless the back office took the delivery, so getting past it is the
    // confirmation.
    peer.Send = [this, &An_Id](const OutgoingOperations::Record&) {
        sendDelivery(An_Id);
        return OutgoingOperations::State::Confirmed;
    };
    const QString unanswered = QStringLiteral(
        "Fikk ikke svar fra Lumora på utleveringen. Trykk OK for å sjekke om den er registrert.");
    OutgoingOperations::State state = OutgoingOperations::State::Unanswered;
    try {
        // The clerk's "OK" again: no earlier wait is still running.
        state = records.Attempt(operation, deliveryReference_, peer, retry);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        // The clerk is asked to press OK again only when the record itself says the send went
        // unanswered. Other errors keep their own message.
        const std::optional<OutgoingOperations::Record> record = records.Find(operation, deliveryReference_);
        if (askFailed || !record || record->Status != OutgoingOperations::State::Unanswered)
            throw;
        throw Exception(unanswered);
    }
    if (state == OutgoingOperations::State::Refused)
        throw Exception(records.Find(operation, deliveryReference_)->Answer);
    if (state != OutgoingOperations::State::Confirmed)
        throw Exception(unanswered);
    // What the back office holds is what the slip shows.
    for (HandOutLine& line : lines_)
        line.Ol_UtlevertNaa = sent_.value(line.Ol_Id);
    // The loop above puts back the quantities last sent, and zero on lines that were not part of
    // the send, even if the clerk altered them between two attempts. The amounts must follow,
    // because HandOut tests the balance next.
    SumDeliveredAmounts();
}

void CustomerOrderHandOut::sendDelivery(const QString& An_Id)
{
    auto request = std::make_shared<TapiAddDeliveryRequest>();
    request->ProductOrderId = order_.head.Or_Id;
    request->DeliveryDate = parts_.clock.now();
    request->DepartmentEmployeeId = An_Id;
    // Only this customer's signature goes with the delivery, never a picture left by an earlier one.
    if (DigitallySigned_) {
        // An unreadable file raises before the request goes out, so a signed delivery is not
        // booked without its picture.
        QFile signature(fSignatureFileName);
        if (!signature.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Finner ikke signatur-filen"));
        request->SignatureJpg = signature.readAll();
    }
    QList<IapiAddDeliveryRequestLine> lines;
    // Filled before the request goes out, so that the quantities are at hand for
    // deliveryRegistered if the wait ends without an answer.
    sent_.clear();
    for (const HandOutLine& line : lines_) {
        if (line.Ol_UtlevertNaa.isZero())
            continue;
        auto entry = std::make_shared<TapiAddDeliveryRequestLine>();
        entry->ProductOrderLineId = line.Ol_Id;
        entry->DeliveredQuantity = line.Ol_UtlevertNaa.toDouble();
        lines.append(entry);
        sent_.insert(line.Ol_Id, line.Ol_UtlevertNaa);
    }
    request->Lines = lines;
    const IapiAddDeliveryResponse reply =
        parts_.deliveries.BeginAddDelivery(request)->WaitForResultWithProcessMessages(parts_.deliveryWaitMs);
    // A delivery the back office did not take is not handed out: nothing is printed.
    const QString refusal = reply ? handOutText(reply->ErrorMessage).trimmed() : QString();
    // An error text counts as a refusal even if the reply also reports success. A missing reply,
    // or one without success and without a text, gets the general message below.
    if (!refusal.isEmpty())
        throw OutgoingOperations::Refusal(refusal);
    if (!reply || !reply->Success)
        throw OutgoingOperations::Refusal(
            QStringLiteral("Lumora tok ikke imot utleveringen av ordre %1").arg(order_.head.Or_Id));
}

// Compares the order as the back office holds it now with Ol_Levert as loaded plus what was sent.
// For a line with 2 delivered before and 3 sent, a count of 5 means the delivery is there and 2
// means it is not.
bool CustomerOrderHandOut::deliveryRegistered() const
{
    const IapiProductOrderDto order =
        LumoraApiClickAndCollect::GetProductOrder(parts_.productOrders, order_.head.Or_Id);
    qsizetype there = 0;
    qsizetype before = 0;
    for (const IapiProductOrderLineDto& line : order->OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
        if (!line || !sent_.contains(line->Id))
            continue;
        const auto loaded = std::find_if(lines_.begin(), lines_.end(),
                                         [&line](const HandOutLine& own) { return own.Ol_Id == line->Id; });
        const Quantity delivered = Quantity::fromDoubleRounded(line->DeliverCount.GetValueOrDefault());
        if (loaded == lines_.end())
            continue;
        if (delivered == loaded->Ol_Levert + sent_.value(line->Id))
            ++there;
        else if (delivered == loaded->Ol_Levert)
            ++before;
    }
    // The lines sent must all agree. A mixture, or a count changed by something else, fits neither
    // answer and raises, since guessing could book the goods twice or leave them unbooked.
    if (there == sent_.size())
        return true;
    if (before == sent_.size())
        return false;
    throw Exception(QStringLiteral("Klarte ikke å se om utleveringen av ordre %1 er registrert i Lumora")
                        .arg(order_.head.Or_Id));
}

// Prints the quantities RegisterDelivery left on the lines, so it has to run after it. Goods taken
// back are listed with their negative quantity.
void CustomerOrderHandOut::PrintHandOutSlip(const QString& An_Navn) const
{
    OrderSlipParts slipParts = parts_.slips;
    slipParts.now = parts_.clock.now();
    slipParts.An_Navn = An_Navn;
    QList<HandedOutLine> handedOut;
    for (const HandOutLine& line : lines_)
        if (!line.Ol_UtlevertNaa.isZero())
            handedOut.append({line.Ol_Va_Id, line.Ol_Navn, line.Ol_UtlevertNaa});
    parts_.printSlip(
        OrderSlips(std::move(slipParts))
            .HandOutSlip(order_.head, handedOut, DigitallySigned_ ? fSignatureFileName : QString()));
}

// Asks the back office again, because Ol_Levert still holds the figures from loading. A line
// without a delivered count is taken as nothing delivered.
bool CustomerOrderHandOut::IsOrderFullyDelivered() const
{
    const IapiProductOrderDto order =
        LumoraApiClickAndCollect::GetProductOrder(parts_.productOrders, order_.head.Or_Id);
    for (const IapiProductOrderLineDto& line : order->OrderLines.value_or(QList<IapiProductOrderLineDto>()))
        if (line && line->OrderCount > line->DeliverCount.GetValueOrDefault())
            return false;
    return true;
}

// The right to create is needed only when the order has no invoice yet; an order already invoiced
// goes straight on to printing, which has a right of its own. Without that one the method ends
// quietly after creating.
void CustomerOrderHandOut::InvoiceAfterHandOut() const
{
    TFaktura invoice(parts_.productOrders, parts_.slips.shop, parts_.locale);
    invoice.SetOrderId(order_.head.Or_Id);
    if (!invoice.IsInvoiced()) {
        if (!parts_.EnableCreateInvoice)
            throw Exception(QStringLiteral("Du har ikke rettigheter til å utstede faktura"));
        invoice.CreateInvoice();
    }
    if (!parts_.EnablePrintInvoice)
        return;
    if (!invoice.IsInvoiced())
        throw Exception(QStringLiteral("Kan ikke skrive ut faktura, fordi ordren er ikke fakturert"));
    parts_.printSlip(invoice.Print());
}

bool CustomerOrderHandOut::HandOut(const QString& An_Id, const QString& An_Navn)
{
    CheckBeforeHandOut();
    if (!parts_.prompter.confirm(QStringLiteral("Utlevere"),
                                 QStringLiteral("Vil du fullføre utlevering av varene?")))
        return false;
    // A hand-out sent before whose answer did not come keeps the signature given for it.
    if (deliveryReference_.isEmpty())
        CaptureSignature();
    // Raises unless the delivery is booked, so the slip and the invoice below are reached only for
    // a booked hand-out.
    RegisterDelivery(An_Id);
    PrintHandOutSlip(An_Navn);
    // The rights are tested first, so the back office is not asked about the order when the clerk
    // could neither create nor print an invoice. The clerk is asked last, once the order is both
    // complete and settled.
    if ((parts_.EnableCreateInvoice || parts_.EnablePrintInvoice) && IsOrderFullyDelivered() &&
        order_.Or_Saldo().abs() < HandOutHalfUnit &&
        parts_.prompter.confirm(QStringLiteral("Utlevering komplett"),
                                QStringLiteral("Utlevering er komplett. Vil du skrive ut faktura?"))) {
        // The delivery is booked by now: a failed invoice is told, and the hand-out still ends, so that it
        // cannot be booked a second time.
        try {
            // An EAbort ends the invoice without a message; other exceptions are shown to the
            // clerk.
            InvoiceAfterHandOut();
        } catch (const EAbort&) {
        } catch (const Exception& error) {
            parts_.prompter.showMessage(error.message(), TMsgDlgType::mtError);
        }
    }
    return true;
}
