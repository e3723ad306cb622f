#include "sales/window/SalesLookupWindows.h"

#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "sales/lookup/MersalgVare.h"
#include "sales/lookup/ProductSearchOpener.h"
#include "sales/window/TillProductSearch.h"

LoginWindowExtraSaleLogin::LoginWindowExtraSaleLogin(TfrmLogin& window, QString suggestedAn_Id)
    : window_(window)
    , suggestedAn_Id_(std::move(suggestedAn_Id))
{}

bool LoginWindowExtraSaleLogin::Login(int MinLevelNeeded, QString* An_Id, QString* An_Navn)
{
    if (!window_.Login(MinLevelNeeded, suggestedAn_Id_))
        return false;
    *An_Id = window_.CurrentAn_Id();
    *An_Navn = window_.CurrentAn_Navn();
    return true;
}

SalesLookupWindows::SalesLookupWindows(std::unique_ptr<ISalesWindows> standIn,
                                       std::function<SalesScreenContext()> context,
                                       std::function<THardware*()> devices)
    : standIn_(std::move(standIn))
    , context_(std::move(context))
    , devices_(std::move(devices))
{}

void SalesLookupWindows::ExecuteVareSok()
{
    SalesScreenContext c = context_();
    TillProductSearch(c, devices_ ? devices_() : nullptr).OpenLookup(ProductSearchKind::Shop, c.mainWindow);
}

void SalesLookupWindows::ExecuteVareSokAPI(bool)
{
    SalesScreenContext c = context_();
    TillProductSearch(c, devices_ ? devices_() : nullptr)
        .OpenLookup(ProductSearchKind::BackOffice, c.mainWindow);
}

void SalesLookupWindows::ExecuteMersalgVare()
{
    SalesScreenContext c = context_();
    TfrmLogin loginWindow(c.login, c.mainWindow);
    LoginWindowExtraSaleLogin login(loginWindow, c.employee.CurrentIdentityItem().An_Id());
    // "Legg til" picks the product in the shop's own search, for customer 1.
    ProductSearchOpener search(
        [&c] {
            ProductSearchServices services{c.connection, ProductSearchSettings::read(c.ini)};
            services.prompter = &c.prompter;
            services.programFolder = ProgramFolder::path();
            services.avdNr = c.settingsRow(QStringLiteral("IN_AVDNR"));
            services.Va_Id_Mask = c.Va_Id_Mask;
            return services;
        },
        [] { return false; });
    TfrmMersalgVare window(
        c.connection, c.prompter, login, TfrmMersalgVare::LevelFrom(c.ini),
        [&search, &c] { return search.OpenForSale(1, false, c.mainWindow); }, c.mainWindow);
    window.Execute();
}
