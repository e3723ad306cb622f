/*
 * Checks how the handheld's lines of the form number,quantity become entries, and how nine-digit
 * product numbers are carried inside EAN-13 codes. Parse() takes the lines, a flag that turns the
 * codes back into nine digits, and a callback that receives warnings about implausible quantities.
 * Bad input is met in three ways: a line without a usable number is skipped, a quantity that is
 * too large is set to 0 with a warning, and one that is no number throws.
 */
#include "frame/Exception.h"
#include "stock/receipt/HandheldDataFile.h"
#include "support/main/TestMain.h"

#include <QLocale>
#include <QTest>

// The handheld's data file: numbers, quantities, the nine-digit EAN-13 codes and the implausible quantities.
class TestHandheldDataFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAreRead_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("warning");
        // The nine digits stand after 10 and before 0, and the last digit is the EAN-13 check
        // digit: 26 + 3 x 20 = 86, which is 4 short of 90.
        QTest::newRow("ean13 of nine digits") << "1012345678904,3" << true << "123456789"
                                              << "3"
                                              << "";
        QTest::newRow("ean13 kept without conversion") << "1012345678904,3" << false << "1012345678904"
                                                       << "3"
                                                       << "";
        // Conversion is on, but this code does not begin with 10, so it stays whole.
        QTest::newRow("other ean13 kept") << "7038010000010,2" << true << "7038010000010"
                                          << "2"
                                          << "";
        // The comma separates the two fields, so the decimals of a quantity come after a point.
        QTest::newRow("decimal point") << "123,1.5" << false << "123"
                                       << "1.5"
                                       << "";
        QTest::newRow("largest plausible") << "123,999999" << false << "123"
                                           << "999999"
                                           << "";
        // The first value past the limit, in either direction. The entry is kept with quantity 0
        // and is not dropped.
        QTest::newRow("too many") << "123,1000000" << false << "123"
                                  << "0"
                                  << "Varenr 123 med antall 1000000 er muligens feil, og vil settes til 0";
        QTest::newRow("too many taken back")
            << "123,-1000000" << false << "123"
            << "0"
            << "Varenr 123 med antall -1000000 er muligens feil, og vil settes til 0";
        QTest::newRow("number trimmed") << " 55 ,2" << false << "55"
                                        << "2"
                                        << "";
    }
    void linesAreRead()
    {
        QFETCH(QString, line);
        QFETCH(bool, convert);
        QFETCH(QString, number);
        QFETCH(QString, quantity);
        QFETCH(QString, warning);
        QStringList warnings;
        const auto entries =
            HandheldDataFile::Parse({line}, convert, [&warnings](const QString& text) { warnings << text; });
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().Terminal_Va_Id, number);
        QCOMPARE(entries.first().Antall.toPlainString(), quantity);
        // The whole list is compared, so a row with an empty warning also fails if one is given.
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    void linesWithoutANumberBeforeTheCommaAreSkipped()
    {
        // The first has nothing before the comma, the second has no comma and the third is empty;
        // only "7,1" gives an entry.
        const auto entries = HandheldDataFile::Parse({",5", "123", "", "7,1"}, false, {});
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().Terminal_Va_Id, QString("7"));
    }

    void aQuantityThatIsNoNumberIsRefused()
    {
        // Unlike a line without a number, this one is not skipped: the exception ends the whole
        // Parse() call.
        QVERIFY_THROWS_EXCEPTION(Exception, HandheldDataFile::Parse({"123,tre"}, false, {}));
    }

    void nineDigitNumbersTravelAsEan13AndBack_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        QTest::newRow("nine digits") << "123456789"
                                     << "1012345678904";
        // Anything but nine digits passes unchanged in both directions.
        QTest::newRow("eight digits") << "12345678"
                                      << "12345678";
        QTest::newRow("letters") << "12345678A"
                                 << "12345678A";
    }
    void nineDigitNumbersTravelAsEan13AndBack()
    {
        QFETCH(QString, number);
        QFETCH(QString, code);
        QCOMPARE(HandheldDataFile::ToEan13(number), code);
        QCOMPARE(HandheldDataFile::FromEan13(code), number);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldDataFile)
#include "tst_handhelddatafile.moc"
