#pragma once

#include "backoffice/model/GreenGateMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiCheckStatusRequest::Properties()
{
    using M = TapiCheckStatusRequest;
    static const auto properties = std::tuple{
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("PosId", &M::PosId),
        ApiProperty("OrganisationNumber", &M::OrganisationNumber),
    };
    return properties;
}

inline const auto& TapiCheckStatusResponse::Properties()
{
    using M = TapiCheckStatusResponse;
    static const auto properties = std::tuple{
        ApiProperty("TaxSwedenPosId", &M::TaxSwedenPosId),
        ApiProperty("TaxSwedenUnitId", &M::TaxSwedenUnitId),
        ApiProperty("Success", &M::Success),
        ApiProperty("Message", &M::Message),
    };
    return properties;
}

inline const auto& TapiGreenGateReceiptVatEntryDto::Properties()
{
    using M = TapiGreenGateReceiptVatEntryDto;
    static const auto properties =
        std::tuple{ApiProperty("Percentage", &M::Percentage), ApiProperty("Amount", &M::Amount)};
    return properties;
}

inline const auto& TapiGreenGateReceiptDataDto::Properties()
{
    using M = TapiGreenGateReceiptDataDto;
    static const auto properties = std::tuple{
        ApiProperty("ReceiptType", &M::ReceiptType),
        ApiProperty("Date", &M::Date),
        ApiProperty("ReceiptId", &M::ReceiptId),
        ApiProperty("PosId", &M::PosId),
        ApiProperty("OrganisationNumber", &M::OrganisationNumber),
        ApiProperty("ReceiptTotal", &M::ReceiptTotal),
        ApiProperty("NegativeTotal", &M::NegativeTotal),
        ApiProperty("Vat1", &M::Vat1),
        ApiProperty("Vat2", &M::Vat2),
        ApiProperty("Vat3", &M::Vat3),
        ApiProperty("Vat4", &M::Vat4),
    };
    return properties;
}

inline const auto& TapiSendReceiptRequest::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Receipt", &TapiSendReceiptRequest::Receipt)};
    return properties;
}

inline const auto& TapiGreenGateSendReceiptResultDto::Properties()
{
    using M = TapiGreenGateSendReceiptResultDto;
    static const auto properties = std::tuple{
        ApiProperty("UnitIdLength", &M::UnitIdLength),
        ApiProperty("UnitId", &M::UnitId),
        ApiProperty("Code", &M::Code),
        ApiProperty("UnitMainStatus", &M::UnitMainStatus),
        ApiProperty("UnitStorageStatus", &M::UnitStorageStatus),
    };
    return properties;
}

inline const auto& TapiSendReceiptResponse::Properties()
{
    using M = TapiSendReceiptResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("Message", &M::Message),
        ApiProperty("Result", &M::Result),
    };
    return properties;
}
