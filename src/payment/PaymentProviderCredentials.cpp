/*
 * Fetches a payment provider's login from the back office, blocking the caller until a reply or
 * the timeout.
 */
#include "payment/PaymentProviderCredentials.h"

#include "backoffice/client/PaymentProviderClient.h"
#include "frame/Exception.h"

std::optional<PaymentProviderCredentials>
PaymentProviderCredentials::Fetch(const TapiClientSettings& settings, int providerId, int timeoutMs)
{
    auto request = TapiPaymentProviderQueryRequest::Create();
    request->PaymentProviderId = providerId;
    IapiPaymentProviderResponse reply;
    try {
        reply = TapiPaymentProviderClient(settings)
                    .BeginGetCredentials(request)
                    ->WaitForResultWithProcessMessages(timeoutMs);
    } catch (const Exception&) {
        // A failed call is neither logged nor passed on; the caller sees the same empty result as
        // for an unknown provider.
        return std::nullopt;
    }
    // Id 0 marks a reply without a provider.
    if (!reply || reply->PaymentProviderId == 0)
        return std::nullopt;
    return PaymentProviderCredentials{reply->Username.GetValueOrDefault(),
                                      reply->Password.GetValueOrDefault()};
}
