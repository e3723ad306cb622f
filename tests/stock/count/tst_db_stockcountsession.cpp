/*
 * Exercises the count from the registering of lines to its completion, and reads the result back
 * from the tables. The line tests go through one lines object and look at how quantities, zones
 * and product numbers combine. The completion tests first fill the shop's tables with rows that
 * belong to no settlement, then complete the count with a callback standing in for the slip
 * printer. One callback notes the settlement's number and lets the completion go through; the
 * other throws, and the same tables must then be as they were.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "stock/count/StockCountLines.h"
#include "stock/count/StockCountSession.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

// The count lines and the completion on the engine under test: one line per product whatever the case of
// its number, with its zones joined; the completion turns them into one count settlement with its receipt and
// stamps every unsettled row, or leaves nothing behind when the slip fails.
class TestDbStockCountSession : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& c() { return database_->connection(); }
    // The query must name its result column N, since the value is fetched by that name.
    int count(const QString& sql) { return c().query(sql).first(QStringLiteral("N")).toInt(); }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                 "('AB1', 'Kaffe fra et svært langt navn som ikke får plass', 59.90, 15), "
                 "('2002', 'Melk', 21.50, 15)");
        // The tests start in the normal count. With this mode off, lines would make a pre-count.
        c().exec("UPDATE INNSTILLINGER SET IN_VARETELLING_MODUS = 1");
    }
    void cleanup() { database_.reset(); }

    void aProductHasOneLineWithTheUnionOfItsZones()
    {
        StockCountLines lines(c(), QStringLiteral("12"));
        // The quantities 1 + 2 + 1 add up on one line although the second number is in lower case.
        // Zones "1,5" and "3" become "1,3,5", in order of number and not of arrival, and the
        // registration without zones takes none away.
        lines.Register(QStringLiteral("AB1"),
                       QStringLiteral("Kaffe fra et svært langt navn som ikke får plass"),
                       Quantity::fromUnits(1), QStringLiteral("1,5"));
        lines.Register(QStringLiteral("ab1"), QStringLiteral("Kaffe"), Quantity::fromUnits(2),
                       QStringLiteral("3"));
        lines.Register(QStringLiteral("AB1"), QStringLiteral("Kaffe"), Quantity::fromUnits(1), QString());
        const QList<StockCountLines::Line> shown = lines.Lines();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).VL_ANTALL, Quantity::fromUnits(4));
        QCOMPARE(shown.at(0).VL_SONER, QStringLiteral("1,3,5"));
        // The line keeps the first name, cut to its column; the shorter "Kaffe" of the later calls
        // does not replace it.
        QCOMPARE(shown.at(0).VL_NAVN, QStringLiteral("Kaffe fra et svært langt navn"));
        // The sum uses the product's price: 4 x 59.90 = 239.60.
        QCOMPARE(lines.Sum(), Money::parse(QStringLiteral("239.60"), QLocale::c()));
    }

    void aZoneListPastItsColumnIsRefusedBeforeTheLineChanges()
    {
        StockCountLines lines(c(), QStringLiteral("12"));
        QString zones;
        for (int zone = 100; zone < 137; ++zone)
            zones += (zones.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(zone);
        // Guards the example itself: 37 zones of three digits and 36 commas make 147 characters. A
        // further ",999" would make 151, one more than the 150 that a list may have, so the next
        // registration has to throw.
        QCOMPARE(zones.size(), 147);
        lines.Register(QStringLiteral("2002"), QStringLiteral("Melk"), Quantity::fromUnits(1), zones);
        QVERIFY_THROWS_EXCEPTION(Exception, lines.Register(QStringLiteral("2002"), QStringLiteral("Melk"),
                                                           Quantity::fromUnits(1), QStringLiteral("999")));
        // The refused call asked for one more unit. The quantity is still 1, so the zones are
        // checked before anything is written.
        QCOMPARE(lines.Lines().at(0).VL_ANTALL, Quantity::fromUnits(1));
        QCOMPARE(lines.Lines().at(0).VL_SONER, zones);
    }

    // A line of a number the shop did not know takes the product chosen, or, when that product has a line,
    // gives it its quantity and goes; the product's line keeps its own zones.
    void aLineWithoutProductTakesTheProductOrMergesIntoItsLine()
    {
        StockCountLines lines(c(), QStringLiteral("12"));
        lines.Register(QStringLiteral("2002"), QStringLiteral("Melk"), Quantity::fromUnits(3),
                       QStringLiteral("2"));
        // Scans without a product are not merged, even with the same number, so these make two
        // lines of 2 and 5 beside the line of 2002.
        lines.RegisterScan(QString(), QStringLiteral("9999"), QString(), Quantity::fromUnits(2),
                           QStringLiteral("4"), 7);
        lines.RegisterScan(QString(), QStringLiteral("9999"), QString(), Quantity::fromUnits(5),
                           QStringLiteral("4"), 7);
        QCOMPARE(lines.CountWithoutProduct(), 2);
        // The ids are taken from this list because the first SetProduct removes a line and moves
        // the positions of those after it.
        const QList<StockCountLines::Line> before = lines.Lines();
        // True means that the line was merged into one the product already had: 3 + 2 = 5, and the
        // scanned line is gone. False means that the line stayed and took the product itself, as
        // AB1 had no line yet.
        QVERIFY(lines.SetProduct(before.at(1).VL_ID, QStringLiteral("2002"), QStringLiteral("Melk")));
        QVERIFY(!lines.SetProduct(before.at(2).VL_ID, QStringLiteral("AB1"),
                                  QStringLiteral("Kaffe fra et svært langt navn som ikke får plass")));
        const QList<StockCountLines::Line> after = lines.Lines();
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.at(0).VL_ANTALL, Quantity::fromUnits(5));
        // Still "2" and not "2,4": a merge made here moves the quantity but not the zones, unlike
        // a registration with zones.
        QCOMPARE(after.at(0).VL_SONER, QStringLiteral("2"));
        QCOMPARE(after.at(1).VL_VA_ID, QStringLiteral("AB1"));
        QCOMPARE(after.at(1).VL_NAVN, QStringLiteral("Kaffe fra et svært langt navn"));
        // The scanned number stays on the line as a trace of what was read, although the line now
        // has a product.
        QCOMPARE(after.at(1).VL_TERMINAL_VA_ID, QStringLiteral("9999"));
        QCOMPARE(lines.CountWithoutProduct(), 0);
    }

    void theCompletionMakesTheCountSettlementAndStampsTheUnsettledRows()
    {
        StockCountLines lines(c(), QStringLiteral("12"));
        lines.Register(QStringLiteral("2002"), QStringLiteral("Melk"), Quantity::fromUnits(3),
                       QStringLiteral("2"));
        lines.Register(QStringLiteral("AB1"), QStringLiteral("Kaffe"), Quantity::fromUnits(1), QString());
        // Two orders that differ in status. The completion must put its settlement on order 500
        // with status 1 and leave order 501 with status 2 alone.
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (500, 1), (501, 2)");
        // One row without a settlement in each of four further tables, for the completion to
        // stamp.
        c().exec("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID) VALUES (1, '12', 1)");
        c().exec("INSERT INTO EKSTRAANSATTOPPGJOR (EAO_ID, EAO_AN_ID, EAO_NAVN, EAO_TIDSPUNKT) VALUES "
                 "(1, '12', 'Per', '2026-03-05 09:00:00')");
        c().exec("INSERT INTO VAREMOTTAK (VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_STATUS) VALUES "
                 "(1, '12', '2026-03-05 09:00:00', 0)");
        c().exec("INSERT INTO KASSEUTTAK (KAU_ID, KAU_AN_ID) VALUES (1, '12')");
        // The callback receives the number of the new settlement, which must be the one that
        // Complete returns.
        qint64 printedFor = 0;
        const qint64 Op_Id =
            StockCountSession(c()).Complete(QStringLiteral("12"), [&](qint64 id) { printedFor = id; });
        QCOMPARE(printedFor, Op_Id);
        const db::Rows settlement = c().query("SELECT * FROM OPPGJOR");
        QCOMPARE(settlement.size(), 1);
        QCOMPARE(settlement.first("OP_TYPE").toString(), QStringLiteral("VARETELLING"));
        QCOMPARE(settlement.first("OP_AN_ID").toString().trimmed(), QStringLiteral("12"));
        // The new settlement has no update time yet, and CompletedWaiting finds it at the end of
        // the test.
        QVERIFY(settlement.isNull(0, "OP_OPPDATERTTIDSPUNKT"));
        // The receipt is an ordinary order with the count flag set, tied to the settlement by its
        // number.
        const db::Rows receipt = c().query("SELECT * FROM ORDRE WHERE OR_VARETELLING = 1");
        QCOMPARE(receipt.size(), 1);
        QCOMPARE(receipt.first("OR_KU_ID").toInt(), 1);
        QCOMPARE(receipt.first("OR_OP_ID").toLongLong(), Op_Id);
        const db::Rows orderLines = c().query(
            "SELECT OL_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_MVASATS FROM ORDRELINJE WHERE OL_OR_ID = ? "
            "ORDER BY OL_ID",
            {receipt.first("OR_ID")});
        QCOMPARE(orderLines.size(), 2);
        QCOMPARE(orderLines.value(0, "OL_VA_ID").toString().trimmed(), QStringLiteral("2002"));
        // The order line carries the price for one unit from the product, 21.50, and not the 64.50
        // of its three units.
        QCOMPARE(Money::fromSqlValue(orderLines.value(0, "OL_SALGSPRIS")), Money::fromDecimal(2150, 2));
        QCOMPARE(Quantity::fromSqlValue(orderLines.value(0, "OL_ANTALL")), Quantity::fromUnits(3));
        QCOMPARE(orderLines.value(1, "OL_VA_ID").toString().trimmed(), QStringLiteral("AB1"));
        // Zones are kept in a table of their own, keyed by order line. AB1 was registered without
        // zones, so the line of 2002 alone has a row there.
        const db::Rows zones = c().query("SELECT OLS_OL_ID, OLS_SONER FROM ORDRELINJESONER");
        QCOMPARE(zones.size(), 1);
        QCOMPARE(zones.first("OLS_OL_ID"), orderLines.value(0, "OL_ID"));
        QCOMPARE(zones.first("OLS_SONER").toString(), QStringLiteral("2"));
        // The count lines have been turned into order lines and are removed, which is also why no
        // count is in progress afterwards.
        QCOMPARE(count("SELECT COUNT(*) AS N FROM VARETELLINGLINJE"), 0);
        QVERIFY(!StockCountSession(c()).InProgress());
        QCOMPARE(c().query("SELECT OR_OP_ID FROM ORDRE WHERE OR_ID = 500").first("OR_OP_ID").toLongLong(),
                 Op_Id);
        QVERIFY(c().query("SELECT OR_OP_ID FROM ORDRE WHERE OR_ID = 501").isNull(0, "OR_OP_ID"));
        // Each query counts the rows stamped with this settlement's number, and the query's own
        // text is the failure message, so it names the table that was missed.
        for (const char* stamped : {"SELECT COUNT(*) AS N FROM LOGG WHERE LO_OP_ID = ?",
                                    "SELECT COUNT(*) AS N FROM EKSTRAANSATTOPPGJOR "
                                    "WHERE EAO_OP_ID = ?",
                                    "SELECT COUNT(*) AS N FROM VAREMOTTAK WHERE VM_OP_ID = ?",
                                    "SELECT COUNT(*) AS N FROM KASSEUTTAK WHERE KAU_OP_ID = ?"})
            QVERIFY2(c().query(stamped, {Op_Id}).first("N").toInt() == 1, stamped);
        QVERIFY(StockCountSession(c()).CompletedWaiting().has_value());
    }

    void aFailedSlipLeavesTheCountAsItWas()
    {
        StockCountLines lines(c(), QStringLiteral("12"));
        lines.Register(QStringLiteral("2002"), QStringLiteral("Melk"), Quantity::fromUnits(3),
                       QStringLiteral("2"));
        // An order the completion would stamp, so that the test can see the stamp withdrawn as
        // well.
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (500, 1)");
        // The callback has to run while the completion can still be undone; were the slip printed
        // after the commit, this failure would leave a settlement without its slip.
        QVERIFY_THROWS_EXCEPTION(Exception, StockCountSession(c()).Complete(QStringLiteral("12"), [](qint64) {
            throw Exception(QStringLiteral("Skriveren svarer ikke"));
        }));
        QVERIFY(!c().inTransaction());
        // The count is still open with its line, and no settlement, receipt or zone row remains,
        // so it can be completed again once the printer answers.
        QVERIFY(StockCountSession(c()).InProgress());
        QCOMPARE(lines.Count(), 1);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM OPPGJOR"), 0);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM ORDRE WHERE OR_VARETELLING = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM ORDRELINJESONER"), 0);
        QVERIFY(c().query("SELECT OR_OP_ID FROM ORDRE WHERE OR_ID = 500").isNull(0, "OR_OP_ID"));
    }
};

LUMORA_TEST_MAIN(TestDbStockCountSession)
#include "tst_db_stockcountsession.moc"
