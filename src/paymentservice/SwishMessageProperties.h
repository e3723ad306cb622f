/*
 * Lists the properties of the Swish messages by calling a given visitor with a name and a member
 * pointer for each one. The functions are static and touch no object, so the visitor itself
 * combines a member pointer with an instance to read or write it. The two envelopes hand over a
 * shared pointer to the payment or refund, whose own list has to be walked separately.
 * SwishMessages.cpp includes these bodies before it instantiates the message bases.
 */
#pragma once

#include "paymentservice/SwishMessages.h"

// What each message reads and writes, in order: only the family's source file and its tests need it.
namespace paymentservice {

template <class Visit> void TapiPaymentResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiPaymentResponseDTO;
    visit("Id", &M::Id);
    visit("PayeePaymentReference", &M::PayeePaymentReference);
    visit("PaymentReference", &M::PaymentReference);
    visit("CallbackUrl", &M::CallbackUrl);
    visit("PayerAlias", &M::PayerAlias);
    visit("PayeeAlias", &M::PayeeAlias);
    // The visitor must accept several member types in one pass: nullable texts, this Money and,
    // further down, nullable QDateTime values.
    visit("Amount", &M::Amount);
    visit("Currency", &M::Currency);
    visit("Message", &M::Message);
    visit("Status", &M::Status);
    visit("DateCreated", &M::DateCreated);
    visit("DatePaid", &M::DatePaid);
    visit("ErrorCode", &M::ErrorCode);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiRefundResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiRefundResponseDTO;
    visit("Id", &M::Id);
    // A refund has the payer's reference and the original payment's reference where a payment has
    // the payee's reference.
    visit("PayerPaymentReference", &M::PayerPaymentReference);
    visit("OriginalPaymentReference", &M::OriginalPaymentReference);
    visit("PaymentReference", &M::PaymentReference);
    visit("CallbackUrl", &M::CallbackUrl);
    visit("PayerAlias", &M::PayerAlias);
    visit("PayeeAlias", &M::PayeeAlias);
    visit("Amount", &M::Amount);
    visit("Currency", &M::Currency);
    visit("Message", &M::Message);
    visit("Status", &M::Status);
    visit("DateCreated", &M::DateCreated);
    visit("DatePaid", &M::DatePaid);
    visit("ErrorCode", &M::ErrorCode);
    visit("ErrorMessage", &M::ErrorMessage);
    visit("AdditionalInformation", &M::AdditionalInformation);
}

template <class Visit> void TapiSwishPaymentResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiSwishPaymentResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
    visit("Result", &M::Result);
}

template <class Visit> void TapiSwishRefundResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiSwishRefundResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
    visit("Result", &M::Result);
}

} // namespace paymentservice
