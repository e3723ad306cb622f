/*
 * Defines the data that Klarna order management sends back: a small reply for each operation and,
 * for the order details, a tree that starts at the order and goes down through lines, captures,
 * refunds, addresses and shipping. Nested messages hang on shared pointers or lists of them, and
 * none points back to its parent, so no cycle keeps them alive. Each struct passes itself to
 * TpaymentMessage as the template argument, which lets that base reach the struct's
 * VisitProperties and through it the fields.
 */
#pragma once

#include "paymentservice/PaymentMessage.h"

#include <QDateTime>

namespace paymentservice {

// The replies of Klarna order management, and the order with its parts as the order details give it.

// The state of a Klarna order.
enum class TapiKlarnaOrderStatusDTO : quint8
{
    TapiKlarnaOrderStatusDTO_AUTHORIZED = 0,
    TapiKlarnaOrderStatusDTO_PART_CAPTURED = 1,
    TapiKlarnaOrderStatusDTO_CAPTURED = 2,
    TapiKlarnaOrderStatusDTO_CANCELLED = 3,
    TapiKlarnaOrderStatusDTO_EXPIRED = 4,
    // The named values run from 0 to 5, but the underlying quint8 can hold up to 255, so a switch
    // over the status has to expect a number without a name if one was cast in.
    TapiKlarnaOrderStatusDTO_CLOSED = 5
};

// The structs and their pointer aliases are declared ahead of all definitions because messages
// refer to types further down, such as the reply that holds the order. A shared_ptr can be a
// member while the type it points to is still incomplete.
struct TapiKlarnaCancelOrderResponseDTO;
using IapiKlarnaCancelOrderResponseDTO = std::shared_ptr<TapiKlarnaCancelOrderResponseDTO>;
struct TapiKlarnaReleaseRemainingAutorizationResponseDTO;
using IapiKlarnaReleaseRemainingAutorizationResponseDTO =
    std::shared_ptr<TapiKlarnaReleaseRemainingAutorizationResponseDTO>;
struct TapiKlarnaCaptureResponseDTO;
using IapiKlarnaCaptureResponseDTO = std::shared_ptr<TapiKlarnaCaptureResponseDTO>;
struct TapiKlarnaRefundResponseDTO;
using IapiKlarnaRefundResponseDTO = std::shared_ptr<TapiKlarnaRefundResponseDTO>;
struct TapiKlarnaGetOrderResponseDTO;
using IapiKlarnaGetOrderResponseDTO = std::shared_ptr<TapiKlarnaGetOrderResponseDTO>;
struct TapiKlarnaOrderDTO;
using IapiKlarnaOrderDTO = std::shared_ptr<TapiKlarnaOrderDTO>;
struct TapiKlarnaOrderLineDTO;
using IapiKlarnaOrderLineDTO = std::shared_ptr<TapiKlarnaOrderLineDTO>;
struct TapiKlarnaProductIdentifiersDTO;
using IapiKlarnaProductIdentifiersDTO = std::shared_ptr<TapiKlarnaProductIdentifiersDTO>;
struct TapiKlarnaCustomerDTO;
using IapiKlarnaCustomerDTO = std::shared_ptr<TapiKlarnaCustomerDTO>;
struct TapiKlarnaAddress2DTO;
using IapiKlarnaAddress2DTO = std::shared_ptr<TapiKlarnaAddress2DTO>;
struct TapiKlarnaCaptureDTO;
using IapiKlarnaCaptureDTO = std::shared_ptr<TapiKlarnaCaptureDTO>;
struct TapiKlarnaShippingInfoDTO;
using IapiKlarnaShippingInfoDTO = std::shared_ptr<TapiKlarnaShippingInfoDTO>;
struct TapiKlarnaRefundDTO;
using IapiKlarnaRefundDTO = std::shared_ptr<TapiKlarnaRefundDTO>;
struct TapiKlarnaInitialPaymentMethodDTO;
using IapiKlarnaInitialPaymentMethodDTO = std::shared_ptr<TapiKlarnaInitialPaymentMethodDTO>;
struct TapiKlarnaSelectedShippingOptionDTO;
using IapiKlarnaSelectedShippingOptionDTO = std::shared_ptr<TapiKlarnaSelectedShippingOptionDTO>;
struct TapiKlarnaLocationDTO;
using IapiKlarnaLocationDTO = std::shared_ptr<TapiKlarnaLocationDTO>;
struct TapiKlarnaAddressDTO;
using IapiKlarnaAddressDTO = std::shared_ptr<TapiKlarnaAddressDTO>;
struct TapiKlarnaTimeslotDTO;
using IapiKlarnaTimeslotDTO = std::shared_ptr<TapiKlarnaTimeslotDTO>;
struct TapiKlarnaCarrierProductDTO;
using IapiKlarnaCarrierProductDTO = std::shared_ptr<TapiKlarnaCarrierProductDTO>;
struct TapiKlarnaAddonDTO;
using IapiKlarnaAddonDTO = std::shared_ptr<TapiKlarnaAddonDTO>;

// The reply of a cancelled order.
struct TapiKlarnaCancelOrderResponseDTO final : TpaymentMessage<TapiKlarnaCancelOrderResponseDTO>
{
    // Stays 0 until something sets it, so 0 means that no status was filled in.
    int StatusCode = 0;
    // Nullable, so a missing error text and an empty one can be told apart.
    TNullable<QString> Error;

    // Only declared here. The body is in KlarnaOrderMessageProperties.h, and code that calls it
    // with a visitor of its own has to include that header.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Stops units that include this header from instantiating the base's non-inline code themselves.
// The matching definition is in KlarnaOrderMessages.cpp, so a message added here needs a line
// there as well.
extern template class TpaymentMessage<TapiKlarnaCancelOrderResponseDTO>;

// The reply of a released remaining authorisation.
struct TapiKlarnaReleaseRemainingAutorizationResponseDTO final
    : TpaymentMessage<TapiKlarnaReleaseRemainingAutorizationResponseDTO>
{
    int StatusCode = 0;
    TNullable<QString> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaReleaseRemainingAutorizationResponseDTO>;

// The reply of a capture.
struct TapiKlarnaCaptureResponseDTO final : TpaymentMessage<TapiKlarnaCaptureResponseDTO>
{
    // The reply gives neither the id nor the amount of the capture. Both are in the Captures of
    // the order, which the order details return.
    int StatusCode = 0;
    TNullable<QString> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCaptureResponseDTO>;

// The reply of a refund.
struct TapiKlarnaRefundResponseDTO final : TpaymentMessage<TapiKlarnaRefundResponseDTO>
{
    // As with a capture, the id of the refund is not in the reply but in the Refunds of the order.
    int StatusCode = 0;
    TNullable<QString> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaRefundResponseDTO>;

// The reply of the order details: the order in its result.
struct TapiKlarnaGetOrderResponseDTO final : TpaymentMessage<TapiKlarnaGetOrderResponseDTO>
{
    int StatusCode = 0;
    TNullable<QString> Error;
    // Null in a reply into which no order was read, so test it before following it.
    IapiKlarnaOrderDTO Result;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaGetOrderResponseDTO>;

// The order.
struct TapiKlarnaOrderDTO final : TpaymentMessage<TapiKlarnaOrderDTO>
{
    TNullable<QString> Order_id;
    // Not nullable: an order whose status was never set reads as AUTHORIZED, since that is the
    // default.
    TapiKlarnaOrderStatusDTO Status = TapiKlarnaOrderStatusDTO::TapiKlarnaOrderStatusDTO_AUTHORIZED;
    // Kept as text, unlike Status, so a value that this program has no name for still fits.
    TNullable<QString> Fraud_status;
    // The five amounts from here on are nullable, so an amount that is missing differs from an
    // amount of 0.
    TNullable<int> Order_amount;
    TNullable<int> Original_order_amount;
    TNullable<int> Captured_amount;
    TNullable<int> Refunded_amount;
    TNullable<int> Remaining_authorized_amount;
    TNullable<QString> Purchase_currency;
    TNullable<QString> Locale;
    TapiList<IapiKlarnaOrderLineDTO> Order_lines;
    TNullable<QString> Merchant_reference1;
    TNullable<QString> Merchant_reference2;
    TNullable<QString> Klarna_reference;
    // Copying the order copies this pointer and not the customer, so a change made through one
    // copy shows in the other.
    IapiKlarnaCustomerDTO Customer;
    IapiKlarnaAddress2DTO Billing_address;
    IapiKlarnaAddress2DTO Shipping_address;
    TNullable<QDateTime> Created_at;
    TNullable<QString> Purchase_country;
    TNullable<QDateTime> Expires_at;
    // Each capture and refund carries its own amount and lines beside the amounts and lines of the
    // order. Nothing in this struct checks that they add up.
    TapiList<IapiKlarnaCaptureDTO> Captures;
    TapiList<IapiKlarnaRefundDTO> Refunds;
    TNullable<QString> Merchant_data;
    IapiKlarnaInitialPaymentMethodDTO Initial_payment_method;
    IapiKlarnaSelectedShippingOptionDTO Selected_shipping_option;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaOrderDTO>;

// One order line, of the order, a capture or a refund.
struct TapiKlarnaOrderLineDTO final : TpaymentMessage<TapiKlarnaOrderLineDTO>
{
    TNullable<QString> Reference;
    TNullable<QString> Type_;
    // The plain ints start at 0, so in a line a missing quantity, price or tax looks the same as a
    // real 0. Total_discount_amount is nullable and keeps the two apart.
    int Quantity = 0;
    TNullable<QString> Quantity_unit;
    TNullable<QString> Name;
    int Total_amount = 0;
    int Unit_price = 0;
    TNullable<int> Total_discount_amount;
    int Tax_rate = 0;
    int Total_tax_amount = 0;
    TNullable<QString> Merchant_data;
    TNullable<QString> Product_url;
    TNullable<QString> Image_url;
    IapiKlarnaProductIdentifiersDTO Product_identifiers;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaOrderLineDTO>;

// The product identifiers of an order line.
struct TapiKlarnaProductIdentifiersDTO final : TpaymentMessage<TapiKlarnaProductIdentifiersDTO>
{
    TNullable<QString> Category_path;
    TNullable<QString> Global_trade_item_number;
    TNullable<QString> Manufacturer_part_number;
    TNullable<QString> Brand;
    TNullable<QString> Color;
    TNullable<QString> Size;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaProductIdentifiersDTO>;

// The customer of the order.
struct TapiKlarnaCustomerDTO final : TpaymentMessage<TapiKlarnaCustomerDTO>
{
    // A date held with a time, so converting it to another time zone can change the day: 1 May
    // 00:00 at UTC+2 is 30 April 22:00 in UTC. Take the date part without converting first.
    TNullable<QDateTime> Date_of_birth;
    TNullable<QString> National_identification_number;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCustomerDTO>;

// A billing or shipping address (of the order or of a capture).
struct TapiKlarnaAddress2DTO final : TpaymentMessage<TapiKlarnaAddress2DTO>
{
    // One type serves both roles; only the field that points to it tells a billing address from a
    // shipping address.
    TNullable<QString> Given_name;
    TNullable<QString> Family_name;
    TNullable<QString> Title;
    TNullable<QString> Street_address;
    TNullable<QString> Street_address2;
    TNullable<QString> Postal_code;
    TNullable<QString> City;
    TNullable<QString> Region;
    TNullable<QString> Country;
    TNullable<QString> Email;
    TNullable<QString> Phone;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaAddress2DTO>;

// One capture of the order.
struct TapiKlarnaCaptureDTO final : TpaymentMessage<TapiKlarnaCaptureDTO>
{
    // Capture_id, Reference and Klarna_reference are three separate texts of the same type, so the
    // compiler does not notice when the wrong one is compared.
    TNullable<QString> Capture_id;
    TNullable<QString> Reference;
    TNullable<QString> Klarna_reference;
    // The order has a Captured_amount and a Refunded_amount too; the ones here belong to this
    // single capture.
    TNullable<int> Captured_amount;
    TNullable<QDateTime> Captured_at;
    TNullable<QString> Description;
    TapiList<IapiKlarnaOrderLineDTO> Order_lines;
    TNullable<int> Refunded_amount;
    IapiKlarnaAddress2DTO Billing_address;
    IapiKlarnaAddress2DTO Shipping_address;
    TapiList<IapiKlarnaShippingInfoDTO> Shipping_info;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCaptureDTO>;

// Shipping and return tracking of a capture.
struct TapiKlarnaShippingInfoDTO final : TpaymentMessage<TapiKlarnaShippingInfoDTO>
{
    TNullable<QString> Shipping_company;
    TNullable<QString> Shipping_method;
    TNullable<QString> Tracking_number;
    TNullable<QString> Tracking_uri;
    TNullable<QString> Return_shipping_company;
    TNullable<QString> Return_tracking_number;
    TNullable<QString> Return_tracking_uri;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaShippingInfoDTO>;

// One refund of the order.
struct TapiKlarnaRefundDTO final : TpaymentMessage<TapiKlarnaRefundDTO>
{
    TNullable<QString> Refund_id;
    TNullable<int> Refunded_amount;
    TNullable<QDateTime> Refunded_at;
    TNullable<QString> Description;
    TapiList<IapiKlarnaOrderLineDTO> Order_lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaRefundDTO>;

// The payment method first chosen for the order.
struct TapiKlarnaInitialPaymentMethodDTO final : TpaymentMessage<TapiKlarnaInitialPaymentMethodDTO>
{
    TNullable<QString> Type_;
    TNullable<QString> Description;
    // Null says that no number was given, which is different from a given 0.
    TNullable<int> Number_of_installments;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaInitialPaymentMethodDTO>;

// The chosen shipping option.
struct TapiKlarnaSelectedShippingOptionDTO final : TpaymentMessage<TapiKlarnaSelectedShippingOptionDTO>
{
    TNullable<QString> Id;
    TNullable<QString> Name;
    TNullable<QString> Tms_reference;
    TNullable<QString> Carrier;
    TNullable<QString> Type_;
    TNullable<QString> Method;
    TNullable<int> Price;
    TNullable<int> Tax_amount;
    TNullable<int> Tax_rate;
    // Location, Timeslot and Carrier_product can each be null on their own, and so can the Address
    // inside the location, so reaching that address takes two tests.
    IapiKlarnaLocationDTO Location;
    IapiKlarnaTimeslotDTO Timeslot;
    IapiKlarnaCarrierProductDTO Carrier_product;
    TapiList<IapiKlarnaAddonDTO> Selected_addons;
    TNullable<QString> Class_Mapped;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaSelectedShippingOptionDTO>;

// The pickup location of the option.
struct TapiKlarnaLocationDTO final : TpaymentMessage<TapiKlarnaLocationDTO>
{
    TNullable<QString> Id;
    TNullable<QString> Name;
    TNullable<int> Price;
    IapiKlarnaAddressDTO Address;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaLocationDTO>;

// The address of the location.
struct TapiKlarnaAddressDTO final : TpaymentMessage<TapiKlarnaAddressDTO>
{
    // There is no person, email or phone here, unlike in TapiKlarnaAddress2DTO. The two structs
    // are unrelated types, so copying between them goes field by field.
    TNullable<QString> Street_address;
    TNullable<QString> Street_address__2;
    TNullable<QString> Postal_code;
    TNullable<QString> City;
    TNullable<QString> Region;
    TNullable<QString> Country;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaAddressDTO>;

// The delivery time slot.
struct TapiKlarnaTimeslotDTO final : TpaymentMessage<TapiKlarnaTimeslotDTO>
{
    TNullable<QString> Id;
    // Start, End_Mapped and Cutoff are texts, so comparing them compares characters: 9:00 would
    // sort after 10:00. Turn them into times before ordering them.
    TNullable<QString> Start;
    TNullable<QString> End_Mapped;
    TNullable<QString> Cutoff;
    TNullable<int> Price;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaTimeslotDTO>;

// The carrier's product.
struct TapiKlarnaCarrierProductDTO final : TpaymentMessage<TapiKlarnaCarrierProductDTO>
{
    TNullable<QString> Name;
    TNullable<QString> Identifier;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCarrierProductDTO>;

// One chosen add-on.
struct TapiKlarnaAddonDTO final : TpaymentMessage<TapiKlarnaAddonDTO>
{
    TNullable<QString> Type_;
    // Has no null and starts at 0, so an add-on that came without a price looks like one that
    // costs nothing.
    int Price = 0;
    TNullable<QString> External_id;
    TNullable<QString> User_input;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
// The extern lines stand in the same order as the definitions in KlarnaOrderMessages.cpp, so
// keeping that order makes a missing one easy to spot.
extern template class TpaymentMessage<TapiKlarnaAddonDTO>;

} // namespace paymentservice
