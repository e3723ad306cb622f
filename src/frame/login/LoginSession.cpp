/*
 * Decides whether an employee may log in and keeps the state that the login window shows. Typed
 * input, scanned cards and a default number lead to CheckLogin, which takes a lookup number from
 * the cache, the back office or the number field and then checks the employee row. Refusals travel
 * as exceptions: OKBtnClick shows them as messages, while Login drops them and opens the window. A
 * success fills the session first, then the program's identity and the journal. FormShow takes
 * over the scanner's handler, and FormClose or the destructor gives it back.
 */
#include "frame/login/LoginSession.h"

#include "frame/config/IniAccess.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/login/AccessCardLookup.h"
#include "frame/login/EmployeeLookup.h"
#include "frame/login/LocalKeyboard.h"
#include "frame/login/UserAuthenticator.h"
#include "frame/Prompter.h"

namespace {

const QString General = QStringLiteral("General");

QString InvalidUser()
{
    return QStringLiteral("Ugyldig brukerkode");
}

// An EAN-13 card code counts without its check digit.
QString WithoutCheckDigit(const QString& code)
{
    // The length alone decides: 1234567890123 becomes 123456789012, while a typed 42 comes back as
    // it is.
    return code.size() == 13 ? code.left(12) : code;
}

// Restores a flag when the scope ends, also on a raise.
class FlagScope
{
public:
    FlagScope(bool& flag, bool value)
        : flag_(flag)
        , saved_(flag)
    {
        flag_ = value;
    }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

// The services struct is copied, so a later change to the caller's DisableManualLogin is not seen
// here, while the objects it refers to must outlive the session.
LoginSession::LoginSession(const LoginServices& services, LoginView& view)
    : services_(services)
    , view_(view)
    , fLocalKeyboardEnabled(LocalKeyboard::enabled())
{
    const IniAccess& ini = services_.configuration;
    // The setter also calls view_.Refresh(), so the view must accept a refresh while this
    // constructor is still running.
    SetAutoTimeoutResultSeconds(ini.ReadInteger(General, QStringLiteral("AutoTimeoutResultSeconds"), 0));
    fEnableCardAsManualLogin = ReadBool("EnableCardAsManualLogin", false);

    // Without both pointers the two settings below are not even read, and the session starts in
    // local mode whatever the configuration says.
    const bool apiConfigured = services_.api && services_.authenticator;
    fAuthenticateUserThroughApi = apiConfigured && ReadBool("AuthenticateUserThroughApi", false);
    fAuthenticateUserThroughApiFailover =
        apiConfigured && ReadBool("AuthenticateUserThroughApiFailover", false);
    // Failover is decided here, when the session is made. A back office that goes away later makes
    // AuthenticateThroughApi raise instead of switching to local login.
    if (fAuthenticateUserThroughApi && fAuthenticateUserThroughApiFailover) {
        services_.api->StartCheckAvailable();
        if (!services_.api->Available()) {
            services_.cache.Clear();
            fAuthenticateUserThroughApiFailoverActivated = true;
            fAuthenticateUserThroughApi = false;
        }
    }

    // Comes after the failover decision, so a session that fell back to local login has no
    // department field and skips the query.
    departmentVisible_ = fAuthenticateUserThroughApi && ReadBool("PrefixDepartmentIdAtLogin", false);
    if (departmentVisible_) {
        const db::Rows settings = services_.connection.query(
            QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER") + services_.connection.dialect().limit(1));
        departmentText_ = settings.first(QStringLiteral("IN_AVDNR")).toString().trimmed();
    }
}

LoginSession::~LoginSession()
{
    // Does nothing after FormClose. Without it, a scanner still holding the session's handler
    // would call into a destroyed object.
    RestoreSerialScannerHandler();
    // A window that goes away without closing never leaves the till's keyboard locked.
    if (!fLocalKeyboardEnabled)
        LocalKeyboard::setEnabled(true);
}

bool LoginSession::ReadBool(const char* key, bool defaultValue) const
{
    return services_.configuration.ReadBool(General, QString::fromLatin1(key), defaultValue);
}

void LoginSession::SetAutoTimeoutResultSeconds(int seconds)
{
    // The deadline itself is set in Login, so a change while the window is open switches the timer
    // on or off but does not move the deadline.
    fAutoTimeoutResultSeconds = seconds;
    timerEnabled_ = seconds > 0;
    view_.Refresh();
}

void LoginSession::SetAuthenticateUserThroughApi(bool throughApi)
{
    fAuthenticateUserThroughApi = throughApi;
    // The text is set again after the mode has changed because UpperCaseNumber() depends on it:
    // going to local login turns ab12 into AB12. Going back does not restore the typed case.
    SetAn_IdText(an_IdText_);
}

void LoginSession::SetLocalKeyboardEnabled(bool enabled)
{
    fLocalKeyboardEnabled = enabled;
    LocalKeyboard::setEnabled(enabled);
    view_.Refresh();
}

void LoginSession::SetAn_IdText(const QString& text)
{
    an_IdText_ = UpperCaseNumber() ? text.toUpper() : text;
    view_.Refresh();
}

void LoginSession::SetDepartmentText(const QString& text)
{
    departmentText_ = text;
    view_.Refresh();
}

void LoginSession::SetPasswordText(const QString& text)
{
    passwordText_ = text;
    view_.Refresh();
}

bool LoginSession::OkEnabled() const
{
    if (an_IdText_.trimmed().isEmpty())
        return false;
    return !fAuthenticateUserThroughApi || !passwordText_.trimmed().isEmpty();
}

QString LoginSession::Token() const
{
    return fIdentityCacheItem ? fIdentityCacheItem->Token() : QString();
}

bool LoginSession::Login(int MinLevelNeeded, const QString& DefaultAn_Id)
{
    fMinLevelNeeded = MinLevelNeeded;
    // The time runs from the start of Login, not from the showing of the window: with 30 seconds
    // and a start at 12:00:00 the deadline is 12:00:30.
    fAutoTimeoutResultTime = services_.clock.now().addSecs(fAutoTimeoutResultSeconds);
    // Stands before the shortcut below, so this combination raises even when the session already
    // holds an employee.
    if (services_.DisableManualLogin && fAuthenticateUserThroughApi)
        throw Exception(QStringLiteral(
            "Pålogging kan ikke gjennomføres gjennom Lumora.api fordi manuell pålogging er slått av"));
    if (!FCurrentAn_Id.isEmpty())
        return true;
    if (!DefaultAn_Id.isEmpty()) {
        SetAn_IdText(DefaultAn_Id);
        const TIdentityItem& identity = services_.identity;
        // The logged-in employee is checked again with what that login was given.
        if (identity.IsLoggedIn() && identity.An_Id().compare(DefaultAn_Id, Qt::CaseInsensitive) == 0) {
            // These are the department and number as CheckEmployee stored them. The full number
            // would not do in back-office mode, where the department is put in front of the number
            // again.
            SetDepartmentText(identity.An_AvdNr());
            SetAn_IdText(identity.Partial_An_Id());
            SetPasswordText(identity.GetPasswordByAn_Id(DefaultAn_Id));
        }
        try {
            CheckLogin();
            // CheckEmployee leaves the keyboard alone when manual login is off, and no FormClose
            // follows on this path to unlock it.
            SetLocalKeyboardEnabled(true);
            return true;
        } catch (const Exception&) {
            // The window shows the employee's number and says what is wrong when it checks again.
        }
    }
    return view_.ShowModal();
}

// In local mode the credentials carry no cache entry, so a success also drops the entry, and with
// it the token, of an earlier login.
void LoginSession::CheckLogin()
{
    Credentials credentials;
    if (fAuthenticateUserThroughApi)
        credentials = AuthenticateThroughApi();
    else
        credentials.lookupAn_Id = an_IdText_;
    CheckEmployee(credentials);
}

LoginSession::Credentials LoginSession::AuthenticateThroughApi()
{
    QString username = an_IdText_.trimmed();
    // Department 12 and number 345 give the user name 12345.
    if (departmentVisible_)
        username.prepend(departmentText_.trimmed());
    // A cached login counts only with the password that the back office accepted.
    if (passwordText_.trimmed().isEmpty())
        throw Exception(InvalidUser());
    // A hit returns before the availability test, so an employee in the cache can log in while the
    // back office is down.
    if (TIdentityCacheItemPtr entry = services_.cache.Find(username, passwordText_))
        return {entry->An_Id(), entry};

    if (!services_.api->Available()) {
        Focus(LoginField::Number);
        throw Exception(QStringLiteral("Lumora.Api er ikke tilgjengelig. Kan ikke logge inn"));
    }
    AuthenticateUserResult reply;
    {
        // The authenticator waits behind a dialog, during which timer ticks can arrive. The flag
        // makes TimerTick ignore them, so the window does not close in the middle of a check.
        const FlagScope suspended(checking_, true);
        reply = services_.authenticator->AuthenticateUser(username, passwordText_);
    }
    if (!reply.Success)
        RefuseAfterBackOffice(username, reply.ErrorMessage);
    // Reached only after an accepted password. From here on the employee number in the reply is
    // looked up, not the typed user name.
    TIdentityCacheItemPtr entry =
        services_.cache.AddOrUpdate(username, passwordText_, reply.InternalCustomerEmployeeId, reply.Token);
    return {reply.InternalCustomerEmployeeId, entry};
}

void LoginSession::RefuseAfterBackOffice(const QString& Username, const QString& ErrorMessage)
{
    // The cached login goes as well, so an older accepted password does not outlive this refusal.
    // The number stays in its field and only the password must be typed again.
    services_.cache.Delete(Username);
    SetPasswordText(QString());
    Focus(LoginField::Number);
    throw Exception(QStringLiteral("%1 (%2)").arg(InvalidUser(), ErrorMessage));
}

void LoginSession::CheckEmployee(const Credentials& credentials)
{
    const FlagScope suspended(checking_, true);
    if (!services_.DisableManualLogin)
        SetLocalKeyboardEnabled(true);

    const QString searchValue = WithoutCheckDigit(credentials.lookupAn_Id.trimmed());
    const int validMinutes = services_.configuration.ReadInteger(
        General, QStringLiteral("ExtraCardValidMinutesAfterCashCount"), 15);
    // With 15 minutes at 14:00 the limit is 13:45. The LL suffix makes the product 64-bit, so a
    // large setting does not overflow an int.
    const QDateTime settledAfter = services_.clock.now().addSecs(-60LL * validMinutes);
    const std::optional<LoginEmployeeRow> row =
        EmployeeLookup(services_.connection)
            .Find(searchValue, fEnableCardAsManualLogin ? std::optional(searchValue) : std::nullopt,
                  settledAfter);

    if (!row || !row->An_Aktiv) {
        // While Login tries its default number the window is not yet shown, and the fields are
        // kept so that it can open with that number.
        if (view_.IsVisible()) {
            SetAn_IdText(QString());
            SetPasswordText(QString());
            Focus(LoginField::Number);
        }
        throw Exception(row ? QStringLiteral("Denne brukerkoden er ikke aktivert") : InvalidUser());
    }

    // A linked row logs in under the number it is linked to: An_Id 900 with EAO_KoblettilAn_Id 12
    // gives 12. The level and the maximum discount are still read from the row's own fields.
    const QString an_Id = row->EAO_KoblettilAn_Id ? *row->EAO_KoblettilAn_Id : row->An_Id;
    QString an_Navn = row->An_Navn;
    if (row->EAO_Navn && !fIgnoreExtraCard)
        an_Navn = row->KobletTilAn_Navn ? *row->KobletTilAn_Navn : *row->EAO_Navn;
    // A missing value or one outside 0 to 100 counts as 100: 25 stays 25, while 120 and -5 become
    // 100.
    Percent maksRabatt = Percent::fromWhole(100);
    if (row->An_Maks_Rabatt && *row->An_Maks_Rabatt >= Percent() &&
        *row->An_Maks_Rabatt <= Percent::fromWhole(100))
        maksRabatt = *row->An_Maks_Rabatt;
    // An equal level is enough: when 3 is needed, 3 passes and 2 raises.
    if (row->An_Nivaa < fMinLevelNeeded)
        throw Exception(QStringLiteral("Denne funksjonen krever et høyere tilgangsnivå"));

    // Nothing is stored before this point, so a refusal above leaves the session's employee and
    // the program's identity as they were.
    FCurrentAn_Id = an_Id;
    FCurrentAn_Navn = an_Navn;
    fCurrentAn_Nivaa = row->An_Nivaa;
    fCurrentAn_Maks_Rabatt = maksRabatt;
    fIdentityCacheItem = credentials.entry;
    if (fIdentityCacheItem)
        RenewTokenWhenDue(fIdentityCacheItem);

    TIdentityItemDetails details;
    details.An_Id = an_Id;
    details.An_Navn = an_Navn;
    details.An_Nivaa = row->An_Nivaa;
    details.An_Maks_Rabatt = maksRabatt;
    details.An_AvdNr = departmentVisible_ ? departmentText_ : QString();
    details.Partial_An_Id = an_IdText_;
    details.IdentityCacheItem = fIdentityCacheItem;
    services_.identity.SetAuthenticateUserThroughApiFailoverActivated(
        fAuthenticateUserThroughApiFailoverActivated);
    services_.identity.SetIdentityDetails(details);
    services_.journal.EmployeeLogin(an_Id);
}

void LoginSession::RenewTokenWhenDue(const TIdentityCacheItemPtr& entry)
{
    // Available() is asked last, only for an expired token and with both pointers set.
    // CheckEmployee still holds checking_ here, so the timer stays suspended during the renewal.
    if (!entry->TokenExpired() || !services_.api || !services_.authenticator || !services_.api->Available())
        return;
    try {
        const AuthenticateUserResult reply =
            services_.authenticator->AuthenticateUser(entry->Username(), entry->Password());
        if (reply.Success)
            entry->UpdateToken(reply.Token);
    } catch (const Exception& error) {
        // The login itself stands; the token is renewed when it is asked for.
        Logger().LogWarning(error, QStringLiteral("Token renewal at login failed for {An_Id}"),
                            {entry->An_Id()});
    }
}

void LoginSession::FormShow()
{
    // A window shown a second time would otherwise ignore its scanner, since HandleScannedCards
    // stops while closed_ is set.
    closed_ = false;
    SaveSerialScannerHandler();
    Focus(LoginField::Number);
    if (services_.DisableManualLogin) {
        SetLocalKeyboardEnabled(false);
        keyboardVisible_ = false;
        showKeyboardButtonVisible_ = fDisplayEnableKeyboardButton;
        view_.Refresh();
    }
    // Codes queued before the handler was taken over are fetched here, and they go before a number
    // already in the field.
    if (services_.scanner && services_.scanner->HasBarcodes()) {
        HandleScannedCards();
        return;
    }
    // Acts like Enter on the prefilled number, so a refusal that Login dropped is now shown. In
    // back-office mode without a password it moves to the password field.
    if (!an_IdText_.isEmpty())
        EnterInField(LoginField::Number);
}

void LoginSession::FormClose()
{
    closed_ = true;
    SetLocalKeyboardEnabled(true);
    RestoreSerialScannerHandler();
}

void LoginSession::SaveSerialScannerHandler()
{
    // A second save would store the session's own handler as the previous one and lose the real
    // one.
    if (!services_.scanner || scannerHandlerSaved_)
        return;
    SaveBarcodeScannedEvent = services_.scanner->BarcodeScanned();
    services_.scanner->SetBarcodeScanned([this] { HandleScannedCards(); });
    scannerHandlerSaved_ = true;
}

void LoginSession::RestoreSerialScannerHandler()
{
    if (!scannerHandlerSaved_)
        return;
    // The flag tells whether there is something to restore, because the saved handler may itself
    // be empty. It is set only when a scanner exists, so the pointer needs no test.
    services_.scanner->SetBarcodeScanned(SaveBarcodeScannedEvent);
    SaveBarcodeScannedEvent = nullptr;
    scannerHandlerSaved_ = false;
}

void LoginSession::Focus(LoginField field)
{
    // A field that is not shown is passed over and the focus stays: Enter on an empty number in
    // local mode does nothing.
    if (field == LoginField::Password && !PasswordVisible())
        return;
    if (field == LoginField::Department && !departmentVisible_)
        return;
    focused_ = field;
    view_.FocusField(field);
}

void LoginSession::Close(bool ok)
{
    // Set before the view closes, so the loop in HandleScannedCards ends even if FormClose comes
    // later.
    closed_ = true;
    view_.Close(ok);
}

void LoginSession::EnterInField(LoginField field)
{
    switch (field) {
    case LoginField::Department:
        Focus(LoginField::Number);
        break;
    case LoginField::Number:
        if (OkEnabled())
            OKBtnClick();
        else
            Focus(LoginField::Password);
        break;
    case LoginField::Password:
        if (OkEnabled())
            OKBtnClick();
        break;
    }
}

void LoginSession::OKBtnClick()
{
    try {
        CheckLogin();
    } catch (const EAbort&) {
        // An abort ends the attempt without a message, and the window stays open.
        return;
    } catch (const Exception& refusal) {
        services_.prompter.showMessage(refusal.message());
        return;
    }
    Close(true);
}

void LoginSession::btnShowKeyboardClick()
{
    keyboardVisible_ = true;
    showKeyboardButtonVisible_ = false;
    SetLocalKeyboardEnabled(true);
    if (view_.IsVisible())
        Focus(LoginField::Number);
}

void LoginSession::TimerTick()
{
    // A tick skipped during a check is made up for by the next one, which compares with the same
    // deadline. The deadline moment itself does not close yet; the first tick after it does.
    if (!timerEnabled_ || checking_ || !fAutoTimeoutResultTime.isValid() ||
        services_.clock.now() <= fAutoTimeoutResultTime)
        return;
    // Set before closing, so that a caller who gets false from Login can tell a time-out from a
    // cancel.
    fAutoTimeoutFired = true;
    timerEnabled_ = false;
    view_.Refresh();
    Close(false);
}

void LoginSession::HandleScannedCards()
{
    ISerialScanner* scanner = services_.scanner;
    if (!scanner)
        return;
    SetLocalKeyboardEnabled(true);
    // A login that closes the window ends the loop and leaves the remaining codes in the queue.
    while (!closed_ && scanner->HasBarcodes()) {
        QString code = scanner->GetNextBarcode();
        code.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        // Trimming comes first: a 13-digit code with a trailing carriage return has 14 characters
        // and would keep its check digit.
        code = WithoutCheckDigit(code.trimmed());

        // The scanner is off while this code is handled. The guard object puts back the earlier
        // state on each way out of the pass, including continue.
        const bool wasEnabled = scanner->Enabled();
        scanner->SetEnabled(false);
        struct EnableAgain
        {
            ISerialScanner* scanner;
            bool enabled;
            ~EnableAgain() { scanner->SetEnabled(enabled); }
        } enableAgain{scanner, wasEnabled};

        try {
            SetAn_IdText(services_.cards.GetAn_IdFromAk_Id(code, fIgnoreExtraCard));
        } catch (const EAbort&) {
            continue;
        } catch (const Exception& error) {
            services_.prompter.showMessage(error.message());
            continue;
        }
        SetLocalKeyboardEnabled(!services_.DisableManualLogin || !an_IdText_.isEmpty());
        // The card counts as Enter in the focused field: in the number field it logs in at once in
        // local mode, while back-office mode still asks for a missing password.
        EnterInField(focused_);
    }
}
