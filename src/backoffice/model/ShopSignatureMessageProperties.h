#pragma once

#include "backoffice/model/ShopSignatureMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopSignatureDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopSignatureDto;
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("SignatureId", &M::SignatureId);
    visit("SignatureContent", &M::SignatureContent);
}

template <class Visit> void TapiShopSignatureQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiShopSignatureQueryResponse;
    visit("ShopSignatures", &M::ShopSignatures);
}
