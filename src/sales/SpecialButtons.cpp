/*
 * Loads the active price buttons, keeps track of which one is down and writes its rule into the
 * line being edited. Click sets down_, and ApplyToLine reads it and changes the line. A fixed
 * price is used up by one line, a discount stays down until AllButtonsUp, and a fixed-for-several
 * button stays until its remaining quantity reaches zero. down_ is an index into items_, with -1
 * for none, so the list must not be shortened or reordered while a button is down.
 */
#include "sales/SpecialButtons.h"

#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "sales/ReceiptValues.h"

#include <QLocale>

using namespace receipt;

// A zero quantity would mean dividing by zero, so the whole price is given instead. Three for 100
// is 3000 thousandths and gives 33.333 each.
Money TSpecialButtonItem::PricePerItem() const
{
    switch (ButtonType) {
    case TSpecialButtonType::spFixedPrice:
        return Price;
    case TSpecialButtonType::spFixedForXItems:
        if (QuantityOfItems.thousandths() == 0)
            return Price;
        return Price.multipliedByRatio(Quantity::ThousandthsPerUnit, QuantityOfItems.thousandths())
            .roundedTo(3);
    default:
        return Money();
    }
}

// Stops at zero: with 1 left, a line of 2 leaves 0 and not -1.
void TSpecialButtonItem::DecRemainingQuantity(Quantity AQuantity)
{
    if (RemainingQuantity.thousandths() <= 0)
        return;
    RemainingQuantity = AQuantity >= RemainingQuantity ? Quantity() : RemainingQuantity - AQuantity;
}

QList<TSpecialButtonItem> SpecialButtonSet::Load(db::Connection& connection)
{
    const db::Rows rows = connection.query(QStringLiteral("SELECT * FROM spesialknapp WHERE spk_aktiv = 1"));
    QList<TSpecialButtonItem> items;
    for (int r = 0; r < rows.size(); ++r) {
        TSpecialButtonItem item;
        item.Id = rows.value(r, QStringLiteral("SPK_ID")).toLongLong();
        // A number outside the enum is kept as it is; it then gets the caption "Ukjent type", and
        // ApplyToLine does nothing with it.
        item.ButtonType = TSpecialButtonType(rows.value(r, QStringLiteral("SPK_TYPE")).toInt());
        item.Price = Money::fromSqlValue(rows.value(r, QStringLiteral("SPK_PRIS")));
        item.Discount = Percent::fromSqlValue(rows.value(r, QStringLiteral("SPK_RABATT")));
        item.QuantityOfItems = Quantity::fromSqlValue(rows.value(r, QStringLiteral("SPK_ANTALL")));
        const QVariant text = rows.value(r, QStringLiteral("SPK_TEKST"));
        item.Caption = CaptionOf(text.toString(), text.isNull(), item.ButtonType, item.Price, item.Discount,
                                 item.QuantityOfItems);
        items.append(item);
    }
    return items;
}

// Only a NULL text leads to a made-up caption; a stored blank text stays blank.
QString SpecialButtonSet::CaptionOf(const QString& text, bool textIsNull, TSpecialButtonType type,
                                    Money price, Percent discount, Quantity quantity)
{
    if (!textIsNull)
        return text.trimmed();
    const QLocale locale;
    switch (type) {
    case TSpecialButtonType::spFixedPrice:
        return price.toString(locale, 2);
    case TSpecialButtonType::spDiscount:
        // The percentage goes through Money just to be formatted with two decimals in the user's
        // locale.
        return Money::fromMicros(discount.micros()).toString(locale, 2) + QStringLiteral(" % rabatt");
    case TSpecialButtonType::spFixedForXItems:
        return quantity.toString(locale, 2) + QStringLiteral(" for ") + price.toString(locale, 2);
    default:
        return QStringLiteral("Ukjent type");
    }
}

QList<QRect> SpecialButtonSet::Layout(int count, int clientWidth, int clientHeight, int horzSpace,
                                      int vertSpace, int stdButtonHeight)
{
    const int rows = std::max(1, count / 2);
    int height = stdButtonHeight;
    if ((clientHeight - 3 * vertSpace) / rows < height)
        height = (clientHeight - vertSpace) / rows;
    const int width = (clientWidth - 3 * horzSpace) / 2;
    QList<QRect> places;
    int top = vertSpace;
    for (int i = 0; i < count; ++i) {
        // Even indexes go left and odd ones right, so the top moves down only after a right-hand
        // button: 0 and 1 share a row, and 2 starts the next.
        const bool left = i % 2 == 0;
        places.append(QRect(left ? horzSpace : horzSpace + width + horzSpace, top, width, height));
        if (!left)
            top += height + vertSpace;
    }
    return places;
}

SpecialButtonSet::SpecialButtonSet(QList<TSpecialButtonItem> items)
    : items_(std::move(items))
{}

void SpecialButtonSet::Click(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    // Pressing the button that is down lifts it; pressing another moves the single index, which
    // lifts the former one without further work.
    down_ = down_ == index ? -1 : index;
    TSpecialButtonItem& item = items_[index];
    // Pressed down, the count starts in full again, whatever an earlier round left; lifted, it is
    // cleared.
    if (item.ButtonType == TSpecialButtonType::spFixedForXItems)
        item.RemainingQuantity = down_ == index ? item.QuantityOfItems : Quantity();
}

// Points into items_, so it holds only as long as the list is not changed.
TSpecialButtonItem* SpecialButtonSet::GetActiveItem()
{
    return down_ >= 0 ? &items_[down_] : nullptr;
}

bool SpecialButtonSet::IsDiscountButtonActive() const
{
    return down_ >= 0 && items_.at(down_).ButtonType == TSpecialButtonType::spDiscount;
}

void SpecialButtonSet::AllButtonsUp()
{
    if (down_ < 0)
        return;
    const TSpecialButtonItem& item = items_.at(down_);
    if (item.ButtonType == TSpecialButtonType::spFixedForXItems && item.RemainingQuantity.thousandths() > 0)
        return;
    down_ = -1;
}

// With three for 100, a line of 2 gets 33.333 each and leaves 1, so the button stays down; a
// following line of 1 brings it to 0 and the button goes up.
bool SpecialButtonSet::ApplyToLine(db::MemTable& lines)
{
    TSpecialButtonItem* item = GetActiveItem();
    if (!item)
        return false;
    switch (item->ButtonType) {
    case TSpecialButtonType::spFixedPrice:
        for (const QString& field : {Ol_Salgspris, Ol_GjeldendePris, Ol_VeilPris})
            lines.setValue(field, v(item->Price));
        down_ = -1;
        return true;
    case TSpecialButtonType::spDiscount:
        // An unset function must not be called, as std::function would throw. A refusal leaves
        // both the line and the button as they were.
        if (DiscountAllowed && !DiscountAllowed(item->Discount))
            return false;
        lines.setValue(Ol_Rabatt, v(item->Discount));
        return true;
    case TSpecialButtonType::spFixedForXItems:
        for (const QString& field : {Ol_Salgspris, Ol_GjeldendePris, Ol_VeilPris})
            lines.setValue(field, v(item->PricePerItem()));
        // The absolute value makes a negative line use up the count too. This must come before
        // AllButtonsUp, which decides by what remains.
        item->DecRemainingQuantity(lines.asQuantity(Ol_Antall).abs());
        AllButtonsUp();
        return true;
    default:
        return false;
    }
}
