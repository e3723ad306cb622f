/*
 * Walks the properties of the Klarna order messages: each VisitProperties calls the given visitor
 * once per property, with the property's name and a pointer to the member. The visitor receives no
 * object or value, so one list can serve code that reads a message and code that fills one; it
 * applies the pointer to an object of its own, as in object.*member. The calls run in the order
 * written, so moving a line changes the order the visitor sees. The definitions are templates and
 * must be visible wherever a visitor is passed in.
 */
#pragma once

#include "paymentservice/KlarnaCheckoutMessages.h"

// What each message reads and writes, in order: only the family's source file and its tests need it.
namespace paymentservice {

// What the visitor returns is ignored, so it cannot end the walk early except by throwing;
// anything it learns must be kept in the visitor itself. Here it meets StatusCode and Error before
// Result.
template <class Visit> void TapiKlarnaCreateOrderResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
    visit("Result", &M::Result);
}

// The member pointers can differ in type from call to call, so the visitor needs a call operator
// that accepts each of them, usually a template. A property left out of this list is not seen by
// any visitor, and the compiler does not report it.
template <class Visit> void TapiKlarnaCreateOrderDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderDTO;
    visit("Name", &M::Name);
    visit("Status", &M::Status);
    visit("Locale", &M::Locale);
    visit("Customer", &M::Customer);
    visit("Options", &M::Options);
    visit("Attachment", &M::Attachment);
    visit("Gui", &M::Gui);
    visit("Recurring", &M::Recurring);
    visit("Tags", &M::Tags);
    visit("Order_id", &M::Order_id);
    visit("Purchase_country", &M::Purchase_country);
    visit("Purchase_currency", &M::Purchase_currency);
    visit("Billing_address", &M::Billing_address);
    visit("Shipping_address", &M::Shipping_address);
    // Name and pointer are tied only by being written side by side. If two members have the same
    // type, exchanging their pointers still compiles and puts each value under the other's name.
    visit("Order_amount", &M::Order_amount);
    visit("Order_tax_amount", &M::Order_tax_amount);
    visit("Order_lines", &M::Order_lines);
    visit("Merchant_urls", &M::Merchant_urls);
    visit("Html_snippet", &M::Html_snippet);
    visit("Merchant_reference1", &M::Merchant_reference1);
    visit("Merchant_reference2", &M::Merchant_reference2);
    visit("Started_at", &M::Started_at);
    visit("Completed_at", &M::Completed_at);
    visit("Last_modified_at", &M::Last_modified_at);
    visit("External_payment_methods", &M::External_payment_methods);
    visit("External_checkouts", &M::External_checkouts);
    visit("Shipping_countries", &M::Shipping_countries);
    visit("Shipping_options", &M::Shipping_options);
    visit("Merchant_data", &M::Merchant_data);
    visit("Merchant_requested", &M::Merchant_requested);
    visit("Selected_shipping_option", &M::Selected_shipping_option);
    visit("Recurring_token", &M::Recurring_token);
    visit("Recurring_description", &M::Recurring_description);
    visit("Billing_countries", &M::Billing_countries);
}

// The name is passed exactly as written, so the visitor gets "Type_" with its underscore; any
// other spelling in the message has to be produced by the visitor or its caller.
template <class Visit> void TapiKlarnaCreateOrderCustomerDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderCustomerDTO;
    visit("Type_", &M::Type_);
    visit("Gender", &M::Gender);
    visit("Date_of_birth", &M::Date_of_birth);
    visit("Organization_registration_id", &M::Organization_registration_id);
    visit("Vat_id", &M::Vat_id);
}

// Several names here begin with another whole name: Color_button and Color_button_text,
// Color_checkbox and Color_checkbox_checkmark, Additional_checkbox and Additional_checkboxes. A
// visitor that looks properties up must compare the full name, not a prefix.
template <class Visit> void TapiKlarnaCreateOrderOptionsDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOptionsDTO;
    visit("Require_validate_callback_success", &M::Require_validate_callback_success);
    visit("Acquiring_channel", &M::Acquiring_channel);
    visit("Vat_removed", &M::Vat_removed);
    visit("Allow_separate_shipping_address", &M::Allow_separate_shipping_address);
    visit("Color_button", &M::Color_button);
    visit("Color_button_text", &M::Color_button_text);
    visit("Color_checkbox", &M::Color_checkbox);
    visit("Color_checkbox_checkmark", &M::Color_checkbox_checkmark);
    visit("Color_header", &M::Color_header);
    visit("Color_link", &M::Color_link);
    visit("Date_of_birth_mandatory", &M::Date_of_birth_mandatory);
    visit("Shipping_details", &M::Shipping_details);
    visit("Title_mandatory", &M::Title_mandatory);
    visit("Additional_checkbox", &M::Additional_checkbox);
    visit("National_identification_number_mandatory", &M::National_identification_number_mandatory);
    visit("Additional_merchant_terms", &M::Additional_merchant_terms);
    visit("Phone_mandatory", &M::Phone_mandatory);
    visit("Radius_border", &M::Radius_border);
    visit("Allowed_customer_types", &M::Allowed_customer_types);
    visit("Show_subtotal_detail", &M::Show_subtotal_detail);
    visit("Additional_checkboxes", &M::Additional_checkboxes);
    visit("Verify_national_identification_number", &M::Verify_national_identification_number);
    visit("Show_vat_registration_number_field", &M::Show_vat_registration_number_field);
}

// Has no Id, unlike the V2 checkbox below; the three names here also appear there, in the same
// order.
template <class Visit> void TapiKlarnaCreateOrderOptionsCheckboxDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOptionsCheckboxDTO;
    visit("Text", &M::Text);
    visit("Checked", &M::Checked);
    visit("Required", &M::Required);
}

// Id comes first, so a visitor that works in order knows which checkbox it has before its text and
// flags.
template <class Visit> void TapiKlarnaCreateOrderOptionsCheckboxV2DTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOptionsCheckboxV2DTO;
    visit("Id", &M::Id);
    visit("Text", &M::Text);
    visit("Checked", &M::Checked);
    visit("Required", &M::Required);
}

// Body is visited before Content_type, so a visitor that needs the type to handle the body has to
// hold the body back until the second call.
template <class Visit> void TapiKlarnaCreateOrderAttachmentDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderAttachmentDTO;
    visit("Body", &M::Body);
    visit("Content_type", &M::Content_type);
}

// A single property goes through the visitor as well, so code that walks messages needs no special
// case for this one.
template <class Visit> void TapiKlarnaCreateOrderGuiDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderGuiDTO;
    visit("Options", &M::Options);
}

// Each address is visited whether or not it is filled: only member pointers are passed, so leaving
// out an empty one is up to the visitor.
template <class Visit> void TapiKlarnaCreateOrderMerchantUrlsDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderMerchantUrlsDTO;
    visit("Terms", &M::Terms);
    visit("Checkout", &M::Checkout);
    visit("Confirmation", &M::Confirmation);
    visit("Push", &M::Push);
    visit("Validation", &M::Validation);
    visit("Notification", &M::Notification);
    visit("Cancellation_terms", &M::Cancellation_terms);
    visit("Shipping_option_update", &M::Shipping_option_update);
    visit("Address_update", &M::Address_update);
    visit("Country_change", &M::Country_change);
}

// Both names also occur in the options message, but these pointers belong to this class. The alias
// M is local to each function, so a block copied from another message needs its alias changed too.
template <class Visit> void TapiKlarnaCreateOrderMerchantRequestedDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderMerchantRequestedDTO;
    visit("Additional_checkbox", &M::Additional_checkbox);
    visit("Additional_checkboxes", &M::Additional_checkboxes);
}

// Carries only the checkbox's Id and its state; the text and the required flag are listed in the
// V2 options checkbox, not here.
template <class Visit> void TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO;
    visit("Id", &M::Id);
    visit("Checked", &M::Checked);
}

// "Label_" keeps its underscore in the name passed on, as "Type_" does in other messages.
template <class Visit> void TapiKlarnaCreateOrderPaymentProviderDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderPaymentProviderDTO;
    visit("Name", &M::Name);
    visit("Fee", &M::Fee);
    visit("Description", &M::Description);
    visit("Countries", &M::Countries);
    visit("Label_", &M::Label_);
    visit("Redirect_url", &M::Redirect_url);
    visit("Image_url", &M::Image_url);
}

// Names are unique only within one message: Merchant_data is also a property of the order, and
// Name of several others. A visitor that gathers values from more than one message must keep them
// apart by message.
template <class Visit> void TapiKlarnaCreateOrderOrderLineDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOrderLineDTO;
    visit("Type_", &M::Type_);
    visit("Reference", &M::Reference);
    visit("Name", &M::Name);
    visit("Quantity", &M::Quantity);
    visit("Quantity_unit", &M::Quantity_unit);
    // Price, rate and totals are separate properties and nothing here relates them: a Total_amount
    // that does not fit Quantity and Unit_price is passed on as it is.
    visit("Unit_price", &M::Unit_price);
    visit("Tax_rate", &M::Tax_rate);
    visit("Total_amount", &M::Total_amount);
    visit("Total_discount_amount", &M::Total_discount_amount);
    visit("Total_tax_amount", &M::Total_tax_amount);
    visit("Merchant_data", &M::Merchant_data);
    visit("Product_url", &M::Product_url);
    visit("Image_url", &M::Image_url);
    visit("Product_identifiers", &M::Product_identifiers);
    visit("Shipping_attributes", &M::Shipping_attributes);
}

// As in the other messages, the names keep their capital first letter: "Brand", not "brand".
template <class Visit>
void TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO;
    visit("Brand", &M::Brand);
    visit("Category_path", &M::Category_path);
    visit("Global_trade_item_number", &M::Global_trade_item_number);
    visit("Manufacturer_part_number", &M::Manufacturer_part_number);
}

// Tags is a property of the order as well; this one belongs to the shipping attributes of an order
// line.
template <class Visit>
void TapiKlarnaCreateOrderOrderLineShippingAttributesDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOrderLineShippingAttributesDTO;
    visit("Weight", &M::Weight);
    visit("Dimensions", &M::Dimensions);
    visit("Tags", &M::Tags);
}

// The order is height, width, length. A visitor that relies on position instead of name must
// follow it.
template <class Visit>
void TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO;
    visit("Height", &M::Height);
    visit("Width", &M::Width);
    visit("Length", &M::Length);
}

// Street_address and the separate Street_name and Street_number are all visited; no choice between
// the two forms is made here, so an address filled in both ways is passed on in both.
template <class Visit> void TapiKlarnaCreateOrderAddressDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderAddressDTO;
    visit("Given_name", &M::Given_name);
    visit("Family_name", &M::Family_name);
    visit("Organization_name", &M::Organization_name);
    visit("Email", &M::Email);
    visit("Title", &M::Title);
    visit("Street_address", &M::Street_address);
    visit("Street_address2", &M::Street_address2);
    visit("Street_name", &M::Street_name);
    visit("Street_number", &M::Street_number);
    visit("House_extension", &M::House_extension);
    visit("Postal_code", &M::Postal_code);
    visit("City", &M::City);
    visit("Region", &M::Region);
    visit("Phone", &M::Phone);
    visit("Country", &M::Country);
    visit("Care_of", &M::Care_of);
    visit("Reference", &M::Reference);
    visit("Attention", &M::Attention);
}

// Price comes before Tax_amount and Tax_rate, with Preselected between them, so the amounts do not
// arrive as one unbroken group.
template <class Visit> void TapiKlarnaCreateOrderShippingOptionDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderShippingOptionDTO;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("Description", &M::Description);
    visit("Promo", &M::Promo);
    visit("Price", &M::Price);
    visit("Preselected", &M::Preselected);
    visit("Tax_amount", &M::Tax_amount);
    visit("Tax_rate", &M::Tax_rate);
    visit("Shipping_method", &M::Shipping_method);
    visit("Delivery_details", &M::Delivery_details);
    visit("Tms_reference", &M::Tms_reference);
    visit("Selected_addons", &M::Selected_addons);
}

// "Class_Mapped" reaches the visitor with its suffix; a message that calls the property something
// else needs the name translated outside this list.
template <class Visit>
void TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO;
    visit("Carrier", &M::Carrier);
    visit("Class_Mapped", &M::Class_Mapped);
    visit("Product", &M::Product);
    visit("Timeslot", &M::Timeslot);
    visit("Pickup_location", &M::Pickup_location);
}

template <class Visit>
void TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO;
    visit("Name", &M::Name);
    visit("Identifier", &M::Identifier);
}

// Only the end of the slot has the "_Mapped" suffix, so "Start" and "End_Mapped" do not follow one
// pattern and a rule for one does not fit the other.
template <class Visit>
void TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO;
    visit("Id", &M::Id);
    visit("Start", &M::Start);
    visit("End_Mapped", &M::End_Mapped);
}

// Address is handed over as one member. Its own properties are not walked here; a visitor that
// wants them must descend into it.
template <class Visit>
void TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("Address", &M::Address);
}

// The last property, User_input, is visited like the rest, even for an addon that has none.
template <class Visit>
void TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO;
    visit("Type_", &M::Type_);
    visit("Price", &M::Price);
    visit("External_id", &M::External_id);
    visit("User_input", &M::User_input);
}

} // namespace paymentservice
