/*
 * Turns a log call into an event and formats it as a compact JSON object or as one text line.
 * Create stamps the time, flattens the exception chain to text and binds the values to the
 * template's holes; properties may be added afterwards. Both formats read the same argument list:
 * the JSON writes each name once as a member, while the text line puts only the hole values back
 * into the template. The time is kept in UTC beside the local offset, so each format can show its
 * own.
 */
#include "frame/log/LogEntry.h"

#include "frame/Exception.h"
#include "frame/log/CompactJson.h"

#include <nlohmann/json.hpp>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

QString LogLevelName(TLogLevel level)
{
    switch (level) {
    case llVerbose:
        return QStringLiteral("Verbose");
    case llDebug:
        return QStringLiteral("Debug");
    case llInformation:
        return QStringLiteral("Information");
    case llWarning:
        return QStringLiteral("Warning");
    case llError:
        return QStringLiteral("Error");
    case llFatal:
        return QStringLiteral("Fatal");
    }
    // Reached only by a value outside the enumeration, which is then treated as Information, as in
    // LogLevelCode.
    return QStringLiteral("Information");
}

QString LogLevelCode(TLogLevel level)
{
    switch (level) {
    case llVerbose:
        return QStringLiteral("VRB");
    case llDebug:
        return QStringLiteral("DBG");
    case llInformation:
        return QStringLiteral("INF");
    case llWarning:
        return QStringLiteral("WRN");
    case llError:
        return QStringLiteral("ERR");
    case llFatal:
        return QStringLiteral("FTL");
    }
    return QStringLiteral("INF");
}

namespace {

// The program's own exception type carries its message as a QString; for others, what() is read as
// UTF-8.
QString messageOf(const std::exception& E)
{
    if (const auto* own = dynamic_cast<const Exception*>(&E))
        return own->message();
    return QString::fromUtf8(E.what());
}

// Walks from the outermost exception inwards, one recursion per nesting level. Empty messages are
// skipped, so they leave no blank lines in the joined text.
void collectMessages(const std::exception& E, QStringList& messages)
{
    const QString message = messageOf(E);
    if (!message.isEmpty())
        messages.append(message);
    try {
        // Does nothing when no exception is nested, which ends the recursion. A nested one that is
        // not a std::exception has no message to read and ends the chain quietly.
        std::rethrow_if_nested(E);
    } catch (const std::exception& inner) {
        collectMessages(inner, messages);
    } catch (...) {
    }
}

// "+01:00", "-03:30", or "Z" at UTC.
QString offsetText(int seconds)
{
    if (seconds == 0)
        return QStringLiteral("Z");
    // The sign is written separately, so the division works on a positive number: -12600 seconds
    // gives 210 minutes, written as "-03:30".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds > 0 ? QLatin1Char('+') : QLatin1Char('-'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The text line is one line per event: a line break or other control character in the template or the
// exception text (which may come from outside) is written as its JSON escape, so no one can forge lines.
void appendOneLine(QString& out, QStringView text)
{
    for (const QChar character : text) {
        if (character.unicode() < 32 && character != QLatin1Char('\t')) {
            // quoted returns the escape inside quotation marks, and mid strips them: a line feed
            // comes back as four characters, of which the middle two, \n, are kept. Tabs do not
            // get here and stay as they are.
            const QString escaped = CompactJson::quoted(QStringView(&character, 1));
            out += QStringView(escaped).mid(1, escaped.size() - 2);
        } else {
            out += character;
        }
    }
}

} // namespace

QString ExceptionText(const std::exception& E)
{
    QStringList messages;
    collectMessages(E, messages);
    return messages.join(QLatin1Char('\n'));
}

std::shared_ptr<TLogEntry> TLogEntry::Create(TLogLevel level, const std::exception* E,
                                             const QString& Template, const TLogValues& args,
                                             const Clock& clock)
{
    // The constructor is private, so std::make_shared cannot reach it. The entry must be owned by
    // a shared_ptr, because WithArgument returns shared_from_this().
    std::shared_ptr<TLogEntry> entry(
        new TLogEntry(level, clock.now(), E ? ExceptionText(*E) : QString(), Template));
    entry->bindHoles(args);
    return entry;
}

TLogEntry::TLogEntry(TLogLevel level, const QDateTime& now, QString exceptionText, QString messageTemplate)
    : level_(level)
    , timestamp_(now.toUTC())
    , localOffsetSeconds_(now.offsetFromUtc())
    , exception_(std::move(exceptionText))
    , template_(std::move(messageTemplate))
{}

// Pairs holes and values from left to right and stops when either runs out: surplus values are
// dropped, and surplus holes stay in the template as plain text. In "Sold {Count}" the brace is at
// index 5, so the argument is named Count with StartIndex 6 and Length 7. For "{@Order}" the name
// is Order, but the length still includes the "@".
void TLogEntry::bindHoles(const TLogValues& args)
{
    thread_local const QRegularExpression hole(QStringLiteral("\\{@?([a-zA-Z0-9_]+)\\}"));
    std::size_t next = 0;
    for (auto it = hole.globalMatch(template_); it.hasNext() && next < args.size(); ++next) {
        const QRegularExpressionMatch match = it.next();
        arguments_.append({match.captured(1), args[next], static_cast<int>(match.capturedStart()) + 1,
                           static_cast<int>(match.capturedLength())});
    }
}

void TLogEntry::AddArgument(const TLogArgument& argument)
{
    arguments_.append(argument);
}

ILogEntryPtr TLogEntry::WithArgument(const QString& name, const QObject* value)
{
    return WithArgument(name, LogJson::fromObject(value));
}

ILogEntryPtr TLogEntry::WithArgument(const QString& name, const QVariant& value)
{
    return WithArgument(name, LogJson::fromVariant(value));
}

ILogEntryPtr TLogEntry::WithArgument(const QString& name, const TJsonValue& value)
{
    // The -1 marks a property without a hole: FormatTemplate passes over it, so it shows in the
    // JSON only.
    arguments_.append({name, TLogValue(value), -1, 0});
    return shared_from_this();
}

QString TLogEntry::FormatCompactJson() const
{
    QString out;
    out.reserve(128 + template_.size() * 2);
    out += QLatin1String("{\"@t\":");
    CompactJson::appendString(out, timestamp_.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")));
    out += QLatin1String(",\"@mt\":");
    CompactJson::appendString(out, template_);
    if (!exception_.isEmpty()) {
        out += QLatin1String(",\"@x\":");
        CompactJson::appendString(out, exception_);
    }
    out += QLatin1String(",\"@l\":");
    CompactJson::appendString(out, LogLevelName(level_));

    // A name given twice (a hole and a property) keeps its first value, so the object stays unambiguous.
    QSet<QString> written{QStringLiteral("@t"), QStringLiteral("@mt"), QStringLiteral("@x"),
                          QStringLiteral("@l")};
    for (const TLogArgument& argument : arguments_) {
        // The four reserved names are in the set from the start, so an argument called "@t" cannot
        // replace the event's own time.
        if (written.contains(argument.Name))
            continue;
        written.insert(argument.Name);
        out += QLatin1Char(',');
        CompactJson::appendString(out, argument.Name);
        out += QLatin1Char(':');
        CompactJson::appendValue(out, argument.Value.json());
    }
    out += QLatin1Char('}');
    return out;
}

QString TLogEntry::FormatTemplate() const
{
    // Shifts the clock reading itself and keeps the value marked as UTC, so the offset is appended
    // by hand: 12:00 UTC with 3600 seconds becomes 13:00 followed by "+01:00".
    const QDateTime local = timestamp_.addSecs(localOffsetSeconds_);
    QString out =
        local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + offsetText(localOffsetSeconds_);
    out += QLatin1Char(' ') + LogLevelCode(level_) + QLatin1Char(' ');

    // Index in the template up to which text has been written or replaced; it only moves forward.
    qsizetype copied = 0;
    for (const TLogArgument& argument : arguments_) {
        if (argument.StartIndex < 0)
            continue;
        const qsizetype start = argument.StartIndex - 1;
        // AddArgument accepts any position, so a hole that overlaps or precedes one already
        // written, or runs past the template's end, is skipped.
        if (start < copied || start + argument.Length > template_.size())
            continue;
        appendOneLine(out, QStringView(template_).mid(copied, start - copied));
        // Values appear in JSON form here too, so texts carry quotation marks and their line
        // breaks are already escaped.
        CompactJson::appendValue(out, argument.Value.json());
        copied = start + argument.Length;
    }
    // Writes what follows the last replaced hole, or the whole template when no hole was bound.
    appendOneLine(out, QStringView(template_).mid(copied));

    if (!exception_.isEmpty()) {
        out += QLatin1String(" (");
        appendOneLine(out, exception_);
        out += QLatin1Char(')');
    }
    return out;
}
