/*
 * Rings up sales on real sales windows by key presses, parks them, fetches them back through the
 * real fetch window and checks the outcome in the window's tables, the database and the customer
 * display. ParkingTill stands in for the main window: it opens the windows, keeps track of them
 * and records what they report. The scripted login, dialogs and prompter answer in place of a
 * person, so a test queues its answers before triggering the action that asks. One database serves
 * all the tests; the parked table is emptied before each, while receipts and journal rows pile up,
 * so queries on those mostly filter by receipt number.
 */
#include "DeviceRig.h"
#include "devices/CustomerDisplay.h"
#include "devices/Hardware.h"
#include "fiscal/SigningKey.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/Exception.h"
#include "frame/salesentry/ParkedSalesWindow.h"
#include "frame/salesentry/UnParkAction.h"
#include "PtyDevice.h"
#include "sales/window/TfrmHentParkert.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {

// A sales window as the main window's rules see it.
class ParkingSalesWindow final : public TfrmOrdre, public ISalesScreen
{
public:
    using TfrmOrdre::TfrmOrdre;

    QString Name() const override { return objectName(); }
    bool IsVisible() const override { return isVisible(); }
    void Show() override { show(); }
    void SetLumoraInternetOrderPaymentMode(bool) override {}
    // Answers with the park action's enabled flag, although the interface asks about visibility.
    // The method is const while the screen is reached through the non-const window, hence the
    // cast.
    bool ParkActionVisible() const override
    {
        return const_cast<ParkingSalesWindow*>(this)
            ->screen()
            .actions()[QStringLiteral("actiParkOrder")]
            .enabled;
    }
    // Goes straight to the screen, past the actiParkOrder action that several tests trigger
    // instead.
    void Park() override { screen().Park(); }
    void SetReadyForScan() override {}
    void SetReceiptHead(const ReceiptHeadValues&) override {}
    void ResumeShopInShopOrder(int) override {}
    void TakeStoppedPayout(qint64, qint64) override {}
};

// A till of department 12 where Kari sells; its sales windows open as the program's do, all over one shop
// database, journal and clock, and the main window's "Hent parkert" runs the real fetch window over them.
struct ParkingTill final : ISalesScreenHost, IMainWindowServices, IParkedSalesWindow
{
    // Held by reference, as is the clock, so both must outlive the till. It stands before journal
    // because members are initialised in declaration order and the journal is built from it.
    db::Connection& connection;
    QString folder;
    // Belongs to this till alone. newWindow reads its settings from here, so a test that changes a
    // value does so before opening the window.
    IniDocument ini = IniDocument::fromBytes("[General]\r\nMaxParkCount=2\r\n");
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    // Shared with the test, which can move time forward for windows that are already open.
    ManualClock& clock;
    TLogg journal{connection};
    // Empty unless a test sets it. It is handed over in newWindow, so setting it later does not
    // reach a window already built.
    std::function<TCustomerDisplay*()> display;
    SalesScreenFacts facts;
    int copyPrints = 0;
    // A closed window turns its entry into null instead of being taken out of the list, so readers
    // have to skip or check for null.
    QList<QPointer<ParkingSalesWindow>> windows;
    // Every visibility report in the order it came, from the sales windows and the fetch window
    // alike. Parking a sale and fetching it again gives true, false.
    QList<bool> unParkVisible;

    ParkingTill(db::Connection& c, QString f, ManualClock& sharedClock)
        : connection(c)
        , folder(std::move(f))
        , clock(sharedClock)
    {
        // The program folder is set through a static call, so it holds for the whole process and
        // not just for this till.
        ProgramFolder::setPath(folder);
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
    }
    ~ParkingTill() override
    {
        // Deletes the windows still open while the journal, prompter and other members they were
        // built with are alive, since members go after the destructor body. Deleting a null entry
        // does nothing.
        for (const QPointer<ParkingSalesWindow>& window : windows)
            delete window.data();
    }

    // Opens a sales window from the till's current settings and facts. The two arguments are
    // applied in the callback given to open(). When open() refuses, EAbort leaves this method and
    // no window is returned.
    ParkingSalesWindow* newWindow(const QString& defaultAnId = {}, bool doNotAssignOrderNo = false)
    {
        SaleSettings sale = tillSaleSettings(ini);
        ShopTexts shop = tillShopTexts();
        // The values are positional, so their order has to match the fields of SalesScreenParts.
        // Three of the callbacks are set by name below.
        SalesScreenParts parts{connection,
                               ini,
                               prompter,
                               dialogs,
                               login,
                               clock,
                               journal,
                               sale,
                               saveSettings(folder),
                               shop,
                               facts,
                               PaymentSettings::read(ini),
                               PaymentFlowSettings::read(ini),
                               [](TfrmBetaling& rules) { return std::make_unique<RigCashView>(rules); },
                               {},
                               {},
                               {},
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               {}};
        parts.setUnParkVisible = [this](bool visible) { unParkVisible.append(visible); };
        parts.customerDisplay = display;
        parts.printCopy = [this] { ++copyPrints; };
        auto* window = new ParkingSalesWindow(std::make_unique<SalesScreen>(std::move(parts)));
        // Listed before open() runs, so a window whose opening fails is still deleted with the
        // till.
        windows.append(window);
        window->show();
        if (!window->open([window, defaultAnId, doNotAssignOrderNo] {
                window->screen().clerk().DefaultAn_Id = defaultAnId;
                window->screen().ordre().DoNotAssignOrderNo = doNotAssignOrderNo;
            }))
            throw EAbort();
        return window;
    }
    // The sale of two lines on its window.
    ParkingSalesWindow* saleOfTwoLines()
    {
        ParkingSalesWindow* window = newWindow();
        // Types into the real scan field and presses Return, as a clerk would. 7001 costs 100 and
        // 7002 costs 50, which gives the total of 150 checked after the fetch.
        for (const char* code : {"7001", "7002"}) {
            auto* field = window->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
            QTest::keyClicks(field, QString::fromLatin1(code));
            QTest::keyClick(field, Qt::Key_Return);
        }
        return window;
    }
    // "Hent parkert" of the main window, touching the parked receipt's button once the fetch window shows.
    void unPark(qint64 Or_Id)
    {
        // The button's name carries the receipt number: receipt 12 has btnParkert12.
        const QString button = QStringLiteral("btnParkert%1").arg(Or_Id);
        // Registered first, because the call below does not return until the modal window has
        // closed. A failed QVERIFY in here leaves just this handler, and the button is then not
        // clicked.
        ModalDriver::onNextModal([button](QWidget* window) {
            QVERIFY(window->windowTitle() == QStringLiteral("Hent parkert salg"));
            ModalDriver::click(window, qPrintable(button));
        });
        // The till is passed three times, once for each interface it implements. A sale still on
        // screen is parked by this action before the fetch window opens.
        UnParkAction(*this, *this, *this).actiUnParkExecute();
    }
    // Null when no window was ever opened, and also when the newest one has closed; it does not
    // fall back to an older window.
    ParkingSalesWindow* lastWindow() const { return windows.isEmpty() ? nullptr : windows.last().data(); }
    // Rows also carry a POR_TABELLNAVN, so one receipt can fill several. Tests therefore compare
    // with zero or with an earlier count, not with one.
    int parkedRows(qint64 Or_Id)
    {
        return connection.query("SELECT COUNT(*) FROM PARKERTORDRE WHERE POR_OR_ID = ?", {Or_Id})
            .value(0, 0)
            .toInt();
    }

    // ---- the main window ----
    QList<ISalesScreen*> SalesScreens() override
    {
        QList<ISalesScreen*> screens;
        for (const QPointer<ParkingSalesWindow>& window : windows)
            if (window)
                screens.append(window.data());
        return screens;
    }
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override
    {
        return newWindow(settings.defaultAnId, settings.doNotAssignOrderNo);
    }
    void HideFunctionGroups() override {}
    void ResetLastLogoutTime() override {}
    // Every action is reported as enabled and visible, so these answers never hold a fetch back.
    bool ActionEnabled(const QString&) const override { return true; }
    bool ActionVisible(const QString&) const override { return true; }
    void RunAction(const QString&) override {}
    // Runs the fetch window over this till. The window it opens for a fetched sale gets
    // DoNotAssignOrderNo set to true, since that sale brings its own number. Visibility reports
    // join the same list the sales windows write to, which keeps their order.
    void Execute() override
    {
        TfrmHentParkert window(
            {connection, journal,
             [this](const QString& An_Id, const QString&) -> TfrmOrdre* { return newWindow(An_Id, true); },
             [this](bool visible) { unParkVisible.append(visible); }});
        window.Execute();
    }
};

} // namespace

// "Hent parkert": a parked sale continues whole on a new sales window and leaves the parked table.
class TestDbParkedSales : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and released in cleanupTestCase, so all the tests work on the same
    // database.
    std::unique_ptr<TestDatabase> database_;
    // Stands still at 5 March 2026 14:30, which makes the parking time in the cancel question
    // predictable.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        // The tables must exist before the rows below can be inserted.
        upgradeToProgramSchema(*database_);
        // The key goes to the path that saveSettings gives for this folder, the same settings
        // newWindow passes to each sales window.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7001', 'Kaffe', 100, 100, 15), ('7002', 'Te', 50, 50, 15)");
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
    }
    // Empties the parked table alone, so a test may count all its rows. Receipts, receipt lines
    // and journal rows from earlier tests remain.
    void init() { connection().exec("DELETE FROM PARKERTORDRE"); }
    void cleanupTestCase() { database_.reset(); }

    // The test never parks the sale itself: unPark has to park the one on screen first, and then
    // fetch that same receipt.
    void theSaleOnScreenIsParkedAndComesBackWholeToBePaid()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        // A QPointer, because the window is destroyed during the test and its disappearance is
        // what gets checked.
        QPointer<ParkingSalesWindow> first = till.saleOfTwoLines();
        // Read now, since the window and its tables are gone after the fetch.
        const qint64 orId = first->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        till.login.logins.enqueue(clerkWith("7", "Kari", 15));

        till.unPark(orId);

        // Runs the event loop while waiting, so that a deletion left to it can take place.
        QTRY_VERIFY_WITH_TIMEOUT(!first, HangGuardMs);
        ParkingSalesWindow* fetched = till.lastWindow();
        QVERIFY(fetched && fetched->isVisible());
        // A single entry: one login was asked for, and it proposed the clerk who had the sale.
        QCOMPARE(till.login.proposed, QStringList{QStringLiteral("7")});
        Ordre& sale = fetched->screen().ordre();
        QCOMPARE(sale.memOrdre.asInteger(QStringLiteral("Or_Id")), orId);
        QCOMPARE(sale.memOrdrelinje.recordCount(), 2);
        // 100 for Kaffe plus 50 for Te.
        QCOMPARE(sale.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")), Money::fromUnits(150));
        // The parking time stays on the fetched sale, marking it as one that has been parked.
        QVERIFY(!sale.memOrdre.isNull(QStringLiteral("ParkertTidspunkt")));
        QCOMPARE(till.parkedRows(orId), 0);
        // True when the sale was parked, false once the fetch had emptied the parked table.
        QCOMPARE(till.unParkVisible, (QList<bool>{true, false}));
        // Filtered by receipt number because the journal keeps entries from other tests.
        QCOMPARE(connection()
                     .query("SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 4 AND LO_MERKNADER = ?",
                            {QStringLiteral("Ordre nummer %1").arg(orId)})
                     .value(0, 0)
                     .toInt(),
                 1);

        QPointer<ParkingSalesWindow> paying = fetched;
        fetched->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();

        QCOMPARE(till.prompter.problems(), QString());
        // Must come before the next check: sale refers to data inside this window and would dangle
        // if payment had destroyed it.
        QVERIFY(paying);
        QVERIFY(sale.memOrdre.asBoolean(QStringLiteral("Or_IsCommited")));
        // The paid receipt takes its final number.
        const qint64 paidId = sale.memOrdre.asInteger(QStringLiteral("Or_Id"));
        QCOMPARE(connection()
                     .query("SELECT COUNT(*) FROM ordrelinje WHERE OL_OR_ID = ?", {paidId})
                     .value(0, 0)
                     .toInt(),
                 2);
        // Counts on init() having emptied the table, so no filter is needed.
        QVERIFY(connection().query("SELECT 1 FROM PARKERTORDRE").isEmpty());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aFetchedSaleThatIsCancelledLeavesNothingParked()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        ParkingSalesWindow* first = till.saleOfTwoLines();
        const qint64 orId = first->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        first->findChild<QAction*>(QStringLiteral("actiParkOrder"))->trigger();
        // Parking closes the window, so first must not be used from here on.
        QTRY_VERIFY_WITH_TIMEOUT(till.SalesScreens().isEmpty(), HangGuardMs);
        till.login.logins.enqueue(clerkWith("7", "Kari", 15));
        till.unPark(orId);
        ParkingSalesWindow* fetched = till.lastWindow();
        QVERIFY(fetched);
        // Both answers are scripted before the cancel action is triggered, as it asks while it
        // runs.
        till.dialogs.avbrytBong = true;
        // The date and time come from the fixed clock: 5 March 2026 14:30 is written as 05.03.26
        // 14:30.
        till.prompter.expectQuestion(
            QStringLiteral("Denne bongen ble parkert 05.03.26 14:30. Vil du likevel avbryte den ?"), true);

        fetched->findChild<QAction*>(QStringLiteral("actiAbortOrder"))->trigger();

        QCOMPARE(till.parkedRows(orId), 0);
        // The cancelled receipt is kept as the till's record of it.
        QCOMPARE(
            connection().query("SELECT OR_STATUS FROM ordre WHERE OR_ID = ?", {orId}).value(0, 0).toInt(), 1);
        QCOMPARE(connection()
                     .query("SELECT COUNT(*) FROM ordrelinje WHERE OL_OR_ID = ?", {orId})
                     .value(0, 0)
                     .toInt(),
                 2);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The fetched window was opened with DoNotAssignOrderNo set. That may cover the fetched sale
    // alone; if it stuck, the next receipt would be stored without a number of its own.
    void theNextReceiptOnAFetchedScreenDrawsItsOwnNumber()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        ParkingSalesWindow* first = till.saleOfTwoLines();
        const qint64 parked = first->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        till.login.logins.enqueue(clerkWith("7", "Kari", 15));
        till.unPark(parked);
        ParkingSalesWindow* fetched = till.lastWindow();
        QVERIFY(fetched);

        fetched->findChild<QAction*>(QStringLiteral("actiNewOrder"))->trigger();
        auto* field = fetched->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("7002"));
        QTest::keyClick(field, Qt::Key_Return);
        // Read before payment, while the new receipt is still the one on screen.
        const qint64 next = fetched->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        fetched->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();

        QVERIFY(next != 0 && next != parked);
        // Covers the whole table, so a receipt stored under number 0 by an earlier test would show
        // up here too.
        QCOMPARE(connection().query("SELECT COUNT(*) FROM ordre WHERE OR_ID = 0").value(0, 0).toInt(), 0);
        QCOMPARE(
            connection().query("SELECT OR_STATUS FROM ordre WHERE OR_ID = ?", {next}).value(0, 0).toInt(), 0);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aReceiptThatCannotBeLoadedStaysParkedAndItsWindowCloses()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        ParkingSalesWindow* first = till.saleOfTwoLines();
        const qint64 orId = first->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        first->findChild<QAction*>(QStringLiteral("actiParkOrder"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(till.SalesScreens().isEmpty(), HangGuardMs);
        // The count before the failed fetch, to show afterwards that no row was lost.
        const int rows = till.parkedRows(orId);
        // Spoils the stored lines and leaves the receipt's other rows as they were, so the load
        // fails on part of the receipt.
        connection().exec("UPDATE PARKERTORDRE SET POR_BINOBJEKT = ? WHERE POR_OR_ID = ? AND "
                          "POR_TABELLNAVN = 'memOrdrelinje'",
                          {QByteArray("broken"), orId});
        till.login.logins.enqueue(clerkWith("7", "Kari", 15));

        try {
            till.unPark(orId);
            // Reached only if no exception came. QFAIL records the failure and returns from the
            // test; it does not throw, so the catch below is not involved.
            QFAIL("fetched");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Klarte ikke å hente parkert bong fra databasen"));
        }

        // The window opened to receive the sale has to close again, or the clerk would be left
        // with an empty one.
        QTRY_VERIFY_WITH_TIMEOUT(till.SalesScreens().isEmpty(), HangGuardMs);
        QCOMPARE(till.parkedRows(orId), rows);
        // There is no false after the true, because the receipt is still there to be fetched.
        QCOMPARE(till.unParkVisible, QList<bool>{true});
    }

    void theFetchWindowOffersEachParkedReceiptOnce()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        QList<qint64> parked;
        for (int sale = 0; sale < 2; ++sale) {
            ParkingSalesWindow* window = till.saleOfTwoLines();
            parked.append(window->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id")));
            window->findChild<QAction*>(QStringLiteral("actiParkOrder"))->trigger();
            // Waits for the parked sale's window to go before the next sale opens its own.
            QTRY_VERIFY_WITH_TIMEOUT(till.SalesScreens().isEmpty(), HangGuardMs);
        }
        QStringList captions;
        QStringList descriptions;
        // Capturing by reference works because the handler runs inside till.Execute(), while these
        // locals still exist.
        ModalDriver::onNextModal([&](QWidget* window) {
            for (qint64 orId : parked) {
                auto* button = window->findChild<QAbstractButton*>(QStringLiteral("btnParkert%1").arg(orId));
                QVERIFY(button);
                captions.append(button->text());
            }
            // Gathers all labels in the window, so the comparison below also fails if a receipt is
            // described twice or another label appears.
            for (QLabel* label : window->findChildren<QLabel*>())
                descriptions.append(label->text());
            ModalDriver::click(window, "btnAvbryt");
        });

        // Calls the fetch window directly, without UnParkAction, so no sale is parked or opened
        // around it.
        till.Execute();

        QCOMPARE(captions, (QStringList{QStringLiteral("Kari"), QStringLiteral("Kari")}));
        QCOMPARE(descriptions, (QStringList{QStringLiteral("Kaffe, Te"), QStringLiteral("Kaffe, Te")}));
        QVERIFY(till.parkedRows(parked[0]) > 0);
        QVERIFY(till.parkedRows(parked[1]) > 0);
        // Cancelling opens no sales window, and the rows of both receipts stay.
        QVERIFY(till.SalesScreens().isEmpty());
    }

    void parkingShowsBongParkertAndTheWelcomeTwoSecondsLater()
    {
        DeviceRig rig;
        PtyDevice& line = rig.plug(2);
        // Starts at the same moment as the other tests. The till below gets this clock too, so
        // parking and the display's queue follow the same time.
        rig.clock.set(clock_.now());
        std::unique_ptr<THardware> hardware = rig.hardware();
        TCustomerDisplay* display = hardware->CustomerDisplay();
        display->SetPort(QStringLiteral("COM2"));
        hardware->PortChanged();
        hardware->OpenSerials();
        // Declared after hardware and therefore destroyed first, so its windows are gone before
        // the display they use.
        ParkingTill till(connection(), database_->folder(), rig.clock);
        till.display = [display] { return display; };
        ParkingSalesWindow* window = till.saleOfTwoLines();
        // The sale's own welcome when its receipt began is not the one parking queues.
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Velkommen til"), HangGuardMs);
        // Whatever arrives from here on was caused by parking.
        line.ClearReceived();

        window->findChild<QAction*>(QStringLiteral("actiParkOrder"))->trigger();

        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Bong parkert"), HangGuardMs);
        // One millisecond short of two seconds: the welcome is still queued and nothing of it has
        // been sent. The extra millisecond below makes it 2000, and it goes out.
        rig.clock.advanceMSecs(1999);
        display->ShowNextDueMessage();
        QCOMPARE(display->Queue().size(), 1);
        QVERIFY(!line.Received().contains("Velkommen til"));
        rig.clock.advanceMSecs(1);
        display->ShowNextDueMessage();
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Velkommen til"), HangGuardMs);
        // Both texts lie in the same buffer, so their positions show the order in which they were
        // sent.
        QVERIFY(line.Received().indexOf("Bong parkert") < line.Received().indexOf("Velkommen til"));
    }

    void theRestaurantLayoutPutsCopyPrintTakeAwayAndParkBesideTheKeypad()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        // The facts are handed over when the window is built, so they are set first.
        till.facts.restaurantMode = true;
        till.facts.copyPrintVisible = true;
        ParkingSalesWindow* window = till.saleOfTwoLines();
        QWidget* top = window->findChild<QWidget*>(QStringLiteral("pnlTop"));
        // In this layout the button names do not tell what they do: bbtnLoadParked prints a copy
        // and bbtnPark is take-away. The test therefore compares the action behind each button.
        const QList<std::pair<const char*, const char*>> buttons{{"bbtnLoadParked", "actiPrintCopy"},
                                                                 {"bbtnPark", "actiTakeAway"},
                                                                 {"bbtnPark2", "actiParkOrder"}};
        for (const auto& [name, action] : buttons) {
            auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
            QVERIFY2(button, name);
            // True at any depth below the panel, so the button need not be its direct child.
            QVERIFY2(top->isAncestorOf(button), name);
            QCOMPARE(button->defaultAction()->objectName(), QString::fromLatin1(action));
        }
        auto* copyPrint = window->findChild<QToolButton*>(QStringLiteral("bbtnLoadParked"));
        QVERIFY(copyPrint->isVisible());
        QCOMPARE(copyPrint->defaultAction()->text(), QStringLiteral("Kopi av bong..."));

        QTest::mouseClick(copyPrint, Qt::LeftButton);

        // Counted by the printCopy callback that newWindow installs; a single click must reach it
        // once.
        QCOMPARE(till.copyPrints, 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void theSubtotalButtonStandsBesideTheScanField()
    {
        ParkingTill till(connection(), database_->folder(), clock_);
        till.facts.restaurantMode = true;
        // Written before newWindow, which reads the sale settings from this document.
        till.ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableSubtotal"),
                             QStringLiteral("1"));
        ParkingSalesWindow* window = till.newWindow();
        auto* subtotal = window->findChild<QToolButton*>(QStringLiteral("btnSubtotal"));
        QVERIFY(subtotal);
        QVERIFY(subtotal->isVisible());
        // The cast gives both sides the same type, as QCOMPARE requires. The button belongs to the
        // window itself, not to the pnlTop grid.
        QCOMPARE(subtotal->parentWidget(), static_cast<QWidget*>(window));
        const QWidget* grid = window->findChild<QWidget*>(QStringLiteral("pnlTop"));
        const QWidget* returnButton = window->findChild<QWidget*>(QStringLiteral("sBtnReturn"));
        QCOMPARE(subtotal->y(), returnButton->y());
        QVERIFY(subtotal->geometry().right() <= grid->geometry().right());
    }

    // Take-away shows in mode 0 alone; modes 1 and 2 each hide it.
    void takeAwayGivesWayToABackOfficeOrderAction_data()
    {
        QTest::addColumn<QString>("loadOrderMode");
        QTest::addColumn<bool>("takeAwayShown");
        QTest::newRow("no order action") << QStringLiteral("0") << true;
        QTest::newRow("Hent ordre") << QStringLiteral("1") << false;
        QTest::newRow("Betal til konto") << QStringLiteral("2") << false;
    }
    void takeAwayGivesWayToABackOfficeOrderAction()
    {
        QFETCH(QString, loadOrderMode);
        QFETCH(bool, takeAwayShown);
        ParkingTill till(connection(), database_->folder(), clock_);
        till.facts.restaurantMode = true;
        till.ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableLoadLumoraOrder"),
                             loadOrderMode);
        ParkingSalesWindow* window = till.newWindow();
        auto* takeAway = window->findChild<QToolButton*>(QStringLiteral("bbtnPark"));
        // The button exists in all three modes; what changes is whether it is visible.
        QVERIFY(takeAway);
        QCOMPARE(takeAway->isVisible(), takeAwayShown);
    }
};

// The test class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after
// it.
LUMORA_TEST_MAIN(TestDbParkedSales)
#include "tst_db_parkedsales.moc"
