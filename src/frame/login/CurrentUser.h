#pragma once

#include <functional>
#include <memory>
#include <QGroupBox>

class Prompter;
class QAction;
class QLabel;
class QPushButton;
class TfrmLogin;
class TIdentityItem;
class TIdentityObserver;

// The main window's frame that shows who is logged in and offers "Logg inn" and "Logg ut".
class TfraCurrentUser : public QGroupBox
{
    Q_OBJECT

public:
    // Makes the login window of one "Logg inn", owned by the frame.
    using LoginWindowFactory = std::function<std::unique_ptr<TfrmLogin>(QWidget* owner)>;

    explicit TfraCurrentUser(QWidget* parent = nullptr, Prompter* prompter = nullptr);
    ~TfraCurrentUser() override;

    TIdentityItem* CurrentIdentityItem() const { return identity_; }
    void SetCurrentIdentityItem(TIdentityItem* identity) { identity_ = identity; }
    void SetLoginWindowFactory(LoginWindowFactory factory) { loginWindowFactory_ = std::move(factory); }

    // After the owner has set the identity: follows its changes from now on.
    void Initialize();
    bool IsLoggedIn() const;

    QAction* actiLogin;
    QAction* actiLogout;
    QPushButton* btnLoginAndLogout;
    QLabel* lblUserId;
    QLabel* lblUserName;

private:
    void Refresh();
    void SetButtonAction(QAction* action);
    void actiLoginExecute();
    void actiLogoutExecute();

    Prompter* prompter_;
    TIdentityItem* identity_ = nullptr;
    TIdentityObserver* observer_ = nullptr;
    QAction* buttonAction_ = nullptr;
    LoginWindowFactory loginWindowFactory_;
};
