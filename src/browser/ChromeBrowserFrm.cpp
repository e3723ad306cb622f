#include "browser/ChromeBrowserFrm.h"

#include "browser/ChromePage.h"
#include "browser/KasseinfoRedirect.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/log/Logger.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The engine's code of a load given up for a newer one.
constexpr int abortedLoad = -3;

QString errorPage(const QWebEngineLoadingInfo& info)
{
    return QStringLiteral("<html><body bgcolor=\"white\"><h2>Failed to load URL ") +
           QUrl::fromPercentEncoding(info.url().toEncoded()).toHtmlEscaped() +
           QStringLiteral(" with error ") + info.errorString().toHtmlEscaped() + QStringLiteral(" (") +
           QString::number(info.errorCode()) + QStringLiteral(").</h2></body></html>");
}

} // namespace

TChromeBrowserFrm::TChromeBrowserFrm(QWebEngineProfile* profile, const ChromeBrowserOptions& options,
                                     const BridgeOrigins& origins, QObject* mainWindow, TLogger& logger,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window)
    , StartURL(options.startUrl)
    , profile_(profile)
    , options_(options)
    , origins_(origins)
    , mainWindow_(mainWindow)
    , logger_(logger)
    , bridge_(
          {[this] { QMetaObject::invokeMethod(this, &TChromeBrowserFrm::leavePage, Qt::QueuedConnection); },
           [this](qint64 number) { ShopInShopOrderReceiver::Post(mainWindow_, number); },
           [] { return QApplication::focusWidget(); }},
          logger)
{
    setObjectName(QStringLiteral("ChromeBrowserFrm"));
    setWindowTitle(QStringLiteral("LumoraPOS"));
    navigateTimer_.setInterval(1000);
    navigateTimer_.setSingleShot(true);
    connect(&navigateTimer_, &QTimer::timeout, this, &TChromeBrowserFrm::navigateRequested);
    connect(&extension_, &TChromeExtensionHandler::processMessage, this,
            [this](const QString& name, const QString& text) { bridge_.OnProcessMessage(name, text); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const QString& caption, const QString& name, auto slot) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(name);
        connect(pushButton, &QPushButton::clicked, this, slot);
        bar->addWidget(pushButton);
        return pushButton;
    };
    back_ = button(QStringLiteral("<"), QStringLiteral("BackBtn"), [this] { view_->back(); });
    forward_ = button(QStringLiteral(">"), QStringLiteral("ForwardBtn"), [this] { view_->forward(); });
    reload_ = button(QStringLiteral("⟳"), QStringLiteral("ReloadBtn"), [this] { view_->reload(); });
    stop_ = button(QStringLiteral("■"), QStringLiteral("StopBtn"), [this] { view_->stop(); });
    button(QStringLiteral("Startside"), QStringLiteral("HomeBtn"), [this] { Navigate(StartURL); });
    address_ = new QComboBox(this);
    address_->setObjectName(QStringLiteral("AddressCb"));
    address_->setEditable(true);
    address_->setEnabled(false);
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(address_);
    QPushButton* go =
        button(QStringLiteral("►"), QStringLiteral("GoBtn"), [this] { Navigate(address_->currentText()); });
    connect(address_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { Navigate(address_->currentText()); });
    address_->setVisible(options.showAddressBar);
    go->setVisible(options.showAddressBar);
    QPushButton* developerMenu = button(QStringLiteral("≡"), QStringLiteral("ConfigBtn"), [this] {
        QMenu* menu = DeveloperMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    });
    developerMenu->setVisible(options.enableDeveloperTools && options.showAddressBar);
    button(QStringLiteral("Tilbake"), QStringLiteral("CloseBtn"), [this] { leavePage(); });
    for (QPushButton* navigation : {back_, forward_, stop_})
        navigation->setEnabled(false);
    layout->addLayout(bar);
    splitter_ = new QSplitter(this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    area_ = new QWidget(splitter_);
    area_->setLayout(new QVBoxLayout);
    area_->layout()->setContentsMargins(0, 0, 0, 0);
    splitter_->addWidget(area_);
    layout->addWidget(splitter_, 1);
    if (options.enableDeveloperTools)
        qApp->installEventFilter(this);
    auto* status = new QStatusBar(this);
    loadingStatus_ = new QLabel(this);
    pageStatus_ = new QLabel(this);
    pageStatus_->setObjectName(QStringLiteral("PageStatus"));
    status->addWidget(loadingStatus_);
    status->addWidget(pageStatus_, 1);
    layout->addWidget(status);
}

TChromeBrowserFrm::~TChromeBrowserFrm()
{
    for (const QPointer<QWebEngineView>& popup : popups_)
        delete popup.data();
    // The page goes before the profile it was made with.
    delete view_;
}

bool TChromeBrowserFrm::Execute(const QString&, const QString& address)
{
    RequestedURL = address;
    if (!RequestedURL.isEmpty())
        navigateTimer_.start();
    show();
    raise();
    activateWindow();
    return true;
}

void TChromeBrowserFrm::Navigate(const QString& address)
{
    if (view_)
        view_->setUrl(QUrl::fromUserInput(address));
}

void TChromeBrowserFrm::ShowStatusText(const QString& text)
{
    pageStatus_->setText(text);
}

QList<QWebEngineView*> TChromeBrowserFrm::Popups() const
{
    QList<QWebEngineView*> open;
    for (const QPointer<QWebEngineView>& popup : popups_)
        if (popup)
            open.append(popup);
    return open;
}

void TChromeBrowserFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!view_)
        createBrowser();
}

void TChromeBrowserFrm::closeEvent(QCloseEvent* event)
{
    leavePage();
    event->accept();
}

void TChromeBrowserFrm::download(QWebEngineDownloadRequest* request)
{
    if (!request || request->page() != view_->page())
        return;
    // Only the name of the server's suggestion: a path in it must not lead out of the folder.
    QString name = QFileInfo(request->suggestedFileName()).fileName();
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        name = QStringLiteral("DownloadedFile");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        request->setDownloadDirectory(documents);
    request->setDownloadFileName(name);
    auto progress = [this, request] {
        const QString path = QDir(request->downloadDirectory()).filePath(request->downloadFileName());
        if (request->state() == QWebEngineDownloadRequest::DownloadCompleted)
            ShowStatusText(path + QStringLiteral(" completed"));
        else if (request->state() == QWebEngineDownloadRequest::DownloadCancelled)
            ShowStatusText(path + QStringLiteral(" canceled"));
        else if (request->totalBytes() > 0)
            ShowStatusText(path + QStringLiteral(" : ") +
                           QString::number(request->receivedBytes() * 100 / request->totalBytes()) +
                           QLatin1Char('%'));
        else
            ShowStatusText(path + QStringLiteral(" : ") + QString::number(request->receivedBytes()) +
                           QStringLiteral(" bytes received"));
    };
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, progress);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, progress);
    request->accept();
}

void TChromeBrowserFrm::createBrowser()
{
    ShowStatusText(QStringLiteral("Initializing browser. Please wait..."));
    view_ = new QWebEngineView(area_);
    view_->setObjectName(QStringLiteral("Chromium1"));
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = ContextMenu(view_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view_->mapToGlobal(at));
    });
    ChromePage* page = makePage(view_);
    view_->setPage(page);
    area_->layout()->addWidget(view_);
    address_->setEnabled(true);
    connect(page, &QWebEnginePage::loadingChanged, this, &TChromeBrowserFrm::loadingChanged);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &TChromeBrowserFrm::download);
    connect(page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        loadingStatus_->setText(QStringLiteral("Loading... ") + QString::number(percent) + QLatin1Char('%'));
    });
    connect(page, &QWebEnginePage::linkHovered, this, &TChromeBrowserFrm::ShowStatusText);
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        setWindowTitle(title.isEmpty() ? QStringLiteral("LumoraPOS")
                                       : QStringLiteral("LumoraPOS - ") + title);
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        const QString shown = url.toDisplayString();
        address_->setEditText(shown);
        if (address_->findText(shown) < 0)
            address_->addItem(shown);
    });
}

ChromePage* TChromeBrowserFrm::makePage(QObject* owner)
{
    auto* page = new ChromePage(
        profile_, logger_, [this] { return makePopup(); }, owner);
    // The window shows its own page for a failed load.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    ChromeExtension::Install(*page, origins_, extension_);
    return page;
}

QWebEnginePage* TChromeBrowserFrm::makePopup()
{
    auto* popup = new QWebEngineView;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(popup, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) {
        QMenu* menu = ContextMenu(popup);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(popup->mapToGlobal(at));
    });
    popup->setWindowIcon(QApplication::windowIcon());
    ChromePage* page = makePage(popup);
    popup->setPage(page);
    connect(page, &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
    popup->setGeometry(QApplication::primaryScreen()->geometry());
    popup->showMaximized();
    popups_.append(popup);
    return page;
}

void TChromeBrowserFrm::navigateRequested()
{
    if (!view_) {
        navigateTimer_.start();
        return;
    }
    const QString address = RequestedURL;
    RequestedURL.clear();
    Navigate(address);
}

void TChromeBrowserFrm::loadingChanged(const QWebEngineLoadingInfo& info)
{
    const bool loading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    back_->setEnabled(view_->history()->canGoBack());
    forward_->setEnabled(view_->history()->canGoForward());
    reload_->setEnabled(!loading);
    stop_->setEnabled(loading);
    loadingStatus_->setText(loading ? QStringLiteral("Loading...") : QStringLiteral("Finished"));
    if (loading)
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != abortedLoad) {
        view_->page()->setHtml(errorPage(info));
        return;
    }
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus)
        return;
    bridge_.Reset();
    view_->page()->runJavaScript(
        QStringLiteral("(function() { var root = document.querySelector('#content-container');"
                       " var observer = new MutationObserver(function(mutations) {"
                       " mutations.forEach(function(mutation) { if (mutation.type === 'childList') {"
                       " var order = root.querySelector('#orderNo');"
                       " if (order) { myextension.sendresulttobrowser(order.dataset.orderno);"
                       " console.log('Ordernummber: ' + order.dataset.orderno); } } }); });"
                       " observer.observe(root, { subtree: true, childList: true, attributeFilter: "
                       "['data-ordernumber'] }); })();"));
    // An address the rewrite made is loaded as it is, so a rewrite that keeps the mark does not reload for
    // ever.
    const QString address = info.url().toString();
    if (address == rewrittenAddress_)
        return;
    rewrittenAddress_.clear();
    if (const auto rewritten = KasseinfoRedirect::Rewrite(address, options_.avdNr, options_.kasseNr)) {
        rewrittenAddress_ = *rewritten;
        Navigate(*rewritten);
    }
}

void TChromeBrowserFrm::ShowDevTools()
{
    if (!view_)
        createBrowser();
    if (!devTools_) {
        devTools_ = new QWebEngineView(splitter_);
        devTools_->setObjectName(QStringLiteral("DevTools"));
        devTools_->setPage(new QWebEnginePage(profile_, devTools_));
        splitter_->addWidget(devTools_);
    }
    view_->page()->setDevToolsPage(devTools_->page());
    devTools_->show();
    splitter_->setSizes({width() / 2, width() / 2});
}

void TChromeBrowserFrm::HideDevTools()
{
    if (!devTools_)
        return;
    view_->page()->setDevToolsPage(nullptr);
    devTools_->hide();
    view_->setFocus();
}

bool TChromeBrowserFrm::DevToolsShown() const
{
    return devTools_ && !devTools_->isHidden();
}

QMenu* TChromeBrowserFrm::ContextMenu(QWebEngineView* browser)
{
    QMenu* menu = browser->createStandardContextMenu();
    if (!options_.enableDeveloperTools)
        return menu;
    menu->addSeparator();
    if (browser != view_) {
        menu->addAction(QStringLiteral("Show DevTools"), browser, [browser] {
            auto* tools = new QWebEngineView;
            tools->setAttribute(Qt::WA_DeleteOnClose);
            tools->setWindowTitle(QStringLiteral("DevTools"));
            tools->setPage(new QWebEnginePage(browser->page()->profile(), tools));
            browser->page()->setDevToolsPage(tools->page());
            tools->show();
        });
        return menu;
    }
    menu->addAction(QStringLiteral("Take snapshot..."), this, [this] {
        const QString name = AskSaveFileName(QStringLiteral("Bitmap files (*.bmp)"), QStringLiteral("bmp"));
        if (!name.isEmpty())
            view_->grab().save(name, "BMP");
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy displayed text to clipboard"), this, [this] {
        view_->page()->toPlainText([](const QString& text) { QGuiApplication::clipboard()->setText(text); });
    });
    menu->addAction(QStringLiteral("Copy HTML to clipboard"), this, [this] {
        view_->page()->toHtml([](const QString& html) { QGuiApplication::clipboard()->setText(html); });
    });
    // The engine gives no frame identifiers.
    menu->addAction(QStringLiteral("Copy HTML frame identifiers to clipboard"))->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Save preferences as..."))->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Print using Javascript"), this,
                    [this] { view_->page()->runJavaScript(QStringLiteral("window.print();")); });
    if (DevToolsShown())
        menu->addAction(QStringLiteral("Hide DevTools"), this, &TChromeBrowserFrm::HideDevTools);
    else
        menu->addAction(QStringLiteral("Show DevTools"), this, &TChromeBrowserFrm::ShowDevTools);
    const bool muted = view_->page()->isAudioMuted();
    menu->addAction(muted ? QStringLiteral("Unmute audio") : QStringLiteral("Mute audio"), this,
                    [this, muted] { view_->page()->setAudioMuted(!muted); });
    return menu;
}

QMenu* TChromeBrowserFrm::DeveloperMenu()
{
    if (!view_)
        createBrowser();
    auto* menu = new QMenu(this);
    menu->addAction(DevToolsShown() ? QStringLiteral("Hide DevTools") : QStringLiteral("Show DevTools"), this,
                    [this] { DevToolsShown() ? HideDevTools() : ShowDevTools(); });
    menu->addAction(QStringLiteral("Save as MHTML..."), this, [this] {
        const QString name =
            AskSaveFileName(QStringLiteral("MHTML files (*.mhtml)"), QStringLiteral("mhtml"));
        if (!name.isEmpty())
            view_->page()->save(name, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    });
    menu->addAction(QStringLiteral("Print"), this,
                    [this] { view_->page()->runJavaScript(QStringLiteral("window.print();")); });
    QMenu* zoom = menu->addMenu(QStringLiteral("Zoom"));
    auto zoomTo = [this](qreal factor) {
        view_->setZoomFactor(factor);
        ShowStatusText(QStringLiteral("Zoom : ") + QString::number(qRound(factor * 100)) + QLatin1Char('%'));
    };
    zoom->addAction(QStringLiteral("Inc zoom"), this, [this, zoomTo] { zoomTo(view_->zoomFactor() + 0.1); });
    zoom->addAction(QStringLiteral("Dec zoom"), this, [this, zoomTo] { zoomTo(view_->zoomFactor() - 0.1); });
    zoom->addAction(QStringLiteral("Reset zoom"), this, [zoomTo] { zoomTo(1.0); });
    // The engine has no form of these two.
    menu->addAction(QStringLiteral("Flush cookies"))->setEnabled(false);
    menu->addAction(QStringLiteral("Clear cache"), this, [this] { profile_->clearHttpCache(); });
    menu->addAction(QStringLiteral("Clear all storage for current URL"))->setEnabled(false);
    menu->addAction(QStringLiteral("Take screenshot"), this, [this] {
        const QString name = AskSaveFileName(QStringLiteral("PNG files (*.png)"), QStringLiteral("png"));
        if (name.isEmpty())
            return;
        tell(view_->grab().save(name, "PNG") ? QStringLiteral("File saved successfully")
                                             : QStringLiteral("There was an error saving the file"));
    });
    menu->addAction(QStringLiteral("CEF info..."), this, [this] { tell(CefInfo()); });
    return menu;
}

void TChromeBrowserFrm::tell(const QString& text)
{
    // Opened, not run: the page and the engine's answers go on meanwhile.
    auto* box = new QMessageBox(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString TChromeBrowserFrm::CefInfo()
{
    return QStringLiteral("libcef.dll : \n") + QString::fromLatin1(qWebEngineVersion()) +
           QStringLiteral("\n\nchrome_elf.dll : \n") + QString::fromLatin1(qWebEngineChromiumVersion());
}

QString TChromeBrowserFrm::AskSaveFileName(const QString& filter, const QString& extension)
{
    if (saveFileName)
        return saveFileName(filter, extension);
    QFileDialog dialog(this, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool TChromeBrowserFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F12)
        return QWidget::eventFilter(watched, event);
    // Swallowed where it first arrives, so that it reaches the filter once.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
        if (DevToolsShown())
            HideDevTools();
        else
            ShowDevTools();
    }
    return true;
}

void TChromeBrowserFrm::leavePage()
{
    if (view_)
        view_->setUrl(QUrl(QStringLiteral("about:blank")));
    for (const QPointer<QWebEngineView>& popup : popups_)
        if (popup)
            popup->close();
    popups_.clear();
    hide();
    Q_EMIT hidden();
}

#include "moc_ChromeBrowserFrm.cpp"
