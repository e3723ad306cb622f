#pragma once

#include "backoffice/model/ProductOrderDeliveryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiAddDeliveryRequestLine::Properties()
{
    using M = TapiAddDeliveryRequestLine;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderLineId", &M::ProductOrderLineId),
        ApiProperty("DeliveredQuantity", &M::DeliveredQuantity),
    };
    return properties;
}

inline const auto& TapiAddDeliveryRequest::Properties()
{
    using M = TapiAddDeliveryRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("DeliveryDate", &M::DeliveryDate),
        ApiProperty("SignatureJpg", &M::SignatureJpg),
        ApiProperty("DepartmentEmployeeId", &M::DepartmentEmployeeId),
        ApiProperty("Lines", &M::Lines),
    };
    return properties;
}

inline const auto& TapiAddDeliveryResponse::Properties()
{
    using M = TapiAddDeliveryResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("Effected", &M::Effected),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiProductOrderSetDeliveredRequest::Properties()
{
    using M = TapiProductOrderSetDeliveredRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("DepartmentEmployeeId", &M::DepartmentEmployeeId),
    };
    return properties;
}

inline const auto& TapiProductOrderSetDeliveredResponse::Properties()
{
    static const std::tuple<> properties;
    return properties;
}

inline const auto& TapiProductOrderSendMessageResponse::Properties()
{
    static const std::tuple<> properties;
    return properties;
}

inline const auto& TapiProductOrderSetDeliveryCompletedResponse::Properties()
{
    using M = TapiProductOrderSetDeliveryCompletedResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiProductOrderDeliveryCandidate::Properties()
{
    using M = TapiProductOrderDeliveryCandidate;
    static const auto properties = std::tuple{
        ApiProperty("Order", &M::Order),
        ApiProperty("History", &M::History),
        ApiProperty("OrderAddresses", &M::OrderAddresses),
        ApiProperty("OrderDeliveryType", &M::OrderDeliveryType),
        ApiProperty("EmailsSent", &M::EmailsSent),
        ApiProperty("TextsSent", &M::TextsSent),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("OrderStatus", &M::OrderStatus),
        ApiProperty("ParcelCount", &M::ParcelCount),
        ApiProperty("PaymentOptionId", &M::PaymentOptionId),
        ApiProperty("PaymentOptionName", &M::PaymentOptionName),
        ApiProperty("CustomerName", &M::CustomerName),
        ApiProperty("CustomerAddress", &M::CustomerAddress),
        ApiProperty("CustomerPostCode", &M::CustomerPostCode),
        ApiProperty("CustomerPostOffice", &M::CustomerPostOffice),
        ApiProperty("CustomerCountryId", &M::CustomerCountryId),
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("MobilePhone", &M::MobilePhone),
        ApiProperty("Email", &M::Email),
    };
    return properties;
}

inline const auto& TapiProductOrderDeliveryCandidateResponse::Properties()
{
    using M = TapiProductOrderDeliveryCandidateResponse;
    static const auto properties = std::tuple{
        ApiProperty("Candidates", &M::Candidates),
    };
    return properties;
}
