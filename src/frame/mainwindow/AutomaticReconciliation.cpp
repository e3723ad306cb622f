/*
 * Runs one unattended settlement from start to end on the caller's thread. The attempt is first
 * marked on the daily rule, then the main window is disabled, the obstacles are checked and the
 * settlement runs. The cash-less mode is worked out again only when the settlement reports
 * success. A standard exception ends in the log, after which the mode flag and the window are set
 * back.
 */
#include "frame/mainwindow/AutomaticReconciliation.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/DailyRule.h"
#include "frame/mainwindow/SalesScreens.h"
#include "frame/mainwindow/Settlement.h"

TAutomaticReconciliation::TAutomaticReconciliation(DailyRule& rule, bool allowCashCountWhenParkedOrdersExists,
                                                   IReconciliationHost& host, ISalesScreens& screens,
                                                   ISettlement& settlement, IHardware& hardware,
                                                   TLogger& logger, const Clock& clock)
    : rule_(rule)
    , allowParked_(allowCashCountWhenParkedOrdersExists)
    , host_(host)
    , screens_(screens)
    , settlement_(settlement)
    , hardware_(hardware)
    , logger_(logger)
    , clock_(clock)
{}

void TAutomaticReconciliation::StartAutomaticReconciliation()
{
    // Checked before anything changes, so a refused second call neither marks the rule nor enables
    // the window under the running settlement.
    if (fReconciliationAutoMode)
        throw Exception(
            QStringLiteral("Automatic reconciliation already in progress. Cannot start another one"));
    // Marked before the obstacles are checked, so a blocked or failed attempt also counts as the
    // day's run and is not tried again at the next tick.
    rule_.MarkRun(clock_.now());
    fReconciliationAutoMode = true;
    host_.SetMainWindowEnabled(false);
    try {
        if (!blocked() && settlement_.ExecuteAutomatic(hardware_))
            host_.WorkOutCashLess();
    } catch (const std::exception& error) {
        // Nobody stands at the till to read a message now.
        const auto* known = dynamic_cast<const Exception*>(&error);
        logger_.LogError(error,
                         QStringLiteral("Silent exception because ReconciliationAutoMode is on. {Message}"),
                         {known ? known->message() : QString::fromUtf8(error.what())});
    }
    fReconciliationAutoMode = false;
    host_.SetMainWindowEnabled(true);
}

bool TAutomaticReconciliation::blocked()
{
    // Parked orders are no obstacle when the setting allows them; the checks below still apply.
    if (host_.ParkedOrderCount() > 0 && !allowParked_) {
        logger_.LogWarning(
            QStringLiteral("Cannot perform automatic Reconciliation because there are parked orders"));
        return true;
    }
    if (screens_.GoodsReceiptOpen()) {
        logger_.LogWarning(QStringLiteral(
            "Cannot perform automatic Reconciliation because of product delivery in progress"));
        return true;
    }
    for (const OpenForm& form : screens_.Forms()) {
        // A modal form of any class blocks only while it is visible.
        if (form.modal && form.visible) {
            logger_.LogError(
                QStringLiteral("Cannot perform automatic Reconciliation because {FormClass} is modal"),
                {form.className});
            return true;
        }
        // These two classes block by being in the list at all, modal or not, visible or not.
        if (form.className == QLatin1String("TfrmLogin") || form.className == QLatin1String("TfrmOrdre")) {
            logger_.LogError(
                QStringLiteral("Cannot perform automatic Reconciliation because {FormClass} is active"),
                {form.className});
            return true;
        }
    }
    return false;
}
