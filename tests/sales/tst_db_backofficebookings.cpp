/*
 * Checks what a finished sale books in the back office: order payments, closing of orders,
 * requisition usage and discount cards fetched from there. A PostgreSQL test database plays the
 * back office, with routines that write their arguments to the CALLS table, so a test compares
 * that log with what it expects. The code under test finds this database through the data link
 * file in the program folder, which init points to before each test. Since the routines log in the
 * same database, a booking that is rolled back also vanishes from the log.
 */
#include "frame/db/Connection.h"
#include "frame/Functions.h"
#include "frame/ProgramFolder.h"
#include "sales/BackOfficeBookings.h"
#include "sales/CustomerCards.h"
#include "sales/LumoraDiscountCards.h"
#include "sales/ShopCatalogue.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The back office's routines, standing in: each call is recorded, order 999 is unknown.
const char* const standInBackOffice = R"(
CREATE TABLE CALLS (ID serial PRIMARY KEY, NAME text, ARGS text);
CREATE TABLE INNBETALING (IB_ID serial PRIMARY KEY, IB_OR_ID int, IB_STATUS int);
CREATE TABLE REKVISISJON (REKV_ID int PRIMARY KEY, REKV_ANTKJOPBRUKT int, REKV_BELOPBRUKT numeric(18,4));
CREATE TABLE KUNDE (KU_ID int PRIMARY KEY, KU_NAVN text);
CREATE TABLE POSRABATTKORT (POS_RA_ID text PRIMARY KEY, POS_RA_NAVN text, POS_RA_GYLDIGTIL timestamp(3),
  POS_RA_RABATT double precision, POS_RA_AKTIV smallint, POS_RA_KUNPAAORDPRIS smallint, POS_RA_KU_ID int);
INSERT INTO KUNDE VALUES (60, 'Lumora-kunde');
INSERT INTO POSRABATTKORT VALUES ('30000001', 'Fra Lumora', NULL, 15, 1, 0, 60);
CREATE FUNCTION LagOrdreInnbetaling(avd text, orid int, kuid int, belop numeric, tekst text) RETURNS int AS $$
DECLARE id int;
BEGIN
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LagOrdreInnbetaling',
    concat_ws('|', avd, coalesce(orid::text, 'null'), coalesce(kuid::text, 'null'), belop::text, tekst));
  IF orid = 999 THEN RETURN -1; END IF;
  INSERT INTO INNBETALING (IB_OR_ID, IB_STATUS) VALUES (orid, 1) RETURNING IB_ID INTO id;
  RETURN id;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION InnbetalingTilReskontro(ib int) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) SELECT 'InnbetalingTilReskontro', IB_ID || '|' || IB_STATUS FROM INNBETALING
  WHERE IB_ID = ib;
$$ LANGUAGE sql;
CREATE FUNCTION StengOrdre(avd text, kasse text, orid int, lumoraid int, tekst text) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('StengOrdre', concat_ws('|', avd, kasse, orid, lumoraid, tekst));
$$ LANGUAGE sql;
)";

} // namespace

// The tests share one back office database, so each relies on init having emptied the booking
// tables. Needs PostgreSQL, as the routines are written in its dialect.
class TestDbBackOfficeBookings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> backOffice_;
    // An empty folder with no data link file, for the case of a shop without a back office.
    QTemporaryDir withoutDataLink_;

    // Returns the log as "name: arguments" in call order, the serial ID giving the order. Missing
    // ids show as the word null in LagOrdreInnbetaling, because concat_ws would otherwise drop
    // them and shift the remaining arguments.
    QStringList calls()
    {
        QStringList result;
        const db::Rows rows = backOffice_->connection().query("SELECT NAME, ARGS FROM CALLS ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "NAME").toString() + ": " + rows.value(row, "ARGS").toString());
        return result;
    }

    // One receipt with its bookings. The order of the members matters: make(f) needs the fixture,
    // and bookings needs both the finished receipt and the log its callback appends to. The
    // program folder must be set before a Sale is built, since the constructor asks for the back
    // office database.
    struct Sale
    {
        SalesFixture f;
        std::unique_ptr<Ordre> ordre;
        QStringList log;
        BackOfficeBookings bookings;

        Sale()
            : ordre(make(f))
            , bookings(*ordre, f.prompter, BackOfficeDatabase::FromProgramFolder(),
                       [this](const QString& line) { log.append(line); })
        {
            ordre->NewReceipt();
            ordre->memOrdre.edit();
            // A fixed receipt number, as it turns up in the print file's name, the closing text
            // and the failure log.
            ordre->memOrdre.setValue("Or_Id", 4567);
            ordre->memOrdre.post();
        }
        // Static because it runs in the initializer list, before the rest of Sale exists; it
        // touches nothing but the fixture it is given.
        static std::unique_ptr<Ordre> make(SalesFixture& f)
        {
            f.catalogue.add("BETALING", 0);
            f.catalogue.add("A", 100);
            return f.makeOrdre();
        }
        // Adds a payment made on a back office order or on a customer account; the id that doesn't
        // apply is passed as a null QVariant. The amount is in hundredths, so 12550 is 125.50.
        void paymentLine(const QVariant& orderId, const QVariant& customerId, const QString& deresref,
                         qint64 ore)
        {
            SalesFixture::addLine(*ordre, "BETALING", 1000, ore, 0);
            db::MemTable& l = ordre->memOrdrelinje;
            // The line just added is the current one, so it can be reopened to receive the back
            // office fields.
            l.edit();
            l.setValue("Ol_Lumora_Or_Id", orderId);
            l.setValue("Ol_Lumora_Ku_Id", customerId);
            l.setValue("Ol_Lumora_Deresref", deresref);
            l.post();
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        backOffice_ = std::make_unique<TestDatabase>();
        // Skipping here, in initTestCase, makes Qt Test skip the whole class on other engines.
        if (backOffice_->engine() != db::Engine::PostgreSQL)
            QSKIP("the back office's routines stand in on the PostgreSQL cluster only");
        backOffice_->connection().execBatch(QString::fromLatin1(standInBackOffice));
        backOffice_->writeDataLinkFile("Lumora.UDL");
    }
    // Runs before each test and each data row. It restores the folder that
    // withoutDataLinkNothingHappens changes, and leaves KUNDE and POSRABATTKORT alone because they
    // hold the card that is inserted just once.
    void init()
    {
        ProgramFolder::setPath(backOffice_->folder());
        backOffice_->connection().exec("TRUNCATE CALLS, INNBETALING, REKVISISJON");
    }
    void cleanupTestCase() { backOffice_.reset(); }

    // Two payment lines give two calls each, one to create the payment and one to move it to the
    // ledger, while the ordinary product line gives none: 4 in total.
    void orderPaymentsBooked()
    {
        Sale sale;
        // 17 characters plus 50 makes 67, so the text must be cut to 50. The apostrophe checks
        // that it reaches the routine intact.
        const QString longText = "Ola's bestilling " + QString(50, 'x');
        sale.paymentLine(500, QVariant(), longText, 12550);
        sale.paymentLine(QVariant(), 42, "Konto", 5000);
        SalesFixture::addLine(*sale.ordre, "A", 1000, 10000);
        sale.bookings.BookOrderPaymentsInBackOffice();
        const QStringList recorded = calls();
        QCOMPARE(recorded.size(), 4);
        QCOMPARE(recorded.at(0), "LagOrdreInnbetaling: 12|500|null|125.5|" + longText.left(50));
        QVERIFY(recorded.at(1).startsWith("InnbetalingTilReskontro: "));
        // The routine creates the payment with status 1, so 2 here shows that the status was
        // raised before the transfer. The id in front isn't compared, because TRUNCATE doesn't
        // restart the sequence and it depends on earlier tests.
        QVERIFY(recorded.at(1).endsWith("|2"));
        QCOMPARE(recorded.at(2), QString("LagOrdreInnbetaling: 12|null|42|50|Konto"));
        QCOMPARE(sale.f.prompter.problems(), QString());
    }

    void unknownOrderBooksNothing()
    {
        Sale sale;
        sale.paymentLine(500, QVariant(), "Først", 10000);
        sale.paymentLine(999, QVariant(), "Ukjent", 10000);
        sale.f.prompter.expectMessage(
            "Klarte ikke å oppdatere betalinger i Lumora. Må gjøres manuelt. Feil: Finner ikke ordrenr. 999");
        sale.bookings.BookOrderPaymentsInBackOffice();
        QCOMPARE(calls(), QStringList());
        QCOMPARE(sale.f.prompter.problems(), QString());
    }

    void closeOrder_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("text");
        QTest::newRow("print file") << true << "KVITTERING 'A'";
        // With no print file to send, a sentence naming the receipt, department and register takes
        // its place.
        QTest::newRow("no print file") << false << "Bong 4567 på avd. nr. 12 kassenr. 3 ikke funnet";
    }
    void closeOrder()
    {
        QFETCH(bool, printed);
        QFETCH(QString, text);
        // Both data rows use receipt 4567, so a file left by the first would otherwise be found by
        // the second.
        QFile::remove(Functions::GetReceiptFileName(4567));
        if (printed) {
            // Closed at the end of this block, which gets the text onto disk before the order is
            // closed.
            QFile file(Functions::GetReceiptFileName(4567));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        Sale sale;
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Lumora_Or_Id", 500);
        sale.ordre->memOrdre.post();
        // With true the call must not reach the back office; the same receipt with false does,
        // which shows that the argument alone makes the difference.
        sale.bookings.CloseBackOfficeOrder(true);
        QCOMPARE(calls(), QStringList());
        sale.bookings.CloseBackOfficeOrder(false);
        QCOMPARE(calls(), QStringList{"StengOrdre: 12|3|4567|500|" + text});
    }

    void requisitionUsage()
    {
        // The usage columns are left null, so the first update must count from null as from zero.
        backOffice_->connection().exec("INSERT INTO REKVISISJON (REKV_ID) VALUES (77)");
        Sale sale;
        SalesFixture::addLine(*sale.ordre, "A", 2000, 4950);
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Rekv_Id", 77);
        sale.ordre->memOrdre.post();
        sale.bookings.UpdateRequisitionUsage();
        // Usage adds up with each call. One receipt is 2 x 49.50 = 99.00, so two calls give 2
        // purchases and 198.00; the first figure counts calls, not units sold.
        sale.bookings.UpdateRequisitionUsage();
        const db::Rows row = backOffice_->connection().query(
            "SELECT REKV_ANTKJOPBRUKT, REKV_BELOPBRUKT FROM REKVISISJON WHERE REKV_ID = 77");
        QCOMPARE(row.first("REKV_ANTKJOPBRUKT").toInt(), 2);
        QCOMPARE(Money::fromSqlValue(row.first("REKV_BELOPBRUKT")), Money::fromDecimal(198, 0));
    }

    void failedRequisitionIsLoggedAndShown()
    {
        // Takes the table away to make the update fail. The error must end as a message and a log
        // line, not as an exception thrown at the caller.
        backOffice_->connection().exec("ALTER TABLE REKVISISJON RENAME TO REKVISISJON_BORTE");
        Sale sale;
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Rekv_Id", 77);
        sale.ordre->memOrdre.post();
        sale.f.prompter.expectMessage("Klarte ikke å oppdatere rekvisisjon 77 i Lumora. Må gjøres manuelt.");
        sale.bookings.UpdateRequisitionUsage();
        // Renamed back before the comparisons: a failing QCOMPARE leaves the function at once, and
        // init would then be unable to truncate the table for later tests.
        backOffice_->connection().exec("ALTER TABLE REKVISISJON_BORTE RENAME TO REKVISISJON");
        QCOMPARE(sale.log,
                 QStringList{"Klarte ikke å oppdatere rekvisisjon 77 i Lumora. Må gjøres manuelt. 4567"});
        QCOMPARE(sale.f.prompter.problems(), QString());
    }

    // The shop's own database has no such card, so card 30000001 comes from the back office with
    // its 15 percent, and its customer 60 is copied into the shop's KUNDE table.
    void cardFetchedFromTheBackOffice()
    {
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        LumoraDiscountCards fetch(shop.connection(), BackOfficeDatabase::FromProgramFolder());
        SalesFixture f;
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        CustomerCardSettings settings;
        // Gives leave to create a card from the back office; the fetcher passed to CustomerCards
        // is what looks it up.
        settings.AllowCreationFromLumora = true;
        CustomerCards cards(*ordre, shop.connection(), f.discounts, f.clock, settings, {}, &fetch);
        cards.AssignCustomerCard("30000001", false, std::nullopt, false);
        QCOMPARE(ordre->memOrdre.asInteger("Or_Ku_Id"), 60);
        QCOMPARE(ordre->memOrdre.asPercent("Or_Ra_Rabatt"), Percent::fromWhole(15));
        QCOMPARE(
            shop.connection().query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 60").first("KU_NAVN").toString(),
            QString("Lumora-kunde"));
        // A number found in neither database still ends in an exception, even with fetching
        // allowed.
        QVERIFY_THROWS_EXCEPTION(Exception, cards.AssignCustomerCard("39999999", false, std::nullopt, false));
    }

    // Without a link file a payment is passed over silently: nothing is booked and nobody is told.
    // The log is read through the test's own connection, so it works with the folder changed.
    void withoutDataLinkNothingHappens()
    {
        ProgramFolder::setPath(withoutDataLink_.path());
        Sale sale;
        sale.paymentLine(500, QVariant(), "Ingen", 10000);
        sale.bookings.BookOrderPaymentsInBackOffice();
        QCOMPARE(calls(), QStringList());
        QCOMPARE(sale.f.prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbBackOfficeBookings)
#include "tst_db_backofficebookings.moc"
