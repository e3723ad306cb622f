/*
 * Builds the two requests for the control unit and draws the control code from the reply to a
 * receipt. The receipt's total and VAT rows are fitted into the fixed fields of the message.
 * Sending is left to the caller, who then hands the reply to GreenGateControlCodeOf and gets a
 * code or an exception.
 */
#include "backoffice/model/GreenGateMessageProperties.h"

#include "backoffice/model/ApiTrim.h"

IapiCheckStatusRequest GreenGateCheckStatusRequest(const QString& departmentNumber, const QString& tillNumber,
                                                   const QString& organisationNumber)
{
    auto request = TapiCheckStatusRequest::Create();
    request->DepartmentId = ApiTrimmed(departmentNumber);
    request->PosId = ApiTrimmed(tillNumber);
    request->OrganisationNumber = ApiTrimmed(organisationNumber);
    return request;
}

IapiSendReceiptRequest GreenGateSendReceiptRequest(const TGreenGateReceipt& receipt)
{
    auto data = TapiGreenGateReceiptDataDto::Create();
    data->ReceiptType = receipt.type;
    data->Date = receipt.date;
    data->ReceiptId = receipt.receiptId;
    data->PosId = receipt.taxSwedenPosId;
    data->OrganisationNumber = ApiTrimmed(receipt.organisationNumber);
    // A total of -250 gives NegativeTotal 250 and ReceiptTotal -250; a total of 100 gives
    // ReceiptTotal 100 and leaves NegativeTotal at its default.
    if (receipt.total.isNegative()) {
        data->NegativeTotal = receipt.total.abs();
        data->ReceiptTotal = -data->NegativeTotal;
    } else {
        data->ReceiptTotal = receipt.total;
    }
    // Pointers to the four members let the loop fill them by index. Two rows set Vat1 and Vat2 and
    // leave the others null; with six rows the loop stops after the fourth.
    IapiGreenGateReceiptVatEntryDto* const entries[] = {&data->Vat1, &data->Vat2, &data->Vat3, &data->Vat4};
    for (qsizetype i = 0; i < receipt.vatRows.size() && i < qsizetype(std::size(entries)); ++i) {
        auto entry = TapiGreenGateReceiptVatEntryDto::Create();
        entry->Percentage = receipt.vatRows[i].rate;
        entry->Amount = receipt.vatRows[i].vat;
        *entries[i] = entry;
    }
    auto request = TapiSendReceiptRequest::Create();
    request->Receipt = data;
    return request;
}

// The tests run from left to right, so the reply and its result are known to be set before the
// code is read. A code of blanks alone counts as empty.
TGreenGateControlCode GreenGateControlCodeOf(const IapiSendReceiptResponse& reply, const TapiLogLine& log)
{
    // A success without a code leaves nothing to store or print, so it fails as a refusal does.
    if (!reply || !reply->Success || !reply->Result ||
        reply->Result->Code.GetValueOrDefault().trimmed().isEmpty()) {
        // Logging is optional; the exception follows either way.
        if (log) {
            const QString message = reply ? reply->Message.GetValueOrDefault() : QString();
            // The two-argument form of arg fills both places in one pass, so a "%2" inside the
            // message text is not taken for a placeholder.
            log(QStringLiteral("GreenGate SendReceipt failed: %1 %2").arg(message, ApiLogText(reply)));
        }
        throw Exception(GreenGateNoCodeMessage);
    }
    // Only the test above trims; the code is returned as received. A missing unit id is no failure
    // and gives an empty text.
    return {reply->Result->Code.GetValueOrDefault(), reply->Result->UnitId.GetValueOrDefault()};
}

template class TapiMessage<TapiCheckStatusRequest>;
template class TapiMessage<TapiCheckStatusResponse>;
template class TapiMessage<TapiGreenGateReceiptVatEntryDto>;
template class TapiMessage<TapiGreenGateReceiptDataDto>;
template class TapiMessage<TapiSendReceiptRequest>;
template class TapiMessage<TapiGreenGateSendReceiptResultDto>;
template class TapiMessage<TapiSendReceiptResponse>;
