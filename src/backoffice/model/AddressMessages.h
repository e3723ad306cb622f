#pragma once

#include "backoffice/model/ApiMessage.h"

// A postal place as the back office keeps it.
struct TapiPostAddress final : TapiMessage<TapiPostAddress>
{
    TNullable<QString> Id;
    TNullable<QString> CountryCode;
    TNullable<int> CountyId;
    TNullable<QString> Name;
    bool Closed = false;

    static const auto& Properties()
    {
        using M = TapiPostAddress;
        static const auto properties = std::tuple{
            ApiProperty("Id", &M::Id),
            ApiProperty("CountryCode", &M::CountryCode),
            ApiProperty("CountyId", &M::CountyId),
            ApiProperty("Name", &M::Name),
            ApiProperty("Closed", &M::Closed),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiPostAddress>;
using IapiPostAddress = std::shared_ptr<TapiPostAddress>;

// An address as the back office keeps it; for a pick-up point Address1 holds its name.
struct TapiAddress final : TapiMessage<TapiAddress>
{
    int Id = 0;
    TNullable<QString> Address1;
    TNullable<QString> Address2;
    TNullable<QString> Address3;
    TNullable<QString> Address4;
    TNullable<QString> Address5;
    TNullable<QString> Address6;
    TNullable<QString> Address7;
    TNullable<int> AddressTypeId;
    TNullable<QString> PostAddressId;
    TNullable<QString> CountryCode;
    IapiPostAddress PostAddress;
    bool IsVisitingAddres = false;
    bool IsPostAddress = false;
    bool IsInvoiceAddress = false;

    static const auto& Properties()
    {
        using M = TapiAddress;
        static const auto properties = std::tuple{
            ApiProperty("Id", &M::Id),
            ApiProperty("Address1", &M::Address1),
            ApiProperty("Address2", &M::Address2),
            ApiProperty("Address3", &M::Address3),
            ApiProperty("Address4", &M::Address4),
            ApiProperty("Address5", &M::Address5),
            ApiProperty("Address6", &M::Address6),
            ApiProperty("Address7", &M::Address7),
            ApiProperty("AddressTypeId", &M::AddressTypeId),
            ApiProperty("PostAddressId", &M::PostAddressId),
            ApiProperty("CountryCode", &M::CountryCode),
            ApiProperty("PostAddress", &M::PostAddress),
            ApiProperty("IsVisitingAddres", &M::IsVisitingAddres),
            ApiProperty("IsPostAddress", &M::IsPostAddress),
            ApiProperty("IsInvoiceAddress", &M::IsInvoiceAddress),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiAddress>;
using IapiAddress = std::shared_ptr<TapiAddress>;

// An address as the till sends it, also the address of product orders and delivery candidates.
// AddressType 2 is the delivery address.
struct TapiAddressDto final : TapiMessage<TapiAddressDto>
{
    int Id = 0;
    TNullable<int> AddressType;
    TNullable<QString> Address1;
    TNullable<QString> Address2;
    TNullable<QString> Address3;
    TNullable<QString> Address4;
    TNullable<QString> Address5;
    TNullable<QString> Address6;
    TNullable<QString> PostCode;
    TNullable<QString> PostCity;
    TNullable<QString> CountryCode;

    static const auto& Properties()
    {
        using M = TapiAddressDto;
        static const auto properties = std::tuple{
            ApiProperty("Id", &M::Id),
            ApiProperty("AddressType", &M::AddressType),
            ApiProperty("Address1", &M::Address1),
            ApiProperty("Address2", &M::Address2),
            ApiProperty("Address3", &M::Address3),
            ApiProperty("Address4", &M::Address4),
            ApiProperty("Address5", &M::Address5),
            ApiProperty("Address6", &M::Address6),
            ApiProperty("PostCode", &M::PostCode),
            ApiProperty("PostCity", &M::PostCity),
            ApiProperty("CountryCode", &M::CountryCode),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiAddressDto>;
using IapiAddressDto = std::shared_ptr<TapiAddressDto>;
