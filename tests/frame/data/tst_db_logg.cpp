/*
 * Tests the journal writer TLogg by the rows it leaves in LOGG: who, what kind of event, a remark,
 * and links to a report or a receipt. The database is shared by the whole class, while init()
 * empties LOGG and builds a new logger, sink and TLogg for each test. rows() reads the journal
 * back in id order, so a position in the list matches the order of the calls. Many tests turn on
 * state that TLogg holds between calls: a remark or a receipt belongs to one event and must not
 * follow into the next.
 */
#include "frame/data/Logg.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "support/main/TestMain.h"
#include "support/UpgradedShop.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariant>

namespace {

// Keeps the text of every warning the journal logs.
class WarningSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
    QStringList lines;
};

// One row of LOGG as read back. The last three fields stay QVariant so that a test can tell NULL
// from an empty text or a zero.
struct JournalRow
{
    QString employee;
    int kind = 0;
    QVariant remark;
    QVariant report;
    QVariant receipt;
};

} // namespace

class TestLogg : public QObject
{
    Q_OBJECT

private:
    // logg_ is built on the connection of shop_ and on logger_, so those two have to be there
    // first and go last.
    std::unique_ptr<UpgradedShop> shop_;
    std::unique_ptr<TLogger> logger_;
    // Shared with the logger, so a test can still read the lines after the sink has been handed
    // over.
    std::shared_ptr<WarningSink> warnings_;
    std::unique_ptr<TLogg> logg_;

    QList<JournalRow> rows()
    {
        const db::Rows stored = shop_->connection().query(QStringLiteral(
            "SELECT LO_AN_ID, LO_LT_ID, LO_MERKNADER, LO_XZR_ID, LO_OR_ID FROM LOGG ORDER BY LO_ID"));
        QList<JournalRow> result;
        for (int row = 0; row < stored.size(); ++row)
            result.append({stored.value(row, 0).toString(), stored.value(row, 1).toInt(),
                           stored.value(row, 2), stored.value(row, 3), stored.value(row, 4)});
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        shop_ = std::make_unique<UpgradedShop>();
        // The employee, receipt 1001 and report 55 are what the events refer to. They are made
        // once, since init() clears only LOGG.
        shop_->addEmployee(QStringLiteral("7"), QStringLiteral("Kari Nordmann"));
        shop_->addReceipt(1001);
        shop_->exec(QStringLiteral("INSERT INTO XZRAPPORT (XZR_ID) VALUES (55)"));
    }
    void init()
    {
        shop_->exec(QStringLiteral("DELETE FROM LOGG"));
        logger_ = std::make_unique<TLogger>();
        warnings_ = std::make_shared<WarningSink>();
        logger_->AddSink(warnings_);
        logg_ = std::make_unique<TLogg>(shop_->connection(), *logger_);
    }
    void cleanup()
    {
        // Let go before the logger it was given.
        logg_.reset();
        logger_.reset();
    }

    void startStopAndRestartAreEventsOfTheTillItself()
    {
        // These calls take no employee, so the rows are stored under <POS>. Stop and restart share
        // kind 16, and only the remark tells them apart.
        logg_->PosStart(QStringLiteral("Start"));
        logg_->PosQuit(QStringLiteral("AVSLUTT"));
        logg_->PosQuit(QStringLiteral("RESTART"));
        const QList<JournalRow> stored = rows();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].employee, QStringLiteral("<POS>"));
        QCOMPARE(stored[0].kind, 15);
        QCOMPARE(stored[0].remark.toString(), QStringLiteral("Start"));
        QCOMPARE(stored[1].kind, 16);
        QCOMPARE(stored[1].remark.toString(), QStringLiteral("AVSLUTT"));
        QCOMPARE(stored[2].employee, QStringLiteral("<POS>"));
        QCOMPARE(stored[2].kind, 16);
        QCOMPARE(stored[2].remark.toString(), QStringLiteral("RESTART"));
        QVERIFY(warnings_->lines.isEmpty());
    }

    // The stored number is the enum value plus one: opening the drawer is 0 and stored as 1, the
    // last row is 35 and stored as 36. Reordering the enum would change the meaning of rows
    // already in a journal.
    void eachKindIsStoredUnderItsNumber_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stored");
        QTest::newRow("open drawer") << 0 << 1;
        QTest::newRow("new order") << 1 << 2;
        QTest::newRow("line added") << 6 << 7;
        QTest::newRow("quantity changed") << 10 << 11;
        QTest::newRow("cash count change") << 12 << 13;
        QTest::newRow("application restart") << 13 << 14;
        QTest::newRow("employee login") << 16 << 17;
        QTest::newRow("receipt") << 22 << 23;
        QTest::newRow("price lookup") << 31 << 32;
        QTest::newRow("other") << 35 << 36;
    }
    void eachKindIsStoredUnderItsNumber()
    {
        QFETCH(int, kind);
        QFETCH(int, stored);
        const QString employee = QStringLiteral("7");
        // Each kind has a method of its own, so the number is tested through the call the program
        // would make. A data row without a case fails instead of passing unnoticed.
        switch (TLoggType(kind)) {
        case ltOpenDrawer:
            logg_->OpenDrawer(employee);
            break;
        case ltNewOrderInitiated:
            logg_->NewOrder(employee);
            break;
        case ltOrderLineAdded:
            logg_->NewOrderLineAdded(employee);
            break;
        case ltQtyChanged:
            logg_->NewQty(employee);
            break;
        case ltCashCountChange:
            logg_->CashCountChange(employee, QStringLiteral("x"));
            break;
        case ltRestartApplication:
            logg_->ApplicationRestart(employee, QStringLiteral("x"));
            break;
        case ltEmployeeLogin:
            logg_->EmployeeLogin(employee);
            break;
        case ltReceipt:
            logg_->Receipt(employee, QStringLiteral("Ordre 1"));
            break;
        case ltPriceLookup:
            logg_->PriceLookup(employee, QStringLiteral("Utvalg: a"));
            break;
        case ltOther:
            logg_->Other(employee, QStringLiteral("x"));
            break;
        default:
            QFAIL("kind without a case here");
        }
        const QList<JournalRow> written = rows();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0].kind, stored);
        QCOMPARE(written[0].employee, employee);
        // The number must also have a named row in LOGGTYPE. scalar() gives null both for a
        // missing row and for a missing name, so either one fails here.
        QVERIFY(!shop_->scalar(QStringLiteral("SELECT LT_NAVN FROM LOGGTYPE WHERE LT_ID = ?"), {stored})
                     .isNull());
    }

    void orderSavedLinksTheReceiptAndTheNextEventDoesNot()
    {
        // Of the four events only this one carries the receipt link. Receipt() after it stores its
        // text but no link, and the report link of XReport() is likewise gone by the time of
        // Other().
        logg_->OrderSaved(QStringLiteral("7"), 1001);
        logg_->Receipt(QStringLiteral("7"), QStringLiteral("Ordre 1001"));
        logg_->XReport(QStringLiteral("7"), 55);
        logg_->Other(QStringLiteral("7"), QStringLiteral("etter"));
        const QList<JournalRow> stored = rows();
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored[0].kind, 6);
        QCOMPARE(stored[0].receipt.toLongLong(), 1001);
        QVERIFY(stored[0].report.isNull());
        QVERIFY(stored[1].receipt.isNull());
        QCOMPARE(stored[1].remark.toString(), QStringLiteral("Ordre 1001"));
        QCOMPARE(stored[2].kind, 21);
        QCOMPARE(stored[2].report.toLongLong(), 55);
        QVERIFY(stored[2].remark.isNull());
        QVERIFY(stored[3].report.isNull());
        QVERIFY(stored[3].receipt.isNull());
    }

    void failedOrderSavedEventStillResetsTheReceipt()
    {
        // A receipt that does not exist breaks the foreign key; the next event must not inherit it.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, logg_->OrderSaved(QStringLiteral("7"), 999999));
        logg_->Other(QStringLiteral("7"), QStringLiteral("neste"));
        const QList<JournalRow> stored = rows();
        // The failed event left no row of its own, so the only one is the event after it.
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored[0].receipt.isNull());
    }

    void remarks_data()
    {
        // An invalid QVariant in the last column means that NULL is expected. A remark of blanks
        // only becomes NULL, but one with text keeps its trailing blank. A blank employee is
        // stored as <POS> without an id in front of the remark, unlike an unknown one that is not
        // blank.
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("storedEmployee");
        QTest::addColumn<QVariant>("stored");
        const QString known = QStringLiteral("7");
        QTest::newRow("blanks only") << known << QStringLiteral("   ") << known << QVariant();
        QTest::newRow("empty") << known << QString() << known << QVariant();
        QTest::newRow("apostrophe") << known << QStringLiteral("O'Neil's ordre ") << known
                                    << QVariant(QStringLiteral("O'Neil's ordre "));
        QTest::newRow("blank unknown employee")
            << QStringLiteral("  ") << QStringLiteral("Parkert") << QStringLiteral("<POS>")
            << QVariant(QStringLiteral("Parkert"));
    }
    void remarks()
    {
        QFETCH(QString, employee);
        QFETCH(QString, remark);
        QFETCH(QString, storedEmployee);
        QFETCH(QVariant, stored);
        logg_->setMerknader(remark);
        logg_->OrderParked(employee);
        const QList<JournalRow> written = rows();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0].employee, storedEmployee);
        // Compared before the text, because toString() of a null gives an empty string and would
        // hide the difference between NULL and an empty remark.
        QCOMPARE(written[0].remark.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(written[0].remark.toString(), stored.toString());
        // The event has used up the remark.
        QVERIFY(logg_->Merknader().isEmpty());
    }

    void unknownEmployeeIsRecordedForTheTillWithItsId()
    {
        // Set once but followed by two events: the first takes it, the second must be stored with
        // NULL.
        logg_->setMerknader(QStringLiteral("Ordrenummer: 12"));
        logg_->OrderCancelled(QStringLiteral("4711"));
        logg_->OrderCancelled(QStringLiteral("7"));
        const QList<JournalRow> stored = rows();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].employee, QStringLiteral("<POS>"));
        QCOMPARE(stored[0].kind, 5);
        // No employee has the id 4711, so the row goes to <POS> and the id is kept in front of the
        // remark. The log gets one warning, and the known employee 7 adds none.
        QCOMPARE(stored[0].remark.toString(), QStringLiteral("4711: Ordrenummer: 12"));
        QCOMPARE(stored[1].employee, QStringLiteral("7"));
        QVERIFY(stored[1].remark.isNull());
        QCOMPARE(warnings_->lines.size(), 1);
        QVERIFY(warnings_->lines.first().contains(QStringLiteral("4711")));
    }

    void levelZeroWritesNothingAndForgetsTheEvent()
    {
        logg_->setLogLevel(0);
        // Writes no row at level 0, yet the receipt must be dropped all the same; otherwise the
        // order logged further down would be linked to 1001.
        logg_->OrderSaved(QStringLiteral("7"), 1001);
        // Setting a remark is not an event, so it survives the change of level and goes with the
        // next event that is written.
        logg_->setMerknader(QStringLiteral("husket?"));
        logg_->setLogLevel(1);
        logg_->NewOrder(QStringLiteral("7"));
        logg_->setLogLevel(0);
        logg_->PosStart(QStringLiteral("Start"));
        const QList<JournalRow> stored = rows();
        // Only the event logged at level 1 is stored; the start logged after it, at level 0 again,
        // is not.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].kind, 2);
        QVERIFY(stored[0].receipt.isNull());
        QCOMPARE(stored[0].remark.toString(), QStringLiteral("husket?"));
    }

    void eventInsideARolledBackTransactionIsGoneWithIt()
    {
        // The journal writes on the shop's connection, so its row belongs to the caller's
        // transaction and disappears with the rollback. The one row left is the new order logged
        // afterwards.
        shop_->connection().beginTransaction();
        logg_->OrderSaved(QStringLiteral("7"), 1001);
        shop_->connection().rollback();
        logg_->NewOrder(QStringLiteral("7"));
        QCOMPARE(rows().size(), 1);
    }

    void numbersComeFromTheJournalSeries()
    {
        // Reads 0 if the series has no row yet, which is why the check at the end expects at least
        // 1.
        const qint64 before =
            shop_->scalar(QStringLiteral("SELECT LI_NESTELEDIGEID FROM LEDIGID WHERE LI_ATTRIBUTT = 'LO_ID'"))
                .toLongLong();
        logg_->NewOrder(QStringLiteral("7"));
        logg_->NewOrder(QStringLiteral("7"));
        const db::Rows ids =
            shop_->connection().query(QStringLiteral("SELECT LO_ID FROM LOGG ORDER BY LO_ID"));
        QCOMPARE(ids.size(), 2);
        // Two events in a row take neighbouring numbers, which also lets rows() rely on the id for
        // the order of events.
        QCOMPARE(ids.value(1, 0).toLongLong(), ids.value(0, 0).toLongLong() + 1);
        QVERIFY(ids.value(0, 0).toLongLong() >= qMax<qint64>(before, 1));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLogg)
#include "tst_db_logg.moc"
