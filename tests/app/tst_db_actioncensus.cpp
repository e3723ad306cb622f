/*
 * Presses each listed control of the till's windows and compares what the press led to with a
 * table row. A row's press runs through pressIn under a PressWatch, which notes and closes what
 * opens, while CensusPrompter notes messages and questions; both write to pressShown. When nothing
 * was shown, the test compares the window's state before and after and names the change. The check
 * method then prints the row and compares. Tills are costly, so one CensusTill serves all rows of
 * a test function, and tidy must run between rows; the goods-receipt and order-list tests build
 * their own surroundings for each row.
 */
#include "app/ProgramBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "DemoShopSeed.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "documents/PrintJob.h"
#include "fiscal/SigningKey.h"
#include "frame/actionhandlers/Unavailable.h"
#include "frame/config/IniDocument.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/ConfirmDialog.h"
#include "frame/ui/ExceptionHandler.h"
#include "orders/LumoraOrdreAPI.h"
#include "orders/LumoraOrdreFinnDlg.h"
#include "payment/BetalingWindow.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "sales/window/TfrmOrdre.h"
#include "settlement/KasseoppgjorWindow.h"
#include "stock/receipt/TfrmVaremottak.h"
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"

#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

// The clerk's view of one press: the windows, messages and questions in the order they came.
QStringList pressShown;

// Every message the till shows and every question it asks go into what the press showed; a question is
// answered no, so that no press goes on into work the row does not look at.
class CensusPrompter final : public Prompter
{
public:
    // The message is noted and counts as shown, so the code that asked for it goes on without a
    // window to close.
    bool showMessage(const QString& text, TMsgDlgType) override
    {
        pressShown.append(QStringLiteral("message: ") + text);
        return true;
    }
    // The answer is looked up by the exact question text, and accepted starts empty, so a question
    // gets a no unless a test has put its text there. The title and the bool pointer are left
    // untouched.
    bool confirm(const QString&, const QString& text, TModalResult, TMsgDlgType, bool*) override
    {
        pressShown.append(QStringLiteral("asks: ") + text);
        return accepted.contains(text);
    }
    // The questions the clerk answers yes.
    QSet<QString> accepted;
};

// Gives the text that the outcome column is compared with: "message: ", "asks: " or "opens " and
// the class name. The two special window classes are tried first, because they would otherwise be
// reported only by their class.
QString describeWindow(QWidget* window)
{
    if (auto* error = qobject_cast<TfraExceptionHandler*>(window))
        return QStringLiteral("message: ") + error->Message();
    // One dialog class serves for messages and questions alike. A visible CancelBtn means that
    // there is a choice, hence "asks: "; without it the window only tells something.
    if (qobject_cast<TfrmConfirmDialog*>(window)) {
        const auto* text = window->findChild<QLabel*>(QStringLiteral("lblMessage"));
        const auto* no = window->findChild<QWidget*>(QStringLiteral("CancelBtn"));
        return (no && no->isVisible() ? QStringLiteral("asks: ") : QStringLiteral("message: ")) +
               (text ? text->text() : QString());
    }
    return QStringLiteral("opens ") + QString::fromLatin1(window->metaObject()->className());
}

// A dialog is ended with Rejected so that the code waiting for its result goes on as after a
// cancel. Other windows have no result and are simply closed.
void closeWindow(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

// Watches one press: each modal window that opens is noted and closed at once, and each window that the
// press left open beside the ones that stood before it is noted and closed at the end. The windows the row
// works in stay.
class PressWatch
{
public:
    // A window that kept says yes to is left to the row as well.
    explicit PressWatch(QList<QWidget*> working = {}, std::function<bool(QWidget*)> kept = {})
        : working_(std::move(working))
        , kept_(std::move(kept))
    {
        // The list is shared by all watches, so a new watch wipes what an earlier one gathered.
        // Take the result before creating the next watch.
        pressShown.clear();
        // Only visible windows are remembered. One that existed hidden and is shown by the press
        // therefore counts as opened by it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                before_.insert(top);
        // A modal window keeps the press from returning, but its own event loop still runs this
        // timer. That is how the window gets noted and closed while the press is waiting for it.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Skipped are no modal window at all, the windows the row works in, those already
            // handled and those the caller wants to keep. A test that opens its window modally
            // must list it as working or kept, or the watch closes it under the test.
            if (!modal || working_.contains(modal) || closed_.contains(modal) || (kept_ && kept_(modal)))
                return;
            // Put on the list before it is closed, so that a window still active at the next tick
            // is not noted a second time.
            closed_.append(modal);
            pressShown.append(describeWindow(modal));
            closeWindow(modal);
        });
        poll_.start(5);
    }
    // What the press showed, in order.
    QStringList result()
    {
        // The timer stops first, so the rest is gathered by this loop alone. Non-modal windows
        // thus come after all modal ones in the result, whatever order they opened in.
        poll_.stop();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before_.contains(top) && !working_.contains(top)) {
                pressShown.append(describeWindow(top));
                closeWindow(top);
            }
        return pressShown;
    }

private:
    QList<QWidget*> working_;
    std::function<bool(QWidget*)> kept_;
    // Used only to compare addresses; the windows are not reached through this set.
    QSet<QWidget*> before_;
    // Guarded: a window closed and freed may give its address to the next one.
    QList<QPointer<QWidget>> closed_;
    // Declared last and so destroyed first, which ends the timeout connection while the members
    // its lambda reads still exist.
    QTimer poll_;
};

// Runs work once a modal window of that class is the active one, then closes it whatever work left.
template <typename Window> void insideModal(std::function<void(Window*)> work)
{
    // The timer lives on the heap because this function returns at once, before the window is
    // there. The caller goes on to trigger what opens the window, and the timer then fires inside
    // that window's event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Stopped before work runs, since work may open further windows with event loops of their
        // own, in which a running timer would start work again.
        poll->stop();
        // Deleted later and not here, because this code is running inside the timer's own signal.
        poll->deleteLater();
        // The work may close the window and have it freed, so it is followed by a guarded pointer.
        // If it still stands it is rejected, which lets the call that opened it return.
        QPointer<Window> open(window);
        work(window);
        if (open && open->isVisible())
            open->done(QDialog::Rejected);
    });
    poll->start(5);
}

// The till program on the demo shop: its ini as the demo lays it out, its receipt printer on a
// pseudo-terminal, and every subsystem bound in as the program binds it. Kari is logged in and clocked in,
// and stays logged in between sales, so each row's sale opens at once.
struct CensusTill : ProgramMainWindowRig
{
    // With everyFunction, the shop also switches on each function of the till that has a switch, so that a
    // press reaches what stands behind it.
    explicit CensusTill(bool everyFunction)
    {
        // The base class has already made the database, upgraded it and set the program folder, so
        // the shop's rows can go in. All data, registry and ini settings below are written before
        // the window is made.
        seedDemoShop(database.connection());
        // The stamp starts an hour before the rig's clock, at 09:00 on 5 March 2026, and has no
        // TI_TIDUT, so employee 1 is clocked in.
        database.connection().exec(
            "INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_INNMETODE) VALUES (1, '1', ?, 1)",
            {clock.now().addSecs(-3600)});
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        Registry registry(Registry::defaultFileName());
        // The registry names the port COM1, while the ini's device pattern ends in "com%d" and the
        // pseudo-terminal is linked as com0. The number in the file name is thus one below that of
        // the port, and all three settings must agree for the printer to be found.
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // As the demo's printer answers: its drawer is closed.
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoAddCashChange"), QStringLiteral("1"));
        // 600000 milliseconds are ten minutes, so the automatic logout does not come between the
        // presses of a row.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
        if (everyFunction)
            for (const char* key :
                 {"General/EnableStockAdjustment=1", "General/LumoraInternetOrderPayment=1",
                  "General/EnableInternetReturns=1", "General/EnableCashWithdrawal=1",
                  "General/EnableShowOrder=2", "General/EnableRepairs=1", "General/EnableBackup=1",
                  "General/EnableDefaultPaymentMethod=1", "General/EnableNewCostPrice=1",
                  "General/EnableDepositReason=1", "General/AskForAdditionalOrderInfo=1",
                  "General/EnableChangeQty=3", "General/EnableDiscountButtons=1", "TaxFree/Enabled=1",
                  "Niu/Enabled=1"}) {
                // Splits at the first slash and the equals sign: "General/EnableShowOrder=2"
                // writes 2 to the key EnableShowOrder in section General. A value with a second
                // equals sign would be cut there.
                const QString setting = QString::fromLatin1(key);
                ini.WriteString(setting.section('/', 0, 0), setting.section('/', 1).section('=', 0, 0),
                                setting.section('=', 1));
            }

        // Written with this-> because the new variable hides the method of the same name already
        // in its own initializer.
        MainWindowParts parts = this->parts();
        // Takes the place of the rig's scripted prompter, so that messages and questions end up in
        // pressShown.
        parts.prompter = &census;
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        // The subsystems are bound while the parts are still here; the next step moves them into
        // the window.
        BindProgram(parts, {iniFileName(),
                            census,
                            logger,
                            clock,
                            nullptr,
                            {},
                            terminalDriverFactory(QStringLiteral("LumoraPos")),
                            [](int) {}});

        // Does the steps of the rig's open by hand, because that method would hand the data module
        // the scripted prompter and not census.
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), census, window->Log(),
                                                   database.folder(), [] {});
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
        // The window must really be visible: the main-window test reads a window that is no longer
        // visible as closed by the press.
        window->show();
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("1");
        kari.An_Navn = QStringLiteral("Kari Nordmann");
        kari.An_Nivaa = 2;
        kari.Partial_An_Id = kari.An_Id;
        // Logged in by setting the identity directly, after the window has started, so no login
        // window has to be answered. Functions that still open TfrmLogin ask for a login of their
        // own.
        window->Identity().CurrentIdentityItem().SetIdentityDetails(kari);
    }
    // The window goes here and not in the base destructor, because census and printer are
    // destroyed before that one runs and the window still uses them. The base then calls close
    // again, which finds both pointers empty.
    ~CensusTill()
    {
        closeSales();
        close();
    }

    // Gives null for an unknown name, and the callers in this class trigger the result without a
    // check.
    QAction* mainAction(const QString& name) const { return window->findChild<QAction*>(name); }
    // The sales are deleted outright, hidden ones included, so closing asks nothing and no old
    // sale can be found by the next openSale.
    void closeSales()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(top))
                delete top;
    }
    // A new sale from "Ekspedere" with Kaffe and Paraply on it, Paraply's line current.
    TfrmOrdre* openSale()
    {
        // The action hands back no window, so the new sale is looked for among the visible
        // top-level windows. This relies on earlier sales having been deleted by tidy; otherwise
        // an old one could be picked.
        mainAction(QStringLiteral("actiEkspedere"))->trigger();
        TfrmOrdre* sale = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmOrdre*>(top); found && found->isVisible())
                sale = found;
        if (!sale)
            return nullptr;
        // Each code is typed into the item field and ended with Return, as a scanner or a clerk
        // would do it. The two products make up the 258,90 that the payment rows key in.
        for (const char* code : {"7038010000010", "7038010000041"}) {
            auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
            QTest::keyClicks(field, QString::fromLatin1(code));
            QTest::keyClick(field, Qt::Key_Return);
        }
        return sale;
    }
    // Leaves nothing of a row for the next: its sales closed, nothing parked, the function groups hidden.
    void tidy()
    {
        // Rows share one till, so leftovers would change later outcomes: a parked sale, for
        // instance, would make "Hent parkert" visible where its row expects "hidden".
        closeSales();
        database.connection().exec("DELETE FROM PARKERTORDRE");
        mainAction(QStringLiteral("actiHideFunctionGroups"))->trigger();
    }

    CensusPrompter census;
    PtyDevice printer;
};

// The till program on the demo shop with every subsystem bound in as the program binds it and the back
// office's API answering, so that "Varemottak" asks for the method.
struct GoodsReceiptMethodTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;
    CensusPrompter census;

    explicit GoodsReceiptMethodTill(const QString& apiBaseUrl)
    {
        seedDemoShop(database.connection());
        // Department 12, till 3 and this password match the name "12_3" and the password the test
        // starts its back-office peer with.
        database.connection().exec(
            "UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig'");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), apiBaseUrl);
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        MainWindowParts parts = this->parts();
        parts.prompter = &census;
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("1");
        kari.An_Navn = QStringLiteral("Kari Nordmann");
        kari.An_Nivaa = 2;
        kari.Partial_An_Id = kari.An_Id;
        // Logged in before the binding and before the window takes the parts over, whereas
        // CensusTill does it on the finished window.
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        parts.power = std::make_unique<DisabledPowerControl>();
        BindProgram(parts, {iniFileName(), census, logger, clock});
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), census, window->Log(),
                                                   database.folder(), [] {});
        // Given to the data module before the window gets that module, so the factory is in place
        // when the start-up in DoAfterShow runs.
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    // Receipt windows a press left behind are deleted while the window and the data module still
    // exist. Only then does close take those down.
    ~GoodsReceiptMethodTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmVaremottak*>(top))
                delete top;
        close();
    }
};

// One row of the census: the window, the control pressed (an action's or a button's objectName, or a
// caption), its caption, the outcome and the subsystem the outcome waits for.
void censusRow(const char* window, const char* control, const char* caption, const char* outcome,
               const char* waitsFor = "")
{
    // The row's name is window and caption, such as "TfrmMain Ekspedere"; the window is not a
    // column of its own. Captions and outcomes are read as UTF-8 for their Norwegian letters.
    QTest::newRow(
        qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(window), QString::fromUtf8(caption))))
        << QString::fromLatin1(control) << QString::fromUtf8(caption) << QString::fromUtf8(outcome)
        << QString::fromUtf8(waitsFor);
}

// The order and types here must match the values censusRow streams in, and the columns have to be
// added before the first row.
void censusColumns()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("waitsFor");
}

// The outcome of a function that waits for a part of the till not built yet.
constexpr const char* notAvailable = "message: Denne funksjonen er ikke tilgjengelig";

// The kinds of outcome that show nothing name their reason after the colon.
const QStringList quietKinds{QStringLiteral("hidden"), QStringLiteral("disabled"), QStringLiteral("missing"),
                             QStringLiteral("silent")};

// Takes what stands before the first colon: "hidden: no sale is parked" gives "hidden". "message:
// ..." and "opens TfrmOrdre" give an empty string, which tells the check to compare the whole
// outcome.
QString kindOf(const QString& outcome)
{
    const QString kind = outcome.section(QLatin1Char(':'), 0, 0);
    return quietKinds.contains(kind) ? kind : QString();
}

// The receipt's lines as they stand, to see whether a press changed one.
QString linesOf(TfrmOrdre& sale)
{
    // Comparing two such dumps shows that something in the lines differs, not which line or field.
    return sale.screen().ordre().memOrdrelinje.textDump();
}

using Press = std::function<void()>;
// Runs the press under a watch and gives what it showed.
using WatchedPress = std::function<QStringList(const Press& press)>;

// Presses the control in the window: an action is triggered as its button does, a button is clicked. What
// cannot be pressed says why: not in the window, hidden or disabled.
QString pressIn(QWidget& window, const QString& control, const WatchedPress& watched)
{
    // An action with that objectName comes first, then a button with it, and last a button whose
    // text is the control's name. The last way serves controls such as "30%"; if several buttons
    // share the text, the last one found is taken.
    auto* action = window.findChild<QAction*>(control);
    QAbstractButton* button = action ? nullptr : window.findChild<QAbstractButton*>(control);
    if (!action && !button)
        for (QAbstractButton* candidate : window.findChildren<QAbstractButton*>())
            if (candidate->text() == control)
                button = candidate;
    if (!action && !button)
        return QStringLiteral("missing");
    // Visibility is judged before enabling, so a control that is both hidden and disabled reports
    // "hidden". For a button it is relative to the window, which means a hidden panel around it
    // hides it too.
    if (action ? !action->isVisible() : !button->isVisibleTo(&window))
        return QStringLiteral("hidden");
    if (action ? !action->isEnabled() : !button->isEnabled())
        return QStringLiteral("disabled");
    // Only the press itself runs under the watch, so the lookups above cannot add to what was
    // shown.
    const QStringList result = watched([&] {
        if (action)
            action->trigger();
        else
            button->click();
    });
    // Several things shown are joined in order, as in "asks: ... ; asks: ..." for "Slå av". With
    // nothing shown the answer is "silent", which the tests may still replace with a change of
    // state they find.
    return result.isEmpty() ? QStringLiteral("silent") : result.join(QStringLiteral(" ; "));
}

} // namespace

// Every action of the main window, the sales window, the payment screen and the settlement window, pressed
// in the till program on the demo shop: each opens its window, gives its refusal, or tells that its
// function is not available yet, naming the part of the till it waits for. The table is printed.
class TestDbActionCensus : public QObject
{
    Q_OBJECT

private:
    // Kept from row to row; empty before the first row and after a row that closed the main
    // window.
    std::unique_ptr<CensusTill> till_;
    QString family_;

    // The program started once for the rows of one window.
    CensusTill& till()
    {
        // Qt gives the same function name for every data row, so the name changes only when the
        // next test function begins.
        const QString family = QString::fromLatin1(QTest::currentTestFunction());
        if (!till_ || family != family_) {
            // The old till must be gone before the new one is built. Its destructor clears the
            // program folder, and with a plain assignment that would happen after the new till had
            // set its own.
            till_.reset();
            // The sale runs on the demo's ini as it is.
            till_ = std::make_unique<CensusTill>(!family.startsWith(QLatin1String("aCashSale")));
            family_ = family;
        }
        return *till_;
    }

    // Called as the last step of a test, after tidying up. A failed comparison returns only from
    // this method, so the caller must have nothing left to do that depends on it.
    void check(const QString& window, const QString& observed)
    {
        QFETCH(QString, caption);
        QFETCH(QString, outcome);
        QFETCH(QString, waitsFor);
        // Printed before the comparisons, so the table also has the rows that fail.
        qInfo("%s | %s | %s | %s", qPrintable(window), qPrintable(caption), qPrintable(outcome),
              qPrintable(waitsFor.isEmpty() ? QStringLiteral("-") : waitsFor));
        const QString kind = kindOf(outcome);
        if (kind.isEmpty())
            QCOMPARE(observed, outcome);
        else {
            // For a quiet outcome only the word before the colon is compared. The text after it is
            // a reason for the reader, which the press cannot confirm but which must not be empty.
            QVERIFY2(observed == kind, qPrintable(observed));
            QVERIFY2(!outcome.section(QLatin1Char(':'), 1).trimmed().isEmpty(), "the row must say why");
        }
        // What waits for another part of the till says which.
        if (outcome.contains(QString::fromUtf8(notAvailable)))
            QVERIFY2(!waitsFor.isEmpty(), "the row must name the part of the till it waits for");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The browser windows' engine refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // Takes the last till down while the application still runs, because its windows cannot
    // outlive it.
    void cleanupTestCase() { till_.reset(); }

    // The rows run in this order on one till, and their expectations fit the demo shop with all
    // switches on. A new row belongs above the last one, since a row after it would have to start
    // a new till.
    void mainWindowAction_data()
    {
        censusColumns();
        // clang-format off
        censusRow("TfrmMain", "actiEkspedere", "Ekspedere", "opens TfrmOrdre");
        // Two questions in one press: the no to the first leads to the second, and the no to that
        // one ends it.
        censusRow("TfrmMain", "actiShutdownWindows", "Slå av", "asks: Vil du starte LumoraPOS på nytt? ; asks: Vil du slå av kasseapparatet ?");
        censusRow("TfrmMain", "actiUnPark", "Hent parkert", "hidden: no sale is parked (it shows once one is)");
        censusRow("TfrmMain", "actiKasseoppgjor", "Kasseoppgjør", "opens TfrmKasseoppgjorWindow");
        censusRow("TfrmMain", "aciPrintCopy", "Kopi av bong..", "opens TfrmPrintCopy");
        censusRow("TfrmMain", "actiVaresok", "Vareoppslag", "opens TfrmVareSok");
        censusRow("TfrmMain", "actiOpenDrawer", "Åpne skuff...", "opens TfrmOppgiGrunn");
        // No window opens here; the test works the outcome out from pcFunctionGroups.
        censusRow("TfrmMain", "actiShowFunctionGroups", "Flere valg...", "shows the function groups");
        censusRow("TfrmMain", "actiHideFunctionGroups", "Færre valg", "hides the function groups");
        censusRow("TfrmMain", "actiTimereg", "Stemple inn/ut", "opens TfrmLogin");
        censusRow("TfrmMain", "actiBalance", "Saldo", "hidden: no card terminal on the demo shop (\"General\"/\"BankTerminalIsActive\" 0)");
        censusRow("TfrmMain", "actiVarebestillingsoversikt", "Varebestillinger", notAvailable, "nothing: the overview asks the back office's API, which the demo shop has not configured");
        censusRow("TfrmMain", "actiVarebestilling", "Varebestilling", "opens TfrmVarebestilling");
        censusRow("TfrmMain", "actiVaremottak", "Varemottak", "opens TfrmVaremottak");
        censusRow("TfrmMain", "actiInternflytting", "Internflytting", "opens TfrmInternflytting");
        censusRow("TfrmMain", "actiInternforbruk", "Internforbruk", "opens TfrmInternforbruk");
        censusRow("TfrmMain", "actiVaretelling", "Varetelling", "opens TfrmLogin");
        censusRow("TfrmMain", "actiBeholdningsavvik", "Behold. avvik", "opens TfrmBeholdningsavvik");
        censusRow("TfrmMain", "actiTilbud", "Tilbud", "message: Denne funksjonen kan ikke benyttes, fordi filen Lumora.UDL ikke finnes");
        censusRow("TfrmMain", "actiReklamasjon", "Reklamasjon", "opens TfrmReklamasjon");
        censusRow("TfrmMain", "actiLumoraInternetOrderPayment", "Kundebest.", "opens TfrmKundebestillingDlg");
        censusRow("TfrmMain", "actiKundeklubb", "Kundeklubb", "opens TfrmLojaleKunderDlg");
        censusRow("TfrmMain", "actiFindCustomer", "Kundesøk...", "opens TfrmKundeSok");
        censusRow("TfrmMain", "actiLumoraOrdre", "Ordrer", "opens TfrmLogin");
        censusRow("TfrmMain", "actiInternettRetur", "Internettretur", notAvailable, "the back office (12): without its API no web order can be found; with it it opens TfrmInternettRetur");
        censusRow("TfrmMain", "actiRapportutvalg", "Rapporter...", "opens TfrmRapportutvalg");
        censusRow("TfrmMain", "actiStatistikk", "Statistikk", "opens TfrmStatistikk");
        censusRow("TfrmMain", "actiPrintOppgjorCopy", "Kopi oppgjør", "opens TfrmPrintCopy");
        censusRow("TfrmMain", "actiSAFT", "SAF-T", "opens TfrmSAFTdlg");
        censusRow("TfrmMain", "actiKasseUttak", "Kasseuttak", "opens TfrmKasseUttak");
        censusRow("TfrmMain", "actiStoppUtbetaling", "Stopp utbet", "opens TfrmStoppUtbetalingDlg");
        censusRow("TfrmMain", "actiBankTerminalFunksjoner", "Bankterminal", "disabled: no card terminal on the demo shop (\"General\"/\"BankTerminalIsActive\" 0)");
        censusRow("TfrmMain", "actiSystemInformasjon", "Systeminfo", "opens TfrmSystemInformasjonDlg");
        censusRow("TfrmMain", "actiBackup", "Sikkerhetskopi", "asks: Vil du ta sikkerhetskopi og optimalisere nå");
        censusRow("TfrmMain", "actiShowOrder", "Visningsvare", notAvailable, "nothing: the display products live in the back office's API, which the demo shop has not configured; with it it opens TfrmVisningsordre");
        censusRow("TfrmMain", "actiEtiketter", "Etiketter", "opens TfrmFormularUtskrift");
        censusRow("TfrmMain", "actiMersalgVare", "Mersalg", "opens TfrmMersalgVare");
        censusRow("TfrmMain", "actiMail", "Post", "opens TfrmMailMain");
        censusRow("TfrmMain", "actiHaandTerminal", "Håndterminal", "opens TfrmLogin");
        censusRow("TfrmMain", "actiWebBrowser", "Intranet", "opens TfrmWebBrowser");
        censusRow("TfrmMain", "actiAnsatt", "Ansatt", "opens TfrmAnsatt");
        censusRow("TfrmMain", "actiTimeGodkjenning", "Godkjenn timer", "opens TfrmTimeGodkjenning");
        censusRow("TfrmMain", "actiPersonalsalg", "Personalsalg", notAvailable, "nothing: the till answers so for staff sales by design");
        censusRow("TfrmMain", "actiReparasjon", "Reparasjon", "opens TfrmLogin");
        censusRow("TfrmMain", "actiCmd", "Ext. cmd", "hidden: no command set (\"Cmd\"/\"Cmd1Caption\" empty)");
        censusRow("TfrmMain", "actiCmd2", "Ext. cmd2", "hidden: no command set (\"Cmd\"/\"Cmd2Caption\" empty)");
        censusRow("TfrmMain", "actiCmd3", "Ext. cmd3", "hidden: no command set (\"Cmd\"/\"Cmd3Caption\" empty)");
        censusRow("TfrmMain", "actiCmd4", "Ext. cmd4", "hidden: no command set (\"Cmd\"/\"Cmd4Caption\" empty)");
        censusRow("TfrmMain", "actiCmd5", "Ext. cmd5", "hidden: no command set (\"Cmd\"/\"Cmd5Caption\" empty)");
        // The action exists and can be triggered, so it is neither "missing" nor "hidden"; the
        // press just shows nothing.
        censusRow("TfrmMain", "actiSendGavekortOgTilgodelapp", "Send gave/tilgode lapper", "silent: the action has neither a handler nor a button in the till's design");
        // Last: it closes the main window.
        censusRow("TfrmMain", "actiCloseApplication", "Avslutt", "closes the main window");
        // clang-format on
    }
    void mainWindowAction()
    {
        QFETCH(QString, control);
        CensusTill& till = this->till();
        // "Færre valg" has the function groups to hide.
        if (control == QLatin1String("actiHideFunctionGroups"))
            till.mainAction(QStringLiteral("actiShowFunctionGroups"))->trigger();
        // The panel's own hidden flag is read, which does not depend on whether the windows around
        // it are visible.
        const auto* groups = till.window->findChild<QWidget*>(QStringLiteral("pcFunctionGroups"));
        const bool groupsShown = !groups->isHidden();
        // The main window counts as working, so the watch leaves it alone while it closes whatever
        // else the press opens.
        QString observed = pressIn(*till.window, control, [&](const Press& press) {
            PressWatch watch({till.window.get()});
            press();
            return watch.result();
        });
        // Asked before the function groups, because a closed window explains a silent press on its
        // own.
        if (observed == QLatin1String("silent") && !till.window->isVisible())
            observed = QStringLiteral("closes the main window");
        // One side says shown and the other hidden, so equality means a change: shown before is
        // true and hidden now is true as well. Without a change the two differ and the outcome
        // stays "silent".
        if (observed == QLatin1String("silent") && groupsShown == groups->isHidden())
            observed = groupsShown ? QStringLiteral("hides the function groups")
                                   : QStringLiteral("shows the function groups");
        // "Avslutt" closed the program's window; the next row starts it again.
        if (till.window->isVisible())
            till.tidy();
        else
            till_.reset();
        // Comes after the tidying, so that a row that fails still leaves the till ready for the
        // next one.
        check(QStringLiteral("TfrmMain"), observed);
    }

    // The rows depend on the ini switches CensusTill sets and on the sale from openSale, with two
    // lines and no customer. The two "hidden" rows that name EnableLoadLumoraOrder show the place
    // taken by "Betal til konto".
    void salesWindowAction_data()
    {
        censusColumns();
        // clang-format off
        censusRow("TfrmOrdre", "actiFindItem", "Søk", "focuses edVa_Id");
        censusRow("TfrmOrdre", "actiPayment", "Betale", "opens TfrmBetalingWindow");
        censusRow("TfrmOrdre", "actiNewOrder", "Ny kunde", "starts a new receipt");
        censusRow("TfrmOrdre", "actiVareSok", "Vareoppslag", "opens TfrmVareSok");
        censusRow("TfrmOrdre", "actiParkOrder", "Parkere", "hidden: \"Betal til konto\" stands in its place (\"General\"/\"EnableLoadLumoraOrder\" 2)");
        censusRow("TfrmOrdre", "actiNewPrice", "Ny pris", "opens TfrmNyPris");
        censusRow("TfrmOrdre", "actiAbortOrder", "Avbryt salg", "opens TfrmOppgiGrunn");
        censusRow("TfrmOrdre", "actiDeleteItem", "Slett linje", "opens TfrmOppgiGrunn");
        censusRow("TfrmOrdre", "actiBack", "Tilbake", "focuses edVa_Id");
        censusRow("TfrmOrdre", "actiOpenDrawer", "Åpne skuff", "opens the cash drawer");
        censusRow("TfrmOrdre", "actiLineDiscount", "Rabatt", "opens TfrmRabatt");
        censusRow("TfrmOrdre", "actiAmountDiscount", "Kronerabatt", "opens TfrmRabatt");
        censusRow("TfrmOrdre", "actiSelectCustomer", "Velg kunde...", "opens TfrmKundeSok");
        censusRow("TfrmOrdre", "actiDepositReason", "Deponèr", "opens TfrmOppgiGrunn");
        censusRow("TfrmOrdre", "actiChangeProductSlip", "Byttelapp", "opens TfrmChangeProductDays");
        censusRow("TfrmOrdre", "actiNiu", "Niu", "opens TfrmNiuDlg");
        censusRow("TfrmOrdre", "actiSelectVatRate", "Velg mva. sats", "opens TfrmVelgMvaSats");
        censusRow("TfrmOrdre", "actiChangeQty", "Endre antall", "opens TfrmEndreAntall");
        censusRow("TfrmOrdre", "actiDiscountCard", "Rabattkort", "opens TfrmRabattKort");
        censusRow("TfrmOrdre", "actiPrintOrder", "Utskrift", "hidden: the demo shop has no second receipt printer");
        censusRow("TfrmOrdre", "actiTakeAway", "TakeAway", "toggles take-away");
        censusRow("TfrmOrdre", "actiOpprettBongFraLumoraOrdre", "Hent ordre", "hidden: \"Betal til konto\" is shown instead (\"General\"/\"EnableLoadLumoraOrder\" 2)");
        censusRow("TfrmOrdre", "actiOppgiTilleggsinfo", "Post- og tlf.nr.", "opens TfrmOrdreTilleggsinfo");
        censusRow("TfrmOrdre", "actiSagioAmountLimit", "Sagio grense", "hidden: no purse-card reader on the demo shop");
        censusRow("TfrmOrdre", "actiLogoff", "Logg av", "opens TfrmOppgiGrunn");
        censusRow("TfrmOrdre", "actiDirectPayment1", "Direktebetaling 1", "hidden: no tender named (\"General\"/\"DirectPaymentMethod1\" unset)");
        censusRow("TfrmOrdre", "actiDirectPayment2", "Direktebetaling 2", "hidden: no tender named (\"General\"/\"DirectPaymentMethod2\" unset)");
        censusRow("TfrmOrdre", "actiStdPaymentMethod", "Std. betaling", "message: Du må først velge et kort. Sett inn et kort og velg kortleser.");
        censusRow("TfrmOrdre", "actiNewCostprice", "Ny kostpris", "opens TfrmNyPris");
        censusRow("TfrmOrdre", "actiProductInfo", "Vare info", "opens TfrmWebBrowser");
        censusRow("TfrmOrdre", "actiPricePerCurrency", "Pris i valuta", "opens TfrmPrisIValuta");
        censusRow("TfrmOrdre", "actiSubtotal", "Subtotal", "opens TfrmSubTotalRabatt");
        censusRow("TfrmOrdre", "actiSubTotalRabatt", "Subtotal rabatt", "focuses edVa_Id");
        censusRow("TfrmOrdre", "actiBetalLumoraOrdre", "Betal til konto", "message: Denne funksjonen kan ikke brukes, fordi det ikke er definert varenummer for betaling");
        censusRow("TfrmOrdre", "actiTaxFree", "TaxFree", "opens TfrmTaxFreeGlobalBlueDlg");
        censusRow("TfrmOrdre", "actiShowStockItem", "Visningsvare", "changes the current line");
        censusRow("TfrmOrdre", "actiPrintCopy", "Kopi av bong...", "opens TfrmPrintCopy");
        censusRow("TfrmOrdre", "sBtnReturn", "Retur", "opens TfrmReturMetodeDlg");
        censusRow("TfrmOrdre", "bbtnMedlem", "Medlem", "opens TfrmLojaleKunderDlg");
        censusRow("TfrmOrdre", "btnKuponger", "Kuponger", "disabled: no club member on the sale");
        censusRow("TfrmOrdre", "bbtnSagio1", "Velg kortleser 1", "hidden: no purse-card reader on the demo shop");
        censusRow("TfrmOrdre", "bbtnSagio2", "Velg kortleser 2", "hidden: no purse-card reader on the demo shop");
        censusRow("TfrmOrdre", "cbDiscount", "Nivårabatt aktiv", "hidden: the demo shop has no amount levels (no active RABATTREGEL rows)");
        // This control and the three after it are named by their caption, which pressIn finds
        // through the button's text.
        censusRow("TfrmOrdre", "30%", "30%", "changes the current line");
        censusRow("TfrmOrdre", "50%", "50%", "changes the current line");
        censusRow("TfrmOrdre", "70%", "70%", "changes the current line");
        censusRow("TfrmOrdre", "2 for 1", "2 for 1", "changes the current line");
        // clang-format on
    }
    void salesWindowAction()
    {
        QFETCH(QString, control);
        CensusTill& till = this->till();
        // Each row gets a fresh sale with the same two products, so a press that changes or
        // empties the receipt does not reach the next row.
        TfrmOrdre* sale = till.openSale();
        QVERIFY(sale);
        auto* grid = sale->findChild<QWidget*>(QStringLiteral("grdOrdrelinje"));
        // The focus is put on the receipt's lines so that a press which moves it to the item field
        // can be seen. If the focus already stood there, "focuses edVa_Id" could not be told from
        // "silent".
        grid->setFocus();
        // The printer's stream goes on over all rows of the till, so only what arrives after this
        // point may count as this press's work.
        const qsizetype printed = till.printer.Received().size();
        const bool takeAway = sale->screen().TakeAwayOn();
        const QString lines = linesOf(*sale);
        QString observed = pressIn(*sale, control, [&](const Press& press) {
            PressWatch watch({till.window.get(), sale});
            press();
            return watch.result();
        });
        // The printer's end of the line is read in the event loop.
        if (observed == QLatin1String("silent") &&
            QTest::qWaitFor([&] { return till.printer.Received().mid(printed).contains("\x1bp"); }, 1000))
            observed = QStringLiteral("opens the cash drawer");
        // The tests from the drawer down run in order, and the first that fits replaces "silent".
        // An empty receipt has to be asked for before changed lines, because emptying it changes
        // the lines too.
        if (observed == QLatin1String("silent") && sale->screen().ordre().memOrdrelinje.recordCount() == 0)
            observed = QStringLiteral("starts a new receipt");
        if (observed == QLatin1String("silent") && sale->screen().TakeAwayOn() != takeAway)
            observed = QStringLiteral("toggles take-away");
        if (observed == QLatin1String("silent") && linesOf(*sale) != lines)
            observed = QStringLiteral("changes the current line");
        // A press that only moves the focus says where to.
        if (observed == QLatin1String("silent") && sale->focusWidget() != grid && sale->focusWidget())
            observed = QStringLiteral("focuses ") + sale->focusWidget()->objectName();
        // Deletes the sale, so everything wanted from it must be in observed by now.
        till.tidy();
        check(QStringLiteral("TfrmOrdre"), observed);
    }

    // The tenders are buttons named by number, here those of the demo shop. A tender that opens a
    // window gives two results in one row: the window, which the watch closes, and the message
    // that the payment was broken off.
    void paymentScreenAction_data()
    {
        censusColumns();
        // clang-format off
        censusRow("TfrmBetaling", "btnTender1", "KONTANT", "adds a payment");
        censusRow("TfrmBetaling", "btnTender2", "BANKKORT", "missing: the card tender is offered with a card terminal only; the demo shop has none");
        censusRow("TfrmBetaling", "btnTender3", "TILGODELAPP", "opens TfrmHentTilgodelapp ; message: Betaling med tilgodelapp ble avbrutt");
        censusRow("TfrmBetaling", "btnTender4", "GAVEKORT", "opens TfrmHentGavekort ; message: Betaling med gavekort ble avbrutt");
        censusRow("TfrmBetaling", "btnTender19", "VIPPS", "opens TfrmMobilePaymentDlg ; message: Vippsbetaling ble ikke fullført");
        censusRow("TfrmBetaling", "btnTender30", "EURO", "adds a payment");
        censusRow("TfrmBetaling", "btnComplete", "Fullfør salg", "disabled: nothing is paid yet");
        censusRow("TfrmBetaling", "btnClear", "Nullstill", "fills in the amount left to pay");
        censusRow("TfrmBetaling", "btnPrint", "Utskrift", "hidden: in restaurant mode only");
        censusRow("TfrmBetaling", "btnPrintDeliveryList", "Skriv utleveringsseddel", "hidden: on the display after the payment only");
        censusRow("TfrmBetaling", "btnTaxFree", "Taxfree", "hidden: on the display after the payment only");
        censusRow("TfrmBetaling", "btnSaldo", "Saldo", "silent: the card balance asks the card terminal, and the demo shop has none");
        censusRow("TfrmBetaling", "btnHelp", "Hjelp", "message: Hjelp er ikke tilgjengelig her");
        censusRow("TfrmBetaling", "BackBtn", "Tilbake", "closes the payment screen");
        censusRow("TfrmBetaling", "btnPriorMethods", "<<", "hidden: the demo shop's tenders fit on one page");
        censusRow("TfrmBetaling", "btnNextMethods", ">>", "hidden: the demo shop's tenders fit on one page");
        censusRow("TfrmBetaling", "btnAbortAutoClose", "Avbryt", "hidden: on the display after the payment only, while it closes by itself");
        // clang-format on
    }
    void paymentScreenAction()
    {
        QFETCH(QString, control);
        CensusTill& till = this->till();
        TfrmOrdre* sale = till.openSale();
        QVERIFY(sale);
        // Stays as it is if the payment screen does not open, and then shows up in the failed
        // comparison as the reason.
        QString observed = QStringLiteral("the payment screen did not open");
        // Set up before the action is triggered, because the trigger returns only when the modal
        // payment screen has closed. That also keeps the locals captured by reference alive while
        // this runs.
        insideModal<TfrmBetalingWindow>([&](TfrmBetalingWindow* payment) {
            auto* payments = payment->findChild<QTableWidget*>(QStringLiteral("viewBetalingsTransaksjoner"));
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            // A tender takes the amount the clerk keys first: what is left to pay.
            if (control.startsWith(QLatin1String("btnTender")))
                QTest::keyClicks(amount, QStringLiteral("258,90"));
            // Both values are taken after the amount has been keyed, so that typing does not pass
            // for the effect of the press.
            const int before = payments->rowCount();
            const QString keyed = amount->text();
            observed = pressIn(*payment, control, [&](const Press& press) {
                // The payment screen is itself the active modal window and must be listed here, or
                // the watch would close it and report it as opened.
                PressWatch watch({till.window.get(), sale, payment});
                press();
                return watch.result();
            });
            // A new payment row is looked for first and the amount field after it, so a tender
            // that also alters the field still counts as "adds a payment".
            if (observed == QLatin1String("silent") && payments->rowCount() > before)
                observed = QStringLiteral("adds a payment");
            if (observed == QLatin1String("silent") && amount->text() != keyed)
                observed = QStringLiteral("fills in the amount left to pay");
            if (observed == QLatin1String("silent") && !payment->isVisible())
                observed = QStringLiteral("closes the payment screen");
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        till.tidy();
        check(QStringLiteral("TfrmBetaling"), observed);
    }

    // Most controls belong to a certain page or state of the settlement. The test turns to the
    // page but does not bring about the state, hence the "hidden" and "disabled" rows.
    void settlementWindowAction_data()
    {
        censusColumns();
        // clang-format off
        censusRow("TfrmKasseoppgjor", "btnVekslepenger", "Vekslepenger", "silent: the window opens on its page, tsVekslepenger");
        censusRow("TfrmKasseoppgjor", "btnOpptalt", "Opptalt", "message: Husk å skriv inn posenummeret til nattsafe posen");
        censusRow("TfrmKasseoppgjor", "btnOppgjor", "Oppgjør", "disabled: the counted page comes first");
        censusRow("TfrmKasseoppgjor", "btnKommentar", "Kommentar", "opens TfrmOppgiTekst");
        censusRow("TfrmKasseoppgjor", "btnXRapport", "X-rapport", "asks: Er du sikker på at du vil skrive ut X-rapport? NB! Oppgjøret vil da avbrytes og vinduet lukkes.");
        censusRow("TfrmKasseoppgjor", "btnSladrerull", "Sladrerull", "opens TfrmRapportutvalg");
        censusRow("TfrmKasseoppgjor", "btnGavekortInfo", "Gavekort/tilgodelapp info.", "opens TfrmGavekortOgTilgodelappSpesifikasjon");
        censusRow("TfrmKasseoppgjor", "btnAvstemBankTerminal", "Avstem bankterminal", "asks: Vil du avstemme bankterminalen");
        censusRow("TfrmKasseoppgjor", "btnOppgiBankManuelt", "Oppgi bank manuelt", "hidden: it shows once the terminal's reconciliation has failed");
        censusRow("TfrmKasseoppgjor", "btnAktiverKontanter", "Aktiver kontanter", "hidden: on a cash-less till only");
        censusRow("TfrmKasseoppgjor", "btnBankBagOK", "OK (bankpose)", "hidden: it shows once the bank-bag number is typed twice alike");
        censusRow("TfrmKasseoppgjor", "OKBtn", "OK", "disabled: on the result page only");
        censusRow("TfrmKasseoppgjor", "CancelBtn", "Avbryt", "asks: Vil du AVBRYTE oppgjøret ?");
        // clang-format on
    }
    void settlementWindowAction()
    {
        QFETCH(QString, control);
        CensusTill& till = this->till();
        QString observed = QStringLiteral("the settlement window did not open");
        insideModal<TfrmKasseoppgjorWindow>([&](TfrmKasseoppgjorWindow* settlement) {
            auto* pages = settlement->findChild<QStackedWidget*>(QStringLiteral("pcOppgjor"));
            // A button of another page is pressed on its page, as the clerk turns to it first.
            for (QWidget* on = settlement->findChild<QWidget*>(control); on; on = on->parentWidget())
                if (pages->indexOf(on) >= 0)
                    pages->setCurrentWidget(on);
            // Read after the turn above, so only a page change made by the press itself is
            // reported as "shows".
            QWidget* page = pages->currentWidget();
            observed = pressIn(*settlement, control, [&](const Press& press) {
                PressWatch watch({till.window.get(), settlement});
                press();
                return watch.result();
            });
            // A press that turns the page says which.
            if (observed == QLatin1String("silent") && settlement->isVisible() &&
                pages->currentWidget() != page)
                observed = QStringLiteral("shows ") + pages->currentWidget()->objectName();
        });
        // Opens the modal window in which the work above runs; it returns when that window is
        // closed.
        till.mainAction(QStringLiteral("actiKasseoppgjor"))->trigger();
        till.tidy();
        check(QStringLiteral("TfrmKasseoppgjor"), observed);
    }

    // The goods-receipt method chooser that "Varemottak" shows while the back office's API answers.
    void goodsReceiptMethod_data()
    {
        censusColumns();
        // clang-format off
        censusRow("TfrmVaremottakMetodeVelger", "btnVaremottak", "Varemottak", "opens TfrmVaremottak");
        // Two windows come from one press, in the order the watch met them.
        censusRow("TfrmVaremottakMetodeVelger", "btnVaremottakNy", "Varemottak (ny metode)", "opens TfrmVaremottakAPIStart ; opens TfrmVaremottakAPI");
        censusRow("TfrmVaremottakMetodeVelger", "btnVaremottakPaafyllingsordre", "Varemottak av påfyllingsordre", "opens TfrmLogin");
        censusRow("TfrmVaremottakMetodeVelger", "btnCancel", "Avbryt", "silent: no method chosen, nothing opens");
        // clang-format on
    }
    void goodsReceiptMethod()
    {
        QFETCH(QString, control);
        // Each row has its own peer and till. The peer is declared first and so destroyed last,
        // which keeps it answering until the till is gone.
        BackOfficePeer backOffice;
        QVERIFY(backOffice.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        QFile suppliers(TestEnvironment::sourceDir() +
                        QStringLiteral("/tests/fixtures/goodsreceipt/Supplier/Query-Candidates.json"));
        QVERIFY(suppliers.open(QIODevice::ReadOnly));
        QVERIFY(backOffice.setReply(
            QJsonObject{{"route", "Supplier/Query"}, {"body", QString::fromUtf8(suppliers.readAll())}}));
        GoodsReceiptMethodTill till(backOffice.baseUrl());
        // The chooser is shown only while the API answers, so triggering "Varemottak" before that
        // would test a different path.
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        // Two timers work side by side: this one presses the button in the chooser, and the watch
        // below takes what the chosen method opens.
        insideModal<TfrmVaremottakMetodeVelger>([&control](TfrmVaremottakMetodeVelger* chooser) {
            chooser->findChild<QPushButton*>(control)->click();
        });
        // The chooser is kept out of the watch's hands. Otherwise the watch could close it before
        // its button was pressed, and it would appear in the outcome as a window of its own.
        PressWatch watch({till.window.get()}, [](QWidget* window) {
            return qobject_cast<TfrmVaremottakMetodeVelger*>(window) != nullptr;
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaremottak"))->trigger();
        const QStringList shown = watch.result();
        const QString observed =
            shown.isEmpty() ? QStringLiteral("silent") : shown.join(QStringLiteral(" ; "));
        check(QStringLiteral("TfrmVaremottakMetodeVelger"), observed);
    }

    // The order list over the stand-in back office, its first click-and-collect order checked.
    void orderListButton_data()
    {
        // The outcomes rest on the first order of the fixture and on an ini without settings,
        // which is why the buttons that need a switch are "hidden".
        censusColumns();
        // clang-format off
        censusRow("TfrmLumoraOrdreAPI", "btnVarsleKunde", "Varsle kunde", "opens TfrmNySMSDlg");
        censusRow("TfrmLumoraOrdreAPI", "btnUtlevering", "Hent", "silent: the census opens no sale; tst_db_ordersprogram collects into the real sales window");
        censusRow("TfrmLumoraOrdreAPI", "btnKanseller", "Kanseller", "disabled: more than 1,00 is paid on the order");
        censusRow("TfrmLumoraOrdreAPI", "btnPlukkliste", "Plukkliste", "silent: the pick list goes to the receipt printer");
        censusRow("TfrmLumoraOrdreAPI", "btnFinnPakke", "Finn pakke", "opens TfrmLumoraOrdreFinnDlg");
        censusRow("TfrmLumoraOrdreAPI", "btnSendEpost", "Send e-post", "disabled: the order has no e-mail address");
        censusRow("TfrmLumoraOrdreAPI", "btnPakkseddel", "Pakkseddel", "silent: the packing list goes to the receipt printer");
        censusRow("TfrmLumoraOrdreAPI", "btnBetaling", "Betaling", "opens TfrmOrdreBetalingDlg");
        censusRow("TfrmLumoraOrdreAPI", "btnSkrivFaktura", "Skriv faktura", "hidden: \"General\"/\"EnablePrintInvoice\" off");
        censusRow("TfrmLumoraOrdreAPI", "btnEndreBest", "Endre best.", "hidden: \"General\"/\"LumoraInternetOrderPaymentEdit\" off");
        censusRow("TfrmLumoraOrdreAPI", "btnKlarForHent", "Klar for hent", "asks: Er ordren klar for henting?");
        censusRow("TfrmLumoraOrdreAPI", "btnMerInfo", "Mer info...", "opens TfrmLumoraOrdreMerInfoDlg");
        // clang-format on
    }
    void orderListButton()
    {
        QFETCH(QString, control);
        BackOfficePeer backOffice;
        QVERIFY(backOffice.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        QFile fixture(TestEnvironment::sourceDir() +
                      QStringLiteral("/tests/fixtures/orders/ClickAndCollectOrderQuery.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QVERIFY(backOffice.setReply(QJsonObject{{"route", "ProductOrder/ClickAndCollectOrderQuery"},
                                                {"body", QString::fromUtf8(fixture.readAll())}}));
        // An empty history is a valid answer, so looking at an order does not fail for want of a
        // reply.
        QVERIFY(backOffice.setReply(QJsonObject{{"route", "ProductOrderHistory/Query"},
                                                {"body", QStringLiteral("{\"history\":[]}")}}));
        TapiClientSettings api;
        api.BaseUrl = backOffice.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        const TapiProductOrderClient orders(api);
        const TapiProductOrderHistoryClient history(api);
        const IniDocument ini = IniDocument::fromBytes("[General]\r\n");
        const ManualClock clock;
        CensusPrompter prompter;
        TLumoraSMS sms(api, QStringLiteral("12"), QStringLiteral("3"));
        // The values are given by position, so their order must follow the members of the struct.
        // Clients, ini, clock and prompter are locals of this test and have to stay alive as long
        // as the list window.
        LumoraOrdreAPIParts parts{orders,
                                  history,
                                  ini,
                                  clock,
                                  prompter,
                                  QStringLiteral("12"),
                                  QStringLiteral("3"),
                                  [] { return TNullable<int>(5014); },
                                  [] { return IapiLumoraSettingsDto(); },
                                  [](const QString&) { return 1; },
                                  [](int, const QString&, QString& id, QString& name) {
                                      // Answers the login request at once with employee 1, so no
                                      // login window opens and none turns up in the outcome.
                                      id = QStringLiteral("1");
                                      name = QStringLiteral("Kari Nordmann");
                                      return true;
                                  },
                                  [&prompter] { TellUnavailable(prompter); },
                                  QLocale(),
                                  OrderSlipParts{},
                                  [](const PrintJob&) {},
                                  OrdersIntoSaleParts{{}, {}, {}, {}, QStringLiteral("9990")}};
        parts.lumoraSMS = [&sms]() -> TLumoraSMS& { return sms; };
        // Opens the real dialog for finding a parcel. The watch notes and closes it, and Execute
        // then returns to the list.
        parts.findParcel = [&prompter](QWidget* over) {
            TfrmLumoraOrdreFinnDlg finder(BackOfficeDatabase::FromProgramFolder(), QStringLiteral("12"),
                                          prompter, over);
            return finder.Execute();
        };
        // Guarded, so that the delete further down does nothing should the window already have
        // been freed.
        QPointer<TfrmLumoraOrdreAPI> list = new TfrmLumoraOrdreAPI(std::move(parts));
        list->Execute(QStringLiteral("1"), nullptr);
        list->rgTypeOrdre->button(1)->click();
        // Stops the row here if the peer's orders did not arrive, since there would be no first
        // item to check.
        QVERIFY(list->grdOrdre->rowCount() > 0);
        list->grdOrdre->item(0, 0)->setCheckState(Qt::Checked);
        // A button of the second panel is pressed there, as the clerk turns to it first.
        auto* pressed = list->findChild<QWidget*>(control);
        // A button can be out of sight because its panel is hidden or because it is hidden itself.
        // Only the first case turns to the next menu; in the second the press reports "hidden", as
        // those rows expect.
        if (pressed && !pressed->isVisibleTo(list) && pressed->parentWidget()->isHidden())
            list->findChild<QPushButton*>(QStringLiteral("btnNesteMeny"))->click();
        const QString observed = pressIn(*list, control, [&](const Press& press) {
            PressWatch watch({list});
            press();
            return watch.result();
        });
        // The window goes before the locals its parts refer to, and before a failed check can
        // leave the test.
        delete list.data();
        check(QStringLiteral("TfrmLumoraOrdreAPI"), observed);
    }

    // The steps of a sale that wait for a part of the till not built yet do nothing: a cash sale in the
    // sales window and the payment screen runs past every one of them and is saved, with nothing shown but
    // the question the till asks before it completes.
    void aCashSaleRunsPastTheStepsThatWait()
    {
        // The table is printed for the reader and its steps are not called one by one. What is
        // checked is the sale as a whole: only one question is shown and the payment is saved.
        struct Step
        {
            const char* operation;
            const char* waitsFor;
        };
        // clang-format off
        const Step steps[] = {
            {"PrintInternetOrderConfirmation", "customer and web orders (11)"},
            {"FetchRelatedOrders", "customer and web orders (11)"},
            {"HandleStickyStreet", "customers and loyalty (13)"},
            {"ShowSurvey", "customers and loyalty (13)"},
            {"HideRightPanel", "kept empty: nothing shows the main window's right-hand panel again after the sale"},
        };
        // clang-format on
        for (const Step& step : steps)
            qInfo("TfrmOrdre | step %s | does nothing | %s", step.operation, step.waitsFor);

        CensusTill& till = this->till();
        TfrmOrdre* sale = till.openSale();
        QVERIFY(sale);
        // The till's own question before it completes, which the clerk answers yes.
        const QString complete = QStringLiteral("Skal transaksjonen fullføres ?");
        // The watch's prompter still notes the question when the answer is yes, which is why it is
        // expected in the result below.
        till.census.accepted.insert(complete);
        // The clerk keys 300 and "Kontant", completes, and closes the display of the change with "OK".
        bool paid = false;
        // Plays the clerk from within the payment screen's event loop, because the trigger that
        // opens the screen does not return until it closes.
        QTimer clerk;
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            // While some other window is on top the cast gives null and the clerk waits for the
            // next tick.
            auto* payment = qobject_cast<TfrmBetalingWindow*>(QApplication::activeModalWidget());
            if (!payment)
                return;
            const auto button = [payment](const char* name) {
                return payment->findChild<QPushButton*>(QString::fromLatin1(name));
            };
            // The back button reads "OK" once the sale is through and the change is displayed.
            // That caption ends the clerk's work, so it is looked at before the payment branch.
            if (button("BackBtn")->text() == QLatin1String("OK")) {
                clerk.stop();
                QTest::mouseClick(button("BackBtn"), Qt::LeftButton);
            } else if (!paid) {
                // Set before the keys and clicks, since these can run event loops in which the
                // timer fires again and would pay twice.
                paid = true;
                // 300 is more than the 258,90 of the two products, so the sale ends with change to
                // show.
                QTest::keyClicks(payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount")),
                                 QStringLiteral("300"));
                QTest::mouseClick(button("btnTender1"), Qt::LeftButton);
                QTest::mouseClick(button("btnComplete"), Qt::LeftButton);
            }
        });
        clerk.start(5);
        // The payment screen is left to the clerk; every other window that comes up is noted and
        // would make the comparison below fail.
        PressWatch watch({till.window.get(), sale}, [](QWidget* window) {
            return qobject_cast<TfrmBetalingWindow*>(window) != nullptr;
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        const QStringList seen = watch.result();
        // Proves that the payment screen came up and was used, so that the comparisons after it
        // speak of a sale that was really paid.
        QVERIFY(paid);
        QCOMPARE(seen, QStringList{QStringLiteral("asks: ") + complete});
        const db::Rows saved = till.database.connection().query(
            "SELECT BT_BF_ID, BT_BELOP FROM BETALING JOIN ORDRE ON OR_ID = BT_OR_ID");
        QVERIFY(!saved.isEmpty());
        // Number 1 is the cash tender, the one behind btnTender1.
        QCOMPARE(saved.first("BT_BF_ID").toInt(), 1);
        till.tidy();
    }
};

// The moc file is included in this source because the class with Q_OBJECT is declared here and not
// in a header.
LUMORA_TEST_MAIN(TestDbActionCensus)
#include "tst_db_actioncensus.moc"
