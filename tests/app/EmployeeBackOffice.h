/*
 * Provides a test database where the program can call OpprettEndreInternkundeAnsatt and the test
 * can read back what it wrote. On PostgreSQL the procedure is a real function in the database;
 * otherwise it is saveEmployee, registered on SQLite connections as they open. That registration
 * goes through a process-wide hook, which finds the live object through current() under guard().
 * Create the object before opening the connection that is to call the procedure.
 */
#pragma once

#include "customers/SqliteProcedure.h"
#include "support/TestDatabase.h"

#include <mutex>
#include <QFile>
#include <QStringList>
#include <sqlite3.h>

// The back office's database for the employee register, standing in on the engine under test: the table
// INTERNKUNDEANSATT that OpprettEndreInternkundeAnsatt writes, which gives a new employee without an id the
// next of its numbers from 900.
class EmployeeBackOffice
{
public:
    EmployeeBackOffice()
    {
        db::Connection& c = database_.connection();
        c.exec("CREATE TABLE INTERNKUNDEANSATT (IKA_ID varchar(10), IK_AVDELINGSNUMMER varchar(20), "
               "IKA_NAVN varchar(50), IKA_LONNSKONTO varchar(20), IKA_PERSONNR varchar(15), IKA_TP_ID int, "
               "NY int)");
        // The function lives in the database itself, so the SQLite hook and current() are left
        // alone.
        if (c.engine() == db::Engine::PostgreSQL) {
            c.execBatch(QString::fromLatin1(postgresProcedure));
            return;
        }
        std::lock_guard lock(guard());
        current() = this;
        // The static registers the hook once per process, however many objects are made. SQLite
        // runs it only for connections opened afterwards.
        static const bool everyConnection =
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&entryPoint)) == SQLITE_OK;
        Q_UNUSED(everyConnection);
    }
    ~EmployeeBackOffice()
    {
        std::lock_guard lock(guard());
        // A newer object may have taken the place; it must stay registered when an older one goes.
        if (current() == this)
            current() = nullptr;
    }
    EmployeeBackOffice(const EmployeeBackOffice&) = delete;
    EmployeeBackOffice& operator=(const EmployeeBackOffice&) = delete;

    QString writeDataLinkFile(const QString& folder) const
    {
        const QString written = database_.writeDataLinkFile(QStringLiteral("Lumora.UDL"));
        const QString target = folder + QStringLiteral("/Lumora.UDL");
        // QFile::copy does not overwrite, so an existing file has to go first.
        QFile::remove(target);
        QFile::copy(written, target);
        return target;
    }

    // "id|department|name|pay account|personal number|profile|new" of each row written.
    QStringList rows()
    {
        const db::Rows rows = database_.connection().query(
            "SELECT IKA_ID, IK_AVDELINGSNUMMER, IKA_NAVN, IKA_LONNSKONTO, IKA_PERSONNR, IKA_TP_ID, NY FROM "
            "INTERNKUNDEANSATT ORDER BY IKA_ID");
        QStringList result;
        for (int r = 0; r < rows.size(); ++r) {
            QStringList cells;
            for (const QString& column : rows.columns())
                cells.append(rows.value(r, column).toString().trimmed());
            result.append(cells.join(QLatin1Char('|')));
        }
        return result;
    }

private:
    static std::mutex& guard()
    {
        static std::mutex mutex;
        return mutex;
    }
    static EmployeeBackOffice*& current()
    {
        static EmployeeBackOffice* standIn = nullptr;
        return standIn;
    }
    // SQLite calls this for each connection it opens. It reports success even with no live object,
    // because an error here would make the open fail. It takes the guard, which is not recursive,
    // so do not open a connection while holding it.
    static int entryPoint(sqlite3* handle, char**, const sqlite3_api_routines*)
    {
        std::lock_guard lock(guard());
        if (current())
            current()->procedure_.registerOn(handle);
        return SQLITE_OK;
    }

    static QList<QVariantList> saveEmployee(sqlite3* db, const QVariantList& a)
    {
        const auto scalar = [db](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            sqlite3_step(statement);
            const qint64 value = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
            return value;
        };
        QString id = a.value(1).toString();
        // Only a null id gets a number, counted from all rows: 900 in an empty table, 902 when two
        // rows exist, even if those came with ids of their own.
        if (a.value(1).isNull())
            id = QString::number(900 + scalar("SELECT COUNT(*) FROM INTERNKUNDEANSATT"));
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO INTERNKUNDEANSATT VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                           nullptr);
        // The order is that of the table's columns, not of the arguments: the mode, argument 0,
        // goes last into NY.
        const QList<QVariant> values{id,          a.value(2),  a.value(4), a.value(12),
                                     a.value(13), a.value(14), a.value(0)};
        QList<QByteArray> texts;
        for (int i = 0; i < values.size(); ++i) {
            texts.append(values.at(i).toString().toUtf8());
            // SQLITE_TRANSIENT makes SQLite copy the text during the call. Everything is bound as
            // text, so a null argument is stored as an empty string.
            sqlite3_bind_text(insert, i + 1, texts.last().constData(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_finalize(insert);
        return {{id}};
    }

    // Keep the numbering and the column order in step with saveEmployee, so that rows() reads the
    // same on both engines. The parameters are positional; those the body does not use hold the
    // places of the others.
    static constexpr const char* postgresProcedure = R"(
CREATE FUNCTION OpprettEndreInternkundeAnsatt(p_mode int, p_id text, p_avdeling text, p4 text, p_navn text,
    p_navn2 text, p7 text, p8 text, p9 text, p10 text, p11 text, p_ansattdato date, p_lonnskonto text,
    p_personnr text, p_tp_id int) RETURNS TABLE (Ika_Id text) AS $$
DECLARE
  given text := coalesce(p_id, (900 + (SELECT count(*) FROM INTERNKUNDEANSATT))::text);
BEGIN
  INSERT INTO INTERNKUNDEANSATT VALUES (given, p_avdeling, p_navn, p_lonnskonto, p_personnr, p_tp_id, p_mode);
  RETURN QUERY SELECT given;
END $$ LANGUAGE plpgsql;
)";

    TestDatabase database_;
    SqliteProcedure procedure_{QStringLiteral("OpprettEndreInternkundeAnsatt"),
                               15,
                               {QStringLiteral("Ika_Id")},
                               &EmployeeBackOffice::saveEmployee};
};
