#pragma once

#include "backoffice/model/ApiMessage.h"

// One department (shop) of the chain, as the status reply and the regions carry it.
struct TapiDepartmentDto final : TapiMessage<TapiDepartmentDto>
{
    TNullable<QString> Id; // the department number as text
    int CustomerId = 0;    // the department as an internal customer of the back office
    int RegionId = 0;
    TNullable<QString> Name;
    TNullable<QString> PosReceiptName1;
    TNullable<QString> PosReceiptName2;
    TNullable<QString> PosReceiptName3;
    TNullable<QString> PostStreet;
    TNullable<QString> AddressInfo;
    TNullable<QString> CountryCode;
    TNullable<QString> PostCode;
    TNullable<QString> PostCity;
    TNullable<QString> PhoneNumber;
    TNullable<QString> MobilePhoneNumber;
    TNullable<QString> Email;
    TNullable<QString> MapUrl;
    TNullable<QString> ShopName;
    double StockLevelFactor = 0.0;
    TNullable<int> ShopType;
    bool IsFranchise = false;
    int CustomerIdForStock = 0;
    bool ActiveForWorkPlan = false;
    TNullable<int> Timeimporttype;
    int PriceCategoryId = 0;
    TNullable<int> PosPriceCategoryId;
    TNullable<int> InternetPriceCategoryId;
    TNullable<int> InternetResellerPriceCategoryId;
    TNullable<bool> PosCustomerOrderThroughInternetDepartment;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiDepartmentDto>;
using IapiDepartmentDto = std::shared_ptr<TapiDepartmentDto>;

// The back office's settings for the shop; the internal customers stand for departments or purposes of the
// chain.
struct TapiLumoraSettingsDto final : TapiMessage<TapiLumoraSettingsDto>
{
    int MainInternalCustomerId = 0;
    int PostOrderInternalCustomerId = 0;      // serves orders shipped by post
    int TransitInternalCustomerId = 0;        // receives orders on their way to a pick-up shop
    int DefectProductsInternalCustomerId = 0; // receives defective goods
    TNullable<int> ClickAndCollectCustomerId; // no credit sale to it
    TNullable<int> AnonymousCustomerId;       // no credit sale to it
    bool PosCustomerOrderViaInternetDepartment = false;
    TNullable<QString> InternetPaymentTermsIdDefault;
    TNullable<QString> InternetShippingIdDefault;
    TNullable<int> DisplayInternalCustomerId; // holds the display products

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiLumoraSettingsDto>;
using IapiLumoraSettingsDto = std::shared_ptr<TapiLumoraSettingsDto>;

// The reply of "Status/GetStatus": the till may use the back office only when it is available and has
// accepted the till's credentials.
struct TapiStatusDto final : TapiMessage<TapiStatusDto>
{
    bool IsAvailable = false;
    bool IsPosAuthenticated = false;
    bool IsLumoraUser = false;
    TNullable<int> PosInternalCustomerId; // the till's department as an internal customer
    IapiLumoraSettingsDto Settings;
    IapiDepartmentDto Department;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiStatusDto>;
using IapiStatusDto = std::shared_ptr<TapiStatusDto>;
