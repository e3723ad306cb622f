/*
 * Seeds a shop database and compares the product numbers ProductSearch::Run returns for a
 * ProductSearchRequest. The finds table covers how typed text matches; the other slots cover the
 * number type filter, the alias and margin columns, the journal entry and the limit of 500 rows.
 * The database is shared, and capAt500 leaves its bulk products behind. Their names hold digits
 * such as 100, which finds also searches for, so that slot belongs last.
 */
#include "frame/db/Connection.h"
#include "sales/ProductSearch.h"
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"

#include <QTest>

#include <memory>

namespace {

// Stands in for the price lookup journal and joins both arguments into one string, so a test can
// compare number, description and number of calls in one list. Tests that do not look at the
// journal pass nullptr.
struct SearchJournal final : IPriceLookupJournal
{
    QStringList events;
    void PriceLookup(const QString& An_Id, const QString& Description) override
    {
        events.append(An_Id + QLatin1Char(' ') + Description);
    }
};

// Keeps the order of the rows, so comparing with an expected list checks the sorting too. Trimming
// makes a number that comes back padded with spaces compare equal.
QStringList ids(const db::Rows& rows)
{
    QStringList result;
    for (int r = 0; r < rows.size(); ++r)
        result.append(rows.value(r, QStringLiteral("VA_ID")).toString().trimmed());
    return result;
}

} // namespace

// The product search on the shop database, on both engines.
class TestDbProductSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        c.exec("INSERT INTO leverandor (le_id, le_navn) VALUES (1, 'Grossist')");
        // The deleted flag and the number type are QVariant so that a row can hold NULL, which an
        // int could not express. VAT 25, cost 40 and supplier 1 are the same for these products,
        // and the margin test counts on them.
        const auto product = [&](const QString& id, const QString& name, double price, int utgaatt = 0,
                                 QVariant slettet = 0, QVariant type = QVariant()) {
            c.exec(
                "INSERT INTO vare (va_id, va_navn, va_pris, va_mvasats, va_kostpris, va_le_id, va_utgaatt, "
                "va_slettet, va_nummertype) VALUES (?, ?, ?, 25, 40, 1, ?, ?, ?)",
                {id, name, price, utgaatt, slettet, type});
        };
        // Upper case with Norwegian letters, found by lower-case text. SQLite's built-in case
        // folding covers ASCII only, so a plain lower() there would miss this row.
        product("1001", "BLÅBÆR SYLTETØY", 62.5);
        product("1002", "Syltetøy jordbær", 50);
        product("1003", "Rød saft", 30);
        // The next four rows differ in one flag each: discontinued, deleted, deleted flag NULL,
        // and a number type. NULL in the deleted flag counts as not deleted, so 1006 is found
        // where 1005 is not.
        product("1004", "Gammel saft", 30, 1);
        product("1005", "Slettet saft", 30, 0, 1);
        product("1006", "Saft uten sletteflagg", 30, 0, QVariant());
        product("1007", "Saft med type", 30, 0, 0, QStringLiteral("EAN"));
        product("12345678901234567890", "Lang nummer", 10);
        // Two aliases on one product: a search that joins them must still give 1003 once.
        c.exec("INSERT INTO varealias (vr_va_id, vr_id, vr_navn) VALUES ('1003', '7040000000017', 'EAN13')");
        c.exec("INSERT INTO varealias (vr_va_id, vr_id, vr_navn) VALUES ('1003', 'LEV-9', 'LEV')");
    }
    void cleanupTestCase() { database_.reset(); }

    void finds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("mustBegin");
        QTest::addColumn<bool>("onlyAssortment");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Norwegian letters without case") << "blåbær" << false << true << QStringList{"1001"};
        // Both words must occur, in whatever order: 1002 holds syltetøy but not blåbær and is left
        // out.
        QTest::newRow("two words in any order") << "syltetøy blåbær" << false << true << QStringList{"1001"};
        QTest::newRow("word anywhere") << "jordbær" << false << true << QStringList{"1002"};
        // The whole text is one prefix here, space included, so it fits Syltetøy jordbær and not
        // BLÅBÆR SYLTETØY.
        QTest::newRow("must begin with the whole text")
            << "syltetøy j" << true << true << QStringList{"1002"};
        QTest::newRow("must begin: words in another order miss")
            << "jordbær syltetøy" << true << true << QStringList{};
        QTest::newRow("start of an alias") << "704000" << false << true << QStringList{"1003"};
        // Six seeded numbers beginning with 100 are candidates besides 1003: 1004 is discontinued,
        // 1005 deleted and 1007 has a number type the default filter leaves out.
        QTest::newRow("start of a product number")
            << "100" << false << true << QStringList{"1001", "1002", "1003", "1006"};
        // Turning the assortment limit off brings back the discontinued 1004. The deleted 1005 and
        // the typed 1007 stay out.
        QTest::newRow("discontinued while the box is off")
            << "saft" << false << false << QStringList{"1003", "1004", "1006"};
        // With the trailing % of a prefix search the pattern is 21 characters, one more than the
        // number, and must not be cut or refused.
        QTest::newRow("20-character product number")
            << "12345678901234567890" << false << true << QStringList{"12345678901234567890"};
        // The quotes must be searched for as text. Read as SQL, the last part would be a condition
        // that is true for every row.
        QTest::newRow("text with quotes") << "o'brien' or '1'='1" << false << true << QStringList{};
    }
    void finds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, mustBegin);
        QFETCH(bool, onlyAssortment);
        QFETCH(QStringList, found);
        ProductSearchRequest request;
        request.typed = typed;
        request.mustBeginWith = mustBegin;
        request.onlyAssortment = onlyAssortment;
        QCOMPARE(ids(ProductSearch::Run(database_->connection(), request, nullptr)), found);
    }

    void notExtendedTheNameBegins()
    {
        ProductSearchRequest request;
        request.typed = QStringLiteral("syltetøy");
        request.extendedSearch = false;
        // Without extended search the text must begin the name, so 1001, which has syltetøy as its
        // second word, is no longer found.
        QCOMPARE(ids(ProductSearch::Run(database_->connection(), request, nullptr)), QStringList{"1002"});
    }

    void numberTypes()
    {
        ProductSearchRequest request;
        request.typed = QStringLiteral("saft");
        // NULL in the list admits products without a number type, so 1003 and 1006 join 1007. With
        // EAN alone they drop out again.
        request.numberTypes = NumberTypeFilter::parse(QStringLiteral("NULL,EAN"));
        QCOMPARE(ids(ProductSearch::Run(database_->connection(), request, nullptr)),
                 (QStringList{"1003", "1006", "1007"}));
        request.numberTypes = NumberTypeFilter::parse(QStringLiteral("EAN"));
        QCOMPARE(ids(ProductSearch::Run(database_->connection(), request, nullptr)), QStringList{"1007"});
    }

    void aliasColumnAndMargin()
    {
        ProductSearchRequest request;
        request.typed = QStringLiteral("rød");
        // Names the kind of alias that fills Vr_Id. Product 1003 also has a LEV alias, which must
        // neither be picked nor double the row.
        request.AliasNameOnReceipt = QStringLiteral("EAN13");
        const db::Rows rows = ProductSearch::Run(database_->connection(), request, nullptr);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("Vr_Id")).toString().trimmed(),
                 QStringLiteral("7040000000017"));
        QCOMPARE(rows.value(0, QStringLiteral("Le_Navn")).toString(), QStringLiteral("Grossist"));
        // (30 / 1.25 - 40) * 100 / (30 / 1.25)
        QCOMPARE(qRound(rows.value(0, QStringLiteral("BruttoFortjeneste")).toDouble() * 100), -6667);
        QCOMPARE(ProductSearch::Aliases(database_->connection(), QStringLiteral("1003")).size(), 2);
    }

    void emptyTextSearchesNothing()
    {
        SearchJournal journal;
        ProductSearchRequest request;
        // Spaces alone count as no text: no rows come back and the journal is not written.
        request.typed = QStringLiteral("   ");
        QVERIFY(ProductSearch::Run(database_->connection(), request, &journal).isEmpty());
        QVERIFY(journal.events.isEmpty());
        request.typed = QStringLiteral("saft");
        ProductSearch::Run(database_->connection(), request, &journal);
        // A search is journalled once with its pattern, not once for each product found.
        QCOMPARE(journal.events, QStringList{"<POS> Utvalg: saft%"});
    }

    void capAt500_data()
    {
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("rows");
        // The rows lie on both sides of the limit. Exactly 500 products also give the text about
        // the first 500.
        QTest::newRow("499") << 499 << 499;
        QTest::newRow("500") << 500 << 500;
        QTest::newRow("501") << 501 << 500;
    }
    void capAt500()
    {
        QFETCH(int, products);
        QFETCH(int, rows);
        db::Connection& c = database_->connection();
        // One transaction around the inserts saves a commit for each of up to 501 rows.
        c.beginTransaction();
        // Removes the products of the previous data row so that the count is exact. The other
        // seeded numbers begin with a digit and are kept.
        c.exec("DELETE FROM vare WHERE va_id LIKE 'M%'");
        // The counter is padded to four digits, so 7 becomes M0007 and the numbers sort in the
        // order of insertion.
        for (int i = 0; i < products; ++i)
            c.exec("INSERT INTO vare (va_id, va_navn) VALUES (?, ?)",
                   {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("Mengdevare %1").arg(i)});
        c.commit();
        ProductSearchRequest request;
        request.typed = QStringLiteral("mengdevare");
        const db::Rows found = ProductSearch::Run(c, request, nullptr);
        QCOMPARE(found.size(), rows);
        QCOMPARE(ProductSearch::CountText(found.size()),
                 rows < 500
                     ? QStringLiteral("Søket viser %1 varer.").arg(rows)
                     : QStringLiteral("Viser kun de 500 første varene. Søk mer spesifikt for å begrense "
                                      "utvalget."));
    }

private:
    std::unique_ptr<UpgradedDatabase> database_;
};

LUMORA_GUILESS_TEST_MAIN(TestDbProductSearch)
#include "tst_db_productsearch.moc"
