/*
 * Runs the Verifone end of day and keeps its two receipt texts for the settlement.
 */
#include "app/VerifoneSettlementTerminal.h"

#include "devices/terminals/VerifoneBankTerminal.h"

namespace {
constexpr int pauseAfterZReportMs = 2000;
constexpr int reconciliationType = 0;
} // namespace

VerifoneSettlementTerminal::VerifoneSettlementTerminal(TVerifoneBankTerminal& driver, Wait wait)
    : driver_(driver)
    , wait_(std::move(wait))
{}

bool VerifoneSettlementTerminal::Reconcile(bool sendReconciliation)
{
    bool ok = driver_.PrintZReport();
    if (wait_)
        wait_(pauseAfterZReportMs);
    // Read before the reconciliation, as that command starts a new text.
    first_ = driver_.PrintText().trimmed();
    if (sendReconciliation)
        ok = driver_.Reconciliation(reconciliationType);
    final_ = driver_.PrintText();
    return ok;
}
