/*
 * Builds the deposit report of a settlement and judges the reply to it. CashHandlingReportFor
 * turns the counted denominations and an optional cheque total into report lines through one local
 * helper. RequireCashHandlingAccepted turns a refusal into an exception.
 */
#include "backoffice/model/CashHandlingMessageProperties.h"

#include "backoffice/model/ApiTrim.h"

namespace {

IapiCashHandlingLine cashHandlingLine(TapiCashHandlingType type, const QString& currencyId, int count,
                                      Money unit)
{
    auto line = TapiCashHandlingLine::Create();
    line->CashHandlingType = type;
    line->CurrencyId = currencyId;
    line->Count = count;
    line->CurrencyUnit = unit;
    return line;
}

} // namespace

IapiCashHandlingRequest CashHandlingReportFor(const QString& bagNumber, int reconciliationId,
                                              const QList<TCashHandlingCount>& counted,
                                              const std::optional<Money>& chequeTotal,
                                              const QString& localCurrencyId)
{
    auto request = TapiCashHandlingRequest::Create();
    request->BagNumber = ApiTrimmed(bagNumber);
    request->ReconciliationId = reconciliationId;
    QList<IapiCashHandlingLine> lines;
    for (const TCashHandlingCount& denomination : counted) {
        // Zero and negative counts are left out: counts of 3, 0 and 2 give two cash lines.
        if (denomination.count > 0)
            lines.append(cashHandlingLine(TapiCashHandlingType_Cash, denomination.currencyId,
                                          denomination.count, denomination.unit));
    }
    // The test is for presence, not amount, so a cheque total of 0 still gets its line.
    if (chequeTotal)
        lines.append(cashHandlingLine(TapiCashHandlingType_Cheque, localCurrencyId, 1, *chequeTotal));
    request->Lines = lines;
    return request;
}

void RequireCashHandlingAccepted(const IapiCashHandlingResponse& reply)
{
    // A missing reply counts as a refusal; testing it first keeps the null pointer from being
    // read.
    if (!reply || !reply->Success)
        throw Exception(QStringLiteral("CashHandling.SendReport returnerte false"));
}

template class TapiMessage<TapiCashHandlingLine>;
template class TapiMessage<TapiCashHandlingRequest>;
template class TapiMessage<TapiCashHandlingResponse>;
