/*
 * Shows who is logged in and offers one button for both login and logout. Refresh takes the labels
 * and the button's action from identity_, and runs again when the observer set up in Initialize
 * reports a change. The login and logout handlers also switch the button themselves, so it is
 * right even when no observer is at work.
 */
#include "frame/login/CurrentUser.h"

#include "frame/Exception.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/Prompter.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A null prompter is replaced by the shared one, so errors can be shown without a test. A prompter
// passed in is not owned and must outlive this widget.
TfraCurrentUser::TfraCurrentUser(QWidget* parent, Prompter* prompter)
    : QGroupBox(QStringLiteral("Innlogging"), parent)
    , actiLogin(new QAction(QStringLiteral("Logg inn"), this))
    , actiLogout(new QAction(QStringLiteral("Logg ut"), this))
    , btnLoginAndLogout(TouchControls::button(QString(), QStringLiteral("btnLoginAndLogout"), this))
    , lblUserId(new QLabel(this))
    , lblUserName(new QLabel(this))
    , prompter_(prompter ? prompter : &WidgetPrompter::instance())
{
    setObjectName(QStringLiteral("fraCurrentUser"));
    actiLogin->setObjectName(QStringLiteral("actiLogin"));
    actiLogout->setObjectName(QStringLiteral("actiLogout"));
    lblUserId->setObjectName(QStringLiteral("lblUserId"));
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblUserId);
    layout->addWidget(lblUserName);
    layout->addWidget(btnLoginAndLogout);

    connect(actiLogin, &QAction::triggered, this, &TfraCurrentUser::actiLoginExecute);
    connect(actiLogout, &QAction::triggered, this, &TfraCurrentUser::actiLogoutExecute);
    // Looks up the action at the moment of the click, so SetButtonAction can swap it without
    // reconnecting anything.
    connect(btnLoginAndLogout, &QPushButton::clicked, this, [this] {
        if (buttonAction_)
            buttonAction_->trigger();
    });
    SetButtonAction(actiLogin);
}

TfraCurrentUser::~TfraCurrentUser()
{
    // Unregistered before it is deleted, so the identity is not left with a pointer to a dead
    // observer.
    if (identity_ && observer_)
        identity_->UnregisterObserver(observer_);
    delete observer_;
}

void TfraCurrentUser::Initialize()
{
    // A repeated call keeps the existing observer and its handler.
    if (!observer_) {
        observer_ = new TIdentityObserver(this);
        observer_->SetOnChange([this](TIdentityObserver*) { Refresh(); });
    }
    if (identity_)
        identity_->RegisterObserver(observer_);
    observer_->SetEnabled(true);
    // The observer reports later changes only; a user already logged in is shown by this call.
    Refresh();
}

bool TfraCurrentUser::IsLoggedIn() const
{
    // No identity and an identity with an empty number both count as logged out.
    return identity_ && !identity_->An_Id().isEmpty();
}

void TfraCurrentUser::Refresh()
{
    lblUserId->setText(identity_ ? identity_->An_Id() : QString());
    lblUserName->setText(identity_ ? identity_->An_Navn() : QString());
    SetButtonAction(IsLoggedIn() ? actiLogout : actiLogin);
}

void TfraCurrentUser::SetButtonAction(QAction* action)
{
    // The action must not be null, as its text is read at once.
    buttonAction_ = action;
    btnLoginAndLogout->setText(action->text());
}

void TfraCurrentUser::actiLoginExecute()
{
    if (!loginWindowFactory_)
        return;
    // EAbort ends the attempt silently, while another Exception is shown to the user; in neither
    // case does this method switch the button. The window is destroyed on leaving the block,
    // before a message appears.
    try {
        std::unique_ptr<TfrmLogin> window = loginWindowFactory_(this);
        if (window->Login(0, identity_ ? identity_->An_Id() : QString()))
            SetButtonAction(actiLogout);
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        prompter_->showMessage(error.message());
    }
}

void TfraCurrentUser::actiLogoutExecute()
{
    if (identity_)
        identity_->Logout();
    // Set here as well, so the button returns to login even without an identity.
    SetButtonAction(actiLogin);
}

#include "moc_CurrentUser.cpp"
