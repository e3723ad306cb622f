#pragma once

#include "backoffice/model/ShopOrderMessages.h"
#include "frame/db/Connection.h"

// Builds the back office's message of one receipt from its row of the upload's selection and from its child
// rows: lines with their reasons, coupons and texts; payments with their bank data, Vipps, Klarna and Swish
// details, signatures and payout; returns, reasons, signatures and the discount card. Every list is present,
// empty when there are no rows. A database error raises.
class TShopOrderMessage
{
public:
    // departmentId: the till's internal customer id at the back office; cashPointId: the till number.
    TShopOrderMessage(db::Connection& session, int departmentId, QString cashPointId);

    IapiShopOrderDto Build(const db::Rows& orders, int row) const;

private:
    void addLines(TapiShopOrderDto& order) const;
    void addLineChildren(TapiShopOrderLineDto& line) const;
    void addPayments(TapiShopOrderDto& order) const;
    void addPaymentChildren(TapiShopOrderPaymentDto& payment) const;
    void addReturns(TapiShopOrderDto& order) const;
    void addReasons(TapiShopOrderDto& order) const;
    void addSignatures(TapiShopOrderDto& order) const;
    void addDiscountCard(TapiShopOrderDto& order) const;
    IapiShopSignatureDto signature(int signatureId, const QByteArray& content) const;

    db::Connection& FSession;
    const int FDepartmentId;
    const QString FCashPointId;
};
