#pragma once

#include "backoffice/model/CustomerRecordMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiCustomerAliasDto::Properties()
{
    using M = TapiCustomerAliasDto;
    static const auto properties = std::tuple{
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("Id", &M::Id),
        ApiProperty("CustomerAliasTypeId", &M::CustomerAliasTypeId),
        ApiProperty("UpdatedBy", &M::UpdatedBy),
        ApiProperty("Updated", &M::Updated),
        ApiProperty("Email", &M::Email),
    };
    return properties;
}

inline const auto& TapiCustomerDto::Properties()
{
    using M = TapiCustomerDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("Name", &M::Name),
        ApiProperty("Blocked", &M::Blocked),
        ApiProperty("ProfileId", &M::ProfileId),
        ApiProperty("PriceId", &M::PriceId),
        ApiProperty("TypeId", &M::TypeId),
        ApiProperty("PaymentId", &M::PaymentId),
        ApiProperty("NumberOfCreditDays", &M::NumberOfCreditDays),
        ApiProperty("ShippingId", &M::ShippingId),
        ApiProperty("AddVat", &M::AddVat),
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("MobilePhone", &M::MobilePhone),
        ApiProperty("FaxNumber", &M::FaxNumber),
        ApiProperty("EmailAddress", &M::EmailAddress),
        ApiProperty("VatRegistrationId", &M::VatRegistrationId),
        ApiProperty("OrganizationNumber", &M::OrganizationNumber),
        ApiProperty("PeppolId", &M::PeppolId),
        ApiProperty("VATNo", &M::VATNo),
        ApiProperty("GeoLocation", &M::GeoLocation),
        ApiProperty("WebsiteUrl", &M::WebsiteUrl),
        ApiProperty("BirthDate", &M::BirthDate),
        ApiProperty("PostStreet", &M::PostStreet),
        ApiProperty("AddressInfo", &M::AddressInfo),
        ApiProperty("PostCode", &M::PostCode),
        ApiProperty("PostCity", &M::PostCity),
        ApiProperty("CountryCode", &M::CountryCode),
        ApiProperty("LanguageId", &M::LanguageId),
        ApiProperty("OrganizationStructureId", &M::OrganizationStructureId),
        ApiProperty("IndustryTypeId", &M::IndustryTypeId),
        ApiProperty("InvoiceEmailFormatId", &M::InvoiceEmailFormatId),
        ApiProperty("InvoiceEmailAddress", &M::InvoiceEmailAddress),
        ApiProperty("InvoiceEmailProfileId", &M::InvoiceEmailProfileId),
        ApiProperty("DebtCollectionTypeId", &M::DebtCollectionTypeId),
        ApiProperty("InvoiceReference", &M::InvoiceReference),
        ApiProperty("InsertionDate", &M::InsertionDate),
        ApiProperty("UpdatedDate", &M::UpdatedDate),
        ApiProperty("CustomerAliases", &M::CustomerAliases),
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}
