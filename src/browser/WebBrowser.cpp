/*
 * Shows web pages in a modal dialog and lets marks in a page's address drive printing and
 * navigation. Open() picks the target, the start page or a temporary placeholder and hands it to
 * load(). When a load succeeds, loaded() reads the address: a picture named there is printed
 * first, and afterPicture() then rewrites the address or prints the page itself. A finished page
 * print ends in backPage(), which builds on StartURL, so Open() sets StartURL before it loads a
 * page. Page printing is asynchronous, and pagePrinter_ marks a print that is still running.
 */
#include "browser/WebBrowser.h"

#include "browser/KasseinfoRedirect.h"
#include "frame/ui/DialogFunctions.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

TfrmWebBrowser::TfrmWebBrowser(const ChromeBrowserOptions& options, QWidget* parent)
    : QDialog(parent)
    , options_(options)
    // Its own profile, off the record: pages are read from the server every time.
    , profile_(new QWebEngineProfile(this))
{
    printers = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    setObjectName(QStringLiteral("frmWebBrowser"));
    CaptionRoot = options.caption.isEmpty() ? QStringLiteral("WebBrowser") : options.caption;
    setWindowTitle(CaptionRoot);
    // An off-the-record profile still caches in memory by default, so the cache has to be turned
    // off as well.
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    auto* layout = new QHBoxLayout(this);
    wbBrowser = new QWebEngineView(this);
    wbBrowser->setObjectName(QStringLiteral("wbBrowser"));
    wbBrowser->setPage(new QWebEnginePage(profile_, wbBrowser));
    picture_ = new PicturePrint(profile_->cookieStore(), this);
    layout->addWidget(wbBrowser, 1);
    auto* pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setStyleSheet(QStringLiteral("background-color: #0080ff;"));
    auto* buttons = new QVBoxLayout(pnlButtons);
    auto button = [this, buttons](const QString& caption, const QString& name, auto slot) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(name);
        connect(pushButton, &QPushButton::clicked, this, slot);
        buttons->addWidget(pushButton);
    };
    button(QStringLiteral("Tilbake"), QStringLiteral("btnTilbake"), [this] { accept(); });
    button(QStringLiteral("<"), QStringLiteral("btnBack"), [this] { backPage(); });
    button(QStringLiteral(">"), QStringLiteral("btnForward"), [this] { wbBrowser->forward(); });
    button(QStringLiteral("Startside"), QStringLiteral("btnStartside"), [this] { load(StartURL); });
    button(QStringLiteral("Venstre"), QStringLiteral("btnVenstre"), [this] { scroll(-1, 0); });
    button(QStringLiteral("Høyre"), QStringLiteral("btnHoyre"), [this] { scroll(1, 0); });
    button(QStringLiteral("Opp"), QStringLiteral("btnOpp"), [this] { scroll(0, -1); });
    button(QStringLiteral("Ned"), QStringLiteral("btnNed"), [this] { scroll(0, 1); });
    buttons->addStretch();
    layout->addWidget(pnlButtons);
    connect(wbBrowser, &QWebEngineView::loadProgress, this,
            [this](int percent) { setWindowTitle(ProgressCaption(CaptionRoot, percent, 100)); });
    // Connected before loaded(), so the caption is restored before loaded() can open a message or
    // start another load. It also runs after a failed load, which loaded() ignores.
    connect(wbBrowser, &QWebEngineView::loadFinished, this, [this] { setWindowTitle(CaptionRoot); });
    connect(wbBrowser, &QWebEngineView::loadFinished, this, &TfrmWebBrowser::loaded);
    connect(wbBrowser, &QWebEngineView::printFinished, this, [this] {
        pagePrinter_.reset();
        backPage();
    });
}

// Child objects are destroyed in the order they were added, which would take profile_ before the
// view. Deleting the view takes its page along, and pagePrinter_, being a member, outlives both.
TfrmWebBrowser::~TfrmWebBrowser()
{
    // The page goes before its profile.
    delete wbBrowser;
}

bool TfrmWebBrowser::Execute(const QString& TargetURL)
{
    Open(TargetURL);
    return exec() == QDialog::Accepted;
}

void TfrmWebBrowser::Open(const QString& TargetURL)
{
    szTempFileName.clear();
    StartURL = options_.startUrl;
    if (StartURL.trimmed().isEmpty() && TargetURL.isEmpty()) {
        QFile page(QStringLiteral(":/browser/default_htm_template.htm"));
        const QString name = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                   QStringLiteral(".htm"));
        QFile file(name);
        if (page.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly) &&
            file.write(page.readAll()) >= 0) {
            szTempFileName = name;
            load(QUrl::fromLocalFile(name).toString());
        }
    } else if (!TargetURL.isEmpty()) {
        // The target also becomes the start page, so "Startside" returns to it and backPage()
        // builds its addresses from it.
        StartURL = TargetURL;
        load(TargetURL);
    } else {
        load(StartURL);
    }
}

// accept(), reject() and closing the window come through here, so the placeholder file is deleted
// whichever way the dialog ends.
void TfrmWebBrowser::done(int result)
{
    if (!szTempFileName.isEmpty())
        QFile::remove(szTempFileName);
    szTempFileName.clear();
    QDialog::done(result);
}

// 42 of 100 gives "WebBrowser (42 prosent lastet ned...)" for the default caption; the division
// truncates, so 2 of 3 shows 66. The test also keeps a maximum of 0 out of the division.
QString TfrmWebBrowser::ProgressCaption(const QString& captionRoot, int progress, int maximum)
{
    if (maximum == 0 || progress < 0 || progress > maximum)
        return captionRoot;
    return QStringLiteral("%1 (%2 prosent lastet ned...)").arg(captionRoot).arg(progress * 100 / maximum);
}

void TfrmWebBrowser::load(const QString& address)
{
    wbBrowser->setUrl(QUrl::fromUserInput(address));
}

void TfrmWebBrowser::scroll(int across, int down)
{
    wbBrowser->page()->runJavaScript(
        QStringLiteral("window.scrollBy(%1 * window.innerWidth, %2 * window.innerHeight);")
            .arg(across)
            .arg(down));
}

void TfrmWebBrowser::loaded(bool ok)
{
    if (!ok)
        return;
    const QString address = wbBrowser->url().toString();
    const QString printFile = QStringLiteral("&printfile=");
    const int mark = address.indexOf(printFile);
    if (mark < 0) {
        afterPicture(address);
        return;
    }
    // The name is whatever follows the mark, at most 255 characters, so the mark must be the last
    // parameter. A relative name is resolved against the page's own address.
    const QUrl picture = wbBrowser->url().resolved(QUrl(address.mid(mark + printFile.size(), 255)));
    // One answer per picture: the connections go with it.
    auto* pending = new QObject(this);
    // Deleting pending drops both connections, so the answer to a later picture does not reach
    // this page's handlers. The address is captured by value because backPage() may move the view
    // to another one.
    connect(picture_, &PicturePrint::notFetched, pending, [this, pending, address](const QString& error) {
        delete pending;
        Functions::ShowMessageDialog(QStringLiteral("Klarer ikke å skrive ut dokumentet: ") + error,
                                     TMsgDlgType::mtConfirmation, this);
        backPage();
        afterPicture(address);
    });
    connect(picture_, &PicturePrint::printed, pending, [this, pending, address](bool printed) {
        delete pending;
        if (!printed)
            Functions::ShowMessageDialog(
                QStringLiteral("Klarer ikke å skrive ut dokumentet: skriveren kan ikke startes"),
                TMsgDlgType::mtConfirmation, this);
        afterPicture(address);
    });
    picture_->Start(picture, printers);
}

void TfrmWebBrowser::afterPicture(const QString& address)
{
    // An address the rewrite made is loaded as it is, so a rewrite that keeps the mark does not reload for
    // ever.
    if (address != rewrittenAddress_) {
        rewrittenAddress_.clear();
        if (const auto rewritten = KasseinfoRedirect::Rewrite(address, options_.avdNr, options_.kasseNr)) {
            rewrittenAddress_ = *rewritten;
            load(*rewritten);
        }
    }
    if (address.contains(QStringLiteral("?printpage=")))
        printPage();
}

void TfrmWebBrowser::printPage()
{
    // The engine prints one page at a time, onto the printer it was given.
    if (pagePrinter_)
        return;
    // Held in a member because print() returns at once and the printer must live until
    // printFinished, whose handler frees it and so lets the next page print.
    pagePrinter_ = printers();
    wbBrowser->print(pagePrinter_.get());
}

void TfrmWebBrowser::backPage()
{
    const QString address = wbBrowser->url().toString();
    const QString backPageMark = QStringLiteral("backpage=");
    const int mark = address.indexOf(backPageMark);
    if (mark < 0) {
        wbBrowser->back();
        return;
    }
    // With StartURL ending in "shop/default.asp" and an address ending in "backpage=list.asp",
    // this loads the part up to "shop/" followed by "list.asp". Without "default.asp" in StartURL
    // the name is loaded on its own.
    const int site = StartURL.indexOf(QStringLiteral("default.asp"));
    load((site < 0 ? QString() : StartURL.left(site)) + address.mid(mark + backPageMark.size(), 255));
}

#include "moc_WebBrowser.cpp"
