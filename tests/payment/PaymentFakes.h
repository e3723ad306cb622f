/*
 * Replaces the payment screen's tables, dialogs, surroundings and window with in-memory fakes that
 * return scripted answers and record what they are given. PaymentFixture joins them to a real
 * order and a real TfrmBetaling. The order exists from construction, but the screen is null until
 * make() is called, so itemOf() and press() need make() first. Showing the window runs the test's
 * script on the spot, without an event loop.
 */
#pragma once

#include "payment/Betaling.h"
#include "sales/SalesFakes.h"

#include <deque>
#include <functional>

// Stand-ins for what the payment screen's rules reach outside the sale.

struct PaymentFakeTenders final : ITenderTable, ICurrencyTable
{
    QList<TenderRow> rows;
    QList<ChangeCurrency> others;
    QString shopCurrency = "NOK";

    // Ids 6 and 12 count as credit sale and id 1 as cash. With rows 1, 2 and 6, a call without
    // credit sale but with cash gives 1 and 2.
    QList<TenderRow> ActiveTenders(bool withCreditSale, bool withCash) override
    {
        QList<TenderRow> offered;
        for (const TenderRow& row : rows)
            if ((withCreditSale || (row.Bf_Id != 6 && row.Bf_Id != 12)) && (withCash || row.Bf_Id != 1))
                offered.append(row);
        return offered;
    }
    bool IsTenderActive(qint64 bfId) override
    {
        // A row counts as active once it has been added, whatever filters ActiveTenders() would
        // apply.
        return std::any_of(rows.cbegin(), rows.cend(), [&](const TenderRow& r) { return r.Bf_Id == bfId; });
    }
    QString ShopCurrency() override { return shopCurrency; }
    QList<ChangeCurrency> OtherCurrencies() override { return others; }

    // The returned reference is for adjusting the row at once; a later add() may move the list's
    // storage and leave it dangling.
    TenderRow& add(qint64 bfId, const QString& name, int synlig = 3)
    {
        TenderRow row;
        row.Bf_Id = bfId;
        row.Bf_Navn = name;
        row.Bf_Synlig = synlig;
        row.Bf_Vu_Id = "NOK";
        row.IsCash = bfId == 1;
        rows.append(row);
        return rows.last();
    }
};

struct PaymentFakeSurroundings final : IPaymentSurroundings
{
    QStringList display;
    bool terminal = false;
    bool cashLess = false;
    int logouts = 0;
    int touches = 0;
    QStringList scanBuffer;
    QStringList log;
    QList<bool> mifareWindowEnabled;
    void ShowOnCustomerDisplay(const QString& a, const QString& b) override { display = {a, b}; }
    bool HasTerminalDriver() const override { return terminal; }
    bool CashLess() const override { return cashLess; }
    void SetLastLogoutTime() override { ++logouts; }
    void TouchLoggedInEmployee() override { ++touches; }
    void SetScanBuffer(const QString& text) override { scanBuffer.append(text); }
    void TextLog(const QString& text) override { log.append(text); }
    void SetMifareWindowEnabled(bool enabled) override { mifareWindowEnabled.append(enabled); }
};

struct PaymentFakeInfoDialog final : IPaymentInfoDialog
{
    // Used up from the front, one for each Execute(), so a test must queue at least as many
    // answers as the dialog is opened.
    std::deque<std::optional<PaymentInfoAnswer>> answers;
    std::optional<PaymentInfoAnswer> Execute(Money) override
    {
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct PaymentFakePayoutDialog final : IPayoutDialog
{
    // Unlike the info dialog's queue, this one answer is given to every request.
    std::optional<TReimbursementInfo> answer;
    QList<PayoutRequest> requests;
    std::optional<TReimbursementInfo> Execute(const PayoutRequest& request) override
    {
        requests.append(request);
        return answer;
    }
};

// The window: runs the script while "shown", closes as the rules ask.
struct PaymentScriptedView final : IBetalingView
{
    std::function<void()> script;
    // Cleared at each showing, so an earlier result cannot leak into the next. A script that never
    // leads to Close() makes ShowModal() return false, and after several calls the last one
    // counts.
    std::optional<bool> closedWith;
    int shown = 0;
    bool ShowModal() override
    {
        ++shown;
        closedWith.reset();
        if (script)
            script();
        return closedWith.value_or(false);
    }
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

// The amount is in hundredths: kr(59950) is 599,50.
inline Money kr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// A sale with its payment screen, the shop being cash, card, a gift-card tender and rounding.
struct PaymentFixture
{
    // Declared ahead of ordre and screen, so it is destroyed after both.
    SalesFixture sale;
    PaymentFakeTenders tenders;
    PaymentFakeSurroundings surroundings;
    PaymentFakeInfoDialog info;
    PaymentFakePayoutDialog payoutDialog;
    PaymentScriptedView view;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<TfrmBetaling> screen;
    QHash<qint64, PaymentTender*> handlers;
    ICardBalance* cardBalance = nullptr;

    PaymentFixture()
    {
        // Seeded before the order is made, so BT_ID numbers are predictable in the tests.
        sale.numbers.next.insert("BT_ID", 900);
        ordre = sale.makeOrdre();
        ordre->NewReceipt();
    }

    void make(PaymentSettings settings = {})
    {
        // The fake tenders are passed twice because one object serves as both tender and currency
        // table. Set handlers and cardBalance before this call; a second call replaces the screen
        // but keeps the order.
        BetalingServices services{tenders,      tenders,       sale.numbers, surroundings, info,
                                  payoutDialog, sale.prompter, sale.clock,   handlers,     cardBalance};
        screen = std::make_unique<TfrmBetaling>(services, settings,
                                                QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        screen->setView(&view);
    }

    void total(qint64 ore)
    {
        // The article has to be in the catalogue before a line refers to it, and the totals are
        // computed last so that they include the line.
        sale.catalogue.add("100", ore);
        SalesFixture::addLine(*ordre, "100", 1000, ore);
        ordre->CalcTotals();
    }

    int itemOf(qint64 bfId) const
    {
        for (const TPaymentItem& item : screen->items())
            if (item.row.Bf_Id == bfId)
                return item.id;
        // No item on the screen has this tender.
        return -1;
    }

    // Types the amount and presses the tender; the refusal's text, empty when it went through.
    QString press(qint64 bfId, const QString& amount)
    {
        screen->edCurrentAmount = amount;
        try {
            screen->OnPaymentBtnClick(itemOf(bfId));
        } catch (const EAbort&) {
            // Caught ahead of Exception, so an abort is told apart from a refusal that has a
            // message.
            return "abort";
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }

    // Reads the order's own payment table, in row order, so it shows what was registered and not
    // what the screen displays.
    QList<QPair<qint64, Money>> payments() const
    {
        QList<QPair<qint64, Money>> rows;
        db::MemTable& t = ordre->tables.memBetalingTransaksjon;
        for (int i = 0; i < t.recordCount(); ++i)
            rows.append({t.valueAt(i, t.fieldIndex("Bf_Id")).toLongLong(),
                         t.valueAt(i, t.fieldIndex("Belop")).value<Money>()});
        return rows;
    }
};
