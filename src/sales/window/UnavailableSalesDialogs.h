/*
 * Answers the sales screen's dialogs without opening a window of its own. The questions go through
 * tell, typed to the answer each one expects, while the product information and the not-found list
 * do nothing and give no message. The prompter is held by reference and must outlive this object.
 */
#pragma once

#include "sales/window/SalesDialogs.h"

class Prompter;

// The sales screen's dialogs until their windows are bound in: each one tells the user that the function
// is not available and is cancelled.
class UnavailableSalesDialogs final : public SalesDialogs
{
public:
    explicit UnavailableSalesDialogs(Prompter& prompter)
        : prompter_(prompter)
    {}

    std::optional<Quantity> AskQuantity(Quantity, bool, bool) override { return tell<Quantity>(); }
    std::optional<Quantity> AskWeight(Quantity) override { return tell<Quantity>(); }
    std::optional<ItemText> EditItemText(const ItemText&, int, bool, const QString&) override
    {
        return tell<ItemText>();
    }
    std::optional<NewPriceAnswer> AskNewPrice(Percent, Money) override { return tell<NewPriceAnswer>(); }
    std::optional<NewPriceAnswer> AskPrice(const QString&) override { return tell<NewPriceAnswer>(); }
    std::optional<int> ChooseProduct(const QList<ProductRecord>&) override { return tell<int>(); }
    // A plain false, not a question put through tell. The not-found calls below keep nothing, so
    // the count stays 0 however many numbers were added.
    bool ShowProductInfo(const QString&, bool) override { return false; }
    void AddNotFound(const QString&, const QString&, const QString&) override {}
    int NotFoundCount() const override { return 0; }
    void ShowNotFoundList() override {}
    void ClearNotFoundList() override {}
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo(const AdditionalOrderInfo&) override
    {
        return tell<AdditionalOrderInfo>();
    }
    // Only the presence of a value counts: an empty answer gives false, and a held false would
    // give true.
    bool AvbrytBong() override { return tell<bool>().has_value(); }
    std::optional<DiscountAnswer> AskLineDiscount(Money, Percent, Money, Percent) override
    {
        return tell<DiscountAnswer>();
    }
    std::optional<Money> AskAmountDiscount(Money) override { return tell<Money>(); }
    std::optional<SubTotalChoice> AskSubTotalDiscount(Money, Money, Money) override
    {
        return tell<SubTotalChoice>();
    }
    std::optional<qint64> AskReason(TGrunnType) override { return tell<qint64>(); }

private:
    // T appears only in the return type and cannot be deduced, so each caller names it.
    template <typename T> std::optional<T> tell();

    Prompter& prompter_;
};
