/*
 * Checks the lines of the handheld's product file. Line() sets one product in fixed columns of
 * number, name and price, and Lines() does so for a whole list and sorts the result.
 */
#include "stock/receipt/HandheldProductFile.h"
#include "support/main/TestMain.h"

#include <QTest>

// The product file for the handheld: columns of 15, 30 and 10 characters, sorted as text.
class TestHandheldProductFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesHaveFixedColumns_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("line");
        // The number and name are filled up with blanks on the right, the price on the left: 59.90
        // takes five characters of its ten.
        QTest::newRow("plain") << "1001"
                               << "Kaffe 500 g" << false
                               << "1001           Kaffe 500 g                        59.90";
        QTest::newRow("nine digits as ean13")
            << "123456789"
            << "Kaffe 500 g" << true << "1012345678904  Kaffe 500 g                        59.90";
        // The number loses its sixteenth digit and the name its last five letters, so that the
        // price stays in its column.
        QTest::newRow("cut to length") << "1234567890123456" << QString(35, QLatin1Char('n')) << false
                                       << "123456789012345" + QString(30, QLatin1Char('n')) + "     59.90";
    }
    void linesHaveFixedColumns()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(bool, convert);
        QFETCH(QString, line);
        const QString made = HandheldProductFile::Line(
            {number, name, Money::parse(QStringLiteral("59.90"), QLocale::c())}, convert);
        QCOMPARE(made, line);
        // 15 + 30 + 10 characters, whatever the length of the input.
        QCOMPARE(made.size(), 55);
    }

    void linesAreSortedAsText()
    {
        const QStringList lines = HandheldProductFile::Lines(
            {{"2001", "Paraply", Money()}, {"1001", "Kaffe", Money()}, {"10", "Te", Money()}}, false);
        QCOMPARE(lines.size(), 3);
        // The blank after 10 tells this line from 1001. It also places it first, as a blank sorts
        // before a digit.
        QVERIFY(lines.at(0).startsWith(QLatin1String("10 ")));
        QVERIFY(lines.at(1).startsWith(QLatin1String("1001")));
        QVERIFY(lines.at(2).startsWith(QLatin1String("2001")));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldProductFile)
#include "tst_handheldproductfile.moc"
