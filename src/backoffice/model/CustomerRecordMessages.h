/*
 * Defines the customer record and the aliases nested in it. Both derive from a message base that
 * takes the derived type as its argument, so their static VisitProperties can be found at compile
 * time. That template is only declared here; code that calls it must include the properties
 * header, which holds the body. Records are handled through shared pointers, so copying a pointer
 * shares the record.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// One alias of a customer: another number or text by which the customer is known.
struct TapiCustomerAliasDto final : TapiMessage<TapiCustomerAliasDto>
{
    int CustomerId = 0;
    TNullable<QString> Id;
    int CustomerAliasTypeId = 0;
    TNullable<QString> UpdatedBy;
    TNullable<QDateTime> Updated;
    TNullable<QString> Email;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Keeps files that include this header from instantiating the base themselves; the family's source
// file provides it.
extern template class TapiMessage<TapiCustomerAliasDto>;
using IapiCustomerAliasDto = std::shared_ptr<TapiCustomerAliasDto>;

// One customer as the back office keeps it; internal customers (shops, warehouses) included.
struct TapiCustomerDto final : TapiMessage<TapiCustomerDto>
{
    int Id = 0;
    TNullable<QString> Name;
    bool Blocked = false;
    TNullable<int> ProfileId;
    int PriceId = 0;
    int TypeId = 0;
    TNullable<QString> PaymentId;
    TNullable<int> NumberOfCreditDays;
    TNullable<QString> ShippingId;
    // Having no value is a third state beside true and false.
    TNullable<bool> AddVat;
    TNullable<QString> PhoneNumber;
    TNullable<QString> MobilePhone;
    TNullable<QString> FaxNumber;
    TNullable<QString> EmailAddress;
    TNullable<QString> VatRegistrationId;
    TNullable<QString> OrganizationNumber;
    TNullable<QString> PeppolId;
    TNullable<QString> VATNo;
    TNullable<QString> GeoLocation;
    TNullable<QString> WebsiteUrl;
    // Not nullable: a record without a birth date holds ApiDateTime::zero(), so there is no
    // HasValue to ask.
    QDateTime BirthDate = ApiDateTime::zero();
    TNullable<QString> PostStreet;
    TNullable<QString> AddressInfo;
    TNullable<QString> PostCode;
    TNullable<QString> PostCity;
    TNullable<QString> CountryCode;
    TNullable<QString> LanguageId;
    TNullable<QString> OrganizationStructureId;
    TNullable<int> IndustryTypeId;
    int InvoiceEmailFormatId = 0;
    TNullable<QString> InvoiceEmailAddress;
    TNullable<int> InvoiceEmailProfileId;
    TNullable<int> DebtCollectionTypeId;
    TNullable<QString> InvoiceReference;
    TNullable<QDateTime> InsertionDate;
    TNullable<QDateTime> UpdatedDate;
    TapiList<IapiCustomerAliasDto> CustomerAliases;
    TNullable<int> InternalCustomerId;
    // A newly made record carries 2 here until something assigns another value.
    TNullable<int> DtoVersion{2};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCustomerDto>;
using IapiCustomerDto = std::shared_ptr<TapiCustomerDto>;
