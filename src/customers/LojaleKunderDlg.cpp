/*
 * Shows a loyalty service page in an embedded browser inside a modal dialog and takes the chosen
 * member or coupon from it. A run sets the mode, starts loading the page and enters exec(). For
 * Oculos the finished load reaches pageLoaded, which fetches page content by script and hands it
 * to the reader for that mode. The readers fill fields that the caller collects through the
 * getters once the dialog has closed. A member number enables OK, whereas a coupon id closes the
 * dialog by itself.
 */
#include "customers/LojaleKunderDlg.h"

#include "browser/CefLoader.h"
#include "customers/CouponPanel.h"
#include "customers/OculosAddress.h"
#include "customers/OculosPageTags.h"
#include "customers/StickyStreet.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Tile sizes and gap in pixels. placeCouponTiles derives columns and rows from them, so one column
// takes 180 + 4 and one row 100 + 4.
constexpr int couponTileWidth = 180;
constexpr int couponTileHeight = 100;
constexpr int couponTileGap = 4;
constexpr int tabIntoPageDelayMs = 1000;

// The older member page names the member in a disabled field that opens a table cell; its value ends
// where the field is named "kundenr", and is cut to 14 characters when it is not.
const QString olderMemberField =
    QStringLiteral("(function () { var f = document.querySelector('td > input:first-child[disabled]');"
                   " return f ? [f.getAttribute('value') || '', f.getAttribute('name') || ''] : null; })()");
// Reads the live document, so changes made by the page's own scripts are included; a document
// without a body gives an empty string.
const QString pageText = QStringLiteral("document.body ? document.body.outerHTML : ''");

// Only an empty number reads as no member. A "0" is still shown as a number, although
// SetOculosKundenr keeps OK disabled for it.
QString memberLineText(const QString& number)
{
    return number.isEmpty() ? QStringLiteral("Ingen medlem er valgt")
                            : QStringLiteral("Medlemsnummer: %1").arg(number);
}

} // namespace

TfrmLojaleKunderDlg::TfrmLojaleKunderDlg(Services services, QWidget* parent)
    : TfrmGeneric(parent)
    , s_(std::move(services))
{
    // Checked before any widget is made, so a refusal leaves no half-built browser behind.
    if (!CefLoader::SandboxAllowsStart())
        throw Exception(QStringLiteral("Nettleseren kan ikke startes på denne kassen, så siden til "
                                       "kundeklubben kan ikke vises"));
    // Its own profile without a cache: every page is read from the service.
    profile_ = new QWebEngineProfile(this);
    setObjectName(QStringLiteral("frmLojaleKunderDlg"));
    setWindowTitle(QStringLiteral("Lojale kunder"));
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);

    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setPage(new QWebEnginePage(profile_, WebBrowser1));
    // A failed load shows no built-in error page; pageLoaded gets false and leaves the fields as
    // they are.
    WebBrowser1->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    pnlOculosKundenr = new QWidget(this);
    pnlOculosKundenr->setObjectName(QStringLiteral("pnlOculosKundenr"));
    lblOculosKundenr = new QLabel(pnlOculosKundenr);
    lblOculosKundenr->setObjectName(QStringLiteral("lblOculosKundenr"));
    (new QHBoxLayout(pnlOculosKundenr))->addWidget(lblOculosKundenr);

    pnlKeyboard = new QWidget(this);
    pnlKeyboard->setObjectName(QStringLiteral("pnlKeyboard"));
    fraTastatur1 = new TfraTastatur(pnlKeyboard);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastaturFull1 = new TfraTastaturFull(pnlKeyboard);
    fraTastaturFull1->setObjectName(QStringLiteral("fraTastaturFull1"));
    pnlKeyboardFullTop = new QWidget(pnlKeyboard);
    pnlKeyboardFullTop->setObjectName(QStringLiteral("pnlKeyboardFullTop"));
    lblKeyboardFullTop = new QLabel(pnlKeyboardFullTop);
    lblKeyboardFullTop->setObjectName(QStringLiteral("lblKeyboardFullTop"));
    (new QHBoxLayout(pnlKeyboardFullTop))->addWidget(lblKeyboardFullTop);
    auto* keyboards = new QHBoxLayout(pnlKeyboard);
    keyboards->addWidget(fraTastatur1);
    auto* fullSide = new QVBoxLayout;
    fullSide->addWidget(pnlKeyboardFullTop);
    fullSide->addWidget(fraTastaturFull1);
    keyboards->addLayout(fullSide, 1);

    pnlKuponger = new QWidget(this);
    pnlKuponger->setObjectName(QStringLiteral("pnlKuponger"));
    lblKupongTittel = new QLabel(QStringLiteral("Ingen kuponger er valgt"), pnlKuponger);
    lblKupongTittel->setObjectName(QStringLiteral("lblKupongTittel"));
    pnlKupongerScroll = new QScrollArea(pnlKuponger);
    pnlKupongerClient = new QWidget;
    pnlKupongerClient->setObjectName(QStringLiteral("pnlKupongerClient"));
    // The scroll area takes ownership of the client here, which is why it was made without a
    // parent.
    pnlKupongerScroll->setWidget(pnlKupongerClient);
    pnlKupongerScroll->setWidgetResizable(true);
    // The tiles are placed by hand rather than by a layout, so a change of the viewport's size has
    // to reach eventFilter to place them again.
    pnlKupongerScroll->viewport()->installEventFilter(this);
    auto* coupons = new QVBoxLayout(pnlKuponger);
    coupons->addWidget(lblKupongTittel);
    coupons->addWidget(pnlKupongerScroll, 1);

    auto* middle = new QVBoxLayout;
    // The coupon panel takes 30 % of the middle when it shows.
    middle->addWidget(WebBrowser1, 7);
    middle->addWidget(pnlOculosKundenr);
    middle->addWidget(pnlKeyboard);
    middle->addWidget(pnlKuponger, 3);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnDeselect = new QPushButton(QStringLiteral("Ikke velg"), this);
    btnDeselect->setObjectName(QStringLiteral("btnDeselect"));
    auto* right = new QVBoxLayout;
    right->addWidget(OKBtn);
    right->addWidget(btnCancel);
    right->addWidget(btnDeselect);
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(right);

    OKBtn->setEnabled(false);
    pnlOculosKundenr->hide();
    pnlKeyboard->hide();
    pnlKuponger->hide();
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDeselect, &QPushButton::clicked, this, [this] { btnDeselectClick(); });
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool ok) { pageLoaded(ok); });
    // Enter anywhere, the page too, stands for "OK" while it may be pressed.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            if (OKBtn->isEnabled())
                OKBtn->click();
        });
    }

    // The keyboards are prepared for Oculos alone; with another service both the keyboard and the
    // member number panel stay hidden.
    if (s_.loyaltyType == TLoyaltyType::ltOculos) {
        fraTastatur1->Initialize();
        fraTastatur1->SetDirectMode(true);
        fraTastatur1->btnAntall->hide();
        fraTastaturFull1->SetDirectMode(true);
        fraTastaturFull1->ShowDomainKeys();
        if (!s_.settings.Caption.isEmpty())
            setWindowTitle(s_.settings.Caption);
        // Both sizes must be positive to take effect; a width of 800 with a height of 0 leaves the
        // window resizable.
        if (s_.settings.Width > 0 && s_.settings.Height > 0) {
            SetFixedSize(true);
            resize(s_.settings.Width, s_.settings.Height);
        }
        SetKeyboardVisible(s_.settings.Keyboard);
        // Asks what really happened rather than the setting, because SetKeyboardVisible may leave
        // the keyboard hidden. The member number then appears in its own panel instead of above
        // the keys.
        pnlOculosKundenr->setVisible(!KeyboardVisible());
    }
    // Starts with no member: fills both number labels and leaves OK disabled.
    SetOculosKundenr(QString());
    FormCreate();
}

TfrmLojaleKunderDlg::~TfrmLojaleKunderDlg()
{
    // The page goes before its profile.
    delete WebBrowser1;
}

void TfrmLojaleKunderDlg::trace(const QString& line)
{
    // An unset textLog is skipped here, since calling an empty std::function throws.
    if (s_.logLevel > 2 && s_.textLog)
        s_.textLog(line);
}

void TfrmLojaleKunderDlg::FormShow()
{
    TfrmGeneric::FormShow();
    // Keys go to the page from the start, not to the first button.
    WebBrowser1->setFocus();
}

bool TfrmLojaleKunderDlg::KeyboardVisible() const
{
    // Uses the panel's own hidden flag, not isVisible(), which is false for every child until the
    // dialog is on screen. The constructor relies on this answer before that.
    return !pnlKeyboard->isHidden();
}

void TfrmLojaleKunderDlg::SetKeyboardVisible(bool visible)
{
    // The layout is loaded at the first request to show the keyboard. After a failure
    // Initialized() is asked again next time, so a later call may retry.
    if (visible && !fraTastaturFull1->Initialized()) {
        try {
            fraTastaturFull1->Initialize();
        } catch (const Exception&) {
            // Without its layout the full keyboard stays hidden; the page still takes the hardware keys.
            visible = false;
        }
    }
    pnlKeyboard->setVisible(visible);
}

// Sets which panels show and must come before the page loads, because pageLoaded and the readers
// branch on fRunMode. Coupon mode enables OK at once, so the clerk can confirm the tiles without
// picking a coupon on the page.
void TfrmLojaleKunderDlg::SetRunMode(TRunMode mode)
{
    fRunMode = mode;
    pnlKeyboard->hide();
    if (s_.loyaltyType != TLoyaltyType::ltOculos)
        return;
    if (mode == rmCoupon) {
        pnlOculosKundenr->hide();
        pnlKeyboard->hide();
        pnlKuponger->show();
        OKBtn->setEnabled(true);
    } else {
        pnlKuponger->hide();
        SetKeyboardVisible(s_.settings.Keyboard);
        pnlOculosKundenr->setVisible(!KeyboardVisible());
    }
}

// The one place where the member number changes, so the field, both labels and OK stay in step.
// Empty, "0" and " 0 " disable OK; "1234" enables it and makes it the default button.
void TfrmLojaleKunderDlg::SetOculosKundenr(const QString& number)
{
    fOculosKundenr = number;
    const bool chosen = !number.isEmpty() && number.trimmed() != QLatin1String("0");
    OKBtn->setEnabled(chosen);
    OKBtn->setDefault(chosen);
    lblOculosKundenr->setText(memberLineText(number));
    lblKeyboardFullTop->setText(memberLineText(number));
}

// Closes as accepted with the member fields emptied, so the caller sees a deliberate choice of no
// member. Cancel is different: it rejects and leaves the fields untouched.
void TfrmLojaleKunderDlg::btnDeselectClick()
{
    SetOculosKundenr(QString());
    fVoyadoKundenr.clear();
    fTelephone.clear();
    accept();
}

bool TfrmLojaleKunderDlg::Execute(TStickyStreet& client, const QString& CardNumber)
{
    SetRunMode(rmMember);
    TSSCampaignInfo campaign;
    // Has to run before Html() is read below, as that is the reply being shown.
    client.Get_Campaign_info(CardNumber, campaign);
    // The member's reply holds personal data: it is shown from memory and never written to a file.
    WebBrowser1->setContent(client.Html().toUtf8(), QStringLiteral("text/xml"));
    return exec() == QDialog::Accepted;
}

// Both arguments are ignored. The address is built from fAvdNr and fTelephone, so SetAvdNr and
// SetTelephone must be called first.
bool TfrmLojaleKunderDlg::Execute(const QString&, const QString&)
{
    SetRunMode(rmMember);
    const QString address =
        OculosAddress::Checked(QStringLiteral("URL"), s_.settings.URL, {fAvdNr, fTelephone});
    if (address.isEmpty())
        return false;
    // Loading is asynchronous: it only starts here, and its end is handled inside the event loop
    // of exec().
    navigate(address);
    return exec() == QDialog::Accepted;
}

// Both address checks throw before anything is shown, so a configuration error reaches the caller
// as an exception, not as false.
bool TfrmLojaleKunderDlg::OculosCoupons(const QString& MembershipNumber, db::MemTable& Kuponger)
{
    SetRunMode(rmCoupon);
    const QString listUrl = s_.settings.CouponListURL;
    trace(QStringLiteral("OculosCoupons with CouponListURL = %1").arg(listUrl));
    if (listUrl.trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må definere CouponListURL i Oculos seksjonen av LumoraPOS.ini"));
    if (!listUrl.contains(QStringLiteral("%s")))
        throw Exception(QStringLiteral("CouponListURL må inneholde %s placeholder for medlemsnummer"));
    // The membership number is the first value here and fAvdNr the second, while the member page
    // gets fAvdNr first.
    const QString address =
        OculosAddress::Checked(QStringLiteral("CouponListURL"), listUrl, {MembershipNumber, fAvdNr});
    // Keeps a pointer to the caller's table, not a copy. The table must outlive the dialog's run,
    // because clicks on the tiles delete rows from it.
    fKuponger = &Kuponger;
    const QString icon =
        QFile::exists(s_.settings.CouponIconFileName) ? s_.settings.CouponIconFileName : QString();
    // Removes the tiles of an earlier run, including those merely hidden by a click. The list must
    // be cleared as well, or it would hold dangling pointers.
    qDeleteAll(tiles_);
    tiles_.clear();
    trace(QStringLiteral("OculosCoupons, number of coupons=%1").arg(Kuponger.recordCount()));
    for (int row = 0; row < Kuponger.recordCount(); ++row)
        addCouponTile(Kuponger.valueAt(row, Kuponger.fieldIndex(QStringLiteral("Beskrivelse"))).toString(),
                      Kuponger.valueAt(row, Kuponger.fieldIndex(QStringLiteral("Id"))).toString(), icon);
    placeCouponTiles();
    lblKupongTittel->setText(
        QStringLiteral("Følgende kuponger er valgt (trykk på en kupong for å ikke velge den"));
    trace(QStringLiteral("OculosCoupons, CouponListURL before Navigate=%1").arg(address));
    navigate(address);
    trace(QStringLiteral("OculosCoupons, CouponListURL after Navigate=%1").arg(address));
    return exec() == QDialog::Accepted;
}

void TfrmLojaleKunderDlg::addCouponTile(const QString& caption, const QString& id, const QString& iconFile)
{
    auto* tile = new TCouponPanel(pnlKupongerClient);
    // The size is read before the tile is appended, so names count from CouponPanel0.
    tile->setObjectName(QStringLiteral("CouponPanel%1").arg(tiles_.size()));
    tile->resize(couponTileWidth, couponTileHeight);
    tile->SetCaption(caption.trimmed());
    // Trimmed here, as the table's value is in couponTileClicked; otherwise an id padded with
    // blanks would not match its row.
    tile->SetId(id.trimmed());
    tile->SetOnButtonClick([this](TCouponPanel* Sender) { couponTileClicked(Sender); });
    // A picture that does not load leaves the tile without one.
    tile->SetIconFileName(iconFile);
    // A child added to a parent that is already on screen stays hidden until shown explicitly, and
    // couponTileClicked ignores invisible tiles.
    tile->show();
    tiles_.append(tile);
}

// Fills rows from left to right. Hidden tiles keep their place, so removing a coupon does not
// shift the others under the clerk's finger.
void TfrmLojaleKunderDlg::placeCouponTiles()
{
    const int clientWidth = pnlKupongerScroll->viewport()->width();
    int left = couponTileGap;
    int top = couponTileGap;
    for (int i = 0; i < tiles_.size(); ++i) {
        tiles_.at(i)->move(left, top);
        // Wraps unless another tile fits to the right of this one. At left = 4 that takes 4 + 360
        // + 8 = 372 pixels, and at left = 188 it takes 556. A viewport of 400 therefore gets two
        // columns, at 4 and 188, with rows at 4, 108 and so on.
        if (clientWidth < left + 2 * couponTileWidth + 2 * couponTileGap) {
            left = couponTileGap;
            top += couponTileHeight + couponTileGap;
        } else {
            left += couponTileWidth + couponTileGap;
        }
    }
    pnlKupongerClient->setMinimumHeight(tiles_.isEmpty() ? 0 : top + couponTileHeight + couponTileGap);
}

bool TfrmLojaleKunderDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlKupongerScroll->viewport() && event->type() == QEvent::Resize)
        placeCouponTiles();
    // The event is passed on after the tiles are placed, so the scroll area still handles its own
    // resize.
    return TfrmGeneric::eventFilter(watched, event);
}

// Removes the coupon from the caller's table first and hides the tile only when that worked. The
// tile is hidden, not deleted, because its own click callback is still running.
void TfrmLojaleKunderDlg::couponTileClicked(TCouponPanel* Sender)
{
    if (!Sender->isVisible() || !fKuponger)
        return;
    if (!s_.prompter.confirm(QStringLiteral("Fjerne kupong"),
                             QStringLiteral("Vil du fjerne denne kupongen fra dette kjøpet?")))
        return;
    db::MemTable& coupons = *fKuponger;
    const int idField = coupons.fieldIndex(QStringLiteral("Id"));
    for (int row = 0; row < coupons.recordCount(); ++row)
        if (coupons.valueAt(row, idField).toString().trimmed() == Sender->Id()) {
            // Takes the first row with this id and returns at once, since deleting shifts the rows
            // the loop counts. If two rows share an id, one click removes one of them.
            coupons.setRecNo(row);
            coupons.deleteRecord();
            Sender->hide();
            return;
        }
    s_.prompter.showMessage(QStringLiteral("Klarte ikke å fjerne kupongen fra dette kjøpet"));
}

void TfrmLojaleKunderDlg::navigate(const QString& address)
{
    WebBrowser1->setUrl(QUrl(address));
}

// Chooses by mode and ParseMethod. Member mode reads the disabled field for 1 and the page's tags
// for 2, and any other value goes straight to the Tab step. Coupon mode reads the page for 2 and
// otherwise does nothing. It runs after each load, so following a link in the page reads again.
void TfrmLojaleKunderDlg::pageLoaded(bool ok)
{
    if (!ok || s_.loyaltyType != TLoyaltyType::ltOculos)
        return;
    const bool older = fRunMode == rmMember && s_.settings.ParseMethod == 1;
    if (fRunMode == rmCoupon && s_.settings.ParseMethod != 2)
        return;
    // The script answers later, possibly after the dialog is gone; the guarded pointer is then
    // null and the answer is dropped.
    QPointer<TfrmLojaleKunderDlg> self(this);
    if (!older && s_.settings.ParseMethod != 2) {
        startTabIntoPage();
        return;
    }
    WebBrowser1->page()->runJavaScript(older ? olderMemberField : pageText, [self, older](const QVariant& v) {
        if (!self)
            return;
        // A page that does not read as expected leaves the member or coupon unchosen.
        try {
            if (older) {
                // The script gives value and name, or null, which becomes an empty list and so an
                // empty number. With the name "kundenr" the value is used whole; with another name
                // "1234567890123456" becomes "12345678901234".
                const QVariantList field = v.toList();
                self->readOlderMemberPage(field.size() != 2 ? QString()
                                          : field.at(1).toString() == QLatin1String("kundenr")
                                              ? field.at(0).toString()
                                              : field.at(0).toString().left(14));
            } else {
                self->readPage(v.toString());
            }
        } catch (const std::exception&) {
        }
        // Also reached when reading failed, so the clerk can still type in the page.
        self->startTabIntoPage();
    });
}

void TfrmLojaleKunderDlg::startTabIntoPage()
{
    if (fRunMode != rmMember || tabSent_)
        return;
    // Never reset, so Tab is sent once in the dialog's lifetime; later pages do not have their
    // focus moved.
    tabSent_ = true;
    // Passing this as context drops the timer if the dialog is destroyed within the second.
    QTimer::singleShot(tabIntoPageDelayMs, this, [this] { pressTabIntoPage(); });
}

void TfrmLojaleKunderDlg::readPage(const QString& page)
{
    if (fRunMode == rmCoupon)
        readCouponPage(page);
    else
        readTaggedMemberPage(page);
}

void TfrmLojaleKunderDlg::readOlderMemberPage(const QString& memberNumber)
{
    SetOculosKundenr(memberNumber);
}

// True means the browser is already on its way to the NotFoundURL page, so the caller must stop
// reading the current one. With no such address the page is read as usual.
bool TfrmLojaleKunderDlg::canceledPage(const QString& page)
{
    const QString notFound =
        OculosAddress::Checked(QStringLiteral("NotFoundURL"), s_.settings.NotFoundURL, {fAvdNr});
    if (notFound.isEmpty() || !OculosPageTags::SaysActionCanceled(page))
        return false;
    navigate(notFound);
    return true;
}

void TfrmLojaleKunderDlg::readTaggedMemberPage(const QString& page)
{
    // Cleared before anything is read: a cancelled or unreadable page must not leave the previous
    // member selected with OK enabled.
    SetOculosKundenr(QString());
    fVoyadoKundenr.clear();
    fTelephone.clear();
    btnDeselect->show();
    if (canceledPage(page))
        return;
    const OculosPageTags::MemberPage member = OculosPageTags::ReadMemberPage(page);
    SetOculosKundenr(member.OculosKundenr);
    fTelephone = member.Telephone;
    fVoyadoKundenr = member.VoyadoKundenr;
}

void TfrmLojaleKunderDlg::readCouponPage(const QString& page)
{
    btnDeselect->hide();
    // Reset first, so a page without a coupon cannot return the one from the page before.
    fCoupon_Id.clear();
    fPr_Id = -1;
    if (canceledPage(page))
        return;
    const OculosPageTags::CouponPage coupon = OculosPageTags::ReadCouponPage(page);
    fCoupon_Id = coupon.Coupon_Id;
    fPr_Id = coupon.Pr_Id;
    // These two are optional on the page. When absent they keep their earlier value, at first -1
    // for the count and an empty description.
    if (coupon.MaxUseCount)
        fMaxUseCount = *coupon.MaxUseCount;
    if (coupon.Description)
        fDescription = *coupon.Description;
    // A coupon id on the page counts as the choice and closes the dialog without OK. A blank one
    // keeps it open, so the clerk can go on browsing.
    if (!fCoupon_Id.trimmed().isEmpty())
        accept();
}

// Imitates a press of Tab to move the focus into the page's first field.
void TfrmLojaleKunderDlg::pressTabIntoPage()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        focused = WebBrowser1->focusProxy() ? WebBrowser1->focusProxy() : WebBrowser1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    QApplication::sendEvent(focused, &press);
    QApplication::sendEvent(focused, &release);
    raise();
    activateWindow();
}

#include "moc_LojaleKunderDlg.cpp"
