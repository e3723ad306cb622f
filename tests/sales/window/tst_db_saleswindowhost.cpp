#include "BindingMainWindow.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/fiscalsetup/PurseCardSale.h"
#include "frame/login/AccessCardLookup.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/SalesScreenContext.h"
#include "frame/ProgramFolder.h"
#include "PtyDevice.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// What the main window of department 12, till 3, lends its sales windows, with Kari logged in.
struct HostedTill
{
    db::Connection& connection;
    IniDocument ini;
    ScriptedPrompter prompter;
    // Declared before employee and lastLogoutTime, which are both initialised from it; members are
    // built in declaration order, so moving it below them would hand them an unbuilt clock.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    IdentityEmployee employee{clock};
    BindingNoAccessCards cards;
    // Starts as a valid time, so that the logout test can tell that logging off replaced it with
    // an invalid one.
    QDateTime lastLogoutTime = clock.now();
    bool inventoryControlMode = false;
    bool purseCardReader = false;
    // The main window's scan buffer.
    QString scanBuffer;

    HostedTill(db::Connection& c, const QByteArray& iniText)
        : connection(c)
        , ini(bindingMainWindowIni(iniText))
    {
        // Logs the clerk in before a window can ask for the context. The logout test expects this
        // identity to be journaled as employee 7, the ANSATT row that initTestCase inserts.
        employee.CurrentIdentityItem().SetIdentityDetails(bindingKari());
    }
    // Builds a new context on each call from the fields as they are at that moment, so a test sets
    // the flags and the scan buffer before it creates the screen. The context points back into
    // this object and must not outlive it.
    SalesScreenContext context()
    {
        SalesScreenContext c{
            .connection = connection,
            .ini = ini,
            .prompter = prompter,
            .journal = journal,
            .employee = employee,
            .clock = clock,
            .mainWindow = nullptr,
            .lastLogoutTime = lastLogoutTime,
            .settingsRow =
                [](const QString& column) {
                    // Answers for department, till and organisation number alone; another column
                    // name gives a null string.
                    return column == QLatin1String("IN_AVDNR")     ? QStringLiteral("12")
                           : column == QLatin1String("IN_KASSENR") ? QStringLiteral("3")
                           : column == QLatin1String("IN_ORGNR")   ? QStringLiteral("987654321")
                                                                   : QString();
                },
            .login = LoginServices{clock, prompter, ini, connection, employee.CurrentIdentityItem(),
                                   employee.IdentityCache(), journal, cards},
            .requestNewOrder = {},
            .setUnParkVisible = {}};
        // Writes the new logout time back into the till, where the logout test reads it after the
        // window has closed.
        c.setLastLogoutTime = [this](const QDateTime& moment) { lastLogoutTime = moment; };
        c.inventoryControlMode = inventoryControlMode;
        c.purseCardReader = purseCardReader;
        // The port follows the flag: 3 with a reader, 0 without one, so the two never contradict
        // each other.
        c.purseCardPort1 = purseCardReader ? 3 : 0;
        // Passed as a pointer because the sale must be able to empty the main window's own buffer,
        // not a copy of it.
        c.scanBuffer = &scanBuffer;
        return c;
    }
};

// Trims the stored name so that padding in the column does not spoil the comparison with an
// action's text.
QString tenderName(db::Connection& connection, int bfId)
{
    return connection.query(QStringLiteral("SELECT BF_NAVN FROM BETALINGFORM WHERE BF_ID = ?"), {bfId})
        .first(QStringLiteral("BF_NAVN"))
        .toString()
        .trimmed();
}

} // namespace

// The sales windows as the program hosts them over what the main window lends: the clerk's logout and the
// till's facts on the screen.
class TestDbSalesWindowHost : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    // Usable only between initTestCase and cleanupTestCase, since database_ is empty outside them.
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    // Runs once before the tests. The schema must be upgraded before rows go in, and the program
    // folder must be set before the key file's path is asked for, so that the key lands in the
    // database's folder.
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        ProgramFolder::setPath(database_->folder());
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                          "('8401', 'Paraply', 100, 25)");
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')");
    }
    void cleanupTestCase()
    {
        database_.reset();
        ProgramFolder::setPath({});
    }

    void logOffCancelsTheSaleLogsTheEmployeeOutAndTheClosedWindowJournalsIt()
    {
        HostedTill till(connection(), {});
        SalesWindowHost host([&till] { return till.context(); }, {});
        QPointer<TfrmOrdre> window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("edVa_Id")), QStringLiteral("8401"));
        QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("edVa_Id")), Qt::Key_Return);
        // Read now because the window, and the order table with it, is gone by the time the
        // database is queried.
        const qint64 orId = window->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));

        window->findChild<QAction*>(QStringLiteral("actiLogoff"))->trigger();

        QVERIFY(!till.employee.IsLoggedIn());
        QVERIFY(!till.lastLogoutTime.isValid());
        // QPointer turns null when the window is destroyed. The wait keeps the event loop running,
        // so a deletion that is put off until later still gets done.
        QTRY_VERIFY_WITH_TIMEOUT(!window, HangGuardMs);
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT OR_STATUS FROM ORDRE WHERE OR_ID = ?"), {orId})
                     .first(QStringLiteral("OR_STATUS"))
                     .toInt(),
                 1);
        // "ANSATT LOGGER UT" for the clerk of the closed window.
        const db::Rows logouts = connection().query(
            QStringLiteral("SELECT LO_AN_ID FROM LOGG WHERE LO_LT_ID = ?"), {int(ltEmployeeLogout) + 1});
        // The query covers the whole journal, not just this window, so another test that logs a
        // clerk out on the same database beforehand would break this count.
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts.value(0, 0).toString().trimmed(), QStringLiteral("7"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The code the last sale's after-payment display left in the main window's buffer is the first line of
    // the sale the host opens next, and leaves the buffer.
    void theMainWindowsScannedCodeStartsTheSale()
    {
        HostedTill till(connection(), {});
        // Filled before the screen is created, as the code must already be waiting when the sale
        // starts. The line is expected to hold 8401 without the trailing space.
        till.scanBuffer = QStringLiteral("8401 ");
        SalesWindowHost host([&till] { return till.context(); }, {});
        QPointer<TfrmOrdre> window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        db::MemTable& lines = window->screen().ordre().memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(lines.asString(QStringLiteral("Ol_Va_Id")).trimmed(), QStringLiteral("8401"));
        QCOMPARE(till.scanBuffer, QString());
        // Deleted while host and till still exist, and before the prompter is checked, so that an
        // unexpected prompt during teardown counts too.
        delete window.data();
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The main window reads the purse card in the reader into the first sales window it finds: the card,
    // its balance on panel 3, its discount card with the customer, and its standard tender.
    void thePurseCardIsReadIntoTheHostedSale()
    {
        // These rows form the chain the card is followed through: card 0807060504030201 is a
        // discount card, RABATTKORTKUNDE ties it to customer 4713, and SAGIOSTANDARDBETALINGFORM
        // gives it tender 6.
        connection().exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET) VALUES (4713, 'Siri Kort', 0)");
        connection().exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS) "
                          "VALUES ('0807060504030201', 'Siri', 5, 1, 0)");
        connection().exec(
            "INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('0807060504030201', 4713)");
        connection().exec("INSERT INTO SAGIOSTANDARDBETALINGFORM (SSBF_KORTNUMMER, SSBF_BF_ID) VALUES "
                          "('0807060504030201', 6)");
        HostedTill till(connection(), {});
        SalesWindowHost host([&till] { return till.context(); }, {});
        ISalesScreen* screen =
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}});
        QPointer<TfrmOrdre> window = dynamic_cast<TfrmOrdre*>(screen);
        // Casts sideways from one interface to another on the same window object; the result is
        // null if the window does not implement the purse-card interface.
        auto* sale = dynamic_cast<IPurseCardSale*>(screen);
        QVERIFY(sale);
        const QString card = QStringLiteral("0807060504030201");
        // The head is put in edit mode before its fields are set, and again after the customer
        // card is assigned, before the standard tender is written; PostHead then ends the edit.
        sale->EditHead();
        sale->SetOr_SagioKort(card);
        sale->SetOr_SagioSaldo(Money::fromUnits(250));
        sale->SetMessagePanel3(QStringLiteral("Saldo: 250,00"));
        sale->AssignCustomerCard(card, false, Percent(), true);
        // Looks the tender up by card number, which gives 6 from the row inserted above; that
        // value is written to the head and compared there below.
        const int standard = sale->GetSagioStandardPaymentMethod(card);
        sale->EditHead();
        sale->SetOr_Standard_Bf_Id(standard);
        sale->PostHead();
        const db::MemTable& head = window->screen().ordre().memOrdre;
        QCOMPARE(sale->Or_SagioKort(), card);
        QCOMPARE(head.asMoney("Or_SagioSaldo"), Money::fromUnits(250));
        QCOMPARE(head.asString("Or_Ra_Id").trimmed(), card);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 4713);
        QCOMPARE(head.asInteger("Or_Standard_Bf_Id"), 6);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("pnlMessagePanels3"))->text(),
                 QStringLiteral("Saldo: 250,00"));
        delete window.data();
        QCOMPARE(till.prompter.problems(), QString());
    }

    void theScreenShowsTheTillsFacts_data()
    {
        QTest::addColumn<bool>("stockCount");
        QTest::addColumn<bool>("purseCardReader");
        // Both flags change together: the first row has neither, the second has both.
        QTest::newRow("a sale") << false << false;
        QTest::newRow("stock count with a purse-card reader") << true << true;
    }
    void theScreenShowsTheTillsFacts()
    {
        QFETCH(bool, stockCount);
        QFETCH(bool, purseCardReader);
        // Puts tender 2 in direct payment slot 1 and tender 14 in slot 2. Slot 2 depends on the
        // reader, slot 1 does not.
        HostedTill till(connection(), "DirectPaymentMethod1=2\r\nDirectPaymentMethod2=14\r\n");
        till.inventoryControlMode = stockCount;
        till.purseCardReader = purseCardReader;
        SalesWindowHost host([&till] { return till.context(); }, {});
        QPointer<TfrmOrdre> window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        const auto action = [&window](const char* name) {
            return window->findChild<QAction*>(QString::fromLatin1(name));
        };

        // Guards the comparison below, which would also succeed if both the name and the action's
        // text were empty.
        QVERIFY(!tenderName(connection(), 2).isEmpty());
        QVERIFY(action("actiDirectPayment1")->isVisible());
        QCOMPARE(action("actiDirectPayment1")->text(), tenderName(connection(), 2));
        // The purse card is a direct payment only where the till has its reader.
        QCOMPARE(action("actiDirectPayment2")->isVisible(), purseCardReader);
        // The action carries its tender number as tag: 14 with the reader, 0 when the slot is not
        // offered.
        QCOMPARE(window->screen().actions()[QStringLiteral("actiDirectPayment2")].tag,
                 purseCardReader ? 14 : 0);
        if (purseCardReader)
            QCOMPARE(action("actiDirectPayment2")->text(), tenderName(connection(), 14));
        QCOMPARE(action("actiSagioAmountLimit")->isVisible(), purseCardReader);
        // Compares two truth values, so the text must be there during a stock count and must be
        // absent in an ordinary sale.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("pnlMessagePanels2"))->text() ==
                     QStringLiteral("Du registrerer varetelling (ikke salg)"),
                 stockCount);
        QCOMPARE(till.prompter.problems(), QString());
        delete window.data();
    }

    // The drawer openings in the till's journal.
    qsizetype drawerOpenings()
    {
        // Returns a value, which keeps Qt Test from running this private slot as a test. The
        // stored type number is the enum value plus one, as in the logout query.
        return connection()
            .query("SELECT LO_ID FROM LOGG WHERE LO_LT_ID = ?", {int(ltOpenDrawer) + 1})
            .size();
    }

    void theDrawerKeyKicksAnOposDrawerOnThePrintersPort_data()
    {
        QTest::addColumn<bool>("lineLost");
        QTest::newRow("kicked") << false;
        QTest::newRow("line lost") << true;
    }
    void theDrawerKeyKicksAnOposDrawerOnThePrintersPort()
    {
        QFETCH(bool, lineLost);
        DeviceRig rig;
        PtyDevice& line = rig.plug(4);
        // Printer and drawer get separate logical names on the same COM4, so the drawer kick is
        // expected on the printer's line, the one plugged in as port 4.
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skriver"), QStringLiteral("COM4"));
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Skuff"), QStringLiteral("COM4"));
        rig.setIni(QStringLiteral("Printer"), QStringLiteral("OPosLogicalName"), QStringLiteral("Skriver"));
        rig.setIni(QStringLiteral("Printer"), QStringLiteral("DrawerOPosLogicalName"),
                   QStringLiteral("Skuff"));
        std::unique_ptr<THardware> hardware = rig.hardware();
        hardware->OpenSerials();
        QCOMPARE(rig.prompter.seen(), QStringList());
        // Points the program folder at the test database's folder, where the signing key was
        // generated, before the sales window is made.
        ProgramFolder::setPath(database_->folder());
        HostedTill till(connection(), {});
        // Here the host also gets a printer source, which the other tests leave empty. It captures
        // hardware by reference, so hardware is declared first and outlives the host.
        SalesWindowHost host([&till] { return till.context(); },
                             [&hardware] { return hardware->ReceiptPrinter(); });
        QPointer<TfrmOrdre> window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        // The line is cut only after the ports are opened and the window exists, so the failure
        // shows up at the drawer key. The message must be announced to the prompter before the
        // action triggers it.
        if (lineLost) {
            line.Close();
            rig.prompter.expectMessage(
                QStringLiteral("Klarte ikke å åpne kasseskuffen (Navn:Skuff, feilkode:111)"));
        }

        // Counted before and after because the journal is shared between the data rows: the
        // opening from the "kicked" row is still there when "line lost" runs, and only the
        // difference counts.
        const qsizetype openingsBefore = drawerOpenings();
        window->findChild<QAction*>(QStringLiteral("actiOpenDrawer"))->trigger();

        // fromHex skips the space, so five bytes are expected. Only the end of the received data
        // is compared, since other bytes may have come down the line earlier.
        if (!lineLost)
            QTRY_VERIFY_WITH_TIMEOUT(line.Received().endsWith(QByteArray::fromHex("1b7000 19fa")),
                                     HangGuardMs);
        // A drawer that stayed shut is no opening for the journal.
        QCOMPARE(drawerOpenings() - openingsBefore, lineLost ? 0 : 1);
        // The drawer's message goes to the rig's prompter, which the hardware uses, so it must
        // show exactly one message when the line is lost while the till's own prompter stays
        // without problems.
        QCOMPARE(rig.prompter.problems(), QString());
        QCOMPARE(rig.prompter.seen().size(), lineLost ? 1 : 0);
        QCOMPARE(till.prompter.problems(), QString());
        delete window.data();
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in this .cpp and not
// in a header.
LUMORA_TEST_MAIN(TestDbSalesWindowHost)
#include "tst_db_saleswindowhost.moc"
