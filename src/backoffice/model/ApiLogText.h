#pragma once

#include "backoffice/model/ApiJson.h"

#include <functional>
#include <memory>

#include <QString>

// Where the rules of the messages write a line for the till's log.
using TapiLogLine = std::function<void(const QString&)>;

// A message as a log line shows it: its compact JSON with the value of every key whose name holds
// "password" or "token" (in any case, at any depth) replaced by "***".
QString ApiLogText(const ApiJsonObject& object);

template <class Message> QString ApiLogText(const std::shared_ptr<Message>& message)
{
    return message ? ApiLogText(*message->Serialize()) : QStringLiteral("(no message)");
}
