/*
 * Drives the orders window from the main window's action down to the back office's database, the
 * notification addresses and the receipt printer, and checks what arrives at each end. Each test
 * fills a GoodsReceiptBackOffice, builds a WebOrderTill on it, opens the window with pressOrders,
 * scripts the answers on the prompter and then presses a button. That order matters, because a
 * press runs the whole dialogue before it returns. The back office is declared ahead of the till,
 * so it outlives the window that reads from it. One NotifyPeer serves the whole class and is
 * emptied before each run.
 */
#include "app/ProgramBinding.h"
#include "customers/NySMSDlg.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "orders/LumoraOrdre.h"
#include "orders/LumoraOrdreFinnDlg.h"
#include "peers/notify/NotifyPeer.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The till of department 12 without the back office's API: the back office's own database beside the
// program, its receipt printer on COM1 on a pseudo-terminal, and the SMS and e-mail addresses at the
// stand-in.
struct WebOrderTill : ProgramMainWindowRig
{
    // Everything the program reads at start, from files and rows to registry and ini, is put in
    // place before BindProgram and open. The two status numbers become part of the configured
    // addresses, so the peer answers by the address called: with emailStatus 500 the e-mail call
    // goes to /500/epost and fails.
    WebOrderTill(GoodsReceiptBackOffice& backOffice, const NotifyPeer& notify, int smsStatus, int emailStatus)
    {
        db::Connection& c = database.connection();
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        // QFile::copy does not overwrite, so the program folder must not hold a Lumora.UDL yet.
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_ORGNR = '987654321', "
               "IN_NAVN = 'Butikk 12'");
        // The id 12 is repeated in three places that must agree: this row, the number typed in
        // pressOrders, and the identity given to the employee below.
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // The printer is set up as COM1 but linked as com0, because the number put into the com%d
        // pattern of SerialDevice is one lower than the port's.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // The hex escape stops at r, which is no hex digit, so the request is three bytes: 0x1D, r
        // and 2. The reply is the single byte 0x01.
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        // The placeholders %d here, and %d and %s in the addresses below, are written as they
        // stand; the program fills them in when it uses the value, as sms?ordre=%d becomes
        // sms?ordre=4101.
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("SMSUrl"),
                        notify.baseUrl(smsStatus) + QStringLiteral("sms?ordre=%d"));
        ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("EmailToCustomerUrl"),
                        notify.baseUrl(emailStatus) + QStringLiteral("epost?ordre=%d"));
        ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("CustomSMSUrl"),
                        notify.baseUrl(200) + QStringLiteral("fritt?til=%s&tekst=%s"));
        // This setting is static and keeps a pointer to a member of this till, so the destructor
        // has to take it back.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        // The employee goes in before BindProgram sees the parts, and open takes them over by
        // move, so parts must not be used after that.
        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails per;
        per.An_Id = QStringLiteral("12");
        per.An_Navn = QStringLiteral("Per Leder");
        per.Partial_An_Id = per.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(per);
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
    }
    // The order windows are top-level widgets of their own and are deleted here, before the main
    // window closes. The keyboard services are cleared while layouts still exists, since members
    // are destroyed after this body.
    ~WebOrderTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmLumoraOrdre*>(top))
                delete top;
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }
    // "Ordrer", Per logging in for it: the form on the back office's database.
    TfrmLumoraOrdre* pressOrders()
    {
        // The login dialog blocks inside trigger() until it is closed, so the handler that fills
        // it in has to be registered first.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            // keyClicks adds to what the field already holds, so it is emptied to make the number
            // exactly 12.
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiLumoraOrdre"))->trigger();
        // The window is not returned by the action, so it is looked up among the top-level
        // widgets. Without a visible one, as after a login that did not succeed, the result is
        // null and the callers' QVERIFY stops the test.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TfrmLumoraOrdre*>(top); form && form->isVisible())
                return form;
        return nullptr;
    }
    // Turns to the next menu page once when the button is not on the page shown, then clicks it.
    // The name must be the object name of a button on the form. A disabled button fails the test
    // and returns from here before the click, but the calling test goes on with its next line.
    static void press(QWidget& form, const char* name)
    {
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name));
        if (!button->isVisible())
            form.findChild<QPushButton*>(QStringLiteral("btnNesteMeny"))->click();
        QVERIFY2(button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    PtyDevice printer;
    SeededKeyboardLayouts layouts;
};

// Keeps the order of the form's list, so a comparison checks the sequence as well as the ids. An
// empty list gives an empty result.
QStringList webOrderIds(const TfrmLumoraOrdre& form)
{
    QStringList ids;
    for (const WebOrderRow& row : form.orders())
        ids << QString::number(row.order.Or_Id);
    return ids;
}

} // namespace

// "Ordrer" on a till without the back office's API: the web orders of the back office's database to be
// handed out here, their notification through the configured addresses, the hand-out with its slips, and the
// parcel finder that moves an order here.
class TestDbWebOrderProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(notify_.start()); }
    // Runs before each data row too, so the requests compared at the end of a test come from that
    // row alone.
    void init() { notify_.forget(); }

    // The list from LumoraPOSOrderList with its lines; "Varsle kunde" calls the SMS address and the e-mail
    // address, and only the one that answered with success is reported as sent.
    void theCustomerIsNotifiedThroughTheAddresses_data()
    {
        QTest::addColumn<int>("smsStatus");
        QTest::addColumn<int>("emailStatus");
        // The beginnings of the two messages, SMS first. The failure texts are cut at the opening
        // bracket because what follows it is the error's own wording.
        QTest::addColumn<QStringList>("told");
        QTest::newRow("e-mail fails")
            << 200 << 500 << QStringList{"Fullført sending av SMS", "Kunne ikke sende E-post.\n("};
        QTest::newRow("SMS fails") << 500 << 200
                                   << QStringList{"Kunne ikke sende SMS.\n(", "Fullført sending av E-post"};
    }
    void theCustomerIsNotifiedThroughTheAddresses()
    {
        QFETCH(int, smsStatus);
        QFETCH(int, emailStatus);
        QFETCH(QStringList, told);
        GoodsReceiptBackOffice backOffice;
        backOffice.addWebOrder(4101, 900012, QStringLiteral("370000000001"), QStringLiteral("90000001"),
                               QStringLiteral("ase@example.invalid"),
                               {{"5001", "Telt", 1}, {"5002", "Sovepose", 2}});
        // An order as added is not in the list yet: 4104 in the parcel finder test lacks this step
        // and the list there starts empty. This update is what makes 4101 appear.
        backOffice.connection().exec("UPDATE ordre SET or_til_ik_ku_id = 900000 WHERE or_id = 4101");
        WebOrderTill till(backOffice, notify_, smsStatus, emailStatus);
        TfrmLumoraOrdre* form = till.pressOrders();
        QVERIFY(form);
        QCOMPARE(webOrderIds(*form), QStringList{"4101"});
        QCOMPARE(form->lines().size(), 2);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("lblBetaling"))->text(), QStringLiteral("Kort"));
        for (const QString& message : told)
            till.prompter.expectMessageStartingWith(message);
        WebOrderTill::press(*form, "btnVarsleKunde");
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // Both addresses are called whatever the first one answers: with SMS failing, the requests
        // are /500/sms?ordre=4101 and then /200/epost?ordre=4101.
        QCOMPARE(notify_.requests(), (QStringList{QStringLiteral("/%1/sms?ordre=4101").arg(smsStatus),
                                                  QStringLiteral("/%1/epost?ordre=4101").arg(emailStatus)}));
    }

    // "Tilpasset SMS": the number and the text written in the composer reach the address each encoded once.
    void aCustomSmsIsEncodedOnce()
    {
        GoodsReceiptBackOffice backOffice;
        backOffice.addWebOrder(4102, 900012, QStringLiteral("370000000002"), QStringLiteral("+4790000002"),
                               QString(), {{"5001", "Telt", 1}});
        backOffice.connection().exec("UPDATE ordre SET or_til_ik_ku_id = 900000 WHERE or_id = 4102");
        WebOrderTill till(backOffice, notify_, 200, 200);
        TfrmLumoraOrdre* form = till.pressOrders();
        QVERIFY(form);
        whenModal<TfrmNySMSDlg>([](TfrmNySMSDlg* composer) {
            // The order holds +4790000002; the composer shows it without the plus, and the same
            // digits go into the address.
            QCOMPARE(composer->findChild<QLineEdit*>(QStringLiteral("edTelefon"))->text(),
                     QStringLiteral("4790000002"));
            composer->findChild<QPlainTextEdit*>(QStringLiteral("meTekst"))
                ->setPlainText(QStringLiteral("Åse & Co"));
            composer->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        till.prompter.expectMessage(QStringLiteral("Fullført sending av SMS"));
        WebOrderTill::press(*form, "btnTilpassetSMS");
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // Å is the two UTF-8 bytes C3 85, the space becomes %20 and the ampersand %26, which bare
        // would begin a new parameter. Encoding twice would turn %C3 into %25C3.
        QCOMPARE(notify_.requests(), QStringList{"/200/fritt?til=4790000002&tekst=%C3%85se%20%26%20Co"});
    }

    // "Utlevering": two slips, the first for the customer's signature, and the hand-out booked in the back
    // office only once the clerk confirms the print.
    void theHandOutIsBookedAfterThePrintIsConfirmed()
    {
        GoodsReceiptBackOffice backOffice;
        backOffice.addWebOrder(1234, 900012, QStringLiteral("370000000003"), QStringLiteral("90000003"),
                               QString(), {{"5001", "Telt", 1}});
        backOffice.connection().exec("UPDATE ordre SET or_til_ik_ku_id = 900000 WHERE or_id = 1234");
        WebOrderTill till(backOffice, notify_, 200, 200);
        TfrmLumoraOrdre* form = till.pressOrders();
        QVERIFY(form);
        // Yes to the hand-out but no to the print: the slips are out, the clerk is told the
        // hand-out is cancelled, and nothing may be booked.
        till.prompter.expectQuestion(QStringLiteral("Vil du utlevere ordren?"), true)
            .expectQuestion(QStringLiteral("Er utleveringsseddel utskrevet OK?"), false)
            .expectMessage(QStringLiteral("Utlevering er avbrutt"));
        WebOrderTill::press(*form, "btnUtlevering");
        QVERIFY(backOffice.deliveredWebOrders().isEmpty());
        // The bytes come through the pseudo-terminal after the press has returned, so the test
        // polls until the heading has been received four times, which is what the two slips carry
        // together.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().count("UTLEVERING, ORDRENR. 1234") == 4,
                                 HangGuardMs);
        const QByteArray slips = till.printer.Received();
        // One occurrence over both slips shows that a single slip asks for the signature.
        QCOMPARE(slips.count("VARENE ER MOTTATT:"), 1);
        QCOMPARE(slips.count("KUNDENS SIGNATUR"), 1);

        till.prompter.expectQuestion(QStringLiteral("Vil du utlevere ordren?"), true)
            .expectQuestion(QStringLiteral("Er utleveringsseddel utskrevet OK?"), true);
        // The second press goes through both questions again. One booked entry for 1234 afterwards
        // shows that the cancelled round left nothing behind.
        WebOrderTill::press(*form, "btnUtlevering");
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(backOffice.deliveredWebOrders(), QStringList{"1234|12"});
        QVERIFY(form->orders().isEmpty());
    }

    // "Finn pakke": the parcel found by the digits of what was scanned, made ready here and then listed; a
    // parcel of another department's order is shown but cannot be made ready.
    void theParcelFinderMovesAnOrderHere()
    {
        GoodsReceiptBackOffice backOffice;
        backOffice.addWebOrder(4104, 900012, QStringLiteral("370000000004"), QString(), QString(),
                               {{"5001", "Telt", 1}});
        backOffice.addWebOrder(4105, 900001, QStringLiteral("370000000005"), QString(), QString(),
                               {{"5001", "Telt", 1}});
        WebOrderTill till(backOffice, notify_, 200, 200);
        TfrmLumoraOrdre* form = till.pressOrders();
        QVERIFY(form);
        QVERIFY(form->orders().isEmpty());
        // Set inside the dialog, because isVisible is true only while the finder is on screen. It
        // also stays false if the finder never opened, which fails the check after the press.
        bool elsewhere = false;
        whenModal<TfrmLumoraOrdreFinnDlg>([&elsewhere](TfrmLumoraOrdreFinnDlg* finder) {
            finder->edKolliNr->setText(QStringLiteral("PAKKE-"));
            finder->Lookup();
            QCOMPARE(finder->lblMelding->text(), QStringLiteral("Pakkenummeret må inneholde siffer"));
            finder->edKolliNr->setText(QStringLiteral("KOL-370000000005"));
            finder->Lookup();
            elsewhere = finder->lblAnnenAvd->isVisible() && !finder->btnKlargjor->isEnabled();
            // The countdown looks it up by itself once the typing stops.
            finder->edKolliNr->setText(QStringLiteral("KOL-3700-0000-0004"));
            // The digits of KOL-3700-0000-0004 join to 370000000004, the parcel of order 4104.
            QTRY_VERIFY_WITH_TIMEOUT(finder->found().has_value(), HangGuardMs);
            QCOMPARE(finder->lblOrdre->text(), QStringLiteral("4104"));
            finder->btnKlargjor->click();
        });
        // Scripted before the press, since the question comes up while the finder is still open,
        // from the click on btnKlargjor.
        till.prompter.expectQuestion(QStringLiteral("Vil du klargjøre denne ordren for utlevering"), true);
        WebOrderTill::press(*form, "btnFinnPakke");
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(elsewhere);
        QCOMPARE(webOrderIds(*form), QStringList{"4104"});
    }

private:
    NotifyPeer notify_;
};

LUMORA_TEST_MAIN(TestDbWebOrderProgram)
#include "tst_db_weborderprogram.moc"
