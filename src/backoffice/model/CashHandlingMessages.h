#pragma once

#include "backoffice/model/ApiMessage.h"

#include <optional>

// The kind of cash of a report line; one byte, its ordinal on the wire.
enum TapiCashHandlingType : quint8
{
    TapiCashHandlingType_Cash = 0,
    TapiCashHandlingType_Cheque = 1,
    TapiCashHandlingType_Draft = 2,
};

// One line of a night-safe deposit: a count of one denomination, or a cheque total counted once.
struct TapiCashHandlingLine final : TapiMessage<TapiCashHandlingLine>
{
    TapiCashHandlingType CashHandlingType = TapiCashHandlingType_Cash;
    TNullable<QString> CurrencyId;
    int Count = 0;
    Money CurrencyUnit; // one note or coin, or the cheque total

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCashHandlingLine>;
using IapiCashHandlingLine = std::shared_ptr<TapiCashHandlingLine>;

// The body of "CashHandling/SendReport": what went into one deposit bag at a settlement.
struct TapiCashHandlingRequest final : TapiMessage<TapiCashHandlingRequest>
{
    TNullable<QString> BagNumber;
    int ReconciliationId = 0; // the settlement
    TapiList<IapiCashHandlingLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCashHandlingRequest>;
using IapiCashHandlingRequest = std::shared_ptr<TapiCashHandlingRequest>;

// The reply of "CashHandling/SendReport".
struct TapiCashHandlingResponse final : TapiMessage<TapiCashHandlingResponse>
{
    bool Success = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCashHandlingResponse>;
using IapiCashHandlingResponse = std::shared_ptr<TapiCashHandlingResponse>;

// One denomination of the settlement's count.
struct TCashHandlingCount
{
    QString currencyId;
    Money unit; // the value of one note or coin
    int count = 0;
};

// The report of one settlement's deposit: a cash line for each denomination counted above 0, in their
// order, then a cheque line for the total of the cheque tender when the settlement has one.
IapiCashHandlingRequest CashHandlingReportFor(const QString& bagNumber, int reconciliationId,
                                              const QList<TCashHandlingCount>& counted,
                                              const std::optional<Money>& chequeTotal,
                                              const QString& localCurrencyId);

// Raises "CashHandling.SendReport returnerte false" unless the back office accepted the report.
void RequireCashHandlingAccepted(const IapiCashHandlingResponse& reply);
