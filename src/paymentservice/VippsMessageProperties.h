/*
 * Tells a visitor which properties the Vipps messages have, as pairs of a name and a member
 * pointer in a fixed order. The visitor decides what to do with a pair, so reading and writing can
 * share one list. The messages nest: an envelope names a response, which may name further
 * messages, and the visitor gets to the inner lists through the shared pointer types. A change to
 * a struct in VippsMessages.h has to be made in its list here as well.
 */
#pragma once

#include "paymentservice/VippsMessages.h"

// What each message reads and writes, in order: only the family's source file and its tests need it.
namespace paymentservice {

// The name and the pointer are independent. The compiler checks that the member exists but not
// that the text matches it, so a typing error in the text still compiles and files the value under
// another name. A field left out of the list compiles too, but visitors never see it.
template <class Visit> void TapiVippsErrorModel::VisitProperties(Visit&& visit)
{
    using M = TapiVippsErrorModel;
    visit("ErrorCode", &M::ErrorCode);
    visit("ErrorGroup", &M::ErrorGroup);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiVippsInitiatePaymentResponse::VisitProperties(Visit&& visit)
{
    using M = TapiVippsInitiatePaymentResponse;
    visit("OrderId", &M::OrderId);
    visit("Url", &M::Url);
}

template <class Visit> void TapiVippsCancelResponseTransactionInfo::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCancelResponseTransactionInfo;
    visit("Amount", &M::Amount);
    // The status has its own enum type in the cancel, capture and refund infos, so a visitor needs
    // handling that works for enums in general and not for a single type.
    visit("Status", &M::Status);
    // Passed as text, unlike the QDateTime members of the Swish messages, so no date conversion
    // takes place for it.
    visit("TimeStamp", &M::TimeStamp);
    visit("TransactionId", &M::TransactionId);
    visit("TransactionText", &M::TransactionText);
}

template <class Visit> void TapiVippsCaptureResponseTransactionInfo::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCaptureResponseTransactionInfo;
    // The names equal those of the cancel info, but a pointer to a member of one struct does not
    // fit an unrelated struct, which is why the list is written out again.
    visit("Amount", &M::Amount);
    visit("Status", &M::Status);
    visit("TimeStamp", &M::TimeStamp);
    visit("TransactionId", &M::TransactionId);
    visit("TransactionText", &M::TransactionText);
}

template <class Visit> void TapiVippsRefundResponseTransactionInfo::VisitProperties(Visit&& visit)
{
    using M = TapiVippsRefundResponseTransactionInfo;
    visit("Amount", &M::Amount);
    visit("Status", &M::Status);
    visit("TimeStamp", &M::TimeStamp);
    visit("TransactionId", &M::TransactionId);
    visit("TransactionText", &M::TransactionText);
}

template <class Visit> void TapiVippsCancelResponseTransactionSummary::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCancelResponseTransactionSummary;
    // The amounts are plain ints with no null state, so a visitor that writes this message has a
    // number for each of them, 0 included.
    visit("CapturedAmount", &M::CapturedAmount);
    visit("RefundedAmount", &M::RefundedAmount);
    visit("RemainingAmountToCapture", &M::RemainingAmountToCapture);
    visit("RemainingAmountToRefund", &M::RemainingAmountToRefund);
    visit("BankIdentificationNumber", &M::BankIdentificationNumber);
}

template <class Visit> void TapiVippsCaptureResponseTransactionSummary::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCaptureResponseTransactionSummary;
    visit("CapturedAmount", &M::CapturedAmount);
    visit("RefundedAmount", &M::RefundedAmount);
    visit("RemainingAmountToCapture", &M::RemainingAmountToCapture);
    visit("RemainingAmountToRefund", &M::RemainingAmountToRefund);
    visit("BankIdentificationNumber", &M::BankIdentificationNumber);
}

template <class Visit> void TapiVippsRefundResponseTransactionSummary::VisitProperties(Visit&& visit)
{
    using M = TapiVippsRefundResponseTransactionSummary;
    visit("CapturedAmount", &M::CapturedAmount);
    visit("RefundedAmount", &M::RefundedAmount);
    visit("RemainingAmountToCapture", &M::RemainingAmountToCapture);
    visit("RemainingAmountToRefund", &M::RemainingAmountToRefund);
    visit("BankIdentificationNumber", &M::BankIdentificationNumber);
}

template <class Visit> void TapiVippsDetailsResponseTransactionSummary::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponseTransactionSummary;
    // The names are the same as in the cancel, capture and refund summaries. The four lists are
    // separate, so a property added to one has to be added to the others by hand.
    visit("CapturedAmount", &M::CapturedAmount);
    visit("RefundedAmount", &M::RefundedAmount);
    visit("RemainingAmountToCapture", &M::RemainingAmountToCapture);
    visit("RemainingAmountToRefund", &M::RemainingAmountToRefund);
    visit("BankIdentificationNumber", &M::BankIdentificationNumber);
}

template <class Visit> void TapiVippsCancelResponse::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCancelResponse;
    visit("OrderId", &M::OrderId);
    // This and the summary are shared pointers. A visitor that reads has to create the inner
    // object before filling it, and one that writes has to cope with a null pointer.
    visit("TransactionInfo", &M::TransactionInfo);
    visit("TransactionSummary", &M::TransactionSummary);
}

template <class Visit> void TapiVippsCaptureResponse::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCaptureResponse;
    visit("OrderId", &M::OrderId);
    visit("TransactionInfo", &M::TransactionInfo);
    visit("TransactionSummary", &M::TransactionSummary);
}

template <class Visit> void TapiVippsRefundResponse::VisitProperties(Visit&& visit)
{
    using M = TapiVippsRefundResponse;
    visit("OrderId", &M::OrderId);
    visit("TransactionInfo", &M::TransactionInfo);
    visit("TransactionSummary", &M::TransactionSummary);
}

template <class Visit> void TapiVippsDetailsResponseShippingDetailsAddress::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponseShippingDetailsAddress;
    visit("AddressLine1", &M::AddressLine1);
    visit("AddressLine2", &M::AddressLine2);
    visit("City", &M::City);
    visit("Country", &M::Country);
    visit("PostCode", &M::PostCode);
}

template <class Visit> void TapiVippsDetailsResponseShippingDetails::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponseShippingDetails;
    // A nested message inside a nested message: the address is reached from the details response
    // through ShippingDetails.
    visit("Address", &M::Address);
    visit("ShippingCost", &M::ShippingCost);
    visit("ShippingMethod", &M::ShippingMethod);
    visit("ShippingMethodId", &M::ShippingMethodId);
}

template <class Visit> void TapiVippsDetailsResponseTransactionLogHistory::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponseTransactionLogHistory;
    visit("Amount", &M::Amount);
    visit("Operation", &M::Operation);
    // The one bool among the Vipps properties, so a visitor needs a case for it besides int, enum,
    // text, pointer and list.
    visit("OperationSuccess", &M::OperationSuccess);
    visit("RequestId", &M::RequestId);
    visit("TimeStamp", &M::TimeStamp);
    visit("TransactionId", &M::TransactionId);
    visit("TransactionText", &M::TransactionText);
}

template <class Visit> void TapiVippsDetailsResponseUserDetails::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponseUserDetails;
    // A text in spite of its name, so it takes the same route through the visitor as the names and
    // the email, not that of OperationSuccess.
    visit("BankIdVerified", &M::BankIdVerified);
    visit("DateOfBirth", &M::DateOfBirth);
    visit("Email", &M::Email);
    visit("FirstName", &M::FirstName);
    visit("LastName", &M::LastName);
    visit("MobileNumber", &M::MobileNumber);
    visit("Ssn", &M::Ssn);
    visit("UserId", &M::UserId);
}

template <class Visit> void TapiVippsDetailsResponse::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponse;
    visit("OrderId", &M::OrderId);
    visit("ShippingDetails", &M::ShippingDetails);
    // A list of shared pointers: the visitor has to walk the elements and apply the log entry's
    // own property list to each.
    visit("TransactionLogHistory", &M::TransactionLogHistory);
    visit("TransactionSummary", &M::TransactionSummary);
    visit("UserDetails", &M::UserDetails);
}

template <class Visit> void TapiVippsInitiatePaymentResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiVippsInitiatePaymentResponseDTO;
    // The envelopes here go StatusCode, Response, Error. The Swish envelopes put Error second and
    // call the payload Result, so code that depends on names or order cannot treat both families
    // alike.
    visit("StatusCode", &M::StatusCode);
    visit("Response", &M::Response);
    visit("Error", &M::Error);
}

template <class Visit> void TapiVippsCancelResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCancelResponseDTO;
    // The same three names as in the other envelopes; what differs is the message type behind
    // Response.
    visit("StatusCode", &M::StatusCode);
    visit("Response", &M::Response);
    visit("Error", &M::Error);
}

template <class Visit> void TapiVippsCaptureResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiVippsCaptureResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Response", &M::Response);
    visit("Error", &M::Error);
}

template <class Visit> void TapiVippsRefundResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiVippsRefundResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Response", &M::Response);
    visit("Error", &M::Error);
}

template <class Visit> void TapiVippsDetailsResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiVippsDetailsResponseDTO;
    visit("StatusCode", &M::StatusCode);
    // Leads to the deepest nesting in this family, four messages from the envelope through the
    // details response and the shipping details to the address.
    visit("Response", &M::Response);
    visit("Error", &M::Error);
}

} // namespace paymentservice
