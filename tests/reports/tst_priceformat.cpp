/*
 * Checks how a price is written for the shelf and how the same function behaves inside a
 * template's expression. The first tests call PriceFormat directly with a list of arguments and
 * compare text or error message. The last one goes through FormExpression with a column lookup of
 * its own, so IFNULL, PRICEFORMAT and joining of texts are tested together.
 */
#include "frame/Exception.h"
#include "reports/FormExpression.h"
#include "reports/PriceFormat.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestPriceFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsAsTheShelfShowsIt_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction with thousands") << QVariant(1234.5) << "1.234,50";
        // A whole part of zero is left out, so 0.5 begins with the comma and 0 itself becomes
        // ",-".
        QTest::newRow("below one") << QVariant(0.5) << ",50";
        QTest::newRow("negative") << QVariant(-12.5) << "-12,50";
        QTest::newRow("whole") << QVariant(1234) << "1.234,-";
        QTest::newRow("zero") << QVariant(0) << ",-";
        QTest::newRow("millions") << QVariant(1234567) << "1.234.567,-";
        QTest::newRow("numeric text of PostgreSQL") << QVariant(QStringLiteral("59.9000")) << "59,90";
        // Rounding comes before the choice of ending: 9.995 becomes 10.00, which counts as whole
        // and gets ",-" instead of ",00".
        QTest::newRow("rounds to two decimals") << QVariant(QStringLiteral("9.995")) << "10,-";
    }
    void formatsAsTheShelfShowsIt()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(PriceFormat::evaluate({value}), text);
    }

    void refusesWhatIsNotOneNumber_data()
    {
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("two") << QVariantList{1, 2} << "Only allows 1 Argument for PRICEFORMAT";
        QTest::newRow("none") << QVariantList{} << "Only allows 1 Argument for PRICEFORMAT";
        // Numeric text such as "59.9000" is accepted above; text is refused when it does not read
        // as a number.
        QTest::newRow("text") << QVariantList{QStringLiteral("tolv")} << "Agrument needs to be a decimal";
    }
    void refusesWhatIsNotOneNumber()
    {
        QFETCH(QVariantList, arguments);
        QFETCH(QString, message);
        try {
            PriceFormat::evaluate(arguments);
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // A template's field calls it with the override price when there is one, else the product's.
    void aTemplateFieldTakesTheOverrideFirst_data()
    {
        QTest::addColumn<QVariant>("override");
        QTest::addColumn<QString>("text");
        QTest::newRow("override") << QVariant(QStringLiteral("19.90")) << "19,90";
        // An invalid QVariant plays the null column, so IFNULL moves on to VA_PRIS.
        QTest::newRow("own price") << QVariant() << "59,90";
    }
    void aTemplateFieldTakesTheOverrideFirst()
    {
        QFETCH(QVariant, override);
        QFETCH(QString, text);
        // Stands in for the data row: the override for Vet_Va_Pris, 59.9 for another name. The
        // comparison is case-sensitive, so the name has to arrive spelled as in the expression.
        const auto column = [&](const QString&, const QString& name) -> QVariant {
            return name == QLatin1String("Vet_Va_Pris") ? override : QVariant(59.9);
        };
        QCOMPARE(FormExpression::evaluate("PRICEFORMAT(IFNULL(Vet_Va_Pris, VA_PRIS))", column).toString(),
                 text);
        // The result has to be text that + can join to a prefix, as in "Kr 19,90".
        QCOMPARE(
            FormExpression::evaluate("'Kr ' + PRICEFORMAT(IFNULL(Vet_Va_Pris, VA_PRIS))", column).toString(),
            "Kr " + text);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPriceFormat)
#include "tst_priceformat.moc"
