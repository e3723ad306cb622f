#pragma once

#include "backoffice/model/ShopReconciliationMessages.h"
#include "frame/Clock.h"
#include "frame/db/Connection.h"

// Builds the back office's message of one till settlement from its row of the upload's selection and from
// what the settlement covers: its receipt numbers, tender totals, counted coins and notes, journal events,
// extra employees, signatures, attachments, goods receipts and purchase orders with their lines, and cash
// withdrawals. Every list is present, empty when there are no rows, but the signatures and attachments,
// which are left out when there are none. A database error raises.
class TReconciliationMessage
{
public:
    // departmentId: the till's internal customer id at the back office; cashPointId: the till number; clock:
    // the time the message is stamped as synchronised.
    TReconciliationMessage(db::Connection& session, int departmentId, QString cashPointId,
                           const Clock& clock);

    IapiShopReconciliationDto Build(const db::Rows& settlements, int row) const;

private:
    void addReceipts(TapiShopReconciliationDto& settlement) const;
    void addPayments(TapiShopReconciliationDto& settlement) const;
    void addCountLines(TapiShopReconciliationDto& settlement) const;
    void addJournal(TapiShopReconciliationDto& settlement) const;
    void addExtraEmployees(TapiShopReconciliationDto& settlement) const;
    void addSignatures(TapiShopReconciliationDto& settlement) const;
    void addAttachments(TapiShopReconciliationDto& settlement) const;
    void addGoodsReceipts(TapiShopReconciliationDto& settlement) const;
    void addGoodsReceiptLines(TapiShopGoodsReceiptDto& receipt) const;
    void addPurchaseOrders(TapiShopReconciliationDto& settlement) const;
    void addPurchaseOrderLines(TapiShopPurchaseOrderDto& order) const;
    void addCashWithdrawals(TapiShopReconciliationDto& settlement) const;

    db::Connection& FSession;
    const int FDepartmentId;
    const QString FCashPointId;
    const Clock& FClock;
};
