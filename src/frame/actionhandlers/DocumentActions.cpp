/*
 * Opens the stock and purchasing windows behind the main window's actions. A handler closes the
 * function groups, checks the back office where the document depends on it, and passes a window
 * kind and a factory to showForEmployee. That goes through the shared ReusedWindows, which brings
 * back an open window of the kind or registers a new one. The kind strings are therefore keys: two
 * calls reach the same window only if they use the same string.
 */
#include "frame/actionhandlers/DocumentActions.h"

#include "frame/actionhandlers/BackOfficeStatus.h"
#include "frame/actionhandlers/GoodsReceiptWindows.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/Exception.h"

DocumentActions::DocumentActions(IMainWindowServices& window, IGoodsReceiptWindows& goodsReceipt,
                                 IStockWindows& stock, IBackOfficeStatus& backOffice, ReusedWindows& windows,
                                 EmployeeIdSource employee)
    : window_(window)
    , goodsReceipt_(goodsReceipt)
    , stock_(stock)
    , backOffice_(backOffice)
    , windows_(windows)
    , employee_(std::move(employee))
{}

// The employee id is read inside the show callback, so a reused window is also executed for
// whoever is logged in now, not for the one who first opened it. If create returns null, Show
// returns without asking for the id.
void DocumentActions::showForEmployee(const QString& kind, const std::function<IEmployeeWindow*()>& create)
{
    windows_.Show<IEmployeeWindow>(kind, create,
                                   [this](IEmployeeWindow& window) { window.Execute(employee_()); });
}

void DocumentActions::actiVaremottakExecute()
{
    window_.HideFunctionGroups();
    // Without an answering back office the chooser is skipped and plain goods receipt is the
    // method.
    int method = grmGoodsReceipt;
    if (backOffice_.Answers())
        method = goodsReceipt_.ExecuteVaremottakMetodeVelger();
    // The chooser may stay open long; the back office must still answer for its methods.
    if ((method == grmGoodsReceiptThroughBackOffice || method == grmReplenishmentOrders) &&
        !backOffice_.Answers())
        throw Exception(BackOfficeUnavailableText());
    // With the back office gone after the choice, 2 or 3 has already thrown above, while 1 still
    // opens the plain receipt and 0 does nothing.
    switch (method) {
    case grmGoodsReceipt:
        showForEmployee(GoodsReceiptWindowKind::Varemottak(),
                        [this] { return goodsReceipt_.CreateVaremottak(); });
        break;
    case grmGoodsReceiptThroughBackOffice:
        showForEmployee(GoodsReceiptWindowKind::VaremottakAPI(),
                        [this] { return goodsReceipt_.CreateVaremottakAPI(); });
        break;
    case grmReplenishmentOrders:
        // This list is modal, so it bypasses windows_ and is made anew each time.
        goodsReceipt_.ExecutePaafyllingsordreListe(QString());
        break;
    default: // cancelled
        break;
    }
}

void DocumentActions::actiVarebestillingExecute(bool fromGroupButton)
{
    if (fromGroupButton)
        window_.HideFunctionGroups();
    RequireConfiguredBackOfficeAnswers(backOffice_);
    showForEmployee(QStringLiteral("TfrmVarebestilling"),
                    [this] { return goodsReceipt_.CreateVarebestilling(); });
}

void DocumentActions::actiVarebestillingsoversiktExecute()
{
    window_.HideFunctionGroups();
    RequireConfiguredBackOfficeAnswers(backOffice_);
    showForEmployee(QStringLiteral("TfrmVarebestillingOversikt"),
                    [this] { return goodsReceipt_.CreateVarebestillingOversikt(); });
}

void DocumentActions::actiShowOrderExecute()
{
    // Checked before the groups are hidden, so an exception from the check leaves them as they
    // were; the two order handlers above hide first.
    RequireConfiguredBackOfficeAnswers(backOffice_);
    window_.HideFunctionGroups();
    showForEmployee(QStringLiteral("TfrmVisningsordre"),
                    [this] { return goodsReceipt_.CreateVisningsordre(); });
}

void DocumentActions::actiInternflyttingExecute()
{
    window_.HideFunctionGroups();
    showForEmployee(QStringLiteral("TfrmInternflytting"), [this] { return stock_.CreateInternflytting(); });
}

void DocumentActions::actiInternforbrukExecute()
{
    window_.HideFunctionGroups();
    showForEmployee(QStringLiteral("TfrmInternforbruk"), [this] { return stock_.CreateInternforbruk(); });
}

void DocumentActions::actiBeholdningsavvikExecute()
{
    window_.HideFunctionGroups();
    showForEmployee(QStringLiteral("TfrmBeholdningsavvik"),
                    [this] { return stock_.CreateBeholdningsavvik(); });
}

// Uses Show's callback to pick up the pointer instead of calling Execute. Show runs the callback
// before it returns, so the reference to the local is still valid. A window created here is
// registered under the same kind as in actiVarebestillingExecute, which will then find it. The
// caller gets no ownership: the window frees itself when it closes.
IEmployeeWindow* DocumentActions::GetVarebestilling()
{
    IEmployeeWindow* found = nullptr;
    windows_.Show<IEmployeeWindow>(
        QStringLiteral("TfrmVarebestilling"), [this] { return goodsReceipt_.CreateVarebestilling(); },
        [&found](IEmployeeWindow& window) { found = &window; });
    return found;
}

void DocumentActions::actiHaandTerminalExecute()
{
    window_.HideFunctionGroups();
    stock_.ExecuteHaandTerminal();
}
