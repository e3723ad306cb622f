#pragma once

#include "backoffice/model/AddressMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiPostAddress::Properties()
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

inline const auto& TapiAddress::Properties()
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

inline const auto& TapiAddressDto::Properties()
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
