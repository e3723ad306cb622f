/*
 * Turns text, doubles and database values into whole counts, calculates with them and writes them
 * out again. A count is the number times ten to the power of the scale: at scale 6, 12.5 is
 * 12500000. Typed text passes through parseTyped, which follows the locale and refuses surplus
 * decimals; stored text and doubles with a fraction pass through parsePlain, which knows only the
 * point and the exponent and rounds instead. Both hand their digits to compose. Sums and products
 * are formed in Wide and brought back by narrow, which raises rather than wraps.
 */
#include "frame/FixedPoint.h"

#include "frame/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace FixedPoint {

namespace {

// Negated, this is also the lower bound: the lowest qint64 is left out, so any accepted count can
// change sign without overflow.
constexpr qint64 maxValue = std::numeric_limits<qint64>::max();
// Ample for a finite double, whose decimal exponent stays within a few hundred, while it keeps the
// int in parsePlain from overflowing and limits the zeros padded there.
constexpr int maxExponent = 1000;

enum class ParseError
{
    None,
    Invalid,
    TooManyDecimals,
    OutOfRange
};

// The value means something only when error is None. Failure travels as a code so that tryParse
// can answer without an exception.
struct Parsed
{
    qint64 value = 0;
    ParseError error = ParseError::None;
};

enum class ExcessDecimals
{
    Reject,
    RoundHalfAwayFromZero
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Besides the plain space these are the no-break, narrow no-break and thin spaces; they group
// digits in any locale.
bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// The hyphen and the true minus sign U+2212 are taken in any locale. A locale sign of several
// characters never equals the single one compared here.
bool isMinus(QChar c, const QLocale& locale)
{
    return c == u'-' || c == QChar(0x2212) || locale.negativeSign() == QString(c);
}

bool isPlus(QChar c, const QLocale& locale)
{
    return c == u'+' || locale.positiveSign() == QString(c);
}

bool isDecimalSeparator(QChar c, const QLocale& locale)
{
    return c == u'.' || c == u',' || locale.decimalPoint() == QString(c);
}

// A point or comma that is the locale's group separator groups digits only when the locale's decimal
// separator follows later in the text ("1,234.50" in English); alone it is a decimal separator ("12,50").
bool isGroupSeparator(QChar c, const QLocale& locale, bool localeDecimalFollows)
{
    if (isBlank(c))
        return true;
    if (locale.groupSeparator() != QString(c))
        return false;
    // An apostrophe always groups where the locale uses it. A comma in English needs the later
    // point, so "1,234" alone reads as 1.234.
    return !isDecimalSeparator(c, locale) || localeDecimalFollows;
}

// Builds the count from its digits; leading zeros of the whole part and trailing zeros of the fraction
// never count against the limits.
Parsed compose(bool negative, QStringView wholeDigits, QStringView fractionDigits, int scale,
               ExcessDecimals excess)
{
    while (!wholeDigits.isEmpty() && wholeDigits.front() == u'0')
        wholeDigits = wholeDigits.mid(1);
    // The largest qint64 has 19 digits, so a longer whole part cannot fit at any scale; the limit
    // also bounds how far the Wide below can grow.
    if (wholeDigits.size() > 19)
        return {0, ParseError::OutOfRange};

    Wide value = 0;
    for (QChar digit : wholeDigits)
        value = value * 10 + (digit.unicode() - u'0');
    // Missing decimals count as zeros: "12.5" at scale 6 continues 12 with 5, 0, 0, 0, 0, 0 and
    // gives 12500000.
    for (int i = 0; i < scale; ++i)
        value = value * 10 + (i < fractionDigits.size() ? fractionDigits[i].unicode() - u'0' : 0);

    const QStringView dropped = fractionDigits.size() > scale ? fractionDigits.mid(scale) : QStringView();
    const bool droppedNonZero =
        std::any_of(dropped.begin(), dropped.end(), [](QChar digit) { return digit != u'0'; });
    if (droppedNonZero) {
        if (excess == ExcessDecimals::Reject)
            return {0, ParseError::TooManyDecimals};
        // The sign is applied last, so adding 1 moves away from zero on both sides, and the first
        // dropped digit alone decides: at scale 2, "-1.005" becomes 100, then 101, then -101.
        if (dropped.front() >= u'5')
            value += 1;
    }
    // Must follow the rounding, which can itself push the count past the limit.
    if (value > maxValue)
        return {0, ParseError::OutOfRange};
    return {qint64(negative ? -value : value), ParseError::None};
}

Parsed parseTyped(const QString& text, const QLocale& locale, int scale)
{
    // Kept in a named variable because rest only views its characters.
    const QString trimmed = text.trimmed();
    QStringView rest(trimmed);
    bool negative = false;
    if (!rest.isEmpty() && (isMinus(rest.front(), locale) || isPlus(rest.front(), locale))) {
        negative = isMinus(rest.front(), locale);
        rest = rest.mid(1);
    }

    QString whole;
    QString fraction;
    bool inFraction = false;
    // Digits since the last separator or the start. In "1 234,5" it is 1 at the space, starts
    // again, and is 3 at the comma, so the grouping holds.
    int groupLength = 0;
    bool grouped = false;
    // -1 when the locale's decimal separator is absent or is also its group separator; then no
    // position lies before it and a point or comma is read as decimal.
    const qsizetype localeDecimalAt =
        locale.groupSeparator() == locale.decimalPoint() ? -1 : rest.lastIndexOf(locale.decimalPoint());
    for (qsizetype at = 0; at < rest.size(); ++at) {
        const QChar c = rest[at];
        if (isAsciiDigit(c)) {
            (inFraction ? fraction : whole).append(c);
            ++groupLength;
        } else if (isGroupSeparator(c, locale, at < localeDecimalAt)) {
            // 1 to 3 digits before the first separator, exactly 3 between separators
            if (inFraction || groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
                return {0, ParseError::Invalid};
            grouped = true;
            groupLength = 0;
        } else if (isDecimalSeparator(c, locale)) {
            if (inFraction || (grouped && groupLength != 3))
                return {0, ParseError::Invalid};
            inFraction = true;
        } else {
            return {0, ParseError::Invalid};
        }
    }
    // One side may be empty, so ",5" and "5," pass, but a lone sign or separator does not.
    if (whole.isEmpty() && fraction.isEmpty())
        return {0, ParseError::Invalid};
    // No separator follows the last group of a whole number, so it is checked here: "1 23" is
    // refused.
    if (grouped && !inFraction && groupLength != 3)
        return {0, ParseError::Invalid};
    return compose(negative, whole, fraction, scale, ExcessDecimals::Reject);
}

Parsed parsePlain(const QString& text, int scale)
{
    const QString trimmed = text.trimmed();
    QStringView rest(trimmed);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }

    qsizetype i = 0;
    QString digits;
    while (i < rest.size() && isAsciiDigit(rest[i]))
        digits.append(rest[i++]);
    // Index in digits where the fraction starts; the point itself is not stored, so an exponent
    // only has to move this index.
    qsizetype point = digits.size();
    if (i < rest.size() && rest[i] == u'.') {
        ++i;
        while (i < rest.size() && isAsciiDigit(rest[i]))
            digits.append(rest[i++]);
    }
    if (digits.isEmpty())
        return {0, ParseError::Invalid};

    if (i < rest.size() && (rest[i] == u'e' || rest[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < rest.size() && (rest[i] == u'-' || rest[i] == u'+'))
            negativeExponent = rest[i++] == u'-';
        int exponent = 0;
        const qsizetype exponentStart = i;
        while (i < rest.size() && isAsciiDigit(rest[i])) {
            exponent = exponent * 10 + (rest[i++].unicode() - u'0');
            if (exponent > maxExponent)
                return {0, ParseError::Invalid};
        }
        if (i == exponentStart)
            return {0, ParseError::Invalid};
        point += negativeExponent ? -exponent : exponent;
    }
    if (i != rest.size())
        return {0, ParseError::Invalid};

    // Pads with zeros until the point lies within the digits: "1.5e-7" has digits "15" and point
    // -6, giving "00000015" with point 0; "1.2e3" gives "1200" with point 4.
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), u'0'));
    }
    return compose(negative, QStringView(digits).left(point), QStringView(digits).mid(point), scale,
                   ExcessDecimals::RoundHalfAwayFromZero);
}

[[noreturn]] void raise(ParseError error, const QString& text, Kind kind)
{
    switch (error) {
    case ParseError::TooManyDecimals:
        throw EConvertError(QStringLiteral("'%1' har flere enn %2 desimaler").arg(text).arg(kind.scale));
    case ParseError::OutOfRange:
        throw EConvertError(QStringLiteral("'%1' er utenfor gyldig område").arg(text));
    case ParseError::Invalid:
    case ParseError::None:
        break;
    }
    // Both texts go in through one arg call, so a "%2" typed by the user is not taken for a
    // placeholder.
    throw EConvertError(QStringLiteral("'%1' er ikke %2").arg(text, QString::fromUtf8(kind.validWhat)));
}

qint64 valueOrRaise(const Parsed& parsed, const QString& text, Kind kind)
{
    if (parsed.error != ParseError::None)
        raise(parsed.error, text, kind);
    return parsed.value;
}

void requireDecimals(int decimals, int scale)
{
    if (decimals < 0 || decimals > scale)
        throw Exception(
            QStringLiteral("Antall desimaler må være mellom 0 og %1, ikke %2").arg(scale).arg(decimals));
}

} // namespace

// Unchecked: 18 is the highest exponent whose power fits a qint64, so the scale must not exceed
// it.
qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

void raiseOutOfRange()
{
    throw Exception(QStringLiteral("Beregningen gir et tall utenfor gyldig område"));
}

qint64 narrow(Wide value)
{
    if (value > maxValue || value < -maxValue)
        raiseOutOfRange();
    return qint64(value);
}

// One operand is widened before the operation; in plain qint64 the overflow would happen before
// narrow could detect it.
qint64 add(qint64 left, qint64 right)
{
    return narrow(Wide(left) + right);
}

qint64 subtract(qint64 left, qint64 right)
{
    return narrow(Wide(left) - right);
}

qint64 multiply(qint64 left, qint64 right)
{
    return narrow(Wide(left) * right);
}

Wide divideRounded(Wide numerator, Wide denominator, RoundingMode mode)
{
    if (denominator == 0)
        throw Exception(QStringLiteral("Deling på null"));
    // With a positive denominator the numerator alone carries the sign, which the choice of
    // direction below relies on.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const Wide quotient = numerator / denominator; // toward zero
    const Wide remainder = numerator % denominator;
    if (remainder == 0)
        return quotient;

    // The sign comes from the numerator because the quotient may be 0: -1/2 has quotient 0 and
    // must go to -1, not 1.
    const Wide away = numerator < 0 ? quotient - 1 : quotient + 1;
    // Compared with the denominator, this finds the half exactly. To even, 5/2 stays at 2 while
    // 7/2 goes from 3 to 4.
    const Wide twiceRemainder = (remainder < 0 ? -remainder : remainder) * 2;
    switch (mode) {
    case RoundingMode::TowardZero:
        return quotient;
    case RoundingMode::AwayFromZero:
        return away;
    case RoundingMode::HalfAwayFromZero:
        return twiceRemainder >= denominator ? away : quotient;
    case RoundingMode::HalfToEven:
        if (twiceRemainder == denominator)
            return quotient % 2 == 0 ? quotient : away;
        return twiceRemainder > denominator ? away : quotient;
    }
    return quotient;
}

// The result keeps its scale: 12345678 at scale 6 to 2 decimals is divided by 10000, rounded to
// 1235 and multiplied back to 12350000. Rounding up near the limit can leave the range, hence
// narrow.
qint64 roundToDecimals(qint64 value, int scale, int decimals, RoundingMode mode)
{
    requireDecimals(decimals, scale);
    const qint64 step = powerOfTen(scale - decimals);
    return narrow(divideRounded(value, step, mode) * step);
}

// 1250 with 2 decimals at scale 6 is 1250 × 10000 = 12500000, that is 12.5.
qint64 fromDecimal(qint64 mantissa, int decimals, int scale)
{
    requireDecimals(decimals, scale);
    return multiply(mantissa, powerOfTen(scale - decimals));
}

qint64 parse(const QString& text, const QLocale& locale, Kind kind)
{
    return valueOrRaise(parseTyped(text, locale, kind.scale), text, kind);
}

std::optional<qint64> tryParse(const QString& text, const QLocale& locale, Kind kind)
{
    const Parsed parsed = parseTyped(text, locale, kind.scale);
    if (parsed.error != ParseError::None)
        return std::nullopt;
    return parsed.value;
}

qint64 parseStored(const QString& text, Kind kind)
{
    return valueOrRaise(parsePlain(text, kind.scale), text, kind);
}

qint64 fromDouble(double value, Kind kind)
{
    // Infinity and NaN have no digits to read and could not be converted to an integer below.
    if (!std::isfinite(value))
        raise(ParseError::Invalid, QString::number(value), kind);
    // A whole number well inside the range, what stored quantities and rates nearly always are, is its own
    // shortest decimal form: no text needed.
    if (std::abs(value) < 1e12 && value == std::trunc(value))
        return multiply(qint64(value), powerOfTen(kind.scale));
    char buffer[64];
    // Writes the shortest text that reads back as the same double, so rounding sees the decimals
    // meant: 1.005, held in binary slightly below that, still becomes 1.01 at scale 2. The text
    // may carry an exponent, which parsePlain reads.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const QString text = QString::fromLatin1(buffer, end - buffer);
    return valueOrRaise(parsePlain(text, kind.scale), text, kind);
}

qint64 fromSqlValue(const QVariant& value, Kind kind)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return parseStored(value.toString(), kind);
    case QMetaType::QByteArray:
        return parseStored(QString::fromLatin1(value.toByteArray()), kind);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), kind);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return multiply(value.toLongLong(), powerOfTen(kind.scale));
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        // Checked before the conversion to qint64, where a larger value would turn negative.
        if (whole > qulonglong(maxValue))
            raise(ParseError::OutOfRange, value.toString(), kind);
        return multiply(qint64(whole), powerOfTen(kind.scale));
    }
    default:
        break;
    }
    throw EConvertError(
        QStringLiteral("Databaseverdien '%1' (%2) er ikke %3")
            .arg(value.toString(), QString::fromLatin1(value.typeName()), QString::fromUtf8(kind.validWhat)));
}

// Written into one string of the right size: exports and reports format millions of amounts.
QString format(qint64 value, int scale, int decimals, const QString& decimalPoint,
               const QString& groupSeparator)
{
    // Rounding comes before the split so that a carry reaches the whole part: 1999999 at scale 6
    // with 2 decimals prints 2.00. The sign is also taken from the rounded value, so a tiny
    // negative amount prints without a minus.
    const qint64 rounded = roundToDecimals(value, scale, decimals, RoundingMode::HalfAwayFromZero);
    const quint64 magnitude = rounded < 0 ? 0 - quint64(rounded) : quint64(rounded);
    const quint64 unit = quint64(powerOfTen(scale));

    char whole[24];
    const auto wholeEnd = std::to_chars(std::begin(whole), std::end(whole), magnitude / unit).ptr;
    const qsizetype wholeDigits = wholeEnd - whole;
    const qsizetype groups = groupSeparator.isEmpty() ? 0 : (wholeDigits - 1) / 3;
    QString text;
    text.reserve(1 + wholeDigits + groups * groupSeparator.size() + decimalPoint.size() + decimals);
    if (rounded < 0)
        text += QLatin1Char('-');
    for (qsizetype i = 0; i < wholeDigits; ++i) {
        // A separator goes in where the digits left are a multiple of three: in 1234567 before the
        // 2 and the 5.
        if (groups > 0 && i > 0 && (wholeDigits - i) % 3 == 0)
            text += groupSeparator;
        text += QLatin1Char(whole[i]);
    }
    if (decimals > 0) {
        char fraction[24];
        const quint64 fractionValue = (magnitude % unit) / quint64(powerOfTen(scale - decimals));
        const auto fractionEnd = std::to_chars(std::begin(fraction), std::end(fraction), fractionValue).ptr;
        text += decimalPoint;
        // The number is written without leading zeros, so they are put back: 1.05 with 2 decimals
        // has fraction value 5 and needs "05".
        for (qsizetype i = fractionEnd - fraction; i < decimals; ++i)
            text += QLatin1Char('0');
        text += QLatin1String(fraction, fractionEnd);
    }
    return text;
}

QString formatShortest(qint64 value, int scale, const QString& decimalPoint)
{
    int decimals = scale;
    // Drops a decimal while the last one kept is zero: 12500000 at scale 6 stops at one decimal
    // and prints 12.5, and 0 ends with none. Only zeros go, so format has nothing to round.
    while (decimals > 0 && value % powerOfTen(scale - decimals + 1) == 0)
        --decimals;
    return format(value, scale, decimals, decimalPoint);
}

} // namespace FixedPoint
