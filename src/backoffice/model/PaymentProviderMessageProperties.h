#pragma once

#include "backoffice/model/PaymentProviderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiPaymentProviderQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiPaymentProviderQueryRequest;
    visit("PaymentProviderId", &M::PaymentProviderId);
}

template <class Visit> void TapiPaymentProviderResponse::VisitProperties(Visit&& visit)
{
    using M = TapiPaymentProviderResponse;
    visit("PaymentProviderInstanceId", &M::PaymentProviderInstanceId);
    visit("Username", &M::Username);
    visit("Password", &M::Password);
    visit("Endpoint", &M::Endpoint);
    visit("PaymentProviderId", &M::PaymentProviderId);
}
