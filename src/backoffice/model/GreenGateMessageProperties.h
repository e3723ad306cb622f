/*
 * Presents the fields of the control unit's messages to a visitor as pairs of name and member
 * pointer. They cover two exchanges: a status check, and the registration of a receipt, whose
 * request wraps the receipt data and whose reply wraps the unit's result. The functions touch no
 * message themselves, so the visitor decides whether a field is read or written.
 */
#pragma once

#include "backoffice/model/GreenGateMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiCheckStatusRequest::VisitProperties(Visit&& visit)
{
    using M = TapiCheckStatusRequest;
    visit("DepartmentId", &M::DepartmentId);
    visit("PosId", &M::PosId);
    visit("OrganisationNumber", &M::OrganisationNumber);
}

template <class Visit> void TapiCheckStatusResponse::VisitProperties(Visit&& visit)
{
    using M = TapiCheckStatusResponse;
    visit("TaxSwedenPosId", &M::TaxSwedenPosId);
    visit("TaxSwedenUnitId", &M::TaxSwedenUnitId);
    visit("Success", &M::Success);
    visit("Message", &M::Message);
}

template <class Visit> void TapiGreenGateReceiptVatEntryDto::VisitProperties(Visit&& visit)
{
    using M = TapiGreenGateReceiptVatEntryDto;
    visit("Percentage", &M::Percentage);
    visit("Amount", &M::Amount);
}

template <class Visit> void TapiGreenGateReceiptDataDto::VisitProperties(Visit&& visit)
{
    using M = TapiGreenGateReceiptDataDto;
    visit("ReceiptType", &M::ReceiptType);
    visit("Date", &M::Date);
    visit("ReceiptId", &M::ReceiptId);
    visit("PosId", &M::PosId);
    visit("OrganisationNumber", &M::OrganisationNumber);
    visit("ReceiptTotal", &M::ReceiptTotal);
    visit("NegativeTotal", &M::NegativeTotal);
    // The VAT entries are four named fields, not a list, so a fifth rate would need a new field
    // here and in the struct. An unused entry is a null pointer.
    visit("Vat1", &M::Vat1);
    visit("Vat2", &M::Vat2);
    visit("Vat3", &M::Vat3);
    visit("Vat4", &M::Vat4);
}

template <class Visit> void TapiSendReceiptRequest::VisitProperties(Visit&& visit)
{
    using M = TapiSendReceiptRequest;
    visit("Receipt", &M::Receipt);
}

template <class Visit> void TapiGreenGateSendReceiptResultDto::VisitProperties(Visit&& visit)
{
    using M = TapiGreenGateSendReceiptResultDto;
    visit("UnitIdLength", &M::UnitIdLength);
    visit("UnitId", &M::UnitId);
    visit("Code", &M::Code);
    // Both status fields are a scoped enum, which does not turn into a number by itself, so the
    // visitor has to convert it explicitly.
    visit("UnitMainStatus", &M::UnitMainStatus);
    visit("UnitStorageStatus", &M::UnitStorageStatus);
}

template <class Visit> void TapiSendReceiptResponse::VisitProperties(Visit&& visit)
{
    using M = TapiSendReceiptResponse;
    visit("Success", &M::Success);
    visit("Message", &M::Message);
    // A nested message that can be null even when Success is true, so GreenGateControlCodeOf tests
    // both.
    visit("Result", &M::Result);
}
