#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The till program's main window over a shop with one product, its sales windows hosted as the program hosts
// them, without devices, and Kari logged in.
struct SalesScreenTill : ProgramMainWindowRig
{
    // shopRows: further statements that fill the shop before the program starts; keys: further "General"
    // keys as "Key=value".
    explicit SalesScreenTill(const QStringList& shopRows = {}, const QStringList& keys = {})
    {
        db::Connection& c = database.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('8501', 'Veske', 100, 25)");
        for (const QString& row : shopRows)
            c.exec(row);
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?, IN_ORGNR = ?"),
               {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("987654321")});
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
               {QStringLiteral("7"), QStringLiteral("Kari"), QStringLiteral("12")});
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("RequireReasonOnCancelSale"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        for (const QString& key : keys)
            ini.WriteString(QStringLiteral("General"), key.section('=', 0, 0), key.section('=', 1));

        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        employee = parts.employee.get();
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        employee->CurrentIdentityItem().SetIdentityDetails(kari);
        parts.salesWindows = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<SalesWindowHost>(std::move(context), [] { return nullptr; });
        };
        open(std::move(parts));
    }
    ~SalesScreenTill()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget))
                delete widget;
        close();
    }

    // The sale the main window's "Ekspedere" opened.
    TfrmOrdre* openSale()
    {
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(widget))
                return sale;
        return nullptr;
    }

    // The sales windows still open, not those that closed and wait to be deleted.
    static int openSales()
    {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget) && widget->isVisible())
                ++open;
        return open;
    }
    // Journal rows whose clerk is missing.
    int journalledWithoutClerk()
    {
        return database.connection()
            .query(QStringLiteral(
                "SELECT COUNT(*) AS N FROM LOGG WHERE LO_AN_ID IS NULL OR TRIM(LO_AN_ID) = ''"))
            .first(QStringLiteral("N"))
            .toInt();
    }

    IdentityEmployee* employee = nullptr;
};

// The receipt number series at its end: every number drawn for a receipt is refused, other series serve.
void refuseReceiptNumbers(db::Connection& c)
{
    if (c.engine() == db::Engine::PostgreSQL) {
        c.exec("CREATE FUNCTION test_series_end() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
               "NEW.LI_ATTRIBUTT LIKE 'OR_ID%' THEN RAISE EXCEPTION 'nummerserien er brukt opp'; END IF; "
               "RETURN NEW; END $$");
        c.exec("CREATE TRIGGER TR_SERIES_END BEFORE INSERT OR UPDATE ON LEDIGID FOR EACH ROW EXECUTE "
               "FUNCTION test_series_end()");
        return;
    }
    for (const char* event : {"INSERT", "UPDATE"})
        c.exec(
            QStringLiteral("CREATE TRIGGER TR_SERIES_END_%1 BEFORE %1 ON LEDIGID WHEN NEW.LI_ATTRIBUTT LIKE "
                           "'OR_ID%' BEGIN SELECT RAISE(ABORT, 'nummerserien er brukt opp'); END")
                .arg(QLatin1String(event)));
}

} // namespace

// The sales window as the main window opens it: its clerk logs off through it, and it shows the main
// window's stock-count mode.
class TestDbSalesScreenProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logOffInTheSaleLogsTheEmployeeOutOfTheProgram()
    {
        SalesScreenTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("8501"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sale->screen().ordre().memOrdrelinje.recordCount(), 1);

        sale->findChild<QAction*>(QStringLiteral("actiLogoff"))->trigger();

        QVERIFY(!till.employee->IsLoggedIn());
        QVERIFY(!till.window->LastLogoutTime().isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!sale, HangGuardMs);
        // "ANSATT LOGGER UT" for the clerk of the closed sale.
        const db::Rows logouts = till.database.connection().query(
            QStringLiteral("SELECT LO_AN_ID FROM LOGG WHERE LO_LT_ID = ?"), {int(ltEmployeeLogout) + 1});
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts.value(0, 0).toString().trimmed(), QStringLiteral("7"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // A sale paid in cash is the main window's last receipt, and the code scanned on its after-payment
    // display is the first line of the sale "Ekspedere" opens next.
    void aPaidSaleIsTheLastReceiptAndItsScannedCodeStartsTheNextSale()
    {
        SalesScreenTill till(
            {}, {QStringLiteral("DisplayAfterPaymentComplete=1"), QStringLiteral("KeepBarcodeBuffer=1")});
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("8501"));
        QTest::keyClick(field, Qt::Key_Return);
        till.clock.advanceMSecs(60000);

        bool scanned = false;
        whenModal<TfrmBetalingWindow>([&](TfrmBetalingWindow* payment) {
            // The till proposes no amount: the clerk keys what the customer gave.
            QTest::keyClicks(payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount")),
                             QStringLiteral("100"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            // The display after the payment, not the payment screen still closing around the save.
            const auto afterPayment = [](TfrmBetalingWindow* window) {
                return window->findChild<QPushButton*>(QStringLiteral("BackBtn"))->text() ==
                       QLatin1String("OK");
            };
            whenModalWhere<TfrmBetalingWindow>(afterPayment, [&](TfrmBetalingWindow* display) {
                auto* scanField =
                    display->findChild<QLineEdit*>(QStringLiteral("meDummeScanFieldAfterPayment"));
                QTest::keyClicks(scanField, QStringLiteral("8501"));
                QTest::keyClick(scanField, Qt::Key_Return);
                scanned = true;
            });
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QVERIFY(scanned);
        QTRY_VERIFY_WITH_TIMEOUT(!sale, HangGuardMs);

        const int saved = till.database.connection()
                              .query(QStringLiteral("SELECT MAX(OR_ID) AS ID FROM ORDRE"))
                              .first(QStringLiteral("ID"))
                              .toInt();
        QCOMPARE(till.window->RecentOr_Id(), saved);
        // The completed payment is the clerk's last activity and the main window's last logout time.
        QCOMPARE(till.employee->LastActivityTime(), till.clock.now());
        QCOMPARE(till.window->LastLogoutTime(), till.clock.now());
        QCOMPARE(till.window->ScanBuffer(), QStringLiteral("8501"));
        QPointer<TfrmOrdre> next = till.openSale();
        QVERIFY(next);
        QCOMPARE(next->screen().ordre().memOrdrelinje.recordCount(), 1);
        QVERIFY(till.window->ScanBuffer().isEmpty());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // A login cancelled at "Ekspedere" leaves no sales window to sell in with nobody as its clerk.
    void aCancelledLoginOpensNoSale()
    {
        SalesScreenTill till({}, {QStringLiteral("AutoLogoutMilliSeconds=0")});
        bool asked = false;
        whenModal<TfrmLogin>([&](TfrmLogin* login) {
            asked = true;
            login->reject();
        });
        till.window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        QVERIFY(asked);
        QTRY_COMPARE_WITH_TIMEOUT(SalesScreenTill::openSales(), 0, HangGuardMs);
        QCOMPARE(till.journalledWithoutClerk(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(till.window->close());
    }

    // The window that serves one receipt after another asks the clerk of the next one; a login cancelled
    // there closes it rather than leave the cancelled receipt on screen.
    void aCancelledLoginForTheNextReceiptClosesTheWindow()
    {
        SalesScreenTill till(
            {}, {QStringLiteral("AutoLogoutMilliSeconds=0"), QStringLiteral("AbortOrderStartsNewOrder=1"),
                 QStringLiteral("UseSameOrderInstance=1"), QStringLiteral("AutoNewOrder=1")});
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("meAn_Id")), QStringLiteral("7"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("8501"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sale->screen().ordre().memOrdrelinje.recordCount(), 1);

        bool asked = false;
        whenModal<TfrmLogin>([&](TfrmLogin* login) {
            asked = true;
            login->reject();
        });
        sale->findChild<QAction*>(QStringLiteral("actiAbortOrder"))->trigger();
        QVERIFY(asked);
        QTRY_VERIFY_WITH_TIMEOUT(!sale, HangGuardMs);
        QCOMPARE(till.journalledWithoutClerk(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(till.window->close());
    }

    // A sale whose receipt cannot take a number closes with the reason, whether the window opens or asks for
    // the next customer, and the program can still close.
    void aSaleWithoutANumberClosesWithTheReason_data()
    {
        QTest::addColumn<bool>("atNextCustomer");
        QTest::newRow("Ekspedere") << false;
        QTest::newRow("Ny kunde") << true;
    }
    void aSaleWithoutANumberClosesWithTheReason()
    {
        QFETCH(bool, atNextCustomer);
        SalesScreenTill till;
        QPointer<TfrmOrdre> sale = atNextCustomer ? till.openSale() : nullptr;
        refuseReceiptNumbers(till.database.connection());
        if (sale)
            sale->findChild<QAction*>(QStringLiteral("actiNewOrder"))->trigger();
        else
            till.window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(SalesScreenTill::openSales(), 0, HangGuardMs);
        // The reason once, not a message for every step that found no receipt.
        QCOMPARE(till.prompter.seen().size(), 1);
        QVERIFY(till.window->close());
    }

    void aSaleOpenedWhileStockIsCountedSaysSo()
    {
        SalesScreenTill till;
        till.window->SetInventoryControlMode(1);
        // "Ekspedere" rests while stock is counted; the work that counts opens its screen itself.
        QVERIFY(!till.window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->isEnabled());
        auto* sale =
            dynamic_cast<TfrmOrdre*>(till.window->NewOrder(QString(), QString(), false, false, false));
        QVERIFY2(sale, qPrintable(till.prompter.seen().join('|')));
        QCOMPARE(sale->findChild<QLabel*>(QStringLiteral("pnlMessagePanels2"))->text(),
                 QStringLiteral("Du registrerer varetelling (ikke salg)"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theSaleOffersTheRatesAndCurrenciesTheShopHas_data()
    {
        QTest::addColumn<QStringList>("shopRows");
        QTest::addColumn<bool>("vatRateChoice");
        QTest::addColumn<bool>("priceInCurrency");
        QTest::newRow("one rate, no foreign tender")
            << QStringList{QStringLiteral("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_VU_ID <> 'NOK'")}
            << false << false;
        QTest::newRow("two rates and a tender in euro")
            << QStringList{QStringLiteral("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_VU_ID <> 'NOK'"),
                           QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                                          "('8502', 'Bok', 100, 0)"),
                           QStringLiteral("INSERT INTO VALUTA (VU_ID, VU_NAVN, VU_KURS, VU_ENHET) VALUES "
                                          "('ZZE', 'Testeuro', 1150, 100)"),
                           QStringLiteral(
                               "INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_AKTIV, BF_VU_ID) VALUES "
                               "(9901, 'Testeuro', 1, 'ZZE')")}
            << true << true;
    }
    void theSaleOffersTheRatesAndCurrenciesTheShopHas()
    {
        QFETCH(QStringList, shopRows);
        QFETCH(bool, vatRateChoice);
        QFETCH(bool, priceInCurrency);
        SalesScreenTill till(shopRows);
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("8501"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sale->findChild<QAction*>(QStringLiteral("actiSelectVatRate"))->isVisible(), vatRateChoice);
        QCOMPARE(sale->findChild<QAction*>(QStringLiteral("actiPricePerCurrency"))->isEnabled(),
                 priceInCurrency);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbSalesScreenProgram)
#include "tst_db_salesscreenprogram.moc"
