/*
 * Sells products in a sale window and checks the discounts that come from the receipt's total,
 * from the clerk and from a central back office procedure. The tests share one database; rules or
 * gift cards that a test inserts are removed by a scope guard, so the next data row starts without
 * them. CentralDiscountBackOffice plays the procedure on either database engine and reaches the
 * till as a connection factory. Most flows end by paying and comparing the window's total with the
 * one savedTotal reads back.
 */
#include "fiscal/SigningKey.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QScopeGuard>
#include <QTest>
#include <sqlite3.h>

namespace {

// The back office's database with its central discount rules, standing in on the engine under test: the
// procedure LumoraPOSRabatt gives each product its percentage (null for any other) and records its
// arguments, or fails with the back office's own text. On PostgreSQL it is a function of the database; on
// SQLite each connection the factory opens gets it as a function of its own.
class CentralDiscountBackOffice
{
public:
    // Missing leaves the procedure undefined, so calling it is an error of the database engine
    // itself; Fails defines it and lets it raise its own error.
    enum class Procedure
    {
        Missing,
        Gives,
        Fails
    };

    explicit CentralDiscountBackOffice(Procedure procedure)
        : procedure_(procedure)
    {
        // An SQLite function belongs to a connection and not to the database, so there is nothing
        // to create yet; connections() registers it on each one it opens.
        if (engine() != db::Engine::PostgreSQL)
            return;
        // The tables are created for every kind of procedure, also Missing and Fails, because
        // setDiscount and calls use them regardless.
        db::Connection& c = database_.connection();
        c.execBatch(QString::fromLatin1(postgresTables));
        if (procedure_ == Procedure::Gives)
            c.execBatch(QString::fromLatin1(postgresGives));
        if (procedure_ == Procedure::Fails)
            c.execBatch(QString::fromLatin1(postgresFails));
    }

    db::Engine engine() const { return database_.engine(); }
    // Meant to be called once per product: on SQLite a second call replaces the percentage, while
    // on PostgreSQL it adds another row to a table without a key.
    void setDiscount(const QString& Va_Id, qint64 percent)
    {
        if (engine() == db::Engine::PostgreSQL)
            database_.connection().exec("INSERT INTO SENTRALRABATT (VA_ID, RABATT) VALUES (?, ?)",
                                        {Va_Id, percent});
        else
            discounts_.insert(Va_Id, percent);
    }
    // "customer|card|employee|product|total|retail price", in the order asked.
    QStringList calls()
    {
        if (engine() != db::Engine::PostgreSQL)
            return sqliteCalls_;
        QStringList result;
        // The serial ID gives the order of the calls, which SQL does not promise without ORDER BY.
        const db::Rows rows = database_.connection().query("SELECT ARGS FROM RABATTKALL ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "ARGS").toString());
        return result;
    }
    BackOfficeBookings::ConnectionFactory connections()
    {
        // The factory and the registered function both hold this object's address, so it has to
        // outlive the till and every connection opened here.
        return [this]() {
            std::unique_ptr<db::Connection> c = database_.connect();
            // SQLite matches a function by name and number of arguments, so the 6 has to equal
            // what the caller passes. Only the scalar callback is given; with no destructor
            // callback, SQLite does not take ownership of this object.
            if (c->engine() == db::Engine::SQLite && procedure_ != Procedure::Missing)
                sqlite3_create_function_v2(static_cast<sqlite3*>(c->nativeHandle()), "LumoraPOSRabatt", 6,
                                           SQLITE_UTF8, this, &sqliteDiscount, nullptr, nullptr, nullptr);
            return c;
        };
    }

private:
    static constexpr const char* postgresTables = R"(
CREATE TABLE RABATTKALL (ID serial PRIMARY KEY, ARGS text);
CREATE TABLE SENTRALRABATT (VA_ID text, RABATT numeric);
)";
    // The last statement of an SQL function gives its result, so the call is recorded first and
    // the SELECT answers, with null when no row matches. concat_ws skips nulls, so coalesce is
    // needed to keep a missing card or employee in its place as the word null.
    static constexpr const char* postgresGives = R"(
CREATE FUNCTION LumoraPOSRabatt(kuid int, raid text, anid text, vaid text, total numeric, retail int)
RETURNS numeric AS $$
  INSERT INTO RABATTKALL (ARGS) VALUES (concat_ws('|', kuid, coalesce(raid, 'null'), coalesce(anid, 'null'),
    coalesce(vaid, 'null'), total::text, retail));
  SELECT RABATT FROM SENTRALRABATT WHERE VA_ID = vaid;
$$ LANGUAGE sql;
)";
    // RAISE exists in plpgsql and not in plain SQL, hence the other language. The text has to stay
    // equal to the one in sqliteDiscount, as the test expects one message for both engines.
    static constexpr const char* postgresFails = R"(
CREATE FUNCTION LumoraPOSRabatt(kuid int, raid text, anid text, vaid text, total numeric, retail int)
RETURNS numeric AS $$
BEGIN
  RAISE EXCEPTION 'Rabattregel 7 mangler';
END
$$ LANGUAGE plpgsql;
)";

    // Writes a null argument as the word null, the same as the PostgreSQL function does, so that
    // one expected list fits both engines.
    static QString sqliteText(sqlite3_value* value)
    {
        if (sqlite3_value_type(value) == SQLITE_NULL)
            return QStringLiteral("null");
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
    }
    // SQLite calls this through a plain C function pointer, so it is static and finds its object
    // through the user data given at registration.
    static void sqliteDiscount(sqlite3_context* context, int count, sqlite3_value** values)
    {
        auto* self = static_cast<CentralDiscountBackOffice*>(sqlite3_user_data(context));
        // Fails before anything is recorded. On PostgreSQL the failing function records nothing
        // either, so calls() is empty on both engines.
        if (self->procedure_ == Procedure::Fails) {
            sqlite3_result_error(context, "Rabattregel 7 mangler", -1);
            return;
        }
        QStringList args;
        for (int i = 0; i < count; ++i)
            args.append(sqliteText(values[i]));
        self->sqliteCalls_.append(args.join('|'));
        // The product is the fourth argument, after customer, card and employee. A product without
        // an entry gets null, which is a different answer from a stored -1.
        const auto found = self->discounts_.constFind(sqliteText(values[3]));
        if (found == self->discounts_.constEnd())
            sqlite3_result_null(context);
        else
            sqlite3_result_int64(context, *found);
    }

    Procedure procedure_;
    // On SQLite this database holds neither the discounts nor the calls; it is there for the
    // factory to connect to.
    TestDatabase database_;
    // This map and the list below are used on SQLite only; PostgreSQL keeps the same data in
    // SENTRALRABATT and RABATTKALL.
    QMap<QString, qint64> discounts_;
    QStringList sqliteCalls_;
};

} // namespace

// The discounts the receipt's total and the chain's back office give the lines of a sale in the window.
class TestDbWindowDiscounts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    // Reads the total from the signature chain's row of the newest receipt. With no receipt, or no
    // such row for it, the result is -1, which matches none of the totals the tests expect.
    Money savedTotal()
    {
        const db::Rows saved = connection().query(
            "SELECT k.OSK_TOTAL_INKL_MVA FROM ORDRE o JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID "
            "WHERE o.OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        return saved.isEmpty() ? Money::fromUnits(-1)
                               : Money::parse(saved.value(0, 0).toString().trimmed(), QLocale::c());
    }
    void selectLineOf(SaleWindowRig& till, const QString& vaId)
    {
        // Takes the first line with the product, which matters when it was sold twice. If there is
        // none, QFAIL marks the test as failed but returns from this helper only.
        for (int row = 0; row < till.lines().recordCount(); ++row)
            if (till.lineValue(row, "Ol_Va_Id").toString().trimmed() == vaId) {
                till.screen().selectLine(row);
                return;
            }
        QFAIL("no such line");
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // 7990 costs 1990 so that one sale lands 10 kroner below the level that starts at 2000.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7001', 'Kaffe', 100, 100, 15), ('7600', 'Stol', 600, 600, 25), "
                          "('7900', 'Bord', 900, 900, 25), ('7990', 'Sofa', 1990, 1990, 25)");
    }
    void cleanupTestCase() { database_.reset(); }

    // The level follows the receipt's total down as well as up, and the sale is saved as the window shows it.
    void theLevelDiscountFollowsTheTotal_data()
    {
        // Traced: 600 + 600 = 1200 less 5 % is 1140, and the 600 left is below 1000 and gets
        // nothing. 900 + 600 + 600 = 2100 less 10 % is 1890, and the 1200 left gives 1140 again.
        // The LL suffix is needed because QTest requires the exact type of the column.
        QTest::addColumn<QStringList>("sold");
        QTest::addColumn<qint64>("atTheLevel"); // kr
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<qint64>("afterDelete"); // kr
        QTest::newRow("5 %, then below the lowest level")
            << QStringList{"7600", "7600"} << 1140LL << "7600" << 600LL;
        QTest::newRow("10 %, then 5 %") << QStringList{"7900", "7600", "7600"} << 1890LL << "7900" << 1140LL;
    }
    void theLevelDiscountFollowsTheTotal()
    {
        QFETCH(QStringList, sold);
        QFETCH(qint64, atTheLevel);
        QFETCH(QString, deleted);
        QFETCH(qint64, afterDelete);
        // Rule 3 is inactive and covers 100 to 999.99 with 50 %. If it were applied, the 600 left
        // in the first data row would become 300.
        connection().exec(
            "INSERT INTO RABATTREGEL (RR_ID, RR_FRABELOP, RR_TILBELOP, RR_RABATT, RR_AKTIV) VALUES "
            "(1, 1000, 1999.99, 5, 1), (2, 2000, 99999, 10, 1), (3, 100, 999.99, 50, 0)");
        // Runs also when a check returns early; rules left behind would give discounts in later
        // tests and meet the next insert of the same ids.
        const auto levelsGo = qScopeGuard([this] { connection().exec("DELETE FROM RABATTREGEL"); });
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nUseSameOrderInstance=1\r\n");
        QVERIFY(till.window->open());
        for (const QString& product : sold)
            till.type(product);
        QCOMPARE(till.total(), Money::fromUnits(atTheLevel));

        selectLineOf(till, deleted);
        // Deleting flags the line and keeps it among the lines. Both data rows delete the product
        // that was sold first, so the flag is expected on row 0.
        till.action("actiDeleteItem")->trigger();
        // The line chosen went, the first, not the last one.
        QVERIFY(till.lineValue(0, "Ol_Deleted").toBool());
        QCOMPARE(till.total(), Money::fromUnits(afterDelete));
        till.action("actiPayment")->trigger();
        QCOMPARE(savedTotal(), Money::fromUnits(afterDelete));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // "Nivårabatt aktiv" switches the level off and on, and the message under the scan field tells how much
    // more buys the next level.
    void theLevelBoxAndTheNextLevelsMessage()
    {
        connection().exec(
            "INSERT INTO RABATTREGEL (RR_ID, RR_FRABELOP, RR_TILBELOP, RR_RABATT, RR_AKTIV) VALUES "
            "(1, 1000, 1999.99, 5, 1), (2, 2000, 99999, 10, 1)");
        const auto levelsGo = qScopeGuard([this] { connection().exec("DELETE FROM RABATTREGEL"); });
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nUseSameOrderInstance=1\r\n");
        QVERIFY(till.window->open());
        auto* box = till.window->findChild<QCheckBox*>(QStringLiteral("cbDiscount"));
        QVERIFY(box && box->isVisible() && box->isChecked());
        till.type(QStringLiteral("7990"));
        // 1990 falls in the first level: 5 % is 99.50, which leaves 1890.50.
        QCOMPARE(till.total(), Money::fromDecimal(189050, 2));
        auto* message = till.window->findChild<QLabel*>(QStringLiteral("lblDiscountMsg"));
        QVERIFY(message->isVisible());
        // The missing amount is counted from the total before discount: 2000 - 1990 = 10. Counted
        // from 1890.50 it would be 109.50.
        QCOMPARE(message->text(), QStringLiteral("  Handle for 10,00 til, og få 10,00% rabatt"));
        QVERIFY(!till.window->findChild<QLabel*>(QStringLiteral("lblScan"))->isVisible());

        // A check box reacts only on its indicator and text, and the default click at the centre
        // can miss both when the widget is wide, so the click goes near the left edge.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(!box->isChecked());
        QCOMPARE(till.total(), Money::fromUnits(1990));
        QVERIFY(!message->isVisible());
        QVERIFY(till.window->findChild<QLabel*>(QStringLiteral("lblScan"))->isVisible());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(till.total(), Money::fromDecimal(189050, 2));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // A gift card takes no discount: the clerk is told so before typing one.
    void aGiftCardLineIsRefusedBeforeTheDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Rabatt") << "actiLineDiscount";
        QTest::newRow("Kronerabatt") << "actiAmountDiscount";
    }
    void aGiftCardLineIsRefusedBeforeTheDialog()
    {
        QFETCH(QString, action);
        // 7001 is a gift card in this test only; the guard takes the mark away again, as the
        // central discount test sells the same product at a discount.
        connection().exec("INSERT INTO GavekortVare (GAV_VA_ID, GAV_AKTIV) VALUES ('7001', 1)");
        const auto giftCardsGo = qScopeGuard([this] { connection().exec("DELETE FROM GavekortVare"); });
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nUseSameOrderInstance=1\r\n");
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.prompter.expectMessage(QStringLiteral("Du kan ikke gi rabatt på gavekort"));
        till.action(action.toLatin1().constData())->trigger();
        // The message alone would not show that the clerk was stopped in time, so the discount
        // dialog must not have been opened either.
        QVERIFY(!till.dialogs.opened.contains(QStringLiteral("Rabatt")));
        QCOMPARE(till.total(), Money::fromUnits(100));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // With the back office's rules on the sale, each line asks the chain's procedure for its discount; a
    // failing procedure is told and the sale goes on at the shop's own prices.
    void theCentralDiscountRulesPriceTheLine_data()
    {
        // The enum travels as an int, since it is not registered as a metatype for QTest, and is
        // cast back in the test.
        QTest::addColumn<int>("procedure");
        QTest::addColumn<qint64>("given"); // the procedure's answer for the product
        QTest::addColumn<bool>("rulesOnTheSale");
        QTest::addColumn<qint64>("total"); // kr
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("asked");
        const int gives = int(CentralDiscountBackOffice::Procedure::Gives);
        // Each line asks with the total before discount that the receipt had before it came.
        const QStringList askedTwice{"1|null|null|7001|0.00|1", "1|null|null|7001|100.00|1"};
        const QString failed =
            QStringLiteral("Klarte ikke å bruke sentral rabattregel. (Rabattregel 7 mangler)");
        // Two lines of 100 less 10 % each make 180.
        QTest::newRow("the rules give 10 %") << gives << 10LL << true << 180LL << QStringList{} << askedTwice;
        // The -1 must not be used as a percentage, which would raise the total to 202.
        QTest::newRow("the rules answer -1: none")
            << gives << -1LL << true << 200LL << QStringList{} << askedTwice;
        QTest::newRow("the sale without the rules")
            << gives << 10LL << false << 200LL << QStringList{} << QStringList{};
        // A missing procedure is passed over without a message, whereas a failing one is reported.
        QTest::newRow("no procedure in the back office")
            << int(CentralDiscountBackOffice::Procedure::Missing) << 10LL << true << 200LL << QStringList{}
            << QStringList{};
        // The message is expected twice because each of the two lines asks on its own.
        QTest::newRow("the procedure fails") << int(CentralDiscountBackOffice::Procedure::Fails) << 10LL
                                             << true << 200LL << QStringList{failed, failed} << QStringList{};
    }
    void theCentralDiscountRulesPriceTheLine()
    {
        QFETCH(int, procedure);
        QFETCH(qint64, given);
        QFETCH(bool, rulesOnTheSale);
        QFETCH(qint64, total);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, asked);
        // Declared before the till and therefore destroyed after it, as the connection factory
        // points back to this object.
        CentralDiscountBackOffice backOffice{CentralDiscountBackOffice::Procedure(procedure)};
        backOffice.setDiscount(QStringLiteral("7001"), given);
        SalesScreenLinks links;
        links.discountCardDatabase = backOffice.connections();
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nUseSameOrderInstance=1\r\n",
                           links);
        QVERIFY(till.window->open());
        // The flag has to be on the receipt before the first product is typed, because a line asks
        // for its discount as it comes.
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler"), rulesOnTheSale);
        till.head().post();
        for (const QString& message : messages)
            till.prompter.expectMessage(message);
        till.type(QStringLiteral("7001"));
        till.type(QStringLiteral("7001"));
        // The same product typed twice gives two lines and not one of quantity 2, which is why two
        // calls are expected.
        QCOMPARE(till.lines().recordCount(), 2);
        QCOMPARE(till.total(), Money::fromUnits(total));
        QCOMPARE(backOffice.calls(), asked);

        till.action("actiPayment")->trigger();
        QCOMPARE(savedTotal(), Money::fromUnits(total));
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowDiscounts)
#include "tst_db_windowdiscounts.moc"
