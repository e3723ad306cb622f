/*
 * Flips the take-away flag on the receipt head, gives each line its new VAT rate and price, and
 * then has the discounts applied. Totals are suspended meanwhile and computed once at the end, on
 * failure as well.
 */
#include "sales/TakeAway.h"

#include "sales/LineAmounts.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"
#include "sales/SaleServices.h"

using namespace receipt;

namespace {

// A line without a take-away price of its own holds -1 or nothing.
const Money NoTakeAwayPrice = Money::fromUnits(-1);

} // namespace

TakeAway::TakeAway(Ordre& ordre, ISaleDiscountRules& discounts)
    : ordre_(ordre)
    , discounts_(discounts)
{}

bool TakeAway::Toggle()
{
    db::MemTable& head = ordre_.memOrdre;
    const bool on = !head.asBoolean(QStringLiteral("Or_Takeaway"));
    ordre_.SuspendCalcTotals = true;
    try {
        head.edit();
        head.setValue(QStringLiteral("Or_Takeaway"), on);
        head.post();
        walkLines(on);
    } catch (...) {
        // Calculation must be switched back on before CalcTotals, or the receipt would be left
        // suspended after the error.
        ordre_.SuspendCalcTotals = false;
        ordre_.CalcTotals();
        throw;
    }
    ordre_.SuspendCalcTotals = false;
    ordre_.CalcTotals();
    return on;
}

void TakeAway::walkLines(bool on)
{
    db::MemTable& lines = ordre_.memOrdrelinje;
    // The walk moves the table's cursor, so the clerk's row is remembered and restored on both
    // ways out.
    const int current = lines.recNo();
    lines.DisableControls();
    try {
        for (lines.first(); !lines.eof(); lines.next())
            repriceCurrentLine(on);
    } catch (...) {
        lines.setRecNo(current);
        lines.EnableControls();
        throw;
    }
    lines.setRecNo(current);
    lines.EnableControls();
    // Runs after the whole walk, as it needs the new prices; a failing line skips it.
    discounts_.ApplyDiscount(false);
}

// A line without Ol_Mvasats3 keeps its normal rate. The price is worked out from Ol_Utgangspris
// and not from the current sales price, so repeated switching does not build up rounding
// differences.
void TakeAway::repriceCurrentLine(bool on)
{
    db::MemTable& lines = ordre_.memOrdrelinje;
    const Percent normalRate = lines.asPercent(Ol_Mvasats2);
    const Percent rate = on && !lines.isNull(Ol_Mvasats3) ? lines.asPercent(Ol_Mvasats3) : normalRate;
    const Money ownPrice = lines.isNull(Ol_TaMedHjemPris) ? NoTakeAwayPrice : lines.asMoney(Ol_TaMedHjemPris);
    lines.edit();
    lines.setValue(Ol_Mvasats, v(rate));
    // Hand-priced lines move with the others: the switch is about the VAT, not the price the clerk gave.
    lines.setValue(Ol_Salgspris,
                   v(on && ownPrice != NoTakeAwayPrice
                         ? ownPrice
                         : LineAmounts::MovedToRate(lines.asMoney(Ol_Utgangspris), normalRate, rate)));
    lines.post();
}
