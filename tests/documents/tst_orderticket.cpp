/*
 * Checks which sale lines reach the order ticket, how the ticket looks and which printer gets it.
 * The print status on each line drives the choice: 0 keeps a line off the ticket, 1 marks it as
 * new and 3 as already printed. Printing moves a new line from 1 to 3, so the selection tests
 * print twice on the same sale to see what the first run left behind.
 */
#include "documents/OrderTicket.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestOrderTicket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectedLines_data();
    void selectedLines();
    void ticketLayoutOnTheSecondPrinter();
};

namespace {

// Five lines; all but the fourth belong on the ticket, the first was printed before.
void ticketFiveLines(SaleFixture& sale)
{
    const QStringList names{"Pizza", "Cola", "Salat", "Pose", "Kaffe"};
    // Articles get the numbers 100 to 104, each with quantity 1,00, which is the text the name
    // reader below searches for.
    for (int i = 0; i < names.size(); ++i)
        sale.line(QString::number(100 + i), names.at(i), 1000, 5000);
    db::MemTable& l = sale.tables.memOrdrelinje;
    for (int row = 0; row < 5; ++row) {
        l.setRecNo(row);
        l.edit();
        // Row 0 gets 3, row 3 gets 0 and rows 1, 2 and 4 get 1. That leaves Cola, Salat and Kaffe
        // as new, and Pizza as printed before.
        l.setValue("Ol_PrintStatus", row == 3 ? 0 : row == 0 ? 3 : 1);
        l.post();
    }
}

// Reads the article names back from a ticket. No job gives an empty list, so "nothing printed" can
// be compared like any other result.
QStringList ticketPrintedNames(const std::optional<PrintJob>& job)
{
    QStringList names;
    if (!job)
        return names;
    for (const QString& line : job->lines()) {
        // The quantity and its blank fill the first 9 characters, so the name starts at position
        // 9. It is cut at 20 characters and its padding trimmed.
        if (line.startsWith(QStringLiteral("    1,00 ")))
            names << line.mid(9, 20).trimmed();
    }
    return names;
}

} // namespace

void TestOrderTicket::selectedLines_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // The first print turns the three new lines into printed ones, so the same selection has
    // nothing left the second time.
    QTest::newRow("new twice: the second finds nothing")
        << int(pSelNew) << 0 << QStringList{"Cola", "Salat", "Kaffe"} << QStringList{};
    QTest::newRow("all prints printed lines again")
        << int(pSelAll) << 0 << QStringList{"Pizza", "Cola", "Salat", "Kaffe"}
        << QStringList{"Pizza", "Cola", "Salat", "Kaffe"};
    // Position 2 is the third line. Pose, at position 3, is skipped because of its status 0, and
    // Kaffe follows.
    QTest::newRow("from the third of five")
        << int(pSelCurrentPosition) << 2 << QStringList{"Salat", "Kaffe"} << QStringList{"Salat", "Kaffe"};
    QTest::newRow("abort") << int(pAbort) << 0 << QStringList{} << QStringList{};
}

void TestOrderTicket::selectedLines()
{
    QFETCH(int, selection);
    QFETCH(int, current);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    SaleFixture sale;
    ticketFiveLines(sale);
    // Filling the lines moved the current record, so the starting position is set last, just
    // before printing.
    sale.tables.memOrdrelinje.setRecNo(current);
    ReceiptDocuments documents = sale.documents();
    OrderTicket ticket(documents);
    QCOMPARE(ticketPrintedNames(ticket.PrintOrderTicket(TPrintSelection(selection))), first);
    // Printing must leave the current record where it was. The second print from the current
    // position relies on this to start at Salat again.
    QCOMPARE(sale.tables.memOrdrelinje.recNo(), current);
    QCOMPARE(ticketPrintedNames(ticket.PrintOrderTicket(TPrintSelection(selection))), second);
    QCOMPARE(sale.played.size(), int(!first.isEmpty()) + int(!second.isEmpty()));
    const db::MemTable& l = sale.tables.memOrdrelinje;
    // Pose keeps status 0 through both prints, rather than being marked as printed.
    QCOMPARE(l.valueAt(3, l.fieldIndex("Ol_PrintStatus")).toInt(), 0);
}

void TestOrderTicket::ticketLayoutOnTheSecondPrinter()
{
    SaleFixture sale;
    sale.line(QStringLiteral("100"), QStringLiteral("Pizza"), 2000, 12500);
    db::MemTable& l = sale.tables.memOrdrelinje;
    l.edit();
    // Status 1 makes the line new, so pSelNew yields a job whose lines can be read.
    l.setValue("Ol_PrintStatus", 1);
    l.setValue("Ol_EkstraBongLinjer", QStringLiteral("uten løk"));
    l.post();
    sale.tables.memOrdre.edit();
    sale.tables.memOrdre.setValue("Or_PrintOrderInfo", QStringLiteral("Bord 4"));
    sale.tables.memOrdre.post();
    QList<bool> secondPrinter;
    DocumentServices services = sale.services();
    // Replaces the fixture's player to keep just the printer flag of each job.
    services.play = [&](const PrintJob&, bool second) { secondPrinter << second; };
    ReceiptDocuments documents(sale.tables, sale.shop, sale.settings, services, sale.facts);
    const QStringList lines = OrderTicket(documents).PrintOrderTicket(pSelNew)->lines();
    const QString dashes(41, QLatin1Char('-'));
    // The whole ticket is compared, blank lines included. The order message comes before the
    // column heading, and the extra text of a line stands between its name and its article number.
    // The price column holds the line total, 2 x 125,00 = 250,00.
    const QStringList expected{dashes,
                               QStringLiteral("       * * *   BESTILLING   * * *        "),
                               dashes,
                               QStringLiteral("Utskrevet: 05.03.26 14:30:15"),
                               QString(),
                               QStringLiteral("Melding:"),
                               QStringLiteral("Bord 4"),
                               QString(),
                               QStringLiteral("  Antall Beskrivelse                 Pris"),
                               dashes,
                               QStringLiteral("    2,00 Pizza                     250,00"),
                               QStringLiteral("uten løk"),
                               QStringLiteral("         100"),
                               QString(),
                               dashes,
                               QString(),
                               QString(),
                               QString()};
    QCOMPARE(lines, expected);
    QCOMPARE(secondPrinter, QList<bool>{true});
    QCOMPARE(l.asInteger("Ol_PrintStatus"), 3);
}

LUMORA_GUILESS_TEST_MAIN(TestOrderTicket)
#include "tst_orderticket.moc"
