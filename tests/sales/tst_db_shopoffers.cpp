/*
 * Runs the coupon and two-for-one queries of ShopOffers against a test database upgraded to the
 * program's schema. The products are inserted once and shared by the tests, while the offer tables
 * are emptied before each test, so a test sees only the offers it inserts. The tests mix current
 * and expired offers of several types, and compare the offer ids, prices and percentages that come
 * back.
 */
#include "frame/db/Connection.h"
#include "sales/ShopOffers.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

QList<qint64> offerIdsOf(const QList<OfferLine>& lines)
{
    QList<qint64> ids;
    for (const OfferLine& line : lines)
        ids.append(line.Pr_Id);
    // Sorting makes the comparison independent of the order the query returns. Duplicates are
    // kept, so an offer that matches two products still counts twice.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestDbShopOffers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    void exec(const QString& sql) { connection().exec(sql); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
             "('A', 'Eple', 10, 10, 25), ('B', 'Banan', 10, 10, 25), ('O''B', 'Apostrof', 10, 10, 25)");
    }
    void init()
    {
        // Offer lines name their offer through PL_PR_ID, so they are deleted before the offers.
        exec("DELETE FROM PRISTILBUDLINJE");
        exec("DELETE FROM PRISTILBUD");
    }
    void cleanupTestCase() { database_.reset(); }

    void couponOffersValidNowForTheProducts()
    {
        exec("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE, PR_BEREGNINGSMETODE, "
             "PR_FAST_RABATT) "
             "VALUES (1, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 5, 1, 12.5), "
             "(2, '2000-01-01 00:00:00.000', '2001-01-01 00:00:00.000', 5, 1, 20), "
             "(3, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 5, 3, NULL)");
        exec("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID, PL_PRIS) VALUES "
             "('A', 1, NULL), ('O''B', 1, NULL), ('A', 2, NULL), ('B', 3, 7.5)");
        ShopOffers offers(connection());
        // Offer 1 has lines for A and O'B, which gives its id twice. Offer 2 ended in 2001, and
        // offer 3 has a line for B only, which is not asked for. The lower-case "a" must find
        // product A.
        const QList<OfferLine> lines = offers.CouponOfferLines({1, 2, 3}, {"a", "O'B"});
        QCOMPARE(offerIdsOf(lines), (QList<qint64>{1, 1}));
        QCOMPARE(lines.first().Pr_Fast_Rabatt, Percent::fromDecimal(125, 1));
        QCOMPARE(lines.first().Pr_Beregningsmetode, 1);
        const QList<OfferLine> fixed = offers.CouponOfferLines({3}, {"B"});
        QCOMPARE(fixed.size(), 1);
        QCOMPARE(fixed.first().Pl_Pris.GetValueOrDefault(), Money::fromDecimal(75, 1));
        QVERIFY(offers.CouponOfferLines({}, {"A"}).isEmpty());
        // The whole text must be compared as one product number, quote and brackets included, so
        // it matches no line.
        QVERIFY(offers.CouponOfferLines({1}, {"1') OR (1=1"}).isEmpty());
    }

    void twoForOneOffers()
    {
        ShopOffers offers(connection());
        QVERIFY(!offers.IsTwoForOneActive());
        exec("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE, PR_BEREGNINGSMETODE, "
             "PR_FAST_RABATT) "
             "VALUES (4, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 1, 4, NULL), "
             "(5, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 2, 4, NULL), "
             "(6, '2000-01-01 00:00:00.000', '2001-01-01 00:00:00.000', 0, 4, NULL)");
        exec("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID, PL_PRIS) VALUES "
             "('A', 4, NULL), ('A', 5, NULL), ('B', 6, NULL)");
        // The same object answered false before the insert, so the answer has to follow the table
        // and not be kept from the first call.
        QVERIFY(offers.IsTwoForOneActive());
        // Offers 4 and 5 are both current and both hold A, but only type 1 is returned here, not
        // type 2. Offer 6 has expired, so B gives nothing.
        QCOMPARE(offerIdsOf(offers.TwoForOneOfferLines({"A", "B"})), QList<qint64>{4});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbShopOffers)
#include "tst_db_shopoffers.moc"
