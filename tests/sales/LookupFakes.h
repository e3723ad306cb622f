/*
 * Replaces the sound, card, dialog, screen and journal interfaces with fakes that need no window
 * or device. A test sets the public fields to choose the answers, runs the code under test and
 * then reads what was recorded. The lists only grow, apart from display, so use a fresh fake for
 * each case.
 */
#pragma once

#include "sales/ComponentProducts.h"
#include "sales/DiscountRules.h"
#include "sales/FindItem.h"
#include "sales/Sound.h"
#include "SalesFakes.h"

#include <QStringList>

// Stand-ins for the windows, controls and devices the product lookup and the discount actions reach.

struct LookupSoundRecorder final : Sound
{
    int played = 0;
    void PlayItemNotFound() override { ++played; }
};

struct LookupFakeCards final : ICustomerCards
{
    QString prefix = QStringLiteral("9999");
    QStringList assigned;
    std::optional<QString> RecognizeCard(const QString& code) override
    {
        // With the default prefix, 9999123456789 gives card 12345678: the four leading digits and
        // the last one are dropped. Other lengths or prefixes give no card.
        if (code.size() == 13 && code.startsWith(prefix))
            return code.mid(4, 8);
        return std::nullopt;
    }
    void AssignCustomerCard(const QString& card, bool, bool, int) override { assigned.append(card); }
};

struct LookupFakeDialogs final : IFindItemDialogs
{
    // Empty until a test sets it, and AskPrice then returns no price; weight works the same way.
    std::optional<Money> price;
    std::optional<Quantity> weight;
    QStringList asked;
    // Picks the first row without looking at the list, even when it is empty.
    std::optional<int> ChooseProductRow(const QList<ProductRecord>&) override { return 0; }
    bool ShowProductInfo(const QString&, const QString& text, bool) override
    {
        asked.append("info " + text);
        return true;
    }
    std::optional<Money> AskPrice(const QString& prompt) override
    {
        asked.append(prompt);
        return price;
    }
    std::optional<Quantity> AskWeight(Quantity) override
    {
        asked.append("weight");
        return weight;
    }
    qint64 AskReturnReason() override { return 0; }
    std::optional<int> AskReturnItemStatus() override { return 0; }
    bool RegisterComplaint(const QString&, qint64, Quantity) override { return true; }
};

struct LookupFakeScreen final : IFindItemScreen
{
    Quantity keypad = Quantity::fromUnits(1);
    // ReleaseReturnButton clears this, so a test can see whether the button was released.
    bool returnDown = false;
    QStringList notFound;
    QStringList display;
    Quantity KeypadQuantity() const override { return keypad; }
    void SetKeypadQuantity(Quantity qty) override { keypad = qty; }
    bool ReturnButtonDown() const override { return returnDown; }
    void ReleaseReturnButton() override { returnDown = false; }
    void ClearProductField() override {}
    void FocusProductField() override {}
    void ShowOnDisplays(const QString& l1, const QString& r1, const QString& l2, const QString& r2) override
    {
        // Overwrites the previous texts, so only the latest call can be checked.
        display = {l1, r1, l2, r2};
    }
    void AddToNotFoundList(const QString& code) override { notFound.append(code); }
};

struct LookupFakeJournal final : IDiscountJournal
{
    QStringList remarks;
    // Keeps the remark alone; the second argument is dropped.
    void LineDiscountApplied(const QString& remark, const QString&) override { remarks.append(remark); }
};
