/*
 * Lists the fields of the customer record and its aliases for whoever reads or writes them. Each
 * VisitProperties hands the visitor a name and a member pointer, not a value, so one list serves
 * both directions and the visitor applies the pointer to an object of its own. The order of the
 * calls is the order of the fields. A member added to a struct stays out of the messages until it
 * gets a line here.
 */
#pragma once

#include "backoffice/model/CustomerRecordMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiCustomerAliasDto::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerAliasDto;
    visit("CustomerId", &M::CustomerId);
    visit("Id", &M::Id);
    visit("CustomerAliasTypeId", &M::CustomerAliasTypeId);
    visit("UpdatedBy", &M::UpdatedBy);
    visit("Updated", &M::Updated);
    visit("Email", &M::Email);
}

// The visitor is called with members of several types, among them int, bool, nullable text, dates
// and a list, so it must be generic or overloaded for them all.
template <class Visit> void TapiCustomerDto::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerDto;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("Blocked", &M::Blocked);
    visit("ProfileId", &M::ProfileId);
    visit("PriceId", &M::PriceId);
    visit("TypeId", &M::TypeId);
    visit("PaymentId", &M::PaymentId);
    visit("NumberOfCreditDays", &M::NumberOfCreditDays);
    visit("ShippingId", &M::ShippingId);
    visit("AddVat", &M::AddVat);
    visit("PhoneNumber", &M::PhoneNumber);
    visit("MobilePhone", &M::MobilePhone);
    visit("FaxNumber", &M::FaxNumber);
    visit("EmailAddress", &M::EmailAddress);
    visit("VatRegistrationId", &M::VatRegistrationId);
    visit("OrganizationNumber", &M::OrganizationNumber);
    visit("PeppolId", &M::PeppolId);
    visit("VATNo", &M::VATNo);
    visit("GeoLocation", &M::GeoLocation);
    visit("WebsiteUrl", &M::WebsiteUrl);
    visit("BirthDate", &M::BirthDate);
    visit("PostStreet", &M::PostStreet);
    visit("AddressInfo", &M::AddressInfo);
    visit("PostCode", &M::PostCode);
    visit("PostCity", &M::PostCity);
    visit("CountryCode", &M::CountryCode);
    visit("LanguageId", &M::LanguageId);
    visit("OrganizationStructureId", &M::OrganizationStructureId);
    visit("IndustryTypeId", &M::IndustryTypeId);
    visit("InvoiceEmailFormatId", &M::InvoiceEmailFormatId);
    visit("InvoiceEmailAddress", &M::InvoiceEmailAddress);
    visit("InvoiceEmailProfileId", &M::InvoiceEmailProfileId);
    visit("DebtCollectionTypeId", &M::DebtCollectionTypeId);
    visit("InvoiceReference", &M::InvoiceReference);
    visit("InsertionDate", &M::InsertionDate);
    visit("UpdatedDate", &M::UpdatedDate);
    // The elements are messages themselves, each with the field list of TapiCustomerAliasDto
    // above.
    visit("CustomerAliases", &M::CustomerAliases);
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("DtoVersion", &M::DtoVersion);
}
