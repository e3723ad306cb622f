/*
 * Runs QuoteStore against a back office database: Save, Load, List and Delete, and the cases where
 * Save refuses. Each test creates a QuoteBackOffice, which owns the database, the link that the
 * store works through and the store itself. Save gives the quote its number, and the tests then
 * read the ordre and ordrelinje tables over the back office's own connection to see what was
 * really stored. Quote numbers start at 5001 in every new database.
 */
#include "customers/BonusBackOffice.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/quotes/QuoteStore.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Fixed, so that the stored date can be compared exactly.
const QDateTime Now(QDate(2026, 3, 5), QTime(10, 15));

// The price is text with a decimal point and is parsed with the C locale, so a default locale with
// a decimal comma does not matter. Quantity and discount are whole units and whole percent.
QuoteLine quoteLine(const QString& id, const QString& name, qint64 quantity, const QString& price,
                    qint64 discount)
{
    QuoteLine line;
    line.Ol_Va_Id = id;
    line.Va_Navn = name;
    line.Ol_Bestilt = Quantity::fromUnits(quantity);
    line.Ol_Pris = Money::parse(price, QLocale::c());
    line.Ol_Rabatt = Percent::fromWhole(discount);
    return line;
}

// The back office with the customers Ola (4711) and Kari (4712) of profile 4.
struct QuoteBackOffice
{
    // The members are constructed before this body runs, so the store's link is already open when
    // the customers are inserted.
    QuoteBackOffice()
    {
        backOffice.connection().exec(
            "INSERT INTO kunde (ku_id, ku_navn, ku_pro_id, ku_mvaberegnes, ku_lb_id, ku_bb_id, ku_pi_id) "
            "VALUES "
            "(4711, 'Ola Kunde', 4, 1, 'L1', '30', 2), (4712, 'Kari Kunde', 4, 0, 'L1', '30', 2)");
    }

    // Without a list of lines the quote gets one line of coffee, which is why tests that use the
    // default count one ordrelinje row per quote. Passing {} gives a quote with no lines. The
    // number is left for Save to fill in.
    Quote quoteFor(qint64 customer,
                   QList<QuoteLine> lines = {quoteLine("1001", "Kaffe 500 g", 3, "59.90", 10)})
    {
        Quote quote;
        quote.Or_Ku_Id = customer;
        quote.lines = std::move(lines);
        return quote;
    }
    // Counts over the back office's own connection, not the store's link. The table name becomes
    // part of the SQL text, because a name cannot be a bound value.
    int count(const char* table)
    {
        return backOffice.connection()
            .query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table)))
            .first("n")
            .toInt();
    }

    // The order of these three members matters: the link is opened from the back office and the
    // store refers to the link. They are destroyed in reverse, the store first.
    BonusBackOffice backOffice;
    // Opened as Lumora.UDL opens it, with the back office's routines.
    std::unique_ptr<db::Connection> link = backOffice.connections()();
    QuoteStore store{*link};
};

} // namespace

// Quotes stored in, listed from and deleted from the back office's database.
class TestDbQuoteStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewQuoteIsStoredWithItsLinesAndReadBack()
    {
        QuoteBackOffice b;
        Quote quote = b.quoteFor(4711, {quoteLine("1001", "Kaffe 500 g", 3, "59.90", 10),
                                        quoteLine("2001", "Paraply", 1, "199", 0)});
        b.store.Save(quote, QStringLiteral("12"), Now);
        QCOMPARE(quote.Or_Id, 5001);
        const db::Rows head = b.backOffice.connection().query(
            "SELECT or_id, or_fra_ik_ku_id, or_eier_ik_ku_id, or_ku_id, or_an_id, or_vu_id, or_vu_kurs, "
            "or_status, "
            "or_mvaberegnes, or_mvasats, or_dato, or_overstyrporto FROM ordre");
        QCOMPARE(head.size(), 1);
        // Department 12 leads to internal customer 900012, which is entered in both columns. The
        // customer who gets the quote is kept separately in or_ku_id.
        QCOMPARE(head.value(0, "or_fra_ik_ku_id").toInt(), 900012);
        QCOMPARE(head.value(0, "or_eier_ik_ku_id").toInt(), 900012);
        QCOMPARE(head.value(0, "or_ku_id").toInt(), 4711);
        // No credit-sale employee is set: the lowest active one.
        QCOMPARE(head.value(0, "or_an_id").toString(), QString("3"));
        QCOMPARE(head.value(0, "or_vu_id").toString(), QString("NOK"));
        QCOMPARE(Money::fromSqlValue(head.value(0, "or_vu_kurs")), Money::fromUnits(1));
        QCOMPARE(head.value(0, "or_status").toInt(), 64);
        QCOMPARE(head.value(0, "or_mvaberegnes").toInt(), 1);
        QCOMPARE(Percent::fromSqlValue(head.value(0, "or_mvasats")), Percent::fromWhole(25));
        QCOMPARE(head.dateTime(0, "or_dato"), Now);
        const db::Rows lines = b.backOffice.connection().query(
            "SELECT ol_va_id, ol_navn, ol_bestilt, ol_levert, ol_pris, ol_rabatt, ol_kostpris, ol_mvasats, "
            "ol_mvaberegnes FROM ordrelinje WHERE ol_or_id = 5001 ORDER BY ol_id");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.value(0, "ol_navn").toString(), QString("Kaffe 500 g"));
        QCOMPARE(Quantity::fromSqlValue(lines.value(0, "ol_bestilt")), Quantity::fromUnits(3));
        // 59.90 less the group's 15 % VAT, to four places.
        QCOMPARE(Money::fromSqlValue(lines.value(0, "ol_pris")).toPlainString(), QString("52.087"));
        QCOMPARE(Percent::fromSqlValue(lines.value(0, "ol_rabatt")), Percent::fromWhole(10));
        QCOMPARE(Money::fromSqlValue(lines.value(0, "ol_kostpris")), Money::fromUnits(30));
        QCOMPARE(Percent::fromSqlValue(lines.value(0, "ol_mvasats")), Percent::fromWhole(15));
        // 199 / 1.25 = 159.20, this product being in a group with 25 % VAT.
        QCOMPARE(Money::fromSqlValue(lines.value(1, "ol_pris")).toPlainString(), QString("159.2"));
        QCOMPARE(Percent::fromSqlValue(lines.value(1, "ol_mvasats")), Percent::fromWhole(25));

        // Load gives prices with VAT again. 52.087 x 1.15 = 59.90005, so the first price is
        // compared as text with two decimals, while 159.2 x 1.25 is exactly 199.
        const Quote shown = b.store.Load(5001);
        QCOMPARE(shown.Or_Ku_Navn, QString("Ola Kunde"));
        QCOMPARE(shown.lines.size(), 2);
        QCOMPARE(shown.lines.at(0).Ol_Pris.toString(QLocale(), 2), QString("59,90"));
        QCOMPARE(shown.lines.at(1).Ol_Pris, Money::fromUnits(199));
        QCOMPARE(shown.lines.at(0).Ol_Rabatt, Percent::fromWhole(10));
    }

    void theListFindsByNumberNameAndDepartment_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("ownDepartment");
        QTest::addColumn<QList<qint64>>("found");
        // The highest quote number comes first. The quotes are 5001 for Ola and 5002 for Kari in
        // department 12, and 5003 for Ola in department 13.
        QTest::newRow("all") << "" << false << QList<qint64>{5003, 5002, 5001};
        QTest::newRow("own department") << "" << true << QList<qint64>{5002, 5001};
        // Digits are looked up both as a customer number and as a quote number: 4711 finds Ola's
        // two quotes, 5002 in the next row finds a single quote.
        QTest::newRow("customer number") << "4711" << false << QList<qint64>{5003, 5001};
        QTest::newRow("quote number") << "5002" << false << QList<qint64>{5002};
        QTest::newRow("name begins, any case") << "ola" << false << QList<qint64>{5003, 5001};
        // Both customers have "Kunde" as their last name, but only the beginning of the full name
        // counts, so nothing is found.
        QTest::newRow("name in the middle") << "Kunde" << false << QList<qint64>{};
        QTest::newRow("name, own department") << "Ola" << true << QList<qint64>{5001};
        // 24 digits do not fit in a 64-bit number. The search must then find nothing instead of
        // failing.
        QTest::newRow("too many digits") << "123456789012345678901234" << false << QList<qint64>{};
    }
    void theListFindsByNumberNameAndDepartment()
    {
        QFETCH(QString, search);
        QFETCH(bool, ownDepartment);
        QFETCH(QList<qint64>, found);
        QuoteBackOffice b;
        // The order of the pairs decides the numbers that the table expects: 5001, 5002 and 5003.
        for (const auto& [customer, department] : {std::pair{4711, "12"}, {4712, "12"}, {4711, "13"}}) {
            Quote quote = b.quoteFor(customer);
            b.store.Save(quote, QString::fromLatin1(department), Now);
        }
        QList<qint64> listed;
        for (const QuoteListRow& row : b.store.List(search, ownDepartment, QStringLiteral("12")))
            listed.append(row.Or_Id);
        QCOMPARE(listed, found);
    }

    void aCustomerWithoutInternalCustomerStoresNothingAndTheRetryStoresOne()
    {
        QuoteBackOffice b;
        Quote quote = b.quoteFor(4711);
        try {
            // There is no internal customer for department 99, so Save must throw. If it returns,
            // QFAIL ends the test.
            b.store.Save(quote, QStringLiteral("99"), Now);
            QFAIL("saved");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QString("Tilbudet ble ikke lagret: kunden mangler i Lumora for denne avdelingen"));
        }
        // The quote must still be without a number after the failure, so that the same object can
        // be saved again as a new quote.
        QCOMPARE(quote.Or_Id, Quote::NoNumber);
        QCOMPARE(b.count("ordre"), 0);
        QCOMPARE(b.count("ordrelinje"), 0);
        b.store.Save(quote, QStringLiteral("12"), Now);
        QCOMPARE(b.count("ordre"), 1);
        QCOMPARE(b.count("ordrelinje"), 1);
        // Compared with the quote's own number and not with 5001, so it does not matter whether
        // the failed attempt used up a number.
        QCOMPARE(b.backOffice.connection().query("SELECT or_id FROM ordre").first("or_id").toLongLong(),
                 quote.Or_Id);
    }

    void aQuoteThatCannotBeStoredIsRefused_data()
    {
        QTest::addColumn<qint64>("customer");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        // Each row breaks one condition only. This one has a known product, so the missing
        // customer is the sole reason for the refusal.
        QTest::newRow("no customer") << qint64(0) << "1001"
                                     << "Du må først velge en kunde før du kan lagre";
        QTest::newRow("no line") << qint64(4711) << ""
                                 << "Du kan ikke lagre et tilbud som ikke inneholder noen varer.";
        QTest::newRow("product not in the back office") << qint64(4711) << "4242"
                                                        << "Varenummer 4242 finnes ikke i Lumora";
    }
    void aQuoteThatCannotBeStoredIsRefused()
    {
        QFETCH(qint64, customer);
        QFETCH(QString, product);
        QFETCH(QString, message);
        QuoteBackOffice b;
        Quote quote = b.quoteFor(customer, {});
        // The known product comes first, so the unknown one is met on the second line and the
        // first must not be left behind in the database. An empty product keeps the quote without
        // lines.
        if (!product.isEmpty())
            quote.lines = {quoteLine("1001", "Kaffe 500 g", 1, "59.90", 0),
                           quoteLine(product, "Vare", 1, "10", 0)};
        try {
            b.store.Save(quote, QStringLiteral("12"), Now);
            QFAIL("saved");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(b.count("ordre"), 0);
        QCOMPARE(b.count("ordrelinje"), 0);
    }

    void aProductWithoutVatGroupGivesNoLine()
    {
        QuoteBackOffice b;
        // The insert names no VAT group for the product, and that is the only thing that sets it
        // apart here.
        b.backOffice.connection().exec(
            "INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('3001', 'Uten gruppe', 5)");
        Quote quote = b.quoteFor(4711, {quoteLine("1001", "Kaffe 500 g", 1, "59.90", 0),
                                        quoteLine("3001", "Uten gruppe", 1, "5", 0)});
        b.store.Save(quote, QStringLiteral("12"), Now);
        // Two lines go in and one is stored: the line without a group is left out, and the rest of
        // the quote is saved without an error.
        QCOMPARE(b.count("ordrelinje"), 1);
    }

    void deletingTakesTheQuoteAndItsLines()
    {
        QuoteBackOffice b;
        // A second quote that must survive, saved first and for another customer.
        Quote kept = b.quoteFor(4712);
        b.store.Save(kept, QStringLiteral("12"), Now);
        Quote quote = b.quoteFor(4711);
        b.store.Save(quote, QStringLiteral("12"), Now);
        b.store.Delete(quote.Or_Id);
        QCOMPARE(b.count("ordre"), 1);
        QCOMPARE(b.count("ordrelinje"), 1);
        // The counts show only that one quote is left, and both quotes have the same product line.
        // The number tells that the right one remains.
        QCOMPARE(b.store.List(QString(), false, QStringLiteral("12")).first().Or_Id, kept.Or_Id);
    }
};

LUMORA_TEST_MAIN(TestDbQuoteStore)
#include "tst_db_quotestore.moc"
