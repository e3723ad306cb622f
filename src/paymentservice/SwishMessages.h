/*
 * Holds the data of Swish payment and refund replies. An envelope carries a status code, an error
 * text and a shared pointer to the payment or refund itself. Each struct passes itself to
 * TpaymentMessage as the template argument, so the base can reach its static VisitProperties
 * without a virtual call. The extern template lines keep including files from instantiating those
 * bases, which SwishMessages.cpp does once.
 */
#pragma once

#include "paymentservice/PaymentMessage.h"

#include <QDateTime>

namespace paymentservice {

// The aliases below can name the structs before they are defined because shared_ptr accepts an
// incomplete type until an object is created.
struct TapiPaymentResponseDTO;
using IapiPaymentResponseDTO = std::shared_ptr<TapiPaymentResponseDTO>;
struct TapiRefundResponseDTO;
using IapiRefundResponseDTO = std::shared_ptr<TapiRefundResponseDTO>;
struct TapiSwishPaymentResponseDTO;
using IapiSwishPaymentResponseDTO = std::shared_ptr<TapiSwishPaymentResponseDTO>;
struct TapiSwishRefundResponseDTO;
using IapiSwishRefundResponseDTO = std::shared_ptr<TapiSwishRefundResponseDTO>;

// A Swish payment; the amount in whole currency units, exact, Status "PAID", "CANCELLED", "DECLINED" or
// "ERROR" once final.
struct TapiPaymentResponseDTO final : TpaymentMessage<TapiPaymentResponseDTO>
{
    TNullable<QString> Id;
    TNullable<QString> PayeePaymentReference;
    TNullable<QString> PaymentReference;
    TNullable<QString> CallbackUrl;
    TNullable<QString> PayerAlias;
    TNullable<QString> PayeeAlias;
    // The unit differs from the Vipps messages, which count hundredths: 125.00 is 125 here and
    // 12500 there.
    Money Amount;
    TNullable<QString> Currency;
    TNullable<QString> Message;
    TNullable<QString> Status;
    TNullable<QDateTime> DateCreated;
    TNullable<QDateTime> DatePaid;
    TNullable<QString> ErrorCode;
    TNullable<QString> ErrorMessage;

    // The body is in SwishMessageProperties.h, so code that passes a visitor must include that
    // header; code that just uses the fields need not.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiPaymentResponseDTO>;

// A Swish refund; the amount in whole currency units.
struct TapiRefundResponseDTO final : TpaymentMessage<TapiRefundResponseDTO>
{
    TNullable<QString> Id;
    TNullable<QString> PayerPaymentReference;
    TNullable<QString> OriginalPaymentReference;
    TNullable<QString> PaymentReference;
    TNullable<QString> CallbackUrl;
    TNullable<QString> PayerAlias;
    TNullable<QString> PayeeAlias;
    Money Amount;
    TNullable<QString> Currency;
    TNullable<QString> Message;
    TNullable<QString> Status;
    TNullable<QDateTime> DateCreated;
    TNullable<QDateTime> DatePaid;
    TNullable<QString> ErrorCode;
    TNullable<QString> ErrorMessage;
    TNullable<QString> AdditionalInformation;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiRefundResponseDTO>;

// The envelope of a payment: 200 is success, the error text otherwise.
struct TapiSwishPaymentResponseDTO final : TpaymentMessage<TapiSwishPaymentResponseDTO>
{
    // Starts at 0, not 200, so an envelope that was never filled does not pass for a success.
    int StatusCode = 0;
    TNullable<QString> Error;
    IapiPaymentResponseDTO Result;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiSwishPaymentResponseDTO>;

// The envelope of a refund: 200 is success, the error text otherwise.
struct TapiSwishRefundResponseDTO final : TpaymentMessage<TapiSwishRefundResponseDTO>
{
    int StatusCode = 0;
    TNullable<QString> Error;
    // Starts as a null pointer, so test it before reading the refund.
    IapiRefundResponseDTO Result;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiSwishRefundResponseDTO>;

} // namespace paymentservice
