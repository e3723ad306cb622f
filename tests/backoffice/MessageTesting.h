#pragma once

#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "backoffice/model/ApiMessage.h"
#include "frame/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include <QHash>
#include <QStringList>
#include <QTest>

// What the message tests compare a message class with: its field list as the tables give it, the text it
// writes, a message read from a text, the rows of field-list tables, and the check against a compact field
// descriptor.
namespace MessageTesting {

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

template <class Message, class Value>
QString describe(const QString& key, Value Message::*, const ApiJsonObject& fresh)
{
    QString field = key + QStringLiteral(": ") + KindName<Value>::get();
    if (const ApiJsonValue* written = fresh.find(key))
        field += QStringLiteral(" = ") + QString::fromLatin1(ApiJsonWriter::write(*written));
    return field;
}

// The compact text that a message writes.
template <class Message> QByteArray written(const Message& message)
{
    return ApiJsonWriter::write(*message.Serialize());
}
template <class Message> QByteArray written(const std::shared_ptr<Message>& message)
{
    return written(*message);
}

// A message read from a reply text.
template <class Message> std::shared_ptr<Message> read(const QByteArray& text)
{
    return Message::Deserialize(ApiJsonParser::parse(text));
}

// One "key: kind" per property in declaration order, with " = value" where a new message writes the
// property (its default, as JSON).
template <class Message> QStringList fieldList()
{
    const ApiJsonObjectPtr fresh = Message::Create()->Serialize();
    QStringList fields;
    Message::VisitKeyedProperties(
        [&](const QString& key, auto member) { fields << describe(key, member, *fresh); });
    return fields;
}

// The same list as one text of "key kind" items joined by "|", without the defaults.
template <class Message> QString fields()
{
    QStringList result;
    for (const QString& field : fieldList<Message>())
        result
            << field.section(QStringLiteral(" = "), 0, 0).replace(QStringLiteral(": "), QStringLiteral(" "));
    return result.join(QLatin1Char('|'));
}

// What a message fresh from Create writes.
template <class Message> QByteArray fresh()
{
    return written(Message::Create());
}

// The rows of a field-list table: each message's fields and fresh text beside the expected ones.
inline void addColumns()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("expectedFields");
    QTest::addColumn<QByteArray>("fresh");
    QTest::addColumn<QByteArray>("expectedFresh");
}

template <class Message> void addRow(const char* name, const char* expectedFields, const char* expectedFresh)
{
    QTest::newRow(name) << fields<Message>() << QString::fromLatin1(expectedFields) << fresh<Message>()
                        << QByteArray(expectedFresh);
}

inline void compareRow()
{
    QFETCH(QString, fields);
    QFETCH(QString, expectedFields);
    QFETCH(QByteArray, fresh);
    QFETCH(QByteArray, expectedFresh);
    QCOMPARE(fields.split(QLatin1Char('|')), expectedFields.split(QLatin1Char('|')));
    QCOMPARE(fresh, expectedFresh);
}

} // namespace MessageTesting

// Checks a message class against its field list, written as "key:kind" items in declaration order:
//   i, n, b, d, e     required integer, number, boolean, date-time, enumeration (written at their zero)
//   i?, n?, b?, s?, d? optional integer, number, boolean, text, date-time
//   i?=N              optional integer that a new message holds as N
//   c:Class, l:Class  child message, list of messages of that class
//   li, ls            list of integers, list of texts
// The check compares a new message with the required keys at their zeros, reads and writes back a sample
// that sets every key (children and list elements as new messages of their class), and reads each key as
// null and as absent.
struct MessageFieldCheckOps
{
    std::function<QByteArray()> created;
    std::function<QByteArray(const QByteArray&)> roundTrip; // raises what Deserialize raises
};
using MessageFieldCheckRegistry = QHash<QString, MessageFieldCheckOps>;

template <class Message>
std::pair<QString, MessageFieldCheckOps> messageFieldCheckEntry(const char* className)
{
    return {QString::fromLatin1(className),
            {[] { return MessageTesting::written(Message::Create()); },
             [](const QByteArray& json) {
                 return MessageTesting::written(MessageTesting::read<Message>(json));
             }}};
}
#define FIELD_CHECK_ENTRY(Class) messageFieldCheckEntry<Class>(#Class)

namespace MessageFieldCheck {

struct Field
{
    QString key;
    QString kind;
    QString className;
};

inline QList<Field> parseFields(const QString& descriptor)
{
    QList<Field> fields;
    for (const QString& item : descriptor.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(QLatin1Char(':'));
        fields.append({parts.value(0), parts.value(1), parts.value(2)});
    }
    return fields;
}

inline bool isRequired(const Field& field)
{
    return field.kind == QLatin1String("i") || field.kind == QLatin1String("n") ||
           field.kind == QLatin1String("b") || field.kind == QLatin1String("d") ||
           field.kind == QLatin1String("e");
}

inline QByteArray zeroOf(const Field& field)
{
    if (field.kind == QLatin1String("b"))
        return "false";
    if (field.kind == QLatin1String("d"))
        return "\"1899-12-30T00:00:00.000\"";
    if (field.kind.startsWith(QLatin1String("i?=")))
        return field.kind.mid(3).toLatin1();
    return "0";
}

inline bool isWrittenWhenNew(const Field& field)
{
    return isRequired(field) || field.kind.startsWith(QLatin1String("i?="));
}

inline QByteArray sampleOf(const MessageFieldCheckRegistry& registry, const Field& field)
{
    const QString& kind = field.kind;
    if (kind == QLatin1String("i") || kind.startsWith(QLatin1String("i?")))
        return "7";
    if (kind.startsWith(QLatin1Char('n')))
        return "12.5";
    if (kind.startsWith(QLatin1Char('b')))
        return "true";
    if (kind == QLatin1String("s?"))
        return "\"t\"";
    if (kind.startsWith(QLatin1Char('d')))
        return "\"2024-03-01T13:45:07.123\"";
    if (kind == QLatin1String("e"))
        return "2";
    if (kind == QLatin1String("li"))
        return "[1,-2]";
    if (kind == QLatin1String("ls"))
        return "[\"a\",\"b\"]";
    if (!registry.contains(field.className))
        return {};
    const QByteArray child = registry.value(field.className).created();
    return kind == QLatin1String("c") ? child : "[" + child + "]";
}

inline QByteArray objectText(const QList<std::pair<QString, QByteArray>>& members)
{
    QByteArray text = "{";
    for (const auto& [key, value] : members) {
        if (text.size() > 1)
            text += ',';
        text += '"' + key.toLatin1() + "\":" + value;
    }
    return text + '}';
}

inline bool raises(const MessageFieldCheckOps& ops, const QByteArray& json)
{
    try {
        ops.roundTrip(json);
        return false;
    } catch (const Exception&) {
        return true;
    }
}

// The sample with one key given another value, or left out when the value is empty.
inline QByteArray sampleWith(const QList<std::pair<QString, QByteArray>>& sample, const QString& key,
                             const QByteArray& value)
{
    QList<std::pair<QString, QByteArray>> members;
    for (const auto& member : sample) {
        if (member.first != key)
            members.append(member);
        else if (!value.isEmpty())
            members.append({key, value});
    }
    return objectText(members);
}

} // namespace MessageFieldCheck

inline void checkMessageFields(const MessageFieldCheckRegistry& registry, const QString& className,
                               const QString& descriptor)
{
    using namespace MessageFieldCheck;
    QVERIFY2(registry.contains(className), qPrintable(className));
    const MessageFieldCheckOps& ops = registry[className];
    const QList<Field> fields = parseFields(descriptor);

    QList<std::pair<QString, QByteArray>> created;
    QList<std::pair<QString, QByteArray>> sample;
    for (const Field& field : fields) {
        if (isWrittenWhenNew(field))
            created.append({field.key, zeroOf(field)});
        const QByteArray value = sampleOf(registry, field);
        QVERIFY2(!value.isEmpty(), qPrintable(QStringLiteral("kind of %1").arg(field.key)));
        sample.append({field.key, value});
    }
    QCOMPARE(ops.created(), objectText(created));
    QCOMPARE(ops.roundTrip(objectText(sample)), objectText(sample));

    for (const Field& field : fields) {
        const QByteArray withNull = sampleWith(sample, field.key, "null");
        const QByteArray absent = sampleWith(sample, field.key, QByteArray());
        const bool nullFails = field.kind == QLatin1String("b") || field.kind == QLatin1String("n") ||
                               field.kind == QLatin1String("d");
        if (nullFails) {
            QVERIFY2(raises(ops, withNull), qPrintable(field.key + QStringLiteral(" null")));
        } else {
            const QByteArray expected =
                isWrittenWhenNew(field) ? sampleWith(sample, field.key, zeroOf(field)) : absent;
            QCOMPARE(ops.roundTrip(withNull), expected);
        }
        if (field.kind == QLatin1String("d"))
            QVERIFY2(raises(ops, absent), qPrintable(field.key + QStringLiteral(" absent")));
        else
            QCOMPARE(ops.roundTrip(absent),
                     isWrittenWhenNew(field) ? sampleWith(sample, field.key, zeroOf(field)) : absent);
        if (field.kind.startsWith(QLatin1Char('l')))
            QCOMPARE(ops.roundTrip(sampleWith(sample, field.key, "[]")), sampleWith(sample, field.key, "[]"));
    }
}
