/*
 * Runs the till's main window against a seeded shop database and checks what a daily settlement
 * leaves behind in tables, files, journal, log and on paper. A fixture builds the shop in its
 * constructor, takes options such as terminal family or country next, and reads them when the
 * window is started, so options come before the start and receipts after it. Tests then either
 * trigger the settlement action, with the dialog's clicks and the clerk's answers queued
 * beforehand, or move a manual clock past the set time and call the timer handler themselves. Bank
 * terminals are played by a socket simulator or a scripted driver library, and the two
 * copy-printing tests use the same fixture.
 */
#include "app/CountryFiscalRules.h"
#include "app/ReportBinding.h"
#include "app/SettlementBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "DemoShopSeed.h"
#include "devices/DeviceServices.h"
#include "devices/Hardware.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "devices/TillHardware.h"
#include "fiscal/SaftExport.h"
#include "FlexDriverSimulator.h"
#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/config/Registry.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/SignaturePad.h"
#include "frame/log/Logger.h"
#include "frame/log/LogSink.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/Main.h"
#include "frame/Money.h"
#include "frame/ProgramFolder.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "PtyDevice.h"
#include "support/AlwaysSignedPad.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TerminalSimulator.h"

#include <algorithm>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Forwards to the script, running the test's hook as each question opens.
struct HookedPrompter final : Prompter
{
    // Holds the script by reference, so the script has to outlive this object. The fixture ensures
    // that by declaring the script first.
    explicit HookedPrompter(ScriptedPrompter& to)
        : script(to)
    {}
    ScriptedPrompter& script;
    // Empty unless a test sets it. It gets the question's text, so a hook can pick out the one
    // question it wants to act on.
    std::function<void(const QString& text)> onQuestion;
    bool showMessage(const QString& text, TMsgDlgType type) override
    {
        // Plain messages go straight to the script; the hook belongs to questions alone.
        return script.showMessage(text, type);
    }
    bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult, TMsgDlgType type,
                 bool* timedOut) override
    {
        // The hook runs before the scripted answer is given, so it sees the database as it is
        // while the clerk would still be looking at the question.
        if (onQuestion)
            onQuestion(text);
        return script.confirm(caption, text, timeoutResult, type, timedOut);
    }
};

// The till program's main window on a demo shop, with its receipt printer on a pseudo-terminal and the real
// settlement bound in as the program binds it.
struct DemoTill
{
    // The steps build on each other: the configuration directory is redirected before the
    // registry's file name is asked for, and the program folder and data link file are in place
    // before the schema is upgraded and seeded. The window itself is not made here, so a test can
    // still change the ini, the tables or the options before start().
    DemoTill()
    {
        // The registry of this till only: the receipt printer on COM1.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // The program folder is held statically, outside this object, which is why the destructor
        // sets it back.
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        upgradeToProgramSchema(database);
        seedDemoShop(database.connection());
        // The registry names the port COM1 while the link is called com0: the SerialDevice pattern
        // below, ending in /com%d, has to be filled with the port number less one for the
        // printer's bytes to arrive here.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // The shipped template goes in first and single keys are changed afterwards. Written the
        // other way round, the file would already exist and the template's other settings, which
        // several tests rely on, would be left out.
        IniTemplate::writeIfMissing(iniFileName());
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Database"), QStringLiteral("SkipSQLServerRunningTest"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        // The fixture's clock starts at 18:00:00, five hours before this time. Tests of the
        // automatic run advance it by 5 * 3600 + 3 seconds, to 23:00:03, just past the limit.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutomaticReconciliationTime"),
                        QStringLiteral("23:00"));
    }
    // The window was handed a plain pointer to the data module, so it goes first. Left to the
    // members' own order the data module would be destroyed before it, being declared later.
    ~DemoTill()
    {
        window.reset();
        dataModule.reset();
        ProgramFolder::setPath({});
    }

    QString iniFileName() const { return QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini")); }

    // The till's terminal of the family behind the simulator, reconciled by the automatic settlement.
    void useTerminal(TBankTerminalType family, quint16 port)
    {
        // Has to run before start(), which reads both the ini and the flag set below. The family
        // is stored as the number of its enum value. A family whose driver is a loaded library
        // rather than a connection can be given port 0.
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                        QString::number(family));
        ini.WriteString(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"), QString::number(port));
        // Set for whichever family is chosen, not for BAXI alone: it makes start() install the
        // factory that creates terminal drivers.
        baxiTerminal = true;
    }
    void useBaxiTerminal(quint16 port) { useTerminal(bttBaxi, port); }
    // A Swedish shop whose receipts go to the control unit behind the back office.
    void inSwedenWith(const BackOfficePeer& backOffice)
    {
        // There is no WHERE, so each settings row becomes Swedish. The password has to be the one
        // the test starts its back office peer with, or the two will not agree.
        database.connection().exec(
            "UPDATE INNSTILLINGER SET IN_LA_ID = 'SE', IN_VU_ID = 'SEK', IN_APIPASSORD = 'hemmelig'");
        IniFile(iniFileName())
            .WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        // Read by start(), which then adds the country's fiscal rules and gives the data module
        // its API factory. Setting it after the start has no effect.
        swedish = true;
    }
    IBankTerminalDriver* terminalDriver() const
    {
        // Null before start(), and null afterwards when the hardware has no terminal driver, so
        // callers check the result before using it.
        THardware* devices = hardware ? hardware->Devices() : nullptr;
        return devices ? devices->BankTerminal() : nullptr;
    }
    // Also null when the driver is of another family, so a non-null result shows that the ini led
    // to the BAXI driver.
    TBaxiBankTerminal* baxiDriver() const { return dynamic_cast<TBaxiBankTerminal*>(terminalDriver()); }

    // Turns the options gathered so far into a running window. Hardware, fiscal rules, signature
    // pad and settlement are put into the parts first, because the parts are moved into the window
    // and cannot be added to afterwards. The data module comes next, since it needs the window's
    // configuration and log, and DoAfterShow() last, when the window has everything it works with.
    void start()
    {
        MainWindowParts parts;
        parts.prompter = &asking;
        parts.logger = &logger;
        parts.clock = &clock;
        // A request to end the program does nothing here, so it cannot take the test process down
        // with it.
        parts.terminate = [] {};
        // Pauses of the main window return at once instead of costing real time.
        parts.pauseWithEvents = [](int) {};
        DeviceServices devices;
        devices.prompter = &asking;
        devices.clock = &clock;
        auto till = std::make_unique<TillHardware>(iniFileName(), devices);
        if (baxiTerminal)
            till->SetBankTerminalFactory(terminalDriverFactory(QStringLiteral("LumoraPos")));
        // The plain pointer is taken before ownership moves into the parts; afterwards the local
        // pointer is empty. It stays usable for as long as the window keeps the hardware.
        hardware = till.get();
        parts.hardware = std::move(till);
        if (swedish)
            parts.fiscalRules = std::make_unique<CountryFiscalRules>();
        // The list is looked up when a pad is asked for, not now, so both the till and the test's
        // list must still exist at that time.
        if (padPrompts)
            parts.signaturePad = [this] { return std::make_unique<AlwaysSignedPad>(*padPrompts); };
        // The settlement's pauses between terminal commands end up here and take no time. The hook
        // is checked at each pause, so a test may set it before or after start(), note the length,
        // and use the pause to change the terminal's next answer.
        SettlementProgramServices settlement{iniFileName(), asking, logger, clock, [this](int milliseconds) {
                                                 if (onTerminalWait)
                                                     onTerminalWait(milliseconds);
                                             }};
        // The report buttons are bound into the services before the services are bound into the
        // window's parts, so the settlement window that is bound in has its buttons.
        BindSettlementReportButtons(settlement, std::make_shared<ProgramReports>(iniFileName(), asking));
        BindTillSettlement(parts, settlement);
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), asking, window->Log(),
                                                   database.folder(), [] {});
        window->SetDataModule(dataModule.get());
        // The factory is a member passed by address. It is set before DoAfterShow(), so that the
        // start-up work already finds it.
        if (swedish)
            dataModule->setApiFacadeFactory(&apiFactory);
        window->DoAfterShow();
    }
    // Writes the clerk straight into the window's current identity instead of going through a
    // login dialog. The window must exist, so this comes after start(). Tests of the automatic run
    // leave it out.
    void logIn(const QString& An_Id, const QString& An_Navn)
    {
        TIdentityItemDetails details;
        details.An_Id = An_Id;
        details.An_Navn = An_Navn;
        details.An_Nivaa = 2;
        details.Partial_An_Id = An_Id;
        window->Identity().CurrentIdentityItem().SetIdentityDetails(details);
    }
    // A receipt of the period paid with the tender.
    void addReceipt(int id, int tender, const char* amount)
    {
        // The receipt is stamped with the till's own clock and gets no settlement number, which
        // puts it in the open period. Clerk '1' is the one the tests log in as.
        database.connection().exec(
            "INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) VALUES (?, 0, '1', ?)",
            {id, clock.now()});
        // The payment takes the receipt's id as its own, so each receipt has one payment and ids
        // may not repeat. Receipt 1, for instance, is paid by payment 1, which is what the
        // BETALINGBANKINFO rows in the terminal tests point to. Tender 1 is cash and tender 2 the
        // bank. Amounts are in NOK at rate 1.
        database.connection().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, "
                                   "BT_VU_KURS) VALUES (?, ?, ?, ?, 'NOK', 1)",
                                   {id, id, tender, amount});
    }
    // Receipt 510 of a minute ago, paid 100 in cash, with its print file: the one the copy reprints.
    bool addPrintedReceipt()
    {
        // The receipt below is dated by the real time, so the till's clock is moved there too.
        // Left at its fixed start, it would not agree with a receipt of a minute ago.
        clock.set(QDateTime::currentDateTime());
        addReceipt(510, 1, "100");
        // No WHERE here either: each receipt in the table gets this customer and time, so the
        // method is for a shop where 510 is the only receipt.
        database.connection().exec("UPDATE ORDRE SET OR_KU_ID = 1, OR_TIDSPUNKT = ?",
                                   {QDateTime::currentDateTime().addSecs(-60)});
        const QString file = QDir(database.folder()).filePath(QStringLiteral("Receipt/2/510.txt"));
        QFile print(file);
        // The folder is made first, because opening a file does not create its directories. The
        // chain stops at the first step that fails and gives false, and the file is closed when it
        // goes out of scope.
        return QDir().mkpath(QFileInfo(file).path()) && print.open(QIODevice::WriteOnly) &&
               print.write("Demobutikken\r\nKaffe 500 g     59,90\r\n") > 0;
    }
    // Gives the first column of the first row as a number, so it serves for a single id as well as
    // for a COUNT.
    qint64 count(const QString& sql) { return database.connection().query(sql).value(0, 0).toLongLong(); }
    // The approval's stamping fails once its Z report is made: the complaints it stamps are out of reach.
    void breakTheStamping(bool broken)
    {
        // While the table has its other name, a statement that uses it fails inside the database,
        // which is a real failure and not a simulated one. Calls come in pairs, true and then
        // false, since the rename back needs the renamed table.
        database.connection().exec(broken ? "ALTER TABLE REKLAMASJON RENAME TO REKLAMASJON_BORTE"
                                          : "ALTER TABLE REKLAMASJON_BORTE RENAME TO REKLAMASJON");
    }
    // The settlement row is refused: the number the next settlement draws is taken by another row.
    void takeTheNextSettlementNumber(bool taken)
    {
        db::Connection& c = database.connection();
        if (!taken) {
            // The row's own type, OPPTATT, is what finds it again, and it keeps the row out of the
            // counts that ask for NORMAL settlements.
            c.exec("DELETE FROM OPPGJOR WHERE OP_TYPE = 'OPPTATT'");
            return;
        }
        // The series gives the number it stands at, and the next settlement draws the one after.
        // With the series at 7 the blocking row takes 8, and the settlement's insert with 8 is
        // refused. This holds as long as no number is drawn in between, so call it right before
        // the attempt.
        const qint64 next = db::NumberSeries(c).GetID(QStringLiteral("OP_ID")) + 1;
        c.exec("INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_STATUS, OP_TYPE) VALUES (?, '1', 0, 'OPPTATT')",
               {next});
    }
    // The Z reports that reached the paper and the folder.
    int zReportsPrinted() { return int(printer.Received().count("Z-RAPPORT")); }
    // Counts files only. A folder that was never made lists as empty and gives 0, so a run that
    // wrote nothing needs no special case.
    int zFiles() const
    {
        return int(QDir(QDir(database.folder()).filePath("Z")).entryList(QDir::Files).size());
    }
    // The Z events of every journal row in an audit file.
    int zEventsInTheAuditFile()
    {
        // Looks at the journal from the outside: a real audit file is exported and its Z events
        // are counted in the text, which would show an event left over from a failed attempt.
        SaftExport saft(database.connection(), clock, database.folder());
        // The clock stands still until it is moved, so waiting for the next second means moving it
        // on by one. Sleeping would not change what it shows.
        saft.WaitForNextSecond = [this] { clock.advanceSecs(1); };
        // The interval from 2000 to 2100 is wide enough to take in the fixture's dates as well as
        // receipts dated by the real time.
        QFile file(saft.CreateSaftFile(
            SaftPeriod(SaftPeriod::DateInterval, clock.now(), QDate(2000, 1, 1), QDate(2100, 1, 1))));
        // -1 can never be an event count, so a file that did not open fails the comparison even
        // where 0 events are expected.
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return int(file.readAll().count("<n1:reportType>Z report</n1:reportType>"));
    }
    // A Z record, and its journal event, belongs to its settlement: one each per settlement.
    bool everyZBelongsToItsSettlement()
    {
        // With no settlement, the counts of Z records and of journal events must both be 0, which
        // is how the tests of failed approvals use it.
        const qint64 settlements = count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'");
        // Equal counts are not enough: one settlement and one event would pass even if the event
        // named a settlement that was rolled back. The last query finds such events, and those
        // with no settlement number at all, and there must be none.
        return count("SELECT COUNT(*) FROM XZRAPPORT") == settlements &&
               count("SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 22") == settlements &&
               count("SELECT COUNT(*) FROM LOGG l WHERE l.LO_LT_ID = 22 AND NOT EXISTS (SELECT 1 FROM "
                     "OPPGJOR o "
                     "WHERE o.OP_ID = l.LO_OP_ID AND o.OP_TYPE = 'NORMAL')") == 0;
    }

    // Holds this till's registry file, so it has to last as long as the till. Each new till points
    // the environment at its own directory.
    QTemporaryDir config;
    TestDatabase database;
    PtyDevice printer;
    ScriptedPrompter prompter;
    // The one the program is given. It refers to the script above and must therefore be declared
    // after it.
    HookedPrompter asking{prompter};
    TLogger logger;
    // Fixed, so the distance to the automatic settlement at 23:00 is the same in each run.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(18, 0))};
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;
    bool baxiTerminal = false;
    bool swedish = false;
    TapiWrapperFactory apiFactory;
    QStringList* padPrompts = nullptr; // what the till's signature pad asked, when it has one
    // Not owned: the window's parts took the hardware over. Null until start() has run.
    TillHardware* hardware = nullptr;
    std::function<void(int milliseconds)> onTerminalWait;
};

// Keeps log lines in memory, so tests can ask what a run reported. The tests hold it by shared
// pointer, and it stays readable while the logger uses it too.
class SettlementLogLines final : public ILogSink
{
public:
    QStringList lines;
    // Entries are kept as formatted text, so the tests compare message wording and not fields.
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
    // Matches part of a line, so a caller may give a fragment without knowing what surrounds it.
    bool has(const QString& text) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.contains(text); });
    }
};

// The terminal's answer to an administrative command: its printout, the session and the result.
TerminalSimulator::Reaction administrationPrinting(const QString& text)
{
    // The order matters. The printout is set as a property before the event that announces it, and
    // the session number before the LocalMode event that ends the command, so the driver finds
    // both when it reacts. Session 42 is the one open after the command.
    return {
        1,
        {TerminalSimulator::prop(QStringLiteral("PrintText"), text),
         TerminalSimulator::event(QStringLiteral("PrinterText")),
         TerminalSimulator::prop(QStringLiteral("SessionNumber"), QStringLiteral("42")),
         TerminalSimulator::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}};
}

} // namespace

// The program's main window runs the real settlement: from its settlement action and from its timer.
class TestDbTillSettlementProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The full path by hand: dialog, approval, files, journal and paper.
    void theSettlementActionApprovesASettlementWithItsZReport()
    {
        DemoTill till;
        till.start();
        // Tender 2 is the bank, and no terminal has reconciled it, hence the question about the
        // terminal below.
        till.addReceipt(1, 2, "100");
        till.logIn(QStringLiteral("1"), QStringLiteral("Kari Nordmann"));
        // Time registration is on in the shipped ini, and the clerk has not clocked in.
        till.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
        till.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        till.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        till.prompter.expectQuestion("Vil du skrive ut oppgjøret?", true);
        till.prompter.expectQuestion("Er utskriften i orden ?", true);
        QString shown;
        // Registered before the action is triggered, because trigger() does not return until the
        // dialog is closed. The dialog is worked from inside this handler.
        ModalDriver::onNextModal([&](QWidget* dialog) {
            // Only noted here and compared later: a failing QCOMPARE returns from the function it
            // stands in, which would be this lambda and not the test.
            shown = QString::fromLatin1(dialog->metaObject()->className());
            // The night-safe bag number, typed twice.
            for (const char* field : {"meNattsafeInnkastnummer", "meNattsafeInnkastnummer2"})
                dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->setText("4711");
            // The order a clerk follows: the count is confirmed, the settlement is made, and OK
            // closes the window.
            ModalDriver::click(dialog, "btnOpptalt");
            ModalDriver::click(dialog, "btnOppgjor");
            ModalDriver::click(dialog, "OKBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QCOMPARE(shown, QStringLiteral("TfrmKasseoppgjorWindow"));
        // Checked ahead of the data, so that a question that was unexpected or never came is
        // reported as such and not as a missing row further down.
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const db::Rows settlement =
            till.database.connection().query("SELECT OP_ID, OP_AN_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'");
        QCOMPARE(settlement.size(), 1);
        QCOMPARE(settlement.first("OP_AN_ID").toString().trimmed(), QStringLiteral("1"));
        const qint64 id = settlement.first("OP_ID").toLongLong();
        // Approval stamps the receipts with the settlement's number, so none may be left in the
        // open period.
        QCOMPARE(till.count("SELECT COUNT(*) FROM ORDRE WHERE OR_OP_ID IS NULL"), 0);
        const QDir folder(till.database.folder());
        QFile zText(folder.filePath(QStringLiteral("Z/%1.txt").arg(id)));
        QVERIFY(zText.open(QIODevice::ReadOnly));
        // The report prints what was typed in the dialog.
        QVERIFY(zText.readAll().contains("Nattsafe innkastnr: 4711"));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("Z/%1.xml").arg(id))));
        // The journal event must also point at its Z record, not merely exist.
        QCOMPARE(till.count("SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 22 AND LO_XZR_ID IS NOT NULL"), 1);
        // The bytes cross a pseudo-terminal and may come after the action has returned, so the
        // check is repeated until they are there or the time is up.
        QTRY_VERIFY_WITH_TIMEOUT(
            till.printer.Received().contains(QStringLiteral("Rapport nr  : %1").arg(id).toLatin1()),
            HangGuardMs);
    }

    // The settlement is committed before its Z report is printed: another till writes while the clerk
    // looks at the paper, and "Nei" prints the same report again.
    void theZIsPrintedAndCheckedAfterItsSettlementIsCommitted()
    {
        DemoTill till;
        till.start();
        till.addReceipt(1, 2, "100");
        till.logIn(QStringLiteral("1"), QStringLiteral("Kari Nordmann"));
        till.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
        till.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        till.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        till.prompter.expectQuestion("Vil du skrive ut oppgjøret?", true);
        // The first answer refuses the paper and the second accepts it, which should give two
        // prints of one report.
        till.prompter.expectQuestion("Er utskriften i orden ?", false);
        till.prompter.expectQuestion("Er utskriften i orden ?", true);
        db::DataLink link = till.database.dataLink();
        // A writer held up by the settlement gives up soon instead of waiting for the clerk.
        link.setValue(QStringLiteral("Command Timeout"), QStringLiteral("2"));
        // A connection of its own stands in for the other till. On the settlement's own connection
        // the write would be part of the same transaction and prove nothing.
        db::Connection other(link);
        QStringList meanwhile;
        till.asking.onQuestion = [&](const QString& text) {
            if (text != QLatin1String("Er utskriften i orden ?"))
                return;
            // The hook runs in the middle of the program's question, so an error is not let out
            // through the dialog. Its text goes into the list instead, where the comparison below
            // shows it.
            try {
                // Receipt 1 is a row the settlement itself has stamped. Were its transaction still
                // open, this write would be held up and end in the timeout. The count that follows
                // then shows whether the other connection can already see the settlement.
                other.exec("UPDATE ORDRE SET OR_KLAR_FOR_LUMORA = 1 WHERE OR_ID = 1");
                meanwhile.append(other.query("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'")
                                     .value(0, 0)
                                     .toString());
            } catch (const Exception& e) {
                meanwhile.append(e.message());
            }
        };
        ModalDriver::onNextModal([](QWidget* dialog) {
            for (const char* field : {"meNattsafeInnkastnummer", "meNattsafeInnkastnummer2"})
                dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->setText("4711");
            ModalDriver::click(dialog, "btnOpptalt");
            ModalDriver::click(dialog, "btnOppgjor");
            ModalDriver::click(dialog, "OKBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // One entry for each time the question was asked, and each saw exactly one committed
        // settlement. A blocked write would have left an error text in its place.
        QCOMPARE(meanwhile, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
        QCOMPARE(till.count("SELECT COUNT(*) FROM OPPGJOR"), 1);
        const qint64 id = till.count("SELECT OP_ID FROM OPPGJOR");
        // Printing again reuses the report: the paper count goes to two, while records and files
        // stay those of one Z.
        QCOMPARE(till.count("SELECT COUNT(*) FROM XZRAPPORT"), 1);
        QCOMPARE(till.zFiles(), 2); // the text and the event report
        const QByteArray number = QStringLiteral("Rapport nr  : %1").arg(id).toLatin1();
        // Waits for the report's number to arrive twice; the headings are then counted without a
        // further wait.
        QTRY_COMPARE_WITH_TIMEOUT(int(till.printer.Received().count(number)), 2, HangGuardMs);
        QCOMPARE(till.zReportsPrinted(), 2);
    }

    // The shipped ini deposits gift cards on a BAXI terminal that is off: a card sold for cash was issued
    // on paper, and nothing of it comes off the bank terminal's takings.
    void aGiftCardSoldWithoutATerminalLeavesTheBankTakingsAlone()
    {
        DemoTill till;
        till.start();
        till.addReceipt(1, 2, "100");
        till.addReceipt(2, 1, "100");
        // Makes receipt 2 a gift card sale: one unit of article 9000 at 100, paid in cash. Receipt
        // 1 is an ordinary 100 on the bank.
        till.database.connection().exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, "
                                        "OL_SALGSPRIS, OL_RABATT, OL_SLETTET) "
                                        "VALUES (2, 2, '9000', 1, 100, 0, 0)");
        till.logIn(QStringLiteral("1"), QStringLiteral("Kari Nordmann"));
        till.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
        till.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        till.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        till.prompter.expectQuestion("Vil du skrive ut oppgjøret?", true);
        till.prompter.expectQuestion("Er utskriften i orden ?", true);
        ModalDriver::onNextModal([](QWidget* dialog) {
            for (const char* field : {"meNattsafeInnkastnummer", "meNattsafeInnkastnummer2"})
                dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->setText("4711");
            ModalDriver::click(dialog, "btnOpptalt");
            ModalDriver::click(dialog, "btnOppgjor");
            ModalDriver::click(dialog, "OKBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const db::Rows bank =
            till.database.connection().query("SELECT OB_BELOP FROM OPPGJORBETALING WHERE OB_BF_ID = 2");
        QCOMPARE(bank.size(), 1);
        // The bank keeps the 100 of receipt 1. Had the gift card been taken off as a deposit on
        // the terminal, 100 - 100 would have left 0.
        QCOMPARE(Money::fromSqlValue(bank.value(0, "OB_BELOP")), Money::fromUnits(100));
    }

    // Two places for the approval to fail: when the complaints are stamped, with the Z report
    // already made, and when the settlement's own row is inserted. The outcome must be the same
    // for both.
    void aZThatFailedWithItsApprovalIsNotKeptWhenTheSettlementIsCancelled_data()
    {
        QTest::addColumn<bool>("settlementRow");
        QTest::newRow("stamping refused") << false;
        QTest::newRow("settlement row refused") << true;
    }
    void aZThatFailedWithItsApprovalIsNotKeptWhenTheSettlementIsCancelled()
    {
        QFETCH(bool, settlementRow);
        DemoTill till;
        till.start();
        till.addReceipt(1, 2, "100");
        till.logIn(QStringLiteral("1"), QStringLiteral("Kari Nordmann"));
        // The dialogue as far as the approval. It is kept apart because a refused approval gets
        // this far and no further.
        const auto accept = [&till] {
            till.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
            till.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
            till.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        };
        // Adds the two questions about the paper, which come only once the settlement is
        // committed.
        const auto approveOnce = [&till, &accept] {
            accept();
            till.prompter.expectQuestion("Vil du skrive ut oppgjøret?", true);
            till.prompter.expectQuestion("Er utskriften i orden ?", true);
        };
        // Switches the chosen obstacle on or off, so the rest of the test reads the same for both
        // rows.
        const auto breakApproval = [&till, settlementRow](bool broken) {
            if (settlementRow)
                till.takeTheNextSettlementNumber(broken);
            else
                till.breakTheStamping(broken);
        };
        // A settlement that is not committed prints nothing and asks nothing about its paper.
        accept();
        till.prompter.expectMessageStartingWith(QString()); // the engine's own words for the refusal
        till.prompter.expectQuestion("Vil du AVBRYTE oppgjøret ?", true);
        // Put in place after the start and the receipt, right before the attempt, since one of the
        // obstacles depends on where the number series stands at this moment.
        breakApproval(true);
        const auto count = [](QWidget* dialog) {
            for (const char* field : {"meNattsafeInnkastnummer", "meNattsafeInnkastnummer2"})
                dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->setText("4711");
            ModalDriver::click(dialog, "btnOpptalt");
            ModalDriver::click(dialog, "btnOppgjor");
            ModalDriver::click(dialog, "OKBtn");
        };
        // The failed approval leaves the window open, so it takes a separate Cancel to close it,
        // and that brings the question about breaking off.
        ModalDriver::onNextModal([&count](QWidget* dialog) {
            count(dialog);
            ModalDriver::click(dialog, "CancelBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // Limited to NORMAL, because in one of the rows the blocking entry is in this table as
        // well.
        QCOMPARE(till.count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"), 0);
        QVERIFY(till.everyZBelongsToItsSettlement());
        QCOMPARE(till.zFiles(), 0);
        QCOMPARE(till.zReportsPrinted(), 0);

        // The obstacle goes and the same till settles the same receipt again. This shows that the
        // failed attempt left nothing behind that stands in the way or is counted twice.
        breakApproval(false);
        approveOnce();
        ModalDriver::onNextModal(count);
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(till.count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"), 1);
        QVERIFY(till.everyZBelongsToItsSettlement());
        // One event for two attempts: the refused one must not show in the audit file.
        QCOMPARE(till.zEventsInTheAuditFile(), 1);
    }

    // The same failure without a clerk. No question is scripted, so anything the run asks turns up
    // among the prompter's problems.
    void anAutomaticRunThatFailsAfterItsZLeavesNoZEvent()
    {
        DemoTill till;
        till.start();
        till.addReceipt(1, 2, "100");
        till.breakTheStamping(true);
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        // The timer's handler is called directly, so the test does not depend on a real timer
        // firing.
        till.window->timMainTimer();
        // The table gets its name back before the checks, as the audit export below reads the
        // database in its normal shape.
        till.breakTheStamping(false);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(till.count("SELECT COUNT(*) FROM OPPGJOR"), 0);
        // With nobody at the till, a failed run reports itself through a stored notice.
        QCOMPARE(till.count("SELECT COUNT(*) FROM MELDING WHERE ME_VISNINGSVALG = 99"), 1);
        QVERIFY(till.everyZBelongsToItsSettlement());
        QCOMPARE(till.zEventsInTheAuditFile(), 0);
    }

    void aSettlementSignedOnThePadPrintsAsSigned()
    {
        // Declared before the till, which keeps a pointer to it, so it is destroyed after the
        // till.
        QStringList padPrompts;
        DemoTill till;
        till.padPrompts = &padPrompts;
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"), QStringLiteral("1"));
        // The pad's signature is looked for below as number 7, so the row it refers to has to be
        // there before the settlement links to it.
        till.database.connection().exec("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (7, ?)",
                                        {QByteArray("strokes")});
        till.start();
        till.addReceipt(1, 2, "100");
        till.logIn(QStringLiteral("1"), QStringLiteral("Kari Nordmann"));
        till.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
        till.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        till.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        till.prompter.expectQuestion("Vil du skrive ut oppgjøret?", true);
        till.prompter.expectQuestion("Er utskriften i orden ?", true);
        ModalDriver::onNextModal([](QWidget* dialog) {
            for (const char* field : {"meNattsafeInnkastnummer", "meNattsafeInnkastnummer2"})
                dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->setText("4711");
            ModalDriver::click(dialog, "btnOpptalt");
            ModalDriver::click(dialog, "btnOppgjor");
            ModalDriver::click(dialog, "OKBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The pad was asked once, and for the settlement.
        QCOMPARE(padPrompts, QStringList({QStringLiteral("Vennligst signer kasseoppgjør")}));
        const qint64 id = till.database.connection()
                              .query("SELECT OP_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'")
                              .value(0, 0)
                              .toLongLong();
        QCOMPARE(till.count(QStringLiteral("SELECT COUNT(*) FROM OPPGJORSIGNATUR WHERE OPSI_SI_ID = 7 AND "
                                           "OPSI_OP_ID = %1")
                                .arg(id)),
                 1);
        QFile zText(QDir(till.database.folder()).filePath(QStringLiteral("Z/%1.txt").arg(id)));
        QVERIFY(zText.open(QIODevice::ReadOnly));
        const QByteArray text = zText.readAll();
        QVERIFY(text.contains("** Signert digitalt **"));
        // The signed mark takes the place of the line for a signature by hand. \xd8 is the letter
        // Ø as a single byte, since the print file is not UTF-8; the escape ends there because R
        // is not a hexadecimal digit.
        QVERIFY(!text.contains("EKSPEDIT\xd8RENS SIGNATUR"));
    }

    // The fields the ini turns off stay hidden; "Sladrerull" opens the chooser of the electronic journal,
    // whose "Start" shows the journal in the preview, and "Gavekort/tilgodelapp info." the breakdown of
    // the open period.
    void theSettlementWindowFollowsItsIniAndOpensTheReportWindows()
    {
        DemoTill till;
        // Both settings are written before start(). The first hides the customer count, the second
        // the two fields for the bag number.
        IniFile ini(till.iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("CustomerCountVisible"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("BankBagVisible"), QStringLiteral("0"));
        till.start();
        till.logIn(QStringLiteral("1"), QStringLiteral("Kari Nordmann"));
        till.prompter.expectMessage("Til orientering, så er du ikke stemplet inn");
        till.prompter.expectQuestion("Vil du AVBRYTE oppgjøret ?", true);
        QStringList shown;
        bool visible = false;
        QStringList reports;
        QString preview;
        QString breakdown;
        int breakdownRows = 0;
        ModalDriver::onNextModal([&](QWidget* dialog) {
            // A child counts as visible only while its window is shown. Without a visible grid as
            // proof, the check that the other fields are hidden would pass even for a dialog that
            // never appeared.
            visible = dialog->findChild<QWidget*>(QStringLiteral("dbgOppgjor"))->isVisible();
            for (const char* field : {"meAntKunder", "meNattsafeInnkastnummer", "meNattsafeInnkastnummer2"})
                if (dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->isVisible())
                    shown.append(QString::fromLatin1(field));
            // Each dialog's handler is registered just before the click that opens it, from inside
            // the handler of the dialog below. The click returns when the inner dialog has closed,
            // so the steps run top to bottom although three windows are stacked.
            ModalDriver::onNextModal([&reports, &preview](QWidget* chooser) {
                reports.append(QString::fromLatin1(chooser->metaObject()->className()));
                // The texts of the choices are collected as well, so the comparison below also
                // shows that the journal is the only report on offer.
                for (QAbstractButton* item : chooser->findChild<QGroupBox*>(QStringLiteral("rgVelgrapport"))
                                                 ->findChildren<QAbstractButton*>())
                    reports.append(item->text());
                ModalDriver::onNextModal([&preview](QWidget* window) {
                    preview = QStringLiteral("%1: %2").arg(
                        QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
                    ModalDriver::click(window, "btnClose");
                });
                // OK opens the preview and leaves the chooser up, so Cancel is needed to close it.
                ModalDriver::click(chooser, "OKBtn");
                ModalDriver::click(chooser, "CancelBtn");
            });
            ModalDriver::click(dialog, "btnSladrerull");
            ModalDriver::click(dialog, "btnOpptalt");
            ModalDriver::onNextModal([&breakdown, &breakdownRows](QWidget* window) {
                breakdown = QString::fromLatin1(window->metaObject()->className());
                breakdownRows = window->findChild<QTableWidget*>()->rowCount();
                ModalDriver::click(window, "OKBtn");
            });
            ModalDriver::click(dialog, "btnGavekortInfo");
            // Leaves without settling. This is what brings the question about breaking off,
            // answered yes, and why no settlement may exist at the end.
            ModalDriver::click(dialog, "CancelBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiKasseoppgjor"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(visible);
        QCOMPARE(shown, QStringList());
        QCOMPARE(reports, (QStringList{QStringLiteral("TfrmRapportutvalg"), QStringLiteral("Sladrerull")}));
        QCOMPARE(preview, QStringLiteral("TfrmCustomPreview: Sladrerull - 1 side"));
        QCOMPARE(breakdown, QStringLiteral("TfrmGavekortOgTilgodelappSpesifikasjon"));
        QCOMPARE(breakdownRows, 4);
        QCOMPARE(till.count("SELECT COUNT(*) FROM OPPGJOR"), 0);
    }

    // The copy is made from the stored print file, not from the receipt's rows, so the test
    // supplies that file itself.
    void theCopyActionPrintsACopyOfAReceiptOnTheReceiptPrinter()
    {
        DemoTill till;
        till.start();
        QVERIFY(till.addPrintedReceipt());
        QString shown;
        int listed = 0;
        ModalDriver::onNextModal([&](QWidget* dialog) {
            shown = QString::fromLatin1(dialog->metaObject()->className());
            listed = dialog->findChild<QTableWidget*>(QStringLiteral("dbgPrints"))->rowCount();
            ModalDriver::click(dialog, "OKBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("aciPrintCopy"))->trigger();
        QCOMPARE(shown, QStringLiteral("TfrmPrintCopy"));
        QCOMPARE(listed, 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The asterisk is not in the stored file: it is what the copy puts in front of the line,
        // so the match shows a copy and not the original text.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("*Kaffe 500 g     59,90"), HangGuardMs);
        // The receipt is also marked as copied in the database.
        QCOMPARE(till.count("SELECT COUNT(*) FROM ORDRE WHERE OR_KOPI_UTSKREVET IS NOT NULL"), 1);
    }

    void aSwedishCopyCarriesTheControlUnitsCode_data()
    {
        // A row with a reply of its own replaces what the peer would answer; the other row leaves
        // the peer to its usual answer.
        QTest::addColumn<QString>("reply");
        QTest::newRow("the unit's code") << QString();
        QTest::newRow("no code")
            << R"({"success": true, "result": {"unitIdLength": 5, "unitId": "UNIT1", "code": ""}})";
    }
    void aSwedishCopyCarriesTheControlUnitsCode()
    {
        QFETCH(QString, reply);
        BackOfficePeer backOffice;
        // The password is the one inSwedenWith() stores in the shop's settings. The peer is
        // declared before the till and so outlives it.
        QVERIFY(backOffice.start(QStringLiteral("1001_1"), QStringLiteral("hemmelig")));
        if (!reply.isEmpty())
            QVERIFY(backOffice.setReply(QJsonObject{{"route", "GreenGate/SendReceipt"}, {"body", reply}}));
        DemoTill till;
        till.inSwedenWith(backOffice);
        till.start();
        // The connection to the back office comes up while events run. A copy asked for before
        // that would fail for want of a connection, not for the reason under test.
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        QVERIFY(till.addPrintedReceipt());
        if (!reply.isEmpty()) {
            // The clerk gives up on the unit.
            till.prompter.expectQuestion(
                QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK "
                               "for å prøve igjen. Melding (Klarte ikke å få kode fra "
                               "GreenGate)"),
                false);
            till.prompter.expectMessage("Klarte ikke å få kode fra GreenGate");
        }
        ModalDriver::onNextModal([](QWidget* dialog) { ModalDriver::click(dialog, "OKBtn"); });
        till.window->findChild<QAction*>(QStringLiteral("aciPrintCopy"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const db::Rows marked = till.database.connection().query(
            "SELECT OR_KOPI_UTSKREVET, OR_SE_TAX_CONTROL_CODE_KOPI FROM ORDRE WHERE OR_ID = 510");
        if (reply.isEmpty()) {
            // The line, the code and the unit's name may arrive in separate pieces, so the whole
            // condition is tried again until all three are there.
            QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("*Kaffe 500 g     59,90") &&
                                         till.printer.Received().contains("ABCD1234") &&
                                         till.printer.Received().contains("UNIT1"),
                                     HangGuardMs);
            QCOMPARE(marked.first("OR_SE_TAX_CONTROL_CODE_KOPI").toString(), QStringLiteral("ABCD1234"));
        } else {
            // Without a code there is no copy at all: nothing of the receipt on paper, and the
            // receipt is not marked as copied.
            QVERIFY(!till.printer.Received().contains("Kaffe 500 g"));
            QVERIFY(marked.isNull(0, "OR_KOPI_UTSKREVET"));
        }
        backOffice.stop();
    }

    // Nobody is logged in and nothing is scripted, so the run has to finish without asking.
    void theMainTimerSettlesByItselfAtTheSetTime()
    {
        DemoTill till;
        till.start();
        till.addReceipt(1, 2, "100");
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        till.window->timMainTimer();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const db::Rows settlement =
            till.database.connection().query("SELECT OP_ID, OP_AN_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'");
        QCOMPARE(settlement.size(), 1);
        // The till's own mark stands where a clerk's id would be, which tells an automatic
        // settlement from one made by hand.
        QCOMPARE(settlement.first("OP_AN_ID").toString().trimmed(), QStringLiteral("<POS>"));
        QVERIFY(QFileInfo::exists(
            QDir(till.database.folder())
                .filePath(QStringLiteral("Z/%1.txt").arg(settlement.first("OP_ID").toLongLong()))));
        // The window must be usable again after the run.
        QVERIFY(till.window->isEnabled());
    }

    void theAutomaticRunReconcilesTheBaxiTerminalAndKeepsItsText()
    {
        // Declared before the till, so it is still listening while the till closes its driver.
        TerminalSimulator sim;
        // The driver becomes ready on this answer, which the test waits for after the start.
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        // Three different texts, so it can be told which printout ended up where. Only the last
        // one has a total.
        const QString xReport = QStringLiteral("X-RAPPORT\nKORT   ANTALL\n");
        const QString endOfDay = QStringLiteral("DAGSOPPGJOR\n");
        const QString reconciliation = QStringLiteral("AVSTEMMING\nINNSAMLET\nTOTAL :  1234.50\n");
        sim.on(QStringLiteral("Administration"), administrationPrinting(xReport));
        DemoTill till;
        const auto log = std::make_shared<SettlementLogLines>();
        till.logger.AddSink(log);
        // The working directory belongs to the whole process, so it is remembered here and put
        // back after the run.
        const QString working = QDir::currentPath();
        QDir::setCurrent(till.database.folder()); // where the driver leaves its display list
        QVERIFY(QDir(till.database.folder()).mkpath(QStringLiteral("Bank")));
        till.useBaxiTerminal(sim.port());
        // Each command's printout differs, as the terminal's do: the next answer is set in the pause.
        QList<int> waits;
        // The simulator holds one answer per command, so it is changed between commands. The X
        // report uses the answer set above; the first pause sets the end of day's text, the second
        // the reconciliation's. The third pause sets the same text again, and no command follows
        // it.
        till.onTerminalWait = [&](int milliseconds) {
            waits.append(milliseconds);
            sim.on(QStringLiteral("Administration"),
                   administrationPrinting(waits.size() == 1 ? endOfDay : reconciliation));
        };
        till.start();
        QVERIFY(till.baxiDriver());
        QTRY_VERIFY_WITH_TIMEOUT(till.baxiDriver()->Initiated(), HangGuardMs);
        till.addReceipt(1, 2, "100");
        // Payment 1 is the one addReceipt() made for receipt 1. It needs this row for the session
        // number to be written to.
        till.database.connection().exec("INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID) VALUES (1, 1)");
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        till.window->timMainTimer();
        QDir::setCurrent(working);

        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QStringList codes;
        // The command's name comes first in a recorded call and its code second. value() gives an
        // empty text for a call without a code, so it would show as a wrong code and not as a
        // crash.
        for (const QStringList& call : sim.callsOf(QStringLiteral("Administration")))
            codes.append(call.value(1));
        // X report, end of day and, on till 1, the reconciliation.
        QCOMPARE(codes,
                 QStringList({QStringLiteral("12598"), QStringLiteral("12599"), QStringLiteral("12592")}));
        // One pause after each of the three commands, noted but not waited out.
        QCOMPARE(waits, QList<int>({2000, 2000, 2000}));
        const db::Rows settlement =
            till.database.connection().query("SELECT OP_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'");
        QCOMPARE(settlement.size(), 1);
        const qint64 id = settlement.first("OP_ID").toLongLong();
        // The X report has no total, so the reconciliation's own text gives it: 1234.50 against 100
        // registered.
        QVERIFY2(log->has(QStringLiteral("Payment terminal total differs from the registered bank amount")),
                 qPrintable(log->lines.filter(QStringLiteral("ayment")).join('\n')));
        QVERIFY(log->has(QStringLiteral("Payment terminal reconciled")));
        // Beside the Z report's print file, the terminal's text.
        const db::Rows attachment = till.database.connection().query(
            "SELECT VLG_FILNAVN, VLG_INNHOLD FROM VEDLEGG WHERE VLG_OP_ID = ? "
            "AND VLG_FILNAVN LIKE ?",
            {id, QStringLiteral("%/Bank/%")});
        QCOMPARE(attachment.size(), 1);
        const QString bankFile = attachment.first("VLG_FILNAVN").toString();
        QCOMPARE(QFileInfo(bankFile).absolutePath(),
                 QFileInfo(QDir(till.database.folder()).filePath(QStringLiteral("Bank"))).absoluteFilePath());
        QFile file(bankFile);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // The file holds the last printout alone, with one newline added; the X report and the end
        // of day are not in it.
        QCOMPARE(QString::fromLocal8Bit(file.readAll()), reconciliation + QLatin1Char('\n'));
        QVERIFY(attachment.first("VLG_INNHOLD").toString().contains(QStringLiteral("TOTAL :  1234.50")));
        // The session the reconciliation closed goes to the card payments of the settled period.
        QCOMPARE(till.database.connection()
                     .query("SELECT BBI_AVSTEM_SESJONSNUMMER FROM BETALINGBANKINFO WHERE BBI_ID = 1")
                     .first("BBI_AVSTEM_SESJONSNUMMER")
                     .toString()
                     .trimmed(),
                 QStringLiteral("41"));
        // The driver's text is emptied after use, so it cannot turn up in a later settlement.
        QVERIFY(till.baxiDriver()->strPrintText().isEmpty());
        // The texts that are not kept in the file must still have reached the paper.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("X-RAPPORT") &&
                                     till.printer.Received().contains("AVSTEMMING"),
                                 HangGuardMs);
    }

    // Compare the BAXI run: same total line and session number, but a single command and no
    // pauses.
    void theAutomaticRunReconcilesTheBoposTerminalWithOneCommand()
    {
        TerminalSimulator sim;
        sim.on(QStringLiteral("Open"),
               {1, {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1"))}});
        const QString reconciliation = QStringLiteral("BBS AVSTEMMING\nINNSAMLET\nTOTAL :  100.00\n");
        sim.on(QStringLiteral("Administration"), administrationPrinting(reconciliation));
        DemoTill till;
        const auto log = std::make_shared<SettlementLogLines>();
        till.logger.AddSink(log);
        const QString working = QDir::currentPath();
        QDir::setCurrent(till.database.folder()); // where the driver leaves its display list
        QVERIFY(QDir(till.database.folder()).mkpath(QStringLiteral("Bank")));
        till.useTerminal(bttBopos, sim.port());
        QList<int> waits;
        till.onTerminalWait = [&](int milliseconds) { waits.append(milliseconds); };
        till.start();
        // Also null when no driver was made, so the check below covers both a missing driver and
        // one of the wrong kind.
        auto* bopos = dynamic_cast<TBankTerminal*>(till.terminalDriver());
        QVERIFY(bopos);
        till.addReceipt(1, 2, "100");
        till.database.connection().exec("INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID) VALUES (1, 1)");
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        till.window->timMainTimer();
        QDir::setCurrent(working);

        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The reconciliation alone, and no pause after it.
        QCOMPARE(sim.callsOf(QStringLiteral("Administration")),
                 (QList<QStringList>{{QStringLiteral("Administration"), QStringLiteral("12592")}}));
        QVERIFY(waits.isEmpty());
        const db::Rows settlement =
            till.database.connection().query("SELECT OP_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'");
        QCOMPARE(settlement.size(), 1);
        QVERIFY(log->has(QStringLiteral("Payment terminal reconciled")));
        // The text says 100.00 and the till registered 100, so there is no difference to report.
        QVERIFY(!log->has(QStringLiteral("Payment terminal total differs from the registered bank amount")));
        // The total read from the terminal's text, equal to what the till registered, is the counted bank.
        QCOMPARE(Money::fromSqlValue(till.database.connection()
                                         .query("SELECT OB_OPPTALT FROM OPPGJORBETALING WHERE OB_OP_ID = ? "
                                                "AND OB_BF_ID = 2",
                                                {settlement.first("OP_ID")})
                                         .first("OB_OPPTALT")),
                 Money::fromUnits(100));
        const db::Rows attachment = till.database.connection().query(
            "SELECT VLG_INNHOLD FROM VEDLEGG WHERE VLG_OP_ID = ? AND VLG_FILNAVN LIKE ?",
            {settlement.first("OP_ID"), QStringLiteral("%/Bank/%")});
        QCOMPARE(attachment.size(), 1);
        QVERIFY(attachment.first("VLG_INNHOLD").toString().contains(QStringLiteral("BBS AVSTEMMING")));
        QCOMPARE(till.database.connection()
                     .query("SELECT BBI_AVSTEM_SESJONSNUMMER FROM BETALINGBANKINFO WHERE BBI_ID = 1")
                     .first("BBI_AVSTEM_SESJONSNUMMER")
                     .toString()
                     .trimmed(),
                 QStringLiteral("41"));
        QVERIFY(bopos->strPrintText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("BBS AVSTEMMING"), HangGuardMs);
    }

    // This terminal gives its figures in two steps: the Z report prints the total, and the
    // reconciliation that follows prints only a confirmation.
    void theAutomaticRunReconcilesTheVerifoneTerminalOnItsZReport()
    {
        TerminalSimulator sim;
        sim.on(QStringLiteral("Initialize"),
               {1, {TerminalSimulator::event(QStringLiteral("OnLoginSuccess"))}});
        sim.on(QStringLiteral("Admin"),
               {1,
                {TerminalSimulator::event(QStringLiteral("OnPrintRequest"),
                                          {QStringLiteral("Z-RAPPORT\nTotalbeløp for NOK 100.00\n")}),
                 TerminalSimulator::event(QStringLiteral("OnAdminSuccess"))}});
        sim.on(QStringLiteral("Reconciliation"),
               {1,
                {TerminalSimulator::event(QStringLiteral("OnPrintRequest"),
                                          {QStringLiteral("VERIFONE AVSTEMT\n")}),
                 TerminalSimulator::event(QStringLiteral("OnReconciliationSuccess"))}});
        DemoTill till;
        const auto log = std::make_shared<SettlementLogLines>();
        till.logger.AddSink(log);
        QVERIFY(QDir(till.database.folder()).mkpath(QStringLiteral("Bank")));
        // Like the setting below, this is written before start(), which creates the driver.
        till.useTerminal(bttVerifone, sim.port());
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("Bankterminal"), QStringLiteral("OverrideReconcile"),
                         QStringLiteral("1"));
        till.start();
        QVERIFY(dynamic_cast<TVerifoneBankTerminal*>(till.terminalDriver()));
        till.addReceipt(1, 2, "100");
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        till.window->timMainTimer();

        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // One Admin call for the Z report and one Reconciliation call, each made a single time.
        QCOMPARE(sim.callsOf(QStringLiteral("Admin")),
                 (QList<QStringList>{{QStringLiteral("Admin"), QStringLiteral("2")}}));
        QCOMPARE(sim.callsOf(QStringLiteral("Reconciliation")).size(), 1);
        QVERIFY(log->has(QStringLiteral("Payment terminal reconciled")));
        const db::Rows settlement =
            till.database.connection().query("SELECT OP_ID FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'");
        QCOMPARE(settlement.size(), 1);
        // The reconciliation's text has no amount in it; the 100.00 stands in the Z report's
        // printout.
        QCOMPARE(Money::fromSqlValue(till.database.connection()
                                         .query("SELECT OB_OPPTALT FROM OPPGJORBETALING WHERE OB_OP_ID = ? "
                                                "AND OB_BF_ID = 2",
                                                {settlement.first("OP_ID")})
                                         .first("OB_OPPTALT")),
                 Money::fromUnits(100));
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("VERIFONE AVSTEMT"), HangGuardMs);
    }

    void theAutomaticRunOnPointLogsAnEndOfDayThatFails()
    {
        // Held by the test past the till, so that its script is set before the till loads it.
        struct Loaded
        {
            // Null when the library could not be loaded, which is why the destructor checks it;
            // the test then stops at the QVERIFY below.
            void* handle;
            ~Loaded()
            {
                if (handle)
                    dlclose(handle);
            }
        } loaded{dlopen(LUMORA_FLEXDRIVER_PATH, RTLD_NOW)};
        // Opening the same library again gives the same loaded copy, so the script set through
        // this handle is the one the till's driver meets. The handle is declared before the till
        // and is therefore released after it.
        void* library = loaded.handle;
        QVERIFY(library);
        DemoTill till;
        IniFile ini(till.iniFileName());
        till.useTerminal(bttPoint, 0);
        ini.WriteString(QStringLiteral("BankTerminal"), QStringLiteral("PointLibrary"),
                        QStringLiteral(LUMORA_FLEXDRIVER_PATH));
        // Cleared first, so no earlier script is left in the library. dlsym gives an untyped
        // address, so the cast must match the function the library exports.
        reinterpret_cast<FlexsimReset>(dlsym(library, "flexsimReset"))();
        const auto on = reinterpret_cast<FlexsimOn>(dlsym(library, "flexsimOn"));
        // The driver opens and the total report succeeds with a text; the end of day answers 1,
        // the failure this test is about.
        on("open", 100, nullptr, nullptr);
        on("totalreport", 0, u"TOTALRAPPORT\n", nullptr);
        on("endofday", 1, nullptr, nullptr);
        const auto log = std::make_shared<SettlementLogLines>();
        till.logger.AddSink(log);
        // The program-wide logger gets the same sink as the till's own, so a line is found
        // whichever of the two it was written to.
        Logger().AddSink(log);
        QVERIFY(QDir(till.database.folder()).mkpath(QStringLiteral("Bank")));
        QList<int> waits;
        till.onTerminalWait = [&](int milliseconds) { waits.append(milliseconds); };
        till.start();
        QVERIFY(dynamic_cast<TPointBankTerminal*>(till.terminalDriver()));
        till.addReceipt(1, 2, "100");
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        till.window->timMainTimer();
        // The program-wide logger outlives this test, so its sinks are removed again.
        Logger().ClearSinks();

        // Nobody was asked: the end of day's answer and the failure went to the log.
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // Called once: the failed end of day is not tried again.
        QCOMPARE(reinterpret_cast<FlexsimCount>(dlsym(library, "flexsimCount"))("endofday"), 1);
        QCOMPARE(waits, QList<int>{3000});
        QVERIFY2(log->has(QStringLiteral("not successful")), qPrintable(log->lines.join('\n')));
        QVERIFY(log->has(QStringLiteral("Could not reconcile the payment terminal")));
        // A failed end of day must not be followed by a line saying that it went well.
        QVERIFY(!log->has(QStringLiteral("Payment terminal reconciled")));
    }

    // Cash has to be counted by a person, so one cash payment in the period is enough to stop the
    // automatic run before anything is settled.
    void aCashPaymentStopsTheAutomaticRunAndLeavesTheNotice()
    {
        DemoTill till;
        till.start();
        till.addReceipt(1, 1, "50");
        till.clock.advanceSecs(5 * 3600 + 3); // 23:00:03
        till.window->timMainTimer();
        QCOMPARE(till.count("SELECT COUNT(*) FROM OPPGJOR"), 0);
        // The reason is stored as a notice for whoever opens the till next, since nobody is there
        // to be told.
        const db::Rows notice = till.database.connection().query(
            "SELECT ME_TITTEL, ME_TEKST FROM MELDING WHERE ME_VISNINGSVALG = 99");
        QCOMPARE(notice.size(), 1);
        QCOMPARE(notice.first("ME_TITTEL").toString(), QStringLiteral("Dagsoppgjør er ikke utført"));
        QVERIFY(
            notice.first("ME_TEKST")
                .toString()
                .contains(QStringLiteral("Cash Payments exists. Cannot perform automatic reconciliation")));
        // The window must be enabled after a run that was stopped, too, or the clerk could not
        // settle by hand.
        QVERIFY(till.window->isEnabled());
    }
};

// The test class has Q_OBJECT and is defined in this source, not in a header, so moc's output for
// it is included at the end, after the class is complete.
LUMORA_TEST_MAIN(TestDbTillSettlementProgram)
#include "tst_db_tillsettlementprogram.moc"
