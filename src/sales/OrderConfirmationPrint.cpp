/*
 * Prints the confirmation of an internet order line by line: heading, order lines, total, VAT per
 * rate and delivery. Amounts are worked out from the order itself, and a TMoms over a table local
 * to the print gathers the VAT. The delivery part comes from the order and from the sale's
 * memLevering table, which may be closed or empty.
 */
#include "sales/OrderConfirmationPrint.h"

#include "frame/actions/ReceiptPrinter.h"
#include "frame/db/MemTable.h"
#include "sales/Moms.h"
#include "sales/Ordre.h"

namespace {

// 41 characters, the width of an order line: 8 for the count, a blank, 20 for the name, a blank
// and 11 for the amount.
const QString confirmationDashes = QString(41, QLatin1Char('-'));
const QString confirmationStars = QStringLiteral("* * * * * * * * * * * * * * * * * * * *");

// "%-N.Ns": left-aligned, cut to N.
QString leftCut(const QString& text, int width)
{
    return text.left(width).leftJustified(width);
}

// "%N.Ns": right-aligned, cut to N.
QString rightCut(const QString& text, int width)
{
    return text.left(width).rightJustified(width);
}

} // namespace

OrderConfirmationPrint::OrderConfirmationPrint(OrderConfirmationServices services, QLocale locale)
    : s_(std::move(services))
    , locale_(std::move(locale))
{}

// Null entries are skipped in the search, but the fallback returns the first entry as it is, so a
// caller has to test the result for null.
IapiAddressDto OrderConfirmationPrint::SelectDeliveryAddress(const QList<IapiAddressDto>& addresses)
{
    for (const IapiAddressDto& address : addresses)
        if (address && address->AddressType.HasValue() && address->AddressType.Value() == 2)
            return address;
    return addresses.isEmpty() ? IapiAddressDto() : addresses.first();
}

void OrderConfirmationPrint::PrintInterntOrderConfirmation(const IapiProductOrderDto& order)
{
    IReceiptPrinter& p = s_.printer;
    // TMoms looks its fields up by these names when it is constructed, and it only refers to the
    // table, so the table must be declared first and outlive it.
    db::MemTable vat(QStringLiteral("memMoms"), {{QStringLiteral("Sats"), db::FieldType::Percent},
                                                 {QStringLiteral("Grunnlag"), db::FieldType::Money},
                                                 {QStringLiteral("Belop"), db::FieldType::Money}});
    vat.open();
    TMoms moms(vat);
    // The destructor gives the port back on a normal return and also when a print call throws; an
    // unset function is passed over.
    struct DisplayBack
    {
        std::function<void()>& back;
        ~DisplayBack()
        {
            if (back)
                back();
        }
    } displayBack{s_.displayBack};

    s_.head.PrintHeader(p, false);
    p.Print(QString());
    p.Print(QString());
    p.Print(confirmationStars);
    p.Print(QStringLiteral("* * O R D R E B E K R E F T E L S E * *"));
    p.Print(confirmationStars);
    p.Print(QString());
    p.Print(QString());
    s_.head.PrintColumnHeading(p);

    Money total;
    if (order->OrderLines)
        for (const IapiProductOrderLineDto& line : *order->OrderLines) {
            if (!line)
                continue;
            const Quantity count = Quantity::fromDoubleRounded(line->OrderCount);
            // A missing discount counts as zero. Two pieces at 100.00 with 10 percent off and 25
            // percent VAT: 90 percent of 200.00 is 180.00, and with the VAT 225.00.
            const Percent kept = Percent::fromWhole(100) - line->DiscountPercent.GetValueOrDefault();
            const Money price = line->CurrencyPrice.HasValue() ? line->CurrencyPrice.Value() : line->Price;
            const Money amount = kept.of(price.multipliedBy(count));
            const Money lineTotal = amount + line->Vat.of(amount);
            total += lineTotal;
            p.Print(rightCut(count.toString(locale_, 2), 8) + QLatin1Char(' ') +
                    leftCut(line->ItemName.GetValueOrDefault().trimmed(), 20) + QLatin1Char(' ') +
                    rightCut(lineTotal.toString(locale_, 2), 11));
            p.Print(QStringLiteral("         ") + line->ItemId.GetValueOrDefault());
            // The summary takes the amount with VAT, since it works out the VAT contained in it:
            // 225.00 at 25 percent gives 45.00.
            moms.Accumulate(lineTotal, line->Vat);
        }
    p.Print(confirmationDashes);
    p.Print(QStringLiteral("TOTALT                        ") + rightCut(total.toString(locale_, 2), 11));
    for (int row = 0; row < vat.recordCount(); ++row) {
        const Money amount = vat.valueAt(row, vat.fieldIndex(QStringLiteral("Belop"))).value<Money>();
        // A rate whose VAT came to zero gets no line, though its amounts are in the total.
        if (amount.isZero())
            continue;
        const Percent rate = vat.valueAt(row, vat.fieldIndex(QStringLiteral("Sats"))).value<Percent>();
        p.Print(QStringLiteral("HERAV ") + leftCut(rate.toString(locale_, 2), 5) +
                QStringLiteral("% MVA.           ") + rightCut(amount.toString(locale_, 2), 13));
    }
    p.Print(QString());
    p.Print(QString());
    p.Print(QStringLiteral("Levering:"));
    printDelivery(order);

    db::MemTable& delivery = s_.ordre.tables.memLevering;
    if (delivery.active() && !delivery.isEmpty()) {
        delivery.first();
        const QString lines = delivery.asString(QStringLiteral("TilKvittering"));
        if (!lines.isEmpty())
            for (const QString& line : lines.split(QLatin1Char('\n')))
                p.Print(line);
    }
    p.Print(QString());
    p.Print(confirmationDashes);
    p.Print(QString());
    p.PrintAndFeed();
    p.CutPaper();
}

// The first match decides: collection in a shop, then a pickup point, then an address. An order
// with none of them prints nothing here.
void OrderConfirmationPrint::printDelivery(const IapiProductOrderDto& order)
{
    IReceiptPrinter& p = s_.printer;
    const auto indented = [&](const QString& text) { p.Print(QStringLiteral("  ") + leftCut(text, 28)); };
    if (order->CustomerIdCollectAtStore.HasValue()) {
        // Without a lookup function, or for a shop it does not know, the heading is left out
        // together with the name.
        if (const std::optional<QString> shop =
                s_.shopName ? s_.shopName(order->CustomerIdCollectAtStore.Value()) : std::nullopt) {
            p.Print(QStringLiteral("  Kunde henter i butikk:"));
            indented(*shop);
        }
        return;
    }
    if (order->PickupPointId.HasValue()) {
        p.Print(QStringLiteral("  Kunde henter på utleveringssted:"));
        db::MemTable& delivery = s_.ordre.tables.memLevering;
        QString name;
        if (delivery.active() && !delivery.isEmpty()) {
            delivery.first();
            name = delivery.asString(QStringLiteral("UtleveringsstedNavn")).trimmed();
        }
        // The id stands in when the sale has no name for the pickup point.
        indented(name.isEmpty() ? order->PickupPointId.Value() : name);
        return;
    }
    if (!order->Addresses || order->Addresses->isEmpty())
        return;
    const IapiAddressDto address = SelectDeliveryAddress(*order->Addresses);
    if (!address)
        return;
    p.Print(QStringLiteral("  Sendes til kunde:"));
    // Address parts without a value are passed over, so they leave no blank lines on the paper.
    for (const TNullable<QString>* part : {&address->Address1, &address->Address2, &address->Address3})
        if (part->HasValue())
            indented(part->Value());
    indented(QStringList{address->CountryCode.GetValueOrDefault(), address->PostCode.GetValueOrDefault(),
                         address->PostCity.GetValueOrDefault()}
                 .join(QLatin1Char(' ')));
}
