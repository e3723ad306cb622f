/*
 * Checks how ProductNumberMask::Format lays a product number into a shop's mask, one mask and
 * number per row. A mask has up to three parts split by semicolons: the pattern, whether the
 * number already holds the pattern's literals, and a character that does not show here, as places
 * left over come out as spaces.
 */
#include "sales/ProductNumberMask.h"
#include "support/main/TestMain.h"

#include <QTest>

// The shop's product-number mask as the grids show a number.
class TestProductNumberMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersShowThroughTheMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no mask") << ""
                                 << "123456"
                                 << "123456";
        // Without a second part the number is taken to hold its own literals, as with 1, so the
        // hyphen is not put in twice.
        QTest::newRow("literals stored by default") << "000-000"
                                                    << "123-456"
                                                    << "123-456";
        QTest::newRow("literals stored") << "000-000;1;_"
                                         << "123-456"
                                         << "123-456";
        QTest::newRow("literals put in") << "000-000;0;_"
                                         << "123456"
                                         << "123-456";
        QTest::newRow("number shorter than the places") << "000-000;0;_"
                                                        << "1234"
                                                        << "123-4  ";
        QTest::newRow("empty number") << "00-00;0;_"
                                      << ""
                                      << "  -  ";
        // Four places take 1234 and the remaining 56 follows as it is, so no digit is lost.
        QTest::newRow("number longer than the places keeps the rest") << "00-00;0;_"
                                                                      << "123456"
                                                                      << "12-3456";
        // The ! and > take no room and the letters are not turned into capitals; the space is a
        // literal.
        QTest::newRow("typing directives do not show") << "!>LL 999;0;_"
                                                       << "ab123"
                                                       << "ab 123";
        // The backslash makes the 0 a literal, so the three digits go to the three 9 places.
        QTest::newRow("escaped place character is a literal") << "\\0-999;0;_"
                                                              << "123"
                                                              << "0-123";
        QTest::newRow("20-character number through a 30-character mask") << "0000.0000.0000.0000.0000;0; "
                                                                         << "12345678901234567890"
                                                                         << "1234.5678.9012.3456.7890";
        // 26 places for 20 digits leave six spaces at the end.
        QTest::newRow("30-character mask with more places than a 20-character number")
            << "99999999999999999999999999;0;_"
            << "12345678901234567890"
            << "12345678901234567890      ";
    }
    void numbersShowThroughTheMask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QCOMPARE(ProductNumberMask::Format(mask, number), shown);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestProductNumberMask)
#include "tst_productnumbermask.moc"
