#include "frame/mainwindow/MainWindowBrowsers.h"

#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniAccess.h"

namespace {

const QString webBrowser = QStringLiteral("WebBrowser");
const QString stravikRetail = QStringLiteral("StravikRetail");

} // namespace

ChromeBrowserOptions ChromeBrowserOptions::Read(const IniAccess& ini, const ISettingsRow& settings)
{
    ChromeBrowserOptions options;
    options.startUrl = ini.ReadString(webBrowser, QStringLiteral("StartURL"), QString());
    options.showAddressBar = ini.ReadBool(webBrowser, QStringLiteral("ShowAddressBar"), false);
    options.enableDeveloperTools = ini.ReadBool(webBrowser, QStringLiteral("EnableDeveloperTools"), false);
    options.sideBarVisible = ini.ReadBool(webBrowser, QStringLiteral("SideBarVisible"), true);
    options.avdNr = settings.Trimmed(QStringLiteral("IN_AVDNR"));
    options.kasseNr = settings.Trimmed(QStringLiteral("IN_KASSENR"));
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
    if (!window_ && engine_.Started())
        window_ = engine_.CreateChromeBrowserFrm(options_(), mainWindow_());
    return window_.get();
}

void MainWindowBrowsers::OpenEmbedded(const QString& address)
{
    if (IChromeBrowserFrm* window = ChromeBrowserFrm())
        window->Execute(address, address);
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
    opener->BaseURL = baseUrl;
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
