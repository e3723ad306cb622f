/*
 * Puts together what a login window needs from the long-lived parts, the open database and, where
 * there is one, the back office. The card lookup and the authenticator are kept between logins and
 * replaced only when the data module or the facade they were made for changes.
 */
#include "frame/mainwindow/MainLoginServices.h"

#include "frame/data/MainDataModule.h"
#include "frame/Exception.h"
#include "frame/login/DataModuleCardLookup.h"
#include "frame/login/UserAuthenticator.h"
#include "frame/mainwindow/LoggedInEmployee.h"

MainLoginServices::MainLoginServices(Parts parts)
    : parts_(std::move(parts))
{}

MainLoginServices::~MainLoginServices()
{
    // The employee outlives these services and must not keep their authenticator.
    parts_.employee.CurrentIdentityItem().SetIdentity(nullptr);
}

LoginServices MainLoginServices::Make(TdmMainForm& dataModule, TLogg* journal, ISerialScanner* scanner)
{
    // Must come before the journal is dereferenced below.
    if (!journal)
        throw Exception(QStringLiteral("Databasen er ikke tilkoblet"));
    if (!cardLookup_ || cardLookupModule_ != &dataModule) {
        cardLookup_ = std::make_unique<DataModuleCardLookup>(dataModule);
        cardLookupModule_ = &dataModule;
    }
    LoginServices services{parts_.clock,
                           parts_.prompter,
                           parts_.configuration,
                           dataModule.adoMain(),
                           parts_.employee.CurrentIdentityItem(),
                           parts_.employee.IdentityCache(),
                           *journal,
                           *cardLookup_};
    // Without an authenticator both back-office fields keep their defaults, so a facade is never
    // handed over alone.
    if (IUserAuthenticator* authenticator = BindIdentity(dataModule.Api())) {
        services.api = dataModule.Api();
        services.authenticator = authenticator;
    }
    // The login window takes the scanner's codes as access cards while it is open.
    services.scanner = scanner;
    services.DisableManualLogin = parts_.disableManualLogin;
    return services;
}

IUserAuthenticator* MainLoginServices::BindIdentity(IApiFacade* api)
{
    // A missing facade or a missing factory both drop the authenticator, and null is returned.
    if (!api || !parts_.userAuthenticator) {
        authenticator_.reset();
        authenticatorApi_ = nullptr;
    } else if (!authenticator_ || authenticatorApi_ != api) {
        // A new facade (after a reconnect) needs an authenticator of its own.
        authenticator_ = parts_.userAuthenticator(*api);
        authenticatorApi_ = api;
    }
    // Set on every call, null included, so that the employee does not keep a pointer to an
    // authenticator just replaced. This object keeps ownership; the returned pointer lasts until
    // the facade changes.
    parts_.employee.CurrentIdentityItem().SetIdentity(authenticator_.get());
    return authenticator_.get();
}
