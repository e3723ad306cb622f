#pragma once

#include "backoffice/model/ApiFieldKinds.h"

#include <memory>
#include <QStringList>

// The JSON key of a property: its name with the first character in lower case ("CashPointId" is
// "cashPointId", "VATNo" is "vATNo"), a final underscore dropped ("Type_" is "type").
QString ApiJsonKey(const QString& propertyName);

// The base of every back-office message. A message is a struct of public properties, shared through its
// interface type (std::shared_ptr of the struct, named Iapi...), that visits its properties in declaration
// order in a static VisitProperties, each as its name and member:
//
//   struct TapiExampleDto final : TapiMessage<TapiExampleDto>
//   {
//       int Id = 0;
//       TNullable<QString> Name;
//       template <class Visit> static void VisitProperties(Visit&& visit);
//   };
//   extern template class TapiMessage<TapiExampleDto>;
//   using IapiExampleDto = std::shared_ptr<TapiExampleDto>;
//
// with the list in the family's properties header (ExampleMessageProperties.h), which the family's source
// file includes before `template class TapiMessage<TapiExampleDto>;`:
//
//   template <class Visit> void TapiExampleDto::VisitProperties(Visit&& visit)
//   {
//       visit("Id", &TapiExampleDto::Id);
//       visit("Name", &TapiExampleDto::Name);
//   }
//
// Only the family's source file and the field-list tests include it: a file that only reads or writes a
// message needs none of it. Serialize and Load then follow the rules of each property's kind
// (ApiFieldKinds.h), in that order, under the keys ApiJsonKey makes of the names.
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

    // Calls visit(key, member) for each property in its order, with the property's JSON key.
    template <class Visit> static void VisitKeyedProperties(Visit&& visit)
    {
        const QStringList& keys = PropertyKeys();
        qsizetype index = 0;
        Derived::VisitProperties([&](const char*, auto member) { visit(keys.at(index++), member); });
    }

private:
    static const QStringList& PropertyKeys();

    template <class Value>
    static void readProperty(const ApiJsonObject& object, const QString& key, Value Derived::*member,
                             Derived& message)
    {
        using Kind = TapiFieldKind<Value>;
        const ApiJsonValue* value = object.find(key);
        Value& target = message.*member;
        if constexpr (Kind::readOnlyWhenPresent) {
            if (value && !value->isNull())
                target = Kind::fromJson(*value, key);
        } else {
            target = value ? Kind::fromJson(*value, key) : Kind::whenMissing(key);
        }
    }

    template <class Value>
    static void writeProperty(ApiJsonObject& object, const QString& key, Value Derived::*member,
                              const Derived& message)
    {
        using Kind = TapiFieldKind<Value>;
        const Value& value = message.*member;
        if (Kind::isWritten(value))
            object.add(key, Kind::toJson(value));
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
    VisitKeyedProperties([&](const QString& key, auto member) { readProperty(object, key, member, self); });
}

template <class Derived> ApiJsonObjectPtr TapiMessage<Derived>::Serialize() const
{
    auto object = ApiJsonObject::create();
    const Derived& self = static_cast<const Derived&>(*this);
    VisitKeyedProperties([&](const QString& key, auto member) { writeProperty(*object, key, member, self); });
    return object;
}

template <class Derived> const QStringList& TapiMessage<Derived>::PropertyKeys()
{
    static const QStringList keys = [] {
        QStringList names;
        Derived::VisitProperties(
            [&](const char* name, auto) { names << ApiJsonKey(QString::fromLatin1(name)); });
        return names;
    }();
    return keys;
}

// A request body that the back office defines and the till never fills: its operation exists all the same,
// and a caller that needs it brings its own implementation or sends none (an empty body). Tag names it.
template <class Tag> class TapiOpaqueRequest
{
public:
    virtual ~TapiOpaqueRequest() = default;
    virtual ApiJsonObjectPtr Serialize() const = 0;
};
