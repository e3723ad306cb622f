/*
 * Sends control unit calls as GreenGate requests made with the wrapper's client settings.
 * CheckStatus and SendReceipt each name an action and pass it to the post helper, which starts a
 * request and waits for its reply. The availability calls go straight to the wrapper, so they
 * share its one check and its result.
 */
#include "backoffice/client/ControlUnitApiClient.h"

#include "backoffice/client/ApiReply.h"
#include "backoffice/client/ApiRequestThread.h"
#include "backoffice/client/ApiUrl.h"
#include "backoffice/client/ApiWrapper.h"

namespace {

// POST GreenGate/<action> with a message body, answered by a message.
template <class Request, class Response> class TapiGreenGateThread final : public TapiBaseThread<Response>
{
public:
    TapiGreenGateThread(const TapiClientSettings& settings, QString action, Request request)
        : TapiBaseThread<Response>(settings)
        , fAction(std::move(action))
        , fRequest(std::move(request))
    {}

protected:
    Response ExecuteApiCall(TapiHttpClient& http) override
    {
        // The action completes the path: "CheckStatus" gives GreenGate/CheckStatus. The base is a
        // dependent template, so fSettings is found only through this.
        const TapiUrl url(this->fSettings.BaseUrl, QStringLiteral("GreenGate/") + fAction);
        return ReadApiReply<Response>(http.Post(url, ApiRequestBody(fRequest)));
    }

private:
    const QString fAction;
    const Request fRequest;
};

template <class Request, class Response>
Response post(const TapiClientSettings& settings, const QString& action, const Request& request, int waitMs)
{
    using Thread = TapiGreenGateThread<Request, Response>;
    // The temporary request lives to the end of this statement, so it is destroyed only after the
    // wait has returned or thrown.
    return StartApiRequest<Thread>(settings, action, request)->WaitForResultWithProcessMessages(waitMs);
}

} // namespace

// Keeps a reference only, so the wrapper must outlive this client.
TControlUnitApiClient::TControlUnitApiClient(TapiWrapper& api)
    : api_(api)
{}

bool TControlUnitApiClient::Available() const
{
    return api_.Available();
}

void TControlUnitApiClient::StartCheckAvailable()
{
    api_.StartCheckAvailable();
}

IapiCheckStatusResponse TControlUnitApiClient::CheckStatus(const IapiCheckStatusRequest& request, int waitMs)
{
    return post<IapiCheckStatusRequest, IapiCheckStatusResponse>(
        api_.ClientSettings(), QStringLiteral("CheckStatus"), request, waitMs);
}

IapiSendReceiptResponse TControlUnitApiClient::SendReceipt(const IapiSendReceiptRequest& request, int waitMs)
{
    return post<IapiSendReceiptRequest, IapiSendReceiptResponse>(
        api_.ClientSettings(), QStringLiteral("SendReceipt"), request, waitMs);
}
