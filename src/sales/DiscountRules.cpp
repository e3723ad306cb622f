/*
 * Gives the receipt lines their discounts, both the automatic ones and those a clerk asks for.
 * ApplyDiscount runs discountLine on one or all lines, where the card, the discount matrix and the
 * back office are tried in that order. The clerk's methods first check the kind of line and the
 * allowed maximum, then write the percent to the line. They share the cursor of memOrdrelinje:
 * most helpers work on the current line, and eachLine moves through the lines and afterwards
 * returns to where it started.
 */
#include "sales/DiscountRules.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/FindItem.h"
#include "sales/Ordre.h"
#include "sales/ProductCatalogue.h"
#include "sales/ReceiptValues.h"

namespace {

using namespace receipt;

} // namespace

// The share of part in whole as a percent: 20 of 80 gives 25. The whole must not be zero, which
// discountLine checks before it calls.
Percent ratioPercent(Money part, Money whole)
{
    return Percent::fromMicros(part.multipliedByRatio(hundredPercent, whole.micros()).micros());
}

DiscountRules::DiscountRules(DiscountServices services, LookupSettings settings)
    : s_(services)
    , settings_(std::move(settings))
{}

// Runs visit once for each line with the cursor on it. The visitor may edit and post the line but
// must leave the cursor where it is, or lines would be skipped or repeated.
template <typename Visit> void DiscountRules::eachLine(Visit visit)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    if (lines.isEmpty())
        return;
    // A pending edit is kept by posting it before the cursor moves.
    if (lines.editing())
        lines.post();
    const auto back = lines.bookmark();
    lines.DisableControls();
    // Used on both the normal and the failing way out, so the controls are enabled again either
    // way. An edit that visit left open is cancelled, and the bookmark is followed only if it is
    // still valid.
    const auto restore = [&] {
        if (lines.editing())
            lines.cancel();
        if (lines.bookmarkValid(back))
            lines.gotoBookmark(back);
        lines.EnableControls();
    };
    try {
        for (lines.first(); !lines.eof(); lines.next())
            visit();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Tells whether the current line is one that takes no discount, such as a gift card or a payment
// line. The bulk operations skip these lines, while RefuseSpecialLine raises a message.
bool DiscountRules::isSpecialLine()
{
    const SaleSettings& sale = ordre_->settings();
    const QString vaId = ordre_->memOrdrelinje.asString(Ol_Va_Id);
    for (const QString* special :
         {&sale.Gav_Va_Id, &sale.IN_FAKTURAGEBYR_VA_ID, &sale.IN_SMARTKORT_VA_ID, &sale.IN_MIFARE_VA_ID,
          &sale.IN_ZAZUDEDI_RABATT_VA_ID, &sale.IN_BETALING_VA_ID})
        if (sameProduct(vaId, *special))
            return true;
    return ordre_->IsLumoraOrderPaymentLine();
}

void DiscountRules::RefuseSpecialLine()
{
    if (ordre_->memOrdrelinje.isEmpty())
        return;
    const SaleSettings& sale = ordre_->settings();
    const QString vaId = ordre_->memOrdrelinje.asString(Ol_Va_Id);
    if (ordre_->IsLumoraOrderPaymentLine())
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på denne linjen"));
    if (sameProduct(vaId, sale.Gav_Va_Id))
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på gavekort"));
    if (sameProduct(vaId, sale.IN_SMARTKORT_VA_ID))
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på Sagio kort"));
    if (sameProduct(vaId, sale.IN_MIFARE_VA_ID))
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på Mifare kort"));
    if (sameProduct(vaId, sale.IN_ZAZUDEDI_RABATT_VA_ID))
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på Zazudedi bonus"));
    // Catches the special products without a text of their own above, the invoice fee among them.
    // The specific checks must come first, or their messages would not be reached.
    if (isSpecialLine())
        throw Exception(QStringLiteral("Du kan ikke gi rabatt på denne linjen"));
}

void DiscountRules::checkClerkMaximum(Percent S)
{
    // The maximum itself is allowed: with 20 percent, 20 passes and 20.01 is refused.
    if (S > An_Maks_Rabatt)
        throw Exception(QStringLiteral("Du kan gi opptil %1 prosent i rabatt")
                            .arg(An_Maks_Rabatt.toString(QLocale(), 2)));
}

bool DiscountRules::withinLineMaximum(Percent S)
{
    const db::MemTable& lines = ordre_->memOrdrelinje;
    // A line without a maximum counts as not discountable, so a null refuses every percent. With a
    // maximum of 30, 30 still passes.
    return !lines.isNull(Ol_MaksRabatt) && lines.asPercent(Ol_MaksRabatt) >= S;
}

void DiscountRules::checkLineMaximum(Percent S)
{
    if (!withinLineMaximum(S))
        throw Exception(QStringLiteral("Denne varen har en maksimumsrabatt på %1 %")
                            .arg(ordre_->memOrdrelinje.asPercent(Ol_MaksRabatt).toString(QLocale(), 2)));
}

// The same limits as for DiscountButton, but answered with false and a warning instead of an
// exception. A special line is refused without a message.
bool DiscountRules::ButtonDiscountAllowed(Percent S)
{
    if (isSpecialLine())
        return false;
    try {
        checkClerkMaximum(S);
        checkLineMaximum(S);
    } catch (const Exception& refusal) {
        s_.prompter.showMessage(refusal.message(), TMsgDlgType::mtWarning);
        return false;
    }
    return true;
}

// ---- the automatic rules --------------------------------------------------------------------------------

void DiscountRules::ApplyDiscount(bool CurrentLineOnly)
{
    // The automatic rules stand back while a discount button is active, so that they do not
    // overwrite what the clerk is choosing. This is also where a receipt not yet attached is
    // tolerated.
    if (!ordre_ || (IsDiscountButtonActive && IsDiscountButtonActive()) || settings_.DisableDiscount ||
        ordre_->memOrdrelinje.isEmpty())
        return;
    db::MemTable& lines = ordre_->memOrdrelinje;
    // Both flags belong to a single pass: discountLine sets them on one line and reads them on the
    // following ones.
    changed_ = false;
    backOfficeFailed_ = false;
    const int oldTag = lines.Tag;
    lines.Tag = 1;
    // Restores the tag when the function ends, also after an exception. OffersAfterPass below
    // therefore still runs with the tag at 1.
    struct TagBack
    {
        db::MemTable& lines;
        int tag;
        ~TagBack() { lines.Tag = tag; }
    } tagBack{lines, oldTag};
    if (CurrentLineOnly) {
        discountLine();
    } else {
        eachLine([&] { discountLine(); });
    }
    if (OffersAfterPass)
        OffersAfterPass();
}

// Works on the current line. Each later source can replace what an earlier one chose, so the order
// of card, matrix and back office decides the result.
void DiscountRules::discountLine()
{
    db::MemTable& head = ordre_->memOrdre;
    db::MemTable& lines = ordre_->memOrdrelinje;
    const Percent card = head.asPercent(QStringLiteral("Or_Ra_Rabatt"));
    const Percent current = lines.asPercent(Ol_Rabatt);
    const bool hasMaximum = !lines.isNull(Ol_MaksRabatt);
    const Percent maximum = lines.asPercent(Ol_MaksRabatt);
    // The card's percent is capped by the line's maximum: card 15 with maximum 10 gives 10.
    // Otherwise, with UseRetailPriceAndDiscount, a higher percent already on the line is kept:
    // card 5 with current 8 gives 8.
    Percent R = card;
    if (hasMaximum && card > maximum)
        R = maximum;
    else if (settings_.UseRetailPriceAndDiscount)
        R = std::max(card, current);

    // Deleted lines, manually priced lines and special products keep the discount they have.
    if (lines.asBoolean(Ol_Deleted) || lines.asBoolean(QStringLiteral("Ol_ManuellPris")) || isSpecialLine())
        return;

    Money B;
    if (head.asBoolean(QStringLiteral("Or_Takeaway"))) {
        const Money own = lines.asMoney(QStringLiteral("Ol_TaMedHjemPris"));
        // -1 marks a line without a takeaway price of its own. The price is then converted between
        // the two VAT rates: 125 with Ol_Mvasats 15 and Ol_Mvasats2 25 becomes 125 * 115 / 125 =
        // 115.
        B = own != Money::fromUnits(-1)
                ? own
                : lines.asMoney(QStringLiteral("Ol_Utgangspris"))
                      .multipliedByRatio(
                          hundredPercent + lines.asPercent(QStringLiteral("Ol_Mvasats")).micros(),
                          hundredPercent + lines.asPercent(QStringLiteral("Ol_Mvasats2")).micros());
    } else {
        const Money veil = lines.asMoney(QStringLiteral("Ol_VeilPris"));
        // A recommended price of zero counts as none, and the sales price takes its place.
        B = !veil.isZero() ? veil : lines.asMoney(Ol_Salgspris);
    }
    const Money salgspris = lines.asMoney(Ol_Salgspris);
    const bool retailPrice = salgspris == B;
    const bool agreement = !lines.isNull(QStringLiteral("Ol_CustomerAgreementPrice"));
    // Has a side effect: the first line whose percent differs sets changed_, and from then on the
    // answer is true for the rest of the pass, even for equal values.
    const auto differs = [&](Percent value) {
        const bool unequal = value != lines.asPercent(Ol_Rabatt);
        const bool result = unequal || changed_;
        if (unequal)
            changed_ = true;
        return result;
    };
    // Needs a maximum on the line that covers the value, and no customer agreement price.
    const auto allowed = [&](Percent value) { return hasMaximum && maximum >= value && !agreement; };
    const auto set = [&](Percent value) {
        if (!lines.editing())
            lines.edit();
        lines.setValue(Ol_Rabatt, v(value));
    };

    const bool onlyOrdinary = head.asBoolean(QStringLiteral("Or_Ra_KunPaaOrdpris"));
    // When the card applies to ordinary prices only, its percent is taken from B, and the line
    // gets just what is missing to reach that price. With B 100, R 20 and a sales price of 90 the
    // target is 80, so Q is 10 of 90, about 11.11 percent. Without a card percent, a line that
    // differs from R goes back to zero.
    if (!card.isZero() && onlyOrdinary) {
        const Money P = B.multipliedByRatio(hundredPercent - R.micros(), hundredPercent);
        if (lines.asMoney(QStringLiteral("Ol_Utgangspris")) > P && !salgspris.isZero()) {
            const Percent Q = ratioPercent(salgspris - P, salgspris);
            // differs comes first on purpose: it must record the change in changed_ even when the
            // percent is then not allowed.
            if (differs(Q) && allowed(Q))
                set(Q);
        }
    } else if (!card.isZero()) {
        if (differs(R) && allowed(R))
            set(R);
    } else if (differs(R)) {
        set(Percent());
    }

    const Percent M = s_.catalogue.GetDiscountFromDiscountMatrix(
        head.asInteger(QStringLiteral("Or_Ku_Id")),
        head.isNull(QStringLiteral("Or_Kg_Id")) ? 0 : head.asInteger(QStringLiteral("Or_Kg_Id")), retailPrice,
        lines.asString(Ol_Va_Id).trimmed(), lines.asQuantity(Ol_Antall));
    // The matrix only raises the percent, compared with what the card step just wrote. With the
    // line at 10 and a matrix percent of 15, a maximum of 20 gives 15, while a maximum of 12
    // leaves 10.
    if (M > lines.asPercent(Ol_Rabatt) && allowed(M))
        set(M);

    // A back office that failed is told once a pass; the rest of the pass goes on without it.
    if (head.asBoolean(QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler")) && s_.backOffice &&
        !backOfficeFailed_) {
        try {
            // An answer replaces the percent chosen above, whether higher or lower, unless the
            // line has an agreement price. An empty answer keeps it.
            const std::optional<Percent> D = s_.backOffice->GetLumoraDiscount(
                head.asInteger(QStringLiteral("Or_Ku_Id")), head.asString(QStringLiteral("Or_Ra_Id")),
                head.asString(QStringLiteral("Or_Rabatt_An_Id")), lines.asString(Ol_Va_Id).trimmed(),
                head.asMoney(QStringLiteral("Or_TotalFoerRabattInklMva")), retailPrice);
            if (D && !agreement)
                set(*D);
        } catch (const Exception& error) {
            // Stops further calls in this pass: if the first of 20 lines fails, one message is
            // shown and the other 19 are not sent.
            backOfficeFailed_ = true;
            s_.prompter.showMessage(
                QStringLiteral("Klarte ikke å bruke sentral rabattregel. (%1)").arg(error.message()),
                TMsgDlgType::mtError);
        }
    }
    // set leaves the line in edit mode so that several steps can write to it; it is posted once
    // here, and only if something was written.
    if (lines.editing())
        lines.post();
}

// ---- the clerk's discounts --------------------------------------------------------------------------------

void DiscountRules::journal()
{
    // Reads the percent back from the current line, so it must be called after the discount is
    // written.
    db::MemTable& lines = ordre_->memOrdrelinje;
    s_.journal.LineDiscountApplied(
        QStringLiteral("Gitt %1 linjerabatt for varenummer %2")
            .arg(lines.asPercent(Ol_Rabatt).toString(QLocale(), 2), lines.asString(Ol_Va_Id).trimmed()),
        An_Id);
}

void DiscountRules::giveLineDiscount(Percent S)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    lines.edit();
    lines.setValue(Ol_Rabatt, v(S));
    // The percent is also stored as the manual discount, which DiscountButton and AmountDiscount
    // do not do.
    lines.setValue(Ol_ManuellRabatt, v(S));
    lines.post();
    db::MemTable& groups = ordre_->tables.memKupongGruppe;
    const qint64 olId = lines.asInteger(QStringLiteral("Ol_Id"));
    // Removes the line from the coupon groups. Counting down matters, because a deletion moves the
    // later rows up and a forward loop would skip one.
    for (int row = groups.recordCount() - 1; row >= 0; --row) {
        groups.setRecNo(row);
        if (groups.asInteger(QStringLiteral("Ol_Id")) == olId)
            groups.deleteRecord();
    }
}

void DiscountRules::LineDiscount(Percent S, bool allLines, qint64 reasonId)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    if (lines.isEmpty())
        return;
    // Also applies when all lines are to be discounted: the current line must not be a special
    // one.
    RefuseSpecialLine();
    checkClerkMaximum(S);
    if (!allLines) {
        // A single line above its maximum is refused with a message, while the run over all lines
        // passes over such lines silently.
        checkLineMaximum(S);
        giveLineDiscount(S);
        s_.screen.ShowOnDisplays(
            lines.asString(QStringLiteral("Ol_Navn")).trimmed(),
            lines.asMoney(QStringLiteral("Ol_Linjesum")).toString(QLocale(), 2), QStringLiteral("Totalt"),
            ordre_->memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")).toString(QLocale(), 2));
    } else {
        eachLine([&] {
            if (!lines.asBoolean(Ol_Deleted) && !isSpecialLine() && withinLineMaximum(S))
                giveLineDiscount(S);
        });
    }
    // eachLine has put the cursor back, so with allLines the reason and the journal entry still
    // concern the line that was current at the start.
    if (reasonId > 0) {
        db::MemTable& reasons = ordre_->tables.memOrdrelinjeGrunn;
        const qint64 olId = lines.asInteger(QStringLiteral("Ol_Id"));
        bool found = false;
        // The loop stops with the cursor on the matching row, which the edit below relies on. A
        // line thus keeps one reason of type 5, and a new one replaces it.
        for (int r = 0; r < reasons.recordCount() && !found; ++r) {
            reasons.setRecNo(r);
            found = reasons.asInteger(QStringLiteral("Olg_Ol_Id")) == olId &&
                    reasons.asInteger(QStringLiteral("Olg_Gt_Id")) == 5;
        }
        if (found) {
            reasons.edit();
        } else {
            reasons.append();
            reasons.setValue(QStringLiteral("Olg_Ol_Id"), olId);
            reasons.setValue(QStringLiteral("Olg_Gt_Id"), 5);
        }
        reasons.setValue(QStringLiteral("Olg_Gr_Id"), reasonId);
        reasons.post();
    }
    journal();
}

Money DiscountRules::GetDiscountableTotal()
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    Money total;
    eachLine([&] {
        // Counts price times quantity before discount, and only for lines that are neither deleted
        // nor special.
        if (!lines.asBoolean(Ol_Deleted) && !isSpecialLine())
            total += lines.asMoney(Ol_Salgspris).multipliedBy(lines.asQuantity(Ol_Antall));
    });
    return total;
}

void DiscountRules::AmountDiscount(Money S)
{
    if (ordre_->memOrdrelinje.isEmpty())
        return;
    RefuseSpecialLine();
    ApplyPercentToAllLines(GetDiscountableTotal(), S);
    journal();
}

void DiscountRules::ApplyPercentToAllLines(Money A, Money S)
{
    // A total of zero has no percentage, so there is nothing to spread.
    if (A.isZero())
        return;
    // The amount becomes one common percent: 50 off a total of 500 gives 10 percent on each line
    // that allows it.
    const Percent percent = Percent::fromAmounts(S, A);
    // The limit is told as an amount here, since that is what the clerk entered: a maximum of 20
    // percent on 500 gives 100.
    if (percent > An_Maks_Rabatt)
        throw Exception(
            QStringLiteral("Du kan gi opptil kr. %1 i rabatt")
                .arg(A.multipliedByRatio(An_Maks_Rabatt.micros(), hundredPercent).toString(QLocale(), 2)));
    db::MemTable& lines = ordre_->memOrdrelinje;
    {
        // Keeps the totals from being calculated after each posted line. The inner block ends
        // before CalcTotals, so the flag is already off there, and the destructor clears it after
        // an exception too.
        ordre_->SuspendCalcTotals = true;
        struct Resume
        {
            Ordre& ordre;
            ~Resume() { ordre.SuspendCalcTotals = false; }
        } resume{*ordre_};
        eachLine([&] {
            if (lines.asBoolean(Ol_Deleted) || isSpecialLine() || !withinLineMaximum(percent))
                return;
            lines.edit();
            lines.setValue(Ol_Rabatt, v(percent));
            lines.post();
        });
    }
    ordre_->CalcTotals();
}

void DiscountRules::DiscountButton(int percent)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    if (lines.isEmpty())
        return;
    RefuseSpecialLine();
    const Percent S = Percent::fromWhole(percent);
    checkClerkMaximum(S);
    checkLineMaximum(S);
    lines.edit();
    lines.setValue(Ol_Rabatt, v(S));
    lines.post();
}

void DiscountRules::TwoForOneButton()
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    if (lines.isEmpty())
        return;
    RefuseSpecialLine();
    // Two pieces at half price cost as much as one: 2 * 100 less 50 percent is 100. Both the
    // clerk's and the line's maximum must therefore reach 50, and the quantity on the line is
    // overwritten.
    const Percent S = Percent::fromWhole(50);
    checkClerkMaximum(S);
    checkLineMaximum(S);
    lines.edit();
    lines.setValue(Ol_Antall, QVariant::fromValue(Quantity::fromUnits(2)));
    lines.setValue(Ol_Rabatt, v(S));
    lines.post();
}

// ---- sub-total
// ----------------------------------------------------------------------------------------------

Money DiscountRules::GetSubTotalAmount(bool BeforeDiscount)
{
    db::MemTable& lines = ordre_->memOrdrelinje;
    const int group = ordre_->SubTotalIndex();
    Money total;
    eachLine([&] {
        // Only lines of the current sub-total group count; deleted lines and gift cards are left
        // out.
        if (lines.asInteger(Ol_Subtotal) != group || lines.asBoolean(Ol_Deleted) ||
            sameProduct(lines.asString(Ol_Va_Id), ordre_->settings().Gav_Va_Id))
            return;
        total += lines.asMoney(BeforeDiscount ? QStringLiteral("Ol_LinjeSumEksRabatt")
                                              : QStringLiteral("Ol_Linjesum"));
    });
    return total;
}

void DiscountRules::ApplySubTotalDiscount(int Group, Percent Discount)
{
    checkClerkMaximum(Discount);
    db::MemTable& lines = ordre_->memOrdrelinje;
    eachLine([&] {
        // -1 takes the lines of all groups, 0 and up only the group with that number, and other
        // negative values none.
        const bool taken = Group == -1 || (Group >= 0 && lines.asInteger(Ol_Subtotal) == Group);
        if (!taken || lines.asBoolean(Ol_Deleted) || isSpecialLine() || !withinLineMaximum(Discount))
            return;
        lines.edit();
        lines.setValue(Ol_Rabatt, v(Discount));
        lines.setValue(Ol_ManuellRabatt, v(Discount));
        lines.setValue(QStringLiteral("Ol_TwoForOneApplied"), false);
        lines.post();
    });
}

bool DiscountRules::AskSubTotalDiscount()
{
    // False both without a dialog and on cancel, so that Subtotal does not start a new group in
    // either case.
    if (!s_.subTotalDialog)
        return false;
    const Money before = GetSubTotalAmount(true);
    const Money after = GetSubTotalAmount(false);
    const std::optional<SubTotalChoice> choice = s_.subTotalDialog->Execute(
        ordre_->memOrdre.asMoney(QStringLiteral("Or_TotalFoerRabattUtenGavekortInklMva")), after, before);
    if (!choice)
        return false;
    // The chosen tab decides the reach: the current sub-total group, or -1 for the whole receipt.
    ApplySubTotalDiscount(choice->subTotalTab ? ordre_->SubTotalIndex() : -1, choice->discount);
    return true;
}

void DiscountRules::Subtotal()
{
    // Declared first so that the product field gets the focus back on every way out, including the
    // exception and the cancel below.
    struct Focus
    {
        IFindItemScreen& screen;
        ~Focus() { screen.FocusProductField(); }
    } focus{s_.screen};
    if (ordre_->LumoraInternetOrderResume)
        throw Exception(QStringLiteral("Funksjonen kan ikke benyttes på denne linjen"));
    if (!AskSubTotalDiscount())
        return;
    // The group number moves on once, from 2 to 3 for example. Clearing the flag keeps a repeated
    // call from moving it again until the flag has been set anew.
    if (ordre_->fSubTotable) {
        ordre_->SetSubTotalIndex(ordre_->SubTotalIndex() + 1);
        ordre_->fSubTotable = false;
    }
}
