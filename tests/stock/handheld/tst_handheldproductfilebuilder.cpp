/*
 * Checks the builder in its steps: Line makes one record, Lines makes the records for a list of
 * products and tells progress, and Write puts them into a file. A record is 55 characters: the
 * number in 15 and the name in 30, both filled up on the right, then the price in 10, filled up on
 * the left. Texts too long for their column are cut, so the columns keep their places.
 */
#include "stock/handheld/HandheldProductFileBuilder.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// The product file for the handheld: fixed columns, the nine-digit conversion, the price cut to ten
// characters, and the bytes of the file: sorted without regard to case, CR LF, the code page.
class TestHandheldProductFileBuilder : public QObject
{
    Q_OBJECT

private:
    // Reads prices with a decimal point, whatever the locale of the machine.
    static Money price(const char* text) { return Money::parse(QString::fromLatin1(text), QLocale::c()); }

private Q_SLOTS:
    void lineHasFixedColumns_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("line");
        // Spaces around number and name are removed before the columns are filled; those inside
        // the name stay.
        QTest::newRow("plain") << " 1001 "
                               << " Kaffe 500 g "
                               << "59.90" << false
                               << "1001           Kaffe 500 g                        59.90";
        // 123456789 gets 10 in front, a 0 and the check digit 4 behind, 13 characters in all, and
        // two spaces fill the column.
        QTest::newRow("nine digits as ean13 padded to 15")
            << "123456789"
            << "Kaffe"
            << "1.00" << true << "1012345678904  Kaffe                               1.00";
        QTest::newRow("nine digits kept without conversion")
            << "123456789"
            << "Kaffe"
            << "1.00" << false << "123456789      Kaffe                               1.00";
        // Sixteen digits are cut to 15 and 31 letters to 30, leaving no space between the two
        // columns.
        QTest::newRow("number and name cut")
            << "1234567890123456" << QString(31, QLatin1Char('n')) << "0.00" << false
            << "123456789012345" + QString(30, QLatin1Char('n')) + "      0.00";
        // 1234567890.00 has 13 characters, and the first ten are the whole kroner.
        QTest::newRow("price cut to its first ten characters")
            << "1"
            << "Dyr"
            << "1234567890.00" << false << "1              Dyr                           1234567890";
    }
    void lineHasFixedColumns()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(bool, convert);
        QFETCH(QString, line);
        const QString made =
            HandheldProductFileBuilder::Line({number, name, Money::parse(price, QLocale::c())}, convert);
        QCOMPARE(made, line);
        QCOMPARE(made.size(), 55);
    }

    // The products are given as b2, A1, a2 and come out as A1, a2, b2. The Ø becomes the single
    // byte d8, so the record is 55 bytes long as well as 55 characters.
    void fileBytesAreSortedWithoutCaseInCrLfAndWindows1252()
    {
        const QStringList lines = HandheldProductFileBuilder::Lines(
            {{"b2", "Øl", price("20.00")}, {"A1", "Kaffe", price("59.90")}, {"a2", "Te", price("5.00")}},
            false);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("vare.txt"));
        HandheldProductFileBuilder::Write(path, lines, HandheldCodePage());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("A1             Kaffe                              59.90\r\n"
                            "a2             Te                                  5.00\r\n"
                            "b2             \xd8l                                 20.00\r\n"));
    }

    // With 250 products the calls come after 100 and 200, at 40 and 80 percent. The last 50 make
    // no full hundred, so 100 is not told.
    void progressAfterEveryHundredthLine()
    {
        QList<HandheldProductFileBuilder::Product> products(250, {"1", "Te", Money()});
        QList<int> steps;
        HandheldProductFileBuilder::Lines(products, false, [&](int percent) { steps.append(percent); });
        QCOMPARE(steps, (QList<int>{40, 80}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldProductFileBuilder)
#include "tst_handheldproductfilebuilder.moc"
