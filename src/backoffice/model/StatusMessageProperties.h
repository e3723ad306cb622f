#pragma once

#include "backoffice/model/StatusMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiDepartmentDto::Properties()
{
    using M = TapiDepartmentDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("RegionId", &M::RegionId),
        ApiProperty("Name", &M::Name),
        ApiProperty("PosReceiptName1", &M::PosReceiptName1),
        ApiProperty("PosReceiptName2", &M::PosReceiptName2),
        ApiProperty("PosReceiptName3", &M::PosReceiptName3),
        ApiProperty("PostStreet", &M::PostStreet),
        ApiProperty("AddressInfo", &M::AddressInfo),
        ApiProperty("CountryCode", &M::CountryCode),
        ApiProperty("PostCode", &M::PostCode),
        ApiProperty("PostCity", &M::PostCity),
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("MobilePhoneNumber", &M::MobilePhoneNumber),
        ApiProperty("Email", &M::Email),
        ApiProperty("MapUrl", &M::MapUrl),
        ApiProperty("ShopName", &M::ShopName),
        ApiProperty("StockLevelFactor", &M::StockLevelFactor),
        ApiProperty("ShopType", &M::ShopType),
        ApiProperty("IsFranchise", &M::IsFranchise),
        ApiProperty("CustomerIdForStock", &M::CustomerIdForStock),
        ApiProperty("ActiveForWorkPlan", &M::ActiveForWorkPlan),
        ApiProperty("Timeimporttype", &M::Timeimporttype),
        ApiProperty("PriceCategoryId", &M::PriceCategoryId),
        ApiProperty("PosPriceCategoryId", &M::PosPriceCategoryId),
        ApiProperty("InternetPriceCategoryId", &M::InternetPriceCategoryId),
        ApiProperty("InternetResellerPriceCategoryId", &M::InternetResellerPriceCategoryId),
        ApiProperty("PosCustomerOrderThroughInternetDepartment",
                    &M::PosCustomerOrderThroughInternetDepartment),
    };
    return properties;
}

inline const auto& TapiLumoraSettingsDto::Properties()
{
    using M = TapiLumoraSettingsDto;
    static const auto properties = std::tuple{
        ApiProperty("MainInternalCustomerId", &M::MainInternalCustomerId),
        ApiProperty("PostOrderInternalCustomerId", &M::PostOrderInternalCustomerId),
        ApiProperty("TransitInternalCustomerId", &M::TransitInternalCustomerId),
        ApiProperty("DefectProductsInternalCustomerId", &M::DefectProductsInternalCustomerId),
        ApiProperty("ClickAndCollectCustomerId", &M::ClickAndCollectCustomerId),
        ApiProperty("AnonymousCustomerId", &M::AnonymousCustomerId),
        ApiProperty("PosCustomerOrderViaInternetDepartment", &M::PosCustomerOrderViaInternetDepartment),
        ApiProperty("InternetPaymentTermsIdDefault", &M::InternetPaymentTermsIdDefault),
        ApiProperty("InternetShippingIdDefault", &M::InternetShippingIdDefault),
        ApiProperty("DisplayInternalCustomerId", &M::DisplayInternalCustomerId),
    };
    return properties;
}

inline const auto& TapiStatusDto::Properties()
{
    using M = TapiStatusDto;
    static const auto properties = std::tuple{
        ApiProperty("IsAvailable", &M::IsAvailable),
        ApiProperty("IsPosAuthenticated", &M::IsPosAuthenticated),
        ApiProperty("IsLumoraUser", &M::IsLumoraUser),
        ApiProperty("PosInternalCustomerId", &M::PosInternalCustomerId),
        ApiProperty("Settings", &M::Settings),
        ApiProperty("Department", &M::Department),
    };
    return properties;
}
