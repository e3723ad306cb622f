#pragma once

#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "frame/Money.h"
#include "frame/Nullable.h"

#include <memory>

#include <QByteArray>

// A reply body as an operation's result. An empty body (or JSON null) is no result: no message, false, 0
// or an empty optional text; it is not an error.
template <class Result> struct TapiReply;

namespace TapiReplyText {
bool isEmpty(const QByteArray& body);
}

template <class Message> struct TapiReply<std::shared_ptr<Message>>
{
    static std::shared_ptr<Message> read(const QByteArray& body)
    {
        if (TapiReplyText::isEmpty(body))
            return nullptr;
        const ApiJsonValue value = ApiJsonParser::parse(body);
        if (value.isNull())
            return nullptr;
        if (value.type() != ApiJsonValue::Type::Object)
            throw Exception(QStringLiteral("The reply is not a JSON object"));
        return Message::Deserialize(value);
    }
};

template <> struct TapiReply<bool>
{
    static bool read(const QByteArray& body);
};

// The back office's amounts, read from the number's digits.
template <> struct TapiReply<Money>
{
    static Money read(const QByteArray& body);
};

template <> struct TapiReply<TNullable<QString>>
{
    static TNullable<QString> read(const QByteArray& body);
};

template <class Result> Result ReadApiReply(const QByteArray& body)
{
    return TapiReply<Result>::read(body);
}

// The compact JSON text of a request message; an unset message gives an empty body.
template <class Message> QByteArray ApiRequestBody(const std::shared_ptr<Message>& message)
{
    return message ? ApiJsonWriter::write(*message->Serialize()) : QByteArray();
}
