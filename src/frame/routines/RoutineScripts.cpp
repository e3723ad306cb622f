/*
 * Turns a routine's name into a list of SQL statements ready for one engine. The script is read
 * from the program's resources, cut at lines that say GO, and each piece has its placeholders
 * replaced by the dialect's text. Pieces without any SQL are dropped, and a missing script or an
 * unknown placeholder raises.
 */
#include "frame/routines/RoutineScripts.h"

#include "frame/db/ScriptSource.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

#include <algorithm>
#include <QFile>
#include <QRegularExpression>

namespace routines {

namespace {

std::optional<QByteArray> readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// An engine's own file replaces the shared one entirely; the two are not combined. For "triggers"
// on SQLite, triggers.sqlite.sql is tried first and then triggers.sql.
std::optional<QByteArray> script(const QString& name, db::Engine engine)
{
    const QString suffix =
        engine == db::Engine::PostgreSQL ? QStringLiteral(".pg") : QStringLiteral(".sqlite");
    if (auto own = readResource(QStringLiteral(":/routines/%1%2.sql").arg(name, suffix)))
        return own;
    return readResource(QStringLiteral(":/routines/%1.sql").arg(name));
}

QString expandPlaceholders(const QString& text, const db::SqlDialect& dialect)
{
    // Only letters count as a name, so a text like "${x1}" is no placeholder and stays as it is,
    // without an error.
    static const QRegularExpression placeholder(QStringLiteral("\\$\\{([A-Za-z]+)\\}"));
    QString result;
    qsizetype last = 0;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const std::optional<QString> value = dialect.placeholder(match.captured(1));
        if (!value)
            throw Exception(
                QStringLiteral("Ukjent plassholder %1 i databaserutinene").arg(match.captured(0)));
        // Copies the text between the last match and this one, then the value. In "A ${X} B" the
        // match spans 2 to 6: "A " is copied, the value added, and the rest from 6 on follows
        // after the loop. Inserted values are not searched again.
        result += text.mid(last, match.capturedStart() - last) + *value;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

} // namespace

QStringList RoutineScripts::statements(const QString& name, db::Engine engine)
{
    const std::optional<QByteArray> bytes = script(name, engine);
    if (!bytes)
        throw Exception(QStringLiteral("Databaserutinen %1 finnes ikke i programmet").arg(name));
    const db::SqlDialect& dialect = db::SqlDialect::forEngine(engine);
    QStringList statements;
    QStringList lines;
    const auto flush = [&]() {
        // True for no lines at all too, so two GO lines in a row or one at the end give no empty
        // statement. Comments within a piece that has SQL are kept.
        const bool onlyComments = std::all_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            const QString trimmed = line.trimmed();
            return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"));
        });
        if (!onlyComments)
            statements.append(expandPlaceholders(lines.join(QLatin1Char('\n')).trimmed(), dialect));
        lines.clear();
    };
    for (const QString& line : db::scriptLines(*bytes)) {
        // GO separates only when it is alone on its line, in any case and with blanks around it.
        if (line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
            flush();
        else
            lines.append(line);
    }
    // The last statement needs no GO after it.
    flush();
    return statements;
}

} // namespace routines
