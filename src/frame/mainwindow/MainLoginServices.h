#pragma once

#include "frame/login/LoginSession.h"

#include <functional>
#include <memory>

class Clock;
class DataModuleCardLookup;
class IdentityEmployee;
class IniAccess;
class Prompter;
class TdmMainForm;

// What the main window's login windows are given. Made afresh for each login: the journal and the
// connection exist only once the database is open, and a reconnect brings a new back-office facade.
class MainLoginServices
{
public:
    using AuthenticatorFactory = std::function<std::unique_ptr<IUserAuthenticator>(IApiFacade& api)>;

    struct Parts
    {
        const Clock& clock;
        Prompter& prompter;
        const IniAccess& configuration;
        IdentityEmployee& employee;
        // None: logins stay local even with a back office.
        AuthenticatorFactory userAuthenticator;
        bool disableManualLogin = false;
    };

    explicit MainLoginServices(Parts parts);
    ~MainLoginServices();

    // Without the journal the database is not open: "Databasen er ikke tilkoblet".
    LoginServices Make(TdmMainForm& dataModule, TLogg* journal, ISerialScanner* scanner);

    // The back office's authentication over this facade, which the logged-in employee renews its token
    // with from now on; none, and nothing to renew with, without a facade.
    IUserAuthenticator* BindIdentity(IApiFacade* api);

private:
    Parts parts_;
    std::unique_ptr<DataModuleCardLookup> cardLookup_;
    const TdmMainForm* cardLookupModule_ = nullptr;
    std::unique_ptr<IUserAuthenticator> authenticator_;
    IApiFacade* authenticatorApi_ = nullptr;
};
