/*
 * Checks the check digit and barcode functions in Functions: EAN-13 digits, the modulus 11 digit
 * and the text that a barcode font turns into bars. Data rows hold codes with known answers, and
 * thrownMessage() turns a raised exception into its text so that failures can be compared like
 * other results. The tests share no state and may run in any order.
 */
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Only exceptions of type E are caught; another type leaves the helper and fails the test. Name E
// when the type matters as well as the text.
template <typename E = Exception, typename F> QString thrownMessage(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.message();
    }
    // Differs from the expected messages, so a call that does not raise shows up plainly in the
    // comparison.
    return QStringLiteral("<no exception>");
}

// Codes printed on real products and publications.
void addPublishedEan13Codes()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("4006381333931") << "4006381333931";
    QTest::newRow("9780306406157 (ISBN)") << "9780306406157";
    QTest::newRow("5901234123457") << "5901234123457";
    QTest::newRow("5701234567899") << "5701234567899";
    QTest::newRow("7038010009457 (Norway)") << "7038010009457";
    // The sum is 0, and the digit must then be 0 and not 10.
    QTest::newRow("all zeros") << "0000000000000";
}

} // namespace

class TestCheckDigits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ean13CheckDigitOfPublishedCodes_data() { addPublishedEan13Codes(); }
    void ean13CheckDigitOfPublishedCodes()
    {
        QFETCH(QString, code);
        // Weights alternate 1 and 3 from the left. For 400638133393 the sum is 89, and 1 is
        // missing up to 90, which is the last digit printed.
        QCOMPARE(Functions::GetEAN13CheckDigit(code), code.right(1).toInt());
        QVERIFY(Functions::CheckEAN13(code, false));
    }

    void ean13CheckDigitIgnoresTheThirteenthCharacter()
    {
        // The length must still be 13, but the last character is not read, so X does not raise a
        // conversion error.
        QCOMPARE(Functions::GetEAN13CheckDigit(QStringLiteral("400638133393X")), 1);
    }

    void ean13CheckDigitNeedsThirteenCharacters_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("12") << "400638133393";
        QTest::newRow("14") << "40063813339310";
        QTest::newRow("empty") << QString();
    }
    void ean13CheckDigitNeedsThirteenCharacters()
    {
        QFETCH(QString, code);
        // A wrong length gives -1, which no check digit can be, and does not raise.
        QCOMPARE(Functions::GetEAN13CheckDigit(code), -1);
    }

    void ean13CheckDigitOfLettersRaisesConversionError()
    {
        QCOMPARE(thrownMessage<EConvertError>(
                     [] { Functions::GetEAN13CheckDigit(QStringLiteral("40063813339A1")); }),
                 QStringLiteral("'A' is not a valid integer value"));
    }

    void checkEAN13AcceptsNumericCodesOfOtherLengths_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("12 digits") << "400638133393";
        QTest::newRow("short") << "123";
        QTest::newRow("empty") << QString();
        QTest::newRow("14 digits") << "40063813339312";
    }
    void checkEAN13AcceptsNumericCodesOfOtherLengths()
    {
        QFETCH(QString, code);
        // The digit is checked only at length 13. Other numeric texts pass, even the empty one, so
        // true does not mean that the code is a full EAN-13.
        QVERIFY(Functions::CheckEAN13(code, true));
        QVERIFY(Functions::CheckEAN13(code, false));
    }

    void checkEAN13WrongCheckDigit()
    {
        // The right digit is 1. The flag chooses between returning false and raising, and the
        // message quotes the digit given, not the right one.
        QVERIFY(!Functions::CheckEAN13(QStringLiteral("4006381333932"), true));
        QCOMPARE(thrownMessage([] { Functions::CheckEAN13(QStringLiteral("4006381333932"), false); }),
                 QStringLiteral("Det er oppgitt feil sjekksiffer (2)"));
    }

    void checkEAN13RefusesNonNumericCodesEvenWhenSilent()
    {
        // The flag silences only a wrong check digit; text that is not numeric raises with either
        // value.
        const QString expected = QStringLiteral("Parameteren til EAN13 må være numerisk (40063813339a1)");
        QCOMPARE(thrownMessage([] { Functions::CheckEAN13(QStringLiteral("40063813339a1"), true); }),
                 expected);
        QCOMPARE(thrownMessage([] { Functions::CheckEAN13(QStringLiteral("40063813339a1"), false); }),
                 expected);
    }

    void mod11CheckDigit_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("checkDigit");
        // Weights run 2 to 7 from the right and then start over at 2. Here the sum is 147, the
        // remainder by 11 is 4, and 11 - 4 gives 7.
        QTest::newRow("account 8601 11 17947") << "8601111794"
                                               << "7";
        QTest::newRow("account 1234 56 78903") << "1234567890"
                                               << "3";
        // 8*2 + 2*3 = 22 leaves remainder 0, where 11 - 0 would take two digits, so the answer is
        // 0.
        QTest::newRow("remainder 0") << "28"
                                     << "0";
        // 6*2 = 12 leaves remainder 1, which would need the digit 10; a dash is returned in its
        // place.
        QTest::newRow("remainder 1 has no check digit") << "6"
                                                        << "-";
        QTest::newRow("weights restart after 7") << "19"
                                                 << "1";
    }
    void mod11CheckDigit()
    {
        QFETCH(QString, number);
        QFETCH(QString, checkDigit);
        QCOMPARE(Functions::GetMod11CheckDigit(number), checkDigit);
    }

    void mod11OfNonDigitsRaisesConversionError()
    {
        QCOMPARE(
            thrownMessage<EConvertError>([] { Functions::GetMod11CheckDigit(QStringLiteral("8601.11")); }),
            QStringLiteral("'.' is not a valid integer value"));
    }

    void barcodeText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The first digit is counted from Q, so 5 gives V, and it also picks which of the next six
        // stay digits and which become small letters counted from a. For 5, 701234 becomes 7ab23e.
        // The last six are capitals counted from A: 567899 becomes FGHIJJ.
        QTest::newRow("13 digits, first 5") << "5701234567899"
                                            << "V(7ab23e-FGHIJJ(";
        QTest::newRow("12 digits get the check digit") << "570123456789"
                                                       << "V(7ab23e-FGHIJJ(";
        QTest::newRow("first 4") << "4006381333931"
                                 << "U(0a63ib-DDDJDB(";
        // Twelve zeros get the check digit 0. A leading 0 keeps all six left digits as digits.
        QTest::newRow("first 0, all odd parity") << "000000000000"
                                                 << "Q(000000-AAAAAA(";
        QTest::newRow("first 9") << "9780306406157"
                                 << "Z(7ia3a6-EAGBFH(";
        QTest::newRow("first 7, Norway's 70") << "7038010055683"
                                              << "X(0d8a1a-AFFGID(";
        QTest::newRow("first 8") << "8012345678907"
                                 << "Y(0b2de5-GHIJAH(";
    }
    void barcodeText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(Functions::EAN13ToBarcodeText(code), text);
    }

    void barcodeTextRefusesBadCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("11 digits") << "57012345678"
                                   << "Du må oppgi 12 eller 13 siffer";
        QTest::newRow("14 digits") << "57012345678991"
                                   << "Du må oppgi 12 eller 13 siffer";
        QTest::newRow("empty") << QString() << "Du må oppgi 12 eller 13 siffer";
        QTest::newRow("wrong check digit") << "5701234567898"
                                           << "Det er oppgitt feil sjekksiffer (8)";
        // Only twelve characters, yet the refusal is about the letter: numeric text is required
        // before a check digit can be added.
        QTest::newRow("letter") << "57012345678a"
                                << "Parameteren til EAN13 må være numerisk (57012345678a)";
    }
    void barcodeTextRefusesBadCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QCOMPARE(thrownMessage([&code] { Functions::EAN13ToBarcodeText(code); }), message);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCheckDigits)
#include "tst_checkdigits.moc"
