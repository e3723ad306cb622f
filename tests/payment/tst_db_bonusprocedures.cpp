/*
 * Checks which arguments reach the back office's two bonus procedures through a real database
 * connection, on PostgreSQL or SQLite. For each test init() makes a new database and installs
 * recording procedures: SQL functions that write to CALLS on PostgreSQL, C callbacks that append
 * to sqliteBonusCalls on SQLite. Both end up as the same text, "name: arg|arg", so a test compares
 * calls() without knowing the engine.
 */
#include "frame/db/Connection.h"
#include "payment/LumoraBonusProcedures.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <sqlite3.h>

namespace {

// The back office's bonus procedures, standing in: each call is recorded with its arguments as text.
const char* const bonusBackOffice = R"(
CREATE TABLE CALLS (ID serial PRIMARY KEY, NAME text, ARGS text);
CREATE FUNCTION BrukRabattkortBonus(kort text, orid int, ikkuid int, kasse text, bonus numeric) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('BrukRabattkortBonus',
    concat_ws('|', kort, orid, coalesce(ikkuid::text, 'null'), kasse, bonus::text));
$$ LANGUAGE sql;
CREATE FUNCTION LagreRabattkortTransaksjon(kort text, belop numeric) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LagreRabattkortTransaksjon', concat_ws('|', kort, belop::text));
$$ LANGUAGE sql;
)";

// Global because the SQLite callback is a plain function without access to the test object. It
// outlives a single test, so init() empties it.
QStringList sqliteBonusCalls;

// NULL becomes the word "null", like the coalesce in the PostgreSQL function. There concat_ws
// would otherwise skip the argument, and the text would be one value short.
QString sqliteArgument(sqlite3_value* value)
{
    // Has to come before the text is read, since sqlite3_value_text returns a null pointer for
    // NULL.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return QStringLiteral("null");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
}

void recordSqliteBonusCall(sqlite3_context* context, int count, sqlite3_value** values)
{
    QStringList args;
    for (int i = 0; i < count; ++i)
        args.append(sqliteArgument(values[i]));
    // The name comes from the user data given at registration, which lets one callback serve both
    // procedures.
    sqliteBonusCalls.append(QString::fromUtf8(static_cast<const char*>(sqlite3_user_data(context))) + ": " +
                            args.join('|'));
    sqlite3_result_null(context);
}

} // namespace

// The bonus bookings reach the back office's procedures by name, with every value bound.
class TestDbBonusProcedures : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> backOffice_;

    QStringList calls()
    {
        if (backOffice_->engine() == db::Engine::SQLite)
            return sqliteBonusCalls;
        QStringList result;
        // The serial ID keeps the calls in the order they were made, as the SQLite list does by
        // appending.
        const db::Rows rows = backOffice_->connection().query("SELECT NAME, ARGS FROM CALLS ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "NAME").toString() + ": " + rows.value(row, "ARGS").toString());
        return result;
    }

private Q_SLOTS:
    void init()
    {
        backOffice_ = std::make_unique<TestDatabase>();
        db::Connection& c = backOffice_->connection();
        c.exec(
            "CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL)");
        // Department 12 has an internal customer; 99 has none, which gives the null case.
        c.exec("INSERT INTO internkunde VALUES (900012, '12')");
        sqliteBonusCalls.clear();
        if (c.engine() == db::Engine::PostgreSQL) {
            c.execBatch(QString::fromLatin1(bonusBackOffice));
            // The native handle is an sqlite3 pointer only on SQLite, so PostgreSQL must not get
            // to the cast below.
            return;
        }
        auto* handle = static_cast<sqlite3*>(c.nativeHandle());
        // SQLite keeps functions per connection, so they go on the connection the tests call
        // through. The user data is a string literal, which lives as long as the program and needs
        // no destructor.
        QCOMPARE(sqlite3_create_function_v2(handle, "BrukRabattkortBonus", 5, SQLITE_UTF8,
                                            const_cast<char*>("BrukRabattkortBonus"), &recordSqliteBonusCall,
                                            nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_create_function_v2(handle, "LagreRabattkortTransaksjon", 2, SQLITE_UTF8,
                                            const_cast<char*>("LagreRabattkortTransaksjon"),
                                            &recordSqliteBonusCall, nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    void cleanup() { backOffice_.reset(); }

    void bonusUsedNamesTheShopsInternalCustomer_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("department with an internal customer")
            << " 12 "
            << "BrukRabattkortBonus: 30000001|4567|900012|3|15.50";
        QTest::newRow("department without one") << "99"
                                                << "BrukRabattkortBonus: 30000001|4567|null|3|15.50";
    }
    void bonusUsedNamesTheShopsInternalCustomer()
    {
        QFETCH(QString, department);
        QFETCH(QString, recorded);
        // The blanks around the card number, the department " 12 " and " 3 " have to be gone in
        // the recorded call. 15499 with three decimals is 15.499, which arrives rounded as 15.50.
        LumoraBonusProcedures().BrukRabattkortBonus(backOffice_->connection(), " 30000001 ", 4567, department,
                                                    " 3 ", Money::fromDecimal(15499, 3));
        QCOMPARE(calls(), QStringList{recorded});
    }

    void bonusEarnedGoesWithTwoDecimals()
    {
        // 2505 with one decimal is 250.5 and has to arrive as 250.50, with its trailing zero.
        LumoraBonusProcedures().LagreRabattkortTransaksjon(backOffice_->connection(), "30000001",
                                                           Money::fromDecimal(2505, 1));
        QCOMPARE(calls(), QStringList{"LagreRabattkortTransaksjon: 30000001|250.50"});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbBonusProcedures)
#include "tst_db_bonusprocedures.moc"
