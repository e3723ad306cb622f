/*
 * Runs a browser window around one long-lived main view, with an address bar, a side bar, an
 * on-screen keyboard, docked developer tools and a status bar. Execute shows the window and starts
 * a timer; the first show builds the view, and the timer then loads the requested address. The
 * main page and its pop-ups come from the same page factory, so their messages reach one shared
 * bridge. After a successful main load the window injects an order-number observer and may
 * redirect once. Leaving blanks and hides the window, while closing first releases the browsers
 * from the message loop and then closes for real.
 */
#include "browser/ChromeBrowserFrm.h"

#include "browser/ChromeDeveloperMenu.h"
#include "browser/ChromePage.h"
#include "browser/KasseinfoRedirect.h"
#include "browser/SelectCertForm.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/log/Logger.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The engine's code of a load given up for a newer one.
constexpr int abortedLoad = -3;

// The address is percent-decoded first and HTML-escaped afterwards. The order matters: %3C decodes
// to a less-than sign, which the escaping then turns into an entity, whereas escaping first would
// leave the decoded sign to be read as markup. The error text is escaped too, as it also goes into
// the HTML.
QString errorPage(const QWebEngineLoadingInfo& info)
{
    return QStringLiteral("<html><body bgcolor=\"white\"><h2>Failed to load URL ") +
           QUrl::fromPercentEncoding(info.url().toEncoded()).toHtmlEscaped() +
           QStringLiteral(" with error ") + info.errorString().toHtmlEscaped() + QStringLiteral(" (") +
           QString::number(info.errorCode()) + QStringLiteral(").</h2></body></html>");
}

} // namespace

// Builds the widgets but no browser; view_ stays null until the window is first shown. The
// bridge's leave callback is queued because leavePage closes the pop-ups, one of which may be the
// page whose message is still being handled. The main window is held in a QPointer, so the order
// callback passes null, not a dangling pointer, once that object is gone.
TChromeBrowserFrm::TChromeBrowserFrm(QWebEngineProfile* profile, const ChromeBrowserOptions& options,
                                     const BridgeOrigins& origins, QObject* mainWindow, TLogger& logger,
                                     QWidget* parent)
    // No border icons: the window is left through its own buttons.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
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
    // Single shot, one second: Execute starts it, and navigateRequested starts it again for as
    // long as there is no view.
    navigateTimer_.setInterval(1000);
    navigateTimer_.setSingleShot(true);
    connect(&navigateTimer_, &QTimer::timeout, this, &TChromeBrowserFrm::navigateRequested);
    // One handler serves the main page and the pop-ups, since makePage installs the same
    // extension_ into each of them. Their messages therefore meet in the one bridge_.
    connect(&extension_, &TChromeExtensionHandler::processMessage, this,
            [this](const QString& name, const QString& text) { bridge_.OnProcessMessage(name, text); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeAddressBar());
    splitter_ = new QSplitter(this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    area_ = new QWidget(splitter_);
    area_->setObjectName(QStringLiteral("CEFWindowParent1"));
    area_->setLayout(new QVBoxLayout);
    area_->layout()->setContentsMargins(0, 0, 0, 0);
    splitter_->addWidget(area_);
    splitter_->addWidget(makeSideBar());
    // Extra width goes to the page when the window grows, and the page cannot be dragged down to
    // nothing.
    splitter_->setStretchFactor(0, 1);
    splitter_->setCollapsible(0, false);
    // Sizes 1 and 0 give the whole width to the page and collapse the side bar without hiding it,
    // so its splitter handle can still pull it out.
    if (!options.sideBarVisible)
        splitter_->setSizes({1, 0});
    layout->addWidget(splitter_, 1);
    layout->addWidget(makeKeyboardPanel());
    // F12 and the mouse position over the page are watched wherever they happen in the program.
    qApp->installEventFilter(this);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    loadingStatus_ = new QLabel(this);
    loadingStatus_->setMinimumWidth(100);
    pageStatus_ = new QLabel(this);
    pageStatus_->setObjectName(QStringLiteral("PageStatus"));
    pageStatus_->setMinimumWidth(500);
    mouseX_ = new QLabel(this);
    mouseX_->setObjectName(QStringLiteral("MouseX"));
    mouseX_->setMinimumWidth(100);
    mouseY_ = new QLabel(this);
    mouseY_->setObjectName(QStringLiteral("MouseY"));
    mouseY_->setMinimumWidth(100);
    statusBar_->addWidget(loadingStatus_);
    statusBar_->addWidget(pageStatus_, 1);
    statusBar_->addWidget(mouseX_);
    statusBar_->addWidget(mouseY_);
    layout->addWidget(statusBar_);
}

// Builds the bar with its buttons in the order of the calls below, left to right. The back,
// forward, reload and stop handlers use view_ without a null check; they rely on the whole bar
// being disabled until createBrowser has made the view. Enabling the bar earlier would let a click
// reach a null pointer.
QWidget* TChromeBrowserFrm::makeAddressBar()
{
    navControl_ = new QWidget(this);
    navControl_->setObjectName(QStringLiteral("NavControlPnl"));
    auto* bar = new QHBoxLayout(navControl_);
    bar->setContentsMargins(2, 2, 2, 2);
    auto button = [this, bar](const QString& caption, const QString& name, auto slot) {
        auto* pushButton = new QPushButton(caption, navControl_);
        pushButton->setObjectName(name);
        connect(pushButton, &QPushButton::clicked, this, slot);
        bar->addWidget(pushButton);
        return pushButton;
    };
    back_ = button(QStringLiteral("◄"), QStringLiteral("BackBtn"), [this] { view_->back(); });
    forward_ = button(QStringLiteral("►"), QStringLiteral("ForwardBtn"), [this] { view_->forward(); });
    reload_ = button(QStringLiteral("⟳"), QStringLiteral("ReloadBtn"), [this] { view_->reload(); });
    stop_ = button(QStringLiteral("■"), QStringLiteral("StopBtn"), [this] { view_->stop(); });
    address_ = new QComboBox(navControl_);
    address_->setObjectName(QStringLiteral("URLCbx"));
    address_->setEditable(true);
    address_->addItems({QStringLiteral("about:blank"), QStringLiteral("https://www.example.com")});
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(address_);
    connect(address_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { Navigate(address_->currentText()); });
    // popup returns at once, so the menu cannot be deleted here; the attribute deletes it when it
    // closes.
    QPushButton* developerMenu = button(QStringLiteral("≡"), QStringLiteral("ConfigBtn"), [this] {
        QMenu* menu = DeveloperMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    });
    developerMenu->setVisible(options_.enableDeveloperTools);
    button(QStringLiteral("►"), QStringLiteral("GoBtn"), [this] { Navigate(address_->currentText()); });
    button(QStringLiteral("x"), QStringLiteral("btnClose"), [this] { leavePage(); });
    // A new view has no history and nothing to stop. From then on loadingChanged sets these three
    // by the history and the load state.
    for (QPushButton* navigation : {back_, forward_, stop_})
        navigation->setEnabled(false);
    // Usable once the browser exists.
    navControl_->setEnabled(false);
    navControl_->setVisible(options_.showAddressBar);
    return navControl_;
}

// Unlike the address bar this panel is enabled from the start, so its back and forward handlers
// check view_ themselves, and Navigate makes the same check for the start page. StartURL is read
// at the click, so a later change of that public field takes effect.
QWidget* TChromeBrowserFrm::makeSideBar()
{
    sideBar_ = new QWidget(this);
    sideBar_->setObjectName(QStringLiteral("pnlButtons"));
    sideBar_->setAutoFillBackground(true);
    sideBar_->setStyleSheet(QStringLiteral("#pnlButtons { background-color: #0080ff; }"));
    auto* buttons = new QVBoxLayout(sideBar_);
    auto button = [this, buttons](const QString& caption, const QString& name, auto slot) {
        auto* pushButton = new QPushButton(caption, sideBar_);
        pushButton->setObjectName(name);
        connect(pushButton, &QPushButton::clicked, this, slot);
        buttons->addWidget(pushButton);
    };
    auto nothing = [] {};
    button(QStringLiteral("Tilbake"), QStringLiteral("btnTilbake"), [this] { leavePage(); });
    button(QStringLiteral("<"), QStringLiteral("btnBack"), [this] {
        if (view_)
            view_->back();
    });
    button(QStringLiteral(">"), QStringLiteral("btnForward"), [this] {
        if (view_)
            view_->forward();
    });
    button(QStringLiteral("Startside"), QStringLiteral("btnStartside"), [this] { Navigate(StartURL); });
    // The scroll buttons have no work in this window: the clerk scrolls the page itself.
    button(QStringLiteral("Venstre"), QStringLiteral("btnVenstre"), nothing);
    button(QStringLiteral("Høyre"), QStringLiteral("btnHoyre"), nothing);
    button(QStringLiteral("Opp"), QStringLiteral("btnOpp"), nothing);
    button(QStringLiteral("Ned"), QStringLiteral("btnNed"), nothing);
    button(QStringLiteral("Tastatur"), QStringLiteral("btnTastatur"), [this] { toggleKeyboard(); });
    buttons->addStretch();
    return sideBar_;
}

// Only the keypad is initialized here; the full keyboard waits for toggleKeyboard. The panel is
// hidden explicitly, as a child widget would otherwise appear together with the window.
QWidget* TChromeBrowserFrm::makeKeyboardPanel()
{
    keyboardPanel_ = new QWidget(this);
    keyboardPanel_->setObjectName(QStringLiteral("pnlKeyboard"));
    auto* keys = new QHBoxLayout(keyboardPanel_);
    keypad_ = new TfraTastatur(keyboardPanel_);
    keypad_->setObjectName(QStringLiteral("fraTastatur1"));
    keyboard_ = new TfraTastaturFull(keyboardPanel_);
    keyboard_->setObjectName(QStringLiteral("fraTastaturFull1"));
    keys->addWidget(keypad_);
    keys->addWidget(keyboard_, 1);
    keypad_->Initialize();
    // Each key goes to the focused control, the page included, as a keystroke.
    keypad_->SetDirectMode(true);
    keyboard_->SetDirectMode(true);
    keypad_->btnAntall->hide();
    if (auto* clear = keypad_->findChild<QPushButton*>(QStringLiteral("btnClear")))
        clear->hide();
    keyboard_->ShowDomainKeys();
    keyboardPanel_->hide();
    return keyboardPanel_;
}

void TChromeBrowserFrm::toggleKeyboard()
{
    // The full keyboard reads its layout when first shown; a layout that cannot be read is told.
    if (!keyboard_->Initialized())
        TfraExceptionHandler::Guard([this] { keyboard_->Initialize(); });
    // isHidden looks at the panel's own hidden flag, not at whether it is on screen, so the toggle
    // stays right even while the window itself is hidden.
    keyboardPanel_->setVisible(keyboardPanel_->isHidden());
}

// The views are deleted in the body because their pages hold callbacks into this object. Left to
// the QWidget base class, the child views would outlive members such as bridge_ and extension_.
// The pop-ups have no parent, so nothing else would delete them here. After releaseBrowsers the
// list is empty and the pointers are null, and these deletes do nothing.
TChromeBrowserFrm::~TChromeBrowserFrm()
{
    for (const QPointer<QWebEngineView>& popup : popups_)
        delete popup.data();
    // The pages go before the profile they were made with.
    delete devTools_;
    delete view_;
}

// The first argument is ignored, and the call returns true without waiting for a page. The address
// loads a second later, when show has already built the view through showEvent. Starting a running
// timer restarts it: two calls within a second, the first with address A and the second with B,
// load only B.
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

// fromUserInput accepts what a person types, so a bare host name gains a scheme. With no view the
// address is dropped, not remembered; an address that must wait for the browser goes through
// RequestedURL and the timer.
void TChromeBrowserFrm::Navigate(const QString& address)
{
    if (view_)
        view_->setUrl(QUrl::fromUserInput(address));
}

void TChromeBrowserFrm::ShowStatusText(const QString& text)
{
    // A view still exists between the close request and releaseBrowsers, so its signals can arrive
    // during that time; they no longer change the text.
    if (!closing_)
        pageStatus_->setText(text);
}

// A pop-up deletes itself when closed, which leaves a null entry in popups_. Those are skipped
// here, so PopupCount counts live views and not list entries.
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
    // Later shows find the view in place and keep its session. A window that is closing gets no
    // new browser.
    if (!view_ && !closing_)
        createBrowser();
}

// Runs twice for one close. The first pass ignores the event, hides the window and queues
// releaseBrowsers; that calls close again with canClose_ set, and the second pass accepts and
// emits closed. Queuing lets the code that asked for the close return before its views are
// deleted. Further requests in between stop at closing_, so the release is queued once.
void TChromeBrowserFrm::closeEvent(QCloseEvent* event)
{
    if (canClose_) {
        event->accept();
        Q_EMIT closed();
        return;
    }
    // The window goes at once; it closes once its browsers are gone.
    event->ignore();
    if (closing_)
        return;
    closing_ = true;
    hide();
    QMetaObject::invokeMethod(this, &TChromeBrowserFrm::releaseBrowsers, Qt::QueuedConnection);
}

// The developer tools and the developer menu go before view_, because both were set up to work on
// it. Pointers are nulled as they go, since the destructor deletes the views again. canClose_ must
// be set before close, or closeEvent would ignore the event and the window would stay hidden
// without emitting closed.
void TChromeBrowserFrm::releaseBrowsers()
{
    for (const QPointer<QWebEngineView>& popup : popups_)
        delete popup.data();
    popups_.clear();
    delete devTools_;
    devTools_ = nullptr;
    delete developerMenu_;
    developerMenu_ = nullptr;
    delete view_;
    view_ = nullptr;
    canClose_ = true;
    close();
}

// The signal comes from the profile, which the pop-ups share, so requests from pages other than
// the main one are left unaccepted here. Folder and name have to be set before accept, as they can
// no longer change after it.
void TChromeBrowserFrm::download(QWebEngineDownloadRequest* request)
{
    if (!request || !view_ || request->page() != view_->page())
        return;
    // Only the name of the server's suggestion: a path in it must not lead out of the folder.
    QString name = QFileInfo(request->suggestedFileName()).fileName();
    // A suggestion ending in a slash has an empty last part, and one ending in a slash and two
    // dots has the two dots as its name. Neither names a file, so a fixed name is used.
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        name = QStringLiteral("DownloadedFile");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        request->setDownloadDirectory(documents);
    request->setDownloadFileName(name);
    // Serves both signals below. The percentage is an integer division, so 1500 of 4000 bytes
    // shows 37%. Without a positive total there is nothing to divide by, and the plain byte count
    // is shown. The raw request pointer holds because the request is itself the sender and cannot
    // signal after its deletion.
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

// Builds the main view and everything that needs it. Callers check that view_ is null first; a
// second run over a live view would replace the pointer and connect the profile's download signal
// again.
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
    // The page is set before the developer menu is made and before the connections below, so they
    // work with the ChromePage and not with the default page a view makes for itself.
    view_->setPage(page);
    area_->layout()->addWidget(view_);
    navControl_->setEnabled(true);
    developerMenu_ = new ChromeDeveloperMenu(
        this, view_,
        {[this] { return DevToolsShown(); }, [this] { DevToolsShown() ? HideDevTools() : ShowDevTools(); }},
        logger_, dialogs);
    connect(developerMenu_, &ChromeDeveloperMenu::status, this, &TChromeBrowserFrm::ShowStatusText);
    connect(page, &QWebEnginePage::loadingChanged, this, &TChromeBrowserFrm::loadingChanged);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &TChromeBrowserFrm::fullScreen);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &TChromeBrowserFrm::download);
    connect(page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (!closing_)
            loadingStatus_->setText(QStringLiteral("Loading... ") + QString::number(percent) +
                                    QLatin1Char('%'));
    });
    connect(page, &QWebEnginePage::linkHovered, this, &TChromeBrowserFrm::ShowStatusText);
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        setWindowTitle(title.isEmpty() ? QStringLiteral("LumoraPOS")
                                       : QStringLiteral("LumoraPOS - ") + title);
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        const QString shown = url.toDisplayString();
        address_->setEditText(shown);
        // An address is added to the drop-down list only if it is not there yet, so going back and
        // forth between two pages adds two entries at most.
        if (address_->findText(shown) < 0)
            address_->addItem(shown);
    });
}

// Shared by the main view and the pop-ups, so both get the same settings, certificate question,
// file dialog and extension. The page belongs to the owner passed in, which is its view, and dies
// with it. Loading, full-screen and download handling are connected in createBrowser and cover the
// main page alone.
ChromePage* TChromeBrowserFrm::makePage(QObject* owner)
{
    auto* page = new ChromePage(
        profile_, logger_, [this] { return makePopup(); },
        [this](QWebEnginePage::FileSelectionMode mode, const QStringList& accepted) {
            return dialogs.ChooseFiles(this, mode, accepted);
        },
        owner);
    // The window shows its own page for a failed load.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(page, &QWebEnginePage::selectClientCertificate, this,
            [this](QWebEngineClientCertificateSelection selection) {
                if (selection.certificates().isEmpty())
                    return;
                // The engine waits while the selection is kept; the dialog runs from the message loop.
                QMetaObject::invokeMethod(
                    this, [this, selection]() mutable { chooseCertificate(selection); },
                    Qt::QueuedConnection);
            });
    ChromeExtension::Install(*page, origins_, extension_);
    return page;
}

// The dialog lines are added in the order of the certificates list, so the chosen row is also the
// index into that list; sorting or filtering one without the other would pick the wrong
// certificate. An index outside the list, such as a negative one, answers with no certificate.
void TChromeBrowserFrm::chooseCertificate(QWebEngineClientCertificateSelection& selection)
{
    const QList<QSslCertificate> certificates = selection.certificates();
    TSelectCertForm form(this);
    for (const QSslCertificate& certificate : certificates)
        form.Certificates << TSelectCertForm::Line(certificate);
    form.exec();
    if (form.Selected() >= 0 && form.Selected() < certificates.size())
        selection.select(certificates.at(form.Selected()));
    else
        selection.selectNone();
}

// The pop-up is a window of its own without a parent and deletes itself on close, also when its
// page asks to be closed. popups_ therefore keeps QPointers, which turn null by themselves. The
// returned page is where the engine loads the new window's content.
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

// With no view yet the timer is started again, so the request is retried every second and
// RequestedURL kept. The field is cleared before navigating, so the address is used once.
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

// Called at the start and at the end of a main-page load. A start only updates the buttons and the
// label. A failure shows the error page, except for an aborted load, where a newer load is already
// on its way and must not be overwritten. Only a success goes on to the observer script and the
// redirect.
void TChromeBrowserFrm::loadingChanged(const QWebEngineLoadingInfo& info)
{
    if (closing_)
        return;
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
    ShowStatusText(QStringLiteral("main frame loaded : ''"));
    // Done before the script goes in, so an order number the new page reports reaches the bridge
    // after the reset.
    bridge_.Reset();
    // The observer watches for elements added or removed anywhere under the container and sends
    // the order number through the extension when the order element is present. It does so for
    // each matching change record: three records in one batch send the same number three times.
    // The script lives in the page, so each successful load installs its own.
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
    // Example: page A loads and is rewritten to B, so B is stored and opened. When B finishes, the
    // check above stops there and keeps B, so reloading B is not rewritten either. Loading C
    // clears it and C is examined afresh. The comparison is between strings, so Rewrite must spell
    // an address the way QUrl's toString gives it.
    rewrittenAddress_.clear();
    if (const auto rewritten = KasseinfoRedirect::Rewrite(address, options_.avdNr, options_.kasseNr)) {
        rewrittenAddress_ = *rewritten;
        Navigate(*rewritten);
    }
}

void TChromeBrowserFrm::fullScreen(QWebEngineFullScreenRequest request)
{
    request.accept();
    if (request.toggleOn()) {
        navControl_->hide();
        statusBar_->hide();
        showFullScreen();
        return;
    }
    showNormal();
    // Back from full screen the address bar shows, whatever the setting said.
    navControl_->show();
    statusBar_->show();
}

// The tools view is made once and then only hidden and shown. It goes in at index 1, between the
// page and the side bar, which moves to index 2. The two halves are relative: in a 1200-pixel
// window both ask for 600, and the splitter scales them to fit beside the side bar.
void TChromeBrowserFrm::ShowDevTools()
{
    if (!view_)
        createBrowser();
    if (!devTools_) {
        devTools_ = new QWebEngineView(splitter_);
        devTools_->setObjectName(QStringLiteral("DevTools"));
        devTools_->setPage(new QWebEnginePage(profile_, devTools_));
        splitter_->insertWidget(1, devTools_);
    }
    view_->page()->setDevToolsPage(devTools_->page());
    devTools_->show();
    QList<int> sizes = splitter_->sizes();
    sizes[0] = width() / 2;
    sizes[1] = width() / 2;
    splitter_->setSizes(sizes);
}

// The tools are detached from the page before their view is hidden; the view stays for the next
// ShowDevTools. view_ needs no check, as the tools are made after it and released before it.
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
    // Tests the view's own hidden flag, so the tools still count as shown while the whole window
    // is hidden.
    return devTools_ && !devTools_->isHidden();
}

// Builds a new menu at each call, and the caller has to see to its deletion; both callers set
// delete-on-close. For a pop-up the tools open as a separate window, since the splitter has room
// for the main page's tools only. Without the developer setting the engine's own entries are all
// there is.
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
    addPageEntries(menu);
    return menu;
}

// Works on view_ throughout, so it needs an existing main browser. The text and HTML calls answer
// later; their callbacks capture nothing and so do not depend on the window still being there.
void TChromeBrowserFrm::addPageEntries(QMenu* menu)
{
    menu->addAction(QStringLiteral("Take snapshot..."), this, [this] {
        const QString name =
            dialogs.SaveFileName(this, QStringLiteral("Bitmap files (*.bmp)"), QStringLiteral("bmp"));
        if (!name.isEmpty())
            view_->grab().save(name, "BMP");
    });
    menu->addAction(QStringLiteral("Get navigation entries"), this,
                    &TChromeBrowserFrm::readNavigationEntries);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy displayed text to clipboard"), this, [this] {
        view_->page()->toPlainText([](const QString& text) { QGuiApplication::clipboard()->setText(text); });
    });
    menu->addAction(QStringLiteral("Copy HTML to clipboard"), this, [this] {
        view_->page()->toHtml([](const QString& html) { QGuiApplication::clipboard()->setText(html); });
    });
    // The engine gives no frame identifiers.
    menu->addAction(QStringLiteral("Copy HTML frame identifiers to clipboard"))->setEnabled(false);
    menu->addAction(QStringLiteral("Copy HTML frame names to clipboard"), this,
                    &TChromeBrowserFrm::copyFrameNames);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Save preferences as..."))->setEnabled(false);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Modify HTML document"), this, [this] {
        view_->page()->runJavaScript(QStringLiteral(
            "var css = '@page {size: A4; margin: 0;} @media print {html, body {width: 210mm; height: "
            "297mm;}}';"
            " var style = document.createElement('style'); style.type = 'text/css';"
            " style.appendChild(document.createTextNode(css)); document.head.appendChild(style);"));
    });
    menu->addAction(QStringLiteral("Print using Javascript"), this,
                    [this] { view_->page()->runJavaScript(QStringLiteral("window.print();")); });
    // The engine shows no page its request and response headers.
    menu->addAction(QStringLiteral("Show server headers"))->setEnabled(false);
    if (DevToolsShown())
        menu->addAction(QStringLiteral("Hide DevTools"), this, &TChromeBrowserFrm::HideDevTools);
    else
        menu->addAction(QStringLiteral("Show DevTools"), this, &TChromeBrowserFrm::ShowDevTools);
    // The state is read as the menu is built, and the action applies its opposite: a muted page
    // offers "Unmute audio", which sets muted to false. This fits because the menu is built anew
    // each time it opens.
    const bool muted = view_->page()->isAudioMuted();
    menu->addAction(muted ? QStringLiteral("Unmute audio") : QStringLiteral("Mute audio"), this,
                    [this, muted] { view_->page()->setAudioMuted(!muted); });
}

void TChromeBrowserFrm::readNavigationEntries()
{
    navigation_.clear();
    for (const QWebEngineHistoryItem& entry : view_->history()->items())
        if (entry.isValid())
            navigation_.append(entry.url().toString());
    developerMenu_->Tell(navigation_.join(QLatin1Char('\n')));
}

// Puts one name per line on the clipboard, with an empty line for a frame without a name. The
// query covers the top document, so frames nested inside other frames are not listed. The doubled
// backslash is for C++; the script receives a newline escape.
void TChromeBrowserFrm::copyFrameNames()
{
    view_->page()->runJavaScript(
        QStringLiteral("Array.prototype.map.call(document.querySelectorAll('iframe, frame'),"
                       " function(frame) { return frame.name; }).join('\\n')"),
        [](const QVariant& names) { QGuiApplication::clipboard()->setText(names.toString()); });
}

QMenu* TChromeBrowserFrm::DeveloperMenu()
{
    if (!view_)
        createBrowser();
    return developerMenu_->Create();
}

QString TChromeBrowserFrm::CefInfo()
{
    return ChromeDeveloperMenu::CefInfo();
}

// Installed on the application, so it sees every widget's events and has to pass on all but F12.
// The view_ test comes first because moves can arrive before a browser exists. The engine draws in
// a child widget of the view, hence the ancestor test; the coordinates are relative to that child.
bool TChromeBrowserFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && view_ && watched->isWidgetType() &&
        view_->isAncestorOf(static_cast<QWidget*>(watched))) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        mouseX_->setText(QStringLiteral("x : ") + QString::number(at.x()));
        mouseY_->setText(QStringLiteral("y : ") + QString::number(at.y()));
        return QWidget::eventFilter(watched, event);
    }
    if (!options_.enableDeveloperTools ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F12)
        return QWidget::eventFilter(watched, event);
    // Swallowed where it first arrives, so that it reaches the filter once.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
        // Toggles on the release, since holding the key repeats the press; releases marked as
        // auto-repeat are skipped as well. Presses are swallowed without any action. If the event
        // went on, the filter would see it again at the widget, and a second toggle would undo the
        // first.
        if (DevToolsShown())
            HideDevTools();
        else
            ShowDevTools();
    }
    return true;
}

// Leaving is not closing: the main view survives on a blank page, so the next Execute reuses it.
// The pop-ups are closed rather than deleted, and delete themselves through their close attribute,
// which is why the list can be cleared straight after.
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
