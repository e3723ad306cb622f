/*
 * Opens web pages from the till, either in one embedded window that is made late and kept, or in
 * the engine's system browser. Order pages go through TStravikRetail, which runs the login if so
 * configured, fills the placeholders of an address and hands it to MainWindowBrowsers. The engine,
 * the browser windows, the login and the employee are borrowed by reference or pointer, so they
 * must outlive the objects that hold them.
 */
#include "frame/mainwindow/MainWindowBrowsers.h"

#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"

namespace {

const QString webBrowser = QStringLiteral("WebBrowser");
const QString stravikRetail = QStringLiteral("StravikRetail");

} // namespace

ChromeBrowserOptions ChromeBrowserOptions::Read(const IniAccess& ini, const ISettingsRow& settings)
{
    ChromeBrowserOptions options;
    options.startUrl = ini.ReadString(webBrowser, QStringLiteral("StartURL"), QString());
    options.caption = ini.ReadString(webBrowser, QStringLiteral("Caption"), QStringLiteral("WebBrowser"));
    options.type = ini.ReadInteger(webBrowser, QStringLiteral("Type"), 0);
    options.showAddressBar = ini.ReadBool(webBrowser, QStringLiteral("ShowAddressBar"), false);
    options.enableDeveloperTools = ini.ReadBool(webBrowser, QStringLiteral("EnableDeveloperTools"), false);
    options.sideBarVisible = ini.ReadBool(webBrowser, QStringLiteral("SideBarVisible"), true);
    options.avdNr = settings.Trimmed(QStringLiteral("IN_AVDNR"));
    options.kasseNr = settings.Trimmed(QStringLiteral("IN_KASSENR"));
    // The list ends with seven entries: the start page, the back office's base address, then Cmd1
    // to Cmd5 from the loop.
    options.ownAddresses = {options.startUrl,
                            ini.ReadString(stravikRetail, QStringLiteral("BaseURL"), QString())};
    for (int button = 1; button <= 5; ++button)
        options.ownAddresses.append(
            ini.ReadString(QStringLiteral("Cmd"), QStringLiteral("Cmd%1").arg(button), QString()));
    return options;
}

MainWindowBrowsers::MainWindowBrowsers(IBrowserEngine& engine, std::function<ChromeBrowserOptions()> options,
                                       std::function<QRect()> mainWindow)
    : engine_(engine)
    , options_(std::move(options))
    , mainWindow_(std::move(mainWindow))
{}

IChromeBrowserFrm* MainWindowBrowsers::ChromeBrowserFrm()
{
    // Without a started engine nothing is made and the result is null. A null from the engine is
    // not remembered either, so the next call tries again with newly asked options and geometry.
    if (!window_ && engine_.Started())
        window_ = engine_.CreateChromeBrowserFrm(options_(), mainWindow_());
    return window_.get();
}

void MainWindowBrowsers::OpenEmbedded(const QString& address)
{
    if (IChromeBrowserFrm* window = ChromeBrowserFrm())
        window->Execute(address, address);
}

void MainWindowBrowsers::OpenProductPage(const QString& address)
{
    // The options are asked for on each call here, apart from those the kept window was made with.
    if (options_().type == 1)
        OpenEmbedded(address);
    else
        RunSystemBrowserAt(address);
}

void MainWindowBrowsers::CloseBrowser()
{
    window_.reset();
    engine_.Shutdown();
}

std::unique_ptr<TStravikRetail> TStravikRetail::Create(const IniAccess& ini, const ISettingsRow& settings,
                                                       MainWindowBrowsers& browser, IWebLogin& currentUser,
                                                       TIdentityItem& employee)
{
    const QString baseUrl = ini.ReadString(stravikRetail, QStringLiteral("BaseURL"), QString());
    if (baseUrl.isEmpty())
        return nullptr;
    auto opener = std::make_unique<TStravikRetail>();
    // The paths given to open start with a slash, so one kept here would be doubled.
    opener->BaseURL = baseUrl.endsWith(QLatin1Char('/')) ? baseUrl.chopped(1) : baseUrl;
    opener->fDepartmentNumber = settings.Trimmed(QStringLiteral("IN_AVDNR"));
    opener->fPosNumber = settings.Trimmed(QStringLiteral("IN_KASSENR"));
    opener->fTChromeBrowserFrm = &browser;
    opener->fInternalCustomerId = currentUser.InternalCustomerId();
    opener->fCurrentIdentityItem = &employee;
    opener->fCurrentUserFrame = &currentUser;
    const int requirement = ini.ReadInteger(stravikRetail, QStringLiteral("LoginRequirement"), 0);
    opener->fLoginRequirement = requirement >= 0 && requirement <= 2 ? requirement : 0;
    return opener;
}

void TStravikRetail::OrderDisplayDetails(int Or_Id)
{
    // For order 42 the return address becomes productorder/productorder/42; {token} is left for
    // open to fill in.
    open(
        QStringLiteral("/auth/redirect?returnUrl=productorder/productorder/%1&authToken={token}").arg(Or_Id));
}

void TStravikRetail::OrderDisplayTimeline(int Or_Id)
{
    open(QStringLiteral("/auth/redirect?returnUrl=productorder/%1/timeline/&authToken={token}").arg(Or_Id));
}

void TStravikRetail::open(const QString& path)
{
    // Both 1 and 2 run the login action first if it is enabled. With 1, an empty token afterwards
    // ends the call without opening a page; with 2 the page opens anyway, with an empty token when
    // nobody is logged in. With 0 no login is started, but the token of a user already logged in
    // is still sent.
    if (fLoginRequirement == 1 || fLoginRequirement == 2) {
        if (fCurrentUserFrame->LoginActionEnabled())
            fCurrentUserFrame->RunLoginAction();
        if (fLoginRequirement == 1 && fCurrentUserFrame->Token().isEmpty())
            return;
    }
    const QString token = fCurrentUserFrame->LoggedIn() ? fCurrentUserFrame->Token() : QString();
    QString address = BaseURL + path;
    address.replace(QStringLiteral("{departmentId}"), fDepartmentNumber);
    address.replace(QStringLiteral("{posNumber}"), fPosNumber);
    address.replace(QStringLiteral("{token}"), EncodedToken(token));
    if (fInternalCustomerId)
        address.replace(QStringLiteral("{internalCustomerId}"), *fInternalCustomerId);
    // OpenEmbedded does nothing when there is no window, so a missing engine has to be raised here
    // for the caller to learn of it.
    if (!fTChromeBrowserFrm->EmbeddedEngineStarted())
        throw Exception(MissingEngineText());
    fTChromeBrowserFrm->OpenEmbedded(address);
}
