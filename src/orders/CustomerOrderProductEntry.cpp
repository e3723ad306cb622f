/*
 * Turns scanned or keyed text into a new order line. The text is cut and decoded to a product
 * number, looked up in the catalogue, narrowed to one record, checked against the numbers that may
 * not be sold, and then priced. An entry that leads to no line gives nullopt, while a refused
 * product throws. The object holds references to its four collaborators, so they must outlive it.
 */
#include "orders/CustomerOrderProductEntry.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "orders/CustomerOrderEditorDialogs.h"
#include "sales/DecodeEAN13.h"

#include <QRegularExpression>

namespace {

// A blank setting matches nothing; without that test an unset special number would equal a blank
// product number and refuse it.
bool sameNumber(const QString& number, const QString& special)
{
    return !special.trimmed().isEmpty() && number.trimmed() == special.trimmed();
}

void refuseUnsellable(const QString& number, const CustomerOrderEditorSettings& s)
{
    for (const QString& giftCard : s.giftCards)
        if (sameNumber(number, giftCard))
            throw Exception(QStringLiteral("Gavekort kan ikke selges her"));
    if (sameNumber(number, s.IN_SMARTKORT_VA_ID))
        throw Exception(QStringLiteral("Du kan ikke selge Smart kort påfylling"));
    if (sameNumber(number, s.IN_MIFARE_VA_ID))
        throw Exception(QStringLiteral("Du kan ikke selge Mifare kort påfylling"));
    if (sameNumber(number, s.IN_ZAZUDEDI_RABATT_VA_ID))
        throw Exception(QStringLiteral("Du kan ikke selge Zazudedi bonus"));
}

// The recommended retail price with the discount down to the product's price, within the line's maximum;
// the product's own price where the retail price is missing or below it.
void priceAtRetail(CustomerOrderEditLine& line, const ProductRecord& product)
{
    const Money price = product.money(QStringLiteral("Va_Pris")).GetValueOrDefault(Money());
    const TNullable<Money> retail = product.money(QStringLiteral("Va_VeilPris"));
    // The zero test also guards the division below: with both prices at 0, retail is not below
    // price and would otherwise become the base of the percentage.
    if (!retail.HasValue() || retail.GetValue().isZero() || retail.GetValue() < price) {
        line.Ol_Pris = price;
        return;
    }
    // Retail 200 and price 150 give 25 %. With a maximum of 20 % the line keeps 200 less 20 %, so
    // it sells at 160, above the product's own price.
    Percent discount = Percent::fromAmounts(retail.GetValue() - price, retail.GetValue());
    if (line.Ol_MaksRabatt.HasValue() && line.Ol_MaksRabatt.GetValue() < discount)
        discount = line.Ol_MaksRabatt.GetValue();
    line.Ol_Pris = retail.GetValue();
    line.Ol_Rabatt = discount;
}

} // namespace

CustomerOrderProductEntry::CustomerOrderProductEntry(IProductCatalogue& catalogue,
                                                     const CustomerOrderEditorSettings& settings,
                                                     CustomerOrderEditorDialogs& dialogs, Prompter& prompter)
    : catalogue_(catalogue)
    , settings_(settings)
    , dialogs_(dialogs)
    , prompter_(prompter)
{}

std::optional<CustomerOrderEditLine> CustomerOrderProductEntry::Line(const QString& text, int Or_Ku_Id,
                                                                     Quantity keypadQuantity)
{
    QString number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    // Drops the prefix in either case and keeps at most nine characters after it: "a10123456789X"
    // becomes "123456789".
    if (number.left(3).toUpper() == QLatin1String("A10"))
        number = number.mid(3, 9);
    std::optional<Quantity> weight;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    TDecodeEAN13 decoder;
    // The decoder sees nothing but pure digits, and not even those when the setting turns it off.
    // If it fails, the number goes to the catalogue as entered.
    if (!settings_.IgnoreEan13DeCoding && digits.match(number).hasMatch() && decoder.Decode(number)) {
        number = decoder.DecodedEAN13;
        weight = decoder.Weight;
    }
    // "#" matches no employee: an order is priced for its customer, never as a staff sale.
    const QList<ProductRecord> found = catalogue_.FindProducts(number, number, Or_Ku_Id, QStringLiteral("#"));
    // The mode is a set of bits: 1 shows the message, 2 plays the sound, 3 does both and 0 stays
    // silent. The result is nullopt in each case.
    if (found.isEmpty()) {
        if (settings_.ProductNotFoundNotificationMode & 2)
            dialogs_.PlayItemNotFound();
        if (settings_.ProductNotFoundNotificationMode & 1)
            prompter_.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(number),
                                  TMsgDlgType::mtWarning);
        return std::nullopt;
    }
    int chosen = 0;
    // Without the confirm setting the first record is taken even when several match. A row outside
    // the list counts as a cancelled choice, which keeps the at() below within range.
    if (found.size() > 1 && settings_.UserConfirmOnMultipleProductRecords) {
        const std::optional<int> row = dialogs_.ChooseProduct(found);
        if (!row || *row < 0 || *row >= found.size())
            return std::nullopt;
        chosen = *row;
    }
    const ProductRecord& product = found.at(chosen);
    // The catalogue may find a product by something other than its own number, so the record's
    // number replaces the entered one. This has to happen before the refusal check, which would
    // otherwise compare the wrong number.
    const QString foundNumber = product.text(QStringLiteral("Va_Id")).trimmed();
    if (!foundNumber.isEmpty())
        number = foundNumber;
    refuseUnsellable(number, settings_);

    CustomerOrderEditLine line;
    line.Ol_Va_Id = number;
    line.Ol_Va_Navn = product.text(QStringLiteral("Va_Navn")).trimmed();
    line.Ol_Kostpris = product.money(QStringLiteral("Va_Kostpris")).GetValueOrDefault(Money());
    // The rate comes from Mva_Sats if that has a value, then from Va_Mvasats if the record has
    // that field, even when it is null and gives the default. The 25 % applies when neither case
    // does.
    const TNullable<Percent> vat = product.percent(QStringLiteral("Mva_Sats"));
    line.Ol_Mvasats = vat.HasValue() ? vat.GetValue()
                      : product.has(QStringLiteral("Va_Mvasats"))
                          ? product.percent(QStringLiteral("Va_Mvasats")).GetValueOrDefault(Percent())
                          : Percent::fromWhole(25);
    line.Ol_Mvaberegnes = !line.Ol_Mvasats.isZero();
    // Must be set before priceAtRetail runs, since that reads it as the cap on the discount.
    line.Ol_MaksRabatt = product.percent(QStringLiteral("Va_MaksRabatt"));
    // A weight taken from the barcode wins over the quantity on the keypad.
    line.Ol_Bestilt = weight ? *weight : keypadQuantity;
    if (settings_.UseRetailPriceAndDiscount)
        priceAtRetail(line, product);
    else
        line.Ol_Pris = product.money(QStringLiteral("Va_Pris")).GetValueOrDefault(Money());
    return line;
}
