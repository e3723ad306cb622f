#pragma once

#include "backoffice/model/SupplierMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiSupplierQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiSupplierQueryRequest;
    visit("CandidateForGoodsReceipt", &M::CandidateForGoodsReceipt);
}

template <class Visit> void TapiSupplierDto::VisitProperties(Visit&& visit)
{
    using M = TapiSupplierDto;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
}

template <class Visit> void TapiSupplierQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiSupplierQueryResponse;
    visit("Suppliers", &M::Suppliers);
}
