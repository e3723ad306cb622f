/*
 * Builds the Klarna checkout order for a sale from its lines, its related orders and the ini
 * settings. figuresOf gathers both sources into one form with exact amounts, lineOf rounds each to
 * whole hundredths, and Build then moves any small rounding remainder onto the last line so that
 * the lines add up to the amount owed. Line totals must be final before the order is filled in.
 * Nothing is sent from here; Build returns the finished order or throws when the difference is too
 * large to be rounding.
 */
#include "payment/KlarnaCheckoutOrder.h"

#include "frame/config/IniAccess.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "payment/MobileTenderRules.h"

#include <QHostInfo>

namespace {

// Halves go to the even neighbour: 0.125 becomes 12 and 0.135 becomes 14.
int hundredths(Money amount)
{
    return int(amount.toScaledInteger(2, RoundingMode::HalfToEven));
}

// A rate of 25 % is 2500.
int rateInHundredths(Percent rate)
{
    // Percent and Money both count in millionths, so 25 % is 25,000,000 micros and can pass
    // through Money to use the same rounding as the amounts.
    return int(Money::fromMicros(rate.micros()).toScaledInteger(2, RoundingMode::HalfToEven));
}

// What a line is before the order is balanced: the totals in hundredths.
struct KlarnaLineFigures
{
    QString reference;
    QString name;
    Quantity quantity;
    Money unitPrice; // per unit, including VAT
    Percent rate;
    Money total;
    Money tax;
};

paymentservice::IapiKlarnaCreateOrderOrderLineDTO lineOf(const KlarnaLineFigures& figures)
{
    auto line = paymentservice::TapiKlarnaCreateOrderOrderLineDTO::Create();
    line->Reference = figures.reference;
    line->Name = figures.name;
    // The quantity sent is an integer, so a fractional one is sent as 1 with the price of the
    // whole amount: 0.5 at 199.00 becomes quantity 1 at 9950. A whole quantity of 3 keeps its
    // count and its price per unit.
    if (figures.quantity.isWhole()) {
        line->Quantity = int(figures.quantity.thousandths() / Quantity::ThousandthsPerUnit);
        line->Unit_price = hundredths(figures.unitPrice);
    } else {
        line->Quantity = 1;
        line->Unit_price =
            hundredths(figures.unitPrice.multipliedBy(figures.quantity, RoundingMode::HalfToEven));
    }
    line->Quantity_unit = QStringLiteral("pcs");
    line->Tax_rate = rateInHundredths(figures.rate);
    line->Total_amount = hundredths(figures.total);
    // Derived from the rounded figures, so quantity times unit price minus discount equals the
    // total exactly. Two at 10000 with a total of 18000 give a discount of 2000.
    line->Total_discount_amount = line->Quantity * line->Unit_price - line->Total_amount;
    line->Total_tax_amount = hundredths(figures.tax);
    return line;
}

// n × amount × (100 − d) / 100, exact to the micro.
Money afterDiscount(Money amount, Quantity count, Percent discount)
{
    // One hundred percent in micros. Two at 100.00 with 10 % off is 200.00 times 90,000,000 /
    // 100,000,000, which is 180.00.
    const qint64 whole = qint64(100) * 1'000'000;
    return amount.multipliedBy(count, RoundingMode::HalfToEven)
        .multipliedByRatio(whole - discount.micros(), whole, RoundingMode::HalfToEven);
}

QList<KlarnaLineFigures> figuresOf(const KlarnaOrderSale& sale)
{
    QList<KlarnaLineFigures> figures;
    const QString paymentProduct = sale.IN_BETALING_VA_ID.trimmed();
    for (const KlarnaSaleLine& row : sale.lines) {
        // Deleted lines and lines with the payment product are left out; the contents of the
        // related orders are listed in the second loop instead.
        if (row.Ol_Deleted || row.Ol_Va_Id.trimmed() == paymentProduct)
            continue;
        figures.append({row.Ol_Va_Id, row.Ol_Navn, row.Ol_Antall, row.Ol_Salgspris, row.Ol_Mvasats,
                        row.Ol_Linjesum, row.Ol_Linjesum - row.Ol_LinjesumEksMva});
    }
    for (const IapiProductOrderDto& order : sale.relatedOrders) {
        // An order that is null or has no line list adds nothing and does not stop the rest.
        if (!order || !order->OrderLines)
            continue;
        for (const IapiProductOrderLineDto& l : *order->OrderLines) {
            const Quantity count = Quantity::fromDoubleRounded(l->OrderCount);
            const Percent discount = l->DiscountPercent.GetValueOrDefault();
            const Money gross = afterDiscount(l->PriceIncVat, count, discount);
            // The discount is applied to the prices with and without VAT separately, and the tax
            // is the difference between the two results.
            const Money net = afterDiscount(l->Price, count, discount);
            figures.append({l->ItemId.GetValueOrDefault(), l->ItemName.GetValueOrDefault(), count,
                            l->PriceIncVat, l->Vat, gross, gross - net});
        }
    }
    return figures;
}

QString hostAddress()
{
    return QStringLiteral("https://%1/").arg(QHostInfo::localHostName());
}

} // namespace

QList<KlarnaSaleLine> KlarnaSaleLine::of(const db::MemTable& t)
{
    // Column positions are looked up once, before the loop, instead of by name for each row.
    const auto field = [&t](const char* name) { return t.fieldIndex(QString::fromLatin1(name)); };
    const int vaId = field("Ol_Va_Id"), navn = field("Ol_Navn"), antall = field("Ol_Antall"),
              pris = field("Ol_Salgspris"), mva = field("Ol_Mvasats"), sum = field("Ol_Linjesum"),
              eks = field("Ol_LinjesumEksMva"), deleted = field("Ol_Deleted");
    QList<KlarnaSaleLine> lines;
    for (int row = 0; row < t.recordCount(); ++row) {
        KlarnaSaleLine line;
        line.Ol_Va_Id = t.valueAt(row, vaId).toString();
        line.Ol_Navn = t.valueAt(row, navn).toString();
        line.Ol_Antall = t.valueAt(row, antall).value<Quantity>();
        line.Ol_Salgspris = t.valueAt(row, pris).value<Money>();
        line.Ol_Mvasats = t.valueAt(row, mva).value<Percent>();
        line.Ol_Linjesum = t.valueAt(row, sum).value<Money>();
        line.Ol_LinjesumEksMva = t.valueAt(row, eks).value<Money>();
        // Deleted rows are returned with their mark; figuresOf is what drops them.
        line.Ol_Deleted = t.valueAt(row, deleted).toBool();
        lines.append(line);
    }
    return lines;
}

QString KlarnaOrderSettings::DefaultLocale(const QString& IN_LA_ID)
{
    // Trimmed and upper-cased before the comparison, so " se " still gives sv-SE. A blank or
    // unlisted country gives nb-NO.
    const QString country = IN_LA_ID.trimmed().toUpper();
    static const QList<std::pair<QString, QString>> locales{
        {QStringLiteral("NO"), QStringLiteral("nb-NO")}, {QStringLiteral("SE"), QStringLiteral("sv-SE")},
        {QStringLiteral("FI"), QStringLiteral("fi-FI")}, {QStringLiteral("EE"), QStringLiteral("et-EE")},
        {QStringLiteral("GB"), QStringLiteral("en-GB")}, {QStringLiteral("US"), QStringLiteral("en-US")}};
    for (const auto& [code, locale] : locales)
        if (code == country)
            return locale;
    return QStringLiteral("nb-NO");
}

KlarnaOrderSettings KlarnaOrderSettings::read(const IniAccess& ini, const QString& IN_LA_ID)
{
    const QString section = QStringLiteral("Klarna");
    // Serves as the default for the four addresses, each of which can be overridden by its own
    // key.
    const QString host = hostAddress();
    KlarnaOrderSettings s;
    s.Locale = ini.ReadString(section, QStringLiteral("Locale"), DefaultLocale(IN_LA_ID));
    s.CheckoutURL = ini.ReadString(section, QStringLiteral("CheckoutURL"), host);
    s.PushURL = ini.ReadString(section, QStringLiteral("PushURL"), host);
    s.TermsURL = ini.ReadString(section, QStringLiteral("TermsURL"), host);
    s.ConfirmationURL = ini.ReadString(section, QStringLiteral("ConfirmationURL"), host);
    return s;
}

paymentservice::IapiKlarnaCreateOrderDTO KlarnaCheckoutOrder::Build(const KlarnaOrderSale& sale,
                                                                    const KlarnaOrderSettings& settings,
                                                                    const QLocale& locale)
{
    QList<paymentservice::IapiKlarnaCreateOrderOrderLineDTO> lines;
    for (const KlarnaLineFigures& figures : figuresOf(sale))
        lines.append(lineOf(figures));
    const int owed = hundredths(sale.ToCollectBeforeRound);
    qint64 sum = 0;
    for (const paymentservice::IapiKlarnaCreateOrderOrderLineDTO& line : lines)
        sum += line->Total_amount;
    // Rounding each line can shift the sum by a hundredth or so. With three lines adding up to
    // 9999 and 10000 owed the remainder is 1 and is accepted; a remainder of 4 on three lines
    // throws. With no lines, only an amount of zero passes.
    const qint64 remainder = owed - sum;
    if (remainder != 0 && (lines.isEmpty() || std::abs(remainder) > lines.size()))
        throw Exception(QStringLiteral("Klarna-ordren stemmer ikke med beløpet (%1 mot %2)")
                            .arg(Money::fromDecimal(sum, 2).toString(locale, 2),
                                 sale.ToCollectBeforeRound.toString(locale, 2)));
    if (remainder != 0) {
        // The list holds pointers to the line objects, so writing through last changes the line
        // that goes into the order. The discount is worked out again to keep it in step with the
        // new total.
        const paymentservice::IapiKlarnaCreateOrderOrderLineDTO& last = lines.last();
        last->Total_amount += int(remainder);
        last->Total_discount_amount = last->Quantity * last->Unit_price - last->Total_amount;
    }
    // Summed from the rounded line taxes, so the order's tax matches its lines to the hundredth.
    int tax = 0;
    for (const paymentservice::IapiKlarnaCreateOrderOrderLineDTO& line : lines)
        tax += line->Total_tax_amount;

    auto order = paymentservice::TapiKlarnaCreateOrderDTO::Create();
    order->Locale = settings.Locale;
    order->Order_lines = lines;
    order->Purchase_country = sale.IN_LA_ID.trimmed();
    order->Purchase_currency = sale.IN_VU_ID.trimmed();
    order->Name = sale.IN_NAVN.trimmed();
    auto options = paymentservice::TapiKlarnaCreateOrderOptionsDTO::Create();
    options->Acquiring_channel = QStringLiteral("IN_STORE");
    options->Show_vat_registration_number_field = false;
    options->Allowed_customer_types = QList<TNullable<QString>>{QStringLiteral("person")};
    order->Options = options;
    order->Order_id = MobileTenderRules::OrderNumber(sale.IN_AVDNR, sale.IN_KASSENR, sale.Or_Id);
    // Equal to the sum of the line totals, now that the remainder has been placed.
    order->Order_amount = owed;
    order->Order_tax_amount = tax;
    auto urls = paymentservice::TapiKlarnaCreateOrderMerchantUrlsDTO::Create();
    urls->Checkout = settings.CheckoutURL;
    urls->Push = settings.PushURL;
    urls->Terms = settings.TermsURL;
    urls->Confirmation = settings.ConfirmationURL;
    order->Merchant_urls = urls;
    // The two texts are filled in by one arg call, so a percent sign in the first is not taken as
    // a place for the second. Order 1234 with "12" and "3" gives "1234 12 3".
    order->Merchant_reference1 =
        QStringLiteral("%1 %2 %3").arg(sale.Or_Id).arg(sale.IN_AVDNR.trimmed(), sale.IN_KASSENR.trimmed());
    order->Merchant_reference2 = QString();
    order->Started_at = sale.now;
    return order;
}
