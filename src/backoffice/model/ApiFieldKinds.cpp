#include "backoffice/model/ApiFieldKinds.h"

namespace ApiFieldRules {

void raiseInvalid(const QString& key, const QString& expected)
{
    throw Exception(QStringLiteral("Invalid value for \"%1\": %2").arg(key, expected));
}

void raiseMissing(const QString& key)
{
    throw Exception(QStringLiteral("The value \"%1\" is missing").arg(key));
}

qint32 integerOf(const ApiJsonValue& value)
{
    if (value.type() == ApiJsonValue::Type::Integer)
        return qint32(quint32(quint64(value.toInteger())));
    bool ok = false;
    const int parsed = value.text().toInt(&ok);
    return ok ? parsed : 0;
}

double doubleOf(const ApiJsonValue& value, const QString& key)
{
    if (!value.isNumeric())
        raiseInvalid(key, QStringLiteral("a number was expected"));
    return value.toDouble();
}

bool booleanOf(const ApiJsonValue& value, const QString& key)
{
    if (value.type() != ApiJsonValue::Type::Boolean)
        raiseInvalid(key, QStringLiteral("true or false was expected"));
    return value.toBool();
}

QDateTime dateTimeOf(const ApiJsonValue& value, const QString& key)
{
    const QDateTime moment = ApiDateTime::parse(value.text());
    if (!moment.isValid())
        raiseInvalid(key, QStringLiteral("\"%1\" is not a date and time").arg(value.text()));
    return moment;
}

QString decimalTextOf(const ApiJsonValue& value, const QString& key)
{
    if (!value.isNumeric())
        raiseInvalid(key, QStringLiteral("a number was expected"));
    return value.text();
}

void requireObject(const ApiJsonValue& value, const QString& key)
{
    if (value.type() != ApiJsonValue::Type::Object)
        raiseInvalid(key, QStringLiteral("an object was expected"));
}

void requireArray(const ApiJsonValue& value, const QString& key)
{
    if (value.type() != ApiJsonValue::Type::Array)
        raiseInvalid(key, QStringLiteral("a list was expected"));
}

} // namespace ApiFieldRules
