#pragma once

#include "backoffice/model/ApiFieldKinds.h"
#include "backoffice/model/ApiMessage.h"

#include <memory>
#include <type_traits>

namespace paymentservice {

// How the payment-service messages read and write a property: as the back-office messages do
// (ApiFieldKinds.h), except that a number that does not fit is an error rather than its low bits: an
// Integer beyond 32 bits, an enumeration ordinal outside 0-255. Ordinals 0-255 past an enumeration's
// last member are kept.
template <class Value, class Enable = void> struct TpaymentFieldKind : TapiFieldKind<Value>
{};

namespace PaymentFieldRules {
qint32 integerOf(const ApiJsonValue& value, const QString& key);
quint8 ordinalOf(const ApiJsonValue& value, const QString& key);
} // namespace PaymentFieldRules

template <> struct TpaymentFieldKind<int> : TapiFieldKind<int>
{
    static int fromJson(const ApiJsonValue& value, const QString& key)
    {
        return PaymentFieldRules::integerOf(value, key);
    }
};

template <> struct TpaymentFieldKind<TNullable<int>> : TapiFieldKind<TNullable<int>>
{
    static TNullable<int> fromJson(const ApiJsonValue& value, const QString& key)
    {
        return TNullable<int>(PaymentFieldRules::integerOf(value, key));
    }
};

template <class Enumeration>
struct TpaymentFieldKind<Enumeration, std::enable_if_t<std::is_enum_v<Enumeration>>>
    : TapiFieldKind<Enumeration>
{
    static Enumeration fromJson(const ApiJsonValue& value, const QString& key)
    {
        return static_cast<Enumeration>(PaymentFieldRules::ordinalOf(value, key));
    }
};

// The base of every payment-service message: a struct of public properties visited in declaration order
// by a static VisitProperties (as TapiMessage in ApiMessage.h), shared as std::shared_ptr (Iapi...).
template <class Derived> class TpaymentMessage
{
public:
    static std::shared_ptr<Derived> Create() { return std::make_shared<Derived>(); }

    // A new message loaded from the value; an error of Load passes through.
    static std::shared_ptr<Derived> Deserialize(const ApiJsonValue& value)
    {
        auto message = Create();
        message->Load(value);
        return message;
    }

    // Fills the properties from a JSON object; a null value changes nothing.
    void Load(const ApiJsonValue& value);
    // A new object with the properties that are written, in their order.
    ApiJsonObjectPtr Serialize() const;

private:
    template <class Value>
    static void readProperty(const ApiJsonObject& object, const QString& key, Value Derived::*member,
                             Derived& message)
    {
        using Kind = TpaymentFieldKind<Value>;
        const ApiJsonValue* value = object.find(key);
        Value& target = message.*member;
        if constexpr (Kind::readOnlyWhenPresent) {
            if (value && !value->isNull())
                target = Kind::fromJson(*value, key);
        } else {
            target = value ? Kind::fromJson(*value, key) : Kind::whenMissing(key);
        }
    }
};

// Defined outside the class so that each family compiles them once (extern template beside each message,
// the instantiation in the family's source file).
template <class Derived> void TpaymentMessage<Derived>::Load(const ApiJsonValue& value)
{
    if (value.isNull())
        return;
    if (value.type() != ApiJsonValue::Type::Object)
        throw Exception(QStringLiteral("A message must be a JSON object"));
    const ApiJsonObject& object = *value.toObject();
    Derived& self = static_cast<Derived&>(*this);
    Derived::VisitProperties([&](const char* name, auto member) {
        readProperty(object, ApiJsonKey(QString::fromLatin1(name)), member, self);
    });
}

template <class Derived> ApiJsonObjectPtr TpaymentMessage<Derived>::Serialize() const
{
    auto object = ApiJsonObject::create();
    const Derived& self = static_cast<const Derived&>(*this);
    Derived::VisitProperties([&](const char* name, auto member) {
        using Kind = TpaymentFieldKind<std::remove_cvref_t<decltype(self.*member)>>;
        const auto& value = self.*member;
        if (Kind::isWritten(value))
            object->add(ApiJsonKey(QString::fromLatin1(name)), Kind::toJson(value));
    });
    return object;
}

} // namespace paymentservice
