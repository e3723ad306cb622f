/*
 * Writes JSON text by appending to a string the caller owns, so nested values need no temporary
 * result of their own. appendValue picks the form by the value's type and calls itself for array
 * items and object members; strings and member names go through appendString, which does the
 * escaping. Text held as UTF-8 in the JSON value is first turned into UTF-16, because the escapes
 * are made per UTF-16 unit.
 */
#include "frame/log/CompactJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace CompactJson {

namespace {

void appendUnicodeEscape(QString& out, char16_t unit)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(unit >> shift) & 0xf]);
}

QString utf16(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

void appendString(QString& out, QStringView text)
{
    out += QLatin1Char('"');
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        default:
            if (unit < 32 || unit > 126)
                appendUnicodeEscape(out, unit);
            else
                out += character;
        }
    }
    out += QLatin1Char('"');
}

void appendValue(QString& out, const TJsonValue& value)
{
    switch (value.type()) {
    case TJsonValue::value_t::boolean:
        out += value.get<bool>() ? QLatin1String("true") : QLatin1String("false");
        break;
    case TJsonValue::value_t::number_integer:
        out += QString::number(value.get<std::int64_t>());
        break;
    // Kept apart from the signed case, since a value above the signed 64-bit maximum would come
    // out negative there.
    case TJsonValue::value_t::number_unsigned:
        out += QString::number(value.get<std::uint64_t>());
        break;
    case TJsonValue::value_t::number_float:
        // The library's shortest form that reads back exactly; no JSON form exists for NaN or infinity.
        if (std::isfinite(value.get<double>()))
            out += QString::fromStdString(value.dump());
        else
            out += QLatin1String("null");
        break;
    case TJsonValue::value_t::string:
        appendString(out, utf16(value.get_ref<const std::string&>()));
        break;
    case TJsonValue::value_t::array: {
        out += QLatin1Char('[');
        // The comma goes before each item but the first, so an empty array is "[]" and no comma
        // trails.
        bool first = true;
        for (const TJsonValue& item : value) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            appendValue(out, item);
        }
        out += QLatin1Char(']');
        break;
    }
    case TJsonValue::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            appendString(out, utf16(it.key()));
            out += QLatin1Char(':');
            appendValue(out, it.value());
        }
        out += QLatin1Char('}');
        break;
    }
    // Binary and discarded values have no JSON form, so they are written as null to keep the
    // surrounding text valid.
    case TJsonValue::value_t::null:
    case TJsonValue::value_t::binary:
    case TJsonValue::value_t::discarded:
        out += QLatin1String("null");
        break;
    }
}

QString quoted(QStringView text)
{
    QString out;
    appendString(out, text);
    return out;
}

} // namespace CompactJson
