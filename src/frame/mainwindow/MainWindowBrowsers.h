#pragma once

#include "frame/actionhandlers/Unavailable.h"
#include "frame/actions/BrowserEntries.h"
#include "frame/mainwindow/BrowserWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <QRect>
#include <QString>
#include <QStringList>

class IniAccess;
class ISettingsRow;
class TIdentityItem;

// How the embedded browser window starts: "WebBrowser" and the shop's department and till numbers.
struct ChromeBrowserOptions
{
    QString startUrl;
    // "WebBrowser"/"Caption": the system-browser window's caption.
    QString caption;
    // "WebBrowser"/"Type": 1 shows pages in the embedded window, any other value in the system browser.
    int type = 0;
    bool showAddressBar = false;
    bool enableDeveloperTools = false;
    bool sideBarVisible = true;
    QString avdNr;
    QString kasseNr;
    // The till's own addresses, whose pages may reach the till: the back office, the start page and the
    // command buttons.
    QStringList ownAddresses;

    static ChromeBrowserOptions Read(const IniAccess& ini, const ISettingsRow& settings);
};

// The embedded browser window: shows a page, modeless.
class IChromeBrowserFrm
{
public:
    virtual ~IChromeBrowserFrm() = default;
    virtual bool Execute(const QString& startAddress, const QString& address) = 0;
};

// The browser engine and its windows. It comes with the browser subsystem; until then NoBrowserEngine
// stands in: the engine never started, no window opens, and the system browser tells the clerk so.
class IBrowserEngine
{
public:
    virtual ~IBrowserEngine() = default;

    // The engine started with the program.
    virtual bool Started() const = 0;
    virtual std::unique_ptr<IChromeBrowserFrm> CreateChromeBrowserFrm(const ChromeBrowserOptions& options,
                                                                      const QRect& geometry) = 0;
    // The system-browser window, modal; an empty address shows its own start page.
    virtual void ExecuteWebBrowser(const ChromeBrowserOptions& options, const QString& address) = 0;
    virtual void Shutdown() = 0;
};

class NoBrowserEngine final : public IBrowserEngine, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;
    bool Started() const override { return false; }
    std::unique_ptr<IChromeBrowserFrm> CreateChromeBrowserFrm(const ChromeBrowserOptions&,
                                                              const QRect&) override
    {
        return nullptr;
    }
    void ExecuteWebBrowser(const ChromeBrowserOptions&, const QString&) override { tell(); }
    void Shutdown() override {}
};

// The main window's browser windows: the embedded one made on first use, placed over the main window with
// its size and kept between uses, and the system browser.
class MainWindowBrowsers final : public IBrowserHost, public IBrowserWindow
{
public:
    // options and mainWindow are asked when the embedded window is made.
    MainWindowBrowsers(IBrowserEngine& engine, std::function<ChromeBrowserOptions()> options,
                       std::function<QRect()> mainWindow);

    bool EmbeddedEngineStarted() const override { return engine_.Started(); }
    void OpenEmbedded(const QString& address) override;
    void RunSystemBrowser() override { engine_.ExecuteWebBrowser(options_(), QString()); }
    // The embedded window first, then the engine.
    void CloseBrowser() override;

    // A product page: in the embedded window with "WebBrowser"/"Type" 1, else in the system browser.
    void OpenProductPage(const QString& address);
    // The system-browser window at the address, modal.
    void RunSystemBrowserAt(const QString& address) { engine_.ExecuteWebBrowser(options_(), address); }

    // The ChromeBrowserFrm property: made on first use; none without the engine.
    IChromeBrowserFrm* ChromeBrowserFrm();

private:
    IBrowserEngine& engine_;
    std::function<ChromeBrowserOptions()> options_;
    std::function<QRect()> mainWindow_;
    std::unique_ptr<IChromeBrowserFrm> window_;
};

// The back office's order-page opener, made at start when "StravikRetail"/"BaseURL" is set. It opens its
// pages in the embedded browser window.
struct TStravikRetail
{
    QString BaseURL;
    QString fDepartmentNumber;
    QString fPosNumber;
    MainWindowBrowsers* fTChromeBrowserFrm = nullptr;
    std::optional<QString> fInternalCustomerId;
    TIdentityItem* fCurrentIdentityItem = nullptr;
    IWebLogin* fCurrentUserFrame = nullptr;
    int fLoginRequirement = 0; // 0, 1 or 2

    // None without a base address, which is kept without one trailing "/"; a login requirement other than
    // 0, 1 or 2 counts as 0.
    static std::unique_ptr<TStravikRetail> Create(const IniAccess& ini, const ISettingsRow& settings,
                                                  MainWindowBrowsers& browser, IWebLogin& currentUser,
                                                  TIdentityItem& employee);

    // The order's pages, signed in through the back office's redirect. Raises when the engine is missing.
    void OrderDisplayDetails(int Or_Id);
    void OrderDisplayTimeline(int Or_Id);

private:
    void open(const QString& path);
};
