/*
 * Fills a test database once with two products and four aliases, then asks the register for its
 * products under each value of the alias setting. The numbers are compared as a whole list, so a
 * missing, extra, repeated or misplaced number fails the test.
 */
#include "frame/db/Connection.h"
#include "stock/handheld/HandheldProductRegister.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QTest>

// The numbers sent to the handheld: every product number, the alias numbers of the kinds the setting names,
// each number once, with the product's name and price.
class TestDbHandheldProductRegister : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('1001', 'Kaffe', 59.90, 59.90, 15), ('2002', 'Te', 5, 5, 15)");
        // The aliases cover three kinds, and the last one repeats its product's own number, 2002,
        // to provoke a duplicate.
        c.exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('1001', '7038010000010', 'EAN13'), "
               "('1001', 'L-77', 'LEVNR'), ('2002', 'X9', 'ANNET'), ('2002', '2002', 'ANNET')");
    }
    void cleanupTestCase() { database_.reset(); }

    void aliasKindsFollowTheSetting_data()
    {
        QTest::addColumn<int>("include");
        QTest::addColumn<QStringList>("numbers");
        // Two product numbers and four aliases make six, and the repeated 2002 is given once,
        // which leaves five.
        QTest::newRow("0 takes all, a repeated number once")
            << 0 << QStringList{"1001", "2002", "7038010000010", "L-77", "X9"};
        QTest::newRow("1 only EAN13") << 1 << QStringList{"1001", "2002", "7038010000010"};
        // X9 is of the kind ANNET and is left out here; only 0 takes that kind in.
        QTest::newRow("2 EAN13 and LEVNR") << 2 << QStringList{"1001", "2002", "7038010000010", "L-77"};
        QTest::newRow("3 as 2") << 3 << QStringList{"1001", "2002", "7038010000010", "L-77"};
    }
    void aliasKindsFollowTheSetting()
    {
        QFETCH(int, include);
        QFETCH(QStringList, numbers);
        const QList<HandheldProductFileBuilder::Product> products =
            HandheldProductRegister(database_->connection()).Products(include);
        QStringList found;
        // Trimmed because the expected numbers and names carry no padding, so blanks that fill up
        // a field do not matter here.
        for (const HandheldProductFileBuilder::Product& product : products)
            found.append(product.number.trimmed());
        QCOMPARE(found, numbers);
        // The list comparison above has passed, so there is a first product and its number is
        // 1001.
        QCOMPARE(products.at(0).name.trimmed(), QStringLiteral("Kaffe"));
        // Parsed from text in the C locale, which takes the decimal point, so that no
        // floating-point value enters the comparison.
        QCOMPARE(products.at(0).price, Money::parse(QStringLiteral("59.90"), QLocale::c()));
    }
};

LUMORA_TEST_MAIN(TestDbHandheldProductRegister)
#include "tst_db_handheldproductregister.moc"
