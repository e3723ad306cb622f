#pragma once

#include "backoffice/model/ApiLogText.h"
#include "backoffice/model/ApiMessage.h"

// The kind of receipt that the control unit registers; one byte, its ordinal on the wire.
enum TapiGreenGateReceiptTypeDto : quint8
{
    TapiGreenGateReceiptTypeDto_ReceiptNormal = 0,
    TapiGreenGateReceiptTypeDto_ReceiptCopy = 1,
    TapiGreenGateReceiptTypeDto_ReceiptProforma = 2,
    TapiGreenGateReceiptTypeDto_ReceiptTraining = 3,
};

// A status byte of the control unit; the till names none of its values and only passes them on.
enum class TapiGreenGateUnitStatus : quint8
{
};

// The body of "GreenGate/CheckStatus": which till's control unit is asked about.
struct TapiCheckStatusRequest final : TapiMessage<TapiCheckStatusRequest>
{
    TNullable<QString> DepartmentId;
    TNullable<QString> PosId;
    TNullable<QString> OrganisationNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCheckStatusRequest>;
using IapiCheckStatusRequest = std::shared_ptr<TapiCheckStatusRequest>;

// Whether the control unit is available, with the till's and the unit's ids at the tax authority.
struct TapiCheckStatusResponse final : TapiMessage<TapiCheckStatusResponse>
{
    TNullable<QString> TaxSwedenPosId;
    TNullable<QString> TaxSwedenUnitId;
    bool Success = false;
    TNullable<QString> Message;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCheckStatusResponse>;
using IapiCheckStatusResponse = std::shared_ptr<TapiCheckStatusResponse>;

// One VAT rate of a receipt: the rate in percent and the VAT at that rate.
struct TapiGreenGateReceiptVatEntryDto final : TapiMessage<TapiGreenGateReceiptVatEntryDto>
{
    Percent Percentage;
    Money Amount;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiGreenGateReceiptVatEntryDto>;
using IapiGreenGateReceiptVatEntryDto = std::shared_ptr<TapiGreenGateReceiptVatEntryDto>;

// One receipt for the control unit, amounts in whole units of the shop's currency.
struct TapiGreenGateReceiptDataDto final : TapiMessage<TapiGreenGateReceiptDataDto>
{
    TapiGreenGateReceiptTypeDto ReceiptType = TapiGreenGateReceiptTypeDto_ReceiptNormal;
    QDateTime Date = ApiDateTime::zero();
    int ReceiptId = 0;
    TNullable<QString> PosId; // the till's id at the tax authority
    TNullable<QString> OrganisationNumber;
    Money ReceiptTotal;  // negative for a refund
    Money NegativeTotal; // the size of a negative total, else 0
    IapiGreenGateReceiptVatEntryDto Vat1;
    IapiGreenGateReceiptVatEntryDto Vat2;
    IapiGreenGateReceiptVatEntryDto Vat3;
    IapiGreenGateReceiptVatEntryDto Vat4;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiGreenGateReceiptDataDto>;
using IapiGreenGateReceiptDataDto = std::shared_ptr<TapiGreenGateReceiptDataDto>;

// The body of "GreenGate/SendReceipt".
struct TapiSendReceiptRequest final : TapiMessage<TapiSendReceiptRequest>
{
    IapiGreenGateReceiptDataDto Receipt;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSendReceiptRequest>;
using IapiSendReceiptRequest = std::shared_ptr<TapiSendReceiptRequest>;

// The control unit's answer for one receipt.
struct TapiGreenGateSendReceiptResultDto final : TapiMessage<TapiGreenGateSendReceiptResultDto>
{
    int UnitIdLength = 0;
    TNullable<QString> UnitId;
    TNullable<QString> Code; // the receipt's control code
    TapiGreenGateUnitStatus UnitMainStatus{};
    TapiGreenGateUnitStatus UnitStorageStatus{};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiGreenGateSendReceiptResultDto>;
using IapiGreenGateSendReceiptResultDto = std::shared_ptr<TapiGreenGateSendReceiptResultDto>;

// The reply of "GreenGate/SendReceipt".
struct TapiSendReceiptResponse final : TapiMessage<TapiSendReceiptResponse>
{
    bool Success = false;
    TNullable<QString> Message;
    IapiGreenGateSendReceiptResultDto Result;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiSendReceiptResponse>;
using IapiSendReceiptResponse = std::shared_ptr<TapiSendReceiptResponse>;

// One VAT summary row of a receipt.
struct TGreenGateVatRow
{
    Percent rate;
    Money vat;
};

// What the till knows of a receipt when it registers it.
struct TGreenGateReceipt
{
    TapiGreenGateReceiptTypeDto type = TapiGreenGateReceiptTypeDto_ReceiptNormal;
    QDateTime date;
    int receiptId = 0;
    QString taxSwedenPosId; // from the last successful status check, empty when there was none
    QString organisationNumber;
    Money total; // including VAT
    QList<TGreenGateVatRow> vatRows;
};

// The status check of this till's control unit, the settings' texts trimmed.
IapiCheckStatusRequest GreenGateCheckStatusRequest(const QString& departmentNumber, const QString& tillNumber,
                                                   const QString& organisationNumber);

// The registration of one receipt: a negative total also as its size, the first four VAT rows as the
// VAT entries and the rest left out.
IapiSendReceiptRequest GreenGateSendReceiptRequest(const TGreenGateReceipt& receipt);

struct TGreenGateControlCode
{
    QString code;
    QString unitId;
};

inline const QString GreenGateNoCodeMessage = QStringLiteral("Klarte ikke å få kode fra GreenGate");

// The control code of a registered receipt. No reply, a refusal, or a success without the unit's answer or
// with an empty code (which leaves no code to store or print) logs the reply and raises "Klarte ikke å få
// kode fra GreenGate".
TGreenGateControlCode GreenGateControlCodeOf(const IapiSendReceiptResponse& reply, const TapiLogLine& log);
