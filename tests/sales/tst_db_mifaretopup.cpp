/*
 * Sells a "MIFARE" line on a receipt, runs the top-up and checks what reaches the back-office
 * tables. A test builds a TopUp, adds a sale line and calls run(), which hands back the text of a
 * thrown Exception, or an empty string when none came. The connection is fetched through a
 * callback, so a test can take the back office away after the fixture is built. Outcomes are read
 * from MifareTransaksjon, the scripted prompter and the refresh counter.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/MifareAccount.h"
#include "sales/MifareTopUp.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// The back-office tables the account booking writes, in a database of their own.
void mifareBackOffice(db::Connection& c, bool withInternalCustomer)
{
    upgradeToProgramSchema(c);
    c.exec("CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL)");
    c.exec("CREATE TABLE MifareTransaksjon (Mift_Id INTEGER NOT NULL PRIMARY KEY, Mift_Ku_Id INTEGER, "
           "Mift_Kortnummer varchar(50), Mift_Tidspunkt timestamp(3), Mift_Ik_Ku_Id INTEGER, Mift_Kassenr "
           "varchar(20), Mift_Or_Id INTEGER, Mift_Belop numeric(18,2), Mift_Status INTEGER)");
    // Without this row the booking has no internal customer to attach to, and its insert returns 0
    // rows. The id 900012 is what a successful booking must carry in Mift_Ik_Ku_Id.
    if (withInternalCustomer)
        c.exec("INSERT INTO internkunde (ik_ku_id, ik_avdelingsnummer) VALUES (900012, '12')");
}

} // namespace

class TestDbMifareTopUp : public QObject
{
    Q_OBJECT

    struct TopUp
    {
        // Declared first so that it is destroyed last, after the top-up and the receipt that work
        // on it.
        TestDatabase backOffice;
        SalesFixture f;
        std::unique_ptr<Ordre> ordre;
        // Read when the callback runs, not when it is made, so a test may clear it after
        // construction.
        bool connectable = true;
        int refreshed = 0;
        std::unique_ptr<MifareTopUp> topUp;

        explicit TopUp(bool withInternalCustomer = true)
        {
            mifareBackOffice(backOffice.connection(), withInternalCustomer);
            f.catalogue.add("MIFARE", 10000);
            f.catalogue.add("100", 10000);
            ordre = f.makeOrdre();
            ordre->NewReceipt();
            ordre->memOrdre.edit();
            ordre->memOrdre.setValue("Or_Ku_Id", 4711);
            ordre->memOrdre.setValue("Or_MifareKort", "04A1B2C3");
            ordre->memOrdre.post();
            // Both callbacks capture this, so the fixture must stay at its address for as long as
            // topUp lives.
            topUp = std::make_unique<MifareTopUp>(
                *ordre, f.prompter, f.clock,
                [this]() -> std::unique_ptr<db::Connection> {
                    return connectable ? backOffice.connect() : nullptr;
                },
                "C:/Lumora/Lumora.UDL");
            topUp->RefreshMifareWindow = [this]() { ++refreshed; };
        }
        QString run()
        {
            // An exception of another type passes through and is not mistaken for a refusal.
            try {
                topUp->ProcessMifarePurchase();
            } catch (const Exception& e) {
                return e.message();
            }
            return {};
        }
    };

private Q_SLOTS:
    void topUpIsBookedWithTwoDecimals()
    {
        TopUp t;
        // Quantity is in thousandths and price in hundredths: 1000 and 25050 are one item at
        // 250.50.
        SalesFixture::addLine(*t.ordre, "MIFARE", 1000, 25050, 0);
        QCOMPARE(MifareAccount::AmountText(t.ordre->GetMifareTotal()), QString("250.50"));
        QCOMPARE(t.run(), QString());
        const db::Rows rows = t.backOffice.connection().query(
            "SELECT Mift_Ku_Id, Mift_Kortnummer, Mift_Ik_Ku_Id, Mift_Kassenr, Mift_Or_Id, Mift_Belop, "
            "Mift_Status, Mift_Tidspunkt FROM MifareTransaksjon");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "Mift_Ku_Id").toLongLong(), qint64(4711));
        QCOMPARE(rows.value(0, "Mift_Kortnummer").toString(), QString("04A1B2C3"));
        QCOMPARE(rows.value(0, "Mift_Ik_Ku_Id").toLongLong(), qint64(900012));
        QCOMPARE(rows.value(0, "Mift_Kassenr").toString(), QString("3"));
        QCOMPARE(rows.value(0, "Mift_Or_Id").toLongLong(), t.ordre->memOrdre.asInteger("Or_Id"));
        QCOMPARE(Money::fromSqlValue(rows.value(0, "Mift_Belop")), Money::fromDecimal(25050, 2));
        QCOMPARE(rows.value(0, "Mift_Status").toInt(), 0);
        QVERIFY(!rows.isNull(0, "Mift_Tidspunkt"));
        QCOMPARE(t.refreshed, 1);
    }

    // The failure is reported twice: the prompter shows it behind a "could not connect" prefix,
    // while the exception carries the bare text.
    void noInternalCustomerBooksNothing()
    {
        TopUp t(false);
        SalesFixture::addLine(*t.ordre, "MIFARE", 1000, 10000, 0);
        const QString zero = "Klarte ikke å fylle på Mifare kontoen. Innsetting av ny rad returnerte 0 rader";
        t.f.prompter.expectMessage("Klarte ikke å koble til Lumora konto. Feil: " + zero);
        QCOMPARE(t.run(), zero);
        QCOMPARE(t.f.prompter.problems(), QString());
        QCOMPARE(
            t.backOffice.connection().query("SELECT COUNT(*) FROM MifareTransaksjon").value(0, 0).toInt(), 0);
    }

    // The refusal names the data link path that the fixture passed in.
    void missingDataLinkRefuses()
    {
        TopUp t;
        t.connectable = false;
        SalesFixture::addLine(*t.ordre, "MIFARE", 1000, 10000, 0);
        QCOMPARE(
            t.run(),
            QString("Du kan ikke fylle på Mifare kontoen, fordi filen C:/Lumora/Lumora.UDL ikke finnes"));
    }

    void noTopUpDoesNothing()
    {
        TopUp t;
        // With the back office out of reach, an empty result proves that a sale without a top-up
        // line does not need the connection.
        t.connectable = false;
        SalesFixture::addLine(*t.ordre, "100", 1000, 10000);
        QCOMPARE(t.run(), QString());
        QCOMPARE(t.refreshed, 0);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbMifareTopUp)
#include "tst_db_mifaretopup.moc"
