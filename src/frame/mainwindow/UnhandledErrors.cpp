/*
 * Decides what happens to an exception that reached the top: an EAbort is dropped at once, and
 * anything else is logged. The error window follows only if automatic reconciliation is off, so an
 * unattended run isn't held up by it.
 */
#include "frame/mainwindow/UnhandledErrors.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"

UnhandledErrors::UnhandledErrors(TLogger& logger, std::function<bool()> reconciliationAutoMode,
                                 ShowErrorWindow showErrorWindow)
    : logger_(logger)
    , reconciliationAutoMode_(std::move(reconciliationAutoMode))
    , showErrorWindow_(std::move(showErrorWindow))
{}

void UnhandledErrors::ApplicationEvents1Exception(const std::exception& E,
                                                  const QString& activeWindowClassName)
{
    if (dynamic_cast<const EAbort*>(&E))
        return;
    const QString className =
        activeWindowClassName.isEmpty() ? QStringLiteral("Unknown") : activeWindowClassName;
    logger_.LogError(E, QStringLiteral("LumoraPOS Exception Handler, {ActiveWindowClassName}"), {className});
    // The program's own exceptions carry a QString message; for others, what() is read as UTF-8.
    const auto* known = dynamic_cast<const Exception*>(&E);
    const QString message = known ? known->message() : QString::fromUtf8(E.what());
    // An unset callback counts as off, so the error window is still tried.
    if (reconciliationAutoMode_ && reconciliationAutoMode_()) {
        logger_.LogError(QStringLiteral("Silent exception because ReconciliationAutoMode is on. {Message}"),
                         {message});
        return;
    }
    if (showErrorWindow_)
        showErrorWindow_(message);
}
