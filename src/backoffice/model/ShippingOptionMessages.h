#pragma once

#include "backoffice/model/AddressMessages.h"

// The kind of delivery of a shipping option. The back office names no members; hand-out in a shop, whose
// pick-up point is then the shop's internal customer id, is the only one the till acts on.
enum class TapiShippingType : quint8
{
    HandOutInShop = 1
};

// One line of goods to deliver.
struct TapiShippingOptionRequestLineDto final : TapiMessage<TapiShippingOptionRequestLineDto>
{
    TNullable<QString> ProductItemId;
    double OrderCount = 0.0;
    Money PriceIncVat;

    static const auto& Properties()
    {
        using M = TapiShippingOptionRequestLineDto;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemId", &M::ProductItemId),
            ApiProperty("OrderCount", &M::OrderCount),
            ApiProperty("PriceIncVat", &M::PriceIncVat),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShippingOptionRequestLineDto>;
using IapiShippingOptionRequestLineDto = std::shared_ptr<TapiShippingOptionRequestLineDto>;

// The body of "ShippingOptions/GetShippingOptions": where, to whom and what to deliver.
struct TapiShippingOptionRequestDto final : TapiMessage<TapiShippingOptionRequestDto>
{
    IapiAddressDto Address;
    TNullable<QString> DiscountCardId;
    TNullable<QString> CurrencyId;
    TNullable<int> CustomerId;
    TNullable<int> InternalCustomerId;
    TapiList<TNullable<QString>> ShippingOptionIds;
    TapiList<IapiShippingOptionRequestLineDto> ShippingOptionRequestLines;

    static const auto& Properties()
    {
        using M = TapiShippingOptionRequestDto;
        static const auto properties = std::tuple{
            ApiProperty("Address", &M::Address),
            ApiProperty("DiscountCardId", &M::DiscountCardId),
            ApiProperty("CurrencyId", &M::CurrencyId),
            ApiProperty("CustomerId", &M::CustomerId),
            ApiProperty("InternalCustomerId", &M::InternalCustomerId),
            ApiProperty("ShippingOptionIds", &M::ShippingOptionIds),
            ApiProperty("ShippingOptionRequestLines", &M::ShippingOptionRequestLines),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShippingOptionRequestDto>;
using IapiShippingOptionRequestDto = std::shared_ptr<TapiShippingOptionRequestDto>;

// One pick-up point of a shipping option.
struct TapiShippingOptionDropPoint final : TapiMessage<TapiShippingOptionDropPoint>
{
    TNullable<QString> Id;
    TNullable<QString> DepartmentId;
    IapiAddress Address;

    static const auto& Properties()
    {
        using M = TapiShippingOptionDropPoint;
        static const auto properties = std::tuple{
            ApiProperty("Id", &M::Id),
            ApiProperty("DepartmentId", &M::DepartmentId),
            ApiProperty("Address", &M::Address),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShippingOptionDropPoint>;
using IapiShippingOptionDropPoint = std::shared_ptr<TapiShippingOptionDropPoint>;

// One shipping option with its pick-up points.
struct TapiShippingOptionResponseLineDto final : TapiMessage<TapiShippingOptionResponseLineDto>
{
    TNullable<QString> ShippingId;
    TNullable<QString> Name;
    Money PriceIncVat;
    Percent Vat;
    TNullable<QString> ProductItemId;
    TNullable<QString> ExternalId;
    TNullable<QString> Code;
    TapiShippingType ShippingType = TapiShippingType(0);
    TNullable<bool> ValidForInternet;
    TapiList<IapiShippingOptionDropPoint> ShippingOptionDropPoints;

    static const auto& Properties()
    {
        using M = TapiShippingOptionResponseLineDto;
        static const auto properties = std::tuple{
            ApiProperty("ShippingId", &M::ShippingId),
            ApiProperty("Name", &M::Name),
            ApiProperty("PriceIncVat", &M::PriceIncVat),
            ApiProperty("Vat", &M::Vat),
            ApiProperty("ProductItemId", &M::ProductItemId),
            ApiProperty("ExternalId", &M::ExternalId),
            ApiProperty("Code", &M::Code),
            ApiProperty("ShippingType", &M::ShippingType),
            ApiProperty("ValidForInternet", &M::ValidForInternet),
            ApiProperty("ShippingOptionDropPoints", &M::ShippingOptionDropPoints),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShippingOptionResponseLineDto>;
using IapiShippingOptionResponseLineDto = std::shared_ptr<TapiShippingOptionResponseLineDto>;

// The reply of "ShippingOptions/GetShippingOptions".
struct TapiShippingOptionResponseDto final : TapiMessage<TapiShippingOptionResponseDto>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;
    TapiList<IapiShippingOptionResponseLineDto> ShippingOptionResponseLines;

    static const auto& Properties()
    {
        using M = TapiShippingOptionResponseDto;
        static const auto properties = std::tuple{
            ApiProperty("Success", &M::Success),
            ApiProperty("ErrorMessage", &M::ErrorMessage),
            ApiProperty("ShippingOptionResponseLines", &M::ShippingOptionResponseLines),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiShippingOptionResponseDto>;
using IapiShippingOptionResponseDto = std::shared_ptr<TapiShippingOptionResponseDto>;

// Only options marked valid for the internet are offered; an option that does not say is not.
bool IsOfferedShippingOption(const TapiShippingOptionResponseLineDto& option);

// What a failed reply is reported as: the back office's reason, or a text of our own when it gave none.
QString ShippingOptionsFailureText(const TapiShippingOptionResponseDto& response);
