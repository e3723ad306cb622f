/*
 * Builds count lists from lines made in memory and compares the printed rows as exact text. One
 * helper fills a line and the other adds a fixed heading, so a test varies just the lines, whether
 * zones are in use and which zones are printed. The rows have fixed column widths, so the blanks
 * in the expected strings are part of what is checked.
 */
#include "stock/count/StockCountList.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

StockCountLines::Line countLine(const QString& Va_Id, const QString& name, qint64 units, const QString& zones)
{
    StockCountLines::Line line;
    line.VL_VA_ID = Va_Id;
    line.VL_NAVN = name;
    line.VL_ANTALL = Quantity::fromUnits(units);
    line.VL_SONER = zones;
    return line;
}

QStringList listOf(const QList<StockCountLines::Line>& lines, bool zonesInUse, const QStringList& zones)
{
    StockCountShop shop;
    shop.IN_NAVN = QStringLiteral("Butikken");
    // A fixed time keeps the printed heading the same in every run.
    const StockCountList::Heading heading{shop, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
                                          QStringLiteral("Per")};
    return StockCountList::Lines(heading, lines, zonesInUse, zones);
}

} // namespace

// The count list: its sections per zone, a line's other zones in its last column and on continuation lines,
// the section of lines without zones, and the totals.
class TestStockCountList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void otherZonesEndTheLineAndContinueBelow()
    {
        const QStringList list =
            listOf({countLine("1001", "Melk", 2, "1,2,3,4,5,6,7")}, true, {QStringLiteral("7")});
        // Zone 7 is the section being printed and is left out of the line's other zones. Of the
        // remaining six, 1 to 5 fill the last column and 6 goes right-aligned onto the row below.
        const int at = int(list.indexOf(QStringLiteral("1001          Melk         2,00  1,2,3,4,5")));
        // indexOf gives -1 for a missing row, which must stop the test before at + 1 is used; the
        // message then shows the whole list.
        QVERIFY2(at > 0, qPrintable(list.join('\n')));
        QCOMPARE(list.at(at + 1), QString(32, QLatin1Char(' ')) + QStringLiteral("         6"));
    }

    void aLineBelongsToTheNumbersOfItsListOnly_data()
    {
        QTest::addColumn<QString>("zones");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("listed");
        // Zones are compared as whole numbers: a search for the text 1 or 2 would wrongly find
        // both in 12.
        QTest::newRow("zone 12 under 1") << "12"
                                         << "1" << false;
        QTest::newRow("zone 12 under 2") << "12"
                                         << "2" << false;
        QTest::newRow("zone 12 under 12") << "12"
                                          << "12" << true;
        QTest::newRow("among others") << "2,5"
                                      << "5" << true;
    }
    void aLineBelongsToTheNumbersOfItsListOnly()
    {
        QFETCH(QString, zones);
        QFETCH(QString, printed);
        QFETCH(bool, listed);
        const QStringList list = listOf({countLine("1001", "Melk", 2, zones)}, true, {printed});
        // The section's heading is printed even when no line belongs to it, so the total is what
        // tells whether the line was listed.
        QVERIFY(list.contains(QStringLiteral("Sone: ") + printed));
        QCOMPARE(list.contains(QStringLiteral("Totalt: 2,00 enheter. 1 varelinjer")), listed);
    }

    void withoutZonesOneSectionHoldsEveryLine()
    {
        const QStringList list = listOf({countLine("2002", "Brød", 1, QString()),
                                         countLine("1001", "Et svært langt navn", 3, QString()),
                                         countLine("123456789012345678", "Ost", 1, QString())},
                                        false, {});
        QCOMPARE(list.filter(QStringLiteral("Sone: ")),
                 QStringList{QStringLiteral("Sone: <Varer uten soner>")});
        // The lines are handed over unsorted and come out in text order, where 123456789012345678
        // stands before 2002. The long number is cut to 14 characters and runs straight into the
        // name, and the long name is cut after "Et svært".
        const int first = int(list.indexOf(QStringLiteral("1001          Et svært     3,00")));
        QVERIFY2(first > 0, qPrintable(list.join('\n')));
        QCOMPARE(list.at(first + 1), QStringLiteral("12345678901234Ost          1,00"));
        QCOMPARE(list.at(first + 2), QStringLiteral("2002          Brød         1,00"));
        // 1 + 3 + 1 = 5 units on three lines.
        QVERIFY(list.contains(QStringLiteral("Totalt: 5,00 enheter. 3 varelinjer")));
    }

    void allZonesAreTheZonesOfTheLines()
    {
        // Zone 2 occurs in both lines but is given once, and the order is that of text, so 12
        // comes before 2.
        QCOMPARE(StockCountList::ZonesOf({countLine("1", "A", 1, "5,2"), countLine("2", "B", 1, "2,12")}),
                 QStringList({"12", "2", "5"}));
    }
};

LUMORA_TEST_MAIN(TestStockCountList)
#include "tst_stockcountlist.moc"
