#pragma once

#include "browser/BridgeOrigins.h"
#include "browser/BrowserDialogs.h"
#include "browser/ChromeExtension.h"
#include "browser/PageBridge.h"
#include "frame/mainwindow/MainWindowBrowsers.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ChromeDeveloperMenu;
class ChromePage;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QPushButton;
class QStatusBar;
class QWebEngineClientCertificateSelection;
class QWebEngineDownloadRequest;
class QWebEngineFullScreenRequest;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class TfraTastatur;
class TfraTastaturFull;
class TLogger;

// The till's Chromium window: made once, shown modeless by Execute and only hidden with a blank page when
// the clerk leaves it. Its pages, and their pop-ups, of the till's own origins reach the till through
// `myextension`.
class TChromeBrowserFrm final : public QWidget, public IChromeBrowserFrm
{
    Q_OBJECT
public:
    TChromeBrowserFrm(QWebEngineProfile* profile, const ChromeBrowserOptions& options,
                      const BridgeOrigins& origins, QObject* mainWindow, TLogger& logger,
                      QWidget* parent = nullptr);
    ~TChromeBrowserFrm() override;

    bool Execute(const QString& startAddress, const QString& address) override;
    void Navigate(const QString& address);
    void ShowStatusText(const QString& text);

    QString StartURL;
    QString RequestedURL;

    // The main browser; none before the first show, nor once the window has closed.
    QWebEngineView* Browser() const { return view_; }
    int PopupCount() const { return static_cast<int>(Popups().size()); }
    QList<QWebEngineView*> Popups() const;

    // The engine's developer tools docked beside the page; F12 anywhere in the program toggles them, and
    // the page's context menu offers them, only with "WebBrowser"/"EnableDeveloperTools".
    void ShowDevTools();
    void HideDevTools();
    bool DevToolsShown() const;

    // The addresses of the main browser's navigation entries, as "Get navigation entries" last read them.
    QStringList NavigationEntries() const { return navigation_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The developer menu behind "≡".
    QMenu* DeveloperMenu();
    // "CEF info...": the versions of the engine and of its Chromium.
    static QString CefInfo();
    // The questions the window and its tools put to the user.
    BrowserDialogs dialogs;

Q_SIGNALS:
    void hidden();
    // The window has let go of its browsers and closed.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeAddressBar();
    QWidget* makeSideBar();
    QWidget* makeKeyboardPanel();
    void toggleKeyboard();
    // The context menu of the main browser or of a pop-up: the engine's own entries, then the developer
    // entries when they are enabled.
    QMenu* ContextMenu(QWebEngineView* browser);
    void addPageEntries(QMenu* menu);
    void readNavigationEntries();
    void copyFrameNames();
    void createBrowser();
    void navigateRequested();
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void fullScreen(QWebEngineFullScreenRequest request);
    // A server asks for a client certificate: the clerk picks one of those offered, or none.
    void chooseCertificate(QWebEngineClientCertificateSelection& selection);
    // A download of the main browser goes to the user's Documents folder.
    void download(QWebEngineDownloadRequest* request);
    void leavePage();
    // Closing: the pop-ups and the main browser go first, then the window.
    void releaseBrowsers();
    QWebEnginePage* makePopup();
    ChromePage* makePage(QObject* owner);

    QWebEngineProfile* profile_;
    ChromeBrowserOptions options_;
    BridgeOrigins origins_;
    QPointer<QObject> mainWindow_;
    TLogger& logger_;
    TChromeExtensionHandler extension_;
    PageBridge bridge_;
    QTimer navigateTimer_;
    QWebEngineView* view_ = nullptr;
    ChromeDeveloperMenu* developerMenu_ = nullptr;
    QList<QPointer<QWebEngineView>> popups_;
    QWidget* navControl_ = nullptr;
    QComboBox* address_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* reload_ = nullptr;
    QPushButton* stop_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* loadingStatus_ = nullptr;
    QLabel* pageStatus_ = nullptr;
    QLabel* mouseX_ = nullptr;
    QLabel* mouseY_ = nullptr;
    QWidget* area_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* sideBar_ = nullptr;
    QWidget* keyboardPanel_ = nullptr;
    TfraTastatur* keypad_ = nullptr;
    TfraTastaturFull* keyboard_ = nullptr;
    QWebEngineView* devTools_ = nullptr;
    QString rewrittenAddress_;
    QStringList navigation_;
    bool closing_ = false;
    bool canClose_ = false;
};
