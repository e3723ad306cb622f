/*
 * Checks the arithmetic of QuoteLine and Quote without a window or database. Amounts are parsed
 * from text and compared as plain text, so a stray decimal would show as a difference.
 */
#include "sales/quotes/Quote.h"
#include "support/main/TestMain.h"

#include <QTest>

// The sums of a quote's lines and its total, exact.
class TestQuoteLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLineSumIsThePriceTimesTheQuantityLessTheDiscount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("sum");
        // 3 x 59.90 = 179.70, and 10 % of that is 17.97, which leaves 161.73.
        QTest::newRow("ten per cent") << "59.90"
                                      << "3"
                                      << "10"
                                      << "161.73";
        QTest::newRow("quantity 0") << "199"
                                    << "0"
                                    << "0"
                                    << "0";
        QTest::newRow("all off") << "199"
                                 << "1"
                                 << "100"
                                 << "0";
        QTest::newRow("half units") << "10"
                                    << "2.5"
                                    << "0"
                                    << "25";
        // A negative quantity gives a negative sum and is not cut off at zero.
        QTest::newRow("negative quantity") << "10"
                                           << "-2"
                                           << "0"
                                           << "-20";
    }
    void theLineSumIsThePriceTimesTheQuantityLessTheDiscount()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, discount);
        QFETCH(QString, sum);
        QuoteLine line;
        // The C locale fixes the decimal point, whatever language the machine uses.
        line.Ol_Pris = Money::parse(price, QLocale::c());
        line.Ol_Bestilt = Quantity::parse(quantity, QLocale::c());
        line.Ol_Rabatt = Percent::parse(discount, QLocale::c());
        QCOMPARE(line.Ol_Linjesum().toPlainString(), sum);
    }

    void theTotalAddsTheLineSumsAndThePriceWithoutVatIsExact()
    {
        Quote quote;
        QuoteLine coffee;
        coffee.Ol_Pris = Money::parse(QStringLiteral("59.90"), QLocale::c());
        coffee.Ol_Bestilt = Quantity::fromUnits(3);
        coffee.Ol_Rabatt = Percent::fromWhole(10);
        QuoteLine umbrella;
        umbrella.Ol_Pris = Money::fromUnits(199);
        umbrella.Ol_Bestilt = Quantity::fromUnits(1);
        quote.lines = {coffee, umbrella};
        // 161.73 for the discounted coffee and 199 for the umbrella.
        QCOMPARE(quote.TilbudTotal().toPlainString(), QString("360.73"));
        // 59.90 / 1.15 = 52.0869565..., kept to six decimals and not rounded to øre.
        QCOMPARE(QuoteLine::withoutVat(coffee.Ol_Pris, Percent::fromWhole(15)).toPlainString(),
                 QString("52.086957"));
        // 159.2 x 1.25 is exactly 199, printed without decimals.
        QCOMPARE(
            QuoteLine::withVat(Money::parse(QStringLiteral("159.2"), QLocale::c()), Percent::fromWhole(25))
                .toPlainString(),
            QString("199"));
    }
};

LUMORA_TEST_MAIN(TestQuoteLine)
#include "tst_quoteline.moc"
