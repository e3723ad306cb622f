/*
 * Turns each back-office operation into a request object that runs on its own thread while the
 * caller waits for the answer. The public methods supply the operation's path and the message;
 * callAndWait starts an OrderServiceCall, whose ExecuteApiCall builds the URL, sends the body and
 * reads the reply. Calls look synchronous, but the event loop runs meanwhile, so other handlers
 * may run before one returns.
 */
#include "sales/ApiOrderService.h"

#include "backoffice/client/ApiReply.h"
#include "backoffice/client/ApiRequestThread.h"
#include "backoffice/client/ApiUrl.h"

namespace {

// One message sent to an operation (POST, or PUT where the operation updates), read back as the reply's
// message.
template <class Reply, class Request> class OrderServiceCall final : public TapiBaseThread<Reply>
{
public:
    // The operation and request are held by the object itself, because the thread uses them after
    // the constructor's arguments are gone.
    OrderServiceCall(const TapiClientSettings& settings, QString operation, Request request, bool put)
        : TapiBaseThread<Reply>(settings)
        , operation_(std::move(operation))
        , request_(std::move(request))
        , put_(put)
    {}

protected:
    Reply ExecuteApiCall(TapiHttpClient& http) override
    {
        const TapiUrl url(this->fSettings.BaseUrl, operation_);
        const QByteArray body = ApiRequestBody(request_);
        return ReadApiReply<Reply>(put_ ? http.Put(url, body) : http.Post(url, body));
    }

private:
    const QString operation_;
    const Request request_;
    const bool put_;
};

// Reply has to be named by the caller, while Request is deduced from the argument. The wait is
// limited by WaitMs, 30000 ms or 30 seconds.
template <class Reply, class Request>
Reply callAndWait(const TapiClientSettings& settings, const QString& operation, Request request,
                  bool put = false)
{
    auto thread =
        StartApiRequest<OrderServiceCall<Reply, Request>>(settings, operation, std::move(request), put);
    return thread->WaitForResultWithProcessMessages(ApiOrderService::WaitMs);
}

} // namespace

IapiProductOrderRelationQueryResponse ApiOrderService::GetRelatedOrders(int productOrderId)
{
    auto request = std::make_shared<TapiProductOrderRelationQueryRequest>();
    request->ProductOrderId = productOrderId;
    // The explicit conversion makes the deduced Request the interface type instead of the shared
    // pointer to the concrete class.
    return callAndWait<IapiProductOrderRelationQueryResponse>(settings_,
                                                              QStringLiteral("ProductOrder/GetRelatedOrders"),
                                                              IapiProductOrderRelationQueryRequest(request));
}

IapiProductOrderQueryResponse ApiOrderService::Query(const IapiProductOrderQueryRequest& request)
{
    return callAndWait<IapiProductOrderQueryResponse>(settings_, QStringLiteral("ProductOrder/Query"),
                                                      request);
}

// The one operation sent with PUT. The order that comes back is discarded.
void ApiOrderService::UpdateFromPOS(const IapiProductOrderDto& order)
{
    callAndWait<IapiProductOrderDto>(settings_, QStringLiteral("ProductOrder/UpdateFromPOS"), order, true);
}

IapiCustomerQueryResponse ApiOrderService::QueryCustomers(const IapiCustomerQueryRequest& request)
{
    return callAndWait<IapiCustomerQueryResponse>(settings_, QStringLiteral("Customer/Query"), request);
}

// Without the wait dialog this is an ordinary call with the WaitMs limit. With it, the thread is
// started here directly, since callAndWait offers only the other way of waiting, and WaitMs is not
// passed on.
IapiProductItemResponseDto ApiOrderService::GetProductItems(const IapiProductItemRequestDto& request)
{
    const QString operation = QStringLiteral("Product/GetProductItems");
    if (!productItemsBehindWaitDialog_)
        return callAndWait<IapiProductItemResponseDto>(settings_, operation, request);
    auto thread = StartApiRequest<OrderServiceCall<IapiProductItemResponseDto, IapiProductItemRequestDto>>(
        settings_, operation, request, false);
    return thread->WaitForResultWithDialog();
}
