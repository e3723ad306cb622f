#pragma once

#include "frame/login/Identity.h"
#include "frame/login/SerialScanner.h"
#include "frame/Percent.h"

#include <QDateTime>
#include <QString>

class Clock;
class IAccessCardLookup;
class IApiFacade;
class IniAccess;
class IUserAuthenticator;
class Prompter;
class TLogg;

namespace db {
class Connection;
}

enum class LoginField
{
    Department,
    Number,
    Password
};

// What the rules of the login window ask of the window itself.
class LoginView
{
public:
    virtual ~LoginView() = default;
    // Shows the window modally until it closes; true when it closed with OK.
    virtual bool ShowModal() = 0;
    virtual bool IsVisible() const = 0;
    virtual void Close(bool ok) = 0;
    virtual void FocusField(LoginField field) = 0;
    // The field texts, what shows and what is enabled have changed.
    virtual void Refresh() = 0;
};

// Everything a login reaches beyond the window.
struct LoginServices
{
    const Clock& clock;
    Prompter& prompter;
    const IniAccess& configuration;
    db::Connection& connection;
    TIdentityItem& identity;
    TIdentityCache& cache;
    TLogg& journal;
    IAccessCardLookup& cards;
    // Both set when a back office is configured; both null otherwise.
    IApiFacade* api = nullptr;
    IUserAuthenticator* authenticator = nullptr;
    // Null when the till has no serial scanner.
    ISerialScanner* scanner = nullptr;
    // "General"/"DisableManualLogin" as the main window holds it.
    bool DisableManualLogin = false;
};

// The rules of one login window: who may log in, locally or through the back office, by typed number,
// password or access card, and the window's keyboard lock and self-closing timer. The window shows the
// state kept here and hands its events over.
class LoginSession
{
public:
    LoginSession(const LoginServices& services, LoginView& view);
    ~LoginSession();
    LoginSession(const LoginSession&) = delete;
    LoginSession& operator=(const LoginSession&) = delete;

    // What a caller may set before Login.
    bool IgnoreExtraCard() const { return fIgnoreExtraCard; }
    void SetIgnoreExtraCard(bool ignore) { fIgnoreExtraCard = ignore; }
    bool DisplayEnableKeyboardButton() const { return fDisplayEnableKeyboardButton; }
    void SetDisplayEnableKeyboardButton(bool display) { fDisplayEnableKeyboardButton = display; }
    int AutoTimeoutResultSeconds() const { return fAutoTimeoutResultSeconds; }
    // The self-closing timer runs exactly when the value is above 0.
    void SetAutoTimeoutResultSeconds(int seconds);

    // True when an employee with at least the level is logged in: at once when the window already holds
    // one, without showing the window when DefaultAn_Id can be logged in as it stands, else when the shown
    // window closes with OK.
    bool Login(int MinLevelNeeded, const QString& DefaultAn_Id);
    // The token of this login's back-office entry; empty without one.
    QString Token() const;

    const QString& CurrentAn_Id() const { return FCurrentAn_Id; }
    const QString& CurrentAn_Navn() const { return FCurrentAn_Navn; }
    int CurrentAn_Nivaa() const { return fCurrentAn_Nivaa; }
    Percent CurrentAn_Maks_Rabatt() const { return fCurrentAn_Maks_Rabatt; }

    bool AuthenticateUserThroughApi() const { return fAuthenticateUserThroughApi; }
    void SetAuthenticateUserThroughApi(bool throughApi);
    bool AuthenticateUserThroughApiFailover() const { return fAuthenticateUserThroughApiFailover; }
    bool AuthenticateUserThroughApiFailoverActivated() const
    {
        return fAuthenticateUserThroughApiFailoverActivated;
    }
    bool LocalKeyboardEnabled() const { return fLocalKeyboardEnabled; }
    // Also the program-wide switch that lets typed keys through.
    void SetLocalKeyboardEnabled(bool enabled);
    bool AutoTimeoutFired() const { return fAutoTimeoutFired; }
    QDateTime AutoTimeoutResultTime() const { return fAutoTimeoutResultTime; }
    // The self-closing timer runs; its ticks do nothing while a check is running.
    bool TimerEnabled() const { return timerEnabled_; }

    // The fields. The number keeps the case typed in back-office mode and is upper-cased otherwise.
    const QString& An_IdText() const { return an_IdText_; }
    void SetAn_IdText(const QString& text);
    const QString& DepartmentText() const { return departmentText_; }
    void SetDepartmentText(const QString& text);
    const QString& PasswordText() const { return passwordText_; }
    void SetPasswordText(const QString& text);

    bool PasswordVisible() const { return fAuthenticateUserThroughApi; }
    bool DepartmentVisible() const { return departmentVisible_; }
    bool FailoverNoticeVisible() const { return fAuthenticateUserThroughApiFailoverActivated; }
    bool KeyboardVisible() const { return keyboardVisible_; }
    bool ShowKeyboardButtonVisible() const { return showKeyboardButtonVisible_; }
    bool OkEnabled() const;
    bool OkIsDefault() const { return !fAuthenticateUserThroughApi; }
    bool UpperCaseNumber() const { return !fAuthenticateUserThroughApi; }
    LoginField FocusedField() const { return focused_; }

    // The window's events.
    void FormShow();
    void FormClose();
    void FieldEntered(LoginField field) { focused_ = field; }
    // Enter in a field (and Tab in the password field).
    void EnterInField(LoginField field);
    // Runs the check; shows a refusal, closes the window with OK on success.
    void OKBtnClick();
    void btnShowKeyboardClick();
    void TimerTick();
    // The scanner's codes, each taken as an access card.
    void HandleScannedCards();

    // Raises with the refusal; on success the program's logged-in employee is this one.
    void CheckLogin();

private:
    struct Credentials
    {
        QString lookupAn_Id;
        TIdentityCacheItemPtr entry;
    };
    Credentials AuthenticateThroughApi();
    [[noreturn]] void RefuseAfterBackOffice(const QString& Username, const QString& ErrorMessage);
    void CheckEmployee(const Credentials& credentials);
    void RenewTokenWhenDue(const TIdentityCacheItemPtr& entry);
    void SaveSerialScannerHandler();
    void RestoreSerialScannerHandler();
    void Focus(LoginField field);
    void Close(bool ok);
    bool ReadBool(const char* key, bool defaultValue) const;

    LoginServices services_;
    LoginView& view_;

    QString FCurrentAn_Id;
    QString FCurrentAn_Navn;
    int fCurrentAn_Nivaa = -1;
    Percent fCurrentAn_Maks_Rabatt = Percent::fromWhole(100);
    int fMinLevelNeeded = 0;
    bool fIgnoreExtraCard = false;
    bool fDisplayEnableKeyboardButton = false;
    bool fLocalKeyboardEnabled = true;
    bool fEnableCardAsManualLogin = false;
    int fAutoTimeoutResultSeconds = 0;
    QDateTime fAutoTimeoutResultTime;
    bool fAutoTimeoutFired = false;
    bool fAuthenticateUserThroughApi = false;
    bool fAuthenticateUserThroughApiFailover = false;
    bool fAuthenticateUserThroughApiFailoverActivated = false;
    TIdentityCacheItemPtr fIdentityCacheItem;

    QString an_IdText_;
    QString departmentText_;
    QString passwordText_;
    bool departmentVisible_ = false;
    bool keyboardVisible_ = true;
    bool showKeyboardButtonVisible_ = false;
    LoginField focused_ = LoginField::Number;
    bool timerEnabled_ = false;
    bool checking_ = false;
    bool closed_ = false;
    bool scannerHandlerSaved_ = false;
    ISerialScanner::Handler SaveBarcodeScannedEvent;
};
