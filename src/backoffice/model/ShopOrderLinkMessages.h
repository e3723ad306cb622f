#pragma once

#include "backoffice/model/ShopSignatureMessages.h"
#include "frame/SignatureType.h"

// A signature taken for a receipt.
struct TapiShopOrderSignatureDto final : TapiMessage<TapiShopOrderSignatureDto>
{
    int OrderId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int SignatureId = 0;
    int SignatureTypeId = 0;
    IapiShopSignatureDto ShopSignature;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderSignatureDto>;
using IapiShopOrderSignatureDto = std::shared_ptr<TapiShopOrderSignatureDto>;

// A signature taken for a payment.
struct TapiShopPaymentSignatureDto final : TapiMessage<TapiShopPaymentSignatureDto>
{
    int PaymentId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int SignatureId = 0;
    int SignatureTypeId = 0;
    IapiShopSignatureDto ShopSignature;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopPaymentSignatureDto>;
using IapiShopPaymentSignatureDto = std::shared_ptr<TapiShopPaymentSignatureDto>;

// On a return receipt, the receipt the goods came back from. OriginalDepartmentNumber is the number the shops
// know, ReturnDepartmentId the back office's id.
struct TapiShopOrderReturnDto final : TapiMessage<TapiShopOrderReturnDto>
{
    int Id = 0;
    int ReturnOrderId = 0;
    int ReturnDepartmentId = 0;
    TNullable<QString> ReturnCashPointId;
    int OriginalOrderId = 0;
    TNullable<QString> OriginalDepartmentNumber;
    TNullable<QString> OriginalCashPointId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderReturnDto>;
using IapiShopOrderReturnDto = std::shared_ptr<TapiShopOrderReturnDto>;

// A reason recorded for a receipt; Id is the reason's row in GRUNN.
struct TapiShopOrderReasonDto final : TapiMessage<TapiShopOrderReasonDto>
{
    int Id = 0;
    int OrderId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderReasonDto>;
using IapiShopOrderReasonDto = std::shared_ptr<TapiShopOrderReasonDto>;

// A link between a receipt and a back-office order: body and reply of "ShopOrder/CreateShopOrderConnection".
struct TapiShopOrderConnectionDto final : TapiMessage<TapiShopOrderConnectionDto>
{
    int PosOrderId = 0;
    int InternalCustomerId = 0;
    TNullable<QString> PosPointId;
    int LumoraOrderId = 0;
    TNullable<QString> Type_;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderConnectionDto>;
using IapiShopOrderConnectionDto = std::shared_ptr<TapiShopOrderConnectionDto>;
