/*
 * Turns the text that ReadString gives into integers, booleans, floats, times and dates, and turns
 * integers, booleans and floats back into text for WriteString. The readers ask for an empty
 * default, so a missing key and an unreadable value end at the same place, the caller's default.
 * Nothing is kept between calls.
 */
#include "frame/config/IniAccess.h"

#include <climits>
#include <cmath>
#include <optional>
#include <QLocale>

namespace {
std::optional<int> parseInteger(QString text)
{
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    // toULongLong skips leading blanks and takes a plus sign by itself, so without this test "-+5"
    // or "+ 5" would pass as a number. A bare "$" or "0x" ends here too.
    if (text.isEmpty() || !text.front().isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16 && magnitude <= 0xFFFFFFFFull) {
        // Hexadecimal gives the 32 bits as they stand, as the Windows library does.
        const auto bits = static_cast<quint32>(magnitude);
        // "0xFFFFFFFF" gives -1 and "-$1F" gives -31. More than 32 bits falls through to the range
        // test below, which refuses it.
        return static_cast<qint32>(negative ? 0u - bits : bits);
    }
    const qlonglong value = negative ? -qlonglong(magnitude) : qlonglong(magnitude);
    // The magnitude is tested too because the cast to signed wraps: 18446744073709551615 would
    // arrive as -1. -2147483648 passes, 2147483648 does not.
    if (magnitude > 0x80000000ull || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}
} // namespace

int IniAccess::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    return parseInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

bool IniAccess::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Words are not integers, so "true" gives the default, whatever that is.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniAccess::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    QString text = ReadString(section, key, QString());
    // With both signs, as in "1.234,5", one would have to be a thousands separator, which is not
    // supported.
    if (text.contains(QLatin1Char('.')) && text.contains(QLatin1Char(',')))
        return defaultValue;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

QTime IniAccess::ReadTime(const QString& section, const QString& key, const QTime& defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    for (const auto* format : {"H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return defaultValue;
}

QDate IniAccess::ReadDate(const QString& section, const QString& key, const QDate& defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    for (const auto* format : {"d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return defaultValue;
}

void IniAccess::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniAccess::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniAccess::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}
