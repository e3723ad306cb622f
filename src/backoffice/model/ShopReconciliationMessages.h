#pragma once

#include "backoffice/model/ReconciliationDocumentMessages.h"
#include "backoffice/model/ShopSignatureMessages.h"

// One receipt stamped with a settlement.
struct TapiShopOrderIdDto final : TapiMessage<TapiShopOrderIdDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderIdDto>;
using IapiShopOrderIdDto = std::shared_ptr<TapiShopOrderIdDto>;

// A settlement's total for one tender; Id is the settlement's number, not one of its own.
struct TapiShopReconciliationPaymentDto final : TapiMessage<TapiShopReconciliationPaymentDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int PaymentOptionId = 0;
    Money Amount;
    Money AmountCounted;
    TNullable<Money> AmountInLocalCurrency;
    TNullable<Money> AmountCountedInLocalCurrency;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReconciliationPaymentDto>;
using IapiShopReconciliationPaymentDto = std::shared_ptr<TapiShopReconciliationPaymentDto>;

// The count of one coin or note. The amounts are numbers of pieces, not money.
struct TapiShopReconciliationLineDto final : TapiMessage<TapiShopReconciliationLineDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int ReconciliationId = 0;
    int MonetaryUnitId = 0;
    Quantity ChangeAmount;
    Quantity CountedAmount;
    Quantity ActualAmount;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReconciliationLineDto>;
using IapiShopReconciliationLineDto = std::shared_ptr<TapiShopReconciliationLineDto>;

// A signature given at a settlement; it has no id of its own.
struct TapiShopReconciliationSignatureDto final : TapiMessage<TapiShopReconciliationSignatureDto>
{
    int ReconciliationId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int SignatureId = 0;
    int SignatureTypeId = 0;
    IapiShopSignatureDto ShopSignature;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReconciliationSignatureDto>;
using IapiShopReconciliationSignatureDto = std::shared_ptr<TapiShopReconciliationSignatureDto>;

// One till settlement: body and reply of "ShopReconciliation/Create", and the elements of a query's reply.
struct TapiShopReconciliationDto final : TapiMessage<TapiShopReconciliationDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> EmployeeId;
    QDateTime StartTime = ApiDateTime::zero();
    TNullable<QDateTime> CollectedByLumoraTime;
    TNullable<QDateTime> SynchronizedDate;
    TNullable<QString> TypeOfReconciliation;
    int Status = 0;
    TNullable<QDateTime> EndTime;
    TNullable<int> CustomerCount;
    TNullable<QString> Comment;
    TNullable<QString> CashBagId;
    TapiList<IapiShopOrderIdDto> OrderIdList;
    TapiList<IapiShopReconciliationPaymentDto> ReconciliationPayments;
    TapiList<IapiShopReconciliationLineDto> ReconciliationLines;
    TapiList<IapiShopExtraEmployeeReconciliationDto> ShopExtraEmployeeReconciliationDtos;
    TapiList<IapiShopLogDto> ShopLogDtos;
    TapiList<IapiShopAttachmentDto> ShopAttachmentDtos;
    TapiList<IapiShopReconciliationSignatureDto> ShopReconciliationSignatureDtos;
    TapiList<IapiShopGoodsReceiptDto> ShopGoodsReceiptDtos;
    TapiList<IapiShopPurchaseOrderDto> ShopPurchaseOrderDtos;
    TapiList<IapiPosCashWithdrawalDto> PosCashWitdrawalDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReconciliationDto>;
using IapiShopReconciliationDto = std::shared_ptr<TapiShopReconciliationDto>;

// Asks "ShopReconciliation/Query" for one settlement.
struct TapiShopReconciliationQueryRequest final : TapiMessage<TapiShopReconciliationQueryRequest>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReconciliationQueryRequest>;
using IapiShopReconciliationQueryRequest = std::shared_ptr<TapiShopReconciliationQueryRequest>;

// The reply of "ShopReconciliation/Query"; any entry means the settlement is already there.
struct TapiShopReconciliationQueryResponse final : TapiMessage<TapiShopReconciliationQueryResponse>
{
    TapiList<IapiShopReconciliationDto> ShopReconciliations;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReconciliationQueryResponse>;
using IapiShopReconciliationQueryResponse = std::shared_ptr<TapiShopReconciliationQueryResponse>;

// The reply of "ShopReconciliation/AccumulatePosData", which carries nothing.
struct TapiAccumulatePosDataResponse final : TapiMessage<TapiAccumulatePosDataResponse>
{
    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAccumulatePosDataResponse>;
using IapiAccumulatePosDataResponse = std::shared_ptr<TapiAccumulatePosDataResponse>;

// The body of "ShopReconciliation/AccumulatePosData". The till builds no such request, so there is no
// message of this kind; the client writes whatever implements it.
class TapiAccumulatePosDataRequestInterface
{
public:
    virtual ~TapiAccumulatePosDataRequestInterface() = default;
    virtual int GetDepartmentId() const = 0;
    virtual void SetDepartmentId(int value) = 0;
    virtual void Load(const ApiJsonValue& value) = 0;
    virtual ApiJsonObjectPtr Serialize() const = 0;
};
using IapiAccumulatePosDataRequest = std::shared_ptr<TapiAccumulatePosDataRequestInterface>;
