#pragma once

#include "backoffice/model/PaymentProviderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiPaymentProviderQueryRequest::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("PaymentProviderId", &TapiPaymentProviderQueryRequest::PaymentProviderId)};
    return properties;
}

inline const auto& TapiPaymentProviderResponse::Properties()
{
    using M = TapiPaymentProviderResponse;
    static const auto properties = std::tuple{
        ApiProperty("PaymentProviderInstanceId", &M::PaymentProviderInstanceId),
        ApiProperty("Username", &M::Username),
        ApiProperty("Password", &M::Password),
        ApiProperty("Endpoint", &M::Endpoint),
        ApiProperty("PaymentProviderId", &M::PaymentProviderId),
    };
    return properties;
}
