/*
 * Tests the lookups in Functions, the query object TMyQuery and the server's week setting against
 * a real shop database. initTestCase() inserts the products, currencies, employee and receipts
 * once, and nothing is reset between tests. A change made by one test is therefore seen by the
 * later ones unless the test itself puts it back, so a new test must mind what it leaves behind.
 */
#include "frame/data/Lookups.h"
#include "frame/data/MyQuery.h"
#include "frame/data/SQLServerSettings.h"
#include "frame/db/Connection.h"
#include "support/main/TestMain.h"
#include "support/UpgradedShop.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

class TestLookups : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedShop> shop_;

    db::Connection& connection() { return shop_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        shop_ = std::make_unique<UpgradedShop>();
        UpgradedShop& shop = *shop_;
        // Clears the default codes, so that id 3 is free and its rate is the one set here.
        shop.exec(QStringLiteral("DELETE FROM MVAKODE"));
        shop.exec(QStringLiteral("INSERT INTO MVAKODE (MVA_ID, MVA_SATS) VALUES (3, 15)"));
        // KODE has 25 as its own rate but a code with 15, so the test can see which one wins. EGEN
        // has no code and must fall back on its own 12.5.
        shop.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN, VA_MVASATS, VA_MVA_ID) VALUES "
                                 "('KODE', 'Med kode', 25, 3), ('EGEN', 'Uten kode', 12.5, NULL)"));
        // The units differ on purpose: 1, 100, and an unusable 0.
        shop.exec(QStringLiteral("INSERT INTO VALUTA (VU_ID, VU_NAVN, VU_KURS, VU_ENHET) VALUES "
                                 "('TSA', 'Test A', 11.4512, 1), ('TSB', 'Test B', 98.75, 100), "
                                 "('TSC', 'Uten enhet', 2, 0)"));
        shop.addEmployee(QStringLiteral("10"), QStringLiteral("Per Hansen"));
        shop.addReceipt(500);
        shop.addReceipt(501);
        // Receipt 501 is marked as printed and 500 is not. The expression for the current time
        // comes from the dialect, as it differs between engines.
        shop.exec(QStringLiteral("UPDATE ORDRE SET OR_KOPI_UTSKREVET = %1 WHERE OR_ID = 501")
                      .arg(connection().dialect().now()));
    }
    void cleanupTestCase() { shop_.reset(); }

    void vatRateOfAProduct_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("rate");
        QTest::newRow("rate of its VAT code") << QStringLiteral("KODE") << QStringLiteral("15");
        QTest::newRow("own rate without code") << QStringLiteral("EGEN") << QStringLiteral("12.5");
        // An empty rate means that no value is expected, which is not the same as a rate of zero.
        QTest::newRow("unknown product") << QStringLiteral("FINNES_IKKE") << QString();
    }
    void vatRateOfAProduct()
    {
        QFETCH(QString, product);
        QFETCH(QString, rate);
        const std::optional<Percent> found = Functions::GetVareMvaSats(product, connection());
        QCOMPARE(found.has_value(), !rate.isEmpty());
        if (found)
            QCOMPARE(*found, Percent::parse(rate, QLocale::c()));
    }

    void multipleVatRatesCountCodeAndRateTogether()
    {
        // KODE and EGEN differ in both code and rate at this point; after the update the products
        // share one rate and have no code, so the answer turns to false.
        QVERIFY(Functions::HasMultipleVatRates(connection()));
        shop_->exec(QStringLiteral("UPDATE VARE SET VA_MVASATS = 25, VA_MVA_ID = NULL"));
        QVERIFY(!Functions::HasMultipleVatRates(connection()));
        // Gives the two products different rates again and KODE its code back. Its own rate is now
        // 15 and no longer 25.
        shop_->exec(QStringLiteral("UPDATE VARE SET VA_MVASATS = 15, VA_MVA_ID = 3 WHERE VA_ID = 'KODE'"));
        shop_->exec(
            QStringLiteral("UPDATE VARE SET VA_MVASATS = 12.5, VA_MVA_ID = NULL WHERE VA_ID = 'EGEN'"));
    }

    void currencyLookups()
    {
        QCOMPARE(Functions::GetValutaKurs(connection(), QStringLiteral("TSA")).value(),
                 Money::parse(QStringLiteral("11.4512"), QLocale::c()));
        // An unknown currency has no rate, whereas its unit below is 1. The stored unit 0 is read
        // as 1 too, so a caller who divides by the unit does not divide by zero.
        QVERIFY(!Functions::GetValutaKurs(connection(), QStringLiteral("TSX")).has_value());
        QCOMPARE(Functions::GetValutaEnhet(connection(), QStringLiteral("TSB")), 100);
        QCOMPARE(Functions::GetValutaEnhet(connection(), QStringLiteral("TSC")), 1);
        QCOMPARE(Functions::GetValutaEnhet(connection(), QStringLiteral("TSX")), 1);
    }

    void tenderLookups()
    {
        // Switches off the foreign tenders of the default data, so that the first answer depends
        // only on what this test adds.
        shop_->exec(QStringLiteral("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_VU_ID <> 'NOK'"));
        shop_->exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VU_ID = 'NOK'"));
        QVERIFY(!Functions::HasForeignCurrencyBetalingform(connection()));
        // One active and one inactive tender in a foreign currency. The blanks around the first
        // name are there to show that the name is trimmed.
        shop_->exec(
            QStringLiteral("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID, BF_AKTIV, BF_PAAVIRKERSALG) "
                           "VALUES (900, ' Euro kontant ', 'TSA', 1, 7), (901, 'Euro kort', 'TSA', 0, 7)"));
        QVERIFY(Functions::HasForeignCurrencyBetalingform(connection()));
        // Without a currency in the settings, the active tender in TSA must still count as
        // foreign. Once it is switched off the answer is false, as inactive tenders do not count.
        shop_->exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VU_ID = NULL"));
        QVERIFY(Functions::HasForeignCurrencyBetalingform(connection()));
        shop_->exec(QStringLiteral("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_ID = 900"));
        QVERIFY(!Functions::HasForeignCurrencyBetalingform(connection()));
        shop_->exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VU_ID = 'NOK'"));

        QCOMPARE(Functions::GetBetalingformNavn(900, connection()), QStringLiteral("Euro kontant"));
        QCOMPARE(Functions::GetBetalingformNavn(-5, connection()), QString());
        // The list has its brackets and can follow IN in a statement; it includes the inactive
        // 901. When nothing matches the result is empty and not "()", so a caller has to check for
        // that before using it.
        QCOMPARE(Functions::GetBetalingformIdList(7, connection()), QStringLiteral("(900, 901)"));
        QCOMPARE(Functions::GetBetalingformIdList(99, connection()), QString());
        shop_->exec(QStringLiteral("DELETE FROM BETALINGFORM WHERE BF_ID IN (900, 901)"));
    }

    void existenceLookups()
    {
        QVERIFY(Functions::VaIdExists(QStringLiteral("KODE"), connection()));
        // Quotes and comment marks in an id are part of the value looked for, so the lookups just
        // find no such row.
        QVERIFY(!Functions::VaIdExists(QStringLiteral("kode'--"), connection()));
        QVERIFY(Functions::AnIdExists(QStringLiteral("10"), connection()));
        QVERIFY(Functions::AnsattExists(QStringLiteral("10"), connection()));
        QVERIFY(!Functions::AnIdExists(QStringLiteral("11"), connection()));
        QVERIFY(!Functions::AnsattExists(QStringLiteral("' OR '1'='1"), connection()));
    }

    void clockedInMeansAStampWithoutClockOut()
    {
        QVERIFY(!Functions::IsAnsattClockedIn(QStringLiteral("10"), connection()));
        // The first stamp runs from 8:00 to 9:00 and is closed. The second starts at 10:00 (7200
        // seconds later) and has no TI_TIDUT, which is what makes the employee clocked in.
        const QDateTime in(QDate(2026, 3, 5), QTime(8, 0));
        shop_->exec(QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_INNMETODE) "
                                   "VALUES (1, '10', ?, ?, 1)"),
                    {in, in.addSecs(3600)});
        QVERIFY(!Functions::IsAnsattClockedIn(QStringLiteral("10"), connection()));
        shop_->exec(
            QStringLiteral(
                "INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_INNMETODE) VALUES (2, '10', ?, 1)"),
            {in.addSecs(7200)});
        QVERIFY(Functions::IsAnsattClockedIn(QStringLiteral("10"), connection()));
    }

    void parkedReceiptsAreCountedByTheirHeadRow()
    {
        QCOMPARE(Functions::GetParkedOrderCount(connection()), 0);
        // Three rows but two receipts: number 1 is parked as a head and a line table, number 2 as
        // a head only. Counting rows would give 3, counting the memOrdre rows gives 2.
        shop_->exec(
            QStringLiteral(
                "INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_BINOBJEKT, POR_AN_ID) VALUES "
                "(1, 'memOrdre', ?, '10'), (1, 'memOrdrelinje', ?, '10'), (2, 'memOrdre', ?, '10')"),
            {QByteArray("a"), QByteArray("b"), QByteArray("c")});
        QCOMPARE(Functions::GetParkedOrderCount(connection()), 2);
    }

    void copyPrintedMark()
    {
        QVERIFY(!Functions::IsKopiUtskrevet(connection(), 500));
        QVERIFY(Functions::IsKopiUtskrevet(connection(), 501));
        // Receipt 502 does not exist, and the answer is the same as for one without the mark.
        QVERIFY(!Functions::IsKopiUtskrevet(connection(), 502));
    }

    void ownedQueryReadsItsCurrentRecord()
    {
        TMyQuery query(connection());
        // Before a statement is set the query counts as empty, but reading a field throws.
        QVERIFY(query.IsEmpty());
        QVERIFY_THROWS_EXCEPTION(Exception, query.FieldByName(QStringLiteral("VA_ID")));
        query.SetSQL(QStringLiteral("SELECT VA_ID, VA_NAVN FROM VARE WHERE VA_ID = ?"),
                     {QStringLiteral("EGEN")});
        query.Open();
        QVERIFY(query.Active());
        QVERIFY(!query.IsEmpty());
        // Column names are found whatever their case, while a column that was not selected throws.
        QCOMPARE(query.FieldByName(QStringLiteral("va_navn")).toString(), QStringLiteral("Uten kode"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, query.FieldByName(QStringLiteral("VA_PRIS")));
        // Setting a new statement closes the query, so it must be opened again before its fields
        // are read.
        query.SetSQL(QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = ?"), {QStringLiteral("INGEN")});
        QVERIFY(!query.Active());
        query.Open();
        QVERIFY(query.IsEmpty());
        // An opened query without rows still knows its columns: the field reads as null instead of
        // throwing.
        QVERIFY(query.FieldByName(QStringLiteral("VA_ID")).isNull());
        query.Clear();
        QVERIFY_THROWS_EXCEPTION(Exception, query.Open());
    }

    // In SQL Server's DATEFIRST numbering, 1 is Monday.
    void weekStartsOnMonday() { QCOMPARE(int(TSQLServerSettings(connection()).DateFirst()), 1); }
};

LUMORA_GUILESS_TEST_MAIN(TestLookups)
#include "tst_db_lookups.moc"
