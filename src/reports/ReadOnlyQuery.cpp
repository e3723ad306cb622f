/*
 * Rewrites a query with named parameters into a positional one and runs it while the connection is
 * held read-only. The text is first checked for its leading keyword, then the names are pulled out
 * in order and the caller's callback supplies a value for each. Only after that does a session
 * object switch the connection over, so an error in the text or from the callback leaves the
 * connection's state untouched.
 */
#include "reports/ReadOnlyQuery.h"

#include "frame/Exception.h"

#include <QRegularExpression>

namespace ReadOnlyQuery {

namespace {

// The SQL with its named parameters as "?" and their names in order; quoted text is left alone.
QString positional(const QString& sql, QStringList& names)
{
    QString out;
    // Null outside quoted text, otherwise the mark that opened it, so a " inside '...' ends
    // nothing. A doubled '' closes and reopens at once, which leaves the state right.
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';') && !sql.mid(i + 1).trimmed().isEmpty()) {
            throw Exception(QStringLiteral("Spørringen i formularet kan bare være én setning"));
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_')) &&
                   (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            // The test before this lets a cast such as "x::text" through, as neither of its colons
            // counts as a parameter. With ":va_id)" at 10, end stops at 16, the name is "va_id"
            // and i becomes 15, so the loop goes on at ")". A name used twice is listed twice, one
            // for each "?".
            qsizetype end = i + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            names.append(sql.mid(i + 1, end - i - 1));
            out += QLatin1Char('?');
            i = end - 1;
            continue;
        }
        if (c != QLatin1Char(';'))
            out += c;
    }
    return out;
}

class ReadOnlySession
{
public:
    explicit ReadOnlySession(db::Connection& connection)
        : connection_(connection)
    {
        if (connection_.engine() == db::Engine::SQLite) {
            connection_.execBatch(QStringLiteral("PRAGMA query_only = ON"));
            return;
        }
        // Its rollback would take the caller's open work with it.
        if (connection_.inTransaction())
            throw Exception(QStringLiteral("Formularet kan ikke skrives ut mens en lagring pågår"));
        // A throw above leaves the constructor unfinished, so the destructor does not run and the
        // caller's transaction stays open.
        connection_.execBatch(QStringLiteral("START TRANSACTION READ ONLY"));
    }
    ~ReadOnlySession()
    {
        // An exception leaving a destructor would end the program.
        try {
            if (connection_.engine() == db::Engine::SQLite)
                connection_.execBatch(QStringLiteral("PRAGMA query_only = OFF"));
            else
                connection_.execBatch(QStringLiteral("ROLLBACK"));
        } catch (const std::exception&) {
            // The query's own error is the one the user reads.
        }
    }
    ReadOnlySession(const ReadOnlySession&) = delete;
    ReadOnlySession& operator=(const ReadOnlySession&) = delete;

private:
    db::Connection& connection_;
};

} // namespace

db::Rows run(db::Connection& connection, const QString& sql,
             const std::function<QVariant(const QString&)>& parameter)
{
    // The word boundary refuses a longer word such as "selected"; leading white space is allowed.
    static const QRegularExpression reading(QStringLiteral("^\\s*(select|with)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!reading.match(sql).hasMatch())
        throw Exception(QStringLiteral("Spørringen i formularet må være en SELECT: %1").arg(sql.trimmed()));
    QStringList names;
    const QString statement = positional(sql, names);
    QVariantList values;
    for (const QString& name : names)
        values.append(parameter(name));
    // The result is handed over before this object goes out of scope, so the query runs wholly
    // inside the session.
    const ReadOnlySession session(connection);
    return connection.query(statement, values);
}

} // namespace ReadOnlyQuery
