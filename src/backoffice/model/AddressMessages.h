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

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAddressDto>;
using IapiAddressDto = std::shared_ptr<TapiAddressDto>;
