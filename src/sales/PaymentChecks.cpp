/*
 * Holds the questions and checks that run before the payment screen opens, all working on the
 * header and lines of the current order. A check that fails raises an exception with the text for
 * the clerk, and a cancelled window raises EAbort, so the caller needs no result to know that
 * payment must stop. The bonus is kept as an ordinary order line recognised by its product number,
 * which lets it be set, replaced, removed and read back from the lines alone.
 */
#include "sales/PaymentChecks.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/BackOfficeOrderService.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

namespace {

using namespace receipt;

const QString checksOl_Navn = QStringLiteral("Ol_Navn");
const QString checksOl_Frakt = QStringLiteral("Ol_Frakt");

// A quantity as a whole number, halves away from zero.
qint64 checksWholeUnits(Quantity q)
{
    const qint64 t = q.thousandths();
    return (t >= 0 ? t + 500 : t - 500) / Quantity::ThousandthsPerUnit;
}

// Walks the lines with the current line and the grid kept as they were, whatever happens.
template <typename Visit> void checksEachLine(db::MemTable& lines, Visit visit)
{
    if (lines.isEmpty())
        return;
    // A half-entered line is posted before the walk moves away from it, so the visitor sees its
    // values too.
    if (lines.editing())
        lines.post();
    const auto back = lines.bookmark();
    lines.DisableControls();
    // The destructor does the restoring, so it also happens when the visitor raises, as
    // CheckGiftCardValues does from inside the walk.
    struct Restore
    {
        db::MemTable& lines;
        db::MemTable::Bookmark back;
        ~Restore()
        {
            // The position is restored before the controls are enabled again, so the grid does not
            // show the walk.
            if (lines.bookmarkValid(back))
                lines.gotoBookmark(back);
            lines.EnableControls();
        }
    } restore{lines, back};
    for (lines.first(); !lines.eof(); lines.next())
        visit();
}

} // namespace

PaymentChecks::PaymentChecks(PaymentCheckServices services, QLocale locale)
    : s_(std::move(services))
    , locale_(std::move(locale))
{}

void PaymentChecks::AskAdditionalOrderInfo()
{
    db::MemTable& head = s_.ordre.memOrdre;
    if (!head.editing())
        head.edit();
    const std::optional<AdditionalOrderInfo> info = s_.dialogs.AskAdditionalOrderInfo();
    if (!info)
        throw EAbort();
    // Blank input is stored as null rather than as empty text: " 0150 " becomes "0150", and three
    // spaces become null.
    const auto setOrNull = [&](const char* field, const QString& value) {
        const QString trimmed = value.trimmed();
        head.setValue(QString::fromLatin1(field), trimmed.isEmpty() ? QVariant() : QVariant(trimmed));
    };
    setOrNull("Or_Postnr", info->Postnr);
    setOrNull("Or_Telefon", info->Telefon);
    setOrNull("Or_Epost", info->Epost);
    head.post();
}

// Three outcomes: false with -1 when there is nothing to pay, true with the chosen amount, and
// EAbort when the clerk cancels. The window is not opened for a total of zero or less.
bool PaymentChecks::AskDiscountCardBonus(const QString& cardNumber, Money& bonus)
{
    const Money total = s_.ordre.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva"));
    if (!total.isPositive()) {
        bonus = Money::fromUnits(-1);
        return false;
    }
    const std::optional<Money> chosen = s_.dialogs.AskDiscountCardBonus(cardNumber, total);
    if (!chosen)
        throw EAbort();
    bonus = *chosen;
    return true;
}

// Raises when no bonus product is set up, so its callers never search the lines for a blank
// product number. The setting is returned untrimmed.
const QString& PaymentChecks::bonusProduct()
{
    const QString& product = s_.ordre.settings().IN_BONUS_VA_ID;
    if (product.trimmed().isEmpty())
        throw Exception(
            QStringLiteral("Kan ikke benytte bonus, fordi varenummeret til bonus ikke er satt opp"));
    return product;
}

// Removes every existing bonus line and then adds at most one, so repeated calls do not stack
// bonuses. A skip or a zero amount only removes; PaymentFlow uses the skip to take the bonus off
// when a payment is not completed.
bool PaymentChecks::SetBonusLine(bool skip, Money amount)
{
    const QString product = bonusProduct().trimmed();
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (lines.editing())
        lines.post();
    lines.first();
    while (!lines.eof()) {
        // There is no next() after a delete, because the following line then becomes the current
        // one. Stepping on would miss the second of two adjacent bonus lines.
        if (sameProduct(lines.asString(Ol_Va_Id), product))
            lines.deleteRecord();
        else
            lines.next();
    }
    if (skip || amount.isZero())
        return true;
    // The line needs a VAT rate, so a missing lookup function and an unknown product both stop
    // here, before a line is appended.
    const TNullable<Percent> rate = s_.vatRateOf ? s_.vatRateOf(product) : TNullable<Percent>();
    if (!rate.HasValue())
        throw Exception(QStringLiteral("Klarte ikke å finne momssatsen til bonus"));
    lines.append();
    lines.setValue(Ol_Va_Id, product);
    // The deduction comes from the quantity, not from the price: a bonus of 50 is stored as -1 at
    // price 50, a total of -50. GetAppliedBonus relies on this sign.
    lines.setValue(Ol_Antall, v(Quantity::fromUnits(-1)));
    lines.setValue(Ol_Rabatt, v(Percent()));
    lines.setValue(Ol_Mvasats, v(rate.Value()));
    lines.setValue(Ol_Salgspris, v(amount));
    lines.setValue(checksOl_Navn, QStringLiteral("BONUS UTBETALING"));
    lines.setValue(Ol_VeilPris, v(amount));
    lines.post();
    lines.last();
    s_.prompter.showMessage(QStringLiteral("Bonus trekkes fra med kr. %1").arg(amount.toString(locale_, 2)));
    return true;
}

Money PaymentChecks::GetAppliedBonus()
{
    // Reads by row index instead of moving the current line, so the grid and any selection stay
    // put.
    const QString product = bonusProduct();
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    const int column = lines.fieldIndex(Ol_Va_Id);
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (!sameProduct(lines.valueAt(row, column).toString(), product))
            continue;
        const Quantity antall = lines.valueAt(row, lines.fieldIndex(Ol_Antall)).value<Quantity>();
        const Money pris = lines.valueAt(row, lines.fieldIndex(Ol_Salgspris)).value<Money>();
        // Turns the deduction back into a positive amount: price 50 times quantity -1 is -50, and
        // the minus gives 50.
        return -pris.multipliedBy(antall);
    }
    // A value no normal bonus has, so callers can tell a missing line from a bonus of 0.
    return Money::fromUnits(-1);
}

void PaymentChecks::CheckGiftCardValues()
{
    const QString& giftCard = s_.ordre.settings().Gav_Va_Id;
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    // Lines marked as deleted are still in the table, so they have to be left out explicitly here
    // and in the checks below.
    checksEachLine(lines, [&] {
        if (sameProduct(lines.asString(Ol_Va_Id), giftCard) && !lines.asBoolean(Ol_Deleted) &&
            lines.asMoney(QStringLiteral("Ol_Linjesum")).isZero())
            throw Exception(QStringLiteral("Du kan ikke selge/utstede gavekort som har verdi 0."));
    });
}

void PaymentChecks::CheckOrderHasItems()
{
    if (!s_.ordre.LumoraInternetOrderPaymentMode)
        return;
    bool hasItem = false;
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    checksEachLine(lines, [&] {
        // Any non-zero whole quantity counts, returns included. A quantity of 0.4 rounds to 0 and
        // does not make the order non-empty.
        if (checksWholeUnits(lines.asQuantity(Ol_Antall)) != 0 && !lines.asBoolean(Ol_Deleted))
            hasItem = true;
    });
    if (!hasItem)
        throw Exception(QStringLiteral(
            "Ordren inneholder ingen varer. Du må legge til varer for å fullføre en kundebestilling"));
}

// Asks the back office for the internet stock of the ordered products and raises at the first one
// that falls short. It does nothing unless the sale is an internet order payment and stock control
// is switched on.
void PaymentChecks::CheckInternetOrderStock()
{
    if (!s_.ordre.LumoraInternetOrderPaymentMode || !s_.LumoraInternetOrderStockControl)
        return;
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    try {
        QList<TNullable<QString>> ids;
        const QString& paymentProduct = s_.ordre.settings().IN_BETALING_VA_ID;
        checksEachLine(lines, [&] {
            // Only goods going out need stock, so returns are left out, and so is the product that
            // stands for an order payment.
            if (checksWholeUnits(lines.asQuantity(Ol_Antall)) > 0 && !lines.asBoolean(Ol_Deleted) &&
                !sameProduct(lines.asString(Ol_Va_Id), paymentProduct))
                ids.append(lines.asString(Ol_Va_Id));
        });
        // Without products to ask for, the sale goes on even when there is no back office.
        if (ids.isEmpty())
            return;
        if (!s_.api)
            throw Exception(QStringLiteral("Klarte ikke å hente beholdninger fra Lumora API"));
        auto stock = std::make_shared<TapiProductItemStockRequestDto>();
        stock->GetInternetStock = true;
        stock->AggregateOrderCount = false;
        stock->SubtractLiveSales = true;
        auto request = std::make_shared<TapiProductItemRequestDto>();
        request->ProductItemStockRequest = stock;
        request->Language = QStringLiteral("NO");
        request->ProductItemIds = ids;
        const IapiProductItemResponseDto reply = s_.api->GetProductItems(request);
        if (!reply || !reply->Success)
            throw Exception(QStringLiteral("Klarte ikke å hente beholdninger fra Lumora API"));
        if (!reply->ProductItems)
            return;
        for (const IapiProductItemDto& item : *reply->ProductItems) {
            if (!item)
                continue;
            const QString id = item->Id.GetValueOrDefault();
            const int column = lines.fieldIndex(Ol_Va_Id);
            int found = -1;
            // The search ends at the first line with this product number, compared without outer
            // spaces and without regard to case.
            for (int row = 0; row < lines.recordCount() && found < 0; ++row)
                if (lines.valueAt(row, column)
                        .toString()
                        .trimmed()
                        .compare(id.trimmed(), Qt::CaseInsensitive) == 0)
                    found = row;
            if (found < 0)
                throw Exception(
                    QStringLiteral("Kan ikke fortsette, fordi linje med varenummer %1 ikke ble funnet")
                        .arg(id));
            const Quantity antall = lines.valueAt(found, lines.fieldIndex(Ol_Antall)).value<Quantity>();
            const bool freight = lines.valueAt(found, lines.fieldIndex(checksOl_Frakt)).toBool();
            // Exactly enough is accepted: 2 ordered with 2 in stock passes, 3 with 2 raises.
            // Freight is exempt, and a missing stock figure counts as the type's default value.
            if (antall > item->AvailableInternetStock.GetValueOrDefault() && !freight)
                throw Exception(
                    QStringLiteral("Kan ikke fortsette, fordi det er ikke nok beholdning av varenummer %1")
                        .arg(id));
        }
    } catch (const EAbort&) {
        // Must stand before the wider handlers, which would turn a cancel into an error text.
        throw;
    } catch (const Exception& e) {
        // Errors raised above pass through here as well, so the clerk sees the reason after "Kan
        // ikke fortsette:".
        throw Exception(QStringLiteral("Kan ikke fortsette: %1").arg(e.message()));
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Kan ikke fortsette: %1").arg(QString::fromUtf8(e.what())));
    }
}
