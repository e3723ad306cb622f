#pragma once

#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "backoffice/model/ApiMessage.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include <QStringList>

// Helpers of the message tests.
//
// A message's field list as a test compares it with its table: one "key: kind" per property in declaration
// order, with " = value" where a fresh message writes the property (its default, as JSON).
namespace ApiFieldListDetail {

inline QString typeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 ? demangled : type.name());
    std::free(demangled);
    return name;
}

// A message class TapiX is named by its interface IapiX, as the tables do.
inline QString interfaceName(const std::type_info& type)
{
    QString name = typeName(type);
    if (name.startsWith(QLatin1String("Tapi")))
        name[0] = QLatin1Char('I');
    return name;
}

template <class Value> struct KindName;
template <> struct KindName<int>
{
    static QString get() { return QStringLiteral("integer"); }
};
template <> struct KindName<double>
{
    static QString get() { return QStringLiteral("double"); }
};
template <> struct KindName<bool>
{
    static QString get() { return QStringLiteral("boolean"); }
};
template <> struct KindName<QDateTime>
{
    static QString get() { return QStringLiteral("date-time"); }
};
template <> struct KindName<QString>
{
    static QString get() { return QStringLiteral("string"); }
};
template <> struct KindName<Money>
{
    static QString get() { return QStringLiteral("amount"); }
};
template <> struct KindName<Percent>
{
    static QString get() { return QStringLiteral("percent"); }
};
template <> struct KindName<Quantity>
{
    static QString get() { return QStringLiteral("quantity"); }
};
template <> struct KindName<QByteArray>
{
    static QString get() { return QStringLiteral("bytes"); }
};
template <> struct KindName<ApiJsonObjectPtr>
{
    static QString get() { return QStringLiteral("raw JSON object"); }
};
template <class Plain> struct KindName<TNullable<Plain>>
{
    static QString get() { return QStringLiteral("optional ") + KindName<Plain>::get(); }
};
template <class Message> struct KindName<std::shared_ptr<Message>>
{
    static QString get() { return interfaceName(typeid(Message)); }
};
template <class Element> struct KindName<TapiList<Element>>
{
    static QString get() { return QStringLiteral("list of ") + KindName<Element>::get(); }
};
template <class Value>
requires std::is_enum_v<Value>
struct KindName<Value>
{
    static QString get() { return QStringLiteral("enumeration ") + typeName(typeid(Value)); }
};

} // namespace ApiFieldListDetail

namespace ApiFieldListDetail {

template <class Message, class Value>
QString describe(const TapiProperty<Message, Value>& property, const ApiJsonObject& fresh)
{
    QString field = property.key + QStringLiteral(": ") + KindName<Value>::get();
    if (const ApiJsonValue* written = fresh.find(property.key))
        field += QStringLiteral(" = ") + QString::fromLatin1(ApiJsonWriter::write(*written));
    return field;
}

} // namespace ApiFieldListDetail

template <class Message> QStringList ApiFieldList()
{
    const ApiJsonObjectPtr fresh = Message::Create()->Serialize();
    return std::apply(
        [&](const auto&... property) {
            return QStringList{ApiFieldListDetail::describe(property, *fresh)...};
        },
        Message::Properties());
}

// The compact text that a message writes.
template <class Message> QByteArray ApiWritten(const Message& message)
{
    return ApiJsonWriter::write(*message.Serialize());
}

// A message loaded from a reply text.
template <class Message> std::shared_ptr<Message> ApiLoaded(const QByteArray& reply)
{
    return Message::Deserialize(ApiJsonParser::parse(reply));
}
