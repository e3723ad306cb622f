#pragma once

#include "backoffice/model/VoucherMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiPosVoucherDto::Properties()
{
    using M = TapiPosVoucherDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("PosNumber", &M::PosNumber),
        ApiProperty("InternalCustomerEmployeeId", &M::InternalCustomerEmployeeId),
        ApiProperty("ShopOrderId", &M::ShopOrderId),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("ValidThrough", &M::ValidThrough),
        ApiProperty("PaymentDepartmentId", &M::PaymentDepartmentId),
        ApiProperty("PaymentPosNumber", &M::PaymentPosNumber),
        ApiProperty("PaymentInternalCustomerEmployeeId", &M::PaymentInternalCustomerEmployeeId),
        ApiProperty("ShopOrderPaymentId", &M::ShopOrderPaymentId),
        ApiProperty("SynchonizationDate", &M::SynchonizationDate),
    };
    return properties;
}

inline const auto& TapiPosGiftcardDto::Properties()
{
    using M = TapiPosGiftcardDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("PosNumber", &M::PosNumber),
        ApiProperty("InternalCustomerEmployeeId", &M::InternalCustomerEmployeeId),
        ApiProperty("ShopOrderlineId", &M::ShopOrderlineId),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("ValidThrough", &M::ValidThrough),
        ApiProperty("PaymentDepartmentId", &M::PaymentDepartmentId),
        ApiProperty("PaymentPosNumber", &M::PaymentPosNumber),
        ApiProperty("PaymentInternalCustomerEmployeeId", &M::PaymentInternalCustomerEmployeeId),
        ApiProperty("ShopOrderPaymentId", &M::ShopOrderPaymentId),
        ApiProperty("SynchonizationDate", &M::SynchonizationDate),
        ApiProperty("Password", &M::Password),
        ApiProperty("HasTransactions", &M::HasTransactions),
        ApiProperty("CurrencyId", &M::CurrencyId),
        ApiProperty("CurrencyAmount", &M::CurrencyAmount),
        ApiProperty("ProductOrderLineId", &M::ProductOrderLineId),
        ApiProperty("RecipientName", &M::RecipientName),
        ApiProperty("RecipientEmail", &M::RecipientEmail),
        ApiProperty("SenderName", &M::SenderName),
        ApiProperty("TextOnCard", &M::TextOnCard),
    };
    return properties;
}

inline const auto& TapiPosReasonQueryRequest::Properties()
{
    using M = TapiPosReasonQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("PosReasonTypeIds", &M::PosReasonTypeIds),
        ApiProperty("IsActiveECommerce", &M::IsActiveECommerce),
        ApiProperty("IsActivePos", &M::IsActivePos),
        ApiProperty("IncludeTranslations", &M::IncludeTranslations),
    };
    return properties;
}

inline const auto& TapiPosReasonTranslationDto::Properties()
{
    using M = TapiPosReasonTranslationDto;
    static const auto properties = std::tuple{
        ApiProperty("PosReasonId", &M::PosReasonId),
        ApiProperty("LanguageId", &M::LanguageId),
        ApiProperty("Name", &M::Name),
    };
    return properties;
}

inline const auto& TapiPosReasonDto::Properties()
{
    using M = TapiPosReasonDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("PosReasonTypeId", &M::PosReasonTypeId),
        ApiProperty("Name", &M::Name),
        ApiProperty("IsActivePos", &M::IsActivePos),
        ApiProperty("IsActiveEcommerce", &M::IsActiveEcommerce),
        ApiProperty("Translations", &M::Translations),
    };
    return properties;
}

inline const auto& TapiPosReasonQueryResponse::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Reasons", &TapiPosReasonQueryResponse::Reasons)};
    return properties;
}
