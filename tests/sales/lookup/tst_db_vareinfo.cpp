/*
 * Follows a product information lookup from the data link file, through a TVareInfo worker with
 * its own connection, to a VareInfoResult and the TfrmVareinfo window. Some slots run the worker
 * directly through ask, others press btnMerInfo in a TfrmVareSok on a separate shop database. The
 * answer is handled while the test waits and events run, so the window tests register what to do
 * with the modal window before they click. The information database is filled once and shared by
 * the slots.
 */
#include "frame/db/Connection.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/ui/TastaturFull.h"
#include "sales/lookup/Vareinfo.h"
#include "sales/lookup/VareSok.h"
#include "sales/VareInfo.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The chain's product-information database, as far as the till reads it.
void createProductInfoTables(db::Connection& c)
{
    // The rows are inserted without column names, so the order of the columns in these tables must
    // match the VALUES lists in initTestCase.
    c.exec("CREATE TABLE vare (va_id varchar(20) PRIMARY KEY, va_navn varchar(100), va_utgaatt smallint, "
           "va_varetype smallint, va_minlager float, va_erstatningsnummer varchar(20))");
    c.exec("CREATE TABLE varealias (vr_va_id varchar(20), vr_id varchar(50), vr_navn varchar(20))");
    c.exec("CREATE TABLE kunde (ku_id int PRIMARY KEY, ku_adresse1 varchar(50))");
    c.exec("CREATE TABLE internkunde (ik_ku_id int PRIMARY KEY, ik_avdelingsnummer varchar(10), "
           "ik_butikktype smallint, ik_faktorforlagernivaa float, ik_sortering int)");
    c.exec("CREATE TABLE beholdning (bh_va_id varchar(20), bh_ik_ku_id int, bh_antall float)");
    c.exec("CREATE TABLE ordre (or_id int PRIMARY KEY, or_status int, or_ku_id int)");
    c.exec("CREATE TABLE ordrelinje (ol_or_id int, ol_va_id varchar(20), ol_bestilt float)");
    c.exec("CREATE TABLE bestilling (be_id int PRIMARY KEY, be_status int)");
    c.exec("CREATE TABLE bestillingslinje (bl_be_id int, bl_va_id varchar(20), bl_bestilt float, bl_levert "
           "float, "
           "bl_status int, bl_forventetinndato timestamp)");
}

// The text log's lines without their time.
QStringList vareInfoLogLines(const TextLog& log)
{
    QFile file(log.LogFilename());
    // A log that cannot be opened gives an empty list, which then fails the comparison in the
    // test.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    // Lines end in CR LF, and the empty piece after the last one is skipped. The text is what
    // follows the first separator, so a later separator inside a message is kept.
    for (const QString& line :
         QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        texts.append(line.section(QStringLiteral("  : "), 1));
    return texts;
}

// The main window's thread list and end-of-thread handler, over a text log of its own.
struct VareInfoThreads
{
    // The order of the members matters: the log is built from the folder's path and is destroyed
    // before the folder is removed.
    QTemporaryDir logFolder;
    TextLog textLog{logFolder.path()};
    TThreadList list;

    // The handler keeps a pointer to this object, so the object must outlive the workers started
    // with these services. The tests therefore declare it before the search window.
    void lend(ProductSearchServices& services)
    {
        services.threadList = &list;
        services.threadDone = [this](IWorkerThread& thread) { list.SyncThreadDone(thread, textLog); };
    }
};

} // namespace

// Product information from a second database on a worker thread with its own connection.
class TestDbVareInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        info_ = std::make_unique<TestDatabase>();
        db::Connection& c = info_->connection();
        createProductInfoTables(c);
        // The minimum stock 2 times the shop factor 1.5 is the 3,00 the window shows, and V1-OLD
        // is the replacement number in its second label.
        c.exec("INSERT INTO vare VALUES ('V1', 'Sykkel', 0, 0, 2, 'V1-OLD')");
        c.exec("INSERT INTO varealias VALUES ('V1', '7040000000017', 'EAN13')");
        c.exec("INSERT INTO varealias VALUES ('V1', 'LEV-1', 'LEV')");
        // Shops 1 to 3 get department numbers 101 to 103, shop types 0 to 2 and stock 2, 4 and 6,
        // so a value from the wrong shop is noticed.
        for (int shop = 1; shop <= 3; ++shop) {
            c.exec("INSERT INTO kunde VALUES (?, ?)", {shop, QStringLiteral("Butikk %1").arg(shop)});
            c.exec("INSERT INTO internkunde VALUES (?, ?, ?, 1.5, ?)",
                   {shop, QStringLiteral("10%1").arg(shop), shop - 1, shop});
            c.exec("INSERT INTO beholdning VALUES ('V1', ?, ?)", {shop, shop * 2.0});
        }
        // The one customer order is for 4 pieces in shop 2, so the other two shops have no ordered
        // quantity at all.
        c.exec("INSERT INTO ordre VALUES (1, 1, 2)");
        c.exec("INSERT INTO ordrelinje VALUES (1, 'V1', 4)");
        c.exec("INSERT INTO bestilling VALUES (1, 1)");
        // 10 ordered and 2 delivered leave 8 to come. The second line has no expected date, and
        // the third has status 3 and must be left out.
        c.exec("INSERT INTO bestillingslinje VALUES (1, 'V1', 10, 2, 0, '2026-12-24 00:00:00')");
        c.exec("INSERT INTO bestillingslinje VALUES (1, 'V1', 5, 0, 0, NULL)");
        c.exec("INSERT INTO bestillingslinje VALUES (1, 'V1', 5, 0, 3, NULL)");
        info_->writeDataLinkFile(QStringLiteral("VareInfo.UDL"));
    }
    void cleanupTestCase() { info_.reset(); }

    void missingDataLinkIsLogged()
    {
        QTemporaryDir empty;
        QStringList log;
        QVERIFY(!TVareInfo::DataLinkIn(empty.path(), [&](const QString& line) { log.append(line); }));
        QCOMPARE(log.size(), 1);
        // The middle of the line holds the file path, which differs on each run, so the start and
        // the end are compared.
        QVERIFY(log.first().startsWith(QStringLiteral("Ikke fullført. Filen ")));
        QVERIFY(log.first().endsWith(QStringLiteral(" mangler")));
    }

    void answersOnTheWorker_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::newRow("product number") << "V1";
        // The alias must lead to the same product, so both data rows share the expectations below.
        QTest::newRow("alias") << "7040000000017";
    }
    void answersOnTheWorker()
    {
        QFETCH(QString, asked);
        // The empty handler means that nothing is logged. The link file was written by
        // initTestCase.
        const std::optional<db::DataLink> link = TVareInfo::DataLinkIn(info_->folder(), {});
        QVERIFY(link);
        const std::optional<VareInfoResult> answer = ask(*link, asked);
        QVERIFY(answer);
        const VareInfoResult& result = *answer;
        QCOMPARE(result.error, QString());
        QCOMPARE(result.stock.size(), 3);
        QCOMPARE(result.stock.value(0, "ik_avdelingsnummer").toString(), QStringLiteral("101"));
        QCOMPARE(result.stock.value(1, "IOrdre").toDouble(), 4.0);
        // A shop without orders gives NULL, not 0, and the list in the window shows it as an empty
        // cell.
        QVERIFY(result.stock.isNull(0, "IOrdre"));
        // Shop 2 was stored with type 1, and the result already carries the letter B.
        QCOMPARE(result.stock.value(1, "ik_butikktype").toString(), QStringLiteral("B"));
        // Two of the three purchase lines count as open.
        QCOMPARE(result.orders.size(), 2);

        const QList<QPair<QString, QString>> orders = VareInfoDisplay::Orders(result.orders);
        // contains is used so that the order of the two lines does not matter. 8,00 is the 10
        // ordered less the 2 delivered.
        QVERIFY(orders.contains(qMakePair(QStringLiteral("24.12.26"), QStringLiteral("8,00"))));
        QVERIFY2(orders.contains(qMakePair(QString(), QStringLiteral("5,00"))), "no expected date: empty");

        // 102 is the till's own department. It decides which shop's type and minimum stock the
        // labels show.
        TfrmVareinfo window(result, QStringLiteral("102"), QStringLiteral("0.00"));
        QCOMPARE(window.lblNavn->text(), QStringLiteral("Sykkel"));
        QCOMPARE(window.lblVnr2->text(), QStringLiteral("V1-OLD"));
        QCOMPARE(window.lblButikktype->text(), QStringLiteral("B"));
        QCOMPARE(window.lblMinBeholdning->text(), QStringLiteral("3,00"));
        QCOMPARE(window.pcBeholdning->count(), 1);
        // Three departments fit on one tab, and its caption runs from the first number to the
        // last.
        QCOMPARE(window.pcBeholdning->tabText(0), QStringLiteral("Avd 101-103"));
        auto* list = qobject_cast<QTreeWidget*>(window.pcBeholdning->widget(0));
        QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("4,00"));
        QCOMPARE(list->topLevelItem(0)->text(3), QString());
    }

    void moreInfoShowsTheWindowAndEndsSearching()
    {
        // Declared first so that the layouts are destroyed after the window that uses them. Each
        // window test hands over its own layouts before it builds the window.
        SeededKeyboardLayouts layouts;
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        // Both products exist in the shop, but the information database knows V1 alone, which
        // gives the two outcomes tested below.
        shop.connection().exec(
            "INSERT INTO vare (va_id, va_navn) VALUES ('V1', 'Sykkel'), ('V9', 'Sykkelpumpe')");
        ScriptedPrompter prompter;
        ProductSearchServices services{shop.connection(), ProductSearchSettings()};
        services.prompter = &prompter;
        // The folder holds VareInfo.UDL, and that is what makes VareInfoExists true.
        services.programFolder = info_->folder();
        services.avdNr = QStringLiteral("102");
        TfrmVareSok window(services);
        QVERIFY(window.VareInfoExists());
        window.show();
        window.edSok->setText(QStringLiteral("V1"));
        window.SearchNow();
        QString shownName;
        // Registered before the click because the modal window runs its own event loop: the test
        // code cannot go on until the handler has closed the window.
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* info = qobject_cast<TfrmVareinfo*>(shown);
            QVERIFY(info);
            // The text is copied now, as the window may be gone when the test compares it.
            shownName = info->lblNavn->text();
            QVERIFY2(!window.edSok->isEnabled(), "searching while the window shows");
            info->btnTilbake->click();
        });
        window.btnMerInfo->click();
        // The click returns while the lookup is still under way, so the searching label is up
        // before the answer is handled. The waits that follow run the events that bring the
        // answer.
        QVERIFY(window.lblSoker->isVisibleTo(&window));
        QTRY_COMPARE_WITH_TIMEOUT(shownName, QStringLiteral("Sykkel"), HangGuardMs);
        // Searching is allowed again once the information window has closed, not already when the
        // answer arrives.
        QTRY_VERIFY_WITH_TIMEOUT(window.edSok->isEnabled(), HangGuardMs);
        QVERIFY(!window.lblSoker->isVisibleTo(&window));

        // A product the information database does not know.
        prompter.expectMessage(QStringLiteral("Ingen data ble returnert"));
        window.edSok->setText(QStringLiteral("V9"));
        window.SearchNow();
        window.btnMerInfo->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.edSok->isEnabled(), HangGuardMs);
        // Empty when the expected message has been shown and nothing unexpected was asked.
        QTRY_COMPARE_WITH_TIMEOUT(prompter.problems(), QString(), HangGuardMs);
    }

    void theThreadIsInTheThreadListUntilItsWindowHasClosed()
    {
        SeededKeyboardLayouts layouts;
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        shop.connection().exec("INSERT INTO vare (va_id, va_navn) VALUES ('V1', 'Sykkel')");
        ScriptedPrompter prompter;
        VareInfoThreads threads;
        ProductSearchServices services{shop.connection(), ProductSearchSettings()};
        services.prompter = &prompter;
        services.programFolder = info_->folder();
        services.avdNr = QStringLiteral("102");
        threads.lend(services);
        TfrmVareSok window(services);
        window.show();
        window.edSok->setText(QStringLiteral("V1"));
        window.SearchNow();
        // Starts at -1 so that a window that never showed cannot be mistaken for an empty thread
        // list.
        int listedWhileShown = -1;
        ModalDriver::onNextModal([&](QWidget* shown) {
            listedWhileShown = threads.list.Count();
            qobject_cast<TfrmVareinfo*>(shown)->btnTilbake->click();
        });
        window.btnMerInfo->click();
        // The end-of-thread handler has not run yet, so the worker must already be listed when the
        // click returns.
        QCOMPARE(threads.list.Count(), 1);
        QCOMPARE(threads.list.Threads().first()->Description(), QStringLiteral("Vareinfo"));
        QTRY_VERIFY_WITH_TIMEOUT(threads.list.IsEmpty(), HangGuardMs);
        // The worker was still listed while its window was open, which means the list does not
        // empty until the user has closed the window.
        QCOMPARE(listedWhileShown, 1);
        QCOMPARE(vareInfoLogLines(threads.textLog), QStringList{"Fullført: Vareinfo"});
    }

    void aRefusedQueryIsLoggedBeforeTheEnd()
    {
        SeededKeyboardLayouts layouts;
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        shop.connection().exec("INSERT INTO vare (va_id, va_navn) VALUES ('V1', 'Sykkel')");
        // An information database without its tables.
        TestDatabase broken;
        // The link file is there and the database opens, so the failure comes from the first query
        // and not from a missing link.
        broken.writeDataLinkFile(QStringLiteral("VareInfo.UDL"));
        VareInfoThreads threads;
        ProductSearchServices services{shop.connection(), ProductSearchSettings()};
        services.programFolder = broken.folder();
        threads.lend(services);
        TfrmVareSok window(services);
        window.show();
        window.edSok->setText(QStringLiteral("V1"));
        window.SearchNow();
        window.btnMerInfo->click();
        QTRY_VERIFY_WITH_TIMEOUT(threads.list.IsEmpty(), HangGuardMs);
        const QStringList logged = vareInfoLogLines(threads.textLog);
        // The error comes first and the usual end line last, so a failed lookup still ends like a
        // completed one. The wording of the error depends on the database engine, and so it is
        // only checked for not being empty.
        QCOMPARE(logged.size(), 2);
        QVERIFY(!logged.first().isEmpty());
        QCOMPARE(logged.last(), QStringLiteral("Fullført: Vareinfo"));
        // A failed lookup must also give the search field back.
        QVERIFY(window.edSok->isEnabled());
    }

    void theThreadEndsAfterItsSearchWindowHasClosed()
    {
        SeededKeyboardLayouts layouts;
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        shop.connection().exec("INSERT INTO vare (va_id, va_navn) VALUES ('V1', 'Sykkel')");
        // Lives outside the search window, so the worker can still sign off after the window is
        // gone.
        VareInfoThreads threads;
        ProductSearchServices services{shop.connection(), ProductSearchSettings()};
        services.programFolder = info_->folder();
        threads.lend(services);
        // On the heap so that the test can destroy it in the middle of the lookup.
        auto* window = new TfrmVareSok(services);
        window->show();
        window->edSok->setText(QStringLiteral("V1"));
        window->SearchNow();
        window->btnMerInfo->click();
        // Closed while it searches: the answer has nowhere to be shown, and the thread still leaves.
        delete window;
        QTRY_VERIFY_WITH_TIMEOUT(threads.list.IsEmpty(), HangGuardMs);
        QCOMPARE(vareInfoLogLines(threads.textLog), QStringList{"Fullført: Vareinfo"});
    }

    void brokenDatabaseReportsItsError()
    {
        // No tables here either, but the link is passed directly, without a file. The failure
        // comes back in the error field of the result instead of as a missing answer.
        TestDatabase empty;
        const std::optional<VareInfoResult> answer = ask(empty.dataLink(), QStringLiteral("V1"));
        QVERIFY(answer);
        QVERIFY(!answer->error.isEmpty());
    }

private:
    // Runs one worker of a thread list to its end and gives what its end-of-thread handler read; none when
    // it does not end.
    static std::optional<VareInfoResult> ask(const db::DataLink& link, const QString& vaId)
    {
        TThreadList threads;
        std::optional<VareInfoResult> result;
        // The worker is not deleted here. It is handed the thread list, which must therefore last
        // until the worker has ended.
        auto* info = new TVareInfo(threads, link, QStringLiteral("102"), vaId);
        // Set before Resume, so that even a worker that ends at once finds its handler. The result
        // is copied while the worker still exists.
        info->SetOnTerminate([&result, info](IWorkerThread&) { result = info->Result(); });
        info->Resume();
        // Runs the event loop while waiting, so that the handler can be called, and gives up after
        // HangGuardMs instead of hanging the test run.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, HangGuardMs))
            return std::nullopt;
        return result;
    }

    std::unique_ptr<TestDatabase> info_;
};

LUMORA_TEST_MAIN(TestDbVareInfo)
#include "tst_db_vareinfo.moc"
