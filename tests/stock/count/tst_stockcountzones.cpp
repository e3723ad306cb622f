/*
 * Checks how two comma-separated zone lists become one and where the length limit of such a list
 * lies. Both functions work on plain strings, so neither window nor database is needed.
 */
#include "frame/Exception.h"
#include "stock/count/StockCountZones.h"
#include "support/main/TestMain.h"

#include <QTest>

// The zones a line was counted in: joined once each in text order, and refused past what the column holds.
class TestStockCountZones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unionJoinsTheZonesOnceInTextOrder_data()
    {
        QTest::addColumn<QString>("zones");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        QTest::newRow("between") << "1,5"
                                 << "3"
                                 << "1,3,5";
        QTest::newRow("onto one zone") << "2"
                                       << "4"
                                       << "2,4";
        // A zone counted twice must not make the list longer, or repeated counting would use up
        // the room in the column.
        QTest::newRow("already there") << "1,3"
                                       << "3"
                                       << "1,3";
        // An empty list contributes no entry, so no leading comma appears; the next row shows the
        // same for the other side.
        QTest::newRow("no zones yet") << ""
                                      << "7"
                                      << "7";
        QTest::newRow("nothing added") << "2,5"
                                       << ""
                                       << "2,5";
        // Blanks are removed around each zone, not just at the ends of the list; otherwise " 2 "
        // and "2" would pass for two zones.
        QTest::newRow("blanks trimmed") << " 2 , 5"
                                        << "3 "
                                        << "2,3,5";
        // Text order puts 12 before 2, because the character 1 sorts before 2.
        QTest::newRow("sorted as text") << "2"
                                        << "12"
                                        << "12,2";
    }
    void unionJoinsTheZonesOnceInTextOrder()
    {
        QFETCH(QString, zones);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        QCOMPARE(StockCountZones::Union(zones, added), expected);
    }

    void aListPastItsColumnIsRefused_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << 0 << false;
        // The limit itself is allowed: 150 characters pass and 151 are refused.
        QTest::newRow("at the limit") << 150 << false;
        QTest::newRow("one past") << 151 << true;
    }
    void aListPastItsColumnIsRefused()
    {
        QFETCH(int, length);
        QFETCH(bool, refused);
        // Stays empty when nothing is thrown, so one comparison covers both outcomes.
        QString message;
        try {
            // A run of the digit 1 is no sensible zone list, but just its length matters here.
            StockCountZones::CheckLength(QString(length, QLatin1Char('1')));
        } catch (const Exception& e) {
            message = e.message();
        }
        QCOMPARE(message,
                 refused ? QStringLiteral("Sonelisten kan ikke bli lengre enn 150 tegn") : QString());
    }
};

LUMORA_TEST_MAIN(TestStockCountZones)
#include "tst_stockcountzones.moc"
