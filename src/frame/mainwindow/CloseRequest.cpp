/*
 * Answers whether the main window may close. Open business is looked for first and refuses with a
 * message. Then worker threads get a short time to end, those left are cleared, and the browser is
 * closed. The final answer depends on whether a thread is still running.
 */
#include "frame/mainwindow/CloseRequest.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/BrowserWindow.h"
#include "frame/mainwindow/SalesScreens.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/Prompter.h"

namespace {

constexpr int settlePauseMs = 500;

} // namespace

CloseRequest::CloseRequest(ISalesScreens& screens, TThreadList& threads, IBrowserWindow& browser,
                           Prompter& prompter, TLogger& logger, bool allowCashCountWhenParkedOrdersExists,
                           Host host)
    : screens_(screens)
    , threads_(threads)
    , browser_(browser)
    , prompter_(prompter)
    , logger_(logger)
    , allowParked_(allowCashCountWhenParkedOrdersExists)
    , host_(std::move(host))
{}

// Only the first obstacle is reported, so the order of the checks decides which text the user
// sees.
QString CloseRequest::Refusal()
{
    if (screens_.GetOrderCount() > 0)
        return QStringLiteral("Du kan ikke avslutte. Åpne bonger eksisterer");
    if (!allowParked_ && host_.parkedOrderCount() > 0)
        return QStringLiteral("Du må først avslutte alle salg (også parkerte)");
    if (screens_.ComplaintOpen())
        return QStringLiteral("Du må først avslutte påbegynte reklamasjoner");
    if (screens_.GoodsReceiptOpen())
        return QStringLiteral("Du må først avslutte påbegynte varemottak");
    return {};
}

bool CloseRequest::FormCloseQuery()
{
    // Set before the checks and never reset, so it stays true even when this request is refused.
    appIsTerminating_ = true;
    try {
        // Comes before the refusal check, which counts the open orders.
        screens_.FreeInvisibleOrder();
        if (const QString refusal = Refusal(); !refusal.isEmpty()) {
            logger_.LogError(Exception(refusal), QStringLiteral("FormCloseQuery"));
            prompter_.showMessage(refusal, TMsgDlgType::mtConfirmation);
            return false;
        }
        host_.pauseWithEvents(settlePauseMs);
        if (!threads_.Running().isEmpty())
            host_.clearThreads();
        browser_.CloseBrowser();
        // A thread that survived the clearing keeps the window open; a later request goes through
        // all steps again.
        return threads_.Running().isEmpty();
    } catch (const EAbort&) {
        return true;
    } catch (const std::exception& error) {
        logger_.LogError(error, QStringLiteral("FormCloseQuery"));
        const auto* known = dynamic_cast<const Exception*>(&error);
        prompter_.showMessage(known ? known->message() : QString::fromUtf8(error.what()),
                              TMsgDlgType::mtConfirmation);
        return true;
    }
}
