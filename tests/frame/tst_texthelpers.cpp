/*
 * Checks the text helpers in Functions against fixed inputs and expected results: digit tests,
 * padding, cutting, cleaning, locale separators, regular expressions, phone and mail checks and
 * URL encoding. Qt Test calls a slot ending in _data first and then runs the slot of the same name
 * once for each row it built. The slots share no members, so their order is free. The one state
 * outside them is Qt's default locale, which localeSeparators() changes and sets to the C locale
 * afterwards.
 */
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "support/main/TestMain.h"

#include <QLocale>
#include <QTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A column is found by its name and type, so each addColumn here must agree with a QFETCH in
    // numericTexts(), and the values of a row follow the order of the columns.
    void numericTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("numericOrEmpty");
        // The one row where the two answers differ: no text is not a number, yet it passes where a
        // field may be left empty.
        QTest::newRow("empty") << QString() << false << true;
        QTest::newRow("digits") << "0123456789" << true << true;
        QTest::newRow("12a") << "12a" << false << false;
        QTest::newRow("sign") << "-12" << false << false;
        QTest::newRow("blank") << "12 3" << false << false;
        // The two bytes are the UTF-8 form of U+0663, a digit to Unicode but outside 0 to 9. A
        // check built on QChar::isDigit() would let it through.
        QTest::newRow("other script's digits") << QString::fromUtf8("\xD9\xA3") << false << false;
    }
    void numericTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(bool, numericOrEmpty);
        QCOMPARE(Functions::IsNumeric(text), numeric);
        QCOMPARE(Functions::IsNumericOrEmpty(text), numericOrEmpty);
    }

    void padText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("pad");
        QTest::addColumn<int>("length");
        QTest::addColumn<TAlign>("alignment");
        QTest::addColumn<QString>("padded");
        // alRight puts the filling in front: 5 - 2 = 3 zeros before "42".
        QTest::newRow("zero filled") << "42" << QChar(u'0') << 5 << TAlign::alRight << "00042";
        QTest::newRow("left aligned") << "42" << QChar(u' ') << 5 << TAlign::alLeft << "42   ";
        // alNone pads behind the text just as alLeft does, here with 4 - 2 = 2 dots.
        QTest::newRow("other alignment pads after") << "42" << QChar(u'.') << 4 << TAlign::alNone << "42..";
        // The length is a minimum: six characters against a length of 5 come back unchanged.
        QTest::newRow("longer is never cut") << "123456" << QChar(u'0') << 5 << TAlign::alRight << "123456";
        QTest::newRow("exact length") << "12345" << QChar(u'0') << 5 << TAlign::alLeft << "12345";
        QTest::newRow("empty") << QString() << QChar(u'*') << 3 << TAlign::alRight << "***";
    }
    void padText()
    {
        QFETCH(QString, text);
        QFETCH(QChar, pad);
        QFETCH(int, length);
        QFETCH(TAlign, alignment);
        QFETCH(QString, padded);
        QCOMPARE(Functions::PadText(text, pad, length, alignment), padded);
    }

    void rightText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("right");
        QTest::newRow("last two") << "0830" << 2 << "30";
        // With fewer characters than asked for, the whole text is the answer; a count of zero or
        // below gives an empty one.
        QTest::newRow("shorter text") << "5" << 2 << "5";
        QTest::newRow("none") << "0830" << 0 << "";
        QTest::newRow("negative count") << "0830" << -1 << "";
    }
    void rightText()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, right);
        QCOMPARE(Functions::RightText(text, count), right);
    }

    void removeControlCharsKeepsLineBreaksAndCode20()
    {
        // Tab, 0, 27 and 31 have to go, while line feed, carriage return and 20 stay. QChar(20) is
        // decimal, thus the control code 0x14 and not the blank, which is 0x20.
        const QString text =
            QStringLiteral("a\tb\nc\rd") + QChar(20) + QChar(0) + QChar(27) + QChar(31) + " æ";
        QCOMPARE(Functions::RemoveControlChars(text), QStringLiteral("ab\nc\rd") + QChar(20) + " æ");
    }

    void replaceAndRemoveChar()
    {
        QCOMPARE(Functions::ReplaceChar(QStringLiteral("1.234.5"), u'.', u','), QStringLiteral("1,234,5"));
        QCOMPARE(Functions::RemoveChar(QStringLiteral("12 34 5"), u' '), QStringLiteral("12345"));
        QCOMPARE(Functions::RemoveChar(QStringLiteral("abc"), u'x'), QStringLiteral("abc"));
    }

    void localeSeparators_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("thousands");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u'.')
                                 << QChar(u',');
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QChar(u',') << QChar(u'.');
        const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
        // The Norwegian group separator depends on the locale data Qt uses, so the row asks Qt for
        // it instead of fixing a character.
        QTest::newRow("Norwegian") << norwegian << QChar(u',') << norwegian.groupSeparator().front();
    }
    void localeSeparators()
    {
        QFETCH(QLocale, locale);
        QFETCH(QChar, decimal);
        QFETCH(QChar, thousands);
        // The helpers take no locale, so the test steers them through the process default. Both
        // answers are fetched and the default is reset before the first QCOMPARE, because a
        // failing QCOMPARE leaves the method at once and the locale would stay changed for later
        // slots.
        QLocale::setDefault(locale);
        const QChar decimalSeparator = Functions::LocaleDecimalSeparator();
        const QChar thousandSeparator = Functions::LocaleThousandSeparator();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(decimalSeparator, decimal);
        QCOMPARE(thousandSeparator, thousands);
    }

    void regExMatches()
    {
        // A match anywhere in the text is enough: the four digits stand behind "ordre ".
        QVERIFY(Functions::RegExMatches(QStringLiteral("ordre 1234"), QStringLiteral("\\d{4}")));
        QVERIFY(!Functions::RegExMatches(QStringLiteral("ordre 123"), QStringLiteral("\\d{4}")));
        try {
            Functions::RegExMatches(QStringLiteral("x"), QStringLiteral("(unclosed"));
            // Reached only if the broken pattern was accepted; QFAIL then ends the slot.
            QFAIL("no exception");
        } catch (const Exception& e) {
            // Only the start of the message is compared, up to and including the pattern; what
            // follows is left open.
            QVERIFY2(e.message().startsWith(QStringLiteral("Ugyldig regulært uttrykk (unclosed")),
                     qPrintable(e.message()));
        }
    }

    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("international") << "+4712345678" << true;
        QTest::newRow("brackets and separators") << "(47)123-45/678" << true;
        QTest::newRow("plain") << "12345678" << true;
        QTest::newRow("dots") << "22.33.44.55" << true;
        QTest::newRow("blank inside") << "+47 12345678" << false;
        // The text is judged as it stands, without trimming, so a blank at the end counts against
        // it like one inside.
        QTest::newRow("trailing blank") << "12345678 " << false;
        QTest::newRow("five digits in brackets") << "(12345)67" << false;
        QTest::newRow("letters") << "1234abcd" << false;
        QTest::newRow("empty") << QString() << false;
    }
    void phoneNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Functions::IsValidPhoneNumber(text), valid);
    }

    void emailAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("word at two labels") << "ola@example.no" << true;
        QTest::newRow("dotted local part, three labels") << "ola.nordmann@butikk.example.no" << true;
        QTest::newRow("quoted local part with blank") << "\"ola nordmann\"@example.no" << true;
        // The local part reads "ola\"n" once C++ has resolved the escapes: a backslash lets a
        // quote stand inside the quotes.
        QTest::newRow("quoted pair") << "\"ola\\\"n\"@example.no" << true;
        QTest::newRow("inner hyphens and digits") << "a@b--c2.no" << true;
        // Letters beyond ASCII pass before the at sign but not after it; compare the non-ASCII
        // domain row below.
        QTest::newRow("8-bit atom character") << "øla@example.no" << true;
        QTest::newRow("domain without dot") << "ola@example" << false;
        QTest::newRow("label begins with hyphen") << "ola@-example.no" << false;
        QTest::newRow("label ends with hyphen") << "ola@example-.no" << false;
        QTest::newRow("label begins with digit") << "ola@1example.no" << false;
        QTest::newRow("local part ends with dot") << "ola.@example.no" << false;
        QTest::newRow("local part begins with dot") << ".ola@example.no" << false;
        QTest::newRow("two dots") << "ola..n@example.no" << false;
        QTest::newRow("second at sign") << "ola@ex@ample.no" << false;
        QTest::newRow("ends with a dot") << "ola@example.no." << false;
        QTest::newRow("non-ASCII domain") << "ola@eksømpel.no" << false;
        QTest::newRow("blank") << "ola nordmann@example.no" << false;
        QTest::newRow("carriage return in quotes") << "\"a\rb\"@example.no" << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no at sign") << "ola" << false;
    }
    void emailAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Functions::IsValidEmailAddress(text), valid);
    }

    void urlEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // In UTF-8 å is C3 A5 and æ is C3 A6, so each takes two escapes. A blank becomes %20, not
        // a plus sign.
        QTest::newRow("example") << "Blåbær & co"
                                 << "Bl%C3%A5b%C3%A6r%20%26%20co";
        QTest::newRow("ASCII signs")
            << "|\"#%&/=?`\\^':;,<>${[]}+"
            << "%7C%22%23%25%26%2F%3D%3F%60%5C%5E%27%3A%3B%2C%3C%3E%24%7B%5B%5D%7D%2B";
        QTest::newRow("Latin-1 signs") << "§¤´¨£"
                                       << "%C2%A7%C2%A4%C2%B4%C2%A8%C2%A3";
        QTest::newRow("Norwegian letters") << "øØæÆåÅ"
                                           << "%C3%B8%C3%98%C3%A6%C3%86%C3%A5%C3%85";
        QTest::newRow("control characters become blanks") << QStringLiteral("a\tb\nc") << "a%20b%20c";
        // é, ä, ö and € come out unescaped although å and § are escaped, so the result can hold
        // non-ASCII characters. A general percent encoder would fail this row.
        QTest::newRow("left as they are") << "az09@-._~!*()éäö€"
                                          << "az09@-._~!*()éäö€";
    }
    void urlEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(Functions::URLEncode(text), encoded);
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below the class, or its meta object is
// undefined at link time.
LUMORA_GUILESS_TEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
