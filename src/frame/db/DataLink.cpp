/*
 * Turns the text of a data-link file into key/value pairs and back. Reading runs from bytes to
 * text, then to the one init string line, then through parsePairs() into entries_; writing runs
 * the other way through initString() and quoted(), which must stay in step with the parser. The
 * getters look entries_ up anew on every call, so a change by setValue() shows at once. Nothing
 * checks the provider while pairs are parsed: read() does so before it returns, and other links
 * raise when engine() is called.
 */
#include "frame/db/DataLink.h"

#include "frame/Exception.h"
#include "frame/PrivateFile.h"
#include "frame/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace db {

namespace {

const QString kSqliteProvider = QStringLiteral("SQLite");
const QString kPostgresProvider = QStringLiteral("PostgreSQL");

// The first bytes choose the encoding, and the mark itself is cut off before decoding. Bytes
// without a mark are read as UTF-8, which leaves plain ASCII unchanged and puts replacement
// characters where the bytes are not valid UTF-8.
QString decodeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

// The init string of the "[oledb]" section: its first line that is neither blank nor a comment.
QString initStringOf(const QString& text)
{
    bool inSection = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Splitting at the line feed leaves the carriage return of a CR LF file at the end of each
        // line; trimming takes it away.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Set anew at each header, so a line under a later section is not taken for the init
            // string. "[ OLEDB ]" opens the section too.
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("oledb"), Qt::CaseInsensitive) ==
                0;
            continue;
        }
        if (inSection)
            return line;
    }
    // Reached when the section is absent or holds nothing but blanks and comments; read() turns
    // the empty string into an exception.
    return {};
}

// Splits "a=1;b=\"x;y\";c='it''s'" into its pairs; quoted values may hold ";" and doubled quotes.
QList<QPair<QString, QString>> parsePairs(const QString& text)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), at);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at);
        // A piece with no "=" before its ";" is skipped: in "a;b=1" the ";" is at 1 and the "=" at
        // 3, so the scan goes on at 2 and finds key "b". With neither sign left, the remaining
        // text is dropped.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            if (semicolon < 0)
                break;
            at = semicolon + 1;
            continue;
        }
        const QString key = text.mid(at, equals - at).trimmed();
        at = equals + 1;
        // Blanks before an opening quote must go, or the quote would not be seen as the first
        // character and a ";" inside the value would end it.
        while (at < size && text.at(at) == QLatin1Char(' '))
            ++at;
        QString value;
        if (at < size && (text.at(at) == QLatin1Char('"') || text.at(at) == QLatin1Char('\''))) {
            const QChar quote = text.at(at++);
            while (at < size) {
                // Two quotes of the opening kind in a row give one in the value, a single one ends
                // it; the other kind is ordinary text. A value whose quote is never closed runs to
                // the end of the text.
                if (text.at(at) == quote) {
                    if (at + 1 < size && text.at(at + 1) == quote) {
                        value.append(quote);
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                value.append(text.at(at++));
            }
            // Whatever stands between the closing quote and the next ";" is ignored, so "at" lands
            // on the start of the next pair.
            const qsizetype next = text.indexOf(QLatin1Char(';'), at);
            at = next < 0 ? size : next + 1;
        } else {
            const qsizetype next = text.indexOf(QLatin1Char(';'), at);
            value = text.mid(at, (next < 0 ? size : next) - at).trimmed();
            at = next < 0 ? size : next + 1;
        }
        // A pair without a key is dropped, while a repeated key is kept; value() and setValue()
        // then use the first one.
        if (!key.isEmpty())
            pairs.append({key, value});
    }
    return pairs;
}

// The counterpart of parsePairs(). Outer blanks call for quotes because the parser trims unquoted
// values. For example, a;"b" becomes "a;""b""", which parses back to the same text.
QString quoted(const QString& value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
                       !value.contains(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// "host", "host:port", "[v6address]:port".
QPair<QString, QString> splitDataSource(const QString& source)
{
    // "[::1]:5433" has its bracket at 4: the host is "::1", and the rest ":5433" loses its first
    // character to give "5433". "[::1]" alone gives an empty port.
    if (source.startsWith(QLatin1Char('['))) {
        const qsizetype close = source.indexOf(QLatin1Char(']'));
        if (close > 0)
            return {source.mid(1, close - 1), source.mid(close + 1).remove(0, 1)};
    }
    // Only a lone colon parts host from port. A bare v6 address such as "::1" has more, so it is
    // taken whole as the host.
    if (source.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = source.indexOf(QLatin1Char(':'));
        return {source.left(colon).trimmed(), source.mid(colon + 1).trimmed()};
    }
    return {source.trimmed(), QString()};
}

} // namespace

DataLink DataLink::read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw Exception(QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen")
                            .arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QString initString = initStringOf(decodeFile(file.readAll()));
    if (initString.isEmpty())
        throw Exception(QStringLiteral("Filen %1 har ingen koblingsstreng. Sjekk at filen er korrekt")
                            .arg(QDir::toNativeSeparators(path)));
    DataLink link = fromInitString(initString);
    // Called only for its exception: an unknown provider is reported while reading the file, not
    // at the first use of the link.
    link.engine();
    return link;
}

DataLink DataLink::fromInitString(const QString& initString)
{
    DataLink link;
    link.entries_ = parsePairs(initString);
    return link;
}

QString DataLink::findFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling wins over any other. The name serves as a wildcard pattern here, whereas
    // the search below compares it literally.
    const QStringList matches = dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!matches.isEmpty())
        return dir.filePath(matches.first());
    const QStringList anyCase = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : anyCase) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // The path need not exist; given to read(), it raises an exception that names the full path.
    return dir.filePath(name);
}

DataLink DataLink::sqlite(const QString& file)
{
    DataLink link;
    link.setValue(QStringLiteral("Provider"), kSqliteProvider);
    link.setValue(QStringLiteral("Data Source"), file);
    return link;
}

DataLink DataLink::postgres(const QString& host, int port, const QString& database, const QString& user,
                            const QString& password)
{
    DataLink link;
    link.setValue(QStringLiteral("Provider"), kPostgresProvider);
    // A port of 0 or below is left out: host "db1" with port 0 is stored as "db1", for which
    // port() answers 5432, and with port 5433 as "db1:5433".
    link.setValue(QStringLiteral("Data Source"),
                  port > 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host);
    link.setValue(QStringLiteral("Initial Catalog"), database);
    link.setValue(QStringLiteral("User ID"), user);
    link.setValue(QStringLiteral("Password"), password);
    return link;
}

void DataLink::write(const QString& path) const
{
    // The second line starts with ";", so initStringOf() passes over it and takes the line after.
    // That line holds the password unmasked.
    const QString text =
        QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") + initString() +
        QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE);
    // The encoder writes no mark by default, so it is put in front by hand; decodeFile() needs it
    // to recognise UTF-16.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(encoder(text));
    QString error;
    if (!PrivateFile::write(path, bytes, &error))
        throw Exception(
            QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(QDir::toNativeSeparators(path), error));
}

QString DataLink::initString() const
{
    QStringList parts;
    for (const auto& [key, value] : entries_)
        parts.append(key + QLatin1Char('=') + quoted(value));
    return parts.join(QLatin1Char(';'));
}

QString DataLink::describe() const
{
    // Masks a copy, so the link keeps its password. Every entry with either key is masked, and an
    // empty password gets the same five stars, so the length does not show.
    DataLink masked = *this;
    for (auto& [key, value] : masked.entries_) {
        if (key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0)
            value = QStringLiteral("*****");
    }
    return masked.initString();
}

// An absent key and a key with an empty value look the same to the caller.
QString DataLink::value(const QString& key) const
{
    for (const auto& [name, value] : entries_) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Matches keys as value() does, so the entry changed is the one later read. A key already there
// keeps its spelling and its place in the init string.
void DataLink::setValue(const QString& key, const QString& value)
{
    for (auto& [name, current] : entries_) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            current = value;
            return;
        }
    }
    entries_.append({key, value});
}

Engine DataLink::engine() const
{
    const QString name = provider();
    if (name.compare(kSqliteProvider, Qt::CaseInsensitive) == 0)
        return Engine::SQLite;
    if (name.compare(kPostgresProvider, Qt::CaseInsensitive) == 0)
        return Engine::PostgreSQL;
    // A link without a provider ends here too, with an empty name in the message.
    throw Exception(
        QStringLiteral("Databasetypen \"%1\" støttes ikke. Bruk Provider=SQLite eller Provider=PostgreSQL "
                       "i datalinkfilen")
            .arg(name));
}

QString DataLink::sqliteFile() const
{
    const QString file = value(QStringLiteral("Data Source"));
    // An empty name would otherwise resolve to the program folder itself.
    if (file.isEmpty())
        return {};
    // Data links written on a Windows till separate folders with backslashes.
    return QDir::cleanPath(QDir(ProgramFolder::path())
                               .absoluteFilePath(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

QString DataLink::host() const
{
    return splitDataSource(value(QStringLiteral("Data Source"))).first;
}

int DataLink::port() const
{
    bool ok = false;
    const int port = splitDataSource(value(QStringLiteral("Data Source"))).second.toInt(&ok);
    // An empty port, text that is not a number, zero and negative numbers all fall back to the
    // default.
    return ok && port > 0 ? port : 5432;
}

QString DataLink::database() const
{
    return value(QStringLiteral("Initial Catalog"));
}

QString DataLink::user() const
{
    return value(QStringLiteral("User ID"));
}

QString DataLink::password() const
{
    return value(QStringLiteral("Password"));
}

// A plain text search that knows nothing of pairs or quotes, so key must carry its own "=" and
// quotes stay in the result. In "Provider=SQLite;Data Source=a.db;X=1" the key "Data Source=" is
// found at 16, the value starts at 28 and ends before the ";" at 32, giving "a.db".
QString GetConnectionStringValue(const QString& key, const QString& connectionString)
{
    const qsizetype at = connectionString.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = connectionString.indexOf(QLatin1Char(';'), start);
    return connectionString.mid(start, end < 0 ? -1 : end - start);
}

} // namespace db
