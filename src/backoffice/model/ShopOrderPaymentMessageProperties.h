#pragma once

#include "backoffice/model/ShopOrderPaymentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopOrderPaymentBankInfoDto::Properties()
{
    using M = TapiShopOrderPaymentBankInfoDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("PosPointId", &M::PosPointId),
        ApiProperty("PaymentId", &M::PaymentId),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("CardIssuerId", &M::CardIssuerId),
        ApiProperty("CardData", &M::CardData),
        ApiProperty("Timestamp", &M::Timestamp),
        ApiProperty("LoyaltyInfo", &M::LoyaltyInfo),
        ApiProperty("ReconcileSessionId", &M::ReconcileSessionId),
        ApiProperty("TransactionId", &M::TransactionId),
        ApiProperty("Auth", &M::Auth),
    };
    return properties;
}

inline const auto& TapiShopOrderVippsPaymentDto::Properties()
{
    using M = TapiShopOrderVippsPaymentDto;
    static const auto properties = std::tuple{
        ApiProperty("PaymentId", &M::PaymentId),     ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("PosPointId", &M::PosPointId),   ApiProperty("Reference", &M::Reference),
        ApiProperty("OrderNumber", &M::OrderNumber),
    };
    return properties;
}

inline const auto& TapiShopOrderKlarnaPaymentDto::Properties()
{
    using M = TapiShopOrderKlarnaPaymentDto;
    static const auto properties = std::tuple{
        ApiProperty("PaymentId", &M::PaymentId),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("PosPointId", &M::PosPointId),
        ApiProperty("KlarnaOrderId", &M::KlarnaOrderId),
    };
    return properties;
}

inline const auto& TapiShopOrderSwishPaymentDto::Properties()
{
    using M = TapiShopOrderSwishPaymentDto;
    static const auto properties = std::tuple{
        ApiProperty("PaymentId", &M::PaymentId),     ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("PosPointId", &M::PosPointId),   ApiProperty("Reference", &M::Reference),
        ApiProperty("OrderNumber", &M::OrderNumber),
    };
    return properties;
}

inline const auto& TapiShopOrderPaymentDto::Properties()
{
    using M = TapiShopOrderPaymentDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("PosPointId", &M::PosPointId),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("PaymentOptionId", &M::PaymentOptionId),
        ApiProperty("PaymentOptionName", &M::PaymentOptionName),
        ApiProperty("BasePaymentOptionId", &M::BasePaymentOptionId),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("ExchangeRate", &M::ExchangeRate),
        ApiProperty("CardIssuerId", &M::CardIssuerId),
        ApiProperty("CardIssuerName", &M::CardIssuerName),
        ApiProperty("BankTransactionRef", &M::BankTransactionRef),
        ApiProperty("Info1", &M::Info1),
        ApiProperty("ExternalGiftcardOriginalAmount", &M::ExternalGiftcardOriginalAmount),
        ApiProperty("ExternalGiftcardNumber", &M::ExternalGiftcardNumber),
        ApiProperty("BankInfoCollection", &M::BankInfoCollection),
        ApiProperty("VippsPayment", &M::VippsPayment),
        ApiProperty("KlarnaPayment", &M::KlarnaPayment),
        ApiProperty("SwishPayment", &M::SwishPayment),
        ApiProperty("ShopPaymentSignatureDtos", &M::ShopPaymentSignatureDtos),
        ApiProperty("ShopReimbursementDto", &M::ShopReimbursementDto),
    };
    return properties;
}
