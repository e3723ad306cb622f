/*
 * Checks and converts the JSON values that the field kinds read, and names the place of one that
 * does not fit. Most readers throw on a wrong type, while integerOf returns a substitute and logs
 * it. Both ways get the place from pathOf, which puts the segments of the KeyScope objects alive
 * on this thread before the key.
 */
#include "backoffice/model/ApiFieldKinds.h"

#include "frame/log/Logger.h"

#include <QStringList>

namespace ApiFieldRules {

namespace {

thread_local QStringList openSegments;

} // namespace

KeyScope::KeyScope(const QString& segment)
{
    openSegments.append(segment);
}

// Takes off whichever segment is last, so scopes must end in reverse order on the thread that
// opened them. A local variable does this even when a reader throws.
KeyScope::~KeyScope()
{
    openSegments.removeLast();
}

QString pathOf(const QString& key)
{
    if (openSegments.isEmpty())
        return key;
    return openSegments.join(QLatin1Char('.')) + QLatin1Char('.') + key;
}

void raiseInvalid(const QString& key, const QString& expected)
{
    throw Exception(QStringLiteral("Invalid value for \"%1\": %2").arg(pathOf(key), expected));
}

void raiseMissing(const QString& key)
{
    throw Exception(QStringLiteral("The value \"%1\" is missing").arg(pathOf(key)));
}

void reportLoss(const QString& key, const ApiJsonValue& value, const QString& stored)
{
    Logger().LogWarning(
        QStringLiteral("The back office's {Key} does not fit its kind: {Value} was read as {Stored}"),
        {pathOf(key), value.text(), stored});
}

qint32 integerOf(const ApiJsonValue& value, const QString& key)
{
    // A null counts as 0 without a log entry; further down, its text "null" would be reported as a
    // loss.
    if (value.isNull())
        return 0;
    qint32 read = 0;
    if (value.type() == ApiJsonValue::Type::Integer) {
        read = qint32(quint32(quint64(value.toInteger())));
        // Comparing with the text also catches numbers beyond 64 bits, whose low bits alone could
        // look like a fitting value. 4294967297 is read as 1 and reported.
        if (QString::number(read) == value.text())
            return read;
    } else {
        bool ok = false;
        const int parsed = value.text().toInt(&ok);
        read = ok ? parsed : 0;
    }
    // Every value that was not a JSON integer ends here, so the string "12" is read as 12 and
    // still logged.
    reportLoss(key, value, QString::number(read));
    return read;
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
    // A null has the text "null", which is no date, so it raises here, unlike in integerOf.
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
