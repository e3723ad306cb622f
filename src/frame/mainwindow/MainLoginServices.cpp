#include "frame/mainwindow/MainLoginServices.h"

#include "frame/data/MainDataModule.h"
#include "frame/Exception.h"
#include "frame/login/DataModuleCardLookup.h"
#include "frame/login/UserAuthenticator.h"
#include "frame/mainwindow/LoggedInEmployee.h"

MainLoginServices::MainLoginServices(Parts parts)
    : parts_(std::move(parts))
{}

MainLoginServices::~MainLoginServices() = default;

LoginServices MainLoginServices::Make(TdmMainForm& dataModule, TLogg* journal, ISerialScanner* scanner)
{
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
    if (dataModule.Api() && parts_.userAuthenticator) {
        // A new facade (after a reconnect) needs an authenticator of its own.
        if (!authenticator_ || authenticatorApi_ != dataModule.Api()) {
            authenticator_ = parts_.userAuthenticator(*dataModule.Api());
            authenticatorApi_ = dataModule.Api();
        }
        services.api = dataModule.Api();
        services.authenticator = authenticator_.get();
    }
    // The login window takes the scanner's codes as access cards while it is open.
    services.scanner = scanner;
    services.DisableManualLogin = parts_.disableManualLogin;
    return services;
}
