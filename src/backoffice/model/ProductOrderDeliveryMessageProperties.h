/*
 * Defines the walk over the fields of the delivery messages, from handing out order lines to
 * querying delivery candidates. Messages nest: Lines and Candidates are lists of shared pointers
 * to messages with field lists of their own, and a walk hands over only the list member, so
 * descending into the elements is up to the visitor. The compiler checks each member pointer but
 * not the spelling of the name beside it.
 */
#pragma once

#include "backoffice/model/ProductOrderDeliveryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiAddDeliveryRequestLine::VisitProperties(Visit&& visit)
{
    using M = TapiAddDeliveryRequestLine;
    visit("ProductOrderLineId", &M::ProductOrderLineId);
    visit("DeliveredQuantity", &M::DeliveredQuantity);
}

template <class Visit> void TapiAddDeliveryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiAddDeliveryRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("DeliveryDate", &M::DeliveryDate);
    // This member is a QByteArray, not a QString, so the visitor meets a type here that the other
    // fields of the request do not have.
    visit("SignatureJpg", &M::SignatureJpg);
    visit("DepartmentEmployeeId", &M::DepartmentEmployeeId);
    visit("Lines", &M::Lines);
}

template <class Visit> void TapiAddDeliveryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiAddDeliveryResponse;
    visit("Success", &M::Success);
    visit("Effected", &M::Effected);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiProductOrderSetDeliveredRequest::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderSetDeliveredRequest;
    visit("ProductOrderId", &M::ProductOrderId);
    visit("DepartmentEmployeeId", &M::DepartmentEmployeeId);
}

// The parameter is unnamed because the visitor is never called: a walk over this type yields no
// fields.
template <class Visit> void TapiProductOrderSetDeliveredResponse::VisitProperties(Visit&&) {}

template <class Visit> void TapiProductOrderSendMessageResponse::VisitProperties(Visit&&) {}

template <class Visit> void TapiProductOrderSetDeliveryCompletedResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderSetDeliveryCompletedResponse;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiProductOrderDeliveryCandidate::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderDeliveryCandidate;
    // The order is a nested message. OrderId and OrderStatus further down are separate members,
    // and nothing here keeps them in step with it.
    visit("Order", &M::Order);
    visit("History", &M::History);
    visit("OrderAddresses", &M::OrderAddresses);
    visit("OrderDeliveryType", &M::OrderDeliveryType);
    // EmailsSent and TextsSent have the same element type as History, but each is a list of its
    // own and is not filtered out of History here.
    visit("EmailsSent", &M::EmailsSent);
    visit("TextsSent", &M::TextsSent);
    visit("OrderId", &M::OrderId);
    visit("OrderStatus", &M::OrderStatus);
    visit("ParcelCount", &M::ParcelCount);
    visit("PaymentOptionId", &M::PaymentOptionId);
    visit("PaymentOptionName", &M::PaymentOptionName);
    visit("CustomerName", &M::CustomerName);
    visit("CustomerAddress", &M::CustomerAddress);
    visit("CustomerPostCode", &M::CustomerPostCode);
    visit("CustomerPostOffice", &M::CustomerPostOffice);
    visit("CustomerCountryId", &M::CustomerCountryId);
    visit("PhoneNumber", &M::PhoneNumber);
    visit("MobilePhone", &M::MobilePhone);
    visit("Email", &M::Email);
}

template <class Visit> void TapiProductOrderDeliveryCandidateResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderDeliveryCandidateResponse;
    visit("Candidates", &M::Candidates);
}
