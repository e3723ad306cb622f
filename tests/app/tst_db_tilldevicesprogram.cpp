/*
 * Runs the till's main window with devices made by the production classes, while the receipt
 * printer is a pseudo-terminal and the card terminal a simulator or a scripted library. DeviceTill
 * prepares registry, database, key file and ini file in its constructor, and start() builds
 * TillHardware from them and opens the window. A test therefore scripts the terminal and changes
 * the ini file before start(), then waits for the devices to report. Actions are triggered
 * synchronously, so handlers for modal windows and expected prompts are registered before the
 * press that raises them. Results are read back from the printer's bytes, the simulator's call
 * log, the database and the prompter's list of problems.
 */
#include "app/TillDevicesBinding.h"
#include "devices/DeviceServices.h"
#include "devices/Hardware.h"
#include "devices/terminals/BankterminalFunksjoner.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "devices/TillHardware.h"
#include "fiscal/SigningKey.h"
#include "FlexDriverSimulator.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/OppgiGrunn.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "sales/PaidReceiptKeeper.h"
#include "sales/window/PaymentTenders.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/SaveBlocker.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenModal.h"
#include "TerminalSimulator.h"

#include <dlfcn.h>
#include <functional>
#include <memory>
#include <optional>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

namespace {

using Sim = TerminalSimulator;

// The terminal opens and reports that it is ready.
Sim::Reaction opensReady()
{
    // The 1 is what the call returns, and the steps follow it. The property is listed ahead of the
    // event, so that a driver reading Active when LocalMode arrives finds it set.
    return {1,
            {Sim::prop(QStringLiteral("Active"), QStringLiteral("1")),
             Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}};
}

void logInAsPer()
{
    // Register this before pressing the action that asks for a login: the press blocks in the
    // login window, and this handler is what answers it.
    whenModal<TfrmLogin>([](TfrmLogin* login) {
        auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
        // Emptied first, so that the typed digits are not added to whatever the field holds. 12 is
        // the AN_ID of the employee row that DeviceTill inserts.
        number->clear();
        QTest::keyClicks(number, QStringLiteral("12"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
}

// The till program's main window with its devices as the program makes them: the receipt printer on COM1, a
// pseudo-terminal whose drawer stands shut, and a BAXI terminal behind a simulator. Per is logged in.
struct DeviceTill : ProgramMainWindowRig
{
    // Leaves the till ready to start but not started, so that a test can still change the terminal
    // family, the ini file or the simulator's answers.
    DeviceTill()
    {
        // The printer's port comes from the registry, while the device path behind that port comes
        // from the ini file below. Both have to agree for the pseudo-terminal to be found.
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // Port numbers in the device path count from zero: COM1 with the pattern "/com%d" becomes
        // com0, which is the link made here in the database folder.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // QByteArray(1, 1) is a single byte with the value 1, sent back whenever the till asks
        // with these three bytes.
        printer.AnswerOn(QByteArray::fromHex("1d7232"), QByteArray(1, 1));
        // The answer for BAXI, the family chosen below. A later on() for the same call takes its
        // place, which is how tests make the terminal refuse or open again.
        terminal.on(QStringLiteral("Open"), opensReady());

        db::Connection& c = database.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('8501', 'Veske', 100, 100, 25)");
        // The shop number 12 is also the AN_AVDNR of the employee inserted next.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_ORGNR = '987654321'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV, AN_AVDNR) VALUES "
               "('12', 'Per', 5, 1, '12')");
        // Forms 1 and 2 are the two the tests pay with: btnTender1 for cash, stored as BT_BF_ID 1,
        // and btnTender2 for card.
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID IN (1, 2)");
        // The id becomes part of a button's name in the reason window: 201 is clicked as
        // btnGrunn201.
        c.exec("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_AKTIV, GR_NAVN) VALUES (201, 2, 1, 'Veksel')");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));

        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                        QString::number(bttBaxi));
        // Points the terminal driver at the simulator, whose port is known because the member is
        // constructed before this body runs.
        ini.WriteString(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                        QString::number(terminal.port()));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        // 600000 ms is ten minutes, which keeps an automatic logout from cutting into a test that
        // waits for a device.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
    }
    // The sales windows go first, because their callbacks reach the devices through the raw
    // pointer captured in start(). The driver library is released last, after close(), and the
    // printer and simulator members are destroyed once this body is done.
    ~DeviceTill()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget))
                delete widget;
        close();
        if (flexDriver)
            dlclose(flexDriver);
    }

    // Can be called again after close(), as the restart test does: it makes new hardware and a new
    // window on the same database, ini file and simulator. Whatever is to be seen at start must be
    // written before the call.
    void start()
    {
        // The this-> is needed, since the local variable hides the method of the same name already
        // in its own initializer.
        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails per;
        // The identity is filled in directly instead of through a login window, and must match the
        // ANSATT row, where 12 is Per.
        per.An_Id = QStringLiteral("12");
        per.An_Navn = QStringLiteral("Per");
        per.Partial_An_Id = per.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(per);
        DeviceServices services;
        // The services hold addresses of the rig's own prompter and clock, so a message from a
        // device ends up in the same script that the tests fill.
        services.prompter = &prompter;
        services.clock = &clock;
        auto till = std::make_unique<TillHardware>(iniFileName(), services);
        till->SetBankTerminalFactory(terminalDriverFactory(QStringLiteral("LumoraPos")));
        // Taken before the move, which leaves till empty. The pointer owns nothing; the window's
        // parts own the hardware from the next line on.
        hardware = till.get();
        parts.hardware = std::move(till);
        // The capture copies the pointer as it is now, so hardware must be set before this lambda
        // is made. After a restart the new factory gets the new hardware, not the old one.
        parts.salesWindows = [devices = hardware](std::function<SalesScreenContext()> context) {
            auto host = std::make_unique<SalesWindowHost>(
                std::move(context),
                [devices] { return devices->Devices() ? devices->Devices()->ReceiptPrinter() : nullptr; },
                [devices] { return CardTerminalsOf(devices->Devices()); });
            host->setDevices([devices] { return devices->Devices(); });
            return host;
        };
        // Has to come before open(), which takes the parts over by move and leaves nothing here to
        // bind.
        BindTillDevices(parts);
        open(std::move(parts));
    }

    // The family in the ini file, and the simulator's answers that let its driver open at start.
    void runs(int family)
    {
        IniFile(iniFileName())
            .WriteString(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                         QString::number(family));
        // The .NET variant reports through OnLocalMode with four arguments, where the plain BAXI
        // event in opensReady() is LocalMode with two.
        const Sim::Step dotNetReady = Sim::event(
            QStringLiteral("OnLocalMode"), {QString(), QStringLiteral("1"), QString(), QStringLiteral("0")});
        switch (family) {
        case bttSteriaPAY:
            // A return of 0 means success for this family and for PayPoint, while BAXI reports an
            // error when its Open returns 0. The same number must not be carried over from one
            // family to the other.
            terminal.on(QStringLiteral("spOpen"), {0, {}});
            break;
        case bttPayPoint:
            terminal.on(QStringLiteral("open"), {0, {}});
            break;
        case bttBaxiDotNet:
        case bttBaxiDotNet_1_13:
            terminal.on(QStringLiteral("Open"),
                        {1, {Sim::prop(QStringLiteral("IsOpen"), QStringLiteral("1")), dotNetReady}});
            break;
        case bttVerifone:
            terminal.on(QStringLiteral("Initialize"), {1, {Sim::event(QStringLiteral("OnLoginSuccess"))}});
            break;
        case bttPoint:
            // The driver loads the library named in the ini file. It is the same path as the test
            // opens below, and loading one path twice in a process gives one shared instance, so
            // the script set here is what the driver meets.
            IniFile(iniFileName())
                .WriteString(QStringLiteral("BankTerminal"), QStringLiteral("PointLibrary"),
                             QStringLiteral(LUMORA_FLEXDRIVER_PATH));
            // Held open by the test too, so that its script is set before the till loads it.
            flexDriver = dlopen(LUMORA_FLEXDRIVER_PATH, RTLD_NOW);
            // Clears the script and call counts a previous test may have left, since the library's
            // state can outlive a single DeviceTill. It must come before the first answer is set.
            reinterpret_cast<FlexsimReset>(dlsym(flexDriver, "flexsimReset"))();
            pointAnswers("open", 100);
            break;
        default:
            break;
        }
    }

    // Needs runs(bttPoint) first, because flexDriver is null until then. An answer may also be set
    // after start(), as long as it comes before the call it is meant for.
    void pointAnswers(const char* call, int result, const char16_t* receipt = nullptr)
    {
        reinterpret_cast<FlexsimOn>(dlsym(flexDriver, "flexsimOn"))(call, result, receipt, nullptr);
    }
    // The count runs from the reset in runs(), so it includes calls made while the till started. A
    // test interested in one click compares the count before and after it.
    int pointCalls(const char* call) const
    {
        return reinterpret_cast<FlexsimCount>(dlsym(flexDriver, "flexsimCount"))(call);
    }

    // "Bankterminal", Per's login taken at once; the window's reports wait for nothing more than the
    // simulator.
    void useFunctions(std::function<void(TfrmBankterminalFunksjoner*)> clerk)
    {
        whenModal<TfrmBankterminalFunksjoner>([clerk = std::move(clerk)](TfrmBankterminalFunksjoner* window) {
            window->setReportWait(0);
            clerk(window);
        });
        // Returns when the window is gone, so the clerk's lambda may safely capture the caller's
        // locals by reference and the results can be read on the next line.
        press(QStringLiteral("actiBankTerminalFunksjoner"));
    }

    // Null when the terminal in use is of another family. Requires a started till, since hardware
    // is null before start().
    TBaxiBankTerminal* baxi() const
    {
        return dynamic_cast<TBaxiBankTerminal*>(hardware->Devices()->BankTerminal());
    }
    // trigger() runs the action's slots before it returns, modal windows included. Set the
    // handlers and expected prompts first.
    void press(const QString& action) { window->findChild<QAction*>(action)->trigger(); }
    // The journal stores the log type one higher than the enum value, so a type with value n is
    // looked up as n + 1. One row comes back per logged drawer opening, holding the employee's id.
    db::Rows drawerJournal()
    {
        return database.connection().query(QStringLiteral("SELECT LO_AN_ID FROM LOGG WHERE LO_LT_ID = ?"),
                                           {int(ltOpenDrawer) + 1});
    }

    // What the error window showed for the next action.
    QString errorShownBy(const QString& action)
    {
        QString shown;
        ModalDriver::onNextModal([&shown](QWidget* window) {
            if (auto* error = qobject_cast<TfraExceptionHandler*>(window))
                shown = error->Message();
            window->close();
        });
        press(action);
        return shown;
    }

    // A bag in a sale from "Ekspedere", its payment screen left to the clerk.
    void payABag(std::function<void(TfrmBetalingWindow*)> clerk)
    {
        // Goes the clerk's way through the windows: open the sale, key in item 8501 and Return,
        // then start the payment. The item costs 100, which is the amount the tests expect in the
        // payment table.
        press(QStringLiteral("actiEkspedere"));
        TfrmOrdre* sale = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* open = qobject_cast<TfrmOrdre*>(widget))
                sale = open;
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("8501"));
        QTest::keyClick(field, Qt::Key_Return);
        // The payment window blocks trigger() on the next line, so the clerk's handler has to be
        // in place before it.
        whenModal<TfrmBetalingWindow>(std::move(clerk));
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
    }
    // Paid with 100,00 in cash.
    void sellABagForCash()
    {
        // The question comes while btnComplete is handled inside the payment window, so its answer
        // is scripted before that window opens.
        prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        payABag([](TfrmBetalingWindow* payment) {
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            // Cleared so that the amount typed replaces what the field holds. The text uses a
            // decimal comma, and 100,00 covers the bag's price exactly.
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("100,00"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnComplete")),
                              Qt::LeftButton);
        });
    }

    // Stands in for the device behind COM1. Closing it during a test acts as pulling the printer
    // out, and a new PtyDevice linked to the same path acts as plugging one in.
    PtyDevice printer;
    // Keeps its answers and call log across close() and start(), so a count taken after a restart
    // still includes the calls made before it.
    Sim terminal;
    // Not owned. Null until start(), and to be used only while the window opened by that start()
    // stands.
    TillHardware* hardware = nullptr;
    void* flexDriver = nullptr; // the Point terminal's test library, when the till runs one
};

// The sales window "Ekspedere" opened, none when it is closed.
TfrmOrdre* openSale()
{
    // A closed window can still be among the top-level widgets, so being found is not enough; it
    // must also be visible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<TfrmOrdre*>(widget); open && open->isVisible())
            return open;
    return nullptr;
}

// A file of the program's "Bank" folder with that text, last changed that many minutes ago.
void putBankFile(const QString& name, const QByteArray& text, int minutesAgo)
{
    // The folder need not exist yet. mkpath also succeeds when it does, so several files can be
    // put there one after the other.
    QDir().mkpath(ProgramFolder::filePath(QStringLiteral("Bank")));
    QFile file(ProgramFolder::filePath(QStringLiteral("Bank/") + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written out first, so that closing the file does not change its time again.
    QVERIFY(file.write(text) == text.size() && file.flush());
    // The age goes in as negative seconds: 60 minutes ago is addSecs(-3600), and 600 minutes ago
    // is ten hours back.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                             QFileDevice::FileModificationTime));
}

// The name of the page the window shows, empty when it shows none.
QString shownPage(TfrmBankterminalFunksjoner* window)
{
    // isVisibleTo(window) tells whether the pages would be seen once the window itself is shown,
    // so a page control hidden for a family without a page is recognised whatever the state of the
    // window.
    auto* pages = window->findChild<QStackedWidget*>(QStringLiteral("pcMain"));
    return pages->isVisibleTo(window) ? pages->currentWidget()->objectName() : QString();
}

void click(QWidget* window, const QString& button)
{
    // The button must exist and lie on the page in view, or the check stops here with its name as
    // the message. A button on another family's page would otherwise be clicked without the clerk
    // being able to see it.
    auto* found = window->findChild<QPushButton*>(button);
    QVERIFY2(found && found->isVisibleTo(window), qPrintable(button));
    QTest::mouseClick(found, Qt::LeftButton);
}

} // namespace

// The main window's drawer and card-terminal actions on the devices the program makes: the drawer opens for
// a login and a reason, the balance is asked of the terminal, and a terminal that is off at start lets the
// till sell for cash and is tried again by the next terminal action.
class TestDbTillDevicesProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDrawerOpensForALoginAndAReason_data()
    {
        QTest::addColumn<bool>("reasonChosen");
        QTest::newRow("reason chosen") << true;
        QTest::newRow("reason cancelled") << false;
    }
    // Both rows go the same way up to the reason window. Choosing a reason must give one kick and
    // one journal row, and cancelling must give neither.
    void theDrawerOpensForALoginAndAReason()
    {
        QFETCH(bool, reasonChosen);
        DeviceTill till;
        till.start();
        // The printer's bytes arrive asynchronously, so the test waits for the start sequence
        // before clearing. Cleared too early, bytes from the start would be mixed with those of
        // the action.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        till.printer.ClearReceived();

        logInAsPer();
        // For the cancelled row the handler returns without a click, so no reason is given.
        whenModal<TfrmOppgiGrunn>([reasonChosen](TfrmOppgiGrunn* reasons) {
            if (reasonChosen)
                QTest::mouseClick(reasons->findChild<QPushButton*>(QStringLiteral("btnGrunn201")),
                                  Qt::LeftButton);
        });
        till.press(QStringLiteral("actiOpenDrawer"));

        // fromHex() skips the blank, so this is the five bytes 1b 70 30 31 31.
        const QByteArray kick = QByteArray::fromHex("1b7030 3131");
        // Waiting makes sense only when a kick is to come. The cancelled row handles pending
        // events once instead and then checks that no kick was received.
        if (reasonChosen)
            QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(kick), HangGuardMs);
        QCoreApplication::processEvents();
        QCOMPARE(till.printer.Received().contains(kick), reasonChosen);
        const db::Rows journal = till.drawerJournal();
        QCOMPARE(journal.size(), reasonChosen ? 1 : 0);
        // The id is trimmed before the comparison, so that padding from a fixed-width column does
        // not matter.
        if (reasonChosen)
            QCOMPARE(journal.value(0, 0).toString().trimmed(), QStringLiteral("12"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aDrawerOnAPrinterThatIsGoneIsToldToTheClerk()
    {
        DeviceTill till;
        till.start();
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        // Closed after the start sequence has arrived, so the till has started with a working
        // printer and loses it afterwards.
        till.printer.Close();

        logInAsPer();
        whenModal<TfrmOppgiGrunn>([](TfrmOppgiGrunn* reasons) {
            QTest::mouseClick(reasons->findChild<QPushButton*>(QStringLiteral("btnGrunn201")),
                              Qt::LeftButton);
        });
        till.prompter.expectMessageStartingWith(QStringLiteral("Klarte ikke å skrive til serieport COM1"));
        till.press(QStringLiteral("actiOpenDrawer"));
        // An opening that could not be sent to the printer must leave no row in the journal,
        // although login and reason were both given.
        QCOMPARE(till.drawerJournal().size(), 0);

        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aPaidCardSaleWhoseSaveFailedComesBackAfterARestartAndPrints_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("program closed") << false;
        QTest::newRow("program killed") << true;
    }
    // Follows one paid sale through a failed save, the end of the program and the next start. The
    // card may be charged once in all, and the receipt must keep its number and end up in the
    // database and on paper.
    void aPaidCardSaleWhoseSaveFailedComesBackAfterARestartAndPrints()
    {
        QFETCH(bool, killed);
        DeviceTill till;
        // The terminal hands over its receipt text before it reports the result, so the property
        // and the PrinterText event stand ahead of LocalMode.
        till.terminal.on(
            QStringLiteral("Purchase"),
            {1,
             {Sim::prop(QStringLiteral("PrintText"), QStringLiteral("NETS KVITTERING\n")),
              Sim::event(QStringLiteral("PrinterText")),
              Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("0"), QStringLiteral("3")})}});
        till.start();
        // Opening is completed by an event from the simulator, so start() may return before the
        // terminal is ready. A payment begun before that would test something else.
        QTRY_VERIFY_WITH_TIMEOUT(till.baxi()->Initiated(), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        db::Connection& c = till.database.connection();

        // The printer goes while the customer pays, and the database refuses the receipt.
        std::optional<SaveBlocker> refused(std::in_place, c);
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        till.prompter.expectMessageStartingWith(
            QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: "));
        till.payABag([&till](TfrmBetalingWindow* payment) {
            // Done inside the payment handler, after the sale has been keyed in and before the
            // card is charged, so that the printer is missing when the receipt is due.
            till.printer.Close();
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("100,00"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender2")), Qt::LeftButton);
            // The complete button becomes available once the card payment has been answered.
            // Clicking it while disabled would have no effect.
            QTRY_VERIFY_WITH_TIMEOUT(
                payment->findChild<QPushButton*>(QStringLiteral("btnComplete"))->isEnabled(), HangGuardMs);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnComplete")),
                              Qt::LeftButton);
        });
        QCOMPARE(till.terminal.callsOf(QStringLiteral("Purchase")).size(), 1);
        // The order was not stored, so the files kept in the Log folder are what still tells of
        // the payment. Waiting() lists their receipt numbers, and exactly one is expected.
        QCOMPARE(c.query("SELECT OR_ID FROM ORDRE").size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const QList<qint64> kept =
            PaidReceiptKeeper(ProgramFolder::filePath(QStringLiteral("Log"))).Waiting();
        QCOMPARE(kept.size(), 1);
        const qint64 paid = kept.first();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        TfrmOrdre* sale = openSale();
        QVERIFY(sale);
        // The two rows differ in what the clerk is told. Closing normally warns about the unsaved
        // receipt, while the killed row deletes the window without going through its close
        // handling and expects no message.
        if (killed) {
            // Gone without a word to any window: what was kept at the failure is all there is.
            delete sale;
        } else {
            till.prompter.expectMessageStartingWith(
                QStringLiteral("Bong %1 er betalt, men ikke lagret.").arg(paid));
            // close() returns true when the window accepts, so this also checks that an unsaved
            // but paid receipt does not keep the clerk from closing the program.
            QVERIFY(sale->close());
            QVERIFY(till.window->close());
        }
        till.close();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        // The next start, with the printer plugged in again and the database back.
        refused.reset();
        // Linked to the same com0 path, so neither registry nor ini file has to change. From here
        // on the local printer hides nothing but the name; till.printer remains the closed one.
        PtyDevice printer;
        printer.LinkAs(QDir(till.database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArray::fromHex("1d7232"), QByteArray(1, 1));
        till.start();
        QTRY_VERIFY_WITH_TIMEOUT(printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        // Expected when the sales window opens, not at start, so it is set just before
        // actiEkspedere is pressed.
        till.prompter.expectMessageStartingWith(
            QStringLiteral("Bong %1 ble betalt, men er ikke lagret.").arg(paid));
        till.press(QStringLiteral("actiEkspedere"));
        sale = openSale();
        QVERIFY(sale);
        // The sale comes back under the number it was paid with, together with its single payment
        // of 100.
        QCOMPARE(sale->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id")), paid);
        const db::MemTable& payments = sale->screen().ordre().tables.memBetalingTransaksjon;
        QCOMPARE(payments.recordCount(), 1);
        QCOMPARE(payments.asMoney(QStringLiteral("Belop")), Money::fromUnits(100));
        QVERIFY(!sale->findChild<QAction*>(QStringLiteral("actiNewOrder"))->isEnabled() ||
                sale->screen().ordre().memOrdrelinje.recordCount() == 1);

        // No handler for a payment window is set: the amount is already paid, so this press is to
        // store the sale directly. The Purchase count below stays at 1, which shows that the
        // customer is not charged again.
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(c.query("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?", {paid}).size(), 1);
        QCOMPARE(c.query("SELECT BT_BELOP FROM BETALING WHERE BT_OR_ID = ?", {paid}).size(), 1);
        QCOMPARE(till.terminal.callsOf(QStringLiteral("Purchase")).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            printer.Received().contains(QStringLiteral("Salgskvittering nr. %1").arg(paid).toLatin1()),
            HangGuardMs);
        // After a successful save nothing may be left waiting, or the same sale would be brought
        // back at the next start.
        QVERIFY(PaidReceiptKeeper(ProgramFolder::filePath(QStringLiteral("Log"))).Waiting().isEmpty());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theBalanceIsReadOnTheBaxiTerminal()
    {
        DeviceTill till;
        // Answered with the event alone, without any text to print, as the balance is shown to the
        // customer on the terminal.
        till.terminal.on(
            QStringLiteral("Balance"),
            {1, {Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
        till.start();
        QTRY_VERIFY_WITH_TIMEOUT(till.baxi()->Initiated(), HangGuardMs);

        till.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
        till.press(QStringLiteral("actiBalance"));

        QCOMPARE(till.terminal.callsOf(QStringLiteral("Balance")).size(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theBalanceIsReadOnTheBaxiDotNetTerminal_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("BAXI .NET") << int(bttBaxiDotNet);
        QTest::newRow("BAXI .NET 1.13") << int(bttBaxiDotNet_1_13);
    }
    // Both versions are run with the same driver class and the same expected call; the family in
    // the ini file is the sole difference between the rows.
    void theBalanceIsReadOnTheBaxiDotNetTerminal()
    {
        QFETCH(int, family);
        DeviceTill till;
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                         QString::number(family));
        // Used twice: once to tell that the terminal is ready after Open, and once to end the
        // Administration call.
        const Sim::Step ready = Sim::event(QStringLiteral("OnLocalMode"),
                                           {QString(), QStringLiteral("1"), QString(), QStringLiteral("0")});
        till.terminal.on(QStringLiteral("Open"),
                         {1, {Sim::prop(QStringLiteral("IsOpen"), QStringLiteral("1")), ready}});
        till.terminal.on(QStringLiteral("Administration"), {1, {ready}});
        till.start();
        auto* dotNet = dynamic_cast<TBaxiDotNetBankTerminal*>(till.hardware->Devices()->BankTerminal());
        QVERIFY(dotNet);
        QTRY_VERIFY_WITH_TIMEOUT(dotNet->Initiated(), HangGuardMs);

        till.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
        till.press(QStringLiteral("actiBalance"));

        // An entry in the call log is the call's name followed by its arguments, and the single
        // entry here also proves there was just one call. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(till.terminal.callsOf(QStringLiteral("Administration")),
                 (QList<QStringList>{
                     {QStringLiteral("Administration"), QStringLiteral("0000"), QStringLiteral("12597")}}));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theBalanceIsAskedOnSteriaPayAndPayPoint_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("SteriaPAY") << int(bttSteriaPAY);
        QTest::newRow("PayPoint") << int(bttPayPoint);
    }
    // One driver class serves both families, but the names on the wire differ: spOpen and
    // OnSteriaReturn for SteriaPAY, open and OnReturn for PayPoint. The balance request itself is
    // the same.
    void theBalanceIsAskedOnSteriaPayAndPayPoint()
    {
        QFETCH(int, family);
        DeviceTill till;
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                         QString::number(family));
        till.terminal.on(family == bttPayPoint ? QStringLiteral("open") : QStringLiteral("spOpen"), {0, {}});
        till.terminal.on(QStringLiteral("startAdmin"),
                         {0,
                          {Sim::prop(QStringLiteral("result"), QStringLiteral("32")),
                           Sim::event(family == bttPayPoint ? QStringLiteral("OnReturn")
                                                            : QStringLiteral("OnSteriaReturn"))}});
        till.start();
        QVERIFY(dynamic_cast<SteriaPayTerminal*>(till.hardware->Devices()->BankTerminal()));

        till.press(QStringLiteral("actiBalance"));

        QCOMPARE(till.terminal.callsOf(QStringLiteral("startAdmin")),
                 (QList<QStringList>{{QStringLiteral("startAdmin"), QStringLiteral("12597")}}));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theLineTestAtStartOnSteriaPay_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("asks");
        // The code is what startTestCom returns, and the result is the property read when the
        // event comes. 0 with 32 passes, 0 with 33 fails on the terminal, and 123 fails at once
        // even though the result would have been 32.
        QTest::newRow("passes") << 0 << 32 << false;
        QTest::newRow("fails on the terminal") << 0 << 33 << true;
        QTest::newRow("cannot start") << 123 << 32 << true;
    }
    void theLineTestAtStartOnSteriaPay()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        QFETCH(bool, asks);
        DeviceTill till;
        IniFile ini(till.iniFileName());
        ini.WriteString(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                        QString::number(bttSteriaPAY));
        ini.WriteString(QStringLiteral("Bankterminal"), QStringLiteral("LineTestOnStartup"),
                        QStringLiteral("1"));
        till.terminal.on(QStringLiteral("spOpen"), {0, {}});
        till.terminal.on(QStringLiteral("startTestCom"),
                         {code,
                          {Sim::prop(QStringLiteral("result"), QString::number(result)),
                           Sim::event(QStringLiteral("OnSteriaReturn"))}});
        // The test runs inside start(), so the question must be scripted before it. Answering no
        // ends the attempts, which is why a single startTestCom is expected in all three rows.
        if (asks)
            till.prompter.expectQuestion(QStringLiteral("Linjefeil på bankterminalen. Prøve igjen?"), false);
        till.start();
        QVERIFY(dynamic_cast<SteriaPayTerminal*>(till.hardware->Devices()->BankTerminal()));
        QCOMPARE(till.terminal.callsOf(QStringLiteral("startTestCom")).size(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aTerminalOffAtStartLetsTheTillSellForCashAndIsTriedAgain()
    {
        DeviceTill till;
        // Replaces the constructor's answer. A BAXI Open returning 0 is a refusal, and that 0 is
        // the error code in the message expected below.
        till.terminal.on(QStringLiteral("Open"), {0, {}});
        till.terminal.on(
            QStringLiteral("Balance"),
            {1, {Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
        till.prompter.expectMessage(QStringLiteral("Klarte ikke å åpne bankterminalen. Feilkode 0"));
        till.start();
        // The refusal is told once and start() still returns with a usable till, which the cash
        // sale then proves.
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        till.sellABagForCash();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const db::Rows paid = till.database.connection().query("SELECT BT_BF_ID, BT_BELOP FROM BETALING");
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid.value(0, "BT_BF_ID").toInt(), 1);
        QCOMPARE(Money::fromSqlValue(paid.value(0, "BT_BELOP")), Money::fromUnits(100));
        QCOMPARE(till.database.connection().query("SELECT OR_ID FROM ORDRE").size(), 1);

        // A card payment tries the terminal again and is refused while it stays off.
        till.prompter.expectMessage(QStringLiteral("Connection rejected"));
        till.payABag([](TfrmBetalingWindow* payment) {
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("100,00"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender2")), Qt::LeftButton);
            // The refused card payment leaves the payment screen open with nothing paid, so the
            // clerk goes back out of it.
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("BackBtn")), Qt::LeftButton);
        });
        // One attempt at start and one for the card payment. The cash sale between them did not
        // try the terminal.
        QCOMPARE(till.terminal.callsOf(QStringLiteral("Open")).size(), 2);
        QVERIFY(till.terminal.callsOf(QStringLiteral("Purchase")).isEmpty());
        QCOMPARE(till.database.connection().query("SELECT BT_ID FROM BETALING").size(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        // While the terminal stays off, the balance action fails with an error window, and the
        // Balance call is not sent.
        QCOMPARE(till.errorShownBy(QStringLiteral("actiBalance")), QStringLiteral("Connection rejected"));
        QVERIFY(till.terminal.callsOf(QStringLiteral("Balance")).isEmpty());

        // The terminal is switched on without restarting the till. The next action opens it and
        // carries on with the balance in the same press, so no wait is needed here.
        till.terminal.on(QStringLiteral("Open"), opensReady());
        till.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
        till.press(QStringLiteral("actiBalance"));
        QCOMPARE(till.terminal.callsOf(QStringLiteral("Balance")).size(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theFunctionsWindowShowsThePageOfTheFamily_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("page");
        QTest::newRow("no terminal") << int(bttNone) << QStringLiteral("tsNone");
        QTest::newRow("BAXI") << int(bttBaxi) << QStringLiteral("tsBaxi");
        QTest::newRow("SteriaPAY") << int(bttSteriaPAY) << QStringLiteral("tsSteriaPay");
        QTest::newRow("PayPoint") << int(bttPayPoint) << QStringLiteral("tsPayPoint");
        QTest::newRow("BAXI .NET") << int(bttBaxiDotNet) << QStringLiteral("tsBaxiDotNet");
        QTest::newRow("BAXI .NET 1.13") << int(bttBaxiDotNet_1_13) << QStringLiteral("tsBaxiDotNet");
        // An empty page name stands for a window that opens without showing a page.
        QTest::newRow("Babs Paylink, no page") << int(bttBabsPaylink) << QString();
        QTest::newRow("Point") << int(bttPoint) << QStringLiteral("tsPoint");
        QTest::newRow("Verifone") << int(bttVerifone) << QStringLiteral("tsVerifone");
    }
    void theFunctionsWindowShowsThePageOfTheFamily()
    {
        QFETCH(int, family);
        QFETCH(QString, page);
        DeviceTill till;
        till.runs(family);
        till.start();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        // Starts with a text that is no page name. An empty string would match the Babs Paylink
        // row even if the window had not opened at all.
        QString shown = QStringLiteral("not opened");
        QString employee;
        till.useFunctions([&](TfrmBankterminalFunksjoner* window) {
            shown = shownPage(window);
            employee = window->An_Navn();
            click(window, QStringLiteral("btnLukk"));
        });
        QCOMPARE(shown, page);
        QCOMPARE(employee, QStringLiteral("Per"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theCopyOfTheLastReconciliationPassesOverAParameterReport_data()
    {
        QTest::addColumn<bool>("reconciled");
        QTest::newRow("a newer parameter report beside it") << true;
        QTest::newRow("only a parameter report") << false;
    }
    void theCopyOfTheLastReconciliationPassesOverAParameterReport()
    {
        QFETCH(bool, reconciled);
        DeviceTill till;
        till.start();
        QTRY_VERIFY_WITH_TIMEOUT(till.baxi()->Initiated(), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        // By age the files stand at 600, 60 and 30 minutes, so the parameter report is the newest
        // of all. Choosing by time alone would print it, while the right choice is the
        // reconciliation from 60 minutes ago.
        if (reconciled) {
            putBankFile(QStringLiteral("16122026213000.txt"), "AVSTEMMING 16.12\r\n", 600);
            putBankFile(QStringLiteral("17122026070000.txt"), "AVSTEMMING 17.12\r\nTOTALT 1 234,00\r\n", 60);
        }
        putBankFile(QStringLiteral("ParameterReport202612170730.txt"), "PARAMETERLISTE\r\n", 30);
        till.printer.ClearReceived();

        QString error;
        // The error comes while the click in useFunctions() is still being handled, so its handler
        // must be set before the functions window is opened.
        if (!reconciled)
            whenModal<TfraExceptionHandler>(
                [&error](TfraExceptionHandler* shown) { error = shown->Message(); });
        till.useFunctions([](TfrmBankterminalFunksjoner* window) {
            click(window, QStringLiteral("btnBaxiLastReconcile"));
        });

        if (reconciled) {
            // Waits for the last line of the newer reconciliation, so the heading has arrived too
            // when it is checked. On a timeout the bytes received are shown as the message.
            QTRY_VERIFY2_WITH_TIMEOUT(till.printer.Received().contains("TOTALT 1 234,00"),
                                      till.printer.Received().constData(), HangGuardMs);
            QVERIFY(till.printer.Received().contains("AVSTEMMING 17.12"));
            QVERIFY(!till.printer.Received().contains("AVSTEMMING 16.12"));
        } else {
            QCOMPARE(error, QStringLiteral("Kan ikke finne noe bankavstemming å skrive ut"));
        }
        QVERIFY(!till.printer.Received().contains("PARAMETERLISTE"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theXReportOfTheBaxiTerminalIsPrinted()
    {
        DeviceTill till;
        // The text is set before the PrinterText event that announces it, and LocalMode then ends
        // the administration call.
        till.terminal.on(
            QStringLiteral("Administration"),
            {1,
             {Sim::prop(QStringLiteral("PrintText"), QStringLiteral("X-RAPPORT NETS\nSUM 500,00\n")),
              Sim::event(QStringLiteral("PrinterText")),
              Sim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
        till.start();
        QTRY_VERIFY_WITH_TIMEOUT(till.baxi()->Initiated(), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        till.printer.ClearReceived();

        till.useFunctions(
            [](TfrmBankterminalFunksjoner* window) { click(window, QStringLiteral("btnBaxiXReport")); });

        QCOMPARE(till.terminal.callsOf(QStringLiteral("Administration")),
                 (QList<QStringList>{{QStringLiteral("Administration"), QStringLiteral("12598")}}));
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("SUM 500,00"), HangGuardMs);
        // The driver's text is emptied once printed, so that a later report does not repeat this
        // one.
        QVERIFY(till.baxi()->strPrintText().isEmpty());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void thePointConnectionTestAndRestartAreAskedFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("call");
        QTest::newRow("test") << QStringLiteral("btnPointTestConnection")
                              << QStringLiteral("Vil du teste tilkobling til bankterminalen?") << true
                              << QStringLiteral("admin14");
        QTest::newRow("restart") << QStringLiteral("btnPointRestart")
                                 << QStringLiteral("Vil du omstarte bankterminalen?") << true
                                 << QStringLiteral("admin8");
        QTest::newRow("restart declined")
            << QStringLiteral("btnPointRestart") << QStringLiteral("Vil du omstarte bankterminalen?") << false
            << QStringLiteral("admin8");
    }
    // The question comes ahead of the call to the driver: a yes leads to exactly one call, a no to
    // none.
    void thePointConnectionTestAndRestartAreAskedFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        QFETCH(QString, call);
        DeviceTill till;
        till.runs(bttPoint);
        till.start();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // Result 3 makes the connection test fail, which gives the message with "Feilkode :3". It
        // concerns admin14 alone, so the restart rows expect no message.
        till.pointAnswers("admin14", 3);
        // Counted before the click, since starting the till may have made the same call. The
        // difference is what the button caused.
        const int before = till.pointCalls(call.toLatin1().constData());
        till.prompter.expectQuestion(question, yes);
        if (yes && call == QLatin1String("admin14"))
            till.prompter.expectMessage(QStringLiteral("Ukjent (Feilkode :3)"));
        till.useFunctions([&button](TfrmBankterminalFunksjoner* window) { click(window, button); });
        QCOMPARE(till.pointCalls(call.toLatin1().constData()) - before, yes ? 1 : 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void onlyAPointTerminalIsRestartedBeforeTheProgram_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("Point") << int(bttPoint);
        QTest::newRow("BAXI") << int(bttBaxi);
    }
    void onlyAPointTerminalIsRestartedBeforeTheProgram()
    {
        QFETCH(int, family);
        DeviceTill till;
        till.runs(family);
        till.start();
        QCOMPARE(till.hardware->HasPointTerminal(), family == bttPoint);
        // Called for BAXI as well, where it must pass without a message. The driver's counter is
        // read for Point alone, because runs() loads the library for that family and no other.
        till.hardware->RestartPointTerminal();
        if (family == bttPoint)
            QCOMPARE(till.pointCalls("admin8"), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theBalanceIsAskedOnPointAndVerifone_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("Point") << int(bttPoint);
        QTest::newRow("Verifone") << int(bttVerifone);
    }
    void theBalanceIsAskedOnPointAndVerifone()
    {
        QFETCH(int, family);
        DeviceTill till;
        till.runs(family);
        // Set for both rows but used by Verifone; the Point terminal is asked through its library
        // instead.
        till.terminal.on(
            QStringLiteral("BalanceInquiry"),
            {1, {Sim::event(QStringLiteral("OnBalanceInquirySuccess"), {QStringLiteral("1234567")})}});
        till.start();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The amount arrives in ten-thousandths: 1234567 is 123,4567, shown rounded to 123,46.
        if (family == bttVerifone)
            till.prompter.expectMessage(QStringLiteral("Saldo er: 123,46"));
        till.press(QStringLiteral("actiBalance"));
        if (family == bttPoint) {
            QCOMPARE(till.pointCalls("card"), 1);
        } else {
            QCOMPARE(till.terminal.callsOf(QStringLiteral("BalanceInquiry")).size(), 1);
        }
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The same report has to reach two places: the receipt printer and a file in the Bank folder,
    // under the name that the copy of the last reconciliation must pass over.
    void aSteriaPayParameterReportIsPrintedAndKeptInTheBankFolder()
    {
        DeviceTill till;
        till.runs(bttSteriaPAY);
        till.terminal.on(
            QStringLiteral("startAdmin"),
            {0,
             {Sim::prop(QStringLiteral("result"), QStringLiteral("32")),
              Sim::prop(QStringLiteral("printNormal"), QStringLiteral("PARAMETERE TERMINAL 7\n")),
              Sim::event(QStringLiteral("OnSteriaReturn"))}});
        till.start();
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains(QByteArray::fromHex("1b40")), HangGuardMs);
        till.printer.ClearReceived();

        till.useFunctions([](TfrmBankterminalFunksjoner* window) {
            click(window, QStringLiteral("btnSteriaPayParameterReport"));
        });

        // The click must lead to one startAdmin call with this argument, answered by the report
        // text in printNormal.
        QCOMPARE(till.terminal.callsOf(QStringLiteral("startAdmin")),
                 (QList<QStringList>{{QStringLiteral("startAdmin"), QStringLiteral("14386")}}));
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("PARAMETERE TERMINAL 7"), HangGuardMs);
        const QStringList kept = QDir(ProgramFolder::filePath(QStringLiteral("Bank")))
                                     .entryList({QStringLiteral("ParameterReport*.txt")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        // Twelve digits must follow the prefix and nothing else before the ending, as in
        // ParameterReport202612170730.txt.
        QVERIFY(kept.first().contains(QRegularExpression(QStringLiteral("^ParameterReport\\d{12}\\.txt$"))));
        QFile file(ProgramFolder::filePath(QStringLiteral("Bank/") + kept.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("PARAMETERE TERMINAL 7"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its generated moc code is included
// below, after the class it refers to.
LUMORA_TEST_MAIN(TestDbTillDevicesProgram)
#include "tst_db_tilldevicesprogram.moc"
