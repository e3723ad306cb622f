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

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiStatusDto>;
using IapiStatusDto = std::shared_ptr<TapiStatusDto>;
