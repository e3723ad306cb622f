/*
 * Draws the login window and passes its events on to a LoginSession, which holds the texts, the
 * options and the decisions. Typed text, clicks, focus changes and timer ticks go into session_;
 * the session answers through the LoginView methods, above all Refresh, which copies its whole
 * state back into the controls. Signals are blocked while texts are copied back, so the two
 * directions do not feed each other. Login starts the session, ShowModal runs the dialog, and each
 * close made through done tells the session first.
 */
#include "frame/login/Login.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/TouchControls.h"

#include <algorithm>

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLineEdit* newEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMinimumHeight(TouchControls::ButtonHeight - 16);
    return edit;
}

// Writes a session text into a field without sending it back to the session. Equal text is left
// alone, because setText would move the cursor and drop the selection while the user types.
void showText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    // setText puts the cursor at the end, so the old place is restored, cut to the new length:
    // cursor 5 in "12345" becomes 3 when the text turns into "123".
    edit->setCursorPosition(std::min(cursor, int(text.size())));
}

} // namespace

// Builds the controls first and the session last, since the session gets this window as its view
// and may call it at once. Until ready_ is set, such calls to Refresh do nothing; the Refresh at
// the end brings the controls in line with the session.
TfrmLogin::TfrmLogin(const LoginServices& services, QWidget* parent)
    : TfrmGeneric(parent)
    , fraTastatur(new TfraTastaturFull(this))
    , OKBtn(TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this))
    , CancelBtn(TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this))
    , btnHelp(TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("btnHelp"), this))
    , btnShowKeyboard(
          TouchControls::button(QStringLiteral("Vis tastatur..."), QStringLiteral("btnShowKeyboard"), this))
    , lblAn_Id(new QLabel(QStringLiteral("Oppgi din brukerkode:"), this))
    , lblPassword(new QLabel(QStringLiteral("Oppgi ditt passord:"), this))
    , meAn_Id(newEdit(QStringLiteral("meAn_Id"), this))
    , meDepartmentId(newEdit(QStringLiteral("meDepartmentId"), this))
    , mePassword(newEdit(QStringLiteral("mePassword"), this))
    , gbAuthenticateUserThroughApiFailover(new QGroupBox(this))
    , pmDummy(new QMenu(this))
    , aTimer(new QTimer(this))
    , session_(services, *this)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Innlogging"));
    fraTastatur->setObjectName(QStringLiteral("fraTastatur"));
    lblAn_Id->setObjectName(QStringLiteral("lblAn_Id"));
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    mePassword->setEchoMode(QLineEdit::Password);
    gbAuthenticateUserThroughApiFailover->setObjectName(
        QStringLiteral("gbAuthenticateUserThroughApiFailover"));
    auto* notice =
        new QLabel(QStringLiteral("Kun begrenset pålogging uten passord er tilgjengelig. Transaksjonene vil "
                                  "være merket for revisjon. Noen funksjoner vil være utilgjengelige"),
                   gbAuthenticateUserThroughApiFailover);
    notice->setWordWrap(true);
    (new QVBoxLayout(gbAuthenticateUserThroughApiFailover))->addWidget(notice);
    pmDummy->setObjectName(QStringLiteral("pmDummy"));
    pmDummy->addAction(QStringLiteral("Ikke prøv deg"));
    aTimer->setObjectName(QStringLiteral("aTimer"));
    // The session gets one TimerTick a second while the timer runs; Refresh starts and stops it.
    aTimer->setInterval(1000);

    auto* fields = new QGridLayout;
    fields->addWidget(lblAn_Id, 0, 0);
    fields->addWidget(meDepartmentId, 1, 0);
    fields->addWidget(meAn_Id, 1, 1);
    fields->addWidget(lblPassword, 2, 0);
    fields->addWidget(mePassword, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnShowKeyboard);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(gbAuthenticateUserThroughApiFailover);
    layout->addWidget(fraTastatur, 1);
    layout->addLayout(buttons);

    // The event filter sees focus and keys before the field does, and the custom menu policy
    // replaces the field's own context menu. A new input field needs both, and a place in edit and
    // fieldOf.
    for (QLineEdit* field : {meDepartmentId, meAn_Id, mePassword}) {
        field->installEventFilter(this);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [this, field] { showDummyMenu(field); });
    }
    setTabOrder(meDepartmentId, meAn_Id);
    setTabOrder(meAn_Id, mePassword);
    // textChanged also fires for changes made in code, which is why showText blocks signals.
    connect(meAn_Id, &QLineEdit::textChanged, this,
            [this](const QString& text) { session_.SetAn_IdText(text); });
    connect(meDepartmentId, &QLineEdit::textChanged, this,
            [this](const QString& text) { session_.SetDepartmentText(text); });
    connect(mePassword, &QLineEdit::textChanged, this,
            [this](const QString& text) { session_.SetPasswordText(text); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { session_.OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmLogin::btnHelpClick);
    connect(btnShowKeyboard, &QPushButton::clicked, this, [this] { session_.btnShowKeyboardClick(); });
    connect(aTimer, &QTimer::timeout, this, [this] { session_.TimerTick(); });

    SetFixedSize(true);
    FormCreate();
    try {
        fraTastatur->Initialize();
    } catch (const Exception& error) {
        // Typing on a physical keyboard or scanning a card still logs in.
        keyboardAvailable_ = false;
        Logger().LogError(error, QStringLiteral("The login window's keyboard could not be set up"));
    }
    // The on-screen keyboard writes into the number field until another field gets the focus.
    fraTastatur->SetEditControl(meAn_Id);
    // Must come before Refresh, which returns at once while this is false.
    ready_ = true;
    Refresh();
}

TfrmLogin::~TfrmLogin() = default;

bool TfrmLogin::Login(int MinLevelNeeded, const QString& DefaultAn_Id)
{
    return session_.Login(MinLevelNeeded, DefaultAn_Id);
}

// Blocks in exec until the dialog is closed, then reports whether it was accepted.
bool TfrmLogin::ShowModal()
{
    return exec() == QDialog::Accepted;
}

void TfrmLogin::Close(bool ok)
{
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

// accept, reject and Close all end here, so the session's FormClose runs before the dialog closes,
// whichever of them was used.
void TfrmLogin::done(int result)
{
    session_.FormClose();
    TfrmGeneric::done(result);
}

void TfrmLogin::FormShow()
{
    TfrmGeneric::FormShow();
    // After the window has come up, so that a login at once can close it again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The window may have been closed between queuing and running this call; the session
            // is then not started on a hidden window. Qt drops the call if the window has been
            // destroyed.
            if (isVisible())
                session_.FormShow();
        },
        Qt::QueuedConnection);
}

QLineEdit* TfrmLogin::edit(LoginField field) const
{
    switch (field) {
    case LoginField::Department:
        return meDepartmentId;
    case LoginField::Number:
        return meAn_Id;
    case LoginField::Password:
        return mePassword;
    }
    // Reached only by a value outside the enumeration; the number field serves as fallback, so the
    // result is never null.
    return meAn_Id;
}

// Reverse of edit. When the object is none of the three fields it returns false and leaves *field
// unset, so callers must check the result before reading it.
bool TfrmLogin::fieldOf(QObject* watched, LoginField* field) const
{
    for (LoginField candidate : {LoginField::Department, LoginField::Number, LoginField::Password}) {
        if (watched == edit(candidate)) {
            *field = candidate;
            return true;
        }
    }
    return false;
}

void TfrmLogin::FocusField(LoginField field)
{
    edit(field)->setFocus();
}

// Returning true swallows an event, so the field never sees it. Focus events are only noted and go
// on to the field.
bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    LoginField field;
    if (!fieldOf(watched, &field))
        return TfrmGeneric::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        session_.FieldEntered(field);
        fraTastatur->SetEditControl(edit(field));
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // With typed keys turned off, press and release are both dropped here, before Enter and
        // Tab are looked at.
        if (!session_.LocalKeyboardEnabled())
            return true;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Tab in the password field counts as Enter only while OK is enabled; otherwise it moves
        // the focus as usual.
        const bool tabToOk =
            field == LoginField::Password && key->key() == Qt::Key_Tab && session_.OkEnabled();
        if (enter || tabToOk) {
            // The session acts once, on the press. The release is swallowed too, so that half a
            // keystroke does not reach the field.
            if (event->type() == QEvent::KeyPress)
                session_.EnterInField(field);
            return true;
        }
    }
    return TfrmGeneric::eventFilter(watched, event);
}

void TfrmLogin::Refresh()
{
    // Showing or hiding a field can move the focus, which calls into the session again;
    // refreshing_ makes a nested Refresh return instead of running inside this one.
    if (!ready_ || refreshing_)
        return;
    refreshing_ = true;
    showText(meAn_Id, session_.An_IdText());
    showText(meDepartmentId, session_.DepartmentText());
    showText(mePassword, session_.PasswordText());
    meDepartmentId->setVisible(session_.DepartmentVisible());
    lblPassword->setVisible(session_.PasswordVisible());
    mePassword->setVisible(session_.PasswordVisible());
    gbAuthenticateUserThroughApiFailover->setVisible(session_.FailoverNoticeVisible());
    // If the keyboard could not be set up it stays hidden, whatever the session asks for.
    fraTastatur->setVisible(keyboardAvailable_ && session_.KeyboardVisible());
    btnShowKeyboard->setVisible(session_.ShowKeyboardButtonVisible());
    OKBtn->setEnabled(session_.OkEnabled());
    OKBtn->setDefault(session_.OkIsDefault());
    // Starts or stops the timer only on a real change. Calling start on a running timer begins its
    // interval anew, so refreshes every 500 ms would keep the 1000 ms tick from ever coming.
    if (session_.TimerEnabled() != aTimer->isActive()) {
        if (session_.TimerEnabled())
            aTimer->start();
        else
            aTimer->stop();
    }
    refreshing_ = false;
}

void TfrmLogin::btnHelpClick()
{
    Functions::ShowHelp(QStringLiteral("TfrmLogin"));
    // Puts the user back in the number field with its text selected, so the next input replaces
    // it.
    meAn_Id->setFocus();
    meAn_Id->selectAll();
}

void TfrmLogin::showDummyMenu(QLineEdit* field)
{
    // The standard menu can paste text without a key event, so it is offered only while typed keys
    // are allowed; otherwise the dummy menu takes its place.
    if (session_.LocalKeyboardEnabled()) {
        QMenu* standard = field->createStandardContextMenu();
        standard->exec(QCursor::pos());
        // createStandardContextMenu hands the menu over to the caller; exec has returned by now,
        // so it can go.
        delete standard;
        return;
    }
    pmDummy->exec(QCursor::pos());
}

#include "moc_Login.cpp"
