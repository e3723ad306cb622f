/*
 * Pairs each field's name in a message with a pointer to the member that holds it, for the
 * department, the settings and the status reply. The functions are static and take member
 * pointers, so a visitor needs no object to walk a list and can apply it to whichever object it
 * has. The status message refers to the other two through its last two entries. A member missing
 * from its list never reaches a visitor.
 */
#pragma once

#include "backoffice/model/StatusMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiDepartmentDto::VisitProperties(Visit&& visit)
{
    using M = TapiDepartmentDto;
    // Text here, while CustomerId on the next line names the same department by a plain integer;
    // the two are not interchangeable.
    visit("Id", &M::Id);
    visit("CustomerId", &M::CustomerId);
    visit("RegionId", &M::RegionId);
    visit("Name", &M::Name);
    visit("PosReceiptName1", &M::PosReceiptName1);
    visit("PosReceiptName2", &M::PosReceiptName2);
    visit("PosReceiptName3", &M::PosReceiptName3);
    visit("PostStreet", &M::PostStreet);
    visit("AddressInfo", &M::AddressInfo);
    visit("CountryCode", &M::CountryCode);
    visit("PostCode", &M::PostCode);
    visit("PostCity", &M::PostCity);
    visit("PhoneNumber", &M::PhoneNumber);
    visit("MobilePhoneNumber", &M::MobilePhoneNumber);
    visit("Email", &M::Email);
    visit("MapUrl", &M::MapUrl);
    visit("ShopName", &M::ShopName);
    visit("StockLevelFactor", &M::StockLevelFactor);
    visit("ShopType", &M::ShopType);
    visit("IsFranchise", &M::IsFranchise);
    // A plain integer starting at 0, so an unfilled value and a real 0 look the same, unlike the
    // nullable ShopType above.
    visit("CustomerIdForStock", &M::CustomerIdForStock);
    visit("ActiveForWorkPlan", &M::ActiveForWorkPlan);
    visit("Timeimporttype", &M::Timeimporttype);
    visit("PriceCategoryId", &M::PriceCategoryId);
    visit("PosPriceCategoryId", &M::PosPriceCategoryId);
    visit("InternetPriceCategoryId", &M::InternetPriceCategoryId);
    visit("InternetResellerPriceCategoryId", &M::InternetResellerPriceCategoryId);
    // Says "Through" and may hold no value; the settings message has a similar flag that says
    // "Via" and is a plain bool.
    visit("PosCustomerOrderThroughInternetDepartment", &M::PosCustomerOrderThroughInternetDepartment);
}

template <class Visit> void TapiLumoraSettingsDto::VisitProperties(Visit&& visit)
{
    using M = TapiLumoraSettingsDto;
    visit("MainInternalCustomerId", &M::MainInternalCustomerId);
    visit("PostOrderInternalCustomerId", &M::PostOrderInternalCustomerId);
    visit("TransitInternalCustomerId", &M::TransitInternalCustomerId);
    visit("DefectProductsInternalCustomerId", &M::DefectProductsInternalCustomerId);
    visit("ClickAndCollectCustomerId", &M::ClickAndCollectCustomerId);
    visit("AnonymousCustomerId", &M::AnonymousCustomerId);
    visit("PosCustomerOrderViaInternetDepartment", &M::PosCustomerOrderViaInternetDepartment);
    visit("InternetPaymentTermsIdDefault", &M::InternetPaymentTermsIdDefault);
    visit("InternetShippingIdDefault", &M::InternetShippingIdDefault);
    visit("DisplayInternalCustomerId", &M::DisplayInternalCustomerId);
}

template <class Visit> void TapiStatusDto::VisitProperties(Visit&& visit)
{
    using M = TapiStatusDto;
    visit("IsAvailable", &M::IsAvailable);
    visit("IsPosAuthenticated", &M::IsPosAuthenticated);
    visit("IsLumoraUser", &M::IsLumoraUser);
    visit("PosInternalCustomerId", &M::PosInternalCustomerId);
    // Settings and Department are shared pointers that start out null, so code using a status has
    // to test them before reading their fields.
    visit("Settings", &M::Settings);
    visit("Department", &M::Department);
}
