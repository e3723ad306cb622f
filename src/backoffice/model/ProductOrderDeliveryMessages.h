/*
 * Declares the messages for handing out orders, marking them delivered and querying which ones can
 * be delivered. Each struct passes itself to TapiMessage as the template argument, so the base can
 * reach the concrete type's static VisitProperties without virtual dispatch. Messages are passed
 * around through std::shared_ptr aliases, and these are also what the lists hold. The order of
 * declarations matters: the line and its alias come before the request that lists them, and the
 * candidate comes before its response.
 */
#pragma once

#include "backoffice/model/AddressMessages.h"
#include "backoffice/model/ProductOrderHistoryMessages.h"
#include "backoffice/model/ProductOrderMessages.h"

// The quantity handed out now of one order line.
struct TapiAddDeliveryRequestLine final : TapiMessage<TapiAddDeliveryRequestLine>
{
    int ProductOrderLineId = 0;
    // A double holds part quantities such as 2.5 exactly, but 0.1 only approximately, so sums over
    // several hand-outs should not be compared with ==.
    double DeliveredQuantity = 0.0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Stops files that include this header from instantiating the base's non-inline members
// themselves. A new message needs this declaration and a matching definition in the family's
// source file, or uses of those members can fail to link.
extern template class TapiMessage<TapiAddDeliveryRequestLine>;
using IapiAddDeliveryRequestLine = std::shared_ptr<TapiAddDeliveryRequestLine>;

// The body of "ProductOrderDelivery/AddDelivery": one hand-out with the customer's signature as JPEG.
struct TapiAddDeliveryRequest final : TapiMessage<TapiAddDeliveryRequest>
{
    int ProductOrderId = 0;
    // A default-constructed QDateTime would be invalid, so the member starts from
    // ApiDateTime::zero() instead. It is not nullable: a request whose date was not set carries
    // that zero value, not an absent date.
    QDateTime DeliveryDate = ApiDateTime::zero();
    // The type does not enforce the image format: any bytes fit, and the array is empty until a
    // signature is assigned.
    QByteArray SignatureJpg;
    TNullable<QString> DepartmentEmployeeId;
    // The elements are shared pointers, so a copied element still refers to the same line, and a
    // change made through one holder is seen by the others.
    TapiList<IapiAddDeliveryRequestLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAddDeliveryRequest>;
using IapiAddDeliveryRequest = std::shared_ptr<TapiAddDeliveryRequest>;

// The reply of both add-delivery operations.
struct TapiAddDeliveryResponse final : TapiMessage<TapiAddDeliveryResponse>
{
    // Both flags start false, so a reply object in which neither has been filled in reads as a
    // failure, not as a success.
    bool Success = false;
    bool Effected = false;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiAddDeliveryResponse>;
using IapiAddDeliveryResponse = std::shared_ptr<TapiAddDeliveryResponse>;

// The body of "ProductOrderDelivery/SetDelivered": marks a whole order delivered.
struct TapiProductOrderSetDeliveredRequest final : TapiMessage<TapiProductOrderSetDeliveredRequest>
{
    int ProductOrderId = 0;
    TNullable<QString> DepartmentEmployeeId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderSetDeliveredRequest>;
using IapiProductOrderSetDeliveredRequest = std::shared_ptr<TapiProductOrderSetDeliveredRequest>;

// The replies of "ProductOrderDelivery/SetDelivered" and "ProductOrderDelivery/SendMessage" carry nothing
// the till reads: any object is accepted and "{}" is written.
struct TapiProductOrderSetDeliveredResponse final : TapiMessage<TapiProductOrderSetDeliveredResponse>
{
    // Still declared, because a message describes itself through this list; an empty list is how
    // the type says that it has no fields.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderSetDeliveredResponse>;
using IapiProductOrderSetDeliveredResponse = std::shared_ptr<TapiProductOrderSetDeliveredResponse>;

// Kept as a type apart from the set-delivered reply although both are empty: their shared_ptr
// aliases do not convert to each other, so the compiler catches a mix-up.
struct TapiProductOrderSendMessageResponse final : TapiMessage<TapiProductOrderSendMessageResponse>
{
    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderSendMessageResponse>;
using IapiProductOrderSendMessageResponse = std::shared_ptr<TapiProductOrderSendMessageResponse>;

// The reply of "ProductOrderDelivery/SetDeliveryCompleted".
struct TapiProductOrderSetDeliveryCompletedResponse final
    : TapiMessage<TapiProductOrderSetDeliveryCompletedResponse>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderSetDeliveryCompletedResponse>;
using IapiProductOrderSetDeliveryCompletedResponse =
    std::shared_ptr<TapiProductOrderSetDeliveryCompletedResponse>;

// One order that is ready for delivery, with what the delivery needs.
struct TapiProductOrderDeliveryCandidate final : TapiMessage<TapiProductOrderDeliveryCandidate>
{
    // A null pointer until an order is assigned, so check it before reaching into the order.
    // OrderId below is a plain int and is 0 in that state.
    IapiProductOrderDto Order;
    TapiList<IapiProductOrderHistoryDto> History;
    TapiList<IapiAddressDto> OrderAddresses;
    TNullable<QString> OrderDeliveryType;
    // Nothing in the element type ties an entry of this list to e-mail, or one of the next list to
    // SMS; IsHistoryOfType tests what an entry says about itself.
    TapiList<IapiProductOrderHistoryDto> EmailsSent;
    TapiList<IapiProductOrderHistoryDto> TextsSent;
    // The three plain ints cannot express a missing value: a ParcelCount of 0 may mean no parcels
    // or a count that was not filled in. The nullable texts below can tell the two apart.
    int OrderId = 0;
    int OrderStatus = 0;
    int ParcelCount = 0;
    TNullable<QString> PaymentOptionId;
    TNullable<QString> PaymentOptionName;
    TNullable<QString> CustomerName;
    TNullable<QString> CustomerAddress;
    TNullable<QString> CustomerPostCode;
    TNullable<QString> CustomerPostOffice;
    TNullable<QString> CustomerCountryId;
    TNullable<QString> PhoneNumber;
    TNullable<QString> MobilePhone;
    TNullable<QString> Email;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderDeliveryCandidate>;
using IapiProductOrderDeliveryCandidate = std::shared_ptr<TapiProductOrderDeliveryCandidate>;

// The reply of "ProductOrderDelivery/QueryDeliveryCandidates".
struct TapiProductOrderDeliveryCandidateResponse final
    : TapiMessage<TapiProductOrderDeliveryCandidateResponse>
{
    TapiList<IapiProductOrderDeliveryCandidate> Candidates;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderDeliveryCandidateResponse>;
using IapiProductOrderDeliveryCandidateResponse = std::shared_ptr<TapiProductOrderDeliveryCandidateResponse>;

// Bodies that the back office defines and the till never fills.
using IapiProductOrderDeliveryCandidateRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductOrderDeliveryCandidateRequestTag>>;
using IapiProductOrderSendMessageRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductOrderSendMessageRequestTag>>;
using IapiProductOrderSetDeliveryCompletedRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductOrderSetDeliveryCompletedRequestTag>>;
