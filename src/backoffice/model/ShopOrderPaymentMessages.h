/*
 * Describes how a receipt was paid. One payment record holds the tender, the amount and optional
 * card and gift card details, and can point to a bank-terminal list, a Vipps, Klarna or Swish
 * part, signatures and a payout. The parts repeat the payment's keys as plain numbers; nothing
 * here keeps those copies in step with the parent, so whoever fills a payment must set them on
 * both sides. Field lists are declared here and defined in the properties header.
 */
#pragma once

#include "backoffice/model/ShopOrderLinkMessages.h"
#include "backoffice/model/ShopReimbursementMessages.h"

// One bank-terminal transaction of a payment; Timestamp is the terminal's text, not a date-time.
struct TapiShopOrderPaymentBankInfoDto final : TapiMessage<TapiShopOrderPaymentBankInfoDto>
{
    int Id = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    int PaymentId = 0;
    int OrderId = 0;
    // Starts at 0 here, while the payment's own CardIssuerId is nullable, so a missing issuer
    // looks different in the two records.
    int CardIssuerId = 0;
    TNullable<QString> CardData;
    TNullable<QString> Timestamp;
    TNullable<QString> LoyaltyInfo;
    TNullable<QString> ReconcileSessionId;
    TNullable<QString> TransactionId;
    TNullable<QString> Auth;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Must follow the struct and be matched by a definition in the family's source file, or users of
// the base's members fail to link.
extern template class TapiMessage<TapiShopOrderPaymentBankInfoDto>;
using IapiShopOrderPaymentBankInfoDto = std::shared_ptr<TapiShopOrderPaymentBankInfoDto>;

// The Vipps part of a payment.
struct TapiShopOrderVippsPaymentDto final : TapiMessage<TapiShopOrderVippsPaymentDto>
{
    // The part has no id of its own; PaymentId, CustomerId and PosPointId tie it to its payment.
    int PaymentId = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    TNullable<QString> Reference;
    TNullable<QString> OrderNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderVippsPaymentDto>;
using IapiShopOrderVippsPaymentDto = std::shared_ptr<TapiShopOrderVippsPaymentDto>;

// The Klarna part of a payment.
struct TapiShopOrderKlarnaPaymentDto final : TapiMessage<TapiShopOrderKlarnaPaymentDto>
{
    int PaymentId = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    TNullable<QString> KlarnaOrderId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderKlarnaPaymentDto>;
using IapiShopOrderKlarnaPaymentDto = std::shared_ptr<TapiShopOrderKlarnaPaymentDto>;

// The Swish part of a payment.
struct TapiShopOrderSwishPaymentDto final : TapiMessage<TapiShopOrderSwishPaymentDto>
{
    int PaymentId = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    TNullable<QString> Reference;
    TNullable<QString> OrderNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderSwishPaymentDto>;
using IapiShopOrderSwishPaymentDto = std::shared_ptr<TapiShopOrderSwishPaymentDto>;

// One payment of a receipt. CustomerId is the till's department as an internal customer; a negative Amount is
// value given back to the customer.
struct TapiShopOrderPaymentDto final : TapiMessage<TapiShopOrderPaymentDto>
{
    int Id = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    int OrderId = 0;
    int PaymentOptionId = 0;
    TNullable<QString> PaymentOptionName;
    int BasePaymentOptionId = 0;
    Money Amount;
    // A plain double rather than Money, as it is a factor and not an amount; unset is distinct
    // from a rate of 0.
    TNullable<double> ExchangeRate;
    TNullable<int> CardIssuerId;
    TNullable<QString> CardIssuerName;
    TNullable<QString> BankTransactionRef;
    TNullable<QString> Info1;
    // Nullable, unlike Amount, so that no gift card amount can be told from an amount of zero.
    TNullable<Money> ExternalGiftcardOriginalAmount;
    TNullable<QString> ExternalGiftcardNumber;
    TapiList<IapiShopOrderPaymentBankInfoDto> BankInfoCollection;
    // This pointer and the next two start null. They are separate members, so nothing in the type
    // stops more than one being set; test each before use.
    IapiShopOrderVippsPaymentDto VippsPayment;
    IapiShopOrderKlarnaPaymentDto KlarnaPayment;
    IapiShopOrderSwishPaymentDto SwishPayment;
    TapiList<IapiShopPaymentSignatureDto> ShopPaymentSignatureDtos;
    IapiShopReimbursementDto ShopReimbursementDto;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderPaymentDto>;
using IapiShopOrderPaymentDto = std::shared_ptr<TapiShopOrderPaymentDto>;
