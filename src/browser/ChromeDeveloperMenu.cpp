/*
 * Builds a menu whose entries act on one web view: they load and save pages, print, zoom, look up
 * hosts, fetch images and change profile settings. Create wires the entries to the methods below;
 * those that need a file name or a text ask dialogs_ first and stop when no answer comes. Slow
 * work returns at once and finishes in a signal or callback, which may end in Tell or the log.
 * printer_ spans several calls: Print fills it, and the view's printFinished signal empties it
 * again.
 */
#include "browser/ChromeDeveloperMenu.h"

#include "browser/MemoryInfo.h"
#include "frame/log/Logger.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

// The window, view, logger and dialogs are held by pointer or reference and not owned, so they
// must outlive the use of this object. Both DevTools functions must be set, because they are
// called without a check and an empty std::function throws.
ChromeDeveloperMenu::ChromeDeveloperMenu(QWidget* window, QWebEngineView* browser, DevTools devTools,
                                         TLogger& logger, const BrowserDialogs& dialogs)
    : QObject(window)
    , window_(window)
    , browser_(browser)
    , devTools_(std::move(devTools))
    , logger_(logger)
    , dialogs_(dialogs)
{
    // A page that calls window.print() raises this signal, so it meets the same dialog and the
    // same one-job limit as the menu entry.
    connect(browser_, &QWebEngineView::printRequested, this, &ChromeDeveloperMenu::Print);
    // The engine goes on using the printer after print() has returned, so it may be freed only
    // here. Emptying printer_ also lets the next Print through.
    connect(browser_, &QWebEngineView::printFinished, this, [this] { printer_.reset(); });
    // printToPdf only starts the work; whether the file was written is known when this signal
    // arrives.
    connect(browser_, &QWebEngineView::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        Tell(ok ? QStringLiteral("The PDF file was generated successfully")
                : QStringLiteral("There was a problem generating the PDF file."));
    });
}

// Defined here and not in the header, because unique_ptr needs the full QPrinter type to delete it
// and the header only declares that class.
ChromeDeveloperMenu::~ChromeDeveloperMenu() = default;

// The menu is a child of the window and lives as long as it does, unless the caller deletes it
// sooner.
QMenu* ChromeDeveloperMenu::Create()
{
    auto* menu = new QMenu(window_);
    menu->addAction(devTools_.shown() ? QStringLiteral("Hide DevTools") : QStringLiteral("Show DevTools"),
                    this, [this] { devTools_.toggle(); });
    menu->addAction(QStringLiteral("Open file with a FILE URL..."), this, &ChromeDeveloperMenu::openFileUrl);
    menu->addAction(QStringLiteral("Open file with a DATA URL..."), this, &ChromeDeveloperMenu::openDataUrl);
    menu->addAction(QStringLiteral("Save as MHTML..."), this, &ChromeDeveloperMenu::saveMhtml);
    menu->addAction(QStringLiteral("Print"), this, &ChromeDeveloperMenu::Print);
    menu->addAction(QStringLiteral("Print to PDF file..."), this, &ChromeDeveloperMenu::printToPdf);
    QMenu* zoom = menu->addMenu(QStringLiteral("Zoom"));
    // The factor is read at the click, not when the menu is built, so repeated steps add up: 1.0,
    // 1.1, 1.2.
    zoom->addAction(QStringLiteral("Inc zoom"), this, [this] { zoomTo(browser_->zoomFactor() + 0.1); });
    zoom->addAction(QStringLiteral("Dec zoom"), this, [this] { zoomTo(browser_->zoomFactor() - 0.1); });
    zoom->addAction(QStringLiteral("Reset zoom"), this, [this] { zoomTo(1.0); });
    menu->addAction(QStringLiteral("Resolve host..."), this, &ChromeDeveloperMenu::resolveHost);
    menu->addAction(QStringLiteral("Download image..."), this, &ChromeDeveloperMenu::downloadImage);
    menu->addAction(QStringLiteral("Simulate keyboard presses"), this,
                    &ChromeDeveloperMenu::simulateKeyPresses);
    menu->addAction(QStringLiteral("Accept language..."), this, &ChromeDeveloperMenu::acceptLanguage);
    // The engine has no form of these two.
    menu->addAction(QStringLiteral("Flush cookies"))->setEnabled(false);
    // The cache belongs to the profile, so clearing it affects all pages that share this profile.
    menu->addAction(QStringLiteral("Clear cache"), this,
                    [this] { browser_->page()->profile()->clearHttpCache(); });
    menu->addAction(QStringLiteral("Clear all storage for current URL"))->setEnabled(false);
    menu->addAction(QStringLiteral("Take screenshot"), this, &ChromeDeveloperMenu::takeScreenshot);
    menu->addAction(QStringLiteral("User agent..."), this, &ChromeDeveloperMenu::userAgent);
    menu->addAction(QStringLiteral("Memory info..."), this, [this] { Tell(MemoryInfo::Now()); });
    menu->addAction(QStringLiteral("CEF info..."), this, [this] { Tell(CefInfo()); });
    return menu;
}

// The labels name CEF's libraries, but the numbers under them come from Qt WebEngine and the
// Chromium it is built on.
QString ChromeDeveloperMenu::CefInfo()
{
    return QStringLiteral("libcef.dll : \n") + QString::fromLatin1(qWebEngineVersion()) +
           QStringLiteral("\n\nchrome_elf.dll : \n") + QString::fromLatin1(qWebEngineChromiumVersion());
}

void ChromeDeveloperMenu::Tell(const QString& text)
{
    // No pointer to the box is kept, so it must delete itself on closing; without that attribute
    // each message would stay in memory until the window goes.
    auto* box =
        new QMessageBox(QMessageBox::Information, window_->windowTitle(), text, QMessageBox::Ok, window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ChromeDeveloperMenu::openFileUrl()
{
    // An empty name leaves the current page alone. fromLocalFile escapes characters that have a
    // meaning in a URL, so the "#" in "a#b.html" stays part of the name instead of starting a
    // fragment.
    const QString name = dialogs_.OpenFileName(window_, QStringLiteral("Any file (*)"));
    if (!name.isEmpty())
        browser_->setUrl(QUrl::fromLocalFile(name));
}

void ChromeDeveloperMenu::openDataUrl()
{
    const QString name =
        dialogs_.OpenFileName(window_, QStringLiteral("HTML files (*.html *.htm);;PDF files (*.pdf)"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        logger_.LogError(QStringLiteral("TChromeBrowserFrm.OpenfilewithaDAT1Click: {Error}"),
                         {file.errorString()});
        return;
    }
    // The type is judged by the file's ending alone, in any case: "A.PDF" is shown as a PDF, and
    // whatever else is chosen goes to the engine as UTF-8 HTML.
    const bool pdf = QFileInfo(name).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    browser_->setContent(file.readAll(), pdf ? QStringLiteral("application/pdf;charset=utf-8")
                                             : QStringLiteral("text/html;charset=utf-8"));
}

void ChromeDeveloperMenu::saveMhtml()
{
    const QString name =
        dialogs_.SaveFileName(window_, QStringLiteral("MHTML files (*.mhtml)"), QStringLiteral("mhtml"));
    if (!name.isEmpty())
        browser_->page()->save(name, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
}

void ChromeDeveloperMenu::Print()
{
    // A filled printer_ means a job is still running. Replacing it now would destroy the printer
    // that the engine is using.
    if (printer_)
        return;
    // The printer stays local until the dialog is accepted. Were it put in printer_ earlier, a
    // cancelled dialog would leave it there with no printFinished to clear it, and later calls
    // would return at the check above.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer_ = std::move(printer);
    browser_->print(printer_.get());
}

void ChromeDeveloperMenu::printToPdf()
{
    const QString name =
        dialogs_.SaveFileName(window_, QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    if (!name.isEmpty())
        browser_->printToPdf(name);
}

void ChromeDeveloperMenu::zoomTo(qreal factor)
{
    // The engine ignores factors outside 0.25 to 5.0, so the status text reads the factor back
    // instead of trusting the argument. Rounding hides floating-point remains: 1.1 is told as
    // "110%".
    browser_->setZoomFactor(factor);
    Q_EMIT status(QStringLiteral("Zoom : ") + QString::number(qRound(browser_->zoomFactor() * 100)) +
                  QLatin1Char('%'));
}

void ChromeDeveloperMenu::resolveHost()
{
    // A missing answer and an empty one are treated alike: nothing is looked up.
    const std::optional<QString> answer =
        dialogs_.AskText(window_, QStringLiteral("Resolve host"), QStringLiteral("URL :"),
                         QStringLiteral("https://www.example.com"));
    if (!answer || answer->isEmpty())
        return;
    // Both a full URL and a bare host name are accepted, since fromUserInput adds a scheme where
    // one is lacking. When no host can be read from the result, the text is looked up as typed.
    const QUrl address = QUrl::fromUserInput(*answer);
    // The lookup runs in the background and calls back through the event loop. Passing this as
    // context drops the callback if the menu object is gone by then.
    QHostInfo::lookupHost(
        address.host().isEmpty() ? *answer : address.host(), this, [this](const QHostInfo& host) {
            if (host.error() != QHostInfo::NoError || host.addresses().isEmpty()) {
                Tell(QStringLiteral("There was a problem resolving the host.\nError code : ") +
                     QString::number(host.error()));
                return;
            }
            QStringList addresses;
            for (const QHostAddress& one : host.addresses())
                addresses << one.toString();
            Tell(QStringLiteral("Resolved IPs : ") + addresses.join(QLatin1Char(',')));
        });
}

void ChromeDeveloperMenu::downloadImage()
{
    const std::optional<QString> answer =
        dialogs_.AskText(window_, QStringLiteral("Download Image"), QStringLiteral("URL:"),
                         QStringLiteral("https://www.example.com/favicon.ico"));
    if (!answer || answer->isEmpty())
        return;
    QNetworkReply* reply = network_.get(QNetworkRequest(QUrl::fromUserInput(*answer)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is still emitting its signal, so it must not be deleted directly; deleteLater
        // also covers the early return below.
        reply->deleteLater();
        QImage image;
        // The status is 0 when no HTTP answer came, so a failed connection is caught by the same
        // test as a 404. Bytes that Qt cannot read as an image end there too.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200 || !image.loadFromData(reply->readAll())) {
            logger_.LogError(QStringLiteral("Chromium1DownloadImageFinishedEvent: {Status} {Error}"),
                             {status, reply->errorString()});
            return;
        }
        // The suggested name is the last part of the URL's path, such as "favicon.ico" from
        // "/favicon.ico". The content is written as PNG whatever that name ends in.
        const QString name =
            dialogs_.SaveFileName(window_, QStringLiteral("PNG files (*.png)"), QStringLiteral("png"),
                                  QFileInfo(reply->url().path()).fileName());
        if (!name.isEmpty())
            image.save(name, "PNG");
    });
}

void ChromeDeveloperMenu::simulateKeyPresses()
{
    // The view hands its focus to an inner widget that takes the page's input, so the keys are
    // sent there; the view itself is the fallback while it has no such proxy.
    QWidget* target = browser_->focusProxy() ? browser_->focusProxy() : browser_;
    for (const QChar letter : QStringLiteral("QWERTY")) {
        // Qt's key codes for A to Z equal the capital letters' character codes, for example Q is
        // 0x51 in both. The cast therefore needs capitals in the text above.
        const auto key = static_cast<Qt::Key>(letter.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(target, &release);
    }
}

void ChromeDeveloperMenu::acceptLanguage()
{
    // The current list is offered for editing. Unlike in userAgent, an empty answer is passed on
    // to the profile; only a cancelled dialog changes nothing. The setting belongs to the profile,
    // not to this page alone.
    QWebEngineProfile* profile = browser_->page()->profile();
    const std::optional<QString> answer =
        dialogs_.AskText(window_, QStringLiteral("Language"), QStringLiteral("Accept language list"),
                         profile->httpAcceptLanguage());
    if (answer)
        profile->setHttpAcceptLanguage(*answer);
}

void ChromeDeveloperMenu::takeScreenshot()
{
    const QString name =
        dialogs_.SaveFileName(window_, QStringLiteral("PNG files (*.png)"), QStringLiteral("png"));
    if (name.isEmpty())
        return;
    // grab draws the widget at its present size, so the picture holds the visible part of the page
    // and not what lies beyond the scroll position.
    Tell(browser_->grab().save(name, "PNG") ? QStringLiteral("File saved successfully")
                                            : QStringLiteral("There was an error saving the file"));
}

void ChromeDeveloperMenu::userAgent()
{
    QWebEngineProfile* profile = browser_->page()->profile();
    const std::optional<QString> answer =
        dialogs_.AskText(window_, QStringLiteral("ChromeBrowser demo"),
                         QStringLiteral("Set new user agent string"), profile->httpUserAgent());
    // An empty or unchanged text is left out, so the profile is touched only when there is a new
    // value to set.
    if (answer && !answer->isEmpty() && *answer != profile->httpUserAgent())
        profile->setHttpUserAgent(*answer);
}

#include "moc_ChromeDeveloperMenu.cpp"
