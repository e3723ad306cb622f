#pragma once

#include "frame/db/Connection.h"
#include "frame/Money.h"
#include "support/TestDatabase.h"

#include <functional>
#include <memory>
#include <QMap>
#include <QStringList>
#include <sqlite3.h>

// The back office's database for the discount card's bonus, standing in on the engine under test: the
// balances HentRabattkortBonus gives, and the calls of BrukRabattkortBonus and LagreRabattkortTransaksjon
// recorded with their arguments. On PostgreSQL they are functions of the database; on SQLite each
// connection the factory opens gets them as functions of its own.
class BonusBackOffice
{
public:
    // Without routines: a back office that has none of them.
    explicit BonusBackOffice(bool routines = true)
        : routines_(routines)
    {
        db::Connection& c = database_.connection();
        c.exec(
            "CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL)");
        c.exec("INSERT INTO internkunde VALUES (900012, '12')");
        if (routines_ && c.engine() == db::Engine::PostgreSQL)
            c.execBatch(QString::fromLatin1(postgresRoutines));
    }

    db::Engine engine() const { return database_.engine(); }
    // The balance of a card; without one the procedure gives no row.
    void setBalance(const QString& card, Money balance)
    {
        if (engine() == db::Engine::PostgreSQL)
            database_.connection().exec("INSERT INTO RABATTKORTBONUS (KORT, SALDO) VALUES (?, ?)",
                                        {card, balance.toSqlValue()});
        else
            balances_.insert(card, balance.toPlainString());
    }
    // "BrukRabattkortBonus: card|receipt|internal customer|till|bonus", in the order called.
    QStringList calls()
    {
        if (engine() != db::Engine::PostgreSQL)
            return sqliteCalls_;
        QStringList result;
        const db::Rows rows = database_.connection().query("SELECT NAME, ARGS FROM CALLS ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "NAME").toString() + ": " + rows.value(row, "ARGS").toString());
        return result;
    }
    // Opens the back office as the data link of Lumora.UDL would.
    std::function<std::unique_ptr<db::Connection>()> connections()
    {
        return [this]() {
            std::unique_ptr<db::Connection> c = database_.connect();
            if (routines_ && c->engine() == db::Engine::SQLite)
                addSqliteRoutines(static_cast<sqlite3*>(c->nativeHandle()));
            return c;
        };
    }

private:
    static constexpr const char* postgresRoutines = R"(
CREATE TABLE CALLS (ID serial PRIMARY KEY, NAME text, ARGS text);
CREATE TABLE RABATTKORTBONUS (KORT text, SALDO numeric(18,4));
CREATE FUNCTION HentRabattkortBonus(kort text) RETURNS TABLE (BonusSaldo numeric) AS $$
  SELECT SALDO FROM RABATTKORTBONUS WHERE KORT = $1;
$$ LANGUAGE sql;
CREATE FUNCTION BrukRabattkortBonus(kort text, orid int, ikkuid int, kasse text, bonus numeric) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('BrukRabattkortBonus',
    concat_ws('|', kort, orid, coalesce(ikkuid::text, 'null'), kasse, bonus::text));
$$ LANGUAGE sql;
CREATE FUNCTION LagreRabattkortTransaksjon(kort text, belop numeric) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LagreRabattkortTransaksjon', concat_ws('|', kort, belop::text));
$$ LANGUAGE sql;
)";

    struct SqliteCall
    {
        BonusBackOffice* backOffice;
        const char* name;
    };

    static QString sqliteText(sqlite3_value* value)
    {
        if (sqlite3_value_type(value) == SQLITE_NULL)
            return QStringLiteral("null");
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
    }
    static void sqliteBalance(sqlite3_context* context, int, sqlite3_value** values)
    {
        const auto* self = static_cast<BonusBackOffice*>(sqlite3_user_data(context));
        const auto found = self->balances_.constFind(sqliteText(values[0]));
        if (found == self->balances_.constEnd()) {
            sqlite3_result_null(context);
            return;
        }
        const QByteArray text = found->toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    static void sqliteRecord(sqlite3_context* context, int count, sqlite3_value** values)
    {
        const auto* call = static_cast<SqliteCall*>(sqlite3_user_data(context));
        QStringList args;
        for (int i = 0; i < count; ++i)
            args.append(sqliteText(values[i]));
        call->backOffice->sqliteCalls_.append(QString::fromLatin1(call->name) + ": " + args.join('|'));
        sqlite3_result_null(context);
    }
    void addSqliteRoutines(sqlite3* handle)
    {
        sqlite3_create_function_v2(handle, "HentRabattkortBonus", 1, SQLITE_UTF8, this, &sqliteBalance,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "BrukRabattkortBonus", 5, SQLITE_UTF8, &used_, &sqliteRecord,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "LagreRabattkortTransaksjon", 2, SQLITE_UTF8, &earned_,
                                   &sqliteRecord, nullptr, nullptr, nullptr);
    }

    bool routines_;
    TestDatabase database_;
    QMap<QString, QString> balances_;
    QStringList sqliteCalls_;
    SqliteCall used_{this, "BrukRabattkortBonus"};
    SqliteCall earned_{this, "LagreRabattkortTransaksjon"};
};
