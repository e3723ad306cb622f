/*
 * Compares a fixed original order of two lines, jacket and umbrella, with an edited list, and
 * checks the text describing the difference character by character. Each row alters copies of the
 * shared constants and builds the expected text with lines(), so column widths, number format,
 * line ends and the order of the entries all count.
 */
#include "orders/CustomerOrderChangeText.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

const QString heading =
    QStringLiteral("          Varenummer      Varenavn                  Antall        Pris      "
                   "Rabatt   Sum inkl. mva");

// Gives the line the id 500 + recordNo and 25 % VAT, so lines made with different record numbers
// differ in both keys.
CustomerOrderEditLine line(int recordNo, const QString& Va_Id, const QString& navn, qint64 bestilt,
                           Money pris, qint64 rabatt = 0)
{
    CustomerOrderEditLine l;
    l.recordNo = recordNo;
    l.Ol_Id = 500 + recordNo;
    l.Ol_Va_Id = Va_Id;
    l.Ol_Va_Navn = navn;
    l.Ol_Bestilt = Quantity::fromUnits(bestilt);
    l.Ol_Pris = pris;
    l.Ol_Rabatt = Percent::fromWhole(rabatt);
    l.Ol_Mvasats = Percent::fromWhole(25);
    return l;
}

// 2 x 125,00 less 10 % is 225,00, the sum at the end of jacketText.
const CustomerOrderEditLine jacket =
    line(1, QStringLiteral("4001"), QStringLiteral("Regnjakke"), 2, Money::fromUnits(125), 10);
// 995 with one decimal is 99,50.
const CustomerOrderEditLine umbrella =
    line(2, QStringLiteral("4002"), QStringLiteral("Paraply"), 1, Money::fromDecimal(995, 1));
const QString jacketText = QStringLiteral(
    "4001            Regnjakke                   2,00      125,00       10,00          225,00");
const QString umbrellaText = QStringLiteral(
    "4002            Paraply                     1,00       99,50        0,00           99,50");

// The last element gets a line end as well, so an empty string at the end of a list stands for the
// blank line that closes a Fra/Til pair.
QString lines(const QStringList& each)
{
    return each.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// Needed for the test data column and QFETCH to carry a list of these lines; it has to stand at
// global scope, ahead of the first use.
Q_DECLARE_METATYPE(CustomerOrderEditLine)

class TestCustomerOrderChangeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theChangesAreWrittenOnePerLineUnderTheHeading_data()
    {
        QTest::addColumn<QList<CustomerOrderEditLine>>("current");
        QTest::addColumn<QString>("expected");
        // Without a change the text is empty: not even the heading is written.
        QTest::newRow("unchanged") << QList<CustomerOrderEditLine>{jacket, umbrella} << QString();
        CustomerOrderEditLine more = jacket;
        // 3 x 125,00 is 375,00, less 10 % 337,50.
        more.Ol_Bestilt = Quantity::fromUnits(3);
        QTest::newRow("quantity") << QList<CustomerOrderEditLine>{more, umbrella}
                                  << lines(
                                         {heading, QStringLiteral("Fra:      ") + jacketText,
                                          QStringLiteral("Til:      4001            Regnjakke                "
                                                         "   3,00      125,00       10,00          337,50"),
                                          QString()});
        // A field not in the text still counts as a change.
        CustomerOrderEditLine costed = umbrella;
        costed.Ol_Kostpris = Money::fromUnits(40);
        QTest::newRow("unshown field") << QList<CustomerOrderEditLine>{jacket, costed}
                                       << lines({heading, QStringLiteral("Fra:      ") + umbrellaText,
                                                 QStringLiteral("Til:      ") + umbrellaText, QString()});
        QTest::newRow("deleted") << QList<CustomerOrderEditLine>{umbrella}
                                 << lines({heading, QStringLiteral("Slettet: ") + jacketText});
        // The number of 17 characters is cut to 15 and the name to 20, which keeps the later
        // columns in place. A quantity of -1 makes the sum -50,00.
        CustomerOrderEditLine added =
            line(3, QStringLiteral("40012345678901234"), QStringLiteral("Paraply med ekstra lang stang"), -1,
                 Money::fromUnits(50));
        // Replaces the 503 given by line() with the id that a line has before it is stored.
        added.Ol_Id = -1;
        QTest::newRow("new, cut to the columns, negative")
            << QList<CustomerOrderEditLine>{jacket, umbrella, added}
            << lines({heading,
                      QStringLiteral("Ny:       400123456789012 Paraply med ekstra l       -1,00       "
                                     "50,00        0,00          -50,00")});
        // Deleted lines come first, and neither kind is followed by a blank line.
        QTest::newRow("deleted before new")
            << QList<CustomerOrderEditLine>{umbrella, added}
            << lines({heading, QStringLiteral("Slettet: ") + jacketText,
                      QStringLiteral("Ny:       400123456789012 Paraply med "
                                     "ekstra l       -1,00       50,00        "
                                     "0,00          -50,00")});
    }
    void theChangesAreWrittenOnePerLineUnderTheHeading()
    {
        QFETCH(QList<CustomerOrderEditLine>, current);
        QFETCH(QString, expected);
        QCOMPARE(CustomerOrderChangeText::Of({jacket, umbrella}, current,
                                             QLocale(QLocale::NorwegianBokmal, QLocale::Norway)),
                 expected);
    }
};

LUMORA_TEST_MAIN(TestCustomerOrderChangeText)
#include "tst_customerorderchangetext.moc"
