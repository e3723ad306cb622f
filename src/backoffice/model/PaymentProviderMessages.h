#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "PaymentProvider/GetCredentials": which provider's credentials the till asks for.
struct TapiPaymentProviderQueryRequest final : TapiMessage<TapiPaymentProviderQueryRequest>
{
    int PaymentProviderId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPaymentProviderQueryRequest>;
using IapiPaymentProviderQueryRequest = std::shared_ptr<TapiPaymentProviderQueryRequest>;

// The credentials the back office keeps for one payment provider; 0 as the provider means none.
struct TapiPaymentProviderResponse final : TapiMessage<TapiPaymentProviderResponse>
{
    int PaymentProviderInstanceId = 0;
    TNullable<QString> Username;
    TNullable<QString> Password;
    TNullable<QString> Endpoint;
    int PaymentProviderId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPaymentProviderResponse>;
using IapiPaymentProviderResponse = std::shared_ptr<TapiPaymentProviderResponse>;
