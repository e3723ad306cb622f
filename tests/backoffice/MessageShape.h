/*
 * Turns a message class into texts that a table-driven Qt test can compare: its property list and
 * the JSON of a fresh instance. fields() walks Message::Properties(), and field() joins each key
 * with the word that Kind selects at compile time from the property's type. addColumns() has to
 * run before addRow(), and compareRow() fetches the values by the same column names.
 */
#pragma once

#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "backoffice/model/ApiMessage.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include <QStringList>
#include <QTest>

// A message's field list as the tests compare it with the tables the messages are built from: "key kind"
// per property in declaration order, joined by "|", the kinds in the tables' own words ("optional
// string", "list of IapiShopOrderLineDto").
namespace MessageShape {

// Replaces the first four characters of the class name, whatever they are, so it suits only
// classes named Tapi... outside a namespace: TapiShopOrderLineDto becomes IapiShopOrderLineDto.
template <class Message> QString interfaceName()
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(Message).name(), nullptr, nullptr, &status);
    const QString className = QString::fromLatin1(name);
    // The demangler allocates its result with malloc, so it is released with free, once className
    // holds its own copy.
    std::free(name);
    return QStringLiteral("Iapi") + className.mid(4);
}

// Declared without a body, so a property type that has no specialization below stops the build.
template <class Value> struct Kind;
template <> struct Kind<int>
{
    static QString name() { return QStringLiteral("integer"); }
};
template <> struct Kind<double>
{
    static QString name() { return QStringLiteral("double"); }
};
// The three numeric types inherit the word "double", so the field list does not tell them apart
// from each other or from a plain double.
template <> struct Kind<Money> : Kind<double>
{};
template <> struct Kind<Quantity> : Kind<double>
{};
template <> struct Kind<Percent> : Kind<double>
{};
template <> struct Kind<bool>
{
    static QString name() { return QStringLiteral("boolean"); }
};
template <> struct Kind<QString>
{
    static QString name() { return QStringLiteral("string"); }
};
template <> struct Kind<QDateTime>
{
    static QString name() { return QStringLiteral("date-time"); }
};
template <> struct Kind<QByteArray>
{
    static QString name() { return QStringLiteral("bytes"); }
};
template <> struct Kind<ApiJsonObjectPtr>
{
    static QString name() { return QStringLiteral("raw JSON object"); }
};
// Wrappers build their text from the inner type's word: TNullable<QString> gives "optional
// string".
template <class Plain> struct Kind<TNullable<Plain>>
{
    static QString name() { return QStringLiteral("optional ") + Kind<Plain>::name(); }
};
template <class Message> struct Kind<std::shared_ptr<Message>>
{
    static QString name() { return interfaceName<Message>(); }
};
template <class Element> struct Kind<TapiList<Element>>
{
    static QString name() { return QStringLiteral("list of ") + Kind<Element>::name(); }
};

template <class Message, class Value> QString field(const TapiProperty<Message, Value>& property)
{
    return property.key + QLatin1Char(' ') + Kind<Value>::name();
}

template <class Message> QString fields()
{
    QStringList result;
    // The comma fold runs from left to right, which keeps the properties in declaration order.
    std::apply([&](const auto&... property) { ((result << field(property)), ...); }, Message::Properties());
    return result.join(QLatin1Char('|'));
}

// What a message fresh from Create writes.
template <class Message> QByteArray fresh()
{
    return ApiJsonWriter::write(*Message::Create()->Serialize());
}

} // namespace MessageShape

// The rows of a field-list table: each message's fields and fresh text beside the expected ones.
namespace MessageShape {

inline void addColumns()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("expectedFields");
    QTest::addColumn<QByteArray>("fresh");
    QTest::addColumn<QByteArray>("expectedFresh");
}

// Both actual texts are computed while the row is added. The values must follow the order and
// types of addColumns().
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
    // Comparing lists instead of the joined texts lets a failure point to the first differing
    // field. A failed QCOMPARE returns from this function, so the fresh text is then not compared.
    QCOMPARE(fields.split(QLatin1Char('|')), expectedFields.split(QLatin1Char('|')));
    QCOMPARE(fresh, expectedFresh);
}

template <class Message> QByteArray written(const std::shared_ptr<Message>& message)
{
    return ApiJsonWriter::write(*message->Serialize());
}

template <class Message> std::shared_ptr<Message> read(const QByteArray& text)
{
    return Message::Deserialize(ApiJsonParser::parse(text));
}

} // namespace MessageShape
