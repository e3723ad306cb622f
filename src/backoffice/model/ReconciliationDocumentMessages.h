/*
 * Declares the documents that belong to a shop settlement as plain data structs, which inherit
 * their shared behaviour from TapiMessage with themselves as the argument. Goods receipts and
 * purchase orders hold lists of line messages through shared pointers; the remaining documents
 * nest no messages. The extern template lines keep including files from instantiating TapiMessage
 * again, so each needs its matching definition in the family's source file. VisitProperties is
 * only declared here, and a caller needs the properties header for its body.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// An extra-employee card registered in the settlement period.
struct TapiShopExtraEmployeeReconciliationDto final : TapiMessage<TapiShopExtraEmployeeReconciliationDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> EmployeeId;
    // Nullable here, in the log entry and, as ReconcileId, in the withdrawal, so a row without a
    // settlement differs from one whose id is 0. Attachments, goods receipts and purchase orders
    // use a plain int, where the two look alike.
    TNullable<int> ReconciliationId;
    TNullable<QString> IssuingEmployeeId;
    TNullable<QString> Name;
    // An untouched message carries ApiDateTime::zero() here, not a default-built QDateTime, which
    // Qt treats as null and invalid.
    QDateTime Date = ApiDateTime::zero();

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopExtraEmployeeReconciliationDto>;
using IapiShopExtraEmployeeReconciliationDto = std::shared_ptr<TapiShopExtraEmployeeReconciliationDto>;

// One event of the till's journal in the settlement period; LogTypeId is its row in LOGGTYPE.
struct TapiShopLogDto final : TapiMessage<TapiShopLogDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> EmployeeId;
    int LogTypeId = 0;
    TNullable<int> ReconciliationId;
    QDateTime Date = ApiDateTime::zero();
    TNullable<QString> Remarks;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopLogDto>;
using IapiShopLogDto = std::shared_ptr<TapiShopLogDto>;

// A file attached to a settlement, its content as plain text (not Base64).
struct TapiShopAttachmentDto final : TapiMessage<TapiShopAttachmentDto>
{
    int Id = 0;
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> Filename;
    TNullable<QString> Content;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopAttachmentDto>;
using IapiShopAttachmentDto = std::shared_ptr<TapiShopAttachmentDto>;

// One line of a goods receipt.
struct TapiShopGoodsReceiptLineDto final : TapiMessage<TapiShopGoodsReceiptLineDto>
{
    int Id = 0;
    // Nothing in the struct ties this id to the receipt whose list holds the line, so whoever
    // builds a receipt sets both.
    int ShopGoodsReceiptId = 0;
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> ProductItemId;
    // Null and zero are separate states: Amount 0 with PackListAmount 10 is a different line from
    // Amount null with PackListAmount 10.
    TNullable<Quantity> Amount;
    TNullable<Money> Price;
    TNullable<Quantity> PackListAmount;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopGoodsReceiptLineDto>;
using IapiShopGoodsReceiptLineDto = std::shared_ptr<TapiShopGoodsReceiptLineDto>;

// A goods receipt of the settlement period; its keys follow this order, "employeeId" first.
struct TapiShopGoodsReceiptDto final : TapiMessage<TapiShopGoodsReceiptDto>
{
    int Id = 0;
    TNullable<QString> EmployeeId;
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    QDateTime Date = ApiDateTime::zero();
    TNullable<QString> Reference;
    TNullable<QDateTime> SetOffDate;
    TNullable<int> Status;
    // The elements are shared pointers, so a copied element still refers to the same line, and a
    // change made through one copy shows in the other.
    TapiList<IapiShopGoodsReceiptLineDto> ShopGoodsReceiptLineDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopGoodsReceiptDto>;
using IapiShopGoodsReceiptDto = std::shared_ptr<TapiShopGoodsReceiptDto>;

// One line of a purchase order.
struct TapiShopPurchaseOrderLineDto final : TapiMessage<TapiShopPurchaseOrderLineDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> ProductItemId;
    int ShopPurchaseOrderId = 0;
    // Nullable, unlike ShopPurchaseOrderId, so a line can lack an OrderId and still name its
    // purchase order.
    TNullable<int> OrderId;
    TNullable<Quantity> Amount;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopPurchaseOrderLineDto>;
using IapiShopPurchaseOrderLineDto = std::shared_ptr<TapiShopPurchaseOrderLineDto>;

// A purchase order of the settlement period.
struct TapiShopPurchaseOrderDto final : TapiMessage<TapiShopPurchaseOrderDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int ReconciliationId = 0;
    TNullable<QString> EmployeeId;
    // Nullable, while the goods receipt's Date is a plain QDateTime; code that handles both kinds
    // of document has to allow for null here.
    TNullable<QDateTime> Date;
    TNullable<QString> Reference;
    TNullable<int> Status;
    TapiList<IapiShopPurchaseOrderLineDto> ShopPurchaseOrderLineDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopPurchaseOrderDto>;
using IapiShopPurchaseOrderDto = std::shared_ptr<TapiShopPurchaseOrderDto>;

// Cash taken out of the till in the settlement period. Its department is InternalCustomerId, its settlement
// ReconcileId.
struct TapiPosCashWithdrawalDto final : TapiMessage<TapiPosCashWithdrawalDto>
{
    int Id = 0;
    int InternalCustomerId = 0;
    TNullable<QString> CashPointId;
    TNullable<int> ReconcileId;
    TNullable<QString> EmployeeId;
    QDateTime OrderDate = ApiDateTime::zero();
    // Not nullable, so a withdrawal whose amount was never set holds Money's default value and
    // cannot be told apart by a null test.
    Money Amount;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosCashWithdrawalDto>;
using IapiPosCashWithdrawalDto = std::shared_ptr<TapiPosCashWithdrawalDto>;
