/*
 * Gathers what the till's main window lends into the bundle of services a product search runs on,
 * and opens the search either for a sale, which can answer with a product, or as a plain look-up.
 * Both openings give the opener a callback that builds the bundle, so the settings are read when
 * the opener asks for them and not when this object is made.
 */
#include "sales/window/TillProductSearch.h"

#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ProductClient.h"
#include "devices/Hardware.h"
#include "frame/actionhandlers/Unavailable.h"
#include "frame/config/IniAccess.h"
#include "frame/data/Logg.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/MainWindowLink.h"

void JournalPriceLookup::PriceLookup(const QString& An_Id, const QString& Description)
{
    journal_.PriceLookup(An_Id, Description);
}

// journal_ is bound through context_, as the parameter has been moved from by then. This relies on
// context_ being declared before journal_ in the class.
TillProductSearch::TillProductSearch(SalesScreenContext context, THardware* devices)
    : context_(std::move(context))
    , devices_(devices)
    , journal_(context_.journal)
{}

ProductSearchServices TillProductSearch::Services()
{
    ProductSearchServices services{context_.connection, ProductSearchSettings::read(context_.ini)};
    services.prompter = &context_.prompter;
    services.journal = &journal_;
    if (devices_) {
        services.opos = &devices_->Opos();
        services.devices = &devices_->Services();
    }
    services.programFolder = ProgramFolder::path();
    services.avdNr = context_.settingsRow(QStringLiteral("IN_AVDNR"));
    services.floatFormat = MainWindowLink::floatFormat();
    services.foreignCurrencyTenderActive = context_.foreignCurrencyInUse;
    services.textLog = context_.textLog;
    // The callback is copied into the lambda. Where none was lent the search still opens, and the
    // exception comes only when a page is asked for.
    services.openPage = [open = context_.openProductPage](const QString& address) {
        if (!open)
            throw Exception(UnavailableFunctionText());
        open(address);
    };
    // The main thread waits behind the wait dialog while the back office looks up the stock.
    if (auto* api = dynamic_cast<TapiWrapper*>(context_.api))
        services.productItems = [api](const IapiProductItemRequestDto& request) {
            // Set only where the lent api is a TapiWrapper; for another kind, or none,
            // productItems keeps its default.
            return api->Product().BeginGetProductItems(request)->WaitForResultWithDialog();
        };
    services.LumoraInternetOrderStockControl = context_.ini.ReadBool(
        QStringLiteral("General"), QStringLiteral("LumoraInternetOrderStockControl"), false);
    services.threadList = context_.threadList;
    services.threadDone = context_.syncThreadDone;
    services.Va_Id_Mask = context_.Va_Id_Mask;
    return services;
}

std::optional<QString> TillProductSearch::OpenForSale(const ProductSearchOpening& opening, QWidget* parent)
{
    ProductSearchOpener opener(
        [this, &opening] {
            // The opening decides whether buying is offered, whatever value the settings came
            // with.
            ProductSearchServices services = Services();
            services.settings.EnableBuyFromProductSearch = opening.buyVisible;
            return services;
        },
        [&opening] { return opening.backOffice; });
    return opener.OpenForSale(opening.Or_Ku_Id, opening.backOffice, parent);
}

void TillProductSearch::OpenLookup(ProductSearchKind kind, QWidget* parent)
{
    ProductSearchOpener opener([this] { return Services(); },
                               [kind] { return kind == ProductSearchKind::BackOffice; });
    opener.OpenLookup(parent);
}
