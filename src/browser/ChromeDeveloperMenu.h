#pragma once

#include "browser/BrowserDialogs.h"

#include <functional>
#include <memory>
#include <QNetworkAccessManager>
#include <QObject>

class QMenu;
class QPrinter;
class QWebEngineView;
class QWidget;
class TLogger;

// The developer menu behind the Chromium window's "≡": tools that look into and act on the window's main
// browser. Its answers are told in a message box of the window.
class ChromeDeveloperMenu final : public QObject
{
    Q_OBJECT
public:
    struct DevTools
    {
        std::function<bool()> shown;
        std::function<void()> toggle;
    };

    ChromeDeveloperMenu(QWidget* window, QWebEngineView* browser, DevTools devTools, TLogger& logger,
                        const BrowserDialogs& dialogs);
    ~ChromeDeveloperMenu() override;

    // A new menu each time, so that its first entry tells whether the tools are shown.
    QMenu* Create();
    // The print dialog, then the page on the printer chosen; a page's own print call comes here too.
    void Print();
    // "CEF info...": the versions of the engine and of its Chromium.
    static QString CefInfo();
    // A message box of the window, opened, not run: the page and the engine's answers go on meanwhile.
    void Tell(const QString& text);

Q_SIGNALS:
    // The text of the window's status bar.
    void status(const QString& text);

private:
    void openFileUrl();
    void openDataUrl();
    void saveMhtml();
    void printToPdf();
    void zoomTo(qreal factor);
    void resolveHost();
    void downloadImage();
    void simulateKeyPresses();
    void acceptLanguage();
    void takeScreenshot();
    void userAgent();

    QWidget* window_;
    QWebEngineView* browser_;
    DevTools devTools_;
    TLogger& logger_;
    const BrowserDialogs& dialogs_;
    QNetworkAccessManager network_;
    std::unique_ptr<QPrinter> printer_;
};
