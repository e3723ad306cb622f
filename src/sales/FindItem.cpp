/*
 * Turns a scanned or keyed code into one line of the receipt, or puts a customer card on the sale
 * when the code is one. Find checks the rule against mixing sale and return, tries the card and
 * then hands the code to lookUp, with the totals suspended and the catalogue's facts held by two
 * scope guards. lookUp settles product, reason and weight before it opens the line in
 * memOrdrelinje, then fills in quantity, VAT rates and prices, runs the load and orderability
 * checks and posts. Discounts, agreement prices and totals come after the post. Once the line is
 * open, each refusal or cancel written here also cancels the line before it throws.
 */
#include "sales/FindItem.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/DecodeEAN13.h"
#include "sales/LineAmounts.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"
#include "sales/Sound.h"
#include "sales/SpecialButtons.h"

namespace {

using namespace receipt;

// Accepts the ten ASCII digits alone, so digits of other scripts are turned down. An empty text is
// not a number either.
bool digitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The load lines already on the receipt, the line being entered left out: a sum through the cursor would
// post that line before its checks ran, and count it twice.
Money otherLinesOf(const db::MemTable& lines, const QString& product)
{
    Money total;
    // Reads by row number, which leaves the cursor on the line being entered.
    const auto at = [&](int row, const QString& field) {
        return lines.valueAt(row, lines.fieldIndex(field));
    };
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (row == lines.recNo() || !sameProduct(at(row, Ol_Va_Id).toString(), product))
            continue;
        total += LineAmounts::Linjesum(LineAmounts::LinjeSumEksRabatt(at(row, Ol_Antall).value<Quantity>(),
                                                                      at(row, Ol_Salgspris).value<Money>()),
                                       at(row, Ol_Rabatt).value<Percent>());
    }
    return total;
}

// Lowers the totals guard, closes nothing else and recalculates, however the lookup ends.
class LookupEnd
{
public:
    LookupEnd(Ordre& ordre, IFindItemScreen& screen)
        : ordre_(ordre)
        , screen_(screen)
    {}
    ~LookupEnd()
    {
        screen_.FocusProductField();
        ordre_.SuspendCalcTotals = false;
        // An exception that leaves a destructor ends the program, and the lookup may already be
        // unwinding with its own refusal, so a failing recalculation is swallowed.
        try {
            ordre_.CalcTotals();
        } catch (...) {
            // A line that cannot be posted was already refused with its own message.
        }
    }
    // A copy would run the ending a second time when it went out of scope.
    LookupEnd(const LookupEnd&) = delete;
    LookupEnd& operator=(const LookupEnd&) = delete;

private:
    Ordre& ordre_;
    IFindItemScreen& screen_;
};

// The catalogue may answer the scan's later questions about the product from the lookup's own reading,
// for this scan only.
class LookupFactsHold
{
public:
    explicit LookupFactsHold(IProductCatalogue& catalogue)
        : catalogue_(catalogue)
    {
        // Paired with the release in the destructor, so a lookup that throws also gives up the
        // held facts.
        catalogue_.HoldLookupFacts();
    }
    ~LookupFactsHold() { catalogue_.ReleaseLookupFacts(); }
    LookupFactsHold(const LookupFactsHold&) = delete;
    LookupFactsHold& operator=(const LookupFactsHold&) = delete;

private:
    IProductCatalogue& catalogue_;
};

} // namespace

// The services are references and plain pointers, so what they refer to must outlive the object.
// The settings are its own copy. SpecialButtons is not passed here: it stays null until someone
// sets it.
FindItem::FindItem(FindItemServices services, LookupSettings settings)
    : s_(services)
    , settings_(std::move(settings))
{}

// A blank code is ignored. The clash test comes before the card test, so with the rule on, a card
// scan is refused too when the receipt clashes with the return button. A Return_Gr_Id of -1 means
// that no reason has been decided yet; any other value is used without asking.
void FindItem::Find(const QString& Va_Id, bool AskPrice, qint64 Return_Gr_Id)
{
    const QString code = Va_Id.trimmed();
    if (code.isEmpty())
        return;
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    if (settings_.ForbidSaleAndReturnOnOneReceipt) {
        const bool returning = s_.screen.ReturnButtonDown();
        bool clash = false;
        // With the return button down a line of 2 is a clash, with the button up a line of -2 is.
        // Deleted lines do not count, and neither does a quantity of zero.
        for (int row = 0; row < lines.recordCount() && !clash; ++row) {
            const Quantity qty = lines.valueAt(row, lines.fieldIndex(Ol_Antall)).value<Quantity>();
            const bool deleted = lines.valueAt(row, lines.fieldIndex(Ol_Deleted)).toBool();
            clash = !deleted && (returning ? qty.isPositive() : qty.isNegative());
        }
        if (clash)
            throw Exception(QStringLiteral("Du kan ikke kombinere salg og retur på samme ordre"));
    }
    // A recognised card ends here, before the totals are suspended, so no line is opened and no
    // product is looked up.
    if (const std::optional<QString> card = s_.cards.RecognizeCard(code)) {
        s_.cards.AssignCustomerCard(*card, settings_.AutoCreateCustomerCardOnNonExist, false, -1);
        s_.screen.ClearProductField();
        return;
    }
    s_.ordre.SuspendCalcTotals = true;
    // Locals are destroyed in reverse order: the held facts are released first, and then the guard
    // is lowered and the totals are calculated. Swapping the two declarations would recalculate
    // while the facts were still held.
    LookupEnd end(s_.ordre, s_.screen);
    const LookupFactsHold facts(s_.catalogue);
    lookUp(code, AskPrice, Return_Gr_Id);
}

void FindItem::notFound(const QString& code)
{
    s_.screen.ClearProductField();
    // The mode is a set of bits: 1 shows the message, 2 plays the sound and 4 adds the code to the
    // list. A mode of 3 gives sound and message, and 0 just clears the field.
    const int mode = settings_.ProductNotFoundNotificationMode;
    if (mode & 2)
        s_.sound.PlayItemNotFound();
    if (mode & 1)
        s_.prompter.showMessage(QStringLiteral("Varenummer %1 ble ikke funnet").arg(code),
                                TMsgDlgType::mtError);
    if (mode & 4)
        s_.screen.AddToNotFoundList(code);
}

// Most questions and refusals come before the line is opened, where a throw has nothing to undo. A
// new refusal placed further down must cancel the line first, as the ones there do.
void FindItem::lookUp(QString code, bool askPrice, qint64 returnReason)
{
    Ordre& ordre = s_.ordre;
    db::MemTable& head = ordre.memOrdre;
    db::MemTable& lines = ordre.memOrdrelinje;
    const SaleSettings& sale = ordre.settings();
    // Read once and kept, because the button is released halfway through and the orderability test
    // further down still needs the answer.
    const bool returning = s_.screen.ReturnButtonDown();

    // Drops the prefix in either case and keeps at most nine characters after it: "A10123456789X"
    // becomes "123456789".
    if (code.left(3).compare(QStringLiteral("A10"), Qt::CaseInsensitive) == 0)
        code = code.mid(3, 9);
    // Kept for the rest of the method, since a weight or price found in the code replaces the
    // ordinary quantity or price later. When decoding is switched off or fails, the code goes on
    // unchanged.
    TDecodeEAN13 decoded;
    if (!sale.IgnoreEan13DeCoding && digitsOnly(code.trimmed()) && decoded.Decode(code.trimmed()))
        code = decoded.DecodedEAN13;

    // "#" is passed when the receipt has no Or_Rabatt_An_Id.
    const QString anId = head.isNull(QStringLiteral("Or_Rabatt_An_Id"))
                             ? QStringLiteral("#")
                             : head.asString(QStringLiteral("Or_Rabatt_An_Id")).trimmed();
    const QList<ProductRecord> rows =
        s_.catalogue.FindProducts(code, code, head.asInteger(QStringLiteral("Or_Ku_Id")), anId);
    // An unknown code returns instead of throwing. LookupEnd still restores focus and totals in
    // Find.
    if (rows.isEmpty()) {
        notFound(code);
        return;
    }
    // Without the confirm setting the first row is taken silently. With it, a cancelled window and
    // an index outside the list both end the lookup.
    int chosen = 0;
    if (rows.size() > 1 && settings_.UserConfirmOnMultipleProductRecords) {
        const std::optional<int> choice = s_.dialogs.ChooseProductRow(rows);
        if (!choice || *choice < 0 || *choice >= rows.size())
            throw EAbort();
        chosen = *choice;
    }
    const ProductRecord& row = rows.at(chosen);
    const QString rowVaId = row.text(QStringLiteral("Va_Id")).trimmed();
    // A product may be found by another code than its Va_Id. From here on the row's Va_Id is used,
    // since the comparisons with the special products and the line itself depend on it. A
    // difference in case alone leaves the code as it was.
    if (row.has(QStringLiteral("Va_Id")) && rowVaId.toUpper() != code.toUpper())
        code = rowVaId;

    const Quantity keypad = s_.screen.KeypadQuantity();
    // The fraction test comes first: 1.5 is refused for its decimals, 2 for being more than one
    // card.
    if (sameProduct(code, sale.Gav_Va_Id)) {
        if (!keypad.isWhole())
            throw Exception(QStringLiteral("Gavekort kan kun selges i hele antall (ikke desimaler)"));
        if (keypad > Quantity::fromUnits(1))
            throw Exception(QStringLiteral("Du kan ikke selge mer enn %1 gavekort pr. linje").arg(1));
        if (returning)
            throw Exception(QStringLiteral("Du kan ikke returnere gavekort"));
        // A card without a price of its own would be issued worth nothing: its value is asked.
        if (!row.money(QStringLiteral("Va_Pris")).GetValueOrDefault().isPositive())
            askPrice = true;
    }
    // Card top-ups and the bonus product can be sold but not returned.
    if (returning) {
        if (sameProduct(code, sale.IN_SMARTKORT_VA_ID))
            throw Exception(QStringLiteral("Du kan ikke returnere Smart kort påfylling"));
        if (sameProduct(code, sale.IN_MIFARE_VA_ID))
            throw Exception(QStringLiteral("Du kan ikke returnere Mifare kort påfylling"));
        if (sameProduct(code, sale.IN_ZAZUDEDI_RABATT_VA_ID))
            throw Exception(QStringLiteral("Du kan ikke returnere Zazudedi bonus"));
    }
    // Placed before the line is opened, so a throw from the reader check leaves no line behind.
    s_.readers.CheckCanSell(code, sale);

    QString infoText;
    bool printInfo = false;
    // Either text opens the window, but just the external one is carried on. With an internal text
    // alone infoText stays empty, and nothing is stored for the receipt at the end.
    if (!returning && (!row.text(QStringLiteral("VA_INFOINTERN")).trimmed().isEmpty() ||
                       !row.text(QStringLiteral("VA_INFOEKSTERN")).trimmed().isEmpty())) {
        infoText = row.text(QStringLiteral("VA_INFOEKSTERN")).trimmed();
        printInfo = s_.dialogs.ShowProductInfo(code, infoText, settings_.PrintExternalProductInfoOnReceipt);
    }

    Money typedPrice;
    // May have been switched on above by a gift card without a price. A cancelled price ends the
    // lookup before any line exists.
    if (askPrice) {
        const std::optional<Money> price =
            s_.dialogs.AskPrice(QStringLiteral("Oppgi pris for plu %1").arg(code));
        if (!price)
            throw EAbort();
        typedPrice = *price;
    }

    qint64 reason = returnReason;
    // The picker opens when no reason was passed, the setting requires one and the sale is a
    // return. Otherwise an undecided reason becomes 0, which stores no reason row.
    if (reason == -1)
        reason = settings_.RequireReasonOnReturnOfGoods && returning ? s_.dialogs.AskReturnReason() : 0;
    // Stored before the cancel test, so after a cancelled picker the member holds -1.
    Last_Used_Return_Gr_Id = reason;
    if (reason == -1) {
        s_.screen.ReleaseReturnButton();
        s_.screen.ClearProductField();
        throw EAbort();
    }

    // Stays 1 for goods that are not weighed. For weighed goods it is the weight less the
    // packaging: 0.550 with a packaging of 0.050 gives 0.500.
    Quantity factor = Quantity::fromUnits(1);
    if (row.flag(QStringLiteral("VA_MAAVEIES"))) {
        const std::optional<Quantity> weight = s_.dialogs.AskWeight(keypad);
        if (!weight)
            throw Exception(QStringLiteral("Denne varen kan kun selges ved å oppgi vekt"));
        factor = *weight;
        if (const TNullable<Quantity> tare = row.quantity(QStringLiteral("VA_EMBALLASJE_VEKT"));
            tare.HasValue())
            factor -= tare.Value();
    }

    // A line already being entered is filled in instead of a second one being appended. From here
    // to the post the line is open.
    if (!lines.editing())
        lines.append();
    lines.setValue(QStringLiteral("Ol_ManuellPris"), askPrice);
    lines.setValue(Ol_Va_Id, code);
    lines.setValue(QStringLiteral("Ol_Navn"), row.text(QStringLiteral("Va_Navn")).trimmed());
    lines.setValue(QStringLiteral("Ol_Kostpris"),
                   v(row.money(QStringLiteral("Va_Kostpris")).GetValueOrDefault()));

    // Mva_Sats is preferred, then Va_Mvasats. The 25 percent remains when Mva_Sats has no value
    // and the record has no Va_Mvasats.
    Percent rate = Percent::fromWhole(25);
    if (row.percent(QStringLiteral("Mva_Sats")).HasValue())
        rate = row.percent(QStringLiteral("Mva_Sats")).Value();
    else if (row.has(QStringLiteral("Va_Mvasats")))
        rate = row.percent(QStringLiteral("Va_Mvasats")).GetValueOrDefault();
    // Ol_Mvasats is the rate in force and may change below for take-away. Ol_Mvasats2 keeps the
    // normal rate and Ol_Mvasats3 the take-away rate, null when the product has none.
    lines.setValue(Ol_Mvasats, v(rate));
    lines.setValue(Ol_Mvasats2, v(rate));
    // Must be set before the prices, because applyRetailPriceWithDiscount reads the cap back from
    // the line.
    if (row.percent(QStringLiteral("Va_MaksRabatt")).HasValue())
        lines.setValue(Ol_MaksRabatt, v(row.percent(QStringLiteral("Va_MaksRabatt")).Value()));
    const TNullable<Percent> takeawayRate = row.percent(QStringLiteral("Va_Mvasats2"));
    lines.setValue(Ol_Mvasats3, takeawayRate.HasValue() ? v(takeawayRate.Value()) : QVariant());

    // A weight in the code replaces both the keypad quantity and the weighed factor: 0.345 in the
    // code gives 0.345 on a sale and -0.345 on a return.
    const std::optional<Quantity> codeWeight = decoded.Weight;
    if (returning) {
        lines.setValue(Ol_Antall, v(codeWeight ? -*codeWeight : -times(keypad, factor)));
        lines.setValue(QStringLiteral("Ol_Retur_Gr_Id"), reason);
        // A complaint reason opens the registration and skips the status question. Other returns
        // are asked for a status when the setting is on. The registration gets the quantity
        // without its minus sign.
        if (settings_.AskForProductStatusOnReturns && settings_.ComplaintActionVisible &&
            s_.catalogue.IsComplaintReason(reason)) {
            const bool registered = s_.dialogs.RegisterComplaint(
                code, lines.asInteger(QStringLiteral("Ol_Id")), lines.asQuantity(Ol_Antall).abs());
            if (!registered) {
                // The line is already open here, so giving up has to cancel it before the throw.
                lines.cancel();
                s_.screen.ReleaseReturnButton();
                s_.screen.ClearProductField();
                throw EAbort();
            }
        } else if (settings_.AskForProductStatusOnReturns) {
            const std::optional<int> status = s_.dialogs.AskReturnItemStatus();
            if (!status) {
                lines.cancel();
                s_.screen.ReleaseReturnButton();
                s_.screen.ClearProductField();
                throw EAbort();
            }
            lines.setValue(QStringLiteral("Ol_Status"), *status);
        }
        s_.screen.ReleaseReturnButton();
    } else {
        lines.setValue(Ol_Antall, v(codeWeight ? *codeWeight : times(keypad, factor)));
    }
    // The reason is kept in a table of its own, tied to the line by Ol_Id. Since the lookup may be
    // filling in a line that was already open, an existing row of type 8 is updated and not
    // doubled.
    if (reason > 0) {
        db::MemTable& reasons = ordre.tables.memOrdrelinjeGrunn;
        const qint64 olId = lines.asInteger(QStringLiteral("Ol_Id"));
        bool found = false;
        for (int r = 0; r < reasons.recordCount() && !found; ++r) {
            // Moves the cursor along with the search. The loop stops at the match, so edit() below
            // works on the row that was found.
            reasons.setRecNo(r);
            found = reasons.asInteger(QStringLiteral("Olg_Ol_Id")) == olId &&
                    reasons.asInteger(QStringLiteral("Olg_Gt_Id")) == 8;
        }
        if (found) {
            reasons.edit();
        } else {
            reasons.append();
            reasons.setValue(QStringLiteral("Olg_Ol_Id"), olId);
            reasons.setValue(QStringLiteral("Olg_Gt_Id"), 8);
        }
        reasons.setValue(QStringLiteral("Olg_Gr_Id"), reason);
        reasons.post();
    }
    // The quantity has been used, and the next scan must start from 1.
    s_.screen.SetKeypadQuantity(Quantity::fromUnits(1));

    const Money vaPris = row.money(QStringLiteral("Va_Pris")).GetValueOrDefault();
    // A typed price skips the retail, staff, customer and list price steps and the product's own
    // discount.
    if (askPrice) {
        lines.setValue(Ol_Salgspris, v(typedPrice));
    } else {
        if (!(settings_.UseRetailPriceAndDiscount && applyRetailPriceWithDiscount(row)))
            lines.setValue(Ol_Salgspris, v(vaPris));
        lines.setValue(Ol_GjeldendePris, v(vaPris));
        const TNullable<Money> staff = row.money(QStringLiteral("AnsattPris"));
        lines.setValue(Ol_AnsattPris, staff.HasValue() ? v(staff.Value()) : QVariant());
        if (!head.isNull(QStringLiteral("Or_Rabatt_An_Id")) && staff.HasValue()) {
            // The ratio is taken in whole micros, with 100 percent as the denominator: a staff
            // price of 80.00 and a discount of 10 percent give 80.00 * 90 / 100 = 72.00 to compare
            // with.
            const qint64 hundred = 100 * Percent::MicrosPerPercent;
            const Money staffAfterCard = staff.Value().multipliedByRatio(
                hundred - head.asPercent(QStringLiteral("Or_Ra_Rabatt")).micros(), hundred);
            if (lines.asMoney(Ol_Salgspris) > staffAfterCard)
                lines.setValue(Ol_Salgspris, v(staff.Value()));
        }
        const TNullable<Money> customerPrice = row.money(QStringLiteral("KundePris"));
        // The customer's price is used when it is lower than the price reached so far, and not for
        // customer 1. With 90.00 on the line, 85.00 replaces it and 95.00 does not.
        if (head.asInteger(QStringLiteral("Or_Ku_Id")) != 1 && customerPrice.HasValue() &&
            lines.asMoney(Ol_Salgspris) > customerPrice.Value())
            lines.setValue(Ol_Salgspris, v(customerPrice.Value()));
        lines.setValue(Ol_VeilPris, v(row.has(QStringLiteral("Va_VeilPris"))
                                          ? row.money(QStringLiteral("Va_VeilPris")).GetValueOrDefault()
                                          : vaPris));
        if (row.has(QStringLiteral("Va_Rabatt")) && !sameProduct(code, sale.Gav_Va_Id))
            lines.setValue(Ol_Rabatt, v(row.percent(QStringLiteral("Va_Rabatt")).GetValueOrDefault()));
    }
    // A price carried in the code replaces all three price fields, but gives way to a price typed
    // by the clerk.
    if (decoded.Price && !askPrice)
        for (const QString& price : {Ol_Salgspris, Ol_GjeldendePris, Ol_VeilPris})
            lines.setValue(price, v(*decoded.Price));
    // A refused line leaves the special buttons as they were, so the next line gets the price.
    const std::optional<SpecialButtonSet> specialsBefore =
        SpecialButtons ? std::optional<SpecialButtonSet>(*SpecialButtons) : std::nullopt;
    // Applied after the catalogue and code prices, so the special button works on the price they
    // arrived at.
    if (SpecialButtons)
        SpecialButtons->ApplyToLine(lines);
    // The starting price for the move between VAT rates below. It has to be copied after the
    // special button, or that step would calculate from the price before it.
    lines.setValue(Ol_Utgangspris, v(lines.asMoney(Ol_Salgspris)));

    // The load checks and the orderability see the line as it will be; a refusal takes it away again.
    const auto refuse = [&](const QString& message) {
        lines.cancel();
        if (specialsBefore)
            *SpecialButtons = *specialsBefore;
        throw Exception(message);
    };
    // The lines already on the receipt count towards the amount checked, so a load split over
    // several lines is judged as one sum.
    if (sameProduct(code, sale.IN_SMARTKORT_VA_ID)) {
        const Money others = otherLinesOf(lines, sale.IN_SMARTKORT_VA_ID);
        try {
            if (s_.cardLoads)
                s_.cardLoads->CheckPurseTopUpAmount(
                    others +
                    LineAmounts::Linjesum(LineAmounts::LinjeSumEksRabatt(lines.asQuantity(Ol_Antall),
                                                                         lines.asMoney(Ol_Salgspris)),
                                          lines.asPercent(Ol_Rabatt)));
        } catch (const EAbort&) {
            // Caught ahead of the general handler, so a silent cancel leaves as EAbort and not as
            // a message.
            lines.cancel();
            if (specialsBefore)
                *SpecialButtons = *specialsBefore;
            throw;
        } catch (const Exception& refusal) {
            refuse(refusal.message());
        }
    }
    if (sameProduct(code, sale.IN_MIFARE_VA_ID) && s_.cardLoads) {
        // No highest balance means no limit. With 300 on the card, 100 on other lines and 200 on
        // this one, the sum is 600, which a limit of 500 refuses. A sum equal to the limit passes.
        if (const std::optional<Money> highest = s_.cardLoads->MifareMaxBalance()) {
            const Money after = head.asMoney(QStringLiteral("Or_MifareSaldo")) +
                                otherLinesOf(lines, sale.IN_MIFARE_VA_ID) +
                                lines.asMoney(Ol_Salgspris).multipliedBy(lines.asQuantity(Ol_Antall));
            if (after > *highest)
                refuse(
                    QStringLiteral("Maks saldo på Mifare konto er: %1").arg(highest->toString(QLocale(), 2)));
        }
    }
    // The tests run from left to right and stop at the first false one. The null test thus guards
    // the calls after it, and the back office is asked for the product last.
    if (ordre.LumoraInternetOrderPaymentMode && !returning && lines.asQuantity(Ol_Antall).isPositive() &&
        s_.orderability && s_.orderability->IsLumoraApiConfiguredAndAvailable() &&
        !isOrderable(code, lines.asQuantity(Ol_Antall)))
        refuse(QStringLiteral("Det er ikke lov å bestille denne varen på gjeldende tidspunkt"));

    if (row.has(QStringLiteral("VA_UTSKRIFTSREGEL")))
        lines.setValue(QStringLiteral("Ol_PrintStatus"),
                       row.value(QStringLiteral("VA_UTSKRIFTSREGEL")).toLongLong());
    // -1 marks a product without a take-away price, so a price of 0 still counts as a real one.
    const Money takeawayPrice =
        row.money(QStringLiteral("Va_TaMedHjemPris")).GetValueOrDefault(Money::fromUnits(-1));
    lines.setValue(Ol_TaMedHjemPris, v(takeawayPrice));
    const bool takeaway = head.asBoolean(QStringLiteral("Or_Takeaway"));
    const Percent normalRate = lines.asPercent(Ol_Mvasats2);
    const Percent lineRate =
        takeaway && !lines.isNull(Ol_Mvasats3) ? lines.asPercent(Ol_Mvasats3) : normalRate;
    lines.setValue(Ol_Mvasats, v(lineRate));
    // A typed price stays as it is. Otherwise the line gets the take-away price when it has one
    // and the receipt is take-away, or else the starting price moved from the normal rate to the
    // line's rate.
    if (!askPrice) {
        if (takeaway && takeawayPrice != Money::fromUnits(-1))
            lines.setValue(Ol_Salgspris, v(takeawayPrice));
        else
            lines.setValue(Ol_Salgspris,
                           v(LineAmounts::MovedToRate(lines.asMoney(Ol_Utgangspris), normalRate, lineRate)));
    }
    lines.post();
    // Stored after the post and tied to the line by its record id.
    if (!infoText.isEmpty()) {
        db::MemTable& info = ordre.tables.memInfoEkstern;
        info.append();
        info.setValue(QStringLiteral("Ol_RecId"), lines.recId());
        info.setValue(QStringLiteral("Va_InfoEkstern"), infoText);
        info.setValue(QStringLiteral("PrintIt"), printInfo);
        info.post();
    }

    // The discounts and agreement prices run on the posted line and before the totals, so the sums
    // include what they change.
    s_.discounts.ApplyDiscount(true);
    ordre.ApplyAgreementPrices(true);
    if (SpecialButtons)
        SpecialButtons->AllButtonsUp();
    // The guard is lowered here and not left to LookupEnd, because the displays below need the
    // finished line sum and total.
    ordre.SuspendCalcTotals = false;
    ordre.CalcTotals();
    const QLocale locale;
    s_.screen.ShowOnDisplays(lines.asString(QStringLiteral("Ol_Navn")).trimmed(),
                             lines.asMoney(QStringLiteral("Ol_Linjesum")).toString(locale, 2),
                             QStringLiteral("Totalt"),
                             head.asMoney(QStringLiteral("Or_TotalInklMva")).toString(locale, 2));
    s_.screen.ClearProductField();
}

// Puts the retail price on the line and expresses the lower sales price as a discount. Returns
// false with the line untouched when the retail price is missing or zero, or below the sales
// price; the caller then uses the sales price.
bool FindItem::applyRetailPriceWithDiscount(const ProductRecord& row)
{
    const TNullable<Money> retail = row.money(QStringLiteral("Va_VeilPris"));
    const Money price = row.money(QStringLiteral("Va_Pris")).GetValueOrDefault();
    if (!retail.HasValue() || retail.Value().isZero() || price > retail.Value())
        return false;
    db::MemTable& lines = s_.ordre.memOrdrelinje;
    lines.setValue(Ol_Salgspris, v(retail.Value()));
    // A retail price of 200 and a sales price of 150 give (200 - 150) / 200 = 25 percent. With a
    // cap of 20 percent the line gets 20. The zero test above also keeps the divisor from being
    // zero.
    Percent discount = Percent::fromAmounts(retail.Value() - price, retail.Value());
    if (!lines.isNull(Ol_MaksRabatt) && discount > lines.asPercent(Ol_MaksRabatt))
        discount = lines.asPercent(Ol_MaksRabatt);
    lines.setValue(Ol_Rabatt, v(discount));
    return true;
}

// Asks the back office about the code and judges the first item whose Id matches, apart from case
// and surrounding blanks. A failed request and a reply without the product both count as not
// orderable.
bool FindItem::isOrderable(const QString& code, Quantity qty)
{
    QList<ProductItemStock> items;
    if (!s_.orderability->RequestProductItems(code, items))
        return false;
    for (const ProductItemStock& item : items) {
        if (item.Id.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // Without the stock setting a match is enough. With it the stock must be known and cover
        // the quantity: 3 wanted of 2 in stock is refused, 2 of 2 is accepted.
        return !settings_.ProductSearchDisplayWithStockOnly ||
               (item.AvailableInternetStock.HasValue() && qty <= item.AvailableInternetStock.Value());
    }
    return false;
}
