/*
 * Runs the till's main window against a seeded shop database and feeds it bytes through a
 * pseudo-terminal, then checks what the open sale made of them. The fixture prepares rows, key
 * file, registry, ini file and device links first, since the window is bound and opened at the end
 * of its constructor. Each test then opens a sale, sends a code ending in a carriage return and
 * polls the sale's in-memory tables, because the bytes arrive through the event loop and not
 * within the send call.
 */
#include "app/ProgramBinding.h"
#include "customers/RabattKort.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The till program on the demo shop with every subsystem bound in as the program binds it: its receipt
// printer on COM1 and its serial scanner on COM2, as the shipped scanner section has it, both on
// pseudo-terminals. Kari is logged in and stays so between sales.
struct ScannerTill : ProgramMainWindowRig
{
    ScannerTill()
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        // The product that the in-store label row expects: 1012345678905 has to find 123456789.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('123456789', 'Hyllevare', 10, "
               "25)");
        // The card number has twelve digits, one fewer than the code the card test sends.
        c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS, "
               "RA_BRUK_BACKOFFICE_REGLER, RA_BONUSPROSENT) VALUES ('200000000001', 'Skannet Kunde', NULL, "
               "10, 1, "
               "0, NULL, 0)");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // The link names count from zero while the ports count from one: COM1 is com0 here and
        // COM2 is com1 below, matching the com%d pattern written to the ini file.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        scanner.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com1")));

        IniFile ini(iniFileName());
        // Plain concatenation leaves %d in the stored value, so the setting is a pattern for
        // device paths and not one path.
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), QStringLiteral("1"));
        // Ten minutes in milliseconds, far longer than a test waits.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));

        // The local variable hides the member function of the same name, hence the explicit this.
        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("1");
        kari.An_Navn = QStringLiteral("Kari Nordmann");
        kari.Partial_An_Id = kari.An_Id;
        // The identity is set while parts still owns the employee; open takes parts over below.
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
        window->show();
    }
    ~ScannerTill()
    {
        // Sales windows go before the main window closes. The printer and scanner members are
        // destroyed only after this body, so both ports outlive the windows.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(top))
                delete top;
        close();
    }

    // The sale "Ekspedere" opened, once it is the active window.
    TfrmOrdre* openSale()
    {
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        // A closed sale can still be listed until it is deleted, so only a visible one counts. The
        // result is null if none is found or it does not become active in time.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return QTest::qWaitForWindowActive(sale, HangGuardMs) ? sale : nullptr;
        return nullptr;
    }

    PtyDevice printer;
    PtyDevice scanner;
};

} // namespace

// Labels read by the serial scanner reach the open sale through the main window, wherever the focus stands
// in the sale.
class TestDbSerialScannerProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aScannedLabelIsALineOfTheOpenSale_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QString>("product");
        QTest::newRow("EAN-13 into the product field")
            << "edVa_Id" << QByteArray("F7038010000010\r") << "1001";
        // The focus is on the lines, so the code cannot reach the sale as typing in the product
        // field.
        QTest::newRow("EAN-13 while the lines have the focus")
            << "grdOrdrelinje" << QByteArray("7038010000041\r") << "2001";
        // The product number is digits three to eleven: 10, then 123456789, then 05.
        QTest::newRow("in-store code from 10") << "edVa_Id" << QByteArray("1012345678905\r") << "123456789";
    }
    void aScannedLabelIsALineOfTheOpenSale()
    {
        QFETCH(QString, focused);
        QFETCH(QByteArray, label);
        QFETCH(QString, product);
        ScannerTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY2(sale, qPrintable(till.prompter.seen().join('|')));
        auto* target = sale->findChild<QWidget*>(focused);
        target->setFocus();
        // Focus may change only once events are processed, so the label is sent after the wanted
        // widget really has it.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, HangGuardMs);

        till.scanner.Send(label);

        db::MemTable& lines = sale->screen().ordre().memOrdrelinje;
        QTRY_COMPARE_WITH_TIMEOUT(lines.recordCount(), 1, HangGuardMs);
        QCOMPARE(lines.asString(QStringLiteral("Ol_Va_Id")).trimmed(), product);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // While "Rabattkort" is open the scanner's code is its card number, the check digit of an EAN-13 gone;
    // once it closes, codes are the sale's again.
    void aCardScannedInTheDiscountCardWindowIsItsNumber()
    {
        ScannerTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY2(sale, qPrintable(till.prompter.seen().join('|')));
        QString scanned;
        // Registered before the action is triggered, because the trigger returns only after the
        // dialog has closed.
        whenModal<TfrmRabattKort>([&till, &scanned](TfrmRabattKort* dialog) {
            till.scanner.Send("2000000000017\r");
            QTRY_VERIFY_WITH_TIMEOUT(dialog->OKBtn->isEnabled(), HangGuardMs);
            // Read before OK is clicked, while the dialog is still there. Of 2000000000017 the
            // last digit, 7, is dropped.
            scanned = dialog->meRa_Id->text();
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiDiscountCard"))->trigger();
        QCOMPARE(scanned, QStringLiteral("200000000001"));
        db::MemTable& head = sale->screen().ordre().memOrdre;
        QCOMPARE(head.asString(QStringLiteral("Or_Ra_Id")).trimmed(), QStringLiteral("200000000001"));
        // The card belongs to the sale's head and must not also become a product line.
        QVERIFY(sale->screen().ordre().memOrdrelinje.isEmpty());

        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        // The modal dialog took the activation, and a widget gets application focus only in an
        // active window.
        sale->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sale, HangGuardMs));
        field->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, HangGuardMs);
        till.scanner.Send("7038010000041\r");
        QTRY_COMPARE_WITH_TIMEOUT(sale->screen().ordre().memOrdrelinje.recordCount(), 1, HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbSerialScannerProgram)
#include "tst_db_serialscannerprogram.moc"
