/*
 * Runs the end of day as two driver commands and keeps the resulting text for the settlement.
 */
#include "app/PointSettlementTerminal.h"

#include "devices/terminals/PointBankTerminal.h"

namespace {
constexpr int pointTotalReport = 98;
constexpr int pointEndOfDay = 99;
constexpr int pauseBeforeEndOfDayMs = 3000;
} // namespace

PointSettlementTerminal::PointSettlementTerminal(TPointBankTerminal& driver, Wait wait)
    : driver_(driver)
    , wait_(std::move(wait))
{}

void PointSettlementTerminal::ClearPrintText()
{
    driver_.setStrPrintText(QString());
}

bool PointSettlementTerminal::Reconcile(bool)
{
    bool ok = driver_.SendPoint(pointTotalReport, 0, 0, 0);
    // A failed total report skips both the pause and the end of day.
    if (ok) {
        if (wait_)
            wait_(pauseBeforeEndOfDayMs);
        ok = driver_.SendPoint(pointEndOfDay, 0, 0, 0);
    }
    // The text is moved out of the driver after a failure too.
    final_ = driver_.strPrintText();
    driver_.setStrPrintText(QString());
    return ok;
}
