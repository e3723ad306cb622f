/*
 * Declares the login dialog as a thin shell around a LoginSession. Callers set options and read
 * results through forwarding methods, so the values live in the session and not in the window. In
 * the other direction the session drives the window through LoginView, which is inherited
 * privately so that only the class itself can hand out that interface. Login is the call that runs
 * the whole exchange and returns its outcome.
 */
#pragma once

#include "frame/login/LoginSession.h"
#include "frame/ui/Generic.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class TfraTastaturFull;

// The login window: employee number, department and password, or an access card at the scanner. The
// caller creates it, may set its options and caption, calls Login and frees it.
class TfrmLogin : public TfrmGeneric, private LoginView
{
    Q_OBJECT

public:
    explicit TfrmLogin(const LoginServices& services, QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // Options must be set before this call, as it returns only when the session has finished.
    bool Login(int MinLevelNeeded, const QString& DefaultAn_Id);
    QString Token() const { return session_.Token(); }

    const QString& CurrentAn_Id() const { return session_.CurrentAn_Id(); }
    const QString& CurrentAn_Navn() const { return session_.CurrentAn_Navn(); }
    int CurrentAn_Nivaa() const { return session_.CurrentAn_Nivaa(); }
    Percent CurrentAn_Maks_Rabatt() const { return session_.CurrentAn_Maks_Rabatt(); }

    void SetIgnoreExtraCard(bool ignore) { session_.SetIgnoreExtraCard(ignore); }
    void SetDisplayEnableKeyboardButton(bool display) { session_.SetDisplayEnableKeyboardButton(display); }
    int AutoTimeoutResultSeconds() const { return session_.AutoTimeoutResultSeconds(); }
    void SetAutoTimeoutResultSeconds(int seconds) { session_.SetAutoTimeoutResultSeconds(seconds); }
    bool AutoTimeoutFired() const { return session_.AutoTimeoutFired(); }
    bool LocalKeyboardEnabled() const { return session_.LocalKeyboardEnabled(); }
    void SetLocalKeyboardEnabled(bool enabled) { session_.SetLocalKeyboardEnabled(enabled); }
    bool AuthenticateUserThroughApi() const { return session_.AuthenticateUserThroughApi(); }
    void SetAuthenticateUserThroughApi(bool throughApi)
    {
        session_.SetAuthenticateUserThroughApi(throughApi);
    }

    // Public as in QDialog; overridden so that the session hears of a close before the dialog
    // ends.
    void done(int result) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ShowModal() override;
    bool IsVisible() const override { return isVisible(); }
    void Close(bool ok) override;
    void FocusField(LoginField field) override;
    void Refresh() override;

    QLineEdit* edit(LoginField field) const;
    // Fills *field only when it returns true.
    bool fieldOf(QObject* watched, LoginField* field) const;
    void btnHelpClick();
    void showDummyMenu(QLineEdit* edit);

    // The controls are children of this window, directly or through a group box, so Qt deletes
    // them and the pointers need no cleanup.
    TfraTastaturFull* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;
    QPushButton* btnShowKeyboard;
    QLabel* lblAn_Id;
    QLabel* lblPassword;
    QLineEdit* meAn_Id;
    QLineEdit* meDepartmentId;
    QLineEdit* mePassword;
    QGroupBox* gbAuthenticateUserThroughApiFailover;
    QMenu* pmDummy;
    QTimer* aTimer;

    // Cleared when setting up the on-screen keyboard raises; login goes on without it.
    bool keyboardAvailable_ = true;
    // False while the constructor runs, so that early Refresh calls from the session are ignored.
    bool ready_ = false;
    // True during Refresh, to stop it from running inside itself.
    bool refreshing_ = false;
    // Declared last: its creation reads the settings and refreshes the controls above.
    LoginSession session_;
};
