/*
 * Checks the two answers that ConfirmedQuantityRule gives about a quantity typed as text.
 * FarFromPicked() compares it with the picked quantity and only calls for a warning, while
 * Acceptable() decides whether it can be used at all.
 */
#include "stock/replenishment/ConfirmedQuantityRule.h"
#include "support/main/TestMain.h"

#include <QTest>

// The confirmed quantity of a parcel line against the picked one: the warning beyond 200 percent and the
// limit of a million either way.
class TestConfirmedQuantityRule : public QObject
{
    Q_OBJECT

private:
    // The typed text is read with a decimal comma, as in "30,001".
    static QLocale norwegian() { return QLocale(QLocale::NorwegianBokmal, QLocale::Norway); }

private Q_SLOTS:
    void theWarningComesBeyondTwoHundredPercent_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<bool>("warned");
        // The difference is measured against the picked quantity: (31 - 10) / 10 is 210 percent,
        // while 30 gives exactly 200 and no warning. It counts downwards too, as -11 is 21 below
        // 10.
        QTest::newRow("210 percent") << 10 << "31" << true;
        QTest::newRow("200 percent") << 10 << "30" << false;
        QTest::newRow("a thousandth beyond") << 10 << "30,001" << true;
        QTest::newRow("far below") << 10 << "-11" << true;
        // With nothing picked there is no percentage to work out, so no warning comes.
        QTest::newRow("nothing picked") << 0 << "31" << false;
        QTest::newRow("not a number") << 10 << "31x" << false;
    }
    void theWarningComesBeyondTwoHundredPercent()
    {
        QFETCH(int, picked);
        QFETCH(QString, confirmed);
        QFETCH(bool, warned);
        QCOMPARE(ConfirmedQuantityRule(Quantity::fromUnits(picked), norwegian()).FarFromPicked(confirmed),
                 warned);
    }

    void aMillionEitherWayIsTheLimit_data()
    {
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<bool>("accepted");
        // The limit itself is still accepted, on both sides of zero.
        QTest::newRow("1 000 000") << "1000000" << true;
        QTest::newRow("1 000 001") << "1000001" << false;
        QTest::newRow("-1 000 000") << "-1000000" << true;
        QTest::newRow("-1 000 001") << "-1000001" << false;
        QTest::newRow("negative within") << "-3" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a number") << "tolv" << false;
    }
    void aMillionEitherWayIsTheLimit()
    {
        QFETCH(QString, confirmed);
        QFETCH(bool, accepted);
        // The picked 10 does not narrow the limit: a million is far beyond 200 percent of it and
        // is still accepted.
        QCOMPARE(ConfirmedQuantityRule(Quantity::fromUnits(10), norwegian()).Acceptable(confirmed), accepted);
    }
};

LUMORA_TEST_MAIN(TestConfirmedQuantityRule)
#include "tst_confirmedquantityrule.moc"
