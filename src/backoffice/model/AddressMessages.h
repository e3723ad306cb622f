#pragma once

#include "backoffice/model/ApiMessage.h"

// An address of the back office; type 2 is the address an order is sent to.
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
using IapiAddressDto = std::shared_ptr<TapiAddressDto>;
