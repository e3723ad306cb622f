/*
 * Builds JSON values and finds or replaces the members of an object. Each factory sets the type
 * and the fields that go with it and leaves the rest at their defaults, so a caller checks the
 * type before using a getter. A number carries its text beside its binary value: integer() and
 * number() make that text themselves, while integerText() and numberText() take it from the
 * caller.
 */
#include "backoffice/model/ApiJson.h"

#include "backoffice/model/ApiJsonWriter.h"

ApiJsonValue ApiJsonValue::boolean(bool value)
{
    ApiJsonValue result;
    result.type_ = Type::Boolean;
    result.boolean_ = value;
    return result;
}

ApiJsonValue ApiJsonValue::integer(qint64 value)
{
    return integerText(QString::number(value), value, double(value));
}

// The three arguments are stored without being compared, so the caller must make them describe the
// same number.
ApiJsonValue ApiJsonValue::integerText(QString digits, qint64 lowBits, double value)
{
    ApiJsonValue result;
    result.type_ = Type::Integer;
    result.integer_ = lowBits;
    result.number_ = value;
    result.text_ = std::move(digits);
    return result;
}

ApiJsonValue ApiJsonValue::number(double value)
{
    return numberText(ApiJsonWriter::formatDouble(value), value);
}

ApiJsonValue ApiJsonValue::numberText(QString digits, double value)
{
    ApiJsonValue result;
    result.type_ = Type::Number;
    result.number_ = value;
    result.text_ = std::move(digits);
    return result;
}

ApiJsonValue ApiJsonValue::string(QString text)
{
    ApiJsonValue result;
    result.type_ = Type::String;
    result.text_ = std::move(text);
    return result;
}

ApiJsonValue ApiJsonValue::array(ApiJsonArrayPtr items)
{
    ApiJsonValue result;
    result.type_ = Type::Array;
    // A null pointer becomes an empty array, so readers can follow toArray() once the type is
    // known to be Array.
    result.array_ = items ? std::move(items) : ApiJsonArray::create();
    return result;
}

ApiJsonValue ApiJsonValue::object(ApiJsonObjectPtr members)
{
    ApiJsonValue result;
    result.type_ = Type::Object;
    result.object_ = members ? std::move(members) : ApiJsonObject::create();
    return result;
}

QString ApiJsonValue::text() const
{
    switch (type_) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return boolean_ ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
    case Type::Number:
    case Type::String:
        return text_;
    case Type::Array:
    case Type::Object:
        return QString::fromLatin1(ApiJsonWriter::write(*this));
    }
    return {};
}

void ApiJsonObject::set(const QString& name, ApiJsonValue value)
{
    for (Member& member : members_) {
        if (member.first == name) {
            // The member keeps its place, so the order on the wire does not change.
            member.second = std::move(value);
            return;
        }
    }
    add(name, std::move(value));
}

const ApiJsonValue* ApiJsonObject::find(const QString& name) const
{
    for (const Member& member : members_) {
        if (member.first == name)
            return &member.second;
    }
    return nullptr;
}
