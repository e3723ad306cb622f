/*
 * Drives the till's main window, TfrmMain, together with its data module on a real database, while
 * recorders stand in for devices, threads, programs and prompts. Till holds the setup: its
 * constructor prepares the database and the program folder, create() builds window and data
 * module, and DoAfterShow() performs the start. Ini text and rows that the start reads must
 * therefore be in place before that step. A test then triggers actions or buttons and compares the
 * recorders, the journal table and the widgets. Expected prompts are registered before the step
 * that raises them, and problems() is checked afterwards.
 */
#include "frame/actionhandlers/Unavailable.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/actions/StatusBar.h"
#include "frame/config/IniTemplate.h"
#include "frame/config/WorkingFolders.h"
#include "frame/data/ApiFacade.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/BackupJob.h"
#include "frame/fiscalsetup/SystemInformasjonDlg.h"
#include "frame/log/Logger.h"
#include "frame/login/CurrentUser.h"
#include "frame/login/LocalKeyboard.h"
#include "frame/login/SerialScanner.h"
#include "frame/login/UserAuthenticator.h"
#include "frame/mainwindow/CommandButtonPlacement.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/StoredUpgradeSignature.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/InstantMessageDisplay.h"
#include "frame/sidewindows/MainStatusBar.h"
#include "frame/ui/ExceptionHandler.h"
#include "support/AlwaysSignedPad.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace {

// Fiscal rules that allow quotes in every country but Sweden, and keep the settings row they were set up
// from.
class SwedishQuotelessRules final : public IFiscalRules
{
public:
    // The string belongs to the test and must outlive these rules. Because it lies outside the
    // window, it survives Till::restart(), and the test can read which country the latest rules
    // were set up with.
    explicit SwedishQuotelessRules(QString& country)
        : country_(country)
    {}
    void SetApi(IApiFacade*) override {}
    void SetShopIdentity(const QString&, const QString&, const QString&) override {}
    void SetHardware(IHardware*) override {}
    void SetCashLess(bool) override {}
    void SetUp(const ISettingsRow& settings) override
    {
        // Swedish() compares exactly, so the value is trimmed here; a padded "SE " would otherwise
        // count as another country and allow quotes.
        country_ = settings.Trimmed(QStringLiteral("IN_LA_ID"));
    }
    void CheckCanStartOrder() override {}
    // Until SetUp has run, the answer rests on whatever the test's string holds. An empty string
    // is not "SE", so quotes are allowed.
    bool QuotesAllowed() const override { return !Swedish(); }
    bool CountryRulesApply() const override { return true; }
    bool Swedish() const override { return country_ == QLatin1String("SE"); }
    bool IsGreenGateNeeded() const override { return false; }
    void CheckGreenGateAvailable(bool) override {}
    QString TaxSwedenPosId() const override { return {}; }
    QString TaxSwedenUnitId() const override { return {}; }

private:
    QString& country_;
};

// Records the sales screens asked for; none is made.
class RecordingSalesScreenHost final : public ISalesScreenHost
{
public:
    // Holds copies of the settings, so a test can still read them after the action that asked for
    // the sale has returned.
    QList<NewSalesScreen> created;
    QList<ISalesScreen*> SalesScreens() override { return {}; }
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override
    {
        created.append(settings);
        // The request is recorded but no screen comes back, and SalesScreens() stays empty. A test
        // with this host can check how a sale is asked for, while for the window no sale is open
        // afterwards.
        return nullptr;
    }
};

// Records the programs started; starts none.
class RecordingLauncher final : public IProgramLauncher
{
public:
    QStringList started;
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        // Program and arguments are joined with single spaces, so the borders between arguments
        // are lost: "kalk" with the arguments "--fast" and "a b" is recorded as "kalk --fast a b".
        // Expected values have to be written in that form.
        started.append((QStringList{program} + arguments).join(QLatin1Char(' ')));
        return true;
    }
    bool OpenAddress(const QString&) override { return true; }
    void ToggleDesktop() override {}
};

// Neither call reaches the operating system, so tests can press the shutdown button without taking
// down the machine they run on. Both answer false.
class CountingPower final : public PowerControl
{
public:
    int restarts = 0;
    bool ShutDownWindows() override { return false; }
    bool RestartWindows() override
    {
        ++restarts;
        return false;
    }
};

// Devices with a virtual receipt printer's window and a receipt printer that reports its state.
class TracingHardware final : public NoHardware
{
public:
    QStringList printed; // the virtual receipt printer's text box
    // Filled by whoever calls SetOnPrinterState. A test calls it directly to play a change of the
    // printer's state; it must check first that it is set, because calling an empty std::function
    // throws.
    std::function<void(const QString&)> onPrinterState;
    void SetOnPrinterState(std::function<void(const QString&)> onState) override
    {
        onPrinterState = std::move(onState);
    }
    std::function<void(const QString&)> VirtualReceiptPrinterText() override
    {
        // The returned function captures this object, so it may be called only while the hardware
        // exists. Each call adds one entry, which lets a test compare the texts one by one.
        return [this](const QString& text) { printed.append(text); };
    }
};

// A serial scanner whose codes the test queues; the main window binds its handler.
class QueuedScanner final : public ISerialScanner
{
public:
    Handler BarcodeScanned() const override { return handler; }
    void SetBarcodeScanned(Handler scanned) override
    {
        handler = std::move(scanned);
        // Every assignment counts, including an empty handler or the return of an earlier one. A
        // window that borrows the scanner and gives it back therefore raises the count by two.
        ++handlerChanges;
    }
    bool HasBarcodes() const override { return !codes.isEmpty(); }
    // Takes the code out of the queue, and needs a queue that is not empty: takeFirst() has no
    // answer for an empty list. Callers ask HasBarcodes() first.
    QString GetNextBarcode() override { return codes.takeFirst(); }
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}

    Handler handler;
    int handlerChanges = 0;
    QStringList codes;
};

class ScannerHardware final : public NoHardware
{
public:
    // Hands out a pointer to its own member; the caller must not delete it, and it is valid only
    // as long as this hardware.
    ISerialScanner* SerialScanner() override { return &scanner; }
    QueuedScanner scanner;
};

// A started browser engine whose windows record the pages they show.
class RecordingBrowserEngine final : public IBrowserEngine
{
public:
    class Window final : public IChromeBrowserFrm
    {
    public:
        // The windows write into the engine's list instead of one of their own, so the pages can
        // be read from the engine after a window has gone. The engine must outlive its windows.
        explicit Window(QStringList& shown)
            : shown_(shown)
        {}
        bool Execute(const QString&, const QString& address) override
        {
            shown_.append(address);
            return true;
        }

    private:
        QStringList& shown_;
    };

    // Reports a running engine from the beginning, so that a test which finds no page shown cannot
    // owe that to an engine still starting.
    bool Started() const override { return true; }
    std::unique_ptr<IChromeBrowserFrm> CreateChromeBrowserFrm(const ChromeBrowserOptions&,
                                                              const QRect&) override
    {
        return std::make_unique<Window>(shown);
    }
    void ExecuteWebBrowser(const ChromeBrowserOptions&, const QString&) override {}
    void Shutdown() override {}

    QStringList shown;
};

// A back office that is configured but has not answered yet.
class SilentBackOffice final : public IApiFacade, public IApiFacadeFactory
{
public:
    bool Available() const override { return false; }
    void StartCheckAvailable() override {}
    std::unique_ptr<IApiFacade> CreateApi(const ApiFacadeSettings&) override
    {
        // The class is its own factory: the object a test passes as the factory makes further
        // objects of the same kind, and each of them reports that it is not available.
        return std::make_unique<SilentBackOffice>();
    }
};

// The back office's authentication: every user name and password it is asked gets a new token.
class TokenIssuer final : public IUserAuthenticator
{
public:
    // The list belongs to the test and is shared by all issuers made with it. The window may ask
    // for a new authenticator at any time, and the numbering still goes on where the last one
    // stopped.
    explicit TokenIssuer(QStringList& asked)
        : asked_(asked)
    {}
    AuthenticateUserResult AuthenticateUser(const QString& Username, const QString&) override
    {
        // The name is added before the token is built, so the numbers start at 1: the first
        // request returns "fornyet-1", the second "fornyet-2". The password is ignored and the
        // employee is 11 for every name.
        asked_.append(Username);
        return {true, QStringLiteral("11"), QStringLiteral("fornyet-%1").arg(asked_.size()), QString()};
    }

private:
    QStringList& asked_;
};

// A back office that answers, for a shop with a back-office address.
class AnsweringApi final : public IApiFacade
{
public:
    bool Available() const override { return true; }
    void StartCheckAvailable() override {}
};

class AnsweringApiFactory final : public IApiFacadeFactory
{
public:
    std::unique_ptr<IApiFacade> CreateApi(const ApiFacadeSettings&) override
    {
        return std::make_unique<AnsweringApi>();
    }
};

// Starts no thread, but keeps what the upload and back-office API threads would be given.
class KeptApiThreadHandlers final : public IWorkerThreads
{
public:
    // Notes the interval and the till, and returns null because no thread is started. The till is
    // copied, since the reference need not stay valid after the call.
    IWorkerThread* StartUploadThread(TThreadList&, const db::DataLink&, int checkSeconds, IApiFacade&,
                                     const UploadThreadTill& till, const ThreadDoneHandler&) override
    {
        uploadCheckSeconds = checkSeconds;
        uploadTill = till;
        return nullptr;
    }
    IWorkerThread* StartApiThread(TThreadList&, const db::DataLink&, int checkSeconds, IApiFacade&,
                                  const ThreadDoneHandler&,
                                  const ClickAndCollectHandler& onClickAndCollectInfo) override
    {
        apiCheckSeconds = checkSeconds;
        // Keeping a copy of the handler lets a test call it later, as the thread would when it has
        // counted the waiting orders.
        clickAndCollectInfo = onClickAndCollectInfo;
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink&, const ThreadDoneHandler&,
                                                           TThreadList&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateClockOutChecker(const db::DataLink&, const QTime&,
                                                            const ThreadDoneHandler&, TThreadList&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateCurrencyUpdate(const QString&, const ThreadDoneHandler&,
                                                           TThreadList&, const db::DataLink&) override
    {
        return nullptr;
    }

    int apiCheckSeconds = 0;
    ClickAndCollectHandler clickAndCollectInfo;
    // Stays empty until an upload thread is asked for. The upload test reads it with value_or(0),
    // so 0 in its data rows means that no thread was started.
    std::optional<int> uploadCheckSeconds;
    UploadThreadTill uploadTill;
};

class CountingSound final : public INewOrderSound
{
public:
    int played = 0;
    void Play() override { ++played; }
};

// A purse-card window whose reader never holds a card; it records how it was stopped.
class RecordingSagioKort final : public ISagioKort, private ISagio
{
public:
    // The steps go to a list owned by the test, because the last of them are written while the
    // main window is being destroyed and are read after this object has gone.
    explicit RecordingSagioKort(QStringList& steps)
        : steps_(steps)
    {}
    // The reader is this same object. ISagio is a private base, so outside code reaches Busy(),
    // SetSuspended() and the other reader calls only through this reference.
    ISagio& ASagio() override { return *this; }
    int Sagio1Port() const override { return 1; }
    int Sagio2Port() const override { return 0; }
    bool OnlyOneSagio() const override { return true; }
    // No amount, as opposed to an amount of zero: there is no card on the reader.
    std::optional<Money> GetRefillableAmount() override { return std::nullopt; }
    void StopTimer() override { steps_.append(QStringLiteral("timer off")); }
    void CloseWindow() override { steps_.append(QStringLiteral("closed")); }

private:
    bool Busy() const override { return false; }
    bool Available() const override { return true; }
    void SetSuspended(bool suspended) override
    {
        steps_.append(suspended ? QStringLiteral("suspended") : QStringLiteral("resumed"));
    }
    TSagioGetCardInfoResponse GetCardInformation() override { return {}; }
    void Close() override {}

    QStringList& steps_;
};

class RecordingSagioFactory final : public ISagioKortFactory
{
public:
    // The factory passes its list on to the windows it makes, so "created" and the later steps
    // stand in one list in the order in which they happened.
    explicit RecordingSagioFactory(QStringList& steps)
        : steps_(steps)
    {}
    std::unique_ptr<ISagioKort> Create(QWidget*) override
    {
        steps_.append(QStringLiteral("created"));
        return std::make_unique<RecordingSagioKort>(steps_);
    }

private:
    QStringList& steps_;
};

// The fetch window of parked sales as far as the main window lends it: it opens the sale of the parked
// receipt's clerk Kari and hides "Hent parkert" when none is left.
class ContextFetchWindow final : public IParkedSalesWindow
{
public:
    // Takes a function instead of a finished context. The context is thus asked for when Execute()
    // runs and not already when the window is made.
    explicit ContextFetchWindow(std::function<SalesScreenContext()> context)
        : context_(std::move(context))
    {}
    void Execute() override
    {
        const SalesScreenContext context = context_();
        // Opens the sale without a new order number and for employee 7. The test's parked row
        // carries the same employee, and the test expects that id in the settings of the sale.
        context.newOrderWithoutNumber(QStringLiteral("7"), QStringLiteral("Kari"));
        context.setUnParkVisible(false);
    }

private:
    std::function<SalesScreenContext()> context_;
};

// A till in a fresh program folder on a fresh shop database of the engine under test.
struct Till
{
    explicit Till(const QByteArray& ini = {})
    {
        // The till's database as it stands after its first start; the start then finds nothing to upgrade.
        upgradeToProgramSchema(database);
        // The window takes its program folder from this setting, which is shared by the whole test
        // program. It points at the database's own folder, so the ini file, the data link file and
        // the working folders of one test stay apart from those of the next.
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        // Without text no ini file is made, and create() then meets a first start and writes the
        // template. With text, the file has to exist before create(), because the window reads its
        // configuration when it is made.
        if (!ini.isEmpty()) {
            QFile file(QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini")));
            if (file.open(QIODevice::WriteOnly))
                file.write(ini);
        }
    }
    ~Till()
    {
        // The window goes first, because it holds a pointer to the data module. Left to the order
        // of the members, the data module would be destroyed before the window. The folder is
        // cleared last so that no later test inherits it.
        window.reset();
        dataModule.reset();
        ProgramFolder::setPath({});
    }

    void create(const StartOptions& options = {})
    {
        MainWindowParts parts;
        parts.prompter = &prompter;
        parts.logger = &logger;
        parts.power = std::make_unique<CountingPower>();
        // Counting instead of ending anything keeps the test program alive after the window has
        // asked to stop, so the test can still look at the journal and the widgets.
        parts.terminate = [this] { ++terminations; };
        parts.restartProgram = [this] { ++restarts; };
        // Returns at once, so the pauses a start would make cost the tests no time and let no
        // events in.
        parts.pauseWithEvents = [](int) {};
        parts.shopInShopPayment = [this](qint64 orderNumber) { shopInShopPayments.append(orderNumber); };
        auto host = std::make_unique<RecordingSalesScreenHost>();
        // The plain pointer has to be taken before the move, after which host is empty. The
        // window's parts own the recorder. Each create() makes a new one, so after restart() the
        // list holds only what was asked for since then.
        salesScreens = host.get();
        parts.salesScreenHost = std::move(host);
        auto programs = std::make_unique<RecordingLauncher>();
        launcher = programs.get();
        parts.launcher = std::move(programs);
        // Runs after the defaults are in place, so it can replace any of them; a test that takes
        // out the sales screen host must also clear salesScreens. It runs again at every create().
        // A function that hands over one object by plain pointer therefore serves a single
        // create() and must not be combined with restart(), which would give the same object to a
        // second owner.
        if (customise)
            customise(parts);
        // The window comes first because the data module is built from its configuration and its
        // log. SetDataModule() then ties the two together, and only after that may DoAfterShow()
        // run.
        window = std::make_unique<TfrmMain>(std::move(parts));
        window->SetStartOptions(options);
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [this] { ++terminations; });
        window->SetDataModule(dataModule.get());
    }
    // Tests that need to change something between building and starting, such as the back-office
    // factory of the data module, call create() and DoAfterShow() themselves instead.
    void start(const StartOptions& options = {})
    {
        create(options);
        window->DoAfterShow();
    }

    // Reads the journal table anew at each call and returns one string per entry, oldest first:
    // the event's type number, a space and its remark, as in "15 Start". The query uses the test's
    // own connection, so it works whatever state the window is in.
    QStringList journal()
    {
        QStringList events;
        const db::Rows rows = database.connection().query(
            QStringLiteral("SELECT LO_LT_ID, LO_MERKNADER FROM LOGG ORDER BY LO_ID"));
        for (int row = 0; row < rows.size(); ++row)
            events.append(QStringLiteral("%1 %2")
                              .arg(rows.value(row, QStringLiteral("LO_LT_ID")).toInt())
                              .arg(rows.value(row, QStringLiteral("LO_MERKNADER")).toString()));
        return events;
    }
    QString file(const QString& name) const { return QDir(database.folder()).filePath(name); }
    // Returns null for an unknown name, unlike child(), which stops the program.
    QAction* action(const QString& name) const { return window->findChild<QAction*>(name); }
    // Ends the test program when the control is missing or is not of the type asked for, so
    // callers can use the result without a check. An explicit type is needed only where more than
    // a plain QWidget is wanted.
    template <class Widget = QWidget> Widget* child(const QString& name) const
    {
        auto* found = window->findChild<Widget*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Shown at that size, so the panels are placed as on the till's screen.
    void show(const QSize& size)
    {
        window->resize(size);
        window->show();
        // Inside this helper a failed QVERIFY marks the test as failed but returns only from
        // show(); the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), HangGuardMs));
        // Resizing and showing leave events in the queue. They are worked off here so that
        // positions read next are the final ones.
        QCoreApplication::processEvents();
    }
    // Employees of the shop's department "12"; the next start shows them.
    void seedClerks(const QStringList& names)
    {
        db::Connection& connection = database.connection();
        // Both values are needed: the clerk buttons show employees of the shop's own department,
        // and a sale is refused without an organisation number.
        connection.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_ORGNR = ?"),
                        {QStringLiteral("12"), QStringLiteral("987654321")});
        // The ids follow the order of the list, E1 for the first name, E2 for the second. They
        // start at E1 again on every call, so one database takes one call.
        for (int index = 0; index < names.size(); ++index)
            connection.exec(
                QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
                {QStringLiteral("E%1").arg(index + 1), names[index], QStringLiteral("12")});
    }
    // Builds a new window and data module on the same database and folder, so rows and ini text
    // written since the last start take effect. Pointers to the old window's controls are invalid
    // afterwards. The window is shown before DoAfterShow(), and earlier start options are not
    // repeated.
    void restart()
    {
        window.reset();
        dataModule.reset();
        create();
        show(QSize(1024, 768));
        window->DoAfterShow();
    }
    void setCountryAndCurrency(const QString& country, const QString& currency)
    {
        // Changes only the stored row. The fiscal rules are set up from it during a start, so a
        // test follows this with restart().
        database.connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_LA_ID = ?, IN_VU_ID = ?"),
                                   {country, currency});
    }
    MainStatusBar* statusBar() const { return child<MainStatusBar>(QStringLiteral("sbMain")); }
    void setOrganisationNumber(const QVariant& number)
    {
        // An invalid QVariant stores NULL, which is how tests remove the number.
        database.connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_ORGNR = ?"), {number});
        // The data module keeps the settings row it has already read. Closing and opening its
        // query makes it read the changed row, so this needs a data module that exists: call it
        // after create().
        dataModule->aqryInnstillinger().Close();
        dataModule->aqryInnstillinger().Open();
    }

    // Declared first and so destroyed last. The window and the data module use the database, the
    // prompter and the logger until the end, and all three outlive them here.
    TestDatabase database;
    ScriptedPrompter prompter;
    TLogger logger;
    // Puts in the parts a test needs before the window is made.
    std::function<void(MainWindowParts&)> customise;
    int terminations = 0;
    int restarts = 0;
    QList<qint64> shopInShopPayments;
    // Both recorder pointers are null until create() has run, and they refer to objects that the
    // window's parts own.
    RecordingSalesScreenHost* salesScreens = nullptr;
    RecordingLauncher* launcher = nullptr;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;
};

// What one start adds to the journal, in the form Till::journal() returns it.
const QString startEvent = QStringLiteral("15 Start");

// Puts a [Database] section with the server check switched off in front of the text. The extra
// text has to open with a section line of its own, otherwise its keys would belong to [Database].
// An empty text gives just this section.
QByteArray iniWith(const QByteArray& extra)
{
    return "[Database]\r\nSkipSQLServerRunningTest=1\r\n" + extra;
}

// As typed on the keyboard: spontaneous key presses, each its own event with its own time stamp.
void typeUnlockSequence(QWidget& window)
{
    // All presses are kept until the function ends, so no two share an address. If each were freed
    // at once, the next could be placed at the same spot in memory.
    std::vector<std::unique_ptr<QKeyEvent>> typed;
    // For capital letters the character code equals the Qt key code, so the byte serves both as
    // the key and as the typed text.
    for (const char key : QByteArrayLiteral("ZWTKMBLX")) {
        auto& press = typed.emplace_back(std::make_unique<QKeyEvent>(
            QEvent::KeyPress, int(key), Qt::NoModifier, QString(QLatin1Char(key))));
        // The size is read after the press was added, so the eight time stamps run from 1 to 8 and
        // no two are equal.
        press->setTimestamp(typed.size());
        QSpontaneKeyEvent::setSpontaneous(press.get());
        qApp->notify(&window, press.get()); // sendEvent would clear the spontaneous flag
    }
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Moves the standard locations of Qt to test folders, so the tests do not read or change the
    // settings and data of the user who runs them.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aFirstStartWritesTheIniTemplateAndTheFolders()
    {
        Till till;
        // No ini text is given, so the folder has no ini file when the window is made, and
        // create() alone must write the file and the folders.
        till.create();
        QFile ini(till.file(QStringLiteral("LumoraPOS.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a changed line end or encoding fails as well.
        QCOMPARE(ini.readAll(), IniTemplate::bytes());
        for (const QString& folder : WorkingFolders::names())
            QVERIFY2(QFileInfo(till.file(folder)).isDir(), qPrintable(folder));
        // Read from the running window, which shows that the template just written is already in
        // force during the first start.
        QCOMPARE(till.window->Settings().MaxParkCount, 3);
    }

    // The constructor of Till has already brought the schema up to date, so the start has nothing
    // to upgrade: one journal entry, version 285 and no request to stop.
    void doAfterShowConnectsAndJournalsTheStart()
    {
        Till till;
        till.start();
        QCOMPARE(till.journal(), QStringList{startEvent});
        QCOMPARE(till.database.connection()
                     .query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER"))
                     .first(QStringLiteral("IN_DBVERSION"))
                     .toInt(),
                 285);
        QCOMPARE(till.terminations, 0);
        QVERIFY(till.window->findChild<QWidget*>(QStringLiteral("pnlRight"))->isEnabled());
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("timMain"))->isActive());
        // This timer exists but does not run after a plain start, in contrast to timMain.
        QVERIFY(!till.window->findChild<QTimer*>(QStringLiteral("timAutoNewOrder"))->isActive());
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("fAutoLogoutTimer"))); // the template's 0
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aNormalCloseJournalsTheQuit()
    {
        Till till;
        till.start();
        // The spy has to be connected before close(), because the signal is sent during that call.
        QSignalSpy closed(till.window.get(), &TfrmMain::Closed);
        till.window->show();
        QVERIFY(till.window->close());
        QCOMPARE(closed.size(), 1);
        // The quit has type 16 and its own text. A restart also writes type 16, so only the text
        // tells the two apart.
        QCOMPARE(till.journal(), (QStringList{startEvent, QStringLiteral("16 AVSLUTT")}));
    }

    void aParkedReceiptKeepsTheWindowOpen()
    {
        Till till;
        till.start();
        // The row is added after the start, so the refusal comes from looking at the table when
        // the window is closed and not from something noted earlier.
        till.database.connection().exec(
            QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_AN_ID, POR_BINOBJEKT) "
                           "VALUES (1, 'memOrdre', '1', ?)"),
            {QByteArray("parkert")});
        till.prompter.expectMessage(QStringLiteral("Du må først avslutte alle salg (også parkerte)"));
        till.window->show();
        QVERIFY(!till.window->close());
        // The flag stays set although the window remains open, and the journal gets no quit entry.
        QVERIFY(till.window->AppIsTerminating());
        QCOMPARE(till.journal(), QStringList{startEvent});
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void hentParkertRunsTheFetchWindowOnASaleWithoutANewNumber()
    {
        Till till("[General]\r\nMaxParkCount=1\r\n");
        // Inserted before the start, which is when the window finds the parked receipt and shows
        // the fetch action.
        till.database.connection().exec(
            QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_AN_ID, POR_BINOBJEKT) "
                           "VALUES (1, 'memOrdre', '7', ?)"),
            {QByteArray("parkert")});
        till.customise = [](MainWindowParts& parts) {
            parts.parkedSalesWindow = [](std::function<SalesScreenContext()> context) {
                return std::make_unique<ContextFetchWindow>(std::move(context));
            };
        };
        till.start();
        // Without this number the sale would be refused with a message before the host was asked
        // for a screen.
        till.setOrganisationNumber(QStringLiteral("987654321"));
        QVERIFY(till.action(QStringLiteral("actiUnPark"))->isVisible());

        till.action(QStringLiteral("actiUnPark"))->trigger();

        QCOMPARE(till.salesScreens->created.size(), 1);
        const NewSalesScreen& sale = till.salesScreens->created.first();
        QCOMPARE(sale.defaultAnId, QStringLiteral("7"));
        // Set because the sale was opened through newOrderWithoutNumber. The ordinary sale action
        // leaves this flag false.
        QVERIFY(sale.doNotAssignOrderNo);
        QVERIFY(!sale.hidden);
        // The row is still in the table, so it is the call of setUnParkVisible(false) that hid the
        // action, not a new count.
        QVERIFY(!till.action(QStringLiteral("actiUnPark"))->isVisible());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theSaleActionOpensASaleOnlyWithAnOrganisationNumber_data()
    {
        QTest::addColumn<QVariant>("organisationNumber");
        QTest::addColumn<bool>("opens");
        QTest::newRow("none") << QVariant() << false;
        // A number of blanks alone counts as missing, just as NULL does.
        QTest::newRow("blank") << QVariant(QStringLiteral("   ")) << false;
        QTest::newRow("set") << QVariant(QStringLiteral("987654321")) << true;
    }
    void theSaleActionOpensASaleOnlyWithAnOrganisationNumber()
    {
        QFETCH(QVariant, organisationNumber);
        QFETCH(bool, opens);
        Till till;
        till.start();
        // Comes after the start because it makes the open settings query of the data module read
        // the row again.
        till.setOrganisationNumber(organisationNumber);
        if (!opens)
            till.prompter.expectMessage(QStringLiteral("Organisasjonsnummer mangler"));
        till.action(QStringLiteral("actiEkspedere"))->trigger();
        // The refused rows check both sides: the message was shown and no screen was asked for.
        QCOMPARE(till.salesScreens->created.size(), opens ? 1 : 0);
        if (opens) {
            const NewSalesScreen& screen = till.salesScreens->created.first();
            QVERIFY(screen.name.startsWith(QLatin1Char('A')));
            QVERIFY(!screen.hidden);
            QVERIFY(!screen.doNotAssignOrderNo);
        }
        QCOMPARE(till.terminations, 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theIniSwitchesShowAndEnableTheActions_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("sale by default") << iniWith({}) << QStringLiteral("actiEkspedere") << true << true;
        // The switched-off sale stays in view and is only greyed, while the switched-off browser
        // disappears altogether.
        QTest::newRow("sale switched off")
            << iniWith("[General]\r\nEnableSale=0\r\n") << QStringLiteral("actiEkspedere") << true << false;
        QTest::newRow("browser hidden by default")
            << iniWith({}) << QStringLiteral("actiWebBrowser") << false << false; // Qt greys what is hidden
        QTest::newRow("browser switched on")
            << iniWith("[WebBrowser]\r\nEnabled=1\r\n") << QStringLiteral("actiWebBrowser") << true << true;
    }
    void theIniSwitchesShowAndEnableTheActions()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, action);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        Till till(ini);
        // The window is made but not started, so the switches must already be applied from the ini
        // file at this point.
        till.create();
        QAction* found = till.action(action);
        QVERIFY(found);
        QCOMPARE(found->isVisible(), visible);
        QCOMPARE(found->isEnabled(), enabled);
    }

    void aDisabledSaleActionOpensNoSale()
    {
        Till till(iniWith("[General]\r\nEnableSale=0\r\n"));
        till.start();
        // With the number in place, a missing sale can only come from the switch.
        till.setOrganisationNumber(QStringLiteral("987654321"));
        // QAction::trigger() does nothing on a disabled action, so no prompt is expected here
        // either.
        till.action(QStringLiteral("actiEkspedere"))->trigger();
        QVERIFY(till.salesScreens->created.isEmpty());
    }

    void stockCountModeSwitchesTheSaleOff()
    {
        Till till;
        till.create();
        const QLabel* notice = till.window->findChild<QLabel*>(QStringLiteral("lblInventoryControl"));
        till.window->SetInventoryControlMode(1);
        QVERIFY(!till.action(QStringLiteral("actiEkspedere"))->isEnabled());
        // The window is never shown in this test. isHidden() reports whether the control itself
        // was hidden, whereas isVisible() would be false for every control in a window that is not
        // on screen.
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(), QStringLiteral("VARETELLING PÅGÅR"));
        till.window->SetInventoryControlMode(0);
        QVERIFY(till.action(QStringLiteral("actiEkspedere"))->isEnabled());
        QVERIFY(notice->isHidden());
    }

    void aStockCountWhoseSettingsCannotBeReadAgainLeavesTheSettingsRowOpen()
    {
        Till till;
        till.start();
        till.setOrganisationNumber(QStringLiteral("987654321"));
        db::Connection& connection = till.database.connection();
        // Renaming the table makes the next read of the settings fail while the data module still
        // holds the row it read before. The number was set earlier, since setting it needs the
        // table.
        connection.execBatch(QStringLiteral("ALTER TABLE INNSTILLINGER RENAME TO INNSTILLINGER_BORTE"));
        till.prompter.expectMessage(UnavailableFunctionText()); // the stock count's stand-in
        QString shown;
        // The callback runs while the modal window is open inside trigger(). It keeps the message,
        // and closes the window so that trigger() can return.
        ModalDriver::onNextModal([&](QWidget* window) {
            if (auto* error = qobject_cast<TfraExceptionHandler*>(window))
                shown = error->Message();
            window->close();
        });
        till.action(QStringLiteral("actiVaretelling"))->trigger();
        // Renamed back before any check, because a failed QVERIFY would leave at once and the sale
        // below needs the table.
        connection.execBatch(QStringLiteral("ALTER TABLE INNSTILLINGER_BORTE RENAME TO INNSTILLINGER"));
        // Only the table name is looked for, and without regard to case, because the wording and
        // the spelling of names differ between database engines.
        QVERIFY2(shown.contains(QStringLiteral("innstillinger"), Qt::CaseInsensitive), qPrintable(shown));

        // The sale asks for the organisation number. That it opens without a message shows the
        // data module still has a settings row to read.
        till.action(QStringLiteral("actiEkspedere"))->trigger();
        QCOMPARE(till.salesScreens->created.size(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aFirstStartOnAServerWithoutTheShopDatabaseOffersToMakeIt_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("made") << true;
        QTest::newRow("refused") << false;
    }
    void aFirstStartOnAServerWithoutTheShopDatabaseOffersToMakeIt()
    {
        QFETCH(bool, answer);
        Till till;
        db::DataLink link = till.database.dataLink();
        QString database;
        QString server;
        // With SQLite the database is a file and the server is this machine. Otherwise the new
        // database lies beside the test's own on the same server, and the process id in its name
        // keeps runs at the same time apart.
        if (link.engine() == db::Engine::SQLite) {
            database = till.file(QStringLiteral("Ny.db"));
            server = QSysInfo::machineHostName();
            link = db::DataLink::sqlite(database);
        } else {
            database = QStringLiteral("lumora_first_%1").arg(QCoreApplication::applicationPid());
            server = link.value(QStringLiteral("Data Source"));
            link.setValue(QStringLiteral("Initial Catalog"), database);
        }
        // Replaces the data link file that the constructor of Till wrote, so the start looks for a
        // database that does not exist yet.
        link.write(till.file(QStringLiteral("LumoraPOS.UDL")));
        // Runs on every way out, including a failed check. It was declared after till and so runs
        // before till is destroyed, while the connection is still there. FORCE ends sessions that
        // the window may still have open, which would otherwise block the drop.
        const auto dropDatabase = qScopeGuard([&] {
            if (link.engine() == db::Engine::PostgreSQL)
                till.database.connection().execBatch(
                    QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
        });
        till.prompter.expectQuestion(
            QStringLiteral("Vil du opprette en ny database (%1) på server %2 ?").arg(database, server),
            answer);
        if (!answer) {
            // A refusal leaves the start through EAbort, so nothing after the question is carried
            // out. The failing connection below shows that no database was made.
            QVERIFY_THROWS_EXCEPTION(EAbort, till.start());
            QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, db::Connection{link});
            return;
        }
        QVERIFY_THROWS_NO_EXCEPTION(till.start());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(till.terminations, 0);
        QVERIFY(till.child(QStringLiteral("pnlRight"))->isEnabled());
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("timMain"))->isActive());
        // Window and data module let go of the new database first. The checks then use a
        // connection of their own and see what was really stored.
        till.window.reset();
        till.dataModule.reset();
        db::Connection made(link);
        QCOMPARE(made.query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER"))
                     .first(QStringLiteral("IN_DBVERSION"))
                     .toInt(),
                 285);
        QCOMPARE(
            made.query(QStringLiteral("SELECT LO_MERKNADER FROM LOGG")).first(QStringLiteral("LO_MERKNADER")),
            QVariant(QStringLiteral("Start")));
    }

    void aCommandButtonStartsItsProgramWithItsArguments()
    {
        // The quotes in the ini line keep "a b" together as one argument. They do not reach the
        // program, and the recorder joins with spaces, so the expected text shows neither quotes
        // nor borders.
        Till till(iniWith("[Cmd]\r\nCmd2Caption=Kalkulator\r\nCmd2=kalk --fast \"a b\"\r\n"));
        till.start();
        QAction* button = till.action(QStringLiteral("actiCmd2"));
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Kalkulator"));
        button->trigger();
        QCOMPARE(till.launcher->started, QStringList{QStringLiteral("kalk --fast a b")});
    }

    void theReachabilityPanelHasAFlagPerWatchedAddress()
    {
        Till till(iniWith("[Ping]\r\nEnabled=1\r\nAddresses=10.0.0.1,10.0.0.2,10.0.0.3\r\n"));
        till.create();
        // The expected width comes from the same function for three addresses, so the test follows
        // a change of the flag's size and fails only when the count is wrong.
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("sbMainPanel3"))->width(),
                 StatusBarTexts::ReachabilityPanelWidth(3));
    }

    void aShopInShopOrderNumberStartsItsPayment()
    {
        Till till;
        till.create();
        // Post() only queues the number for the window. Nothing is delivered before the next
        // statement, which sends the waiting events of this one type to this one window and leaves
        // the rest in the queue.
        ShopInShopOrderReceiver::Post(till.window.get(), 4711);
        QCoreApplication::sendPostedEvents(till.window.get(), ShopInShopOrderEvent::Type);
        QCOMPARE(till.shopInShopPayments, QList<qint64>{4711});
    }

    void theShutDownButtonClosesOrRestartsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("asksForRestart");
        QTest::addColumn<int>("closes");
        QTest::addColumn<int>("restarts");
        QTest::newRow("close") << iniWith({}) << false << 1 << 0;
        // With this switch the button asks first and then starts the program again: the restart
        // counter goes to 1 and the window sends no Closed signal. Without the switch it is the
        // other way round, and no question is asked.
        QTest::newRow("restart") << iniWith("[General]\r\nShutdownWindowsOnExit=1\r\n") << true << 0 << 1;
    }
    void theShutDownButtonClosesOrRestartsTheProgram()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, asksForRestart);
        QFETCH(int, closes);
        QFETCH(int, restarts);
        Till till(ini);
        till.start();
        if (asksForRestart)
            till.prompter.expectQuestion(QStringLiteral("Vil du starte LumoraPOS på nytt?"), true);
        // Connected before the action, since closing happens inside trigger().
        QSignalSpy closed(till.window.get(), &TfrmMain::Closed);
        till.window->show();
        till.action(QStringLiteral("actiShutdownWindows"))->trigger();
        QCOMPARE(closed.size(), closes);
        QCOMPARE(till.restarts, restarts);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theUnlockSequenceSwitchesTheLockedKeyboardOnWhileTheWindowLives()
    {
        Till till;
        till.start();
        till.window->show();
        LocalKeyboard::setEnabled(false);
        typeUnlockSequence(*till.window);
        // Only noted here and checked after the keyboard is switched on again. A failed QVERIFY
        // returns at once, and the keyboard switch is shared by the whole program, so a locked
        // keyboard would be left to the tests that follow.
        const bool unlocked = LocalKeyboard::enabled();
        const QStringList journal = till.journal();
        QVERIFY(till.window->close());
        LocalKeyboard::setEnabled(false);
        // The closed window still exists as an object, so the same keys can be sent to it; by now
        // they must have no effect.
        typeUnlockSequence(*till.window);
        const bool unlockedAfterClose = LocalKeyboard::enabled();
        LocalKeyboard::setEnabled(true);
        QVERIFY(unlocked);
        QVERIFY(journal.last().endsWith(QStringLiteral("Lokalt tastatur låst opp med tastesekvens")));
        QVERIFY(!unlockedAfterClose);
    }

    void aRestartJournalsItAndStartsTheProgramAgain()
    {
        Till till;
        till.start();
        till.window->AppRestart();
        // A restart is journalled with the same type number as a quit but with the text RESTART.
        QCOMPARE(till.journal(), (QStringList{startEvent, QStringLiteral("16 RESTART")}));
        // Both counters go up: the program is asked to start again and this run is asked to end.
        // The hooks only count, so the test goes on.
        QCOMPARE(till.restarts, 1);
        QCOMPARE(till.terminations, 1);
    }

    void getIdTakesTheSeriesNextNumber()
    {
        Till till;
        till.start();
        const qint64 first = till.window->GetID(QStringLiteral("TEST_SERIES"));
        // The start value of a new series is left open; only the step from one call to the next is
        // fixed.
        QVERIFY(first > 0);
        QCOMPARE(till.window->GetID(QStringLiteral("TEST_SERIES")), first + 1);
    }

    void resetDbAsksThenKeepsACopyAndEmptiesTheDatabase_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // Yes leaves one copy, an empty journal and one request to stop. No leaves everything as after
    // a plain start, with no copy and the start event in the journal.
    void resetDbAsksThenKeepsACopyAndEmptiesTheDatabase()
    {
        QFETCH(bool, answer);
        Till till;
        // Both expectations are registered before start(), because the question comes up within
        // DoAfterShow(). The closing message belongs only to the row that answers yes.
        till.prompter.expectQuestion(QStringLiteral("Skal alle data (bonger osv.) slettes?"), answer);
        if (answer)
            till.prompter.expectMessage(QStringLiteral("Databasen er nullstilt. Start LumoraPOS på nytt."));
        StartOptions options;
        options.ResetDB = true;
        till.start(options);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The file name of the copy varies, so it is searched by the fixed part in its middle. The
        // folder belongs to this test, so copies from other tests cannot be counted.
        const QStringList copies =
            QDir(till.database.folder()).entryList({QStringLiteral("*_resetdb_*.bak")}, QDir::Files);
        QCOMPARE(till.terminations, answer ? 1 : 0);
        QCOMPARE(copies.size(), answer ? 1 : 0);
        QCOMPARE(till.journal(), answer ? QStringList() : QStringList{startEvent});
        if (answer)
            QVERIFY(QFileInfo(till.file(copies.first())).size() > 0);
    }

    void removeFilesDeletesTextFilesOlderThanAYear()
    {
        Till till;
        till.create();
        const QString old = till.file(QStringLiteral("Receipt/3/765.txt"));
        const QString recent = till.file(QStringLiteral("Receipt/3/766.txt"));
        // Each file is closed at the end of its round, which also writes its content. The old one
        // is opened again below to change its time.
        for (const QString& path : {old, recent}) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kvittering");
        }
        QFile oldFile(old);
        // setFileTime() works only on an open file, and the date is set after the content, since
        // writing would renew it.
        QVERIFY(oldFile.open(QIODevice::ReadWrite));
        // 400 days is past a year whether or not it holds a leap day, while the other file keeps
        // the present time. Only the age tells the two apart.
        QVERIFY(oldFile.setFileTime(QDateTime::currentDateTime().addDays(-400),
                                    QFileDevice::FileModificationTime));
        oldFile.close();
        till.prompter.expectQuestion(
            QStringLiteral("Vil du slette gamle bong filer osv. som er eldre enn 1 år?)"), true);
        StartOptions options;
        options.RemoveFiles = true;
        // The options are given to a window that already exists. They replace those that create()
        // set, and they count because DoAfterShow() has not run yet.
        till.window->SetStartOptions(options);
        till.window->DoAfterShow();
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void backupLoadCreatesTheJobOnce()
    {
        QTemporaryDir backups;
        // Load=1 asks the start for one job. The path is encoded the way the file system names
        // files, so it can stand in the ini text as bytes.
        Till till(iniWith("[Backup]\r\nLoad=1\r\nBackupPath=" + QFile::encodeName(backups.path()) +
                          "\r\nStartTime=230000\r\n"));
        till.start();
        const QList<db::BackupJob> jobs =
            db::BackupJobStore(till.file(QStringLiteral("BackupJobs.json"))).jobs();
        QCOMPARE(jobs.size(), 1);
        QVERIFY(jobs.first().name.startsWith(QStringLiteral("Sikkerhetskopi av LumoraPOS database ")));
        // The switch is back at 0, so the next start does not create the job a second time. The
        // default of -1 would tell a removed key from a stored 0.
        QCOMPARE(
            till.window->Configuration().ReadInteger(QStringLiteral("Backup"), QStringLiteral("Load"), -1),
            0);
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("timBackup"))->isActive());
    }

    // The till is still of use for cash sales; the next card payment tries the terminal again.
    void aBankTerminalThatDoesNotOpenIsToldAndTheTillStarts()
    {
        class ClosedTerminal final : public NoHardware
        {
        public:
            int OpenBankTerminal() override { return 3; }
        };
        Till till;
        // The parts are put together by hand instead of through create(). The pointers
        // salesScreens and launcher therefore stay null in this test.
        MainWindowParts parts;
        parts.hardware = std::make_unique<ClosedTerminal>();
        parts.prompter = &till.prompter;
        parts.logger = &till.logger;
        parts.terminate = [&] { ++till.terminations; };
        parts.pauseWithEvents = [](int) {};
        till.window = std::make_unique<TfrmMain>(std::move(parts));
        till.dataModule = std::make_unique<TdmMainForm>(till.window->Configuration(), till.prompter,
                                                        till.window->Log(), till.database.folder());
        till.window->SetDataModule(till.dataModule.get());
        // The code in the text is the 3 that the terminal returned.
        till.prompter.expectMessage(QStringLiteral("Klarte ikke å åpne bankterminalen. Feilkode 3"));
        till.window->DoAfterShow();
        QCOMPARE(till.terminations, 0);
        QVERIFY(till.window->findChild<QWidget*>(QStringLiteral("pnlRight"))->isEnabled());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aSmallWindowMovesTheSecondRowOfGroupsToTheSecondPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("secondPage");
        // 1024 by 768 is the smallest size with both rows on one page. One pixel less in either
        // direction is enough to move the second row.
        QTest::newRow("1024 x 768") << QSize(1024, 768) << false;
        QTest::newRow("1023 wide") << QSize(1023, 768) << true;
        QTest::newRow("767 high") << QSize(1024, 767) << true;
    }
    void aSmallWindowMovesTheSecondRowOfGroupsToTheSecondPage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, secondPage);
        Till till;
        till.create();
        // Starts out large, so the rows below test a window that changes its size and not one that
        // was small from the beginning.
        till.show(QSize(1280, 1024));
        till.window->DoAfterShow();
        auto* groups = till.child<QTabWidget>(QStringLiteral("pcFunctionGroups"));
        // The second page is chosen beforehand; the index of 0 checked below then shows that the
        // change of size returned to the first page.
        groups->setCurrentIndex(1);
        till.show(size);
        QCOMPARE(till.child(QStringLiteral("pnlSecondRow"))->parentWidget()->objectName(),
                 secondPage ? QStringLiteral("tsSide2") : QStringLiteral("tsSide1"));
        QCOMPARE(groups->tabBar()->isHidden(), !secondPage);
        QCOMPARE(groups->tabText(1), QStringLiteral("Side 2"));
        QCOMPARE(groups->currentIndex(), 0);
        const QWidget* pnlRight = till.child(QStringLiteral("pnlRight"));
        QCOMPARE(groups->geometry().top(), pnlRight->geometry().top());
        QCOMPARE(groups->height(), pnlRight->height());
        // The groups end before the right column starts, while top and height match it, so the two
        // stand side by side without covering each other.
        QVERIFY(groups->geometry().right() < pnlRight->geometry().left());
    }

    void theToggleOpensAndClosesTheFunctionGroups()
    {
        Till till;
        till.start();
        // One pixel narrower than the limit, so that there is a second page with tabs to switch
        // to.
        till.show(QSize(1023, 768));
        auto* toggle = till.child<QPushButton>(QStringLiteral("btnFunctionGroups"));
        auto* groups = till.child<QTabWidget>(QStringLiteral("pcFunctionGroups"));
        QCOMPARE(toggle->text(), QStringLiteral("Flere valg..."));
        QVERIFY(groups->isHidden());
        toggle->click();
        QVERIFY(!groups->isHidden());
        QVERIFY(toggle->isChecked());
        QCOMPARE(toggle->text(), QStringLiteral("Færre valg"));
        QVERIFY(!till.child(QStringLiteral("pnlRight"))->isHidden());
        // Leaves the second page open when the groups are closed. Index 0 at the end shows that
        // closing them goes back to the first page.
        groups->setCurrentIndex(1);
        toggle->click();
        QVERIFY(groups->isHidden());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggle->text(), QStringLiteral("Flere valg..."));
        QCOMPARE(groups->currentIndex(), 0);
    }

    void theGroupButtonsFollowTheirActions_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::newRow("complaints") << iniWith("[General]\r\nEnableComplaints=1\r\n")
                                    << QStringLiteral("btnReklamasjon") << QStringLiteral("Reklamasjon")
                                    << true;
        // With both switches on there is still a single button: the one for complaints takes over
        // the caption for repairs.
        QTest::newRow("repairs run from the complaint button")
            << iniWith("[General]\r\nEnableComplaints=1\r\nEnableRepairs=1\r\n")
            << QStringLiteral("btnReklamasjon") << QStringLiteral("Reparasjon") << true;
        // The caption is compared even for a hidden button, so it is set whether or not the switch
        // is on.
        QTest::newRow("hidden by its switch")
            << iniWith({}) << QStringLiteral("btnKasseUttak") << QStringLiteral("Kasseuttak") << false;
        QTest::newRow("intranet caption")
            << iniWith("[WebBrowser]\r\nEnabled=1\r\nButtonCaption=Kjede\r\n")
            << QStringLiteral("btnWebBrowser") << QStringLiteral("Kjede") << true;
    }
    void theGroupButtonsFollowTheirActions()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        Till till(ini);
        till.create();
        // The button must take caption and visibility from its action when the window is made; the
        // start has not run.
        const auto* found = till.child<QPushButton>(button);
        QCOMPARE(found->text(), caption);
        QCOMPARE(!found->isHidden(), visible);
    }

    void theMainColumnFollowsItsActions()
    {
        Till till(iniWith("[General]\r\nEnableSale=0\r\n"));
        till.start();
        const auto* sale = till.child<QPushButton>(QStringLiteral("btnEkspedere"));
        QCOMPARE(sale->text(), QStringLiteral("Ekspedere"));
        // The switch in the ini file disables the action, and the button has to follow without
        // hiding.
        QVERIFY(!sale->isEnabled());
        QVERIFY(till.child(QStringLiteral("btnUnPark"))->isHidden());  // no parked receipt
        QVERIFY(till.child(QStringLiteral("btnTimereg"))->isHidden()); // no time clock
        QVERIFY(!till.child(QStringLiteral("btnOpenDrawer"))->isHidden());
    }

    void theBalanceButtonNeedsATerminalAndAWindowTallerThan630_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("visible");
        const QByteArray terminal = iniWith("[General]\r\nBankTerminalIsActive=1\r\n");
        // The limit lies between these two rows: 630 is not enough and 631 is. The last row is
        // high enough, so there only the missing terminal keeps the button away.
        QTest::newRow("630 high") << terminal << 630 << false;
        QTest::newRow("631 high") << terminal << 631 << true;
        QTest::newRow("no terminal") << iniWith({}) << 768 << false;
    }
    void theBalanceButtonNeedsATerminalAndAWindowTallerThan630()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, height);
        QFETCH(bool, visible);
        Till till(ini);
        till.start();
        till.show(QSize(1024, height));
        // Confirms that the window really got this height. A screen or a minimum size that changed
        // it would otherwise make the next check test something else.
        QCOMPARE(till.window->height(), height);
        QCOMPARE(!till.child(QStringLiteral("btnBalance"))->isHidden(), visible);
    }

    void aCommandButtonWithoutPositionsStandsAtItsDesignedPlace()
    {
        // Command 2 has a caption but no position, and command 3 has both. The first button has no
        // caption at all and must stay hidden.
        Till till(iniWith("[Cmd]\r\nCmd2Caption=Kalkulator\r\nCmd3Caption=Kasse\r\nCmd3TopPos=300\r\n"
                          "Cmd3LeftPos=400\r\n"));
        till.create();
        const auto* second = till.child<QPushButton>(QStringLiteral("btnCmd2"));
        QCOMPARE(second->text(), QStringLiteral("Kalkulator"));
        QVERIFY(!second->isHidden());
        QCOMPARE(second->pos(), CommandButtonPlacement::Designed(2));
        // TopPos is the y value and LeftPos the x value, so 300 and 400 become the point (400,
        // 300).
        QCOMPARE(till.child(QStringLiteral("btnCmd3"))->pos(), QPoint(400, 300));
        QVERIFY(till.child(QStringLiteral("btnCmd"))->isHidden());
    }

    void clerkButtonsStandLeftOfTheClockOnePerActiveEmployee()
    {
        Till till(iniWith("[General]\r\nDisplayClerkButtons=1\r\n"));
        till.start();
        // Measured while the switch is on but no employee is there, so this is the place of the
        // clock without the panel.
        const int clockLeftWithout = till.child(QStringLiteral("lblTimeAndInfo"))->x();
        till.seedClerks({QStringLiteral("Ola  "), QStringLiteral("Kari")});
        till.restart();
        const QWidget* panel = till.child(QStringLiteral("pnlClerkButtons"));
        const QWidget* pnlRight = till.child(QStringLiteral("pnlRight"));
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->x(), 0);
        QCOMPARE(panel->y(), pnlRight->y());
        QCOMPARE(panel->height(), pnlRight->height());
        // Ola was entered first as E1 and Kari second as E2. The buttons go by name, Kari before
        // Ola, and the ids follow them: E2, then E1.
        QCOMPARE(till.window->AnsattLoginList(), (QStringList{QStringLiteral("E2"), QStringLiteral("E1")}));
        const auto* first = till.child<QPushButton>(QStringLiteral("btnClerk0"));
        QCOMPARE(first->text(), QStringLiteral("Kari"));
        // Entered with trailing blanks, which must not reach the caption.
        QCOMPARE(till.child<QPushButton>(QStringLiteral("btnClerk1"))->text(), QStringLiteral("Ola"));
        QCOMPARE(first->height(), till.child(QStringLiteral("btnEkspedere"))->height());
        // The clock moves right by exactly the width of the panel.
        QCOMPARE(till.child(QStringLiteral("lblTimeAndInfo"))->x(), clockLeftWithout + panel->width());
    }

    void withoutActiveEmployeesTheClerkPanelStaysHidden()
    {
        Till till(iniWith("[General]\r\nDisplayClerkButtons=1\r\n"));
        till.start();
        till.show(QSize(1024, 768));
        // The switch alone does not show the panel; it also takes at least one active employee in
        // the shop's department.
        QVERIFY(till.child(QStringLiteral("pnlClerkButtons"))->isHidden());
        QVERIFY(till.window->AnsattLoginList().isEmpty());
    }

    void aClerkButtonOpensASaleForItsEmployeeAndComesBack_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("opened") << false;
        QTest::newRow("refused") << true;
    }
    void aClerkButtonOpensASaleForItsEmployeeAndComesBack()
    {
        QFETCH(bool, refused);
        Till till(iniWith("[General]\r\nDisplayClerkButtons=1\r\n"));
        till.start();
        till.seedClerks({QStringLiteral("Kari")});
        till.restart();
        if (refused) {
            // Comes after the restart, because seedClerks() has given the shop a number and the
            // buttons need those rows.
            till.setOrganisationNumber(QVariant());
            till.prompter.expectMessage(QStringLiteral("Organisasjonsnummer mangler"));
        }
        till.child<QPushButton>(QStringLiteral("btnClerk0"))->click();
        QCOMPARE(till.salesScreens->created.size(), refused ? 0 : 1);
        if (!refused) {
            const NewSalesScreen& screen = till.salesScreens->created.first();
            // The only seeded employee has the id E1, so the sale belongs to the clerk whose
            // button was clicked.
            QCOMPARE(screen.defaultAnId, QStringLiteral("E1"));
            QVERIFY(!screen.hidden);
            QVERIFY(!screen.doNotAssignOrderNo);
            QVERIFY(!screen.lumoraInternetOrderPaymentMode);
        }
        // Checked in both rows: the panel has to be usable again after a refused sale as well as
        // after one that was opened.
        QVERIFY(till.child(QStringLiteral("pnlClerkButtons"))->isEnabled());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void clerkButtonsAreEnabledExactlyWithTheSaleAction()
    {
        Till till(iniWith("[General]\r\nDisplayClerkButtons=1\r\n"));
        till.start();
        till.seedClerks({QStringLiteral("Kari")});
        till.restart();
        const QWidget* button = till.child(QStringLiteral("btnClerk0"));
        QVERIFY(button->isEnabled());
        // The stock count switches off the sale action, and the clerk buttons have to follow it in
        // both directions, since they are a second way into a sale.
        till.window->SetInventoryControlMode(1);
        QVERIFY(!button->isEnabled());
        till.window->SetInventoryControlMode(0);
        QVERIFY(button->isEnabled());
    }

    void theWithdrawalClosesTheGroupsAndAsksForALogin()
    {
        Till till(iniWith("[General]\r\nEnableCashWithdrawal=1\r\n"));
        till.start();
        till.show(QSize(1024, 768));
        // Opens the groups first, so there is something for the withdrawal to close.
        till.action(QStringLiteral("actiShowFunctionGroups"))->trigger();
        const auto* groups = till.child<QTabWidget>(QStringLiteral("pcFunctionGroups"));
        QVERIFY(!groups->isHidden());
        QString shown;
        bool groupsHidden = false;
        // Looks at the state while the login window is open. Afterwards it could not be told
        // whether the groups had been closed before the login or after it.
        ModalDriver::onNextModal([&](QWidget* window) {
            shown = QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') +
                    window->windowTitle();
            groupsHidden = groups->isHidden();
        });
        till.child<QPushButton>(QStringLiteral("btnKasseUttak"))->click();
        QCOMPARE(shown, QStringLiteral("TfrmLogin Innlogging"));
        QVERIFY(groupsHidden);
        // Nobody has logged in, so no withdrawal may have been stored.
        QCOMPARE(till.database.connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM KASSEUTTAK"))
                     .first(QStringLiteral("N"))
                     .toInt(),
                 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // An access card shown to the scanner logs in: the login window takes the codes while it is open.
    void theWithdrawalLoginTakesTheScannerWhileItIsOpen()
    {
        auto* hardware = new ScannerHardware;
        Till till(iniWith("[General]\r\nEnableCashWithdrawal=1\r\n"));
        till.customise = [hardware](MainWindowParts& parts) { parts.hardware.reset(hardware); };
        till.start();
        till.show(QSize(1024, 768));
        // Counts changes, because two std::function objects cannot be compared with each other.
        // The start has already bound the handler of the main window, and that number is the base
        // for the checks below.
        const int boundByTheWindow = hardware->scanner.handlerChanges;
        QVERIFY(hardware->scanner.handler);
        int whileOpen = 0;
        ModalDriver::onNextModal([&](QWidget*) { whileOpen = hardware->scanner.handlerChanges; });
        till.action(QStringLiteral("actiKasseUttak"))->trigger();
        // One more change while the login is open: the login window has taken the scanner. One
        // further change when it closes makes two.
        QCOMPARE(whileOpen, boundByTheWindow + 1);
        QCOMPARE(hardware->scanner.handlerChanges, boundByTheWindow + 2); // the window's own handler back
        QVERIFY(hardware->scanner.handler);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void anUnregisteredExtraCardOpensItsRegistration()
    {
        Till till;
        till.start();
        QString shown;
        // The title is copied while the window is open, within the call of CheckExtraCard() below.
        ModalDriver::onNextModal([&](QWidget* window) { shown = window->windowTitle(); });
        // The call opens the registration window itself and answers false, so the caller knows
        // that the card is still not registered.
        QVERIFY(!till.dataModule->CheckExtraCard(QStringLiteral("X1"), QStringLiteral("Ekstra 1")));
        QCOMPARE(shown, QStringLiteral("Innmelding av ekstrakort"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aStoredUpgradeSignatureIsWrittenBesideThePackage()
    {
        Till till;
        till.start();
        db::Connection& connection = till.database.connection();
        connection.exec(
            QStringLiteral(
                "INSERT INTO BINARYOBJECT (BO_ID, BO_TYPE, BO_OBJECT, BO_DIRECTION) VALUES (?, ?, ?, 0)"),
            {77, StoredUpgradeSignature::Kind(), QByteArray("\x01\x02signature", 11)});
        const QString signature = till.file(QStringLiteral("LumoraPOS.zip.sig"));
        QVERIFY(StoredUpgradeSignature::SaveToDisk(connection, signature));
        QFile file(signature);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\x01\x02signature", 11));
        // The same call a second time answers false, so one stored signature is written to disk
        // once.
        QVERIFY(!StoredUpgradeSignature::SaveToDisk(connection, signature));
    }

    void theStatusBarShowsTheInformationLineAndThePrinterState()
    {
        Till till;
        auto* hardware = new TracingHardware;
        till.customise = [hardware](MainWindowParts& parts) { parts.hardware.reset(hardware); };
        till.create();
        MainStatusBar* bar = till.statusBar();
        till.window->APanelInfo().Show(QStringLiteral("Alle tråder er avsluttet"), TPanelState::psInfo);
        QCOMPARE(bar->PanelText(MainStatusBar::InformationPanel), QStringLiteral("Alle tråder er avsluttet"));
        QCOMPARE(bar->InformationState(), TPanelState::psInfo);
        // The window must have set this handler while it was being made; the call below then plays
        // a report from the printer.
        QVERIFY(hardware->onPrinterState);
        hardware->onPrinterState(QStringLiteral("ERROR"));
        QCOMPARE(bar->PanelText(MainStatusBar::PrinterPanel), QStringLiteral("ERROR"));
    }

    void aBackgroundPageLiesBeneathTheButtons_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("picture") << QByteArray();
        // The address points to the machine itself, so the test needs no network.
        QTest::newRow("page") << QByteArray("http://127.0.0.1:9/butikk");
    }
    void aBackgroundPageLiesBeneathTheButtons()
    {
        QFETCH(QByteArray, url);
        Till till(iniWith("[Undocumented]\r\nBackgroundURL=" + url + "\r\n"));
        till.create();
        QCOMPARE(till.window->BackgroundURL(), QString::fromLatin1(url));
        const QWidget* pnlClient = till.child(QStringLiteral("pnlClient"));
        // Picture and page exclude each other: the picture is hidden exactly when an address is
        // given.
        QCOMPARE(till.child(QStringLiteral("Image1"))->isHidden(), !url.isEmpty());
        const auto* page = pnlClient->findChild<QWidget*>(QStringLiteral("BackgroundWebBrowser"));
        QCOMPARE(page != nullptr, !url.isEmpty());
        if (page)
            QVERIFY(pnlClient->children().indexOf(page) <
                    pnlClient->children().indexOf(till.child(QStringLiteral("pnlRight"))));
    }

    void theMifareWindowNeedsTheBackOfficeDataLink_data()
    {
        QTest::addColumn<bool>("dataLink");
        QTest::newRow("without Lumora.UDL") << false;
        QTest::newRow("with Lumora.UDL") << true;
    }
    void theMifareWindowNeedsTheBackOfficeDataLink()
    {
        QFETCH(bool, dataLink);
        Till till(iniWith("[Mifare]\r\nEnabled=1\r\n"));
        auto* hardware = new TracingHardware;
        till.customise = [hardware](MainWindowParts& parts) { parts.hardware.reset(hardware); };
        if (dataLink) {
            // The file stays empty; for this test it only has to exist.
            QFile file(till.file(QStringLiteral("Lumora.UDL")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            till.prompter.expectMessage(
                QStringLiteral("Mifare kort vil ikke være tilgjengelig, fordi filen Lumora.UDL mangler"));
        }
        till.start();
        QCOMPARE(till.window->findChild<QWidget*>(QStringLiteral("frmMifareKort")) != nullptr, dataLink);
        // The line in the virtual receipt printer appears only when the window was made.
        QCOMPARE(hardware->printed,
                 dataLink ? QStringList{QStringLiteral("TfrmMifareKort created ok")} : QStringList());
        // The missing file costs only the card window. The till itself starts, as the running
        // timer shows.
        QCOMPARE(till.terminations, 0);
        QVERIFY(till.window->findChild<QTimer*>(QStringLiteral("timMain"))->isActive());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theSystemInformationActionShowsTheVersion()
    {
        Till till;
        till.start();
        QString title;
        QString version;
        // Starts as true so that the check for false fails if the callback never ran.
        bool swedish = true;
        ModalDriver::onNextModal([&](QWidget* window) {
            // The texts are copied here because the dialog no longer exists when trigger()
            // returns.
            title = window->windowTitle();
            version = window->findChild<QLabel*>(QStringLiteral("lblLumoraPOSversionValue"))->text();
            swedish = !window->findChild<QWidget*>(QStringLiteral("grpSkatteverket"))->isHidden();
            ModalDriver::click(window, "btnLukk");
        });
        till.action(QStringLiteral("actiSystemInformasjon"))->trigger();
        QCOMPARE(title, QStringLiteral("Systeminformasjon"));
        QCOMPARE(version, till.window->ProgramVersion());
        QVERIFY(!swedish);
        QVERIFY(!till.window->findChild<TfrmSystemInformasjonDlg*>()); // freed by the action
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theShopsCountryDecidesOnQuotes_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("quotes");
        QTest::newRow("Norway") << QStringLiteral("NO") << true;
        QTest::newRow("Sweden") << QStringLiteral("SE") << false;
    }
    void theShopsCountryDecidesOnQuotes()
    {
        QFETCH(QString, country);
        QFETCH(bool, quotes);
        QString setUpFor;
        Till till(iniWith("[General]\r\nEnableQuotation=1\r\n"));
        // Runs for both windows of this test, so each gets new rules that write into the same
        // string.
        till.customise = [&setUpFor](MainWindowParts& parts) {
            parts.fiscalRules = std::make_unique<SwedishQuotelessRules>(setUpFor);
        };
        till.start();
        // The currency is the same in both rows, so the country alone decides the result. The
        // restart is needed because the rules are set up from the row at the start.
        till.setCountryAndCurrency(country, QStringLiteral("SEK"));
        till.restart();
        QCOMPARE(setUpFor, country);
        QCOMPARE(till.action(QStringLiteral("actiTilbud"))->isVisible(), quotes);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aSignatureIsTakenOnlyWithThePadSwitchedOn_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<qint64>("signature");
        // -1 stands for no signature, and in this row the pad must not even prompt. With the pad
        // on, the call returns the signature's id, here 7.
        QTest::newRow("pad disabled") << iniWith({}) << qint64(-1);
        QTest::newRow("pad enabled") << iniWith("[SignaturePad]\r\nEnabled=1\r\n") << qint64(7);
    }
    void aSignatureIsTakenOnlyWithThePadSwitchedOn()
    {
        QFETCH(QByteArray, ini);
        QFETCH(qint64, signature);
        Till till(ini);
        QStringList prompts;
        till.customise = [&prompts](MainWindowParts& parts) {
            // The prompts go to a list of the test, which can be read after the pad that was made
            // for one signature has gone.
            parts.signaturePad = [&prompts] { return std::make_unique<AlwaysSignedPad>(prompts); };
        };
        till.start();
        QCOMPARE(till.window->GetAndSaveAndLinkSignature(sitSalesRepSignedCancelledSale, 1, QString(), false),
                 signature);
        QCOMPARE(prompts, signature == -1 ? QStringList()
                                          : QStringList{QStringLiteral("Vennligst signer kansellert bong")});
    }

    void theSagioWindowOpensWithItsPortAndStopsWithTheWindow_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("no port") << iniWith({}) << QStringList();
        // The expected steps in order: the window is made at the start, then its timer is stopped,
        // the reader suspended and the window closed when the main window goes.
        QTest::newRow("port 1") << iniWith("[Sagio]\r\nPort=1\r\n")
                                << QStringList{QStringLiteral("created"), QStringLiteral("timer off"),
                                               QStringLiteral("suspended"), QStringLiteral("closed")};
    }
    void theSagioWindowOpensWithItsPortAndStopsWithTheWindow()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, steps);
        Till till(ini);
        QStringList recorded;
        till.customise = [&recorded](MainWindowParts& parts) {
            parts.sagio = std::make_unique<RecordingSagioFactory>(recorded);
        };
        till.start();
        // Only the first step may have happened so far. For the row without a port mid() gives an
        // empty list, so nothing may have been created.
        QCOMPARE(recorded, steps.mid(0, 1)); // opened at the start
        QString card = QStringLiteral("unchanged");
        // No sale is open, so the call must leave the text it was given alone.
        till.window->CheckSagioStatus(card); // no sale open
        QCOMPARE(card, QStringLiteral("unchanged"));
        // Destroyed here and not by Till, so that the closing steps can still be compared.
        till.window.reset();
        QCOMPARE(recorded, steps);
    }

    void theMessagePanelCarriesTheClickAndCollectNotice_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("panel");
        // Command 2 is set up in both rows. Only the second row names it as the action of the
        // notice, by "cmd 2".
        const QByteArray orders = "[Cmd]\r\nCmd2Caption=Ordre\r\nCmd2=ordre\r\n";
        QTest::newRow("message checks off") << iniWith(orders) << false;
        QTest::newRow("message checks on")
            << iniWith(orders + "[General]\r\nCheckForInstantMessagesMilliSeconds=1000\r\n"
                                "ClickAndCollectButtonAction=cmd 2\r\n")
            << true;
    }
    void theMessagePanelCarriesTheClickAndCollectNotice()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, panel);
        Till till(ini);
        auto* sound = new CountingSound;
        till.customise = [sound](MainWindowParts& parts) { parts.newOrderSound.reset(sound); };
        till.start();
        auto* display = till.window->findChild<TfraInstantMessageDisplay*>();
        QCOMPARE(display != nullptr, panel);
        // A fixed time keeps the expected text constant. The notice shows day, month, hour and
        // minute but no year: 17.05 14:05.
        const QDateTime newest(QDate(2024, 5, 17), QTime(14, 5));
        till.window->ClickAndCollectInfo(2, newest);
        QCOMPARE(till.statusBar()->PanelText(MainStatusBar::ClickAndCollectPanel),
                 panel ? QStringLiteral("2 Klikk&Hent, siste 17.05 14:05") : QString());
        QCOMPARE(sound->played, panel ? 1 : 0);
        // Without message checks there is no panel, so there is no button to click.
        if (!panel)
            return;
        // The click must run command 2, which starts the program "ordre" without arguments.
        display->findChild<QPushButton*>(QStringLiteral("btnClickAndCollect"))->click();
        QCOMPARE(till.launcher->started, QStringList{QStringLiteral("ordre")});
    }

    // The API thread hands its count over on the main thread, as the end of a thread is.
    void theApiThreadsClickAndCollectCountReachesTheNotice()
    {
        Till till(iniWith("[General]\r\nCheckForInstantMessagesMilliSeconds=1000\r\n"
                          "[LumoraApi]\r\nBaseUrl=http://127.0.0.1:9/api\r\nCheckIntervalSeconds=45\r\n"));
        auto* threads = new KeptApiThreadHandlers;
        auto* sound = new CountingSound;
        till.customise = [threads, sound](MainWindowParts& parts) {
            parts.workerThreads.reset(threads);
            parts.newOrderSound.reset(sound);
        };
        AnsweringApiFactory backOffice;
        till.create();
        // The data module exists only after create(), and the threads are asked for in
        // DoAfterShow(), so the factory has to be set between the two.
        till.dataModule->setApiFacadeFactory(&backOffice);
        till.window->DoAfterShow();
        QCOMPARE(threads->apiCheckSeconds, 45);
        QVERIFY(threads->clickAndCollectInfo);

        // Plays the report of the thread by calling the handler it would have been given.
        threads->clickAndCollectInfo(3, QDateTime(QDate(2024, 5, 17), QTime(14, 5)));
        QCOMPARE(till.statusBar()->PanelText(MainStatusBar::ClickAndCollectPanel),
                 QStringLiteral("3 Klikk&Hent, siste 17.05 14:05"));
        auto* display = till.window->findChild<TfraInstantMessageDisplay*>();
        QVERIFY(display);
        // Here the ampersand is doubled, because Qt takes a single one in a label or button as the
        // mark of a shortcut key. The panel of the status bar shows it once.
        QCOMPARE(display->ClickAndCollectSection().InformationText(),
                 QStringLiteral("3 Klikk&&Hent ordre, siste 17.05 14:05"));
        QCOMPARE(sound->played, 1);
        // A count of zero clears the notice, and the time that comes with it is empty.
        threads->clickAndCollectInfo(0, QDateTime());
        QCOMPARE(till.statusBar()->PanelText(MainStatusBar::ClickAndCollectPanel), QString());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The upload starts only with "LiveStockUpdate" and a back office, for this till's department and number.
    void theUploadThreadStartsWithLiveStockUpdate_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<bool>("withApi");
        QTest::addColumn<int>("checkSeconds"); // 0: no upload thread
        QTest::newRow("off") << QByteArray() << true << 0;
        // The key for the interval is missing here, so the default of 60 seconds applies.
        QTest::newRow("on, the interval's default") << QByteArray("LiveStockUpdate=1\r\n") << true << 60;
        QTest::newRow("on with an interval")
            << QByteArray("LiveStockUpdate=1\r\nLiveStockUpdateCheckSeconds=15\r\n") << true << 15;
        QTest::newRow("on without a back office") << QByteArray("LiveStockUpdate=1\r\n") << false << 0;
    }
    void theUploadThreadStartsWithLiveStockUpdate()
    {
        QFETCH(QByteArray, general);
        QFETCH(bool, withApi);
        QFETCH(int, checkSeconds);
        QByteArray ini = "[General]\r\n" + general;
        if (withApi)
            ini += "[LumoraApi]\r\nBaseUrl=http://127.0.0.1:9/api\r\n";
        Till till(iniWith(ini));
        auto* threads = new KeptApiThreadHandlers;
        till.customise = [threads](MainWindowParts& parts) { parts.workerThreads.reset(threads); };
        AnsweringApiFactory backOffice;
        till.create();
        // The department is stored with blanks around it and the till number as a number. The
        // thread has to be given "12" without blanks and "3" as text.
        till.database.connection().exec(
            QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?"),
            {QStringLiteral(" 12 "), 3});
        if (withApi)
            till.dataModule->setApiFacadeFactory(&backOffice);
        till.window->DoAfterShow();
        // An upload that was never asked for gives 0 here and so matches the rows that expect
        // none.
        QCOMPARE(threads->uploadCheckSeconds.value_or(0), checkSeconds);
        if (checkSeconds != 0) {
            QCOMPARE(threads->uploadTill.CashPointId, QStringLiteral("3"));
            QCOMPARE(threads->uploadTill.DepartmentNumber, QStringLiteral("12"));
        }
    }

    // Until the sales screen, the parked-sales window, the customer search and the customer orders are part
    // of the program, every way into a sale says so.
    void theWaysIntoASaleSayTheyAreNotAvailableYet_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("sale") << QStringLiteral("actiEkspedere");
        QTest::newRow("fetch parked") << QStringLiteral("actiUnPark");
        QTest::newRow("customer search") << QStringLiteral("actiFindCustomer");
        QTest::newRow("customer order") << QStringLiteral("actiLumoraInternetOrderPayment");
        QTest::newRow("clerk button") << QStringLiteral("btnClerk0");
        QTest::newRow("shop-in-shop order message 8C01") << QStringLiteral("8C01");
    }
    void theWaysIntoASaleSayTheyAreNotAvailableYet()
    {
        QFETCH(QString, entry);
        Till till(iniWith("[General]\r\nDisplayClerkButtons=1\r\nLumoraInternetOrderPayment=1\r\n"
                          "MaxParkCount=1\r\n"));
        till.customise = [&till](MainWindowParts& parts) {
            // Takes out the recorders so that the window falls back on the program's own parts.
            // The pointer to the recorder has to be cleared with it, since the object is gone.
            parts.salesScreenHost.reset(); // the program's own
            parts.shopInShopPayment = nullptr;
            till.salesScreens = nullptr;
        };
        till.start();
        // Gives the shop an employee for the clerk button, and also the organisation number,
        // without which another message would come first.
        till.seedClerks({QStringLiteral("Kari")});
        // The fetch action is shown only with a parked receipt, so the row must be there before
        // the restart.
        till.database.connection().exec(
            QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_AN_ID, POR_BINOBJEKT) "
                           "VALUES (1, 'memOrdre', 'E1', ?)"),
            {QByteArray("parkert")});
        till.restart();
        QVERIFY(till.action(QStringLiteral("actiUnPark"))->isVisible());

        till.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        // The name of the row decides how the entry is used: "acti" triggers an action, "btn"
        // clicks a button, and the remaining row posts an order message to the window.
        if (entry.startsWith(QLatin1String("acti"))) {
            till.action(entry)->trigger();
        } else if (entry.startsWith(QLatin1String("btn"))) {
            till.child<QPushButton>(entry)->click();
            // The panel of clerk buttons must be usable again after the message.
            QVERIFY(till.child(QStringLiteral("pnlClerkButtons"))->isEnabled());
        } else {
            ShopInShopOrderReceiver::Post(till.window.get(), 4711);
            QCoreApplication::sendPostedEvents(till.window.get(), ShopInShopOrderEvent::Type);
        }
        QCOMPARE(till.terminations, 0);
        // The message must leave the window usable: neither disabled nor asked to end the program.
        QVERIFY(till.window->isEnabled());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theActionsOfWindowsNotInTheTillYetSaySo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("statistics") << QStringLiteral("actiStatistikk");
        QTest::newRow("staff sale") << QStringLiteral("actiPersonalsalg");
        QTest::newRow("upsell products") << QStringLiteral("actiMersalgVare");
    }

    void theActionsOfWindowsNotInTheTillYetSaySo()
    {
        QFETCH(QString, action);
        Till till;
        till.start();
        // Exactly this one message is registered before the action, and no other prompt may turn
        // up.
        till.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        till.action(action)->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theBalanceOfAConfiguredTerminalSaysItIsNotAvailableYet_data()
    {
        QTest::addColumn<QByteArray>("terminalType");
        QTest::addColumn<bool>("told");
        QTest::newRow("Point") << QByteArray("2") << true;
        QTest::newRow("BAXI .NET") << QByteArray("8") << true;
        // The terminal is switched on in all four rows and only the type differs. For type 0 and
        // an unknown type the action does nothing, so no message is registered.
        QTest::newRow("none") << QByteArray("0") << false;
        QTest::newRow("unknown") << QByteArray("42") << false;
    }

    void theBalanceOfAConfiguredTerminalSaysItIsNotAvailableYet()
    {
        QFETCH(QByteArray, terminalType);
        QFETCH(bool, told);
        Till till(iniWith("[General]\r\nBankTerminalIsActive=1\r\n[BankTerminal]\r\nTerminalType=" +
                          terminalType + "\r\n"));
        till.start();
        if (told)
            till.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        till.action(QStringLiteral("actiBalance"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theCurrentUserFrameStandsWhereTheIniSaysOnlyWithBackOfficeLogins_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("shown");
        QTest::newRow("local logins") << iniWith("[CurrentUser]\r\nLeft=300\r\nTop=40\r\n") << false;
        QTest::newRow("back-office logins")
            << iniWith("[General]\r\nAuthenticateUserThroughApi=1\r\n[CurrentUser]\r\nLeft=300\r\nTop=40\r\n")
            << true;
    }

    void theCurrentUserFrameStandsWhereTheIniSaysOnlyWithBackOfficeLogins()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, shown);
        Till till(ini);
        till.start();
        const auto* frame = till.child<TfraCurrentUser>(QStringLiteral("fraCurrentUser"));
        QCOMPARE(!frame->isHidden(), shown);
        // The position is taken from the ini file in both rows, even while the frame is hidden.
        QCOMPARE(frame->pos(), QPoint(300, 40));
    }

    void theLoggedInEmployeeRenewsItsTokenThroughTheBackOffice()
    {
        ManualClock clock;
        // The employee gets the test's clock, so a token can grow old without waiting.
        auto* employee = new IdentityEmployee(clock);
        QStringList asked;
        SilentBackOffice backOffice;
        Till till(iniWith("[LumoraApi]\r\nBaseUrl=https://bo.example/\r\n"));
        till.customise = [employee, &asked](MainWindowParts& parts) {
            parts.employee.reset(employee);
            // The facade is ignored, so renewal works here although the back office reports that
            // it is not available. The issuers share one list, which shows who was asked.
            parts.userAuthenticator = [&asked](IApiFacade&) { return std::make_unique<TokenIssuer>(asked); };
        };
        till.create();
        till.dataModule->setApiFacadeFactory(&backOffice);
        till.window->DoAfterShow();

        // Puts a finished login with an old token straight into the cache, so no login window is
        // needed. The user name stored here is the one used for the renewal.
        TIdentityItemDetails login;
        login.An_Id = QStringLiteral("11");
        login.IdentityCacheItem =
            employee->IdentityCache().AddOrUpdate(QStringLiteral("kari"), QStringLiteral("hemmelig"),
                                                  QStringLiteral("11"), QStringLiteral("gammelt"));
        employee->CurrentIdentityItem().SetIdentityDetails(login);
        QCOMPARE(employee->CurrentIdentityItem().GetToken(), QStringLiteral("gammelt"));
        // Moves on by exactly the lifetime, so the limit itself already counts as expired. Before
        // that, the old token is returned.
        clock.advanceSecs(TIdentityCacheItem::TokenLifetimeSeconds);
        QCOMPARE(employee->CurrentIdentityItem().GetToken(), QStringLiteral("fornyet-1"));
        // One request for both calls of GetToken(): the token that was still valid was returned
        // without asking anyone.
        QCOMPARE(asked, QStringList{QStringLiteral("kari")});
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void anIntranetThatNeedsALoginAsksTheCurrentUserFrameAndOpensNothingWithoutIt()
    {
        auto* engine = new RecordingBrowserEngine;
        // The address has places for department and token, and the ini file demands a login, so
        // the page cannot be opened without a logged-in user.
        Till till(iniWith("[WebBrowser]\r\nEnabled=1\r\nType=1\r\nLoginRequirement=1\r\n"
                          "StartURL=https://intra/{departmentId}?t={token}\r\n"));
        till.customise = [engine](MainWindowParts& parts) { parts.browserEngine.reset(engine); };
        till.start();
        QString shown;
        ModalDriver::onNextModal([&](QWidget* window) {
            shown = QString::fromLatin1(window->metaObject()->className());
            // Closing the login window without logging in is the case under test; the engine must
            // then show no page.
            window->close();
        });
        till.action(QStringLiteral("actiWebBrowser"))->trigger();
        QCOMPARE(shown, QStringLiteral("TfrmLogin"));
        QVERIFY(engine->shown.isEmpty());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theSettlementIsRefusedWhileAReceiptIsParked()
    {
        Till till;
        till.start();
        // Added after the start, so the settlement has to look at the table when it is called.
        till.database.connection().exec(
            QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_AN_ID, POR_BINOBJEKT) "
                           "VALUES (1, 'memOrdre', '1', ?)"),
            {QByteArray("parkert")});
        QString shown;
        ModalDriver::onNextModal([&](QWidget* window) {
            // The refusal has the same text as the one for closing the window, but it arrives in
            // the exception window and not through the prompter, so the message is read from
            // there.
            if (auto* error = qobject_cast<TfraExceptionHandler*>(window))
                shown = error->Message();
            window->close();
        });
        till.action(QStringLiteral("actiKasseoppgjor"))->trigger();
        QCOMPARE(shown, QStringLiteral("Du må først avslutte alle salg (også parkerte)"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aScanOnTheBareStartScreenOpensASaleAndLeavesTheCodeQueued()
    {
        auto* hardware = new ScannerHardware;
        Till till;
        till.customise = [hardware](MainWindowParts& parts) { parts.hardware.reset(hardware); };
        till.start();
        // A scan opens a sale in the same way as the button and needs the organisation number too.
        till.setOrganisationNumber(QStringLiteral("987654321"));
        till.show(QSize(1024, 768));
        // The scan has to meet the start screen as the active window, so the test waits until the
        // system has really made it active.
        till.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(till.window.get(), HangGuardMs));
        QVERIFY(hardware->scanner.handler);
        // The code is queued first and then reported, as a scanner would do it.
        hardware->scanner.codes = {QStringLiteral("7071234567893")};
        hardware->scanner.handler();
        QCOMPARE(till.salesScreens->created.size(), 1);
        // The window opens the sale but does not take the code out of the queue, so it is still
        // there for the sales screen to fetch.
        QCOMPARE(hardware->scanner.codes, QStringList{QStringLiteral("7071234567893")});
        till.window.reset();
        QVERIFY(!hardware->scanner.handler); // let go with the window
    }
};

LUMORA_TEST_MAIN(TestMainWindow)
#include "tst_db_mainwindow.moc"
