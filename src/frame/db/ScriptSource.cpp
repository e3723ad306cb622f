/*
 * Finds upgrade scripts by name and turns their bytes into lines. Both sources keep their scripts
 * under lower-case names and share pick(), which tries the engine's own variant before the common
 * one. The bytes are handed out raw; scriptLines decodes them and splits them afterwards.
 */
#include "frame/db/ScriptSource.h"

#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>

namespace db {

namespace {

QString engineSuffix(Engine engine)
{
    return engine == Engine::PostgreSQL ? QStringLiteral(".pg") : QStringLiteral(".sqlite");
}

// Windows-1252 where it differs from Latin-1 (0x80..0x9F); unassigned bytes keep their Latin-1 value.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte is made unsigned first, since a signed char would turn 0x80 and up negative and miss
// the range test. Byte 0x85 reads table entry 5, while 0xE5 lies outside the table and keeps its
// value.
QString decodeWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text.append(code >= 0x80 && code < 0xA0 ? QChar(kWindows1252High[code - 0x80]) : QChar(code));
    }
    return text;
}

QString decodeScript(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Without a mark the bytes are tried as UTF-8, and a single invalid sequence sends the whole
    // script to Windows-1252. Stateless makes a sequence cut off at the end count as an error too.
    // Converting to QString does the decoding, so hasError() is asked after it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? decodeWindows1252(bytes) : text;
}

std::optional<QByteArray> pick(const QString& name, Engine engine,
                               const std::function<std::optional<QByteArray>(const QString&)>& find)
{
    // For "check_db" on PostgreSQL this tries "check_db.pg", then "check_db". A variant that is
    // found but empty still counts as found.
    const QString key = name.toLower();
    if (auto own = find(key + engineSuffix(engine).toLower()))
        return own;
    return find(key);
}

} // namespace

ResourceScriptSource::ResourceScriptSource()
{
    QDirIterator files(QStringLiteral(":/sql"), {QStringLiteral("*.sql")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        QString name = files.fileName();
        // Drops ".sql" and leaves the engine part, so "check_db.pg.sql" is stored as
        // "check_db.pg", the key pick() asks for.
        name.chop(4);
        pathByLowerName_.insert(name.toLower(), path);
    }
}

std::optional<QByteArray> ResourceScriptSource::script(const QString& name, Engine engine) const
{
    return pick(name, engine, [this](const QString& key) -> std::optional<QByteArray> {
        const auto found = pathByLowerName_.constFind(key);
        if (found == pathByLowerName_.constEnd())
            return std::nullopt;
        QFile file(found.value());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    });
}

MemoryScriptSource& MemoryScriptSource::add(const QString& name, const QByteArray& text)
{
    // Adding a name again, in whatever case, replaces the earlier text.
    textByLowerName_.insert(name.toLower(), text);
    return *this;
}

std::optional<QByteArray> MemoryScriptSource::script(const QString& name, Engine engine) const
{
    return pick(name, engine, [this](const QString& key) -> std::optional<QByteArray> {
        const auto found = textByLowerName_.constFind(key);
        if (found == textByLowerName_.constEnd())
            return std::nullopt;
        return found.value();
    });
}

QStringList scriptLines(const QByteArray& bytes)
{
    QString text = decodeScript(bytes);
    // Done after decoding, so it works on characters. "a\r\nb\n" splits into "a", "b" and an empty
    // string, which is dropped below; empty input ends as an empty list.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break does not start another (empty) line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace db
