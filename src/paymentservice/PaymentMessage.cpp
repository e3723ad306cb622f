/*
 * Turns JSON values into the integers and enumeration ordinals of payment messages, raising where
 * a number does not fit. ordinalOf narrows what integerOf gives, and integerOf relies on
 * wholeNumberOf to judge the text. A null value, or text that is no integer, reads as 0.
 */
#include "paymentservice/PaymentMessage.h"

#include <limits>
#include <optional>

#include <QRegularExpression>

namespace paymentservice::PaymentFieldRules {

namespace {

// The value's integer, or none when its text is no decimal integer; raises when it is one beyond 32 bits.
std::optional<qint64> wholeNumberOf(const ApiJsonValue& value, const QString& key)
{
    const QString text = value.text().trimmed();
    static const QRegularExpression digits(QStringLiteral("^[-+]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 read = text.toLongLong(&ok);
    if (!ok || read < std::numeric_limits<qint32>::min() || read > std::numeric_limits<qint32>::max())
        ApiFieldRules::raiseInvalid(key, QStringLiteral("%1 is beyond a 32-bit integer").arg(text));
    return read;
}

} // namespace

qint32 integerOf(const ApiJsonValue& value, const QString& key)
{
    if (value.isNull())
        return 0;
    // "12" and "+12" give 12, "1.5" and "abc" give 0; "3000000000" has raised before value_or is
    // reached.
    return qint32(wholeNumberOf(value, key).value_or(0));
}

quint8 ordinalOf(const ApiJsonValue& value, const QString& key)
{
    const qint32 ordinal = integerOf(value, key);
    // Checked before the cast, which would turn 256 into 0.
    if (ordinal < 0 || ordinal > 255)
        ApiFieldRules::raiseInvalid(key, QStringLiteral("%1 is no enumeration value").arg(ordinal));
    return quint8(ordinal);
}

} // namespace paymentservice::PaymentFieldRules
