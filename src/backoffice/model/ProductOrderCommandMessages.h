#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "ProductOrder/UpdateStatus": only the flags that are set are changed.
struct TapiProductOrderUpdateStatusRequest final : TapiMessage<TapiProductOrderUpdateStatusRequest>
{
    int ProductOrderId = 0;
    TNullable<bool> IsPickupListPrinted;
    TNullable<bool> IsPacked;
    TNullable<bool> IsEffected;
    TNullable<bool> IsInvoiced;
    TNullable<bool> IsJournaled;
    TNullable<bool> IsSentToAccounting;
    TNullable<bool> IsOffer;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderUpdateStatusRequest>;
using IapiProductOrderUpdateStatusRequest = std::shared_ptr<TapiProductOrderUpdateStatusRequest>;

// The reply of "ProductOrder/UpdateStatus": the order's flags after the update.
struct TapiProductOrderUpdateStatusResponse final : TapiMessage<TapiProductOrderUpdateStatusResponse>
{
    int ProductOrderId = 0;
    int StatusId = 0;
    bool IsPickupListPrinted = false;
    bool IsPacked = false;
    bool IsEffected = false;
    bool IsInvoiced = false;
    bool IsJournaled = false;
    bool IsSentToAccounting = false;
    bool IsOffer = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderUpdateStatusResponse>;
using IapiProductOrderUpdateStatusResponse = std::shared_ptr<TapiProductOrderUpdateStatusResponse>;

// The body of "ProductOrder/AddPosPayment": one payment of a back-office order taken at the till.
struct TapiProductOrderPosPaymentRequest final : TapiMessage<TapiProductOrderPosPaymentRequest>
{
    int ProductOrderId = 0;
    int PosOrderId = 0;
    Money Amount;
    TNullable<QString> Notes;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderPosPaymentRequest>;
using IapiProductOrderPosPaymentRequest = std::shared_ptr<TapiProductOrderPosPaymentRequest>;

// The reply of "ProductOrder/AddPosPayment".
struct TapiProductOrderPosPaymentResponse final : TapiMessage<TapiProductOrderPosPaymentResponse>
{
    int ProductOrderId = 0;
    int ProductOrderStatusId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderPosPaymentResponse>;
using IapiProductOrderPosPaymentResponse = std::shared_ptr<TapiProductOrderPosPaymentResponse>;

// Body and reply of "ProductOrder/CreateCreditReference": links a credit note to the order it credits.
struct TapiProductOrderCreditReferenceDto final : TapiMessage<TapiProductOrderCreditReferenceDto>
{
    int OrderId = 0;
    int CreditOrderId = 0;
    TNullable<QString> Info;
    bool IsReturn = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderCreditReferenceDto>;
using IapiProductOrderCreditReferenceDto = std::shared_ptr<TapiProductOrderCreditReferenceDto>;

// The body of "ProductOrder/ClickAndCollectCompleteCancellation": puts the goods of a cancelled
// click-and-collect order back in the shop.
struct TapiClickAndCollectCompleteCancellationRequest final
    : TapiMessage<TapiClickAndCollectCompleteCancellationRequest>
{
    int OrderId = 0;
    TNullable<QString> DepartmentEmployeeId;
    TNullable<QString> DepartmentNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiClickAndCollectCompleteCancellationRequest>;
using IapiClickAndCollectCompleteCancellationRequest =
    std::shared_ptr<TapiClickAndCollectCompleteCancellationRequest>;

// The reply of "ProductOrder/ProcessPayment".
struct TapiProductOrderProcessPaymentResponse final : TapiMessage<TapiProductOrderProcessPaymentResponse>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderProcessPaymentResponse>;
using IapiProductOrderProcessPaymentResponse = std::shared_ptr<TapiProductOrderProcessPaymentResponse>;

// The reply of "ProductOrder/ExportProductOrderPicklist".
struct TapiExportProductOrderPicklistResponse final : TapiMessage<TapiExportProductOrderPicklistResponse>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiExportProductOrderPicklistResponse>;
using IapiExportProductOrderPicklistResponse = std::shared_ptr<TapiExportProductOrderPicklistResponse>;

// Bodies that the back office defines and the till never fills.
using IapiProductOrderProcessPaymentRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductOrderProcessPaymentRequestTag>>;
