/*
 * Checks gift cards from number to stored row to printed card. A fake number series hands out
 * known numbers, so the card numbers can be predicted digit by digit. The sale's gift card lines
 * are turned into cards and queued in a save batch, and the rows reach the database when that
 * batch is run inside the receipt's transaction. The remaining cases cover a shop with no active
 * gift card product and the text of a printed card.
 */
#include "documents/GiftCards.h"
#include "documents/ReceiptDocuments.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "SaleFixture.h"
#include "sales/SaleServices.h"
#include "sales/SaveOrderBatch.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// Counts up from 45 and remembers which series were asked for, so a test sees both the numbers
// used and how many were drawn.
class GiftCardSeries final : public IReceiptNumberSeries
{
public:
    qint64 next = 45;
    QStringList asked;
    qint64 GetID(const QString& series) override
    {
        asked << series;
        return next++;
    }
};

} // namespace

class TestDbGiftCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardNumbers_data();
    void cardNumbers();
    void rowsGoIntoTheReceiptsSave_data();
    void rowsGoIntoTheReceiptsSave();
    void noActiveProductRefusesTheScreen();
    void printedCard();
};

void TestDbGiftCards::cardNumbers_data()
{
    QTest::addColumn<QString>("avd");
    QTest::addColumn<QString>("kasse");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<bool>("ean13");
    QTest::addColumn<QString>("number");
    // Shop 12 is padded to five digits, then come till 3, a fixed 1, the number padded to five and
    // the check digit: 00012 3 1 00045 6. The weighted sum of the first twelve digits is 34, and 6
    // brings it to 40.
    QTest::newRow("EAN-13 form") << "12"
                                 << "3" << qint64(45) << true << "0001231000456";
    QTest::newRow("plain") << "12"
                           << "3" << qint64(45) << false << "12345";
    // Parts that are too long are not cut, so the result passes 13 digits: 123456 12 1 123456. The
    // 0 at the end just holds the place of the check digit.
    QTest::newRow("parts longer than their width kept")
        << "123456"
        << "12" << qint64(123456) << true << "123456121123456" + QString::number(0);
}

void TestDbGiftCards::cardNumbers()
{
    QFETCH(QString, avd);
    QFETCH(QString, kasse);
    QFETCH(qint64, n);
    QFETCH(bool, ean13);
    QFETCH(QString, number);
    const QString built = GiftCardNumber(avd, kasse, n, ean13);
    // For the overlong row the last digit is left out of the comparison, since the expected one is
    // a placeholder.
    if (ean13 && avd.size() > 5)
        QCOMPARE(built.left(number.size() - 1), number.left(number.size() - 1));
    else
        QCOMPARE(built, number);
}

void TestDbGiftCards::rowsGoIntoTheReceiptsSave_data()
{
    QTest::addColumn<int>("validDays");
    QTest::addColumn<QVariant>("gyldigTil");
    QTest::newRow("no expiry") << 0 << QVariant();
    // 30 days after the save date 05.03.2026 is 04.04.2026.
    QTest::newRow("30 days") << 30 << QVariant(QDate(2026, 4, 4));
}

void TestDbGiftCards::rowsGoIntoTheReceiptsSave()
{
    QFETCH(int, validDays);
    QFETCH(QVariant, gyldigTil);
    TestDatabase database;
    upgradeToProgramSchema(database);
    db::Connection& c = database.connection();
    // The product id is stored with a trailing blank, and the id read back must be without it to
    // match the sale line.
    c.exec(QStringLiteral("INSERT INTO GavekortVare (GAV_VA_ID, GAV_AKTIV) VALUES ('GK ', 1)"));
    GiftCardSeries series;
    TGavekort gavekort(c, series, {QStringLiteral("12"), QStringLiteral("3"), true, validDays});
    QCOMPARE(gavekort.Gav_Va_Id(), QStringLiteral("GK"));
    SaleFixture sale;
    sale.tables.memOrdre.edit();
    sale.tables.memOrdre.setValue("Or_An_Id", QStringLiteral("7"));
    sale.tables.memOrdre.post();
    // Three pieces at 500,00 on one line give three cards of 500,00 each, numbered from 45, 46 and
    // 47. The milk line gives no card.
    sale.line(QStringLiteral("GK"), QStringLiteral("Gavekort"), 3000, 50000, 0);
    sale.line(QStringLiteral("1001"), QStringLiteral("Melk"), 1000, 2000);
    SaveOrderBatch batch;
    const QList<IssuedGiftCard> cards = gavekort.AddToSave(batch, sale.tables, QDate(2026, 3, 5));
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards.at(0).number, QStringLiteral("0001231000456"));
    QCOMPARE(series.asked, (QStringList{"GA_ID", "GA_ID", "GA_ID"}));
    QVERIFY(gavekort.SendGavekortToHost);
    // Nothing is written until the receipt's save runs the batch.
    QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) FROM Gavekort")).value(0, 0).toInt(), 0);
    c.beginTransaction();
    // The first run is rolled back and must leave no rows. The same batch is then run again and
    // must write the three cards once, so running it may not use up its statements.
    batch.run(c);
    c.rollback();
    QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) FROM Gavekort")).value(0, 0).toInt(), 0);
    c.beginTransaction();
    batch.run(c);
    c.commit();
    const db::Rows rows = c.query(QStringLiteral("SELECT GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, "
                                                 "GA_BELOP, GA_GYLDIGTIL FROM Gavekort ORDER BY GA_ID"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.value(0, "GA_ID").toString(), QStringLiteral("0001231000456"));
    QCOMPARE(rows.value(0, "GA_AVDNR").toString(), QStringLiteral("12"));
    QCOMPARE(rows.value(0, "GA_AN_ID").toString(), QStringLiteral("7"));
    QCOMPARE(rows.value(0, "GA_OL_ID").toInt(), 1);
    QCOMPARE(rows.value(0, "GA_BELOP").toDouble(), 500.0);
    // A validity of 0 days is stored as NULL, not as the sale date.
    QCOMPARE(rows.isNull(0, "GA_GYLDIGTIL"), gyldigTil.isNull());
    if (!gyldigTil.isNull())
        QCOMPARE(rows.dateTime(0, "GA_GYLDIGTIL").date(), gyldigTil.toDate());
}

void TestDbGiftCards::noActiveProductRefusesTheScreen()
{
    TestDatabase database;
    upgradeToProgramSchema(database);
    GiftCardSeries series;
    // With no row in GavekortVare the constructor itself throws, so no half-usable object comes
    // out of it.
    QVERIFY_THROWS_EXCEPTION(Exception, TGavekort(database.connection(), series, {}));
}

void TestDbGiftCards::printedCard()
{
    TestDatabase database;
    upgradeToProgramSchema(database);
    db::Connection& c = database.connection();
    c.exec(QStringLiteral("INSERT INTO GavekortVare (GAV_VA_ID, GAV_AKTIV) VALUES ('GK', 1)"));
    GiftCardSeries series;
    TGavekort gavekort(c, series, {QStringLiteral("12"), QStringLiteral("3"), false, 0});
    SaleFixture sale;
    ReceiptDocuments documents = sale.documents();
    const QStringList lines =
        gavekort.PrintGavekort(documents, {QStringLiteral("12345"), Money::fromUnits(500), QDate()}).lines();
    QVERIFY(lines.contains(QStringLiteral("* * *          GAVEKORT           * * *")));
    QVERIFY(lines.contains(QStringLiteral("Gavekort nr. 12345")));
    QVERIFY(lines.contains(QStringLiteral("Verdi på dette gavekort: 500,00")));
    // A null date means no expiry, and then the whole validity line is left out.
    QVERIFY(
        std::none_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("GYLDIG"); }));
}

LUMORA_GUILESS_TEST_MAIN(TestDbGiftCards)
#include "tst_db_giftcards.moc"
