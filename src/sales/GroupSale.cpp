/*
 * Loads the active product groups as a list with parent links, works out where their buttons go,
 * and sells a chosen group as a receipt line. The catalogue turns a configured sort order into
 * column names it has checked before querying, and links the parents once the whole list is read.
 * SellGroupItem settles price, reason and weight first, then suspends the totals and opens the
 * line. The line is posted, discounted, and edited once more for take-away rate and price before
 * the totals are calculated. Two local guards restore the totals and the focus however the sale
 * ends.
 */
#include "sales/GroupSale.h"
#include "frame/ui/FloatFormat.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/FindItem.h"
#include "sales/LineAmounts.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"
#include "sales/SpecialButtons.h"

#include <QRegularExpression>

using namespace receipt;

namespace {

// Works on the integer micros, so no rounding is involved: 12.00 leaves no remainder, 12.50 does.
bool isWhole(Money amount)
{
    return amount.micros() % Money::MicrosPerUnit == 0;
}

} // namespace

// A whole price is shown without decimals, others with the number the float format gives: with two
// decimals, 100 becomes "(100)" and 12.5 is written with 50 after the locale's decimal sign. Both
// texts go into one arg call, so a "%2" inside the name is not taken for a place marker.
QString PricedCaption(const QString& name, Money price, const QString& floatFormat, const QLocale& locale)
{
    const QString priceText =
        isWhole(price) ? price.toString(locale, 0) : price.toString(locale, FloatFormatDecimals(floatFormat));
    return QStringLiteral("%1 (%2)").arg(name, priceText);
}

// One bad part rejects the whole list: an unknown column, an extra word or a trailing comma gives
// the fallback order. With both columns known, "vg_navn desc, va_id" becomes "vg_navn DESC NULLS
// LAST, va_id ASC NULLS FIRST".
QString GroupCatalogue::SafeOrder(const QString& configured, const QStringList& knownColumns)
{
    const QString fallback = QStringLiteral("vg_hoved_vg_va_id ASC NULLS FIRST, vg_va_id ASC NULLS FIRST");
    if (configured.trimmed().isEmpty())
        return fallback;
    // The list is written into the statement, so it is rebuilt from the tables' own column names.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\w+)(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList order;
    for (const QString& part : configured.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part);
        if (!match.hasMatch())
            return fallback;
        // Compares without regard to case, but what goes into the statement is the table's own
        // spelling and not the configured text.
        const auto column = std::find_if(knownColumns.begin(), knownColumns.end(), [&](const QString& name) {
            return name.compare(match.captured(1), Qt::CaseInsensitive) == 0;
        });
        if (column == knownColumns.end())
            return fallback;
        // A part without a direction sorts ascending, since the second capture is then empty.
        const bool descending = match.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        order.append(*column +
                     (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST")));
    }
    return order.join(QStringLiteral(", "));
}

// Reads the groups in two passes: first each row becomes an item, then the parents are looked up.
// An item's Id is its position in the list, so a Parent other than -1 can be used as an index into
// it.
QList<GroupItem> GroupCatalogue::LoadData(db::Connection& connection, const QString& orderFieldNames,
                                          const QString& floatFormat, const QLocale& locale)
{
    // The condition is never true, so the query brings back the column names of both tables and no
    // rows.
    const QStringList columns =
        connection.query(QStringLiteral("SELECT * FROM vare, varegruppe WHERE 1 = 0")).columns();
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT vare.*, varegruppe.*, (SELECT COUNT(*) FROM varegruppe c "
                       "WHERE c.vg_hoved_vg_va_id = vare.va_id) AS ChildCount "
                       "FROM vare JOIN varegruppe ON va_id = vg_va_id WHERE vg_aktiv = 1 ORDER BY ") +
        SafeOrder(orderFieldNames, columns));
    QList<GroupItem> items;
    for (int r = 0; r < rows.size(); ++r) {
        GroupItem item;
        // Taken before the append, which makes it the index the item is about to get. Sorting or
        // removing items later would break the link between Id and position.
        item.Id = int(items.size());
        item.Vg_Va_ID = rows.value(r, QStringLiteral("VG_VA_ID")).toString().trimmed();
        item.Vg_Hoved_Vg_Va_ID = rows.value(r, QStringLiteral("VG_HOVED_VG_VA_ID")).toString().trimmed();
        // A group without a name of its own is shown under the product's name.
        const QVariant groupName = rows.value(r, QStringLiteral("VG_NAVN"));
        item.Caption =
            (groupName.isNull() ? rows.value(r, QStringLiteral("VA_NAVN")) : groupName).toString().trimmed();
        item.BrukVarePrisen = rows.value(r, QStringLiteral("VG_BRUKVAREPRISEN")).toInt() != 0;
        item.Pris = Money::fromSqlValue(rows.value(r, QStringLiteral("VA_PRIS")));
        item.VeilPris = Money::fromSqlValue(rows.value(r, QStringLiteral("VA_VEILPRIS")));
        item.HasChildren = rows.value(r, QStringLiteral("ChildCount")).toLongLong() > 0;
        item.Picture = rows.value(r, QStringLiteral("VG_KNAPPBILDE")).toByteArray();
        item.Colour = rows.value(r, QStringLiteral("VG_KNAPPFARGE")).toInt();
        // The price goes on the button just for groups sold at the product's price; for the others
        // the price is settled at the sale.
        if (item.BrukVarePrisen)
            item.Caption = PricedCaption(item.Caption, item.Pris, floatFormat, locale);
        items.append(item);
    }
    // Has to wait until the list is complete, because the sort order may place a parent after its
    // children.
    for (GroupItem& item : items)
        item.Parent = FindParent(items, item.Vg_Hoved_Vg_Va_ID);
    return items;
}

// Gives the first group with that product number, or -1 when none is in the list. A group whose
// parent is inactive also gets -1, since inactive groups are not loaded.
int GroupCatalogue::FindParent(const QList<GroupItem>& items, const QString& Hoved_Vg_Va_ID)
{
    for (const GroupItem& item : items)
        if (item.Vg_Va_ID == Hoved_Vg_Va_ID)
            return item.Id;
    return -1;
}

// Counts the columns needed for the height, spreads the buttons evenly over them and places them
// column by column from the top. The column count must start at 1 or more, because it is used as a
// divisor even when there are no buttons.
GroupLayout GroupLayout::Compute(int buttonCount, int clientWidth, int clientHeight, int buttonHeight,
                                 int horzSpace, int vertSpace)
{
    GroupLayout layout;
    // Five pixels are kept free at the top and five at the bottom.
    const int available = clientHeight - 10;
    int space = available;
    for (int i = 1; i <= buttonCount; ++i) {
        // The last button needs no gap below it. With 200 available, height 60 and gap 10, five
        // buttons take 70 and 70, the third finds just 60 left and opens a new column, and the
        // last fits exactly into the 60 that remain there.
        const int need = buttonHeight + (i < buttonCount ? vertSpace : 0);
        if (space < need) {
            ++layout.columns;
            space = available;
        }
        space -= need;
    }
    layout.width = (clientWidth - 10) / layout.columns - horzSpace * (layout.columns - 1);
    // Division rounded up: 5 buttons in 2 columns give (5 + 1) / 2 = 3 rows, so the first column
    // gets three buttons and the second two. No buttons give no rows.
    layout.rows = (buttonCount + layout.columns - 1) / layout.columns;
    int left = 5;
    int top = 5;
    int k = 0;
    for (int i = 0; i < buttonCount; ++i) {
        layout.places.append(QRect(left, top, layout.width, buttonHeight));
        // A full column moves the position one button width and gap to the right and back to the
        // top.
        if (++k == layout.rows) {
            left += layout.width + horzSpace;
            top = 5;
            k = 0;
        } else {
            top += buttonHeight + vertSpace;
        }
    }
    return layout;
}

GroupSale::GroupSale(GroupSaleServices services)
    : s_(std::move(services))
{}

// Sells one group as a new line. The price comes from the group, the typed text, a special button
// or a question, in a fixed order. Refusals throw with their message and a cancelled window throws
// EAbort. SelectedVa_Id and SelectedPrice are set along the way and keep their values after a sale
// that was broken off.
void GroupSale::SellGroupItem(const GroupItem& item)
{
    // Declared first and therefore destroyed last: the focus returns to the product field after
    // the totals have been restored, also when the sale throws.
    struct FocusBack
    {
        IFindItemScreen& screen;
        ~FocusBack() { screen.FocusProductField(); }
    } focusBack{s_.screen};

    Ordre& ordre = s_.ordre;
    db::MemTable& head = ordre.memOrdre;
    db::MemTable& lines = ordre.memOrdrelinje;
    const SaleSettings& sale = ordre.settings();
    const bool returning = s_.screen.ReturnButtonDown();

    if (!s_.CanSellAndReturnOnSameOrder) {
        for (int row = 0; row < lines.recordCount(); ++row) {
            // The sign tells sale from return: with the return button down a positive line stops
            // the sale, otherwise a negative one does. Deleted lines are passed over.
            const Quantity qty = lines.valueAt(row, lines.fieldIndex(Ol_Antall)).value<Quantity>();
            if (lines.valueAt(row, lines.fieldIndex(Ol_Deleted)).toBool())
                continue;
            if (returning ? qty.isPositive() : qty.isNegative())
                throw Exception(QStringLiteral("Du kan ikke kombinere salg og retur på samme ordre"));
        }
    }

    SelectedVa_Id = item.Vg_Va_ID;
    bool handPriced = false;
    std::optional<Money> price;
    // The product's price applies when the group uses it and nothing has been typed. Typed text
    // leads to the other branch even for such a group.
    if (item.BrukVarePrisen && s_.typedText.trimmed().isEmpty()) {
        price = item.Pris;
    } else {
        // Text that cannot be read as an amount is no error; the price is then left to the special
        // button or the question.
        if (const std::optional<Money> typed = Money::tryParse(s_.typedText.trimmed()))
            price = *typed;
        if (s_.specials) {
            if (const TSpecialButtonItem* special = s_.specials->GetActiveItem()) {
                // An active fixed-price button wins over a typed amount. Other button types do not
                // set the price here and come into play through ApplyToLine further down.
                if (special->ButtonType == TSpecialButtonType::spFixedPrice ||
                    special->ButtonType == TSpecialButtonType::spFixedForXItems)
                    price = special->PricePerItem();
            }
        }
        if (!price) {
            price = s_.dialogs.AskPrice(QStringLiteral("Oppgi pris for varegruppe %1").arg(item.Caption));
            if (!price)
                throw EAbort();
        }
        // Marks the price as chosen at the till, so the take-away step at the end leaves it alone.
        handPriced = true;
    }
    SelectedPrice = *price;

    qint64 reason = 0;
    if (s_.RequireReasonOnReturnOfGoods && returning) {
        // Asked before the line exists, so a cancel has nothing to undo.
        reason = s_.dialogs.AskReturnReason();
        if (reason == -1)
            throw EAbort();
    }

    const Quantity keypad = s_.screen.KeypadQuantity();
    // A gift card is sold one to a line: 1.5 is refused for its decimals and 2 for the number, and
    // a return is refused altogether.
    if (sameProduct(SelectedVa_Id, sale.Gav_Va_Id)) {
        if (!keypad.isWhole())
            throw Exception(QStringLiteral("Gavekort kan kun selges i hele antall (ikke desimaler)"));
        if (keypad > Quantity::fromUnits(1))
            throw Exception(QStringLiteral("Du kan ikke selge mer enn %1 gavekort pr. linje").arg(1));
        if (returning)
            throw Exception(QStringLiteral("Du kan ikke returnere gavekort"));
    }
    if (returning) {
        if (sameProduct(SelectedVa_Id, sale.IN_SMARTKORT_VA_ID))
            throw Exception(QStringLiteral("Du kan ikke returnere Smart kort påfylling"));
        if (sameProduct(SelectedVa_Id, sale.IN_MIFARE_VA_ID))
            throw Exception(QStringLiteral("Du kan ikke returnere Mifare kort påfylling"));
        if (sameProduct(SelectedVa_Id, sale.IN_ZAZUDEDI_RABATT_VA_ID))
            throw Exception(QStringLiteral("Du kan ikke returnere Zazudedi bonus"));
    }
    s_.readers.CheckCanSell(SelectedVa_Id, sale);

    const QString anId = head.isNull(QStringLiteral("Or_Rabatt_An_Id"))
                             ? QStringLiteral("#")
                             : head.asString(QStringLiteral("Or_Rabatt_An_Id")).trimmed();
    // The group's product is looked up like any other, with the receipt's customer and its
    // Or_Rabatt_An_Id, or "#" when that is null.
    const QList<ProductRecord> rows = s_.catalogue.FindProducts(
        SelectedVa_Id, SelectedVa_Id, head.asInteger(QStringLiteral("Or_Ku_Id")), anId);
    if (rows.isEmpty()) {
        throw Exception(QStringLiteral("Varegruppe %1 ble ikke funnet").arg(SelectedVa_Id));
    }
    // The first row is used without a choice. Its Va_Id replaces the group's when the two differ
    // by more than case.
    const ProductRecord& row = rows.first();
    const QString rowVaId = row.text(QStringLiteral("Va_Id")).trimmed();
    if (row.has(QStringLiteral("Va_Id")) && rowVaId.compare(SelectedVa_Id, Qt::CaseInsensitive) != 0)
        SelectedVa_Id = rowVaId;
    Quantity factor = Quantity::fromUnits(1);
    if (row.flag(QStringLiteral("VA_MAAVEIES"))) {
        const std::optional<Quantity> weight = s_.dialogs.AskWeight(keypad);
        if (!weight)
            throw Exception(QStringLiteral("Denne varen kan kun selges ved å oppgi vekt"));
        factor = *weight;
    }

    // Raised just before the line is opened; the struct below lowers it again on each way out.
    ordre.SuspendCalcTotals = true;
    struct TotalsBack
    {
        Ordre& ordre;
        ~TotalsBack()
        {
            ordre.SuspendCalcTotals = false;
            // The destructor may run while a refusal is on its way out, and a second exception
            // escaping from it would end the program.
            try {
                ordre.CalcTotals();
            } catch (...) {
                // A line that cannot be posted was refused with its own message.
            }
        }
    } totalsBack{ordre};

    lines.append();
    lines.setValue(Ol_Va_Id, SelectedVa_Id);
    lines.setValue(Ol_ManuellPris, handPriced);
    // Cancels the open line and then throws, so the code after a call is not reached. The reading
    // of *status below depends on that.
    const auto giveUp = [&] {
        lines.cancel();
        s_.screen.ReleaseReturnButton();
        s_.screen.ClearProductField();
        throw EAbort();
    };
    if (returning) {
        // A return is stored as a negative quantity, which is what the clash test at the top goes
        // by.
        lines.setValue(Ol_Antall, v(-times(keypad, factor)));
        lines.setValue(QStringLiteral("Ol_Retur_Gr_Id"), reason);
        s_.screen.ReleaseReturnButton();
        if (s_.ComplaintActionVisible && s_.AskForProductStatusOnReturns) {
            if (s_.catalogue.IsComplaintReason(reason) &&
                !s_.dialogs.RegisterComplaint(SelectedVa_Id, lines.asInteger(Ol_Id),
                                              lines.asQuantity(Ol_Antall).abs()))
                giveUp();
        } else if (s_.AskForProductStatusOnReturns) {
            const std::optional<int> status = s_.dialogs.AskReturnItemStatus();
            if (!status)
                giveUp();
            lines.setValue(QStringLiteral("Ol_Status"), *status);
        }
    } else {
        lines.setValue(Ol_Antall, v(times(keypad, factor)));
    }

    // Mva_Sats comes first, then Va_Mvasats. The 25 percent stands when neither has a value.
    Percent rate = Percent::fromWhole(25);
    if (row.percent(QStringLiteral("Mva_Sats")).HasValue())
        rate = row.percent(QStringLiteral("Mva_Sats")).Value();
    else if (row.has(QStringLiteral("Va_Mvasats")))
        rate = row.percent(QStringLiteral("Va_Mvasats")).GetValueOrDefault(rate);
    // Ol_Mvasats may be changed by the take-away step; Ol_Mvasats2 keeps the normal rate it moves
    // from, and Ol_Mvasats3 is null when the product has no take-away rate.
    lines.setValue(Ol_Mvasats, v(rate));
    lines.setValue(Ol_Mvasats2, v(rate));
    const TNullable<Percent> takeawayRate = row.percent(QStringLiteral("Va_Mvasats2"));
    lines.setValue(Ol_Mvasats3, takeawayRate.HasValue() ? v(takeawayRate.Value()) : QVariant());
    if (row.percent(QStringLiteral("Va_MaksRabatt")).HasValue())
        lines.setValue(Ol_MaksRabatt, v(row.percent(QStringLiteral("Va_MaksRabatt")).Value()));
    // The three fields start out equal. A special button or the take-away step may change the
    // sales price afterwards.
    for (const QString& field : {Ol_Salgspris, Ol_Utgangspris, Ol_GjeldendePris})
        lines.setValue(field, v(SelectedPrice));
    // A retail price that is missing or zero gives way to the selling price.
    const TNullable<Money> retail = row.money(QStringLiteral("Va_VeilPris"));
    lines.setValue(Ol_VeilPris,
                   v(retail.HasValue() && !retail.Value().isZero() ? retail.Value() : SelectedPrice));
    if (row.has(QStringLiteral("Va_Rabatt")) && !sameProduct(SelectedVa_Id, sale.Gav_Va_Id))
        lines.setValue(Ol_Rabatt, v(row.percent(QStringLiteral("Va_Rabatt")).GetValueOrDefault()));
    // The line is always a new one here, so a row can be appended without looking for an earlier
    // one. A reason of 0 stores nothing.
    if (reason > 0) {
        db::MemTable& reasons = ordre.tables.memOrdrelinjeGrunn;
        reasons.append();
        reasons.setValue(QStringLiteral("Olg_Ol_Id"), lines.asInteger(Ol_Id));
        reasons.setValue(QStringLiteral("Olg_Gt_Id"), 8);
        reasons.setValue(QStringLiteral("Olg_Gr_Id"), reason);
        reasons.post();
    }
    lines.setValue(QStringLiteral("Ol_Navn"), row.text(QStringLiteral("Va_Navn")).trimmed());
    // -1 stands for no take-away price and is tested for below, so 0 remains a price.
    lines.setValue(Ol_TaMedHjemPris,
                   v(row.money(QStringLiteral("Va_TaMedHjemPris")).GetValueOrDefault(Money::fromUnits(-1))));

    if (sameProduct(SelectedVa_Id, sale.IN_SMARTKORT_VA_ID) && s_.cardLoads) {
        try {
            s_.cardLoads->CheckPurseTopUpAmount(
                ordre.GetPurseTopUpTotal() +
                LineAmounts::Linjesum(
                    LineAmounts::LinjeSumEksRabatt(lines.asQuantity(Ol_Antall), lines.asMoney(Ol_Salgspris)),
                    lines.asPercent(Ol_Rabatt)));
        } catch (const Exception& refusal) {
            lines.cancel();
            throw Exception(refusal.message());
        }
    }

    // The take-away step below prices from Ol_Utgangspris: a special price has to start there too.
    if (s_.specials && s_.specials->ApplyToLine(lines))
        lines.setValue(Ol_Utgangspris, v(lines.asMoney(Ol_Salgspris)));
    lines.post();
    s_.discounts.ApplyDiscount(true);

    // The discounts ran on the posted line, so it is opened again for the rate and price. The
    // cursor must still be on the new line when edit() is called.
    lines.edit();
    const bool takeaway = head.asBoolean(QStringLiteral("Or_Takeaway"));
    const Percent normalRate = lines.asPercent(Ol_Mvasats2);
    // The take-away rate applies when the receipt is take-away and the product has such a rate;
    // otherwise the normal rate stays.
    const Percent lineRate =
        takeaway && !lines.isNull(Ol_Mvasats3) ? lines.asPercent(Ol_Mvasats3) : normalRate;
    lines.setValue(Ol_Mvasats, v(lineRate));
    // Starts from Ol_Utgangspris and not from the current sales price, so the move between rates
    // is worked out from the price before any move.
    if (!handPriced) {
        const Money takeawayPrice = lines.asMoney(Ol_TaMedHjemPris);
        if (takeaway && takeawayPrice != Money::fromUnits(-1))
            lines.setValue(Ol_Salgspris, v(takeawayPrice));
        else
            lines.setValue(Ol_Salgspris,
                           v(LineAmounts::MovedToRate(lines.asMoney(Ol_Utgangspris), normalRate, lineRate)));
    }
    lines.post();

    // The special buttons are released once the line is posted. A sale that throws earlier leaves
    // them down for the next attempt.
    if (s_.specials)
        s_.specials->AllButtonsUp();
    // Lowered before the displays are written, because they show the line sum and the total that
    // CalcTotals works out.
    ordre.SuspendCalcTotals = false;
    ordre.CalcTotals();
    const QLocale locale;
    s_.screen.ShowOnDisplays(lines.asString(QStringLiteral("Ol_Navn")).trimmed(),
                             lines.asMoney(QStringLiteral("Ol_Linjesum")).toString(locale, 2),
                             QStringLiteral("Totalt"),
                             head.asMoney(QStringLiteral("Or_TotalInklMva")).toString(locale, 2));
    // Reached by a completed sale alone, so a refused or cancelled one keeps the quantity the
    // clerk keyed in.
    s_.screen.SetKeypadQuantity(Quantity::fromUnits(1));
}
