#pragma once

#include "backoffice/model/ApiMessage.h"

// A credit note of the till, sent to "PosVoucher/SaveFromPos" and answered in the same form.
struct TapiPosVoucherDto final : TapiMessage<TapiPosVoucherDto>
{
    TNullable<QString> Id; // the credit-note number
    TNullable<QString> DepartmentId;
    TNullable<QString> PosNumber;
    TNullable<QString> InternalCustomerEmployeeId;
    TNullable<int> ShopOrderId; // the receipt that issued it
    Money Amount;
    TNullable<QDateTime> ValidThrough;
    TNullable<QString> PaymentDepartmentId;
    TNullable<QString> PaymentPosNumber;
    TNullable<QString> PaymentInternalCustomerEmployeeId;
    TNullable<int> ShopOrderPaymentId;
    TNullable<QDateTime> SynchonizationDate;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosVoucherDto>;
using IapiPosVoucherDto = std::shared_ptr<TapiPosVoucherDto>;

// A gift card of the till, sent to "PosGiftcard/SaveFromPos" and answered in the same form.
struct TapiPosGiftcardDto final : TapiMessage<TapiPosGiftcardDto>
{
    TNullable<QString> Id; // the gift-card number
    TNullable<QString> DepartmentId;
    TNullable<QString> PosNumber;
    TNullable<QString> InternalCustomerEmployeeId;
    TNullable<int> ShopOrderlineId; // the receipt line that sold it
    Money Amount;
    TNullable<QDateTime> ValidThrough;
    TNullable<QString> PaymentDepartmentId;
    TNullable<QString> PaymentPosNumber;
    TNullable<QString> PaymentInternalCustomerEmployeeId;
    TNullable<int> ShopOrderPaymentId;
    TNullable<QDateTime> SynchonizationDate;
    TNullable<QString> Password;
    bool HasTransactions = false;
    TNullable<QString> CurrencyId;
    TNullable<Money> CurrencyAmount;
    TNullable<int> ProductOrderLineId;
    TNullable<QString> RecipientName;
    TNullable<QString> RecipientEmail;
    TNullable<QString> SenderName;
    TNullable<QString> TextOnCard;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosGiftcardDto>;
using IapiPosGiftcardDto = std::shared_ptr<TapiPosGiftcardDto>;

// The body of "PosReason/Query".
struct TapiPosReasonQueryRequest final : TapiMessage<TapiPosReasonQueryRequest>
{
    TapiList<int> PosReasonTypeIds;
    TNullable<bool> IsActiveECommerce;
    TNullable<bool> IsActivePos;
    bool IncludeTranslations = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosReasonQueryRequest>;
using IapiPosReasonQueryRequest = std::shared_ptr<TapiPosReasonQueryRequest>;

// A reason's name in one language.
struct TapiPosReasonTranslationDto final : TapiMessage<TapiPosReasonTranslationDto>
{
    int PosReasonId = 0;
    TNullable<QString> LanguageId;
    TNullable<QString> Name;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosReasonTranslationDto>;
using IapiPosReasonTranslationDto = std::shared_ptr<TapiPosReasonTranslationDto>;

// One reason; its activity flags are integers, unlike the request's.
struct TapiPosReasonDto final : TapiMessage<TapiPosReasonDto>
{
    int Id = 0;
    TNullable<int> PosReasonTypeId;
    TNullable<QString> Name;
    int IsActivePos = 0;
    int IsActiveEcommerce = 0;
    TapiList<IapiPosReasonTranslationDto> Translations;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosReasonDto>;
using IapiPosReasonDto = std::shared_ptr<TapiPosReasonDto>;

// The reply of "PosReason/Query".
struct TapiPosReasonQueryResponse final : TapiMessage<TapiPosReasonQueryResponse>
{
    TapiList<IapiPosReasonDto> Reasons;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosReasonQueryResponse>;
using IapiPosReasonQueryResponse = std::shared_ptr<TapiPosReasonQueryResponse>;

// The reasons of one kind that are active at the till.
IapiPosReasonQueryRequest PosReasonQueryFor(int posReasonTypeId);

// The gift card's currency: the shop's own (empty text when the shop has none) and the amount in it.
void SetGiftcardShopCurrency(TapiPosGiftcardDto& giftcard, const QString& shopCurrencyId);

// The number by which the uploaded row is marked as synchronised: the one the back office confirmed, or the
// one that was sent when the confirmation carries none, so that the row is not sent again and again. No
// reply is no confirmation.
template <class Dto>
TNullable<QString> ConfirmedSyncId(const std::shared_ptr<Dto>& sent, const std::shared_ptr<Dto>& reply)
{
    if (!reply)
        return {};
    if (reply->Id.HasValue())
        return reply->Id;
    return sent ? sent->Id : TNullable<QString>();
}
