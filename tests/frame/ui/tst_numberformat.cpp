/*
 * Runs the same pattern and amount through the Money and the double formatter and expects the same
 * text from both.
 */
#include "frame/ui/NumberFormat.h"
#include "support/main/TestMain.h"

#include <QLocale>
#include <QTest>

class TestNumberFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the point as decimal sign and the comma as grouping, whatever the machine's own
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void aPatternGivesDecimalsAndGrouping_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "0.00"
                                      << "123.45"
                                      << "123.45";
        // The half goes up: rounding to even would give 12.
        QTest::newRow("no decimals rounds") << "0"
                                            << "12.5"
                                            << "13";
        QTest::newRow("grouped") << "#,##0.00"
                                 << "12345.5"
                                 << "12,345.50";
        // The same amount as above, but without a comma in the pattern there is no grouping.
        QTest::newRow("ungrouped thousands") << "0.00"
                                             << "12345.5"
                                             << "12345.50";
        QTest::newRow("negative") << "0.00"
                                  << "-0.5"
                                  << "-0.50";
    }

    void aPatternGivesDecimalsAndGrouping()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        // Parsed with the C locale, so the amounts are read with a decimal point regardless of the
        // default set above.
        const Money money = Money::parse(amount, QLocale::c());
        QCOMPARE(NumberFormat::formatMoney(pattern, money), shown);
        QCOMPARE(NumberFormat::formatFloat(pattern, amount.toDouble()), shown);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
