#include "app/GoodsReceiptBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "app/PurchaseOrderWindows.h"
#include "app/StockSlipPrinter.h"

#include "backoffice/client/ApiWrapper.h"
#include "backoffice/model/StatusMessages.h"

#include "frame/actionhandlers/GoodsReceiptWindows.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/Exception.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/HandheldConnection.h"
#include "stock/purchase/TfrmVisningsordre.h"
#include "stock/receipt/TfrmVaremottak.h"
#include "stock/receipt/TfrmVaremottakAPI.h"
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"
#include "stock/receipt/WaitingCustomerOrders.h"
#include "stock/replenishment/TfrmPaafyllingsordreListe.h"

namespace {

// The seconds a booking may take in the back office.
constexpr int bookingSeconds = 15;
// How long the display products' save may take.
constexpr int displaySaveMilliseconds = 30000;

class ProgramGoodsReceiptWindows final : public IGoodsReceiptWindows
{
public:
    ProgramGoodsReceiptWindows(std::unique_ptr<IGoodsReceiptWindows> standIn,
                               std::function<SalesScreenContext()> context,
                               std::function<TReceiptPrinter*()> receiptPrinter)
        : standIn_(std::move(standIn))
        , context_(std::move(context))
        , receiptPrinter_(std::move(receiptPrinter))
    {}

    int ExecuteVaremottakMetodeVelger() override
    {
        // On the stack with the main window as parent; the chooser is gone again before its answer
        // reaches the caller.
        TfrmVaremottakMetodeVelger chooser(context_().mainWindow);
        return chooser.Execute();
    }
    IEmployeeWindow* CreateVaremottak() override
    {
        const SalesScreenContext c = context_();
        // Without a factory in the context the services still need something to refer to. It is a
        // member and not a local, because the window lives on after this method has returned.
        IHandheldConnectionFactory& handheld = c.handheldConnections ? *c.handheldConnections : noHandheld_;
        GoodsReceiptServices receipt{c.connection,
                                     c.ini,
                                     c.prompter,
                                     c.clock,
                                     c.settingsRow,
                                     BackOfficeDatabase::Within(bookingSeconds),
                                     handheld,
                                     StockSlipPrinter(receiptPrinter_, c.prompter),
                                     ProgramFolder::path()};
        // Stays an empty function when the orders are not to be asked for, which the window can
        // test before calling it.
        receipt.waitingCustomerOrders = waitingCustomerOrders(c);
        VaremottakWindowServices services{std::move(receipt), EmployeeWindowDialogs::loginWindow(c.login),
                                          EmployeeWindowDialogs::productSearch(c),
                                          EmployeeWindowDialogs::quantityDialog(c.prompter), c.handheldLink};
        return new TfrmVaremottak(std::move(services), c.mainWindow);
    }
    IEmployeeWindow* CreateVaremottakAPI() override
    {
        const SalesScreenContext c = context_();
        auto* wrapper = dynamic_cast<TapiWrapper*>(c.api);
        if (!wrapper)
            return standIn_->CreateVaremottakAPI();
        // A failed cast does not stop the window from opening; it only makes the scanner callback
        // below do nothing.
        auto* mainWindow = qobject_cast<TfrmMain*>(c.mainWindow);
        ApiGoodsReceiptServices services{
            *wrapper,
            c.connection,
            c.prompter,
            c.clock,
            c.settingsRow,
            StockSlipPrinter(receiptPrinter_, c.prompter),
            ProgramFolder::path(),
            EmployeeWindowDialogs::loginWindow(c.login),
            EmployeeWindowDialogs::productSearch(c),
            EmployeeWindowDialogs::quantityDialog(c.prompter),
            [mainWindow](bool ignore) {
                if (mainWindow)
                    mainWindow->SetIgnoreScanner(ignore);
            },
            c.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ProductDeliveryLevel"), 1)};
        services.ini = &c.ini;
        // The same fallback as in CreateVaremottak, here handed over by address.
        services.handheld = c.handheldConnections ? c.handheldConnections : &noHandheld_;
        services.handheldLink = c.handheldLink;
        return new TfrmVaremottakAPI(std::move(services), c.mainWindow);
    }
    IEmployeeWindow* CreateVarebestilling() override
    {
        return CreatePurchaseOrderWindow(context_(), receiptPrinter_);
    }
    IEmployeeWindow* CreateVarebestillingOversikt() override
    {
        // Without the back office's API there is nothing to ask.
        if (IEmployeeWindow* overview = CreatePurchaseOrderOverview(context_()))
            return overview;
        return standIn_->CreateVarebestillingOversikt();
    }
    IEmployeeWindow* CreateVisningsordre() override
    {
        const SalesScreenContext c = context_();
        auto* api = dynamic_cast<TapiWrapper*>(c.api);
        if (!api || api->ClientSettings().BaseUrl.trimmed().isEmpty())
            return standIn_->CreateVisningsordre();
        // The lambdas capture the API pointer itself, not the local context, so the API has to
        // outlive the window.
        VisningsordreServices services{
            c.connection,
            c.ini,
            c.prompter,
            EmployeeWindowDialogs::loginWindow(c.login),
            [api] {
                // Asked for at each call, so changed settings are seen by an open window. When no
                // settings come back, a default TNullable is returned in place of the customer id.
                const IapiLumoraSettingsDto settings = api->LumoraSettings();
                return settings ? settings->DisplayInternalCustomerId : TNullable<int>();
            },
            [api] { return api->PosInternalCustomerId(); },
            [api](const IapiProductOrderQueryRequest& request) {
                return api->ProductOrder().BeginQuery(request)->WaitForResultWithDialog();
            },
            [api](const IapiDisplayProductOrderRequestDto& request) {
                // The save waits while messages are processed, for 30000 milliseconds, that is 30
                // seconds, at the longest; the query above waits behind a dialog instead.
                return api->ProductOrder()
                    .BeginSaveDisplayProductOrder(request)
                    ->WaitForResultWithProcessMessages(displaySaveMilliseconds);
            },
            EmployeeWindowDialogs::productSearch(c),
            EmployeeWindowDialogs::quantityDialog(c.prompter)};
        return new TfrmVisningsordre(std::move(services), c.mainWindow);
    }
    void ExecutePaafyllingsordreListe(const QString& An_Id) override
    {
        const SalesScreenContext c = context_();
        auto* wrapper = dynamic_cast<TapiWrapper*>(c.api);
        // Tested before the services are built, since they take the wrapper by dereferencing it.
        if (!wrapper) {
            standIn_->ExecutePaafyllingsordreListe(An_Id);
            return;
        }
        ReplenishmentServices services{
            *wrapper,
            c.prompter,
            c.clock,
            c.settingsRow,
            StockSlipPrinter(receiptPrinter_, c.prompter),
            EmployeeWindowDialogs::loginWindow(c.login),
            c.ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("ProductDeliveryLevel"), 1)};
        // The list is destroyed as soon as Execute returns, so nothing may keep a pointer to it.
        TfrmPaafyllingsordreListe list(std::move(services), c.mainWindow);
        list.Execute(An_Id);
    }

private:
    // Through the back office's API, when it holds the shop's settings and they do not send the customer
    // orders through the internet department.
    static std::function<QList<WaitingCustomerOrder>(const QMap<QString, Quantity>&)>
    waitingCustomerOrders(const SalesScreenContext& c)
    {
        // The result is an empty function when there is no wrapper, when its address is blank,
        // when no settings are available, or when the settings route customer orders through the
        // internet department. The question is settled once, as the goods receipt window is made,
        // so a later change counts from the next window on.
        auto* wrapper = dynamic_cast<TapiWrapper*>(c.api);
        if (!wrapper || wrapper->ClientSettings().BaseUrl.trimmed().isEmpty())
            return {};
        const IapiLumoraSettingsDto settings = wrapper->LumoraSettings();
        if (!settings || settings->PosCustomerOrderViaInternetDepartment)
            return {};
        // The wrapper is kept as a plain pointer and has to outlive the window. The customer id in
        // the request is read at each call, unlike the settings tested above.
        return [wrapper](const QMap<QString, Quantity>& received) {
            const IapiProductOrderQueryResponse answer =
                wrapper->ProductOrder()
                    .BeginQuery(WaitingCustomerOrders::Request(wrapper->PosInternalCustomerId()))
                    ->WaitForResultWithDialog();
            // No reply says nothing of the orders: no pick list may claim there are none.
            if (!answer)
                throw Exception(QStringLiteral("Klarte ikke å hente kundeordre fra Lumora"));
            // A reply without an order list counts as a reply with no orders: an unset Orders
            // becomes an empty list and Kept has nothing to choose from. That differs from a
            // missing reply, which has thrown before this point.
            return WaitingCustomerOrders::Kept(answer->Orders.value_or(QList<IapiProductOrderDto>()),
                                               received);
        };
    }

    // Owned for the life of this object, as the choice between it and the API is made anew at each
    // request.
    std::unique_ptr<IGoodsReceiptWindows> standIn_;
    std::function<SalesScreenContext()> context_;
    std::function<TReceiptPrinter*()> receiptPrinter_;
    // Handed to windows by reference or address, so this object has to outlive the windows it has
    // made.
    NoHandheldConnections noHandheld_;
};

} // namespace

void BindGoodsReceipt(MainWindowParts& parts, std::function<TReceiptPrinter*()> receiptPrinter)
{
    parts.goodsReceiptWindows = [receiptPrinter](std::unique_ptr<IGoodsReceiptWindows> standIn,
                                                 std::function<SalesScreenContext()> context) {
        return std::unique_ptr<IGoodsReceiptWindows>(std::make_unique<ProgramGoodsReceiptWindows>(
            std::move(standIn), std::move(context), receiptPrinter));
    };
}
