/*
 * Defines the field lists of the address messages as templates that call a visitor once per field,
 * with the field's name and a pointer to the member. The visitor gets no values, so it has to
 * apply the pointers to an object of its own, and one list can serve both reading and writing.
 * Code that instantiates VisitProperties needs this header, because the template bodies are here.
 */
#pragma once

#include "backoffice/model/AddressMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiPostAddress::VisitProperties(Visit&& visit)
{
    using M = TapiPostAddress;
    // The name is a string apart from the member, so renaming the member leaves the name given to
    // the visitor unchanged. A member without a visit line is not seen by any visitor.
    visit("Id", &M::Id);
    visit("CountryCode", &M::CountryCode);
    visit("CountyId", &M::CountyId);
    visit("Name", &M::Name);
    visit("Closed", &M::Closed);
}

template <class Visit> void TapiAddress::VisitProperties(Visit&& visit)
{
    using M = TapiAddress;
    visit("Id", &M::Id);
    visit("Address1", &M::Address1);
    visit("Address2", &M::Address2);
    visit("Address3", &M::Address3);
    visit("Address4", &M::Address4);
    visit("Address5", &M::Address5);
    visit("Address6", &M::Address6);
    visit("Address7", &M::Address7);
    visit("AddressTypeId", &M::AddressTypeId);
    visit("PostAddressId", &M::PostAddressId);
    visit("CountryCode", &M::CountryCode);
    // Visits the member PostAddress as a single field, next to the separate PostAddressId, so the
    // visitor has to handle this member's type too.
    visit("PostAddress", &M::PostAddress);
    // The name lacks the final "s" in both the string and the member; correcting the string would
    // change the name the visitor gets.
    visit("IsVisitingAddres", &M::IsVisitingAddres);
    visit("IsPostAddress", &M::IsPostAddress);
    visit("IsInvoiceAddress", &M::IsInvoiceAddress);
}

// Differs from the list of TapiAddress: it has six address lines instead of seven, and PostCode
// and PostCity directly in place of PostAddress.
template <class Visit> void TapiAddressDto::VisitProperties(Visit&& visit)
{
    using M = TapiAddressDto;
    visit("Id", &M::Id);
    visit("AddressType", &M::AddressType);
    visit("Address1", &M::Address1);
    visit("Address2", &M::Address2);
    visit("Address3", &M::Address3);
    visit("Address4", &M::Address4);
    visit("Address5", &M::Address5);
    visit("Address6", &M::Address6);
    visit("PostCode", &M::PostCode);
    visit("PostCity", &M::PostCity);
    visit("CountryCode", &M::CountryCode);
}
