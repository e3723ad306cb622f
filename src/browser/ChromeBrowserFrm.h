#pragma once

#include "browser/BridgeOrigins.h"
#include "browser/ChromeExtension.h"
#include "browser/PageBridge.h"
#include "frame/mainwindow/MainWindowBrowsers.h"

#include <functional>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class ChromePage;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QPushButton;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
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

    // The main browser; none before the first show.
    QWebEngineView* Browser() const { return view_; }
    int PopupCount() const { return static_cast<int>(Popups().size()); }
    QList<QWebEngineView*> Popups() const;

    // The engine's developer tools docked beside the page; F12 anywhere in the program toggles them, and
    // the page's context menu offers them, only with "WebBrowser"/"EnableDeveloperTools".
    void ShowDevTools();
    void HideDevTools();
    bool DevToolsShown() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The developer menu behind "≡".
    QMenu* DeveloperMenu();
    // "CEF info...": the versions of the engine and of its Chromium.
    static QString CefInfo();
    // Asks where to save (filter, default extension); empty when cancelled. None: the save dialog asks.
    std::function<QString(const QString& filter, const QString& extension)> saveFileName;

Q_SIGNALS:
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString AskSaveFileName(const QString& filter, const QString& extension);
    void tell(const QString& text);
    // The context menu of the main browser or of a pop-up: the engine's own entries, then the developer
    // entries when they are enabled.
    QMenu* ContextMenu(QWebEngineView* browser);
    void createBrowser();
    void navigateRequested();
    void loadingChanged(const QWebEngineLoadingInfo& info);
    // A download of the main browser goes to the user's Documents folder.
    void download(QWebEngineDownloadRequest* request);
    void leavePage();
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
    QList<QPointer<QWebEngineView>> popups_;
    QComboBox* address_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* reload_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* loadingStatus_ = nullptr;
    QLabel* pageStatus_ = nullptr;
    QWidget* area_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWebEngineView* devTools_ = nullptr;
    QString rewrittenAddress_;
};
