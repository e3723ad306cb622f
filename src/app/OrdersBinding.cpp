#include "app/OrdersBinding.h"

#include "app/EmployeeWindowDialogs.h"
#include "backoffice/client/ApiWrapper.h"
#include "customers/NySMSDlg.h"
#include "devices/FrmSigPlus.h"
#include "devices/Hardware.h"
#include "devices/TillHardware.h"
#include "documents/PrintJob.h"
#include "frame/actionhandlers/OrderWindows.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"
#include "orders/Kundebestilling.h"
#include "orders/KundebestillingDlg.h"
#include "orders/KundeOrdreUtleveringDlg.h"
#include "orders/LocalOrderCustomer.h"
#include "orders/LumoraOrdre.h"
#include "orders/LumoraOrdreAPI.h"
#include "orders/LumoraOrdreFinnDlg.h"
#include "orders/ShopCurrencyUnits.h"
#include "orders/ShopInShopOrderPayment.h"
#include "orders/ShopInShopPrepareDlg.h"
#include "orders/WidgetCustomerOrderEditorDialogs.h"
#include "sales/lookup/ProductSearchOpener.h"
#include "sales/ShopCatalogue.h"

namespace {

// What a customer-order editor prices from and opens; freed with its window.
class CustomerOrderEditorServices final : public QObject
{
public:
    // A QObject so that the editor can own it as a child. The catalogue and the dialogs are plain
    // members, because the editor refers to them directly and their addresses must stay the same
    // while it lives.
    CustomerOrderEditorServices(db::Connection& shop, const IniAccess& ini, Prompter& prompter,
                                WidgetCustomerOrderEditorDialogs::ProductSearch search)
        : catalogue(shop)
        , dialogs(ini, prompter, std::move(search))
    {}

    ShopCatalogue catalogue;
    WidgetCustomerOrderEditorDialogs dialogs;
};

// Null when the main window's hardware is not a TillHardware, and possibly also when it is one;
// callers have to test the result.
THardware* tillDevices(TfrmMain& window)
{
    auto* till = dynamic_cast<TillHardware*>(&window.Hardware());
    return till ? till->Devices() : nullptr;
}

// The editor over the shop database and the back office, its clerk logging in at the main window's login.
std::unique_ptr<TfrmKundebestilling> customerOrderEditor(TfrmMain& window, TapiWrapper& api,
                                                         Prompter& prompter, const Clock& clock,
                                                         const db::Rows& settings, QWidget* parent)
{
    // Needs a data module. CreateLumoraOrdreAPI sets the editor up only after it has got the API
    // from one.
    db::Connection& shop = window.DataModule()->adoMain();
    CustomerOrderEditorSettings editorSettings = CustomerOrderEditorSettings::read(window.Configuration());
    // Read for each editor, so a gift card product made active or inactive counts from the next
    // editor on.
    const db::Rows giftCards =
        shop.query(QStringLiteral("SELECT Gav_Va_Id FROM GavekortVare WHERE Gav_Aktiv = 1"));
    for (int row = 0; row < giftCards.size(); ++row)
        editorSettings.giftCards << giftCards.value(row, 0).toString().trimmed();
    // Reads the first settings row. The row comes from the query in CreateLumoraOrdreAPI, so a
    // column asked for here has to be selected there too.
    const auto setting = [&settings](const char* name) {
        return settings.value(0, QString::fromLatin1(name)).toString().trimmed();
    };
    editorSettings.IN_SMARTKORT_VA_ID = setting("IN_SMARTKORT_VA_ID");
    editorSettings.IN_MIFARE_VA_ID = setting("IN_MIFARE_VA_ID");
    editorSettings.IN_ZAZUDEDI_RABATT_VA_ID = setting("IN_ZAZUDEDI_RABATT_VA_ID");
    TdmMainForm* dataModule = window.DataModule();
    const QString IN_AVDNR = setting("IN_AVDNR");
    // Made on the heap before the editor, since the editor's parts refer to its members and those
    // may not move when ownership changes hands. IN_AVDNR is copied into the search callback,
    // because the settings are only a parameter of this call while the search runs later.
    auto services = std::make_unique<CustomerOrderEditorServices>(
        shop, window.Configuration(), prompter,
        [&window, &api, &prompter, &shop, dataModule, IN_AVDNR](int Ku_Id, QWidget* over) {
            const IniAccess& ini = window.Configuration();
            // The inner lambda may capture locals by reference because the opener is itself a
            // local, used and destroyed within this one search.
            ProductSearchOpener opener(
                [&, IN_AVDNR] {
                    // Put together when the opener asks for it, so the search settings are those
                    // of the moment and not of the editor's creation.
                    ProductSearchServices search{shop, ProductSearchSettings::read(ini)};
                    search.prompter = &prompter;
                    search.programFolder = ProgramFolder::path();
                    search.avdNr = IN_AVDNR;
                    search.floatFormat = MainWindowLink::floatFormat();
                    search.productItems = [&api](const IapiProductItemRequestDto& request) {
                        return api.Product().BeginGetProductItems(request)->WaitForResultWithDialog();
                    };
                    search.LumoraInternetOrderStockControl = ini.ReadBool(
                        QStringLiteral("General"), QStringLiteral("LumoraInternetOrderStockControl"), false);
                    return search;
                },
                [dataModule] { return dataModule->IsLumoraApiAvailable(); });
            return opener.OpenForSale(Ku_Id, true, over);
        });
    // The parts refer to the catalogue and the dialogs inside the services, so the services have
    // to live as long as the editor built from these parts.
    CustomerOrderEditorParts parts{
        api.ProductOrder(), services->catalogue,
        editorSettings,     services->dialogs,
        prompter,           clock,
        QLocale(),          [dataModule] { return dataModule->IsLumoraApiAvailable(); }};
    auto editor = std::make_unique<TfrmKundebestilling>(
        parts,
        [&window](int level, const QString& defaultId) -> std::optional<CustomerOrderClerk> {
            // Logs in here and not through mainWindowLogin, because the editor needs
            // CurrentAn_Maks_Rabatt besides the clerk's id and name, and mainWindowLogin hands
            // back just those two.
            TfrmLogin login(window.LoginWindowServices(), &window);
            if (!login.Login(level, defaultId))
                return std::nullopt;
            return CustomerOrderClerk{login.CurrentAn_Id(), login.CurrentAn_Navn(),
                                      login.CurrentAn_Maks_Rabatt()};
        },
        parent);
    // The dialogs are among the parts the editor is built from, so they exist before it and can be
    // told of it only now.
    services->dialogs.setParent(editor.get());
    // Ownership passes from the smart pointer to the editor. Qt deletes children in the base
    // class's destructor, after the editor's own members are gone, so what the editor refers to
    // stays valid until then.
    services.release()->setParent(editor.get());
    return editor;
}

// The order windows of the main window: the list over the API, and the older one on the back office's
// database.
class MainWindowOrderWindows final : public IOrderWindows
{
public:
    MainWindowOrderWindows(TfrmMain& window, Prompter& prompter, const Clock& clock,
                           std::unique_ptr<IOrderWindows> standIn)
        : window_(window)
        , prompter_(prompter)
        , clock_(clock)
        , standIn_(std::move(standIn))
    {}

    IEmployeeWindow* CreateLumoraOrdre() override
    {
        TdmMainForm* dataModule = window_.DataModule();
        // This list works on the back office's database and needs no API, so the data module is
        // the one condition for opening it.
        if (!dataModule)
            return standIn_->CreateLumoraOrdre();
        const db::Rows settings = dataModule->adoMain().query(
            QStringLiteral("SELECT IN_AVDNR, IN_KASSENR, IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, IN_ORGNR, "
                           "IN_TELEFON FROM INNSTILLINGER"));
        // Gives the value as stored. IN_AVDNR and IN_KASSENR are trimmed where they are passed to
        // the list, while slipParts takes its values untrimmed.
        const auto setting = [&settings](const char* name) {
            return settings.value(0, QString::fromLatin1(name)).toString();
        };
        TfrmMain& window = window_;
        const QString IN_AVDNR = setting("IN_AVDNR").trimmed();
        // Several callbacks hold this object or the main window, so both have to outlive the order
        // window, which is moved the whole pack.
        LumoraOrdreParts parts{
            window.Configuration(),
            clock_,
            prompter_,
            BackOfficeDatabase::FromProgramFolder(),
            IN_AVDNR,
            setting("IN_KASSENR").trimmed(),
            EmployeeWindowDialogs::mainWindowLogin(window),
            slipParts(window, setting),
            receiptPrinter(window),
            [this](QWidget* over, const QString& phone) -> std::optional<std::pair<QString, QString>> {
                // Without the back office's API there is nothing to check the number
                // against or to take templates from.
                TfrmNySMSDlg composer(
                    prompter_, [](int, const QStringList*) { return QList<SmsTemplate>(); }, over);
                // The number and the text are read from the composer only after it was accepted; a
                // cancelled message gives nothing, so the list can tell it from an empty one.
                if (!composer.Execute(phone, QString(), -1, nullptr))
                    return std::nullopt;
                return std::make_pair(composer.PhoneNumber(), composer.SmsMessage());
            },
            parcelFinder(IN_AVDNR)};
        return new TfrmLumoraOrdre(std::move(parts), &window_);
    }

    ILumoraOrdreAPIWindow* CreateLumoraOrdreAPI() override
    {
        TdmMainForm* dataModule = window_.DataModule();
        auto* api = dataModule ? dynamic_cast<TapiWrapper*>(dataModule->Api()) : nullptr;
        if (!api)
            return standIn_->CreateLumoraOrdreAPI();
        db::Connection& shop = dataModule->adoMain();
        // Selects four columns more than the older list does: IN_BETALING_VA_ID goes to the sale
        // parts below, and the other three are read by customerOrderEditor from the copy of this
        // row.
        const db::Rows settings = shop.query(
            QStringLiteral("SELECT IN_AVDNR, IN_KASSENR, IN_NAVN, IN_ADR1, IN_ADR2, IN_ADR3, "
                           "IN_ORGNR, IN_TELEFON, IN_BETALING_VA_ID, IN_SMARTKORT_VA_ID, IN_MIFARE_VA_ID, "
                           "IN_ZAZUDEDI_RABATT_VA_ID FROM INNSTILLINGER"));
        const auto setting = [&settings](const char* name) {
            return settings.value(0, QString::fromLatin1(name)).toString();
        };
        TfrmMain& window = window_;
        // Values from the settings row are fixed for the life of the window. The customer id and
        // the API's settings are passed as functions instead, so the window gets the current ones
        // at each question.
        LumoraOrdreAPIParts parts{
            api->ProductOrder(),
            api->ProductOrderHistory(),
            window.Configuration(),
            clock_,
            prompter_,
            setting("IN_AVDNR").trimmed(),
            setting("IN_KASSENR").trimmed(),
            [api] { return api->PosInternalCustomerId(); },
            [api] { return api->LumoraSettings(); },
            [units = ShopCurrencyUnits(shop)](const QString& currencyId) { return units.UnitOf(currencyId); },
            EmployeeWindowDialogs::mainWindowLogin(window),
            [this] { TellUnavailable(prompter_); },
            QLocale(),
            slipParts(window, setting),
            receiptPrinter(window),
            OrdersIntoSaleParts{
                [&window](const QString& An_Id, const QString& An_Navn, bool orderPaymentMode) {
                    // The clerk is named by the caller here; the next callback is for a sale
                    // without a named clerk.
                    return window.NewOrder(An_Id, An_Navn, false, false, orderPaymentMode);
                },
                [&window](bool orderPaymentMode) {
                    // The identity is asked for at the call, so the sale goes to whoever is the
                    // main window's current clerk then, not to the one who opened the list.
                    const TIdentityItem& employee = window.Identity().CurrentIdentityItem();
                    return window.NewOrder(employee.An_Id(), employee.An_Navn(), false, false,
                                           orderPaymentMode);
                },
                [&window] { return window.GetInvisibleOrder(); },
                [&shop](int Ku_Id, const QString& Ku_Navn) { LocalOrderCustomer(shop).Save(Ku_Id, Ku_Navn); },
                setting("IN_BETALING_VA_ID").trimmed()}};
        // The settings are captured by value, since the local row is gone by the time the window
        // asks for an editor.
        parts.customerOrderEditor = [&window, api, this, settings](QWidget* parent) {
            return customerOrderEditor(window, *api, prompter_, clock_, settings, parent);
        };
        // The return type is written out to keep this a reference; a lambda left to deduce it
        // would return a copy.
        parts.lumoraSMS = [&window]() -> TLumoraSMS& { return window.LumoraSMS(); };
        parts.deliveries = &api->ProductOrderDelivery();
        parts.findParcel = parcelFinder(setting("IN_AVDNR").trimmed());
        // Slips and print function are copied out of the parts here, because the parts are moved
        // into the window below and this callback needs its own afterwards.
        parts.customerHandOut = [this, api, slips = parts.slips, print = parts.printSlip](
                                    QWidget* over, int Or_Id, const QString& An_Id, const QString& An_Navn) {
            return handOutCustomerOrder(*api, slips, print, over, Or_Id, An_Id, An_Navn);
        };
        // Left empty when there are no such pages, so the window can see from the function itself
        // that there is no timeline. The pages are looked up again at each call, because they may
        // have gone since.
        if (window.StravikRetail())
            parts.displayTimeline = [&window](int Or_Id) {
                if (TStravikRetail* pages = window.StravikRetail())
                    pages->OrderDisplayTimeline(Or_Id);
            };
        return new TfrmLumoraOrdreAPI(std::move(parts), &window_);
    }

private:
    // The slips' shop and templates, and the customer's signature taken for this hand-out only.
    template <class Setting> static OrderSlipParts slipParts(TfrmMain& window, const Setting& setting)
    {
        // The caller's settings lambda supplies the shop's lines, so its query has to select all
        // seven columns named here. The signature fields start neutral and are filled in below
        // from the configuration.
        OrderSlipParts slips{{setting("IN_NAVN"), setting("IN_ADR1"), setting("IN_ADR2"), setting("IN_ADR3"),
                              setting("IN_ORGNR"), setting("IN_TELEFON"), setting("IN_KASSENR")},
                             ProgramFolder::filePath(QStringLiteral("Report")),
                             {},
                             {},
                             QLocale(),
                             false,
                             {},
                             0};
        const IniAccess& ini = window.Configuration();
        slips.signaturePadEnabled =
            ini.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false);
        slips.signaturePrintWidth =
            ini.ReadInteger(QStringLiteral("Printer"), QStringLiteral("SignaturePrintWidth"), 0);
        // The answer is a file path, or an empty string when the result is -1 and there is no
        // signature to print. For order 512 the text shown is "Utlevering av ordre 512". The path
        // is the same for all orders, so it says nothing about which order a signature belongs to.
        slips.captureSignature = [&window](int Or_Id) {
            const qint64 signature =
                window.GetAndSaveAndLinkSignature(sitCustomerSignedInternetDelivery, Or_Id,
                                                  QStringLiteral("Utlevering av ordre %1").arg(Or_Id), true);
            return signature == -1 ? QString() : ProgramFolder::filePath(QStringLiteral("signature.jpg"));
        };
        return slips;
    }

    static std::function<void(const PrintJob&)> receiptPrinter(TfrmMain& window)
    {
        return [&window](const PrintJob& job) {
            // Devices and printer are looked up for each job and not when the list opens. Without
            // a printer the job is dropped and the caller is not told, as the function returns
            // nothing.
            THardware* devices = tillDevices(window);
            if (TReceiptPrinter* printer = devices ? devices->ReceiptPrinter() : nullptr)
                job.playOn(*printer);
        };
    }

    // "Finn pakke" over either order list, on the back office's database.
    std::function<bool(QWidget*)> parcelFinder(const QString& IN_AVDNR)
    {
        // The database object and the dialog are made anew for each search. IN_AVDNR is copied in,
        // but this object is held by pointer for its prompter, so it has to outlive the lists that
        // keep the function.
        return [this, IN_AVDNR](QWidget* over) {
            TfrmLumoraOrdreFinnDlg finder(BackOfficeDatabase::FromProgramFolder(), IN_AVDNR, prompter_, over);
            return finder.Execute();
        };
    }

    // The hand-out dialog of a customer order, over the order list and of its size.
    bool handOutCustomerOrder(TapiWrapper& api, const OrderSlipParts& slips,
                              const std::function<void(const PrintJob&)>& print, QWidget* over, int Or_Id,
                              const QString& An_Id, const QString& An_Navn)
    {
        // Runs the dialog to its end within this call, so the pointers and references captured
        // below need to hold only that long. The data module has to be there; the API passed in
        // was obtained from it when the list was opened.
        TfrmMain& window = window_;
        const IniAccess& ini = window.Configuration();
        TdmMainForm* dataModule = window.DataModule();
        const QString General = QStringLiteral("General");
        CustomerOrderHandOutParts parts{api.ProductOrder(), api.ProductOrderDelivery(), prompter_, clock_,
                                        QLocale()};
        parts.IgnoreEan13DeCoding = ini.ReadBool(General, QStringLiteral("IgnoreEan13DeCoding"), false);
        parts.EnableCreateInvoice = ini.ReadBool(General, QStringLiteral("EnableCreateInvoice"), false);
        parts.EnablePrintInvoice = ini.ReadBool(General, QStringLiteral("EnablePrintInvoice"), false);
        parts.signaturePadEnabled =
            ini.ReadBool(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), false);
        parts.productExists = [dataModule](const QString& Va_Id) { return dataModule->VareExists(Va_Id); };
        parts.productOfAlias = [dataModule](const QString& alias) {
            return dataModule->GetVa_IdFromVareAlias(alias);
        };
        parts.captureSignature = [&window](const QString& title, const QString& prompt, const QString& file) {
            // With a signature pad of another class the answer is an empty string, the same type
            // of answer the pad itself gives, so the dialog needs no separate case.
            auto* pad = dynamic_cast<TfrmSigPlus*>(&window.SignaturePad());
            return pad ? pad->GetDigitalSignature(title, prompt, file) : QString();
        };
        // A different file from the signature.jpg that slipParts names, so the two ways of taking
        // a signature do not share one picture.
        parts.signatureFile = ProgramFolder::filePath(QStringLiteral("signature_delivery.jpg"));
        // The copy made when the list was opened, so the hand-out prints with the same shop lines
        // as the list.
        parts.slips = slips;
        parts.printSlip = print;
        parts.shop = &dataModule->adoMain();
        TfrmKundeOrdreUtleveringDlg dialog(std::move(parts), over);
        if (over)
            dialog.setGeometry(over->geometry());
        return dialog.Execute(Or_Id, An_Id, An_Navn);
    }

    // Not owned. The order windows keep callbacks that reach these through this object or
    // directly, so they have to stay valid as long as such a window is open.
    TfrmMain& window_;
    Prompter& prompter_;
    const Clock& clock_;
    // Kept for the life of this object, because the data module and the API are tested at each
    // opening and either may be missing.
    std::unique_ptr<IOrderWindows> standIn_;
};

// "Kundebest.": the chooser over the main window.
class MainWindowCustomerOrderChooser final : public ICustomerOrderChooser
{
public:
    TSelectedCustomerOrderOption Execute() override
    {
        // The main window is looked up at the call, so the chooser object can be bound before
        // there is a window.
        TfrmKundebestillingDlg chooser(MainWindowLink::window());
        return chooser.Execute();
    }
};

// Message 8C01: the new shop-in-shop order's payment, waited for behind the prepare dialog.
void startShopInShopPayment(Prompter& prompter, qint64 orderNumber)
{
    // Each step passes null on to the next, so a missing window, data module or API ends in the
    // one exception below. Its text names the order, because the order has been registered even
    // though its payment cannot start.
    auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
    TdmMainForm* dataModule = window ? window->DataModule() : nullptr;
    auto* api = dataModule ? dynamic_cast<TapiWrapper*>(dataModule->Api()) : nullptr;
    if (!api)
        throw Exception(
            QStringLiteral("Det er registrert en ny ordre (%1), men Lumora.API er ikke tilgjengelig. "
                           "Du kan derfor ikke registrere betaling på denne ordren nå")
                .arg(orderNumber));
    // The first function counts the open orders without the invisible one: with three orders of
    // which one is invisible it gives 3 - 1 = 2, and with no invisible order the count is used as
    // it is.
    ShopInShopOrderPaymentParts parts{
        [window] { return window->GetOrderCount() - (window->GetInvisibleOrder() ? 1 : 0); },
        [dataModule] { return dataModule->IsLumoraApiAvailable(); },
        [api, window, &prompter](int orderId) {
            // The dialog fetches the order through the function it is given, so it can ask more
            // than once while it waits for the order to be ready.
            TfrmShopInShopPrepareDlg wait(
                [api](int id) {
                    auto request = std::make_shared<TapiProductOrderQueryRequest>();
                    request->ProductOrderId = id;
                    request->IncludeOrderLines = true;
                    const IapiProductOrderQueryResponse reply =
                        api->ProductOrder().BeginQuery(request)->WaitForResultWithDialog();
                    // A missing reply and a reply without a list both become an empty list, so the
                    // dialog sees "no order yet" and not an error.
                    return reply && reply->Orders ? *reply->Orders : QList<IapiProductOrderDto>();
                },
                prompter, window);
            wait.setWindowTitle(QStringLiteral("Betaling av kundeordre"));
            wait.SetConfirmCancel(true);
            wait.SetMessage(QStringLiteral("Klargjør ordre for betaling..."));
            return wait.Execute(orderId);
        },
        [window] { return window->GetInvisibleOrder(); },
        [window] {
            // As in the order list, the sale goes to the current clerk. The last argument is the
            // one called orderPaymentMode there; here it is fixed to true, since the sale is
            // opened to take payment.
            const TIdentityItem& employee = window->Identity().CurrentIdentityItem();
            return window->NewOrder(employee.An_Id(), employee.An_Navn(), false, false, true);
        }};
    // The order number arrives with 64 bits but is handled as an int from here on, so it has to
    // fit into one.
    ShopInShopOrderPayment(std::move(parts), prompter).StartShopInShopOrderPayment(int(orderNumber));
}

} // namespace

void BindOrderWindows(MainWindowParts& parts, Prompter& prompter, const Clock& clock)
{
    // Posted, so nothing may leave: a refusal is shown as the main window shows its errors.
    parts.shopInShopPayment = [&prompter](qint64 orderNumber) {
        // EAbort is caught first and ends quietly, before the handlers that show a message.
        // Exception carries its own text, while the text of a standard exception is read as UTF-8.
        try {
            startShopInShopPayment(prompter, orderNumber);
        } catch (const EAbort&) {
        } catch (const Exception& error) {
            prompter.showMessage(error.message(), TMsgDlgType::mtError);
        } catch (const std::exception& error) {
            prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
        }
    };
    parts.customerOrderChooser = std::make_unique<MainWindowCustomerOrderChooser>();
    // Prompter and clock are kept by reference in the parts and in the objects made here, so both
    // have to outlive them.
    parts.orderWindows = [&prompter, &clock](std::unique_ptr<IOrderWindows> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        return std::unique_ptr<IOrderWindows>(
            std::make_unique<MainWindowOrderWindows>(*window, prompter, clock, std::move(standIn)));
    };
}
