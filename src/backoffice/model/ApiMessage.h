#pragma once

#include "backoffice/model/ApiFieldKinds.h"

#include <memory>
#include <tuple>

// The JSON key of a property: its name with the first character in lower case ("CashPointId" is
// "cashPointId", "VATNo" is "vATNo"), a final underscore dropped ("Type_" is "type").
QString ApiJsonKey(const QString& propertyName);

// One property of a message: its JSON key and the member that holds it.
template <class Message, class Value> struct TapiProperty
{
    QString key;
    Value Message::*member;
};

template <class Message, class Value>
TapiProperty<Message, Value> ApiProperty(const char* name, Value Message::*member)
{
    return {ApiJsonKey(QString::fromLatin1(name)), member};
}

// A property whose key departs from the naming rule.
template <class Message, class Value>
TapiProperty<Message, Value> ApiPropertyWithKey(const char* key, Value Message::*member)
{
    return {QString::fromLatin1(key), member};
}

// The base of every back-office message. A message is a struct of public properties, shared through its
// interface type (std::shared_ptr of the struct, named Iapi...), that lists its properties in declaration
// order in a static Properties():
//
//   struct TapiExampleDto final : TapiMessage<TapiExampleDto>
//   {
//       int Id = 0;
//       TNullable<QString> Name;
//       static const auto& Properties();
//   };
//   extern template class TapiMessage<TapiExampleDto>;
//   using IapiExampleDto = std::shared_ptr<TapiExampleDto>;
//
// with the list in the family's properties header (ExampleMessageProperties.h), which the family's source
// file includes before `template class TapiMessage<TapiExampleDto>;`:
//
//   inline const auto& TapiExampleDto::Properties()
//   {
//       static const auto properties = std::tuple{ApiProperty("Id", &TapiExampleDto::Id),
//                                                 ApiProperty("Name", &TapiExampleDto::Name)};
//       return properties;
//   }
//
// Only the family's source file and the field-list tests include it: the list costs much to compile, and a
// file that only reads or writes a message needs none of it. Serialize and Load then follow the rules of each
// property's kind (ApiFieldKinds.h), in that order.
template <class Derived> class TapiMessage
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

    // A new object with the properties that are written; the message is not changed.
    ApiJsonObjectPtr Serialize() const;

private:
    template <class Value>
    static void readProperty(const ApiJsonObject& object, const TapiProperty<Derived, Value>& property,
                             Derived& message)
    {
        using Kind = TapiFieldKind<Value>;
        const ApiJsonValue* value = object.find(property.key);
        Value& target = message.*property.member;
        if constexpr (Kind::readOnlyWhenPresent) {
            if (value && !value->isNull())
                target = Kind::fromJson(*value, property.key);
        } else {
            target = value ? Kind::fromJson(*value, property.key) : Kind::whenMissing(property.key);
        }
    }

    template <class Value>
    static void writeProperty(ApiJsonObject& object, const TapiProperty<Derived, Value>& property,
                              const Derived& message)
    {
        using Kind = TapiFieldKind<Value>;
        const Value& value = message.*property.member;
        if (Kind::isWritten(value))
            object.add(property.key, Kind::toJson(value));
    }
};

// Defined outside the class so that each message's family compiles them once (extern template beside each
// message, the instantiation in the family's source file) instead of every file that reads or writes it.
template <class Derived> void TapiMessage<Derived>::Load(const ApiJsonValue& value)
{
    if (value.isNull())
        return;
    if (value.type() != ApiJsonValue::Type::Object)
        throw Exception(QStringLiteral("A message must be a JSON object"));
    const ApiJsonObject& object = *value.toObject();
    Derived& self = static_cast<Derived&>(*this);
    std::apply([&](const auto&... property) { (readProperty(object, property, self), ...); },
               Derived::Properties());
}

template <class Derived> ApiJsonObjectPtr TapiMessage<Derived>::Serialize() const
{
    auto object = ApiJsonObject::create();
    const Derived& self = static_cast<const Derived&>(*this);
    std::apply([&](const auto&... property) { (writeProperty(*object, property, self), ...); },
               Derived::Properties());
    return object;
}

// A request body that the back office defines and the till never fills: its operation exists all the same,
// and a caller that needs it brings its own implementation or sends none (an empty body). Tag names it.
template <class Tag> class TapiOpaqueRequest
{
public:
    virtual ~TapiOpaqueRequest() = default;
    virtual ApiJsonObjectPtr Serialize() const = 0;
};
