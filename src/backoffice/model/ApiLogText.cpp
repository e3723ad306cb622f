/*
 * Makes the log form of a message from a masked copy of its JSON tree, so the message's own tree
 * stays unchanged.
 */
#include "backoffice/model/ApiLogText.h"

#include "backoffice/model/ApiJsonWriter.h"

namespace {

bool isSecretKey(const QString& key)
{
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           key.contains(QLatin1String("token"), Qt::CaseInsensitive);
}

// Declared ahead because maskedObject and masked call each other on the way down.
ApiJsonValue masked(const ApiJsonValue& value);

ApiJsonObjectPtr maskedObject(const ApiJsonObject& object)
{
    auto result = ApiJsonObject::create();
    // A secret key hides its whole value, even an object or array, without looking inside. Null
    // stays null, so the log still shows that no value was set.
    for (const auto& [key, member] : object.members())
        result->add(key, isSecretKey(key) && !member.isNull() ? ApiJsonValue::string(QStringLiteral("***"))
                                                              : masked(member));
    return result;
}

ApiJsonValue masked(const ApiJsonValue& value)
{
    if (value.type() == ApiJsonValue::Type::Object)
        return ApiJsonValue::object(maskedObject(*value.toObject()));
    if (value.type() == ApiJsonValue::Type::Array) {
        auto items = ApiJsonArray::create();
        for (const ApiJsonValue& item : value.toArray()->items())
            items->append(masked(item));
        return ApiJsonValue::array(items);
    }
    return value;
}

} // namespace

QString ApiLogText(const ApiJsonObject& object)
{
    return QString::fromLatin1(ApiJsonWriter::write(*maskedObject(object)));
}
