/*
 * Supplies the SQL text that differs between SQLite and PostgreSQL, as two stateless classes
 * behind one interface. Callers get the shared instance from forEngine() and paste the returned
 * fragments into their own statements; nothing here runs SQL. Arguments are SQL expressions or
 * names inserted as they are, without quoting, so they must already be valid SQL. The shared part
 * builds on the virtual methods: placeholder() maps script names to them, and upsert() uses syntax
 * that both engines accept. Date-times have one text form, which the SQLite expressions and the
 * two conversion functions at the end must keep in common.
 */
#include "frame/db/SqlDialect.h"

#include <limits>
#include <QHash>

namespace db {

namespace {

// Date-times are text here, so each expression that yields one must give exactly "YYYY-MM-DD
// HH:MM:SS.SSS"; only then does comparing text also compare time.
class SqliteDialect final : public SqlDialect
{
public:
    Engine engine() const override { return Engine::SQLite; }

    QString identityColumn() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }
    QString dateTimeType() const override { return QStringLiteral("TEXT"); }
    QString blobType() const override { return QStringLiteral("BLOB"); }
    QString floatType() const override { return QStringLiteral("REAL"); }
    QString caseInsensitiveTextType() const override
    {
        // SQLite has no such collation of its own: installSqliteTextRules() must have registered
        // it on the connection before a statement uses it.
        return QStringLiteral("TEXT COLLATE NORWEGIAN_NOCASE");
    }
    QString caseInsensitive() const override { return QStringLiteral("COLLATE NORWEGIAN_NOCASE"); }
    QString storedKeysEqual(const QString& left, const QString& right) const override
    {
        // The explicit BINARY overrides the column's own collation, so "abc" and "ABC" differ
        // here. An index search can serve this only if the index is BINARY too.
        return QStringLiteral("%1 COLLATE BINARY = %2 COLLATE BINARY").arg(left, right);
    }
    QString storedKey(const QString& key) const override { return key + QStringLiteral(" COLLATE BINARY"); }
    QString storedText(const QString& key) const override { return storedKey(key); }
    qint64 intMaximum() const override { return std::numeric_limits<qint64>::max(); }

    // In parentheses, so that the expression also serves as a column default.
    QString now() const override
    {
        // %f is seconds with three decimals, which gives the milliseconds of the stored form.
        return QStringLiteral("(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))");
    }
    QString today() const override
    {
        return QStringLiteral("(strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime'))");
    }
    QString addDays(const QString& dateTime, const QString& days) const override
    {
        // Builds an SQLite modifier by joining text: 7 becomes '7 days' and -7 becomes '-7 days'.
        // The parentheses keep a compound expression such as "a + b" together before the join.
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1, (%2) || ' days')").arg(dateTime, days);
    }
    QString addMinutes(const QString& dateTime, const QString& minutes) const override
    {
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1, (%2) || ' minutes')").arg(dateTime, minutes);
    }
    QString startOfDay(const QString& dateTime) const override
    {
        return QStringLiteral("strftime('%Y-%m-%d 00:00:00.000', %1)").arg(dateTime);
    }
    QString startOfHour(const QString& dateTime) const override
    {
        return QStringLiteral("strftime('%Y-%m-%d %H:00:00.000', %1)").arg(dateTime);
    }
    // Date-times are stored as text, and a parameter is bound as that text.
    QString dateTimeParameter() const override { return QStringLiteral("?"); }
    QString weekday(const QString& dateTime) const override
    {
        // %w counts from Sunday as 0. Sunday gives (0 + 6) % 7 + 1 = 7, Monday (1 + 6) % 7 + 1 = 1
        // and Saturday (6 + 6) % 7 + 1 = 6.
        return QStringLiteral("((CAST(strftime('%w', %1) AS integer) + 6) % 7 + 1)").arg(dateTime);
    }
    QString daysBetween(const QString& from, const QString& to) const override
    {
        // date() cuts the time off first, so calendar days are counted, not spans of 24 hours:
        // from 23:59 to 00:01 the next day is 1. The result is negative when the second date is
        // the earlier one.
        return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS integer)").arg(from, to);
    }
    QString yearOf(const QString& dateTime) const override { return part(QStringLiteral("%Y"), dateTime); }
    QString monthOf(const QString& dateTime) const override { return part(QStringLiteral("%m"), dateTime); }
    QString hourOf(const QString& dateTime) const override { return part(QStringLiteral("%H"), dateTime); }

    QString tableExistsQuery() const override { return objectQuery(QStringLiteral("table")); }
    QString columnExistsQuery() const override
    {
        return QStringLiteral("SELECT 1 FROM pragma_table_info(CAST(? AS text)) "
                              "WHERE lower(name) = lower(CAST(? AS text))");
    }
    QString indexExistsQuery() const override { return objectQuery(QStringLiteral("index")); }
    QString viewExistsQuery() const override { return objectQuery(QStringLiteral("view")); }
    QString triggerExistsQuery() const override { return objectQuery(QStringLiteral("trigger")); }
    QString routineExistsQuery() const override
    {
        // A routine that answers rows is a table-valued module on this engine.
        return QStringLiteral(
            "SELECT 1 FROM (SELECT name FROM pragma_function_list UNION ALL "
            "SELECT name FROM pragma_module_list) WHERE lower(name) = lower(CAST(? AS text))");
    }

    // Copies the write-ahead log into the database file and then cuts the log to zero bytes; the
    // database file itself is not compacted.
    QString shrinkDatabase() const override { return QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"); }
    QString temporaryTableStatistics(const QString&) const override { return {}; }
    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
    // where a transaction that has already read can fail because another connection wrote in
    // between.
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QStringList schemaPrerequisites() const override { return {}; }

private:
    static QString part(const QString& format, const QString& dateTime)
    {
        // Both markers are filled in one arg() call, so a "%" inside the inserted format or
        // expression is not taken for a marker.
        return QStringLiteral("CAST(strftime('%1', %2) AS integer)").arg(format, dateTime);
    }
    static QString objectQuery(const QString& type)
    {
        return QStringLiteral(
                   "SELECT 1 FROM sqlite_master WHERE type = '%1' AND lower(name) = lower(CAST(? AS text))")
            .arg(type);
    }
};

// Date-times are real timestamps with three decimals here, matching the milliseconds of the text
// form. The catalogue queries mostly look in current_schema() alone, so an object of the same name
// in another schema does not count.
class PostgresDialect final : public SqlDialect
{
public:
    Engine engine() const override { return Engine::PostgreSQL; }

    QString identityColumn() const override
    {
        // BY DEFAULT, unlike ALWAYS, lets an INSERT give its own id. Such an id does not advance
        // the sequence behind the column.
        return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    QString dateTimeType() const override { return QStringLiteral("timestamp(3)"); }
    QString blobType() const override { return QStringLiteral("bytea"); }
    QString floatType() const override { return QStringLiteral("double precision"); }
    QString caseInsensitiveTextType() const override
    {
        return QStringLiteral("citext COLLATE \"nb-NO-x-icu\"");
    }
    // The cast binds tighter than "||": after "a || b" it would apply to b alone, so a compound
    // expression needs its own parentheses.
    QString caseInsensitive() const override { return QStringLiteral("::citext COLLATE \"nb-NO-x-icu\""); }
    QString storedKeysEqual(const QString& left, const QString& right) const override
    {
        return QStringLiteral("%1 = %2").arg(left, right);
    }
    QString storedKey(const QString& key) const override { return key; }
    QString storedText(const QString& key) const override
    {
        // The cast leaves citext's case folding behind, and the "C" collation compares bytes
        // instead of applying language rules.
        return QStringLiteral("CAST(%1 AS text) COLLATE \"C\"").arg(key);
    }
    qint64 intMaximum() const override { return std::numeric_limits<qint32>::max(); }

    // PostgreSQL fixes this at the start of the transaction, so all rows written in one
    // transaction get the same time.
    QString now() const override { return QStringLiteral("(LOCALTIMESTAMP(3))"); }
    QString today() const override { return QStringLiteral("(CAST(CURRENT_DATE AS timestamp(3)))"); }
    QString addDays(const QString& dateTime, const QString& days) const override
    {
        // Multiplying an interval takes a number or a numeric expression, negative ones included;
        // the inner parentheses make the whole expression the factor.
        return QStringLiteral("(%1 + (%2) * INTERVAL '1 day')").arg(dateTime, days);
    }
    QString addMinutes(const QString& dateTime, const QString& minutes) const override
    {
        return QStringLiteral("(%1 + (%2) * INTERVAL '1 minute')").arg(dateTime, minutes);
    }
    QString startOfDay(const QString& dateTime) const override
    {
        return QStringLiteral("date_trunc('day', %1)").arg(dateTime);
    }
    QString startOfHour(const QString& dateTime) const override
    {
        return QStringLiteral("date_trunc('hour', %1)").arg(dateTime);
    }
    // Without the cast the server has to infer the parameter's type, which can fail or turn out
    // differently in an expression such as "? + INTERVAL '1 day'".
    QString dateTimeParameter() const override { return QStringLiteral("CAST(? AS timestamp(3))"); }
    QString weekday(const QString& dateTime) const override
    {
        return QStringLiteral("CAST(EXTRACT(ISODOW FROM %1) AS integer)").arg(dateTime);
    }
    QString daysBetween(const QString& from, const QString& to) const override
    {
        // Subtracting two dates gives an integer on PostgreSQL, whereas subtracting timestamps
        // would give an interval.
        return QStringLiteral("(CAST(%2 AS date) - CAST(%1 AS date))").arg(from, to);
    }
    QString yearOf(const QString& dateTime) const override { return part(QStringLiteral("YEAR"), dateTime); }
    QString monthOf(const QString& dateTime) const override
    {
        return part(QStringLiteral("MONTH"), dateTime);
    }
    QString hourOf(const QString& dateTime) const override { return part(QStringLiteral("HOUR"), dateTime); }

    QString tableExistsQuery() const override
    {
        // information_schema.tables lists views as well; the table_type condition keeps a view
        // from passing for a table.
        return QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                              "AND table_type = 'BASE TABLE' AND lower(table_name) = lower(CAST(? AS text))");
    }
    QString columnExistsQuery() const override
    {
        return QStringLiteral(
            "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
            "AND lower(table_name) = lower(CAST(? AS text)) "
            "AND lower(column_name) = lower(CAST(? AS text))");
    }
    QString indexExistsQuery() const override
    {
        return QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                              "AND lower(indexname) = lower(CAST(? AS text))");
    }
    QString viewExistsQuery() const override
    {
        return QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_schema = current_schema() "
                              "AND lower(table_name) = lower(CAST(? AS text))");
    }
    QString triggerExistsQuery() const override
    {
        // Internal triggers are left out: PostgreSQL creates those itself to enforce constraints
        // such as foreign keys.
        return QStringLiteral("SELECT 1 FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                              "JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND NOT t.tgisinternal "
                              "AND lower(t.tgname) = lower(CAST(? AS text))");
    }
    QString routineExistsQuery() const override
    {
        // Visibility follows the search path, so a function in another schema on that path, such
        // as pg_catalog, counts too. Overloads can give several rows.
        return QStringLiteral("SELECT 1 FROM pg_proc WHERE pg_function_is_visible(oid) "
                              "AND lower(proname) = lower(CAST(? AS text))");
    }

    // PostgreSQL refuses VACUUM inside a transaction block, so this has to run outside one.
    QString shrinkDatabase() const override { return QStringLiteral("VACUUM"); }
    QString temporaryTableStatistics(const QString& table) const override
    {
        return QStringLiteral("ANALYZE ") + table;
    }
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    QStringList schemaPrerequisites() const override
    {
        // citext has to exist before a table with such a column is created; IF NOT EXISTS makes
        // repeating the statement harmless.
        return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")};
    }

private:
    static QString part(const QString& field, const QString& dateTime)
    {
        return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS integer)").arg(field, dateTime);
    }
};

} // namespace

// The instances are function-local statics: they are built on first use, live until the program
// ends and hold no state, so callers may keep the reference. Any engine other than PostgreSQL gets
// the SQLite dialect.
const SqlDialect& SqlDialect::forEngine(Engine engine)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (engine == Engine::PostgreSQL)
        return postgres;
    return sqlite;
}

// Blanks around the name and its case do not matter: " now " gives the same as "NOW". NEXTID is
// not among the names, so a series placeholder gives nothing here.
std::optional<QString> SqlDialect::placeholder(const QString& name) const
{
    const QString key = name.trimmed().toUpper();
    if (key == QLatin1String("IDENTITY"))
        return identityColumn();
    if (key == QLatin1String("DATETIME"))
        return dateTimeType();
    if (key == QLatin1String("NOW"))
        return now();
    if (key == QLatin1String("BLOB"))
        return blobType();
    if (key == QLatin1String("BIT"))
        return bitType();
    if (key == QLatin1String("MONEY"))
        return moneyType();
    if (key == QLatin1String("FLOAT"))
        return floatType();
    if (key == QLatin1String("CITEXT"))
        return caseInsensitiveTextType();
    if (key == QLatin1String("NOCASE"))
        return caseInsensitive();
    return std::nullopt;
}

// For table T, key ID and columns ID and NAME this gives "INSERT INTO T (ID, NAME) VALUES (?, ?)
// ON CONFLICT (ID) DO UPDATE SET NAME = excluded.NAME". Values are bound in the order of columns.
// Both engines need a unique index or primary key on exactly the key columns, or they reject the
// statement.
QString SqlDialect::upsert(const QString& table, const QStringList& keyColumns,
                           const QStringList& columns) const
{
    QStringList marks;
    QStringList updates;
    for (const QString& column : columns) {
        marks.append(QStringLiteral("?"));
        // The key is compared without regard to case, as unquoted SQL names are; a key column
        // written "id" in one list and "ID" in the other is still not updated.
        if (!keyColumns.contains(column, Qt::CaseInsensitive))
            updates.append(QStringLiteral("%1 = excluded.%1").arg(column));
    }
    // With key columns alone nothing is left to update, and an empty SET list would be a syntax
    // error; an existing row then stays as it is.
    const QString onConflict = updates.isEmpty()
                                   ? QStringLiteral("DO NOTHING")
                                   : QStringLiteral("DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) %5")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
             keyColumns.join(QStringLiteral(", ")), onConflict);
}

// Has to match the form that the SQLite expressions produce, or stored and computed times would no
// longer compare correctly as text. An invalid value gives an empty string.
QString SqlDialect::dateTimeText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Each format must fit the whole text, so "2024-03-05 14:30" fails the first two and is read by
// the third; a date alone becomes midnight. The ISO form with a "T" falls through to the last
// line. Text that fits nothing, empty text included, gives an invalid QDateTime.
QDateTime SqlDialect::parseDateTime(const QString& text)
{
    static const QStringList formats = {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                        QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")};
    const QString trimmed = text.trimmed();
    for (const QString& format : formats) {
        const QDateTime value = QDateTime::fromString(trimmed, format);
        if (value.isValid())
            return value;
    }
    return QDateTime::fromString(trimmed, Qt::ISODateWithMs);
}

} // namespace db
