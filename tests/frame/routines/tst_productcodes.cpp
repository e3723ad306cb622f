/*
 * Checks GetEAN13CheckDigit and MakeEAN against tables of codes and expected texts. Qt Test calls
 * a _data slot to fill the table and then runs the slot of the same name once per row, so a new
 * case is just one more row. An empty expected text means the code is turned down without an
 * exception, while a letter given to the check digit routine raises EConvertError.
 */
#include "frame/Exception.h"
#include "frame/routines/ProductCodes.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace routines;

class TestProductCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkDigit_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("digit");
        // Weights run 1, 3, 1, 3 from the left: 20 + 3 * 23 = 89, so 1 is missing up to the next
        // ten.
        QTest::newRow("GS1 example") << QStringLiteral("400638133393") << QStringLiteral("1");
        QTest::newRow("weighted sum a multiple of ten")
            << QStringLiteral("000000000000") << QStringLiteral("0");
        // 1 + 3 * 3 = 10 is already a full ten, so the digit must be 0 and not 10.
        QTest::newRow("sum 10 gives 0") << QStringLiteral("100000000003") << QStringLiteral("0");
        QTest::newRow("in-store code") << QStringLiteral("200000000001") << QStringLiteral("5");
        QTest::newRow("11 characters") << QStringLiteral("40063813339") << QString();
        QTest::newRow("13 characters") << QStringLiteral("4006381333931") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void checkDigit()
    {
        QFETCH(QString, code);
        QFETCH(QString, digit);
        QCOMPARE(GetEAN13CheckDigit(code), digit);
    }

    void checkDigitOfLettersRaisesTheConversionError()
    {
        // The text has the accepted length of twelve, so it is the X that raises the error and not
        // the length check.
        QVERIFY_THROWS_EXCEPTION(EConvertError, GetEAN13CheckDigit(QStringLiteral("40063813339X")));
    }

    void barcodeText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("13 digits, right check digit")
            << QStringLiteral("5701234567899") << QStringLiteral("V(7ab23e-FGHIJJ(");
        QTest::newRow("12 digits get their check digit")
            << QStringLiteral("570123456789") << QStringLiteral("V(7ab23e-FGHIJJ(");
        // The leading 4 becomes U and selects the pattern for the next six digits: 006381 gives
        // 0a63ib, where A keeps the digit and B turns it into a small letter counted from a. The
        // last six, 333931, become DDDJDB, capitals counted from A.
        QTest::newRow("first digit 4, pattern ABAABB")
            << QStringLiteral("4006381333931") << QStringLiteral("U(0a63ib-DDDJDB(");
        QTest::newRow("wrong check digit") << QStringLiteral("5701234567898") << QString();
        QTest::newRow("11 digits") << QStringLiteral("57012345678") << QString();
        QTest::newRow("14 digits") << QStringLiteral("57012345678990") << QString();
        QTest::newRow("not digits") << QStringLiteral("57012345678A") << QString();
    }
    void barcodeText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(MakeEAN(code), text);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestProductCodes)
#include "tst_productcodes.moc"
