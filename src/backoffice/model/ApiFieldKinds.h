#pragma once

#include "backoffice/model/ApiBase64.h"
#include "backoffice/model/ApiDateTime.h"
#include "backoffice/model/ApiJson.h"
#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <memory>
#include <optional>
#include <type_traits>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A list property of a message: no list at all (the key was absent or null), or the list itself, which
// the message owns.
template <class Element> using TapiList = std::optional<QList<Element>>;

// How one kind of property is written and read. The member's C++ type picks the kind:
//   int, double, bool, QDateTime, an enumeration, Money/Quantity/Percent (exact decimals): always written,
//     always read, with whenMissing giving the value of an absent key;
//   TNullable<...>, QByteArray, a child message, TapiList<...>, a raw ApiJsonObjectPtr: written only when
//     they hold something, read only when the key is present and not null.
template <class Value, class Enable = void> struct TapiFieldKind;

namespace ApiFieldRules {

// Where in a reply the value being read stands ("shopOrders[1].orderDate"), for errors and loss notices.
// Each child or list element read adds its segment for as long as the scope lives, on this thread.
class KeyScope
{
public:
    explicit KeyScope(const QString& segment);
    ~KeyScope();
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;
};
QString pathOf(const QString& key);

[[noreturn]] void raiseInvalid(const QString& key, const QString& expected);
// A value read other than it came (a fraction read as 0, the low bits of a large number) goes to the log
// with its place in the reply, so the loss can be seen.
void reportLoss(const QString& key, const ApiJsonValue& value, const QString& stored);
// A JSON integer gives its low 32 bits; anything else is read from its text, 0 when that is no integer.
qint32 integerOf(const ApiJsonValue& value, const QString& key);
double doubleOf(const ApiJsonValue& value, const QString& key);
bool booleanOf(const ApiJsonValue& value, const QString& key);
QDateTime dateTimeOf(const ApiJsonValue& value, const QString& key);
[[noreturn]] void raiseMissing(const QString& key);
// The exact digits of a JSON number for a fixed-point type; raises for other values.
QString decimalTextOf(const ApiJsonValue& value, const QString& key);
void requireObject(const ApiJsonValue& value, const QString& key);
void requireArray(const ApiJsonValue& value, const QString& key);

} // namespace ApiFieldRules

template <> struct TapiFieldKind<int>
{
    static constexpr bool readOnlyWhenPresent = false;
    static bool isWritten(int) { return true; }
    static ApiJsonValue toJson(int value) { return ApiJsonValue::integer(value); }
    static int fromJson(const ApiJsonValue& value, const QString& key)
    {
        return ApiFieldRules::integerOf(value, key);
    }
    static int whenMissing(const QString&) { return 0; }
};

template <> struct TapiFieldKind<double>
{
    static constexpr bool readOnlyWhenPresent = false;
    static bool isWritten(double) { return true; }
    static ApiJsonValue toJson(double value) { return ApiJsonValue::number(value); }
    static double fromJson(const ApiJsonValue& value, const QString& key)
    {
        return ApiFieldRules::doubleOf(value, key);
    }
    static double whenMissing(const QString&) { return 0.0; }
};

template <> struct TapiFieldKind<bool>
{
    static constexpr bool readOnlyWhenPresent = false;
    static bool isWritten(bool) { return true; }
    static ApiJsonValue toJson(bool value) { return ApiJsonValue::boolean(value); }
    static bool fromJson(const ApiJsonValue& value, const QString& key)
    {
        return ApiFieldRules::booleanOf(value, key);
    }
    static bool whenMissing(const QString&) { return false; }
};

template <> struct TapiFieldKind<QDateTime>
{
    static constexpr bool readOnlyWhenPresent = false;
    static bool isWritten(const QDateTime&) { return true; }
    static ApiJsonValue toJson(const QDateTime& value)
    {
        return ApiJsonValue::string(ApiDateTime::format(value));
    }
    static QDateTime fromJson(const ApiJsonValue& value, const QString& key)
    {
        return ApiFieldRules::dateTimeOf(value, key);
    }
    [[noreturn]] static QDateTime whenMissing(const QString& key) { ApiFieldRules::raiseMissing(key); }
};

// Amounts, quantities and percentages: the number's digits both ways, never through a double.
template <class Decimal> struct TapiDecimalKind
{
    static constexpr bool readOnlyWhenPresent = false;
    static bool isWritten(const Decimal&) { return true; }
    static ApiJsonValue toJson(const Decimal& value)
    {
        const QString digits = value.toPlainString();
        return ApiJsonValue::numberText(digits, digits.toDouble());
    }
    static Decimal fromJson(const ApiJsonValue& value, const QString& key)
    {
        const QString digits = ApiFieldRules::decimalTextOf(value, key);
        Decimal read;
        try {
            read = Decimal::fromSqlValue(QVariant(digits));
        } catch (const Exception& e) {
            ApiFieldRules::raiseInvalid(key, e.message());
        }
        // More decimals than the type keeps are rounded away.
        if (read.toPlainString().toDouble() != value.toDouble())
            ApiFieldRules::reportLoss(key, value, read.toPlainString());
        return read;
    }
    static Decimal whenMissing(const QString&) { return Decimal(); }
};
template <> struct TapiFieldKind<Money> : TapiDecimalKind<Money>
{};
template <> struct TapiFieldKind<Quantity> : TapiDecimalKind<Quantity>
{};
template <> struct TapiFieldKind<Percent> : TapiDecimalKind<Percent>
{};

// How many members an enumeration of the messages has; a family that declares one says so beside it, so
// that a value past the last member is noticed in the log.
template <class Enumeration> inline constexpr int TapiEnumerationSize = 256;

// The ordinal as an integer; only its low 8 bits are kept, with no range check.
template <class Enumeration> struct TapiFieldKind<Enumeration, std::enable_if_t<std::is_enum_v<Enumeration>>>
{
    static constexpr bool readOnlyWhenPresent = false;
    static bool isWritten(Enumeration) { return true; }
    static ApiJsonValue toJson(Enumeration value) { return ApiJsonValue::integer(qint64(value)); }
    static Enumeration fromJson(const ApiJsonValue& value, const QString& key)
    {
        const qint32 ordinal = ApiFieldRules::integerOf(value, key);
        const quint8 stored = quint8(ordinal);
        if (stored != ordinal || stored >= TapiEnumerationSize<Enumeration>)
            ApiFieldRules::reportLoss(key, value, QString::number(stored));
        return static_cast<Enumeration>(stored);
    }
    static Enumeration whenMissing(const QString&) { return static_cast<Enumeration>(0); }
};

// Only the element kind of optional strings: a JSON string gives its text, any other value its text form.
template <> struct TapiFieldKind<QString>
{
    static ApiJsonValue toJson(const QString& value) { return ApiJsonValue::string(value); }
    static QString fromJson(const ApiJsonValue& value, const QString&) { return value.text(); }
};

template <class Plain> struct TapiFieldKind<TNullable<Plain>>
{
    static constexpr bool readOnlyWhenPresent = true;
    static bool isWritten(const TNullable<Plain>& value) { return value.HasValue(); }
    // Raises "Invalid operation, TNullable type has no value" for an empty element of a list.
    static ApiJsonValue toJson(const TNullable<Plain>& value)
    {
        return TapiFieldKind<Plain>::toJson(value.GetValue());
    }
    static TNullable<Plain> fromJson(const ApiJsonValue& value, const QString& key)
    {
        return TNullable<Plain>(TapiFieldKind<Plain>::fromJson(value, key));
    }
};

template <> struct TapiFieldKind<QByteArray>
{
    static constexpr bool readOnlyWhenPresent = true;
    static bool isWritten(const QByteArray& value) { return !value.isEmpty(); }
    static ApiJsonValue toJson(const QByteArray& value)
    {
        return ApiJsonValue::string(ApiBase64::encode(value));
    }
    static QByteArray fromJson(const ApiJsonValue& value, const QString&)
    {
        return ApiBase64::decode(value.text());
    }
};

// A free JSON object, shared with whoever else holds it, inserted as it stands.
template <> struct TapiFieldKind<ApiJsonObjectPtr>
{
    static constexpr bool readOnlyWhenPresent = true;
    static bool isWritten(const ApiJsonObjectPtr& value) { return bool(value); }
    static ApiJsonValue toJson(const ApiJsonObjectPtr& value) { return ApiJsonValue::object(value); }
    static ApiJsonObjectPtr fromJson(const ApiJsonValue& value, const QString& key)
    {
        ApiFieldRules::requireObject(value, key);
        return value.toObject();
    }
};

// A child message, shared with whoever else holds it.
template <class Message> struct TapiFieldKind<std::shared_ptr<Message>>
{
    static constexpr bool readOnlyWhenPresent = true;
    static bool isWritten(const std::shared_ptr<Message>& value) { return bool(value); }
    static ApiJsonValue toJson(const std::shared_ptr<Message>& value)
    {
        return value ? ApiJsonValue::object(value->Serialize()) : ApiJsonValue();
    }
    static std::shared_ptr<Message> fromJson(const ApiJsonValue& value, const QString& key)
    {
        ApiFieldRules::requireObject(value, key);
        const ApiFieldRules::KeyScope scope(key);
        return Message::Deserialize(value);
    }
};

// Lists of messages, of integers and of optional strings; null elements are skipped when read.
template <class Element> struct TapiFieldKind<TapiList<Element>>
{
    static constexpr bool readOnlyWhenPresent = true;
    static bool isWritten(const TapiList<Element>& value) { return value.has_value(); }
    static ApiJsonValue toJson(const TapiList<Element>& value)
    {
        auto items = ApiJsonArray::create();
        for (const Element& element : *value)
            items->append(TapiFieldKind<Element>::toJson(element));
        return ApiJsonValue::array(items);
    }
    static TapiList<Element> fromJson(const ApiJsonValue& value, const QString& key)
    {
        ApiFieldRules::requireArray(value, key);
        QList<Element> elements;
        elements.reserve(value.toArray()->size());
        const QList<ApiJsonValue>& items = value.toArray()->items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items[i].isNull())
                elements.append(TapiFieldKind<Element>::fromJson(items[i], elementKey(key, i)));
        }
        return elements;
    }

private:
    static QString elementKey(const QString& key, qsizetype index)
    {
        return key + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    }
};
