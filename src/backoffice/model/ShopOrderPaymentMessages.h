#pragma once

#include "backoffice/model/ShopOrderLinkMessages.h"
#include "backoffice/model/ShopReimbursementMessages.h"

// One bank-terminal transaction of a payment; Timestamp is the terminal's text, not a date-time.
struct TapiShopOrderPaymentBankInfoDto final : TapiMessage<TapiShopOrderPaymentBankInfoDto>
{
    int Id = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    int PaymentId = 0;
    int OrderId = 0;
    int CardIssuerId = 0;
    TNullable<QString> CardData;
    TNullable<QString> Timestamp;
    TNullable<QString> LoyaltyInfo;
    TNullable<QString> ReconcileSessionId;
    TNullable<QString> TransactionId;
    TNullable<QString> Auth;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopOrderPaymentBankInfoDto>;
using IapiShopOrderPaymentBankInfoDto = std::shared_ptr<TapiShopOrderPaymentBankInfoDto>;

// The Vipps part of a payment.
struct TapiShopOrderVippsPaymentDto final : TapiMessage<TapiShopOrderVippsPaymentDto>
{
    int PaymentId = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    TNullable<QString> Reference;
    TNullable<QString> OrderNumber;

    static const auto& Properties()
    {
        using M = TapiShopOrderVippsPaymentDto;
        static const auto properties = std::tuple{
            ApiProperty("PaymentId", &M::PaymentId),     ApiProperty("CustomerId", &M::CustomerId),
            ApiProperty("PosPointId", &M::PosPointId),   ApiProperty("Reference", &M::Reference),
            ApiProperty("OrderNumber", &M::OrderNumber),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShopOrderVippsPaymentDto>;
using IapiShopOrderVippsPaymentDto = std::shared_ptr<TapiShopOrderVippsPaymentDto>;

// The Klarna part of a payment.
struct TapiShopOrderKlarnaPaymentDto final : TapiMessage<TapiShopOrderKlarnaPaymentDto>
{
    int PaymentId = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    TNullable<QString> KlarnaOrderId;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopOrderKlarnaPaymentDto>;
using IapiShopOrderKlarnaPaymentDto = std::shared_ptr<TapiShopOrderKlarnaPaymentDto>;

// The Swish part of a payment.
struct TapiShopOrderSwishPaymentDto final : TapiMessage<TapiShopOrderSwishPaymentDto>
{
    int PaymentId = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    TNullable<QString> Reference;
    TNullable<QString> OrderNumber;

    static const auto& Properties()
    {
        using M = TapiShopOrderSwishPaymentDto;
        static const auto properties = std::tuple{
            ApiProperty("PaymentId", &M::PaymentId),     ApiProperty("CustomerId", &M::CustomerId),
            ApiProperty("PosPointId", &M::PosPointId),   ApiProperty("Reference", &M::Reference),
            ApiProperty("OrderNumber", &M::OrderNumber),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShopOrderSwishPaymentDto>;
using IapiShopOrderSwishPaymentDto = std::shared_ptr<TapiShopOrderSwishPaymentDto>;

// One payment of a receipt. CustomerId is the till's department as an internal customer; a negative Amount is
// value given back to the customer.
struct TapiShopOrderPaymentDto final : TapiMessage<TapiShopOrderPaymentDto>
{
    int Id = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    int OrderId = 0;
    int PaymentOptionId = 0;
    TNullable<QString> PaymentOptionName;
    int BasePaymentOptionId = 0;
    Money Amount;
    TNullable<double> ExchangeRate;
    TNullable<int> CardIssuerId;
    TNullable<QString> CardIssuerName;
    TNullable<QString> BankTransactionRef;
    TNullable<QString> Info1;
    TNullable<Money> ExternalGiftcardOriginalAmount;
    TNullable<QString> ExternalGiftcardNumber;
    TapiList<IapiShopOrderPaymentBankInfoDto> BankInfoCollection;
    IapiShopOrderVippsPaymentDto VippsPayment;
    IapiShopOrderKlarnaPaymentDto KlarnaPayment;
    IapiShopOrderSwishPaymentDto SwishPayment;
    TapiList<IapiShopPaymentSignatureDto> ShopPaymentSignatureDtos;
    IapiShopReimbursementDto ShopReimbursementDto;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopOrderPaymentDto>;
using IapiShopOrderPaymentDto = std::shared_ptr<TapiShopOrderPaymentDto>;
