/*
 * Splits an unreadable reply in two: the cause's own message goes to the log, while the exception
 * carries a fixed text without it.
 */
#include "paymentservice/PaymentClientBase.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"

namespace paymentservice {

void RaiseUnreadableReply(const std::exception& cause)
{
    Logger().LogWarning(QStringLiteral("A payment service reply could not be read: {Message}"),
                        {TLogValue(QString::fromUtf8(cause.what()))});
    // Throwing on this path is what lets ReadReply end its catch block without returning a value.
    throw Exception(QStringLiteral("Svaret fra api service kan ikke leses"));
}

} // namespace paymentservice
