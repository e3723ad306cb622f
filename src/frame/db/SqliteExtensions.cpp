/*
 * Gives an SQLite connection its Norwegian, case-insensitive text order and replaces its LIKE,
 * upper() and lower() with versions that follow Unicode. installSqliteTextRules() registers static
 * callbacks, which SQLite then calls with raw text; these turn it into Qt strings and pass it to
 * compareWithoutCase() or likeWithoutCase(). The collation is registered for UTF-16 and for UTF-8,
 * and both forms must give the same order, since an index is stored in that order. Changing the
 * order makes existing indexes on such columns invalid until they are rebuilt.
 */
#include "frame/db/SqliteExtensions.h"

#include <algorithm>
#include <optional>
#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>
#include <sqlite3.h>
#include <string_view>

namespace db {

namespace {

QStringView withoutTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

const QCollator& norwegianCollator()
{
    // A collator is not shared between threads; each connection's thread gets its own.
    thread_local const QCollator collator = [] {
        QCollator made(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

// The text must be fetched before its size, because the first call may convert the value to UTF-16
// and the size refers to that form. QString copies the characters, so the result outlives SQLite's
// buffer.
QString textOf(sqlite3_value* value)
{
    const void* data = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(static_cast<const QChar*>(data), bytes / int(sizeof(QChar)));
}

int collate(void*, int leftBytes, const void* left, int rightBytes, const void* right)
{
    return compareWithoutCase(QStringView(static_cast<const QChar*>(left), leftBytes / int(sizeof(QChar))),
                              QStringView(static_cast<const QChar*>(right), rightBytes / int(sizeof(QChar))));
}

// The key less trailing blanks when it is digits alone.
std::optional<std::string_view> digitKey(int bytes, const void* text)
{
    std::string_view key(static_cast<const char*>(text), std::size_t(bytes));
    while (!key.empty() && key.back() == ' ')
        key.remove_suffix(1);
    // An empty or all-blank key passes this test as well, and so sorts before digits and letters.
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return key;
}

bool startsWithAsciiLetter(int bytes, const void* text)
{
    const char first = bytes > 0 ? *static_cast<const char*>(text) : '\0';
    return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// The database keeps its text as UTF-8. Offered the same rule in UTF-8, SQLite need not turn every key an
// index search passes into UTF-16 first; bar codes of digits alone compare as they are stored, and before
// any key that begins with a letter, as an alias often does.
int collateUtf8(void*, int leftBytes, const void* left, int rightBytes, const void* right)
{
    const std::optional<std::string_view> leftDigits = digitKey(leftBytes, left);
    const std::optional<std::string_view> rightDigits = digitKey(rightBytes, right);
    // Compares character by character, not by numeric value: "10" comes before "9".
    if (leftDigits && rightDigits)
        return leftDigits->compare(*rightDigits);
    if (leftDigits && startsWithAsciiLetter(rightBytes, right))
        return -1;
    if (rightDigits && startsWithAsciiLetter(leftBytes, left))
        return 1;
    return compareWithoutCase(QString::fromUtf8(static_cast<const char*>(left), leftBytes),
                              QString::fromUtf8(static_cast<const char*>(right), rightBytes));
}

// SQLite turns "X LIKE Y" into like(Y, X), so argv[0] is the pattern and argv[1] the text; a third
// argument is the ESCAPE sign.
void like(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    char32_t escape = 0;
    if (argc == 3) {
        // Counted in code points, so a character that takes two UTF-16 units still counts as one.
        const QList<uint> escapeText = textOf(argv[2]).toUcs4();
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText.first();
    }
    sqlite3_result_int(context, likeWithoutCase(textOf(argv[1]), textOf(argv[0]), escape) ? 1 : 0);
}

// The "const&" in the parameter's type picks one overload of toUpper() or toLower(), which also
// exist for temporaries.
template <QString (QString::*Convert)() const&>
void changeCase(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString result = (textOf(argv[0]).*Convert)();
    // The size comes from the result, as a change of case can alter the length ("ß" becomes "SS").
    // SQLITE_TRANSIENT makes SQLite copy the text before the local string goes away.
    sqlite3_result_text16(context, result.utf16(), int(result.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// Matches "abcbd" against "a%bd" so: "%" is noted at text position 1, "b" fits there but "d" does
// not fit "c"; the search returns to just after "%" and tries positions 2 and 3, where "bd" fits
// to the end.
bool matchFrom(const QList<uint>& text, qsizetype t, const QList<uint>& pattern, qsizetype p, char32_t escape)
{
    // Classic wildcard matching with one back-track point for the last "%".
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const uint c = pattern.at(p);
            // The sign after the escape must match literally; if it does not, control falls to the
            // back-track below. An escape at the very end of the pattern is treated like an
            // ordinary sign.
            if (escape != 0 && c == escape && p + 1 < pattern.size()) {
                if (pattern.at(p + 1) == text.at(t)) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == '%') {
                starPattern = p++;
                starText = t;
                continue;
            } else if (c == '_' || c == text.at(t)) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starPattern < 0)
            return false;
        // Lets the last "%" take one more character and tries the rest of the pattern again.
        // Earlier "%" signs need no return, since the latest one can absorb whatever they would
        // have.
        p = starPattern + 1;
        t = ++starText;
    }
    // Remaining "%" signs match the empty text; anything else left in the pattern means no match.
    while (p < pattern.size() && pattern.at(p) == '%')
        ++p;
    return p == pattern.size();
}

bool onlyDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool startsWithAsciiLetter(QStringView text)
{
    const char16_t first = text.isEmpty() ? u'\0' : text.front().unicode();
    return (first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z');
}

} // namespace

int compareWithoutCase(QStringView left, QStringView right)
{
    // Product numbers and bar codes are mostly digits alone, which have no case and which the Norwegian
    // order sorts as their code points, and before every letter; an index search then compares them
    // without copies or the collator.
    const QStringView trimmedLeft = withoutTrailingBlanks(left);
    // Trailing blanks do not count, so "AB " equals "ab"; leading blanks do.
    const QStringView trimmedRight = withoutTrailingBlanks(right);
    const bool leftDigits = onlyDigits(trimmedLeft);
    const bool rightDigits = onlyDigits(trimmedRight);
    if (leftDigits && rightDigits)
        return trimmedLeft.compare(trimmedRight);
    if (leftDigits && startsWithAsciiLetter(trimmedRight))
        return -1;
    if (rightDigits && startsWithAsciiLetter(trimmedLeft))
        return 1;
    const QString a = trimmedLeft.toString().toCaseFolded();
    const QString b = trimmedRight.toString().toCaseFolded();
    if (a == b)
        return 0;
    // Both sides are already folded, so the collator decides only the order of texts known to
    // differ.
    const int order = norwegianCollator().compare(a, b);
    if (order != 0)
        return order;
    // The collator may call distinct texts equal; equality must mean the same folded text.
    return a < b ? -1 : 1;
}

// Unlike compareWithoutCase(), this keeps trailing blanks: "AB " does not match the pattern "ab".
bool likeWithoutCase(QStringView text, QStringView pattern, char32_t escape)
{
    const QList<uint> folded = text.toString().toCaseFolded().toUcs4();
    const QList<uint> foldedPattern = pattern.toString().toCaseFolded().toUcs4();
    // The pattern is folded, so the escape sign has to be folded too: an escape "X" would
    // otherwise not be found in a pattern that now holds "x". Zero stands for no escape sign.
    const char32_t foldedEscape =
        escape == 0 ? 0 : QString::fromUcs4(&escape, 1).toCaseFolded().toUcs4().value(0, escape);
    return matchFrom(folded, 0, foldedPattern, 0, foldedEscape);
}

// Has to run on each connection, since SQLite keeps collations and functions per connection. It
// stops at the first failed registration and returns false; those made before it stay in place.
bool installSqliteTextRules(sqlite3* handle)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which SQLite requires
    // of functions used in an index expression.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_collation_v2(handle, "NORWEGIAN_NOCASE", SQLITE_UTF16, nullptr, &collate,
                                          nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_collation_v2(handle, "NORWEGIAN_NOCASE", SQLITE_UTF8, nullptr, &collateUtf8,
                                           nullptr) == SQLITE_OK;
    // The LIKE operator calls the function of this name, with three arguments when ESCAPE is
    // given, so both argument counts have to be replaced.
    ok = ok && sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, &like, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, &like, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(handle, "upper", 1, flags, nullptr, &changeCase<&QString::toUpper>,
                                          nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, &changeCase<&QString::toLower>,
                                          nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok;
}

} // namespace db
