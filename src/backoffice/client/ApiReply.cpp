/*
 * Reads reply bodies as bool, Money or optional text. Each reader tests for an empty body before
 * parsing and for JSON null before using the value, so a missing result never raises as a
 * malformed one.
 */
#include "backoffice/client/ApiReply.h"

#include "backoffice/model/ApiFieldKinds.h"

namespace TapiReplyText {

bool isEmpty(const QByteArray& body)
{
    // Trimming makes a body of nothing but spaces or line breaks count as empty, which keeps it
    // from the parser.
    return body.trimmed().isEmpty();
}

} // namespace TapiReplyText

bool TapiReply<bool>::read(const QByteArray& body)
{
    if (TapiReplyText::isEmpty(body))
        return false;
    const ApiJsonValue value = ApiJsonParser::parse(body);
    if (value.isNull())
        return false;
    // Nothing is converted: a number in place of true or false raises.
    if (value.type() != ApiJsonValue::Type::Boolean)
        throw Exception(QStringLiteral("The reply is not true or false"));
    return value.toBool();
}

Money TapiReply<Money>::read(const QByteArray& body)
{
    if (TapiReplyText::isEmpty(body))
        return Money();
    const ApiJsonValue value = ApiJsonParser::parse(body);
    if (value.isNull())
        return Money();
    if (!value.isNumeric())
        throw Exception(QStringLiteral("The reply is not a number"));
    return TapiFieldKind<Money>::fromJson(value, QStringLiteral("reply"));
}

TNullable<QString> TapiReply<TNullable<QString>>::read(const QByteArray& body)
{
    if (TapiReplyText::isEmpty(body))
        return {};
    const ApiJsonValue value = ApiJsonParser::parse(body);
    if (value.isNull())
        return {};
    return value.text();
}
