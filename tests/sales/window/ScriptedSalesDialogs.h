/*
 * Stands in for the sales dialogs without showing a window: a call adds its caption to one list
 * and returns at once, with an answer taken from a queue, a plain field or a fixed value. A test
 * fills the queues in the order the dialogs will come, runs the sale and then compares the list.
 * Dialogs without a script behave as cancelled or give a harmless fixed answer. The not-found list
 * is really kept, so its count follows what the sale adds and clears.
 */
#pragma once

#include "documents/ChangeProductDaysChoice.h"
#include "sales/window/SalesDialogs.h"

#include <QQueue>
#include <QStringList>

// The sales screen's dialogs answered from a script; each dialog that opens is noted by its caption.
struct ScriptedSalesDialogs final : SalesDialogs
{
    // Captions in the order of the calls. Adding to, counting and clearing the not-found list open
    // no dialog and leave no entry here.
    QStringList opened;
    QQueue<std::optional<Quantity>> quantities;
    QQueue<std::optional<NewPriceAnswer>> prices;
    QQueue<std::optional<DiscountAnswer>> discounts;
    QQueue<std::optional<qint64>> reasons;
    QQueue<std::optional<int>> returnStatuses;
    QStringList notFound;
    // Unlike the queues this answer is not used up: each question about cancelling the receipt
    // gets the same one until the test changes it.
    bool avbrytBong = false;
    QQueue<QString> texts;
    QList<ProductSearchOpening> searches;
    // Returned by each product search alike; while it is empty, a search ends without a product.
    std::optional<QString> bought;

    // Takes the oldest answer. An empty queue gives the same result as a queued nullopt, a
    // cancelled dialog, so a forgotten answer shows up as a cancel and not as an error.
    template <typename T> static std::optional<T> next(QQueue<std::optional<T>>& queue)
    {
        return queue.isEmpty() ? std::nullopt : queue.dequeue();
    }

    std::optional<Quantity> AskQuantity(Quantity, bool, bool) override
    {
        opened.append(QStringLiteral("Endre antall"));
        return next(quantities);
    }
    std::optional<Quantity> AskWeight(Quantity) override
    {
        opened.append(QStringLiteral("Oppgi vekt"));
        return std::nullopt;
    }
    std::optional<ItemText> EditItemText(const ItemText&, int, bool, const QString&) override
    {
        opened.append(QStringLiteral("Beskrivelse endring"));
        return std::nullopt;
    }
    std::optional<NewPriceAnswer> AskNewPrice(Percent, Money) override
    {
        opened.append(QStringLiteral("Ny pris"));
        return next(prices);
    }
    // Draws on the same queue as AskNewPrice, so the answers must be queued in the order the two
    // are called. It is noted by its message, as it has no fixed caption.
    std::optional<NewPriceAnswer> AskPrice(const QString& message) override
    {
        opened.append(message);
        return next(prices);
    }
    // Answers 0 without looking at the list, even when the list is empty.
    std::optional<int> ChooseProduct(const QList<ProductRecord>&) override
    {
        opened.append(QStringLiteral("Flere treff. Velg en av varene nedenfor"));
        return 0;
    }
    bool ShowProductInfo(const QString&, bool) override
    {
        opened.append(QStringLiteral("Informasjon om vare"));
        return false;
    }
    void AddNotFound(const QString& Va_Id, const QString&, const QString&) override
    {
        notFound.append(Va_Id);
    }
    int NotFoundCount() const override { return int(notFound.size()); }
    void ShowNotFoundList() override { opened.append(QStringLiteral("Varer som ikke ble funnet")); }
    void ClearNotFoundList() override { notFound.clear(); }
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo(const AdditionalOrderInfo&) override
    {
        opened.append(QStringLiteral("Tilleggsinformasjon på ordre"));
        return std::nullopt;
    }
    bool AvbrytBong() override
    {
        opened.append(QStringLiteral("Avbryt bong"));
        return avbrytBong;
    }
    std::optional<int> AskReturnItemStatus() override
    {
        opened.append(QStringLiteral("Status på returvare"));
        return next(returnStatuses);
    }
    std::optional<DiscountAnswer> AskLineDiscount(Money, Percent, Money, Percent) override
    {
        opened.append(QStringLiteral("Rabatt"));
        return next(discounts);
    }
    // Noted as "Rabatt" just like the line discount, so the list cannot tell the two apart; this
    // one takes nothing from the discounts queue.
    std::optional<Money> AskAmountDiscount(Money) override
    {
        opened.append(QStringLiteral("Rabatt"));
        return std::nullopt;
    }
    std::optional<SubTotalChoice> AskSubTotalDiscount(Money, Money, Money) override
    {
        opened.append(QStringLiteral("Total rabatt"));
        return std::nullopt;
    }
    std::optional<qint64> AskReason(TGrunnType) override
    {
        opened.append(QStringLiteral("Oppgi grunn"));
        return next(reasons);
    }
    std::optional<QString> SearchProduct(const ProductSearchOpening& request) override
    {
        opened.append(QStringLiteral("Søk etter vare"));
        searches.append(request);
        return bought;
    }
    // The choice object does the work of printing now, and its result is passed on as the dialog's
    // own.
    bool ChooseChangeProductSlips(ChangeProductDaysChoice& choice) override
    {
        opened.append(QStringLiteral("Byttelapp"));
        return choice.printNow();
    }
    QString AskText(const QString& caption, const QString& prompt, const QString& proposal, bool,
                    bool) override
    {
        // Caption, prompt and proposal are joined with bars, so a test can check all three in one
        // string: "A", "B" and "C" become "A|B|C". The three-argument arg() fills them in one
        // pass, so a percent sign inside a text is not taken for a placeholder.
        opened.append(QStringLiteral("%1|%2|%3").arg(caption, prompt, proposal));
        // With nothing queued the answer is an empty string, not the proposal.
        return texts.isEmpty() ? QString() : texts.dequeue();
    }
    std::optional<NewCostPrice> AskCostPrice(const QString& caption, const QString&,
                                             const TNullable<Money>&) override
    {
        opened.append(caption);
        return std::nullopt;
    }
    void ShowPriceInCurrency(CurrencyTab, const QString&, const QString&, Money, Money, Quantity) override
    {
        opened.append(QStringLiteral("Pris i ulike valutaer"));
    }
    bool ChooseVatRate(db::MemTable&) override
    {
        opened.append(QStringLiteral("Velg mva. sats"));
        return false;
    }
    std::optional<qint64> ChooseStandardTender(Ordre&, bool) override
    {
        opened.append(QStringLiteral("Std. betaling"));
        return std::nullopt;
    }
    TPrintSelection ChooseOrderTicketLines() override
    {
        opened.append(QStringLiteral("Utskrift av ordre"));
        return pAbort;
    }
    QString AskTextOnKeyboard(const QString& caption, const QString&, const QString& proposal) override
    {
        opened.append(caption);
        // Hands back the proposal, as if the clerk had confirmed the text unchanged.
        return proposal;
    }
};
