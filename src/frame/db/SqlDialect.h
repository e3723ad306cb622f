#pragma once

#include "frame/db/Engine.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {

// Every difference between the two engines lives here; SQL elsewhere is written in their common subset.
//
// Script conventions (resources/sql/*.sql, run by ScriptRunner):
//  - Upgrade step n is "dbupgrade1_0_<n>_X.sql", the defaults script "check_db.sql"; names are looked up
//    without regard to case. "<name>.sqlite.sql" or "<name>.pg.sql" is taken over "<name>.sql" on its
//    engine, for the rare script whose text cannot serve both.
//  - Lines end in CR LF or LF; the text is UTF-8 (byte-order mark optional) or Windows-1252 without one.
//  - A line that, trimmed and upper-cased, is "GO" ends a batch; "GO -- x" does not. The text after the
//    last "GO" is a batch of its own. A batch may hold several statements separated by ";". Nothing in
//    the text is taken for a parameter: ":name" or "?" inside a string stays as written.
//  - Placeholders, replaced before a batch runs (names without regard to case):
//      ${IDENTITY}  integer primary key that the database numbers itself (the whole column type)
//      ${DATETIME}  date and time column, stored as local time "YYYY-MM-DD HH:MM:SS.SSS"
//      ${NOW}       the current local time in that stored form (an expression)
//      ${BLOB}      binary column
//      ${BIT}       0/1 column (smallint)
//      ${MONEY}     exact amount column, numeric(18,4)
//      ${FLOAT}     floating-point column
//      ${CITEXT}    text column compared without regard to case in Norwegian order (ids and names that
//                   users type); the whole column type: no length, no COLLATE after it
//      ${NOCASE}    suffix that makes a text EXPRESSION compare like a ${CITEXT} column, for computed
//                   text such as "rtrim(VA_ID) ${NOCASE} = 'ABC'" or "ORDER BY x ${NOCASE}"; not for
//                   column definitions
//      ${NEXTID:<series>}  the next number of a number series, taken inside the upgrade's transaction
//                   (each occurrence takes one number; the companion of GetSpID)
//    Plain int, smallint, varchar(n), text, float and decimal(p,s) mean the same on both engines and are
//    written as they are; only the range of int differs (intMaximum()). Text concatenation is "||"; LIMIT n
//    ends a query on both.
//  - Existence guards that SQL cannot express on both engines: a comment line at the top of a batch
//        --@if-missing column <TABLE> <COLUMN>
//        --@if-missing table <TABLE>
//        --@if-missing index <NAME>
//        --@if-missing view <NAME>
//        --@if-missing trigger <NAME>
//    skips the batch when the object exists (names without regard to case); several such lines all have
//    to hold. CREATE TABLE IF NOT EXISTS, CREATE INDEX IF NOT EXISTS and
//    INSERT ... SELECT ... WHERE NOT EXISTS (...) need no directive.
//  - On SQLite, LIKE, upper() and lower() follow Unicode case rules, as on PostgreSQL.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    static const SqlDialect& forEngine(Engine engine);

    virtual Engine engine() const = 0;

    // The text of a placeholder name (without "${" and "}"), or nothing for an unknown name.
    std::optional<QString> placeholder(const QString& name) const;

    // Column types.
    virtual QString identityColumn() const = 0;
    virtual QString dateTimeType() const = 0;
    virtual QString blobType() const = 0;
    QString bitType() const { return QStringLiteral("smallint"); }
    QString moneyType() const { return QStringLiteral("numeric(18,4)"); }
    virtual QString floatType() const = 0;
    virtual QString caseInsensitiveTextType() const = 0;
    // Suffix of a text expression that compares it without regard to case.
    virtual QString caseInsensitive() const = 0;
    // The equality of two case-insensitive keys in the form the engine serves fastest for keys written
    // alike: SQLite compares the stored text byte for byte, since its case-insensitive comparison calls out
    // of the engine at every step of an index search; PostgreSQL compares by the columns' own rules, which
    // their index serves. Two keys that differ only in case may or may not be equal here.
    virtual QString storedKeysEqual(const QString& left, const QString& right) const = 0;
    // A case-insensitive key as storedKeysEqual() compares it, for a DISTINCT or GROUP BY over many rows.
    virtual QString storedKey(const QString& key) const = 0;
    // A case-insensitive key's stored text byte for byte, for collecting the distinct keys of very many rows
    // where even the case-insensitive key's rules would cost every row; what it gives is compared again
    // with caseInsensitive() on both sides.
    virtual QString storedText(const QString& key) const = 0;
    // The largest value a plain int column holds: 32 bits on PostgreSQL, SQLite's 64-bit integer.
    virtual qint64 intMaximum() const = 0;

    // Expressions.
    virtual QString now() const = 0;
    virtual QString today() const = 0;
    virtual QString addDays(const QString& dateTime, const QString& days) const = 0;
    virtual QString addMinutes(const QString& dateTime, const QString& minutes) const = 0;
    virtual QString startOfDay(const QString& dateTime) const = 0;
    // The same moment with its minutes, seconds and milliseconds cut off.
    virtual QString startOfHour(const QString& dateTime) const = 0;
    // Day of the week with Monday as 1 and Sunday as 7.
    virtual QString weekday(const QString& dateTime) const = 0;
    virtual QString daysBetween(const QString& from, const QString& to) const = 0;
    // Calendar parts of a date and time, as integers.
    virtual QString yearOf(const QString& dateTime) const = 0;
    virtual QString monthOf(const QString& dateTime) const = 0;
    virtual QString hourOf(const QString& dateTime) const = 0;
    // A bound date-time parameter ("?") inside an expression, where the engine cannot tell its type itself.
    virtual QString dateTimeParameter() const = 0;
    QString concat(const QStringList& parts) const { return parts.join(QStringLiteral(" || ")); }
    QString limit(int rows) const { return QStringLiteral(" LIMIT %1").arg(rows); }

    // INSERT ... that updates the other columns when a row with the same key exists; one "?" per column.
    QString upsert(const QString& table, const QStringList& keyColumns, const QStringList& columns) const;

    // Catalogue look-ups: each query takes the name(s) as parameters and gives a row when the object exists.
    virtual QString tableExistsQuery() const = 0;
    virtual QString columnExistsQuery() const = 0; // table, column
    virtual QString indexExistsQuery() const = 0;
    virtual QString viewExistsQuery() const = 0;
    virtual QString triggerExistsQuery() const = 0;
    // A function the connection can call by that name (on SQLite also one the connection registered).
    virtual QString routineExistsQuery() const = 0;

    // Maintenance after a backup: fresh statistics, then giving free log space back.
    QString updateStatistics() const { return QStringLiteral("ANALYZE"); }
    virtual QString shrinkDatabase() const = 0;
    // The statement that gives the planner the size and values of a temporary table just filled, or nothing
    // where the engine needs none: PostgreSQL never gathers them itself for a temporary table and, without
    // them, may scan a large one once for every row of another.
    virtual QString temporaryTableStatistics(const QString& table) const = 0;

    // Statement that starts a writing transaction.
    virtual QString beginTransaction() const = 0;
    // Statements a database needs before the first upgrade step (extensions).
    virtual QStringList schemaPrerequisites() const = 0;

    // The stored text form of a date and time; parses it back (also the ISO forms).
    static QString dateTimeText(const QDateTime& value);
    static QDateTime parseDateTime(const QString& text);
};

} // namespace db
