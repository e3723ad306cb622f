/*
 * Changes the unit price of the current receipt line. run asks for the price, has it confirmed and
 * approved, checks a purse top-up, and only then writes the line, recalculates and tells display
 * and journal. Cancels leave by EAbort and refusals by Exception, so until the write the line
 * keeps its old price; a refused top-up is the exception, as it deletes the line.
 */
#include "sales/window/NewPrice.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/FindItem.h"
#include "sales/LineAmounts.h"
#include "sales/LineEditing.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"
#include "sales/window/SaleClerk.h"
#include "sales/window/SalesDialogs.h"

namespace {

const QString Ol_Salgspris = QStringLiteral("Ol_Salgspris");

void refuseBeyond(Percent maximum, const QLocale& locale)
{
    throw Exception(QStringLiteral("Du kan gi opptil %1 prosent i rabatt").arg(maximum.toString(locale, 2)));
}

} // namespace

NewPrice::NewPrice(NewPriceServices services, bool confirmPriceChange, QLocale locale)
    : s_(services)
    , ConfirmPriceChange(confirmPriceChange)
    , locale_(std::move(locale))
{}

// With a price of 200 and a maximum of 25 percent the lowest price is 150.
Money NewPrice::LowestPrice(Money price, Percent maximum)
{
    return price - maximum.of(price);
}

void NewPrice::actiNewPriceExecute()
{
    // The destructor puts the focus back on every way out of run, exceptions included.
    struct Refocus
    {
        INewPriceScreen& screen;
        ~Refocus() { screen.FocusProductField(); }
    } refocus{s_.screen};
    run();
}

void NewPrice::run()
{
    Ordre& o = s_.ordre;
    db::MemTable& lines = o.memOrdrelinje;
    if (lines.isEmpty())
        throw EAbort();
    if (o.IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på denne linjen"));
    // Read before the edit, as approval, the top-up check and the journal text all need the price
    // being replaced.
    const Money oldPrice = lines.asMoney(Ol_Salgspris);
    const std::optional<NewPriceAnswer> answer =
        s_.dialogs.AskNewPrice(lines.asPercent(QStringLiteral("Ol_Mvasats")), oldPrice);
    if (!answer)
        throw EAbort();
    const Money newPrice = answer->NewPrice;
    if (ConfirmPriceChange &&
        !s_.prompter.confirm(
            QStringLiteral("Bekreft korrekt pris"),
            QStringLiteral("Skal varen koste: %1 (pr. enhet)").arg(newPrice.toString(locale_, 2))))
        throw EAbort();
    const qint64 reason = approveBelowMaximum(oldPrice, newPrice, answer->SelectedGr_Id);

    const QString Va_Id = lines.asString(QStringLiteral("Ol_Va_Id")).trimmed();
    // Only the line selling the purse-card product is checked, and only when a card reader is
    // there and the product is set.
    if (s_.cardLoads && !o.settings().IN_SMARTKORT_VA_ID.isEmpty() &&
        Va_Id == o.settings().IN_SMARTKORT_VA_ID) {
        const Quantity qty = lines.asQuantity(QStringLiteral("Ol_Antall"));
        const Percent discount = lines.asPercent(QStringLiteral("Ol_Rabatt"));
        // The top-ups apart from this line: if they total 500 and this line has 200 of it, others
        // is 300, and a new line sum of 250 is checked as 550.
        const Money others = o.GetPurseTopUpTotal() -
                             LineAmounts::Linjesum(LineAmounts::LinjeSumEksRabatt(qty, oldPrice), discount);
        try {
            s_.cardLoads->CheckPurseTopUpAmount(
                others + LineAmounts::Linjesum(LineAmounts::LinjeSumEksRabatt(qty, newPrice), discount));
        } catch (const Exception& refusal) {
            s_.prompter.showMessage(refusal.message(), TMsgDlgType::mtWarning);
            lines.deleteRecord();
            o.CalcTotals();
            throw EAbort();
        }
    }
    lines.edit();
    lines.setValue(Ol_Salgspris, receipt::v(newPrice));
    lines.setValue(QStringLiteral("Ol_ManuellPris"), true);
    lines.post();
    // Discounts are applied to the new price before the totals are worked out, so the display
    // below reads finished sums.
    s_.discounts.ApplyDiscount(true);
    o.CalcTotals();

    s_.screen.ShowLineOnDisplay(lines.asString(QStringLiteral("Ol_Navn")).trimmed(),
                                lines.asMoney(QStringLiteral("Ol_Linjesum")),
                                o.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")));
    // Zero or less means that no reason was given.
    if (reason > 0)
        s_.screen.SetLineReason(gtNewPrice, reason, lines.asInteger(QStringLiteral("Ol_Id")));
    s_.journal.setMerknader(QStringLiteral("Endret pris fra %1 til %2 for varenummer %3")
                                .arg(oldPrice.toString(locale_, 2), newPrice.toString(locale_, 2), Va_Id));
    s_.journal.NewPrice(s_.clerk.An_Id);
}

// Returns the reason to store, or throws when the price is not approved. From an old price of 200,
// a clerk with 25 percent may go down to 150 alone. For 140 a reason and a login are needed: an
// approver with 30 percent covers it, one with 20 is refused because 160 is the lowest.
qint64 NewPrice::approveBelowMaximum(Money oldPrice, Money newPrice, qint64 reason)
{
    // A price of zero or below has no discount to measure, so any new price passes.
    if (!oldPrice.isPositive() || newPrice >= LowestPrice(oldPrice, s_.clerk.An_Maks_Rabatt))
        return reason;
    // Asked only if the price dialog did not already bring a reason.
    if (reason <= 0) {
        const std::optional<qint64> chosen = s_.dialogs.AskReason(gtNewPrice);
        if (!chosen || *chosen <= 0)
            throw EAbort();
        reason = *chosen;
    }
    const std::optional<ClerkIdentity> approver = s_.login.AskLogin(QString());
    if (!approver)
        throw EAbort();
    if (newPrice < LowestPrice(oldPrice, approver->An_Maks_Rabatt))
        refuseBeyond(approver->An_Maks_Rabatt, locale_);
    return reason;
}
