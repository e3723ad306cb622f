/*
 * Shows a yes/no question or a one-button message and turns the way it closed into true or false.
 * The constructor builds the controls at the design size without a layout; Execute and ExecuteMsg
 * then set the texts, choose a width and let placeControls work out the heights before exec()
 * blocks. With an automatic answer, a timer ticks while exec() runs, rewrites the countdown line
 * and closes the dialog once the deadline has passed. ExecuteMsg deletes the second button for
 * good, so a later question needs a new object.
 */
#include "frame/ui/ConfirmDialog.h"

#include "frame/ui/AutoAnswerCountdown.h"
#include "frame/ui/DialogPicture.h"
#include "frame/ui/MainWindowLink.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int ButtonWidth = 130;
constexpr int ButtonHeight = 48;
constexpr int ButtonGap = 40; // from the middle of the dialog to each button
constexpr int PanelMargin = 8;
constexpr int PictureSize = 48;
constexpr int PanelHeight = 120;
constexpr int CountdownHeight = 24;

// Shared by all dialogs and read when Execute starts a countdown. The clock is not owned and must
// outlive the dialogs that use it.
const Clock* countdownClock = nullptr;
int countdownInterval = 1000;
} // namespace

void TfrmConfirmDialog::setCountdownClock(const Clock* clock)
{
    countdownClock = clock;
}

void TfrmConfirmDialog::setCountdownInterval(int milliseconds)
{
    countdownInterval = milliseconds;
}

TfrmConfirmDialog::TfrmConfirmDialog(QWidget* parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("frmConfirmDialog"));
    setWindowTitle(QStringLiteral("Bekreftelse"));

    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameShape(QFrame::StyledPanel);

    imgDlgType = new QLabel(pnlMsg);
    imgDlgType->setObjectName(QStringLiteral("imgDlgType"));
    imgDlgType->setGeometry(PanelMargin, PanelMargin, PictureSize, PictureSize);

    lblMessage = new QLabel(pnlMsg);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);

    OKBtn = new QPushButton(QStringLiteral("Ja"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    // Closes with a modal result instead of accept(), because exec() hands this number back to
    // Execute for its comparison with mrOk.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });

    CancelBtn = new QPushButton(QStringLiteral("Nei"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    lblAutoTimeoutMsg = new QLabel(this);
    lblAutoTimeoutMsg->setObjectName(QStringLiteral("lblAutoTimeoutMsg"));
    lblAutoTimeoutMsg->setTextFormat(Qt::PlainText);
    lblAutoTimeoutMsg->setAlignment(Qt::AlignCenter);

    // Never meant to be seen: measuredWidth uses it to find how wide a text is without wrapping.
    lblDummySizeLabel = new QLabel(this);
    lblDummySizeLabel->setObjectName(QStringLiteral("lblDummySizeLabel"));
    lblDummySizeLabel->setTextFormat(Qt::PlainText);
    lblDummySizeLabel->hide();

    SetFixedSize(true);
    FormCreate();

    resize(DesignWidth, DesignHeight);
    placeControls(DesignWidth - 2 * PanelMargin);
    // The sizes must be set before the buttons are placed, since the left one's position depends
    // on its width: 414 / 2 - 130 - 40 = 37, and the right one starts at 207 + 40 = 247.
    OKBtn->resize(ButtonWidth, ButtonHeight);
    CancelBtn->resize(ButtonWidth, ButtonHeight);
    placeButtonsSymmetrically();
}

// Defined here, where AutoAnswerCountdown is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TfrmConfirmDialog::~TfrmConfirmDialog() = default;

// Stacks panel, buttons and countdown line from the top and sets the window height to match. It
// keeps the width and the buttons' x, so the caller settles those. A text 200 high gives a panel
// of 208, buttons at 224, the countdown at 276 and a window height of 300; a short text keeps the
// design height of 216.
void TfrmConfirmDialog::placeControls(int panelWidth)
{
    // The message label grows downwards when its text needs more lines than the design holds.
    const int labelLeft = PanelMargin + PictureSize + PanelMargin;
    const int labelWidth = qMax(40, panelWidth - labelLeft - PanelMargin);
    const int textHeight = lblMessage->heightForWidth(labelWidth);
    const int labelHeight = qMax(PanelHeight - 2 * 4, textHeight);
    const int panelHeight = labelHeight + 2 * 4;
    pnlMsg->setGeometry((width() - panelWidth) / 2, PanelMargin, panelWidth, panelHeight);
    lblMessage->setGeometry(labelLeft, 4, labelWidth, labelHeight);

    const int buttonTop = PanelMargin + panelHeight + PanelMargin;
    OKBtn->move(OKBtn->x(), buttonTop);
    // The button is null once ExecuteMsg has deleted it.
    if (CancelBtn)
        CancelBtn->move(CancelBtn->x(), buttonTop);
    const int countdownTop = buttonTop + ButtonHeight + 4;
    lblAutoTimeoutMsg->setGeometry(0, countdownTop, width(), CountdownHeight);
    resize(width(), qMax(DesignHeight, countdownTop + CountdownHeight));
}

void TfrmConfirmDialog::placeButtonsSymmetrically()
{
    OKBtn->move(width() / 2 - OKBtn->width() - ButtonGap, OKBtn->y());
    if (CancelBtn)
        CancelBtn->move(width() / 2 + ButtonGap, CancelBtn->y());
}

void TfrmConfirmDialog::setPicture(TMsgDlgType type)
{
    imgDlgType->setPixmap(DialogPicture::of(type, PictureSize));
}

// The measuring label does not wrap, so the result is the width of the longest line in the text.
int TfrmConfirmDialog::measuredWidth(const QString& text)
{
    lblDummySizeLabel->setText(text);
    lblDummySizeLabel->adjustSize();
    return lblDummySizeLabel->width();
}

bool TfrmConfirmDialog::Execute(const QString& ACaption, const QString& AMessage,
                                TModalResult AutoTimeoutResult, TMsgDlgType DlgType, bool AutoSize)
{
    setWindowTitle(ACaption.isEmpty() ? QStringLiteral("Bekreftelse") : ACaption);
    lblMessage->setText(AMessage);

    // The countdown must exist before the timer starts, because each tick reads it.
    if (AutoTimeoutResult != mrNone) {
        countdown = std::make_unique<AutoAnswerCountdown>(
            countdownClock ? *countdownClock : SystemClock::instance(), AutoTimeoutResult);
        aTimer = new QTimer(this);
        aTimer->setObjectName(QStringLiteral("aTimer"));
        aTimer->setInterval(countdownInterval);
        connect(aTimer, &QTimer::timeout, this, &TfrmConfirmDialog::countdownTick);
        aTimer->start();
        // Fills the line at once; otherwise it would stay blank until the first tick.
        lblAutoTimeoutMsg->setText(countdown->text());
    }

    setPicture(DlgType);

    if (AutoSize) {
        const int labelWidth = measuredWidth(AMessage);
        const int mainWidth = MainWindowLink::windowWidth();
        // Adds 120 for picture and margins, limited to the main window's width. With a main window
        // of 1024, a text of 500 wants 620, which leaves the label 532, while a text of 950 wants
        // the full 1024 and may wrap.
        const int wanted = labelWidth > mainWidth - 120 ? mainWidth : labelWidth + 120;
        // The window only grows here; a short text keeps the present width. The buttons hang on
        // the middle, so a new width moves them.
        if (width() < wanted) {
            resize(wanted, height());
            placeButtonsSymmetrically();
        }
    }
    // Runs last, since the text's height depends on the final width.
    placeControls(width() - 2 * PanelMargin);

    lblDummySizeLabel->hide();
    const int result = exec();

    // The timer belongs to this one run. Clearing the pointer lets a later Execute without an
    // automatic answer skip this block.
    if (aTimer) {
        aTimer->stop();
        delete aTimer;
        aTimer = nullptr;
    }
    return result == mrOk;
}

bool TfrmConfirmDialog::ExecuteMsg(const QString& AMessage, TMsgDlgType DlgType)
{
    setWindowTitle(QStringLiteral("Melding"));
    // Deleting the button also takes it out of the window; the null pointer tells the placing
    // methods to skip it.
    delete CancelBtn;
    CancelBtn = nullptr;

    lblMessage->setText(AMessage);
    int panelWidth = pnlMsg->width();
    int messageWidth = measuredWidth(AMessage);
    // At the design width the label is 326, so texts wider than 226 choose a new width. A text of
    // 800 is cut to 500, giving a window of 542 and a panel of 521, and wraps inside it.
    if (messageWidth > lblMessage->width() - 100) {
        messageWidth = qMin(messageWidth, 500);
        resize(messageWidth + 42, height());
        panelWidth = messageWidth + 21;
    }

    setPicture(DlgType);
    lblDummySizeLabel->hide();
    OKBtn->setText(QStringLiteral("OK"));
    // Centred after the resize, because the position follows from the new width; placeControls
    // then changes only its y.
    OKBtn->move((width() - OKBtn->width()) / 2, OKBtn->y());
    placeControls(panelWidth);

    return exec() == mrOk;
}

void TfrmConfirmDialog::countdownTick()
{
    lblAutoTimeoutMsg->setText(countdown->text());
    if (countdown->isDue()) {
        aTimer->stop();
        // Set before closing, so that DidTimeOut() is right when Execute returns. The answer
        // passed to done() becomes the result of exec(), just as a click would give.
        fDidTimeOut = true;
        done(countdown->answer());
    }
}

void TfrmConfirmDialog::reject()
{
    // Escape answers like "Nei"; a message without that button closes without confirming.
    done(mrCancel);
}

void TfrmConfirmDialog::showEvent(QShowEvent* event)
{
    // The final size is known only after Execute or ExecuteMsg has laid out the controls, so
    // centring waits for the show. Without a primary screen the position is left alone.
    TModalForm::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

#include "moc_ConfirmDialog.cpp"
