#pragma once

#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "backoffice/model/ApiMessage.h"
#include "paymentservice/PaymentClientSettings.h"
#include "paymentservice/PaymentRequestThread.h"

namespace paymentservice {

// The base of the provider clients: each Begin method starts its operation's request with a copy of the
// settings and hands it, running, to the caller. A client holds nothing else.
class TapiBaseClient
{
public:
    explicit TapiBaseClient(const TpaymentClientSettings& settings)
        : fSettings(settings)
    {}

protected:
    template <class Thread, class... Args> std::unique_ptr<Thread> Begin(Args&&... args) const
    {
        return StartPaymentRequest<Thread>(fSettings, std::forward<Args>(args)...);
    }

    const TpaymentClientSettings fSettings;
};

// Logs why a reply body could not be read and raises the till's own text for it.
[[noreturn]] void RaiseUnreadableReply(const std::exception& cause);

// A reply body read into its envelope; an empty body is an empty object.
template <class Reply> Reply ReadReply(const QByteArray& body)
{
    try {
        return Reply::element_type::Deserialize(
            ApiJsonParser::parse(body.isEmpty() ? QByteArray("{}") : body));
    } catch (const std::exception& e) {
        RaiseUnreadableReply(e);
    }
}

// The compact JSON of a request message; nothing without one.
template <class Model> QByteArray RequestBody(const Model& model)
{
    return model ? ApiJsonWriter::write(*model->Serialize()) : QByteArray();
}

} // namespace paymentservice
