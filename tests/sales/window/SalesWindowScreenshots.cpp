// lumora_sales_window_screenshots <folder>: the sales window with a receipt of several lines, the fetch
// window of parked sales with that receipt parked, and the payment screen over it, as PNG files.
#include "ClerkFakes.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "sales/ParkedReceipts.h"
#include "sales/SaveFixture.h"
#include "sales/window/TfrmHentParkert.h"
#include "sales/window/TfrmOrdre.h"
#include "ScriptedSalesDialogs.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <cstdio>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

// Sets up a till on a test database with a scripted clerk and dialogs, then takes four pictures in
// turn: the restaurant window, the ordinary sales window, the fetch window and the payment screen.
// It exits with 2 for a wrong argument count, 1 when a window does not open or a picture is
// missing, and 0 otherwise.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program's name counts as the first argument, the folder as the second.
    if (application.arguments().size() != 2) {
        std::fprintf(stderr, "usage: lumora_sales_window_screenshots <folder>\n");
        return 2;
    }
    // The folder is not created here: where it is missing, the first save fails and the program
    // ends with 1.
    const QDir out(application.arguments().at(1));
    TestDatabase database;
    db::Connection& connection = database.connection();
    upgradeToProgramSchema(connection);
    // The key goes to the path that saveSettings() names for this folder, the same settings that
    // the windows' parts get below.
    SigningKey::GenerateKeyFile(saveSettings(database.folder()).signingKeyFile);
    connection.exec(
        "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
        "('7001', 'Kaffe', 100, 100, 15), ('7002', 'Te', 50, 50, 15), ('7003', 'Kakao', 200, 200, 25), "
        "('7004', 'Sjokolade', 35, 35, 15)");
    connection.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')");
    connection.exec(
        "INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES (1, 'Bakeri', 1, 1)");
    // The third value of each row is the plu_id inserted above, 1, so all four products belong to
    // Bakeri, ranked 1 to 4.
    connection.exec(
        "INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
        "VALUES (1, '7001', 1, 1, 1), (2, '7002', 1, 1, 2), (3, '7003', 1, 1, 3), (4, '7004', 1, 1, 4)");
    ProgramFolder::setPath(database.folder());

    const IniDocument ini = IniDocument::fromBytes("[General]\r\nMaxParkCount=3\r\n");
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    ManualClock clock;
    login.employee = clerkWith("7", "Kari", 100);
    login.lastLogout = clock.now();
    TLogg journal(connection);
    ShopTexts shop;
    shop.IN_NAVN = QStringLiteral("Butikken AS");
    shop.IN_VU_ID = QStringLiteral("NOK");
    QString paymentPicture = out.filePath(QStringLiteral("TfrmBetaling.png"));
    // Both sales windows get parts of their own that differ only in the facts. The connection,
    // ini, prompter, dialogs, login, clock and journal are shared by reference and so must outlive
    // the windows.
    const auto partsWith = [&](SalesScreenFacts facts) {
        return SalesScreenParts{connection,
                                ini,
                                prompter,
                                dialogs,
                                login,
                                clock,
                                journal,
                                SaleSettings::read(ini),
                                saveSettings(database.folder()),
                                shop,
                                facts,
                                PaymentSettings::read(ini),
                                PaymentFlowSettings::read(ini),
                                [&paymentPicture](TfrmBetaling& rules) {
                                    auto window = std::make_unique<TfrmBetalingWindow>(rules);
                                    TfrmBetalingWindow* shown = window.get();
                                    // With no clerk to press anything, the timer takes the picture
                                    // after half a second and closes the screen unpaid. The window
                                    // is also the timer's context, so the shot is dropped if the
                                    // window is destroyed first. The plain pointer stays valid
                                    // when ownership passes to the caller.
                                    QTimer::singleShot(500, shown, [shown, paymentPicture] {
                                        shown->grab().save(paymentPicture);
                                        shown->Close(false);
                                    });
                                    return window;
                                },
                                {},
                                {},
                                {},
                                QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                {},
                                {},
                                nullptr,
                                nullptr};
    };
    {
        // The inner scope destroys the restaurant window before the ordinary one is made.
        SalesScreenFacts restaurant;
        restaurant.restaurantMode = true;
        restaurant.copyPrintVisible = true;
        TfrmOrdre window(std::make_unique<SalesScreen>(partsWith(restaurant)));
        window.show();
        if (!window.open())
            return 1;
        for (const QString code : {"7001", "7002", "7003"})
            window.codeScanned(code);
        // Handles the pending layout and paint events, so that the picture shows the lines just
        // scanned.
        QApplication::processEvents();
        if (!window.grab().save(out.filePath(QStringLiteral("TfrmOrdre_Restaurant.png"))))
            return 1;
    }
    TfrmOrdre window(std::make_unique<SalesScreen>(partsWith(SalesScreenFacts{})));
    window.show();
    if (!window.open())
        return 1;
    // At the prices inserted above, 100 + 50 + 200 + 35, this receipt comes to 385.
    for (const QString code : {"7001", "7002", "7003", "7004"})
        window.codeScanned(code);
    QApplication::processEvents();
    if (!window.grab().save(out.filePath(QStringLiteral("TfrmOrdre.png")))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(QStringLiteral("TfrmOrdre.png"))));
        return 1;
    }
    {
        ParkedReceipts parked(connection);
        // Parks the receipt straight through the table class, so that the fetch window has a sale
        // to list.
        parked.SaveToParkedTable(window.screen().ordre().tables, QStringLiteral("Bord 4"));
        TfrmHentParkert fetch(
            {connection, journal, [](const QString&, const QString&) -> TfrmOrdre* { return nullptr; }, {}},
            &window);
        const QString fetchPicture = out.filePath(QStringLiteral("TfrmHentParkert.png"));
        // Set before Execute(), which holds main until the dialog ends; reject() is what ends it.
        QTimer::singleShot(500, &fetch, [&fetch, fetchPicture] {
            fetch.grab().save(fetchPicture);
            fetch.reject();
        });
        fetch.Execute();
        connection.exec("DELETE FROM PARKERTORDRE");
        // The result of the save inside the timer does not reach main, so the file itself is
        // looked for.
        if (!QFile::exists(fetchPicture))
            return 1;
    }
    // The action leads to the payment view made in partsWith. The check below counts on trigger()
    // returning after that view's timer has saved the picture and closed it.
    window.findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
    return QFile::exists(paymentPicture) ? 0 : 1;
}
