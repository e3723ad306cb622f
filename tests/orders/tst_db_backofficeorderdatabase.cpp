/*
 * Runs the order database class against a PostgreSQL database whose tables and routines are made
 * by the script below. The class finds its database through the Lumora.UDL file in the program
 * folder, so initTestCase writes that file and init points the folder at it. The tests then call
 * the class and check its effect over the test's own connection: in the order tables, and in
 * CALLS, where two of the routines record their arguments.
 */
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/ProgramFolder.h"
#include "orders/BackOfficeOrderDatabase.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The back office's tables and routines, standing in: each routine call is recorded.
const char* const standInBackOffice = R"(
CREATE TABLE CALLS (ID serial PRIMARY KEY, NAME text, ARGS text);
CREATE TABLE ordre (or_id int PRIMARY KEY, or_ku_id int, or_status int);
CREATE TABLE ordrelinje (ol_id int PRIMARY KEY, ol_or_id int, ol_va_id text, ol_navn text, ol_bestilt numeric,
  ol_levert numeric, ol_pris numeric, ol_rabatt numeric);
INSERT INTO ordre VALUES (701, 60, 2), (702, 60, 4), (703, 60, 12);
INSERT INTO ordrelinje VALUES (1, 701, '4001', 'Regnjakke', 3, 1, 100, 10), (2, 702, '4002', 'Paraply', 2, 0, 50, 0),
  (3, 703, '4001', 'Regnjakke', 3, 1, 100, 10);
CREATE FUNCTION KasseKundeExt(SearchValue varchar) RETURNS TABLE (ku_id int, ku_navn text, ku_saldo numeric) AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('KasseKundeExt', SearchValue);
  SELECT 60, 'Hansen''s Bygg', -20.5 WHERE SearchValue = 'Hansen''s';
$$ LANGUAGE sql;
CREATE FUNCTION KasseOrdreExt(kuid int) RETURNS TABLE (or_id int, or_status int) AS $$
  SELECT or_id, or_status FROM ordre WHERE or_ku_id = kuid ORDER BY or_id;
$$ LANGUAGE sql;
CREATE FUNCTION LagFaktura(ku int, kutype int, eier int, fjerde int, fra int, til int) RETURNS void AS $$
BEGIN
  INSERT INTO "#fakturaer" VALUES (fra);
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LagFaktura', concat_ws('|', ku, kutype, eier, coalesce(fjerde::text, 'null'),
    fra, til));
END $$ LANGUAGE plpgsql;
)";

} // namespace

// The back-office database as the payment of orders and invoices reaches it: its routines called with the
// till's values as parameters, and the invoicing of an order only while it is below status 4.
class TestDbBackOfficeOrderDatabase : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> backOffice_;

    // Reads the data link anew at each call, so it follows whatever folder ProgramFolder holds at
    // that moment.
    BackOfficeOrderDatabase open()
    {
        return BackOfficeOrderDatabase(BackOfficeDatabase::FromProgramFolder());
    }
    // Gives each recorded call as "name: arguments", oldest first.
    QStringList calls()
    {
        QStringList result;
        const db::Rows rows = backOffice_->connection().query("SELECT NAME, ARGS FROM CALLS ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "NAME").toString() + ": " + rows.value(row, "ARGS").toString());
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backOffice_ = std::make_unique<TestDatabase>();
        // The engine is known only once the database is made. A skip in initTestCase skips the
        // test functions too, so none of them meets another engine.
        if (backOffice_->engine() != db::Engine::PostgreSQL)
            QSKIP("the back office's routines stand in on the PostgreSQL cluster only");
        backOffice_->writeDataLinkFile("Lumora.UDL");
    }
    void init()
    {
        // Set before each test, because withoutTheDataLinkNothingOpens leaves the folder pointing
        // at a directory that is gone.
        ProgramFolder::setPath(backOffice_->folder());
        db::Connection& c = backOffice_->connection();
        c.exec("DROP TABLE IF EXISTS CALLS, ordre, ordrelinje");
        c.exec("DROP FUNCTION IF EXISTS KasseKundeExt, KasseOrdreExt, LagFaktura");
        c.execBatch(QString::fromLatin1(standInBackOffice));
    }
    void cleanupTestCase()
    {
        ProgramFolder::setPath({});
        backOffice_.reset();
    }

    void withoutTheDataLinkNothingOpens()
    {
        QTemporaryDir elsewhere;
        ProgramFolder::setPath(elsewhere.path());
        try {
            open();
            // Reached only if no exception came; QFAIL records the failure and returns, it does
            // not throw into the catch below.
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
        }
    }

    void theSearchTextReachesTheRoutineAsTyped()
    {
        // The apostrophe would end an SQL literal if the text were pasted into the statement. The
        // routine answers only the exact text, and CALLS shows what it was given.
        const db::Rows customers = open().Customers(QStringLiteral("Hansen's"));
        QCOMPARE(customers.size(), 1);
        QCOMPARE(customers.value(0, "KU_NAVN").toString(), QStringLiteral("Hansen's Bygg"));
        QCOMPARE(calls(), QStringList{"KasseKundeExt: Hansen's"});
        // KasseOrdreExt records nothing. It returns the customer's three orders whatever their
        // status.
        QCOMPARE(open().OrdersOf(60).size(), 3);
    }

    // Invoiced orders sum what was delivered, the others what was ordered.
    void aLineSumsTheDeliveredQuantityOnceInvoiced_data()
    {
        QTest::addColumn<int>("orderId");
        QTest::addColumn<QString>("sum");
        // Both orders hold the same line, 3 ordered and 1 delivered at 100 less 10 %. Ordered
        // gives 3 x 90 = 270, delivered 1 x 90 = 90.
        QTest::newRow("status 2: ordered 3") << 701 << "270";
        QTest::newRow("status 12: delivered 1") << 703 << "90";
    }
    void aLineSumsTheDeliveredQuantityOnceInvoiced()
    {
        QFETCH(int, orderId);
        QFETCH(QString, sum);
        const db::Rows lines = open().LinesOf(orderId);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(Money::fromSqlValue(lines.value(0, "Ol_Linjesum")), Money::parse(sum, QLocale::c()));
    }

    void anOrderBelowStatus4IsDeliveredAndInvoiced_data()
    {
        QTest::addColumn<int>("orderId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("delivered");
        // Order 701 had 1 of 3 delivered and ends with 3; order 702 keeps its 0 of 2.
        QTest::newRow("status 2") << 701 << 6 << "3";
        QTest::newRow("status 4: neither lines nor status") << 702 << 4 << "0";
    }
    void anOrderBelowStatus4IsDeliveredAndInvoiced()
    {
        QFETCH(int, orderId);
        QFETCH(int, status);
        QFETCH(QString, delivered);
        db::Connection& c = backOffice_->connection();
        BackOfficeInvoiceOrder order;
        order.or_id = orderId;
        order.or_ku_id = 60;
        // The status is read from the table, so the order passed in agrees with the one stored.
        order.or_status =
            c.query("SELECT or_status FROM ordre WHERE or_id = ?", {orderId}).value(0, 0).toInt();
        order.ku_type = 1;
        order.or_eier_ik_ku_id = 5014;
        open().MakeInvoice(order);
        QCOMPARE(c.query("SELECT or_status FROM ordre WHERE or_id = ?", {orderId}).value(0, 0).toInt(),
                 status);
        // Money serves as a plain decimal here, so the number of decimals in the numeric column
        // does not matter.
        QCOMPARE(Money::fromSqlValue(
                     c.query("SELECT ol_levert FROM ordrelinje WHERE ol_or_id = ?", {orderId}).value(0, 0)),
                 Money::parse(delivered, QLocale::c()));
        // The invoice routine is called in both rows, with the order as both ends of the range. It
        // also inserts into #fakturaer, which the script does not create, so the call succeeds
        // only if MakeInvoice has provided that table. The null is spelled out by coalesce, as
        // concat_ws would drop it.
        QCOMPARE(calls(), QStringList{QStringLiteral("LagFaktura: 60|1|5014|null|%1|%1").arg(orderId)});
    }
};

LUMORA_TEST_MAIN(TestDbBackOfficeOrderDatabase)
#include "tst_db_backofficeorderdatabase.moc"
