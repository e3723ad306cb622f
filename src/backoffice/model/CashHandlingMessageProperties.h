#pragma once

#include "backoffice/model/CashHandlingMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiCashHandlingLine::VisitProperties(Visit&& visit)
{
    using M = TapiCashHandlingLine;
    visit("CashHandlingType", &M::CashHandlingType);
    visit("CurrencyId", &M::CurrencyId);
    visit("Count", &M::Count);
    visit("CurrencyUnit", &M::CurrencyUnit);
}

template <class Visit> void TapiCashHandlingRequest::VisitProperties(Visit&& visit)
{
    using M = TapiCashHandlingRequest;
    visit("BagNumber", &M::BagNumber);
    visit("ReconciliationId", &M::ReconciliationId);
    visit("Lines", &M::Lines);
}

template <class Visit> void TapiCashHandlingResponse::VisitProperties(Visit&& visit)
{
    using M = TapiCashHandlingResponse;
    visit("Success", &M::Success);
}
