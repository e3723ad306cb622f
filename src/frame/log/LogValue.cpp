/*
 * Converts C++ and Qt values to the JSON values that log events carry. The constructors wrap one
 * finished JSON value in a shared pointer to const, so copying a TLogValue shares it. Variants and
 * objects are converted by two functions that call each other: an object reads its properties as
 * variants, and a variant holding an object pointer goes back to the object function, with a depth
 * count that ends the recursion.
 */
#include "frame/log/LogValue.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

TLogValue::TLogValue(const TJsonValue& json)
    : json_(std::make_shared<const TJsonValue>(json))
{}

TLogValue::TLogValue(bool flag)
    : TLogValue(TJsonValue(flag))
{}

// A single char is read as Latin-1, unlike the char pointer and std::string constructors, which
// decode UTF-8.
TLogValue::TLogValue(char character)
    : TLogValue(LogJson::fromText(QString(QLatin1Char(character))))
{}

TLogValue::TLogValue(QChar character)
    : TLogValue(LogJson::fromText(QString(character)))
{}

TLogValue::TLogValue(const QString& text)
    : TLogValue(LogJson::fromText(text))
{}

// A null pointer becomes JSON null, which keeps it distinct from an empty text.
TLogValue::TLogValue(const char* text)
    : TLogValue(text ? LogJson::fromText(QString::fromUtf8(text)) : TJsonValue())
{}

TLogValue::TLogValue(const std::string& text)
    : TLogValue(LogJson::fromText(QString::fromStdString(text)))
{}

TLogValue::Json TLogValue::signedJson(qint64 number)
{
    return std::make_shared<const TJsonValue>(number);
}

TLogValue::Json TLogValue::unsignedJson(quint64 number)
{
    return std::make_shared<const TJsonValue>(number);
}

TLogValue::Json TLogValue::numberJson(double number)
{
    return std::make_shared<const TJsonValue>(number);
}

namespace LogJson {

namespace {

// Deep enough for a message object holding a few others; guards against cycles.
constexpr int maxObjectDepth = 4;

TJsonValue fromObjectAtDepth(const QObject* object, int depth);

TJsonValue fromVariantAtDepth(const QVariant& value, int depth)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    const QMetaType type = value.metaType();
    // Checked before the switch because pointers to QObject subclasses have type ids of their own.
    // Only this step raises the depth: lists and maps hold their items by value and cannot contain
    // themselves, so a cycle must pass through an object pointer.
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return fromObjectAtDepth(value.value<QObject*>(), depth + 1);
    switch (type.id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        return fromText(value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray:
        return fromText(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        // Created explicitly as an array, so an empty list is written as [] and not as null.
        TJsonValue array = TJsonValue::array();
        for (const QVariant& item : value.toList())
            array.push_back(fromVariantAtDepth(item, depth));
        return array;
    }
    case QMetaType::QVariantMap: {
        TJsonValue object = TJsonValue::object();
        // A QVariantMap is sorted by key, so the members come out in key order, not in the order
        // they were inserted.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[it.key().toStdString()] = fromVariantAtDepth(it.value(), depth);
        return object;
    }
    default:
        // Other types are logged as text if Qt can convert them to a string, otherwise as null.
        if (value.canConvert<QString>())
            return fromText(value.toString());
        return nullptr;
    }
}

TJsonValue fromObjectAtDepth(const QObject* object, int depth)
{
    // The first object has depth 0, so with a limit of 4 up to five nested levels are written. An
    // object pointing to itself appears five times, and the sixth becomes null.
    if (!object || depth > maxObjectDepth)
        return nullptr;
    TJsonValue result = TJsonValue::object();
    const QMetaObject* meta = object->metaObject();
    // Inherited properties come first in the index, so starting at QObject's count skips
    // objectName but keeps those of the classes in between.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable())
            result[property.name()] = fromVariantAtDepth(property.read(object), depth);
    }
    return result;
}

} // namespace

TJsonValue fromText(const QString& text)
{
    return text.toStdString();
}

TJsonValue fromVariant(const QVariant& value)
{
    return fromVariantAtDepth(value, 0);
}

TJsonValue fromObject(const QObject* object)
{
    return fromObjectAtDepth(object, 0);
}

} // namespace LogJson
