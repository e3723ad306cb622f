/*
 * Creates the purchase order window and the purchase order overview from a sales screen's context.
 * Both are given callbacks instead of the API itself: each callback starts a request and waits for
 * its result behind a dialog. The order window also works without a configured API, but then lacks
 * sending through the API and the order list. The overview is not created at all without it.
 */
#include "app/PurchaseOrderWindows.h"

#include "app/EmployeeWindowDialogs.h"
#include "app/StockSlipPrinter.h"
#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/CustomerClient.h"
#include "backoffice/client/GoodsReceiptClient.h"
#include "backoffice/client/ProductOrderClient.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/ProgramFolder.h"
#include "sales/lookup/VareSok.h"
#include "sales/window/ProgramCustomerSearch.h"
#include "sales/window/TillProductSearch.h"
#include "stock/purchase/TfrmVarebestilling.h"
#include "stock/purchase/TfrmVarebestillingListe.h"
#include "stock/purchase/TfrmVarebestillingOversikt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

namespace {

// The seconds a send may take in the back office's database.
constexpr int sendSeconds = 15;

// Gives null when the context's API is missing or of another type, and also when its base URL is
// blank, so a URL of only spaces counts as not configured.
TapiWrapper* configuredApi(const SalesScreenContext& c)
{
    auto* wrapper = dynamic_cast<TapiWrapper*>(c.api);
    return wrapper && !wrapper->ClientSettings().BaseUrl.trimmed().isEmpty() ? wrapper : nullptr;
}

// Each round handles pending events for up to 50 ms and then sleeps 10 ms, so the pause can run
// somewhat over: asked for 100 ms, a round begun at 95 ends at 105 or later. Clicks and timers are
// handled meanwhile, so callers must tolerate being entered again.
void pauseWithEvents(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

} // namespace

IEmployeeWindow* CreatePurchaseOrderWindow(const SalesScreenContext& c,
                                           const std::function<TReceiptPrinter*()>& receiptPrinter)
{
    PurchaseOrderServices order{c.connection,
                                c.ini,
                                c.prompter,
                                c.clock,
                                c.settingsRow,
                                BackOfficeDatabase::Within(sendSeconds),
                                StockSlipPrinter(receiptPrinter, c.prompter),
                                ProgramFolder::path()};
    // Left unset without a configured API, so the window must test it before calling.
    if (TapiWrapper* api = configuredApi(c))
        order.createThroughApi = [api](const IapiCreateCustomReplenishmentOrderRequest& request) {
            // Cancelling ends only the wait. As the question tells the user, the order may already
            // have been sent, so a cancelled wait does not prove that nothing was ordered.
            return api->ProductOrder().BeginCreateCustomReplenishmentOrder(request)->WaitForResultWithDialog(
                true, QStringLiteral("Bestillingen er kanskje sendt allerede. Vil du avbryte å vente på "
                                     "resultatet?"));
        };
    // This and the next two fields must be set before order is moved into the window's services.
    order.pause = &pauseWithEvents;
    order.log = c.textLog;
    order.handheld = c.handheldConnections;
    // The search callbacks run after this function has returned, when the caller's context may be
    // gone, so they capture this copy instead of c.
    const SalesScreenContext context = c;
    Prompter* prompter = &c.prompter;
    VarebestillingWindowServices services{
        std::move(order), EmployeeWindowDialogs::loginWindow(c.login),
        [context](QWidget* parent) -> std::optional<QString> {
            TillProductSearch search(context, nullptr);
            TfrmVareSokAPI window(search.Services(), parent);
            window.SetReplenishmentOrdering(true);
            window.OKBtn->show();
            // Accepting without a product counts as cancelling: a blank id gives no value, just as
            // closing the window does.
            if (window.exec() != QDialog::Accepted || window.SelectedVa_Id().trimmed().isEmpty())
                return std::nullopt;
            return window.SelectedVa_Id().trimmed();
        },
        EmployeeWindowDialogs::quantityDialog(*prompter),
        [context](QWidget* parent) -> std::optional<QPair<qint64, QString>> {
            ProgramCustomerSearch search([context] { return context; });
            const std::optional<CustomerSearchResult> chosen = search.ChooseRegisteredCustomer(parent);
            if (!chosen)
                return std::nullopt;
            return QPair<qint64, QString>{chosen->FSelectedCustomerID,
                                          chosen->memKunde.value(QStringLiteral("KU_NAVN")).toString()};
        }};
    if (TapiWrapper* api = configuredApi(c))
        services.showOrderList = [api](QWidget* parent) {
            // Built anew for each showing, on the stack, so no list outlives the call.
            TfrmVarebestillingListe list(
                [api](const IapiProductOrderQueryRequest& request) {
                    return api->ProductOrder().BeginQuery(request)->WaitForResultWithDialog();
                },
                api->PosInternalCustomerId().Value(), parent);
            // Covers the calling window exactly; parent is dereferenced and must not be null.
            list.setGeometry(parent->geometry());
            list.Execute();
        };
    services.handheldLink = c.handheldLink;
    return new TfrmVarebestilling(std::move(services), c.mainWindow);
}

IEmployeeWindow* CreatePurchaseOrderOverview(const SalesScreenContext& c)
{
    TapiWrapper* api = configuredApi(c);
    // Callers must check for null here, unlike with CreatePurchaseOrderWindow, which returns a
    // window with or without the API.
    if (!api)
        return nullptr;
    // The callbacks hold the plain api pointer, so the wrapper must live as long as the overview
    // can call them.
    VarebestillingOversiktServices services{
        c.ini,
        EmployeeWindowDialogs::loginWindow(c.login),
        [api](const IapiQueryGoodsReceiptCandidatesRequest& request) {
            return api->GoodsReceipt().BeginQueryGoodsReceiptCandidates(request)->WaitForResultWithDialog();
        },
        [api](const IapiProductOrderQueryRequest& request) {
            return api->ProductOrder().BeginQuery(request)->WaitForResultWithDialog();
        },
        [api](const IapiCustomerQueryRequest& request) {
            return api->Customer().BeginQuery(request)->WaitForResultWithDialog();
        },
        [api] { return api->PosInternalCustomerId(); }};
    return new TfrmVarebestillingOversikt(std::move(services), c.mainWindow);
}
