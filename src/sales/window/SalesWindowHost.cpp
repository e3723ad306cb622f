/*
 * Builds the program's sales windows and lets the main window's rules work with them through small
 * interfaces. CreateSalesScreen takes one context, makes the dialogs, fiscal rules and optional
 * provider windows, and gathers them in SalesScreenParts as references, raw pointers and closures.
 * The owners of the dialogs and fiscal rules then move into a SalesWindow, which forwards
 * interface calls to its screen. Settings are mostly copied when the window opens, while the
 * receipt printer is looked up again for each job. Several closures and pointers lead back into
 * the host, so it must outlive its windows.
 */
#include "sales/window/SalesWindowHost.h"

#include "backoffice/client/ApiWrapper.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "documents/PrintJob.h"
#include "fiscal/SigningKey.h"
#include "frame/actions/SaleOrderEntry.h"
#include "frame/config/IniAccess.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/MifareCardWindow.h"
#include "frame/sidewindows/NewOrderSound.h"
#include "orders/BetalLumoraOrdre.h"
#include "orders/OpprettBongFraLumoraOrdre.h"
#include "orders/ProgramDeliveryDialog.h"
#include "payment/BetalingWindow.h"
#include "sales/dialogs/VareIkkeFunnetListe.h"
#include "sales/window/ProgramCustomerSearch.h"
#include "sales/window/ProgramLoyalty.h"
#include "sales/window/ProgramPluPanel.h"
#include "sales/window/ReturnWindows.h"
#include "sales/window/SaleComplaint.h"
#include "sales/window/SaleFiscalRules.h"
#include "sales/window/SalePurseCard.h"
#include "sales/window/TaxFreeWindows.h"
#include "sales/window/TfrmOrdre.h"
#include "sales/window/TillProductSearch.h"
#include "sales/window/WidgetSalesDialogs.h"
#include "sales/window/WidgetTenderWindows.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {

// The login window and the employee the main window holds.
class MainWindowSaleLogin final : public ISaleLogin
{
public:
    explicit MainWindowSaleLogin(SalesScreenContext context)
        : context_(std::move(context))
    {}

    // Gives the clerk's identity back to the caller and does not write it to context_.employee
    // itself. A login that is refused or given up comes back as nullopt, so the caller must test
    // the result before it reads a field.
    std::optional<ClerkIdentity> AskLogin(const QString& proposedAn_Id) override
    {
        TfrmLogin window(context_.login, context_.mainWindow);
        if (!window.Login(0, proposedAn_Id))
            return std::nullopt;
        ClerkIdentity clerk;
        clerk.An_Id = window.CurrentAn_Id();
        clerk.An_Navn = window.CurrentAn_Navn();
        clerk.An_Maks_Rabatt = window.CurrentAn_Maks_Rabatt();
        clerk.An_Nivaa = window.CurrentAn_Nivaa();
        clerk.simpleLogin = window.AuthenticateUserThroughApi();
        return clerk;
    }
    // Reads the main window's employee without asking anybody. simpleLogin keeps its default here,
    // as only AskLogin has a login window to take it from.
    std::optional<ClerkIdentity> LoggedInEmployee() const override
    {
        const TIdentityItem& item = context_.employee.CurrentIdentityItem();
        if (!item.IsLoggedIn())
            return std::nullopt;
        ClerkIdentity clerk;
        clerk.An_Id = item.An_Id();
        clerk.An_Navn = item.An_Navn();
        clerk.An_Maks_Rabatt = item.An_Maks_Rabatt();
        clerk.An_Nivaa = item.An_Nivaa();
        return clerk;
    }
    int AutoLogoutMilliSeconds() const override
    {
        // Read at each call rather than kept; a missing key gives 0.
        return context_.ini.ReadInteger(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                                        0);
    }
    QDateTime LastLogoutTime() const override { return context_.lastLogoutTime; }
    void Logout() override
    {
        // Logging out also empties the last logout time: a null QDateTime goes through the same
        // setter that SetLastLogoutTimeNow uses to stamp the current moment.
        context_.employee.Logout();
        setLastLogoutTime(QDateTime());
    }
    void TouchActivity() override
    {
        // With nobody logged in the activity time stays as it was, so touches on an idle till
        // leave no trace on the employee.
        if (context_.employee.IsLoggedIn())
            context_.employee.SetLastActivityTime(context_.clock.now());
    }
    void SetLastLogoutTimeNow() override { setLastLogoutTime(context_.clock.now()); }

private:
    // The one place that changes the time. It is written to this object's context first, so
    // LastLogoutTime gives the new value at once, and then passed on through the callback if the
    // main window supplied one.
    void setLastLogoutTime(const QDateTime& moment)
    {
        context_.lastLogoutTime = moment;
        if (context_.setLastLogoutTime)
            context_.setLastLogoutTime(moment);
    }

    // Held by value, as it stood when the window was made; the closures and references inside
    // still lead to the main window's own objects.
    SalesScreenContext context_;
};

// The window's dialogs and fiscal rules, a base of the window so that they outlive its rules and widgets.
struct SalesWindowDialogs
{
    std::unique_ptr<WidgetSalesDialogs> dialogs;
    // Declared before fiscal, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the fiscal rules go first.
    std::unique_ptr<ReceiptPrinterDrawer> drawer;
    std::unique_ptr<SaleFiscalRules> fiscal;
    std::unique_ptr<WidgetTenderWindows> tenderWindows;
    std::unique_ptr<ITaxFreeWindows> taxFree;
    std::unique_ptr<IReturnWindows> returns;
    std::unique_ptr<IDeliveryDialog> delivery;
    std::unique_ptr<ISaleComplaint> complaint;
};

// A sales window as the main window's rules see it.
class SalesWindow final : private SalesWindowDialogs,
                          public TfrmOrdre,
                          public ISalesScreen,
                          public IMifareCardSale,
                          public SalePurseCard,
                          private ISaleOrderEntry
{
public:
    // Bases are built in the order of the class head, whatever the order written here. TfrmOrdre
    // therefore has its screen before SalePurseCard asks for it, and the dialogs exist before
    // both. Moving a base in the class head would change that.
    SalesWindow(SalesWindowDialogs windowDialogs, std::unique_ptr<SalesScreen> screen,
                std::unique_ptr<ISaleLogin> login)
        : SalesWindowDialogs(std::move(windowDialogs))
        , TfrmOrdre(std::move(screen))
        , SalePurseCard(TfrmOrdre::screen(), [this](const QString& text) { ShowCardBalance(text); })
        , login_(std::move(login))
    {
        // The dialogs were made before there was a window, so they learn their parent and the
        // receipt head only here. The head is passed by address: the dialogs read the live receipt
        // of this window, not a copy.
        dialogs->setParentWindow(this);
        dialogs->setReceiptHead(&TfrmOrdre::screen().ordre().memOrdre);
    }

    QString Name() const override { return objectName(); }
    bool IsVisible() const override { return isVisible(); }
    void Show() override
    {
        // raise and activateWindow matter for a window that is already visible but lies behind
        // others; show alone would leave it there.
        show();
        raise();
        activateWindow();
    }
    void SetLumoraInternetOrderPaymentMode(bool on) override
    {
        screen().SetLumoraInternetOrderPaymentMode(on);
    }
    bool ParkActionVisible() const override
    {
        // The answer comes from the action's enabled flag. The const_cast here and in the other
        // const methods serves only to reach screen().
        return const_cast<SalesWindow*>(this)->screen().actions()[QStringLiteral("actiParkOrder")].enabled;
    }
    void Park() override { screen().Park(); }
    void SetReadyForScan() override { TfrmOrdre::SetReadyForScan(); }
    void SetReceiptHead(const ReceiptHeadValues& values) override
    {
        db::MemTable& head = screen().ordre().memOrdre;
        // One edit and one post enclose all the fields, so the row is posted once however many
        // values come in. An empty set still goes through edit and post.
        head.edit();
        for (const auto& [field, value] : values)
            head.setValue(field, value);
        head.post();
    }
    void ResumeShopInShopOrder(int Lumora_Or_Id) override { screen().ResumeShopInShopOrder(Lumora_Or_Id); }
    void TakeStoppedPayout(qint64 Ub_Bt_Id, qint64 Or_Id) override
    {
        screen().TakeStoppedPayout(Ub_Bt_Id, Or_Id);
    }
    db::MemTable& ReceiptHead() override { return screen().ordre().memOrdre; }
    void MifareCustomerChanged(const QString& cardNumber) override
    {
        screen().MifareCustomerChanged(cardNumber);
    }
    bool PaymentTakesNewTotal() override { return screen().PaymentTakesNewTotal(); }
    // ISaleOrderEntry is a private base, so code outside the class cannot convert a SalesWindow to
    // it; this method is the way in.
    ISaleOrderEntry* OrderEntry() override { return this; }

    // ---- ISaleOrderEntry ----
    bool HasLines() const override
    {
        return !const_cast<SalesWindow*>(this)->screen().ordre().memOrdrelinje.isEmpty();
    }
    bool HasLoggedIn() const override
    {
        return const_cast<SalesWindow*>(this)->screen().clerk().HasLoggedIn();
    }
    bool FormDisplaySuccess() const override
    {
        return const_cast<SalesWindow*>(this)->screen().fFormDisplaySuccess;
    }
    void SetLumoraInternetOrderPaymentOnly(bool on) override
    {
        screen().SetLumoraInternetOrderPaymentOnly(on);
    }
    QVariant ReceiptHeadValue(const QString& field) const override
    {
        return const_cast<SalesWindow*>(this)->screen().ordre().memOrdre.value(field);
    }
    void AppendLine(const ReceiptHeadValues& values) override { screen().AppendLineFromOrder(values); }
    std::optional<Money> GetVeilPris(const QString& Va_Id) override { return screen().GetVeilPris(Va_Id); }
    std::optional<Money> GetGjeldendePris(const QString& Va_Id) override
    {
        return screen().GetGjeldendePris(Va_Id);
    }
    void AddHandheldLine(const QString& Va_Id, Quantity Antall) override
    {
        screen().AddHandheldLine(Va_Id, Antall);
    }
    // QWidget::close sends a close event first, and a window that ignores the event stays open.
    // The caller can't take it for granted that the sale is gone.
    void CloseSale() override { close(); }

private:
    std::unique_ptr<ISaleLogin> login_;
};

// Copies the shop's texts as settingsRow gives them, without trimming. An open window keeps these
// values if the settings change later.
ShopTexts shopTexts(const SalesScreenContext& c)
{
    ShopTexts shop;
    shop.IN_NAVN = c.settingsRow(QStringLiteral("IN_NAVN"));
    shop.IN_ADR1 = c.settingsRow(QStringLiteral("IN_ADR1"));
    shop.IN_ADR2 = c.settingsRow(QStringLiteral("IN_ADR2"));
    shop.IN_ORGNR = c.settingsRow(QStringLiteral("IN_ORGNR"));
    shop.IN_TELEFON = c.settingsRow(QStringLiteral("IN_TELEFON"));
    shop.IN_VU_ID = c.settingsRow(QStringLiteral("IN_VU_ID"));
    shop.IN_AVDNR = c.settingsRow(QStringLiteral("IN_AVDNR"));
    shop.IN_KASSENR = c.settingsRow(QStringLiteral("IN_KASSENR"));
    shop.IN_BETALING_VA_ID = c.settingsRow(QStringLiteral("IN_BETALING_VA_ID"));
    shop.IN_LA_ID = c.settingsRow(QStringLiteral("IN_LA_ID"));
    return shop;
}

// The back office as the main window holds it: the REST API once the connection opened it, the database of
// Lumora.UDL, the logs.
SalesScreenLinks salesLinks(const SalesScreenContext& c)
{
    SalesScreenLinks links;
    // A null c.api and a facade of another type both give a null wrapper here. links.api and
    // lumoraSettings then stay unset, while apiFacade still carries whatever c.api is.
    const auto* wrapper = dynamic_cast<const TapiWrapper*>(c.api);
    // A base URL of blanks counts as none: "  " trims to an empty text and links.api stays unset.
    // Code that uses links.api must test it first.
    if (wrapper && !wrapper->ClientSettings().BaseUrl.trimmed().isEmpty())
        links.api = wrapper->ClientSettings();
    links.apiFacade = c.api;
    // The settings are fetched when the closure is called, so a sale sees the latest known ones.
    // The closure holds the bare wrapper pointer, which has to stay valid as long as the window
    // does.
    if (wrapper)
        links.lumoraSettings = [wrapper] { return wrapper->LastKnownLumoraSettings(); };
    links.log = [](const QString& line) { Logger().LogError(line); };
    links.textLog = c.textLog;
    links.logLevel = c.ini.ReadInteger(QStringLiteral("Debug"), QStringLiteral("LogLevel"), 0);
    // The product number is read now and kept, while the back office database is looked up anew at
    // each call. The payment window lives only for the call, so addLine needs to be valid no
    // longer than that.
    links.payBackOfficeOrders = [&prompter = c.prompter,
                                 product = c.settingsRow(QStringLiteral("IN_BETALING_VA_ID")),
                                 parent = c.mainWindow](Money priceWarningLevel, const auto& addLine) {
        TfrmBetalLumoraOrdre window({BackOfficeDatabase::FromProgramFolder(), prompter, product.trimmed(),
                                     priceWarningLevel, QLocale()},
                                    parent);
        return window.Execute(addLine);
    };
    return links;
}

// Finds the action by its object name anywhere below the main window. Renaming the action there
// compiles without complaint but takes copy printing away from the sales windows, since callers
// treat null as no such action.
QAction* mainWindowCopyPrint(const SalesScreenContext& c)
{
    return c.mainWindow ? c.mainWindow->findChild<QAction*>(QStringLiteral("aciPrintCopy")) : nullptr;
}

// What the rules need to know about the till, taken once when a window opens. An action shown or
// hidden in the main window afterwards does not change the flags of a window already open.
SalesScreenFacts facts(const SalesScreenContext& c)
{
    SalesScreenFacts f;
    f.restaurantMode = c.ini.ReadBool(QStringLiteral("General"), QStringLiteral("RestaurantMode"), false);
    f.timeRegistrationActive = c.timeRegistrationActive;
    f.Va_Id_Mask = c.Va_Id_Mask;
    // Without the action the flag keeps the default of SalesScreenFacts; the complaint action
    // below is handled the same way.
    if (const QAction* copy = mainWindowCopyPrint(c))
        f.copyPrintVisible = copy->isVisible();
    if (const QAction* complaint =
            c.mainWindow ? c.mainWindow->findChild<QAction*>(QStringLiteral("actiReklamasjon")) : nullptr)
        f.complaintActionVisible = complaint->isVisible();
    f.inventoryControlMode = c.inventoryControlMode;
    f.activeSurveyCount = c.activeSurveyCount;
    f.purseCardReader = c.purseCardReader;
    f.purseCardPort1 = c.purseCardPort1;
    f.purseCardPort2 = c.purseCardPort2;
    f.contactlessReader = c.contactlessReader;
    f.foreignCurrencyInUse = c.foreignCurrencyInUse;
    f.multipleVatRates = c.multipleVatRates;
    // Unlike the plain facts, the name is looked up at each call, through a connection captured by
    // reference.
    f.tenderName = [&connection = c.connection](int Bf_Id) {
        return Functions::GetBetalingformNavn(Bf_Id, connection);
    };
    return f;
}

CertificationSettings certificationSettings(const SalesScreenContext& c)
{
    CertificationSettings s;
    s.IN_KASSENR = c.settingsRow(QStringLiteral("IN_KASSENR"));
    s.IN_AVDNR = c.settingsRow(QStringLiteral("IN_AVDNR"));
    s.IN_ORGNR = c.settingsRow(QStringLiteral("IN_ORGNR"));
    s.IN_LA_ID = c.settingsRow(QStringLiteral("IN_LA_ID"));
    // An empty currency keeps the value CertificationSettings starts with. The other fields are
    // overwritten even when the row is empty.
    if (const QString currency = c.settingsRow(QStringLiteral("IN_VU_ID")); !currency.isEmpty())
        s.IN_VU_ID = currency;
    s.IN_NAVN = c.settingsRow(QStringLiteral("IN_NAVN"));
    return s;
}

SaleSettings saleSettings(const SalesScreenContext& c)
{
    // Must come first: read fills the whole struct from the ini file, and the shop's own rows are
    // then laid over it. Called later, it would wipe them out.
    SaleSettings s = SaleSettings::read(c.ini);
    s.IN_AVDNR = c.settingsRow(QStringLiteral("IN_AVDNR"));
    s.IN_KASSENR = c.settingsRow(QStringLiteral("IN_KASSENR"));
    s.IN_BETALING_VA_ID = c.settingsRow(QStringLiteral("IN_BETALING_VA_ID"));
    s.IN_SMARTKORT_VA_ID = c.settingsRow(QStringLiteral("IN_SMARTKORT_VA_ID"));
    s.IN_MIFARE_VA_ID = c.settingsRow(QStringLiteral("IN_MIFARE_VA_ID"));
    s.IN_ZAZUDEDI_RABATT_VA_ID = c.settingsRow(QStringLiteral("IN_ZAZUDEDI_RABATT_VA_ID"));
    s.IN_FAKTURAGEBYR_VA_ID = c.settingsRow(QStringLiteral("IN_FAKTURAGEBYR_VA_ID"));
    s.IN_BONUS_VA_ID = c.settingsRow(QStringLiteral("IN_BONUS_VA_ID"));
    // The product gift cards are sold under: the first active one, none when the shop has none.
    s.Gav_Va_Id = c.connection.query(QStringLiteral("SELECT Gav_Va_Id FROM GavekortVare WHERE Gav_Aktiv = 1"))
                      .first(QStringLiteral("Gav_Va_Id"))
                      .toString()
                      .trimmed();
    return s;
}

} // namespace

// The customer search is built from the member context_, as the parameter has already been moved
// from. This works because context_ is declared before customerSearch_ in the class.
SalesWindowHost::SalesWindowHost(Context context, std::function<TReceiptPrinter*()> printer,
                                 std::function<CardTerminals()> terminals)
    : context_(std::move(context))
    , printer_(std::move(printer))
    , terminals_(std::move(terminals))
    , customerSearch_(std::make_unique<ProgramCustomerSearch>(context_))
{}

// Defined here because the header only forward-declares ProgramCustomerSearch and ProgramPluPanel,
// and unique_ptr needs the complete types to delete them.
SalesWindowHost::~SalesWindowHost() = default;

// Null when no device function is set, when that function gives no hardware, or when the hardware
// has no second printer. Callers get one test for all three.
TReceiptPrinter* SalesWindowHost::secondReceiptPrinter() const
{
    THardware* devices = devices_ ? devices_() : nullptr;
    return devices ? devices->SecondReceiptPrinter() : nullptr;
}

// Call this before the first window opens. It replaces customerSearch_, and open windows hold the
// raw pointer of the one it destroys.
void SalesWindowHost::setLoyalty(std::shared_ptr<ProgramLoyalty> loyalty)
{
    loyalty_ = std::move(loyalty);
    customerSearch_ = std::make_unique<ProgramCustomerSearch>(context_, loyalty_);
}

// No list is kept that could go stale: the windows are picked from Qt's top-level widgets by type.
// Hidden ones are included, a closed one is found until it is deleted, and the order is Qt's, not
// that of opening.
QList<ISalesScreen*> SalesWindowHost::SalesScreens()
{
    QList<ISalesScreen*> screens;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<SalesWindow*>(widget))
            screens.append(window);
    return screens;
}

// Returns an open window or throws, never null. The order of the steps counts: the helpers come
// first because the parts point at them, then the parts, then the window that takes over both, and
// last the opening of the sale.
ISalesScreen* SalesWindowHost::CreateSalesScreen(const NewSalesScreen& settings)
{
    // Asked for once, so that the settings, facts and links of this window all come from the same
    // state.
    SalesScreenContext c = context_();
    SalesWindowDialogs owned;
    owned.dialogs = std::make_unique<WidgetSalesDialogs>(
        c.connection, c.ini, c.prompter, c.clock, [this](const PrintJob& job) {
            // The printer is fetched for each job, so one that is connected or replaced while the
            // window is open gets used. Without a printer the job is dropped.
            if (TReceiptPrinter* printer = printer_ ? printer_() : nullptr) {
                const auto print = TfrmVareIkkeFunnetListe::onReceiptPrinter(*printer);
                print(job);
            }
        });
    // The dialogs get a copy of the function. A later setDevices does not reach them, whereas
    // closures that go through this do follow it.
    owned.dialogs->setDevices(devices_);
    // Calls the context function at each opening instead of using c, so a product search works
    // with the state of that moment.
    owned.dialogs->setProductSearch(
        [context = context_, devices = devices_](const ProductSearchOpening& opening, QWidget* parent) {
            return TillProductSearch(context(), devices ? devices() : nullptr).OpenForSale(opening, parent);
        });
    // Made before the parts, which take a reference to it.
    auto login = std::make_unique<MainWindowSaleLogin>(c);
    SaveOrderSettings save;
    save.departmentNumber = c.settingsRow(QStringLiteral("IN_AVDNR"));
    save.tillNumber = c.settingsRow(QStringLiteral("IN_KASSENR"));
    save.signingKeyFile = SigningKey::KeyFileIn(c.ini);
    save.recoveryFolder = ProgramFolder::filePath(QStringLiteral("Log"));
    save.enableAutomaticReimbursement = PaymentSettings::read(c.ini).EnableAutomaticReimbursement;
    QWidget* mainWindow = c.mainWindow;
    owned.drawer = std::make_unique<ReceiptPrinterDrawer>([this] { return printer_ ? printer_() : nullptr; });
    // The cast gives null without an API or with a facade of another type, and the fiscal rules
    // are then made without a wrapper. The drawer is lent as a raw pointer; owned keeps it.
    owned.fiscal = std::make_unique<SaleFiscalRules>(
        certificationSettings(c), dynamic_cast<TapiWrapper*>(c.api), owned.drawer.get(), c.prompter);
    PaymentFlowSettings flow = PaymentFlowSettings::read(c.ini);
    // The context's value replaces the one read from the ini file. It is given to the fiscal rules
    // as well, so that payment and fiscal rules agree on whether the till takes cash.
    flow.CashLess = c.cashLess;
    flow.signingKeyFile = save.signingKeyFile;
    owned.fiscal->rules().CashLess = flow.CashLess;
    // The values go by position, so a new one must stand where SalesScreenParts expects it. The
    // references to *owned.dialogs and *login survive the later moves, because moving a unique_ptr
    // leaves the object where it is.
    SalesScreenParts parts{
        c.connection,
        c.ini,
        c.prompter,
        *owned.dialogs,
        *login,
        c.clock,
        c.journal,
        saleSettings(c),
        save,
        shopTexts(c),
        facts(c),
        PaymentSettings::read(c.ini),
        flow,
        [mainWindow](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules, mainWindow); },
        [this](const PrintJob& job) {
            if (TReceiptPrinter* printer = printer_ ? printer_() : nullptr)
                job.playOn(*printer);
        },
        [this] {
            // A till without a printer returns quietly; only a drawer that fails to open raises
            // EAbort.
            if (TReceiptPrinter* printer = printer_ ? printer_() : nullptr) {
                // A request of its own: a line that failed on the last receipt is tried again.
                printer->Hardware().NewRequest();
                // The clerk was told why it stayed shut; the sale journals no opening.
                if (!printer->OpenDrawer())
                    throw EAbort();
            }
        },
        c.requestNewOrder,
        QLocale(),
        terminals_ ? terminals_() : CardTerminals{},
        c.setUnParkVisible,
        &toldNotClockedIn_,
        owned.fiscal.get(),
        salesLinks(c)};
    owned.tenderWindows =
        std::make_unique<WidgetTenderWindows>(c.connection, c.ini, c.prompter, c.clock, c.textLog, mainWindow,
                                              QLocale(), c.threadList, c.syncThreadDone);
    // Added before windows() is read, since the parts take over its result in the next line.
    owned.tenderWindows->AddPurseCard(c.purseCardWindow, c.checkSagioStatus);
    parts.tenderWindows = owned.tenderWindows->windows();
    // Has to follow the assignment above, which replaces the whole struct and would overwrite it.
    parts.tenderWindows.mifare = c.mifareWindow;
    // One search serves all the windows and belongs to the host; the window only borrows it.
    parts.links.customerSearch = customerSearch_.get();
    owned.delivery =
        std::make_unique<ProgramDeliveryDialog>(parts.links.api, c.api, c.connection, c.prompter, mainWindow);
    parts.links.delivery = owned.delivery.get();
    // The API settings are copied when the window opens. If there were none then, each call raises
    // the error before a dialog appears, even if the back office has become reachable since.
    parts.links.loadClickAndCollectOrder = [c, api = parts.links.api, this](const auto& setHead,
                                                                            const auto& addLine) {
        if (!api)
            throw Exception(BackOfficeUnavailableText());
        TfrmOpprettBongFraLumoraOrdre window(
            {*api, c.connection, c.prompter, c.ini, c.settingsRow(QStringLiteral("IN_AVDNR")),
             c.settingsRow(QStringLiteral("IN_NAVN")),
             [this](const PrintJob& job) {
                 if (TReceiptPrinter* printer = printer_ ? printer_() : nullptr)
                     job.playOn(*printer);
             },
             ProgramFolder::filePath(QStringLiteral("Report")), c.lumoraSMS},
            c.mainWindow);
        window.Execute(setHead, addLine);
    };
    // The factory runs once per sales window and gets this window's context. The window owns the
    // result and the rules borrow it; a factory that returns nothing gives the rules a null link.
    if (taxFree_) {
        owned.taxFree = taxFree_(c, [this](const PrintJob& job) {
            if (TReceiptPrinter* printer = printer_ ? printer_() : nullptr)
                job.playOn(*printer);
        });
        parts.links.taxFree = owned.taxFree.get();
    }
    if (returns_) {
        owned.returns = returns_(c);
        parts.links.returnWindows = owned.returns.get();
    }
    // The complaint is tied to the window, which exists only once its parts are made.
    auto sale = std::make_shared<ISalesScreen*>(nullptr);
    if (complaints_) {
        // The slot is filled only after the window has been built, so the callback gives nullptr
        // while the factory runs. A complaint may ask for its sale later, but not while it is
        // being made.
        owned.complaint = complaints_(c, [sale] { return *sale; });
        parts.links.complaint = owned.complaint.get();
    }
    if (loyalty_) {
        parts.links.loyalty = loyalty_.get();
        // This closure's share in the service also keeps the raw pointer above valid if setLoyalty
        // puts another service in place while the window is open.
        parts.links.recordLoyaltyPurchase = [loyalty = loyalty_](const QString& code, Money total) {
            loyalty->RecordPurchase(code, total);
        };
    }
    // Later windows reuse the panel, which keeps the parent and text log of the window that was
    // opened first.
    if (!plu_)
        plu_ = std::make_unique<ProgramPluPanel>(mainWindow, c.textLog);
    parts.pluPanel = plu_.get();
    // printCopy is set only if the action exists. The QPointer turns null when the action is
    // destroyed, so a late call does nothing instead of reaching a dead object.
    if (QAction* copy = mainWindowCopyPrint(c))
        parts.printCopy = [copy = QPointer<QAction>(copy)] {
            if (copy)
                copy->trigger();
        };
    // Fixed at opening, whereas the closure below looks for the second printer at each job.
    parts.facts.secondReceiptPrinter = secondReceiptPrinter() != nullptr;
    // A till without a second printer prints the order ticket on its receipt printer.
    parts.playOnSecondPrinter = [this](const PrintJob& job) {
        TReceiptPrinter* printer = secondReceiptPrinter();
        if (!printer && printer_)
            printer = printer_();
        if (printer)
            job.playOn(*printer);
    };
    parts.setRecentOrId = c.setRecentOrId;
    // startHostSync stays unset without a thread list or when the ini switch is off or missing, so
    // it has to be tested before use. The shop's data link is taken now, but Lumora.UDL is
    // searched for at each start.
    if (c.threadList &&
        c.ini.ReadBool(QStringLiteral("General"), QStringLiteral("EnableLumoraHostLookup"), false))
        parts.startHostSync = [threads = c.threadList, done = c.syncThreadDone,
                               shop = c.connection.dataLink()](TSyncAction send) {
            TSyncThread::StartSend(
                *threads, done, shop,
                db::DataLink::findFile(ProgramFolder::path(), QStringLiteral("Lumora.UDL")), send);
        };
    parts.formPrinter = formPrinter_;
    parts.showWebPage = c.showWebPage;
    // The address, not a copy: the windows must see each other's entries in the host's set.
    parts.paidReceiptsOnScreen = &paidReceiptsOnScreen_;
    parts.scanBuffer = c.scanBuffer;
    parts.advertDisplay = advert_;
    parts.serialScanner = scanner_;
    // The sound of a refused product never waits for its end.
    parts.playItemNotFound = [sound = itemNotFound_] {
        if (sound)
            sound->Play();
        else
            QApplication::beep();
    };
    parts.customerDisplay = [this]() -> TCustomerDisplay* {
        THardware* devices = devices_ ? devices_() : nullptr;
        return devices ? devices->CustomerDisplay() : nullptr;
    };
    // No parent is passed, so the window is a top-level widget, which SalesScreens depends on to
    // find it.
    auto* window =
        new SalesWindow(std::move(owned), std::make_unique<SalesScreen>(std::move(parts)), std::move(login));
    *sale = window;
    window->setObjectName(settings.name);
    window->setWindowTitle(settings.name);
    // Set before open, so that the opening of the sale already runs in the right mode.
    window->screen().ordre().LumoraInternetOrderPaymentMode = settings.lumoraInternetOrderPaymentMode;
    if (mainWindow)
        window->move(mainWindow->geometry().topLeft());
    // Shown ahead of open, so the window is on screen while open runs. A hidden one is opened all
    // the same.
    if (!settings.hidden)
        window->Show();
    // The callback hands over the default clerk and the order number rule from within open. It
    // refers to the caller's settings, so it is good only during this call. A refused opening ends
    // in EAbort.
    if (!window->open([window, &settings] {
            window->screen().clerk().DefaultAn_Id = settings.defaultAnId;
            window->screen().ordre().DoNotAssignOrderNo = settings.doNotAssignOrderNo;
        }))
        throw EAbort();
    return window;
}
