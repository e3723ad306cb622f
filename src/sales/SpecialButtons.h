#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <functional>
#include <QList>
#include <QRect>
#include <QString>

namespace db {
class Connection;
class MemTable;
} // namespace db

enum class TSpecialButtonType
{
    spNone = 0,
    spFixedPrice = 1,
    spDiscount = 2,
    spFixedForXItems = 3
};

// One button of "Pris neste vare": a price rule for the next product line.
struct TSpecialButtonItem
{
    qint64 Id = 0;
    QString Caption;
    TSpecialButtonType ButtonType = TSpecialButtonType::spNone;
    Money Price;
    Percent Discount;
    Quantity QuantityOfItems;
    Quantity RemainingQuantity;

    // Price for the whole quantity spread over the items, to three decimals.
    Money PricePerItem() const;
    void DecRemainingQuantity(Quantity AQuantity);
};

// The special price buttons as toggles of one group: at most one down.
class SpecialButtonSet
{
public:
    // Raises when the table cannot be read.
    static QList<TSpecialButtonItem> Load(db::Connection& connection);
    static QString CaptionOf(const QString& text, bool textIsNull, TSpecialButtonType type, Money price,
                             Percent discount, Quantity quantity);
    // Two buttons a row in a panel of that client size.
    static QList<QRect> Layout(int count, int clientWidth, int clientHeight, int horzSpace, int vertSpace,
                               int stdButtonHeight);

    explicit SpecialButtonSet(QList<TSpecialButtonItem> items = {});

    QList<TSpecialButtonItem>& Items() { return items_; }
    const QList<TSpecialButtonItem>& Items() const { return items_; }
    // A press toggles the button; a fixed-for-several button starts its count.
    void Click(int index);
    bool IsDown(int index) const { return down_ == index; }
    // The first button down, or none.
    TSpecialButtonItem* GetActiveItem();
    // The button down gives a discount: the automatic discounts leave the next line alone.
    bool IsDiscountButtonActive() const;
    // Up, except a fixed-for-several button with quantity left.
    void AllButtonsUp();

    // The pressed rule on the line being edited; true when a rule applied.
    bool ApplyToLine(db::MemTable& lines);
    // Whether the line being edited may take a discount button's percentage; none: every line may.
    std::function<bool(Percent discount)> DiscountAllowed;

private:
    QList<TSpecialButtonItem> items_;
    int down_ = -1;
};
