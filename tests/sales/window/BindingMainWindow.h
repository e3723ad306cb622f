#pragma once

#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/login/AccessCardLookup.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <QMap>

// A till without access cards.
class BindingNoAccessCards final : public IAccessCardLookup
{
public:
    QString GetAn_IdFromAk_Id(const QString&, bool) override { return {}; }
};

// The ini of a main window that logs the clerk out after ten minutes, with the test's further text.
inline IniDocument bindingMainWindowIni(const QByteArray& iniText)
{
    return IniDocument::fromBytes("[General]\r\nAutoLogoutMilliSeconds=600000\r\n" + iniText);
}

// Kari, employee 7, as the login identifies her.
inline TIdentityItemDetails bindingKari()
{
    TIdentityItemDetails kari;
    kari.An_Id = QStringLiteral("7");
    kari.An_Navn = QStringLiteral("Kari");
    kari.Partial_An_Id = kari.An_Id;
    return kari;
}

// What the main window lends the sales windows: the shop database of department 12, till 3, with Kari
// logged in.
struct BindingMainWindow
{
    db::Connection& connection;
    // Kari logged in a moment ago is the clerk of a new sale.
    IniDocument ini;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    IdentityEmployee employee{clock};
    BindingNoAccessCards cards;
    IApiFacade* api = nullptr;
    // The main window's cash-less mode.
    bool cashLess = false;
    // The columns of the settings row that the till has.
    QMap<QString, QString> settings{{QStringLiteral("IN_AVDNR"), QStringLiteral("12")},
                                    {QStringLiteral("IN_KASSENR"), QStringLiteral("3")}};

    explicit BindingMainWindow(db::Connection& c, const QByteArray& iniText = {})
        : connection(c)
        , ini(bindingMainWindowIni(iniText))
    {
        TIdentityItemDetails kari = bindingKari();
        kari.An_Nivaa = 2;
        employee.CurrentIdentityItem().SetIdentityDetails(kari);
    }
    SalesScreenContext context()
    {
        return SalesScreenContext{
            .connection = connection,
            .ini = ini,
            .prompter = prompter,
            .journal = journal,
            .employee = employee,
            .clock = clock,
            .mainWindow = nullptr,
            .lastLogoutTime = clock.now(),
            .settingsRow = [this](const QString& column) { return settings.value(column); },
            .login = LoginServices{clock, prompter, ini, connection, employee.CurrentIdentityItem(),
                                   employee.IdentityCache(), journal, cards},
            .requestNewOrder = {},
            .api = api,
            .setUnParkVisible = {},
            .cashLess = cashLess};
    }
};
