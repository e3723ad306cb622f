#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/model/ProductOrderMessages.h"
#include "backoffice/model/StatusMessages.h"
#include "frame/Nullable.h"

#include <QString>

class ReceiptTables;

// What of the till a back-office order is built from.
struct OrderPaymentTill
{
    QString departmentNumber; // trimmed IN_AVDNR
    QString tillNumber;       // trimmed IN_KASSENR
    QString currencyId;       // trimmed IN_VU_ID; empty: "NOK"
    // The till's own customer at the back office; empty while the back office has not told it.
    TNullable<int> posInternalCustomerId;
    // The back office's settings for the shop; none when it has sent none.
    IapiLumoraSettingsDto lumoraSettings;
};

// The sale an order is built from: its tables, the clerk logged in on it and its sales channel (-1: none).
struct OrderPaymentSale
{
    ReceiptTables& tables;
    QString employeeId;
    int salesChannelId = -1;
};

// A sale of the sales screen as a back-office product order: a new customer order the till takes, or one
// it completes. Every back-office call waits up to 30 seconds with the events processed and raises the
// back office's error or its time-out; refusals raise with the till's text.
class TLumoraOrderPaymentData
{
public:
    static constexpr int WaitMs = 30000;

    TLumoraOrderPaymentData(TapiClientSettings api, OrderPaymentTill till);

    // The order that mirrors the sale, ready to save. Lines of the back office's order that the sale lacks
    // are added to the sale, and the delivery of an existing order is copied into it.
    IapiProductOrderDto LoadApiOrder(const OrderPaymentSale& sale) const;
    // Created when it has no number yet, updated otherwise; the order as the back office returns it.
    IapiProductOrderDto SaveApiOrder(const IapiProductOrderDto& apiOrder) const;
    // The sale takes the saved order's number, and each of its lines the number of the order line that
    // carries its own.
    static void TakeSavedOrder(const IapiProductOrderDto& saved, ReceiptTables& tables);

private:
    IapiProductOrderDto existingOrder(int productOrderId) const;
    IapiCustomerDto customer(int customerId) const;
    int sender(const TapiProductOrderDto& order) const;

    TapiClientSettings api_;
    OrderPaymentTill till_;
};
