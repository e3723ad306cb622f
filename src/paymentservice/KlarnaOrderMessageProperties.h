/*
 * Lists, for each message of Klarna order management, the fields that a visitor gets to see, each
 * as a name and a pointer to the member. The functions are static and touch no object, so one list
 * serves both reading and writing: the visitor applies the pointers to the object it works on. The
 * calls run in the order in which the fields are declared. A field without a line here is passed
 * over and nothing reports it, so a new field needs its line too.
 */
#pragma once

#include "paymentservice/KlarnaOrderMessages.h"

// What each message reads and writes, in order: only the family's source file and its tests need it.
namespace paymentservice {

// The visitor is taken as a forwarding reference but called by its plain name and not forwarded,
// because it is called once per field and must stay usable after the first call.
template <class Visit> void TapiKlarnaCancelOrderResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCancelOrderResponseDTO;
    // The text is what the visitor gets as the name. It is separate from the C++ member, so
    // renaming the member alone leaves the text as it was.
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
}

// The alias M has to name this struct: a pointer to a member of another reply, even one with the
// same fields, has a different type and cannot be applied to this one.
template <class Visit> void TapiKlarnaReleaseRemainingAutorizationResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaReleaseRemainingAutorizationResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
}

template <class Visit> void TapiKlarnaCaptureResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCaptureResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
}

template <class Visit> void TapiKlarnaRefundResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaRefundResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
}

template <class Visit> void TapiKlarnaGetOrderResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaGetOrderResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
    // A pointer to another message, which has its own list below, so the visitor has to handle
    // nested messages as well as plain values.
    visit("Result", &M::Result);
}

template <class Visit> void TapiKlarnaOrderDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaOrderDTO;
    visit("Order_id", &M::Order_id);
    // The one enum in these lists; a visitor has to accept its type besides numbers, texts, dates,
    // pointers and lists.
    visit("Status", &M::Status);
    visit("Fraud_status", &M::Fraud_status);
    visit("Order_amount", &M::Order_amount);
    visit("Original_order_amount", &M::Original_order_amount);
    visit("Captured_amount", &M::Captured_amount);
    visit("Refunded_amount", &M::Refunded_amount);
    visit("Remaining_authorized_amount", &M::Remaining_authorized_amount);
    visit("Purchase_currency", &M::Purchase_currency);
    visit("Locale", &M::Locale);
    // A list of messages: each line is described by the list of TapiKlarnaOrderLineDTO, which
    // captures and refunds use as well.
    visit("Order_lines", &M::Order_lines);
    visit("Merchant_reference1", &M::Merchant_reference1);
    visit("Merchant_reference2", &M::Merchant_reference2);
    visit("Klarna_reference", &M::Klarna_reference);
    visit("Customer", &M::Customer);
    visit("Billing_address", &M::Billing_address);
    visit("Shipping_address", &M::Shipping_address);
    visit("Created_at", &M::Created_at);
    visit("Purchase_country", &M::Purchase_country);
    visit("Expires_at", &M::Expires_at);
    visit("Captures", &M::Captures);
    visit("Refunds", &M::Refunds);
    visit("Merchant_data", &M::Merchant_data);
    visit("Initial_payment_method", &M::Initial_payment_method);
    visit("Selected_shipping_option", &M::Selected_shipping_option);
}

template <class Visit> void TapiKlarnaOrderLineDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaOrderLineDTO;
    visit("Reference", &M::Reference);
    // The text keeps the trailing underscore of the member, so the visitor receives Type_ and not
    // Type.
    visit("Type_", &M::Type_);
    visit("Quantity", &M::Quantity);
    visit("Quantity_unit", &M::Quantity_unit);
    visit("Name", &M::Name);
    visit("Total_amount", &M::Total_amount);
    visit("Unit_price", &M::Unit_price);
    visit("Total_discount_amount", &M::Total_discount_amount);
    visit("Tax_rate", &M::Tax_rate);
    visit("Total_tax_amount", &M::Total_tax_amount);
    visit("Merchant_data", &M::Merchant_data);
    visit("Product_url", &M::Product_url);
    visit("Image_url", &M::Image_url);
    visit("Product_identifiers", &M::Product_identifiers);
}

template <class Visit> void TapiKlarnaProductIdentifiersDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaProductIdentifiersDTO;
    visit("Category_path", &M::Category_path);
    visit("Global_trade_item_number", &M::Global_trade_item_number);
    visit("Manufacturer_part_number", &M::Manufacturer_part_number);
    visit("Brand", &M::Brand);
    visit("Color", &M::Color);
    visit("Size", &M::Size);
}

template <class Visit> void TapiKlarnaCustomerDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCustomerDTO;
    visit("Date_of_birth", &M::Date_of_birth);
    visit("National_identification_number", &M::National_identification_number);
}

// The order and its captures both use this type for their billing and shipping addresses, so a
// change here reaches four fields.
template <class Visit> void TapiKlarnaAddress2DTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaAddress2DTO;
    visit("Given_name", &M::Given_name);
    visit("Family_name", &M::Family_name);
    visit("Title", &M::Title);
    visit("Street_address", &M::Street_address);
    visit("Street_address2", &M::Street_address2);
    visit("Postal_code", &M::Postal_code);
    visit("City", &M::City);
    visit("Region", &M::Region);
    visit("Country", &M::Country);
    visit("Email", &M::Email);
    visit("Phone", &M::Phone);
}

template <class Visit> void TapiKlarnaCaptureDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCaptureDTO;
    visit("Capture_id", &M::Capture_id);
    visit("Reference", &M::Reference);
    visit("Klarna_reference", &M::Klarna_reference);
    visit("Captured_amount", &M::Captured_amount);
    visit("Captured_at", &M::Captured_at);
    visit("Description", &M::Description);
    visit("Order_lines", &M::Order_lines);
    visit("Refunded_amount", &M::Refunded_amount);
    visit("Billing_address", &M::Billing_address);
    visit("Shipping_address", &M::Shipping_address);
    // A list, so one capture can have several of these entries, whereas each of the two addresses
    // above is a single pointer.
    visit("Shipping_info", &M::Shipping_info);
}

template <class Visit> void TapiKlarnaShippingInfoDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaShippingInfoDTO;
    visit("Shipping_company", &M::Shipping_company);
    visit("Shipping_method", &M::Shipping_method);
    visit("Tracking_number", &M::Tracking_number);
    visit("Tracking_uri", &M::Tracking_uri);
    visit("Return_shipping_company", &M::Return_shipping_company);
    visit("Return_tracking_number", &M::Return_tracking_number);
    visit("Return_tracking_uri", &M::Return_tracking_uri);
}

template <class Visit> void TapiKlarnaRefundDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaRefundDTO;
    visit("Refund_id", &M::Refund_id);
    // The order and the capture also have a Refunded_amount: a name is unique only within one
    // message, so a visitor cannot tell the message from the name.
    visit("Refunded_amount", &M::Refunded_amount);
    visit("Refunded_at", &M::Refunded_at);
    visit("Description", &M::Description);
    visit("Order_lines", &M::Order_lines);
}

template <class Visit> void TapiKlarnaInitialPaymentMethodDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaInitialPaymentMethodDTO;
    visit("Type_", &M::Type_);
    visit("Description", &M::Description);
    visit("Number_of_installments", &M::Number_of_installments);
}

template <class Visit> void TapiKlarnaSelectedShippingOptionDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaSelectedShippingOptionDTO;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("Tms_reference", &M::Tms_reference);
    visit("Carrier", &M::Carrier);
    visit("Type_", &M::Type_);
    visit("Method", &M::Method);
    visit("Price", &M::Price);
    visit("Tax_amount", &M::Tax_amount);
    visit("Tax_rate", &M::Tax_rate);
    visit("Location", &M::Location);
    visit("Timeslot", &M::Timeslot);
    visit("Carrier_product", &M::Carrier_product);
    visit("Selected_addons", &M::Selected_addons);
    // As with End_Mapped in the time slot, the suffix is part of the text that the visitor gets.
    visit("Class_Mapped", &M::Class_Mapped);
}

template <class Visit> void TapiKlarnaLocationDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaLocationDTO;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("Price", &M::Price);
    visit("Address", &M::Address);
}

template <class Visit> void TapiKlarnaAddressDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaAddressDTO;
    visit("Street_address", &M::Street_address);
    // Spelled with two underscores here and as Street_address2 in TapiKlarnaAddress2DTO. To a
    // visitor these are two different names, so lines cannot be copied from one list to the other
    // unchanged.
    visit("Street_address__2", &M::Street_address__2);
    visit("Postal_code", &M::Postal_code);
    visit("City", &M::City);
    visit("Region", &M::Region);
    visit("Country", &M::Country);
}

template <class Visit> void TapiKlarnaTimeslotDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaTimeslotDTO;
    visit("Id", &M::Id);
    // Start, End_Mapped and Cutoff are visited as text, unlike the QDateTime fields of the order,
    // so their type does not tell a visitor that they are times.
    visit("Start", &M::Start);
    visit("End_Mapped", &M::End_Mapped);
    visit("Cutoff", &M::Cutoff);
    visit("Price", &M::Price);
}

template <class Visit> void TapiKlarnaCarrierProductDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCarrierProductDTO;
    visit("Name", &M::Name);
    visit("Identifier", &M::Identifier);
}

template <class Visit> void TapiKlarnaAddonDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaAddonDTO;
    visit("Type_", &M::Type_);
    // A plain int here, whereas the Price of the shipping option, the location and the time slot
    // is nullable: the visitor sees different pointer types under the same name.
    visit("Price", &M::Price);
    visit("External_id", &M::External_id);
    visit("User_input", &M::User_input);
}

} // namespace paymentservice
