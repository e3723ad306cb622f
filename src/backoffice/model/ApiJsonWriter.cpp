/*
 * Writes an ApiJsonValue tree as JSON by recursing through its objects and arrays, with all the
 * pieces appended to the one QByteArray that write creates. Numbers are copied from the text they
 * hold, so one read by the parser goes out with the digits it came with. formatDouble stands apart
 * from that path: it makes JSON number text from a double and is not called by the writing itself.
 */
#include "backoffice/model/ApiJsonWriter.h"

#include "frame/Exception.h"

#include <charconv>
#include <cmath>

namespace ApiJsonWriter {

namespace {

// Objects and arrays built by the program are shallow; parsed ones are bounded by the parser.
void appendValue(QByteArray& out, const ApiJsonValue& value);

void appendObject(QByteArray& out, const ApiJsonObject& object)
{
    out += '{';
    bool first = true;
    for (const auto& [name, member] : object.members()) {
        if (!first)
            out += ',';
        first = false;
        appendString(out, name);
        out += ':';
        appendValue(out, member);
    }
    out += '}';
}

void appendArray(QByteArray& out, const ApiJsonArray& array)
{
    out += '[';
    bool first = true;
    for (const ApiJsonValue& item : array.items()) {
        if (!first)
            out += ',';
        first = false;
        appendValue(out, item);
    }
    out += ']';
}

void appendValue(QByteArray& out, const ApiJsonValue& value)
{
    switch (value.type()) {
    case ApiJsonValue::Type::Null:
        out += "null";
        break;
    case ApiJsonValue::Type::Boolean:
        out += value.toBool() ? "true" : "false";
        break;
    case ApiJsonValue::Type::Integer:
    case ApiJsonValue::Type::Number:
        // Copied without quotes or checks, so the text must already be a JSON number with a point.
        out += value.text().toLatin1();
        break;
    case ApiJsonValue::Type::String:
        appendString(out, value.text());
        break;
    case ApiJsonValue::Type::Array:
        // A value of this type may hold no array; it is then written as an empty one instead of
        // being dereferenced.
        if (value.toArray())
            appendArray(out, *value.toArray());
        else
            out += "[]";
        break;
    case ApiJsonValue::Type::Object:
        if (value.toObject())
            appendObject(out, *value.toObject());
        else
            out += "{}";
        break;
    }
}

} // namespace

QByteArray write(const ApiJsonValue& value)
{
    QByteArray out;
    appendValue(out, value);
    return out;
}

QByteArray write(const ApiJsonObject& object)
{
    QByteArray out;
    appendObject(out, object);
    return out;
}

// Works on UTF-16 code units, so a character beyond the basic plane comes out as two escaped
// surrogates, a form JSON allows.
void appendString(QByteArray& out, QStringView text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += '"';
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'"':
            out += "\\\"";
            // Here continue goes on to the next character of the loop, so an escaped one never
            // reaches the plain output below.
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case 8:
            out += "\\b";
            continue;
        case 9:
            out += "\\t";
            continue;
        case 10:
            out += "\\n";
            continue;
        case 12:
            out += "\\f";
            continue;
        case 13:
            out += "\\r";
            continue;
        default:
            break;
        }
        if (unit < 32 || unit > 126) {
            // One digit for each four bits, highest first: the code unit 0xE5 gives 00e5.
            out += "\\u";
            out += hexDigits[(unit >> 12) & 0xF];
            out += hexDigits[(unit >> 8) & 0xF];
            out += hexDigits[(unit >> 4) & 0xF];
            out += hexDigits[unit & 0xF];
        } else {
            out += char(unit);
        }
    }
    out += '"';
}

QString formatDouble(double value)
{
    if (!std::isfinite(value))
        throw Exception(QStringLiteral("A number that is not finite cannot be written as JSON"));
    // Minus zero compares equal as well, so it loses its sign here.
    if (value == 0.0)
        return QStringLiteral("0");

    // d.dddddddddddddde±x: fifteen significant digits, whatever the process locale.
    char buffer[40];
    // Precision 14 counts the digits after the point, which makes fifteen with the leading one.
    // The longest result, with its sign and a three-digit exponent, fits the buffer easily.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    const qsizetype ePos = text.indexOf(QLatin1Char('e'));
    const bool negative = text.startsWith(QLatin1Char('-'));
    // For 12.5 the text is 1.25000000000000e+01: the digits become 125 once the zeros are cut, and
    // the exponent is 1. Only the part before the e is stripped of its minus, so a negative
    // exponent keeps its own.
    QString digits = text.left(ePos).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = text.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString result = negative ? QStringLiteral("-") : QString();
    if (exponent < -5 || exponent >= 15) {
        result += digits.left(1);
        if (digits.size() > 1)
            result += QLatin1Char('.') + digits.mid(1);
        result += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.00015 has the digits 15 and the exponent -4, so three zeros follow the point.
        result += QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // A whole number gets back the zeros that were cut: 1500 has the digits 15 and the
        // exponent 3, so two are added.
        result += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // For 12.5, two digits go before the point and the 5 after it.
        result += digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return result;
}

} // namespace ApiJsonWriter
