/*
 * Copies quotes of different lengths into the print tables and reads them back.
 * QuotePrintTables::fill writes the quote and returns how many batches its lines took; selection
 * gives the query text, to which a sort order can be appended. Each row of the table runs on a
 * fresh test database and fills twice.
 */
#include "frame/db/Connection.h"
#include "sales/quotes/Quote.h"
#include "sales/quotes/QuotePrintTables.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QTest>

// The open quote copied into the temporary tables the quote templates read.
class TestDbQuotePrintTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLinesGoInBatches_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("batches");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        // A batch holds 254 lines: 255 lines need a second one, and 300 are split into 254 and 46.
        // No lines means no batch.
        QTest::newRow("one batch full") << 254 << 1;
        QTest::newRow("one over") << 255 << 2;
        QTest::newRow("300") << 300 << 2;
    }
    void theLinesGoInBatches()
    {
        QFETCH(int, lines);
        QFETCH(int, batches);
        TestDatabase shop;
        db::Connection& c = shop.connection();
        Quote quote;
        quote.Or_Id = 5001;
        quote.Or_Ku_Id = 4711;
        // The spaces around this name and the product name must be gone when the rows are read
        // back.
        quote.Or_Ku_Navn = QStringLiteral(" Ola Kunde ");
        for (int i = 0; i < lines; ++i) {
            QuoteLine line;
            // The numbers run from 1000 to at most 1299, all four digits, so sorting them as text
            // keeps the order of the lines.
            line.Ol_Va_Id = QString::number(1000 + i);
            line.Va_Navn = QStringLiteral(" Vare ");
            line.Ol_Bestilt = Quantity::fromUnits(2);
            line.Ol_Pris = Money::parse(QStringLiteral("59.90"), QLocale::c());
            line.Ol_Rabatt = Percent::fromWhole(10);
            quote.lines.append(line);
        }
        QCOMPARE(QuotePrintTables::fill(c, quote), batches);
        const db::Rows rows = c.query(QuotePrintTables::selection() + QStringLiteral(" ORDER BY ol_va_id"));
        QCOMPARE(rows.size(), lines);
        if (lines > 0) {
            QCOMPARE(rows.value(0, "or_ku_navn").toString(), QString("Ola Kunde"));
            QCOMPARE(rows.value(0, "va_navn").toString(), QString("Vare"));
            // 2 x 59.90 = 119.80, less 10 % (11.98) is 107.82.
            QCOMPARE(Money::fromSqlValue(rows.value(0, "ol_linjesum")).toPlainString(), QString("107.82"));
            QCOMPARE(rows.value(0, "ol_or_id").toInt(), 5001);
        }
        // Made afresh: a second print holds only its own quote.
        quote.lines = quote.lines.mid(0, 1);
        QuotePrintTables::fill(c, quote);
        // An empty quote stays empty when cut to its first line, so 0 lines give 0 rows and 300
        // give 1.
        QCOMPARE(c.query(QuotePrintTables::selection()).size(), qMin(lines, 1));
    }
};

LUMORA_TEST_MAIN(TestDbQuotePrintTables)
#include "tst_db_quoteprinttables.moc"
