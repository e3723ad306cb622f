/*
 * Declares the message tree for creating a Klarna checkout order. One order type serves as the
 * request and, beside a status code and an error text, as the result in the reply. The order
 * reaches its parts through shared pointers and lists of them, and one address type is used by the
 * order itself and by a pickup location deep inside a shipping option. Every struct hands itself
 * to the TpaymentMessage base and declares VisitProperties, which describes its members to a
 * visitor. No struct leads back to itself through its members, so the shared pointers cannot form
 * an ownership cycle.
 */
#pragma once

#include "paymentservice/PaymentMessage.h"

#include <QDateTime>

namespace paymentservice {

// The checkout order the till posts to create a Klarna order, its parts, and the reply.

struct TapiKlarnaCreateOrderResponseDTO;
using IapiKlarnaCreateOrderResponseDTO = std::shared_ptr<TapiKlarnaCreateOrderResponseDTO>;
// Declaring the structs and their pointer aliases up front lets the definitions refer to each
// other in any order, because a shared_ptr to an incomplete type is a valid member. The reply can
// so hold Result before the order type is defined. Creating such an object, or reading its
// members, still needs the full definition.
struct TapiKlarnaCreateOrderDTO;
using IapiKlarnaCreateOrderDTO = std::shared_ptr<TapiKlarnaCreateOrderDTO>;
struct TapiKlarnaCreateOrderCustomerDTO;
using IapiKlarnaCreateOrderCustomerDTO = std::shared_ptr<TapiKlarnaCreateOrderCustomerDTO>;
struct TapiKlarnaCreateOrderOptionsDTO;
using IapiKlarnaCreateOrderOptionsDTO = std::shared_ptr<TapiKlarnaCreateOrderOptionsDTO>;
struct TapiKlarnaCreateOrderOptionsCheckboxDTO;
using IapiKlarnaCreateOrderOptionsCheckboxDTO = std::shared_ptr<TapiKlarnaCreateOrderOptionsCheckboxDTO>;
struct TapiKlarnaCreateOrderOptionsCheckboxV2DTO;
using IapiKlarnaCreateOrderOptionsCheckboxV2DTO = std::shared_ptr<TapiKlarnaCreateOrderOptionsCheckboxV2DTO>;
struct TapiKlarnaCreateOrderAttachmentDTO;
using IapiKlarnaCreateOrderAttachmentDTO = std::shared_ptr<TapiKlarnaCreateOrderAttachmentDTO>;
struct TapiKlarnaCreateOrderGuiDTO;
using IapiKlarnaCreateOrderGuiDTO = std::shared_ptr<TapiKlarnaCreateOrderGuiDTO>;
struct TapiKlarnaCreateOrderMerchantUrlsDTO;
using IapiKlarnaCreateOrderMerchantUrlsDTO = std::shared_ptr<TapiKlarnaCreateOrderMerchantUrlsDTO>;
struct TapiKlarnaCreateOrderMerchantRequestedDTO;
using IapiKlarnaCreateOrderMerchantRequestedDTO = std::shared_ptr<TapiKlarnaCreateOrderMerchantRequestedDTO>;
struct TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO;
using IapiKlarnaCreateOrderMerchantRequestedCheckboxDTO =
    std::shared_ptr<TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO>;
struct TapiKlarnaCreateOrderPaymentProviderDTO;
using IapiKlarnaCreateOrderPaymentProviderDTO = std::shared_ptr<TapiKlarnaCreateOrderPaymentProviderDTO>;
struct TapiKlarnaCreateOrderOrderLineDTO;
using IapiKlarnaCreateOrderOrderLineDTO = std::shared_ptr<TapiKlarnaCreateOrderOrderLineDTO>;
struct TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO;
using IapiKlarnaCreateOrderOrderLineProductIdentifiersDTO =
    std::shared_ptr<TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO>;
struct TapiKlarnaCreateOrderOrderLineShippingAttributesDTO;
using IapiKlarnaCreateOrderOrderLineShippingAttributesDTO =
    std::shared_ptr<TapiKlarnaCreateOrderOrderLineShippingAttributesDTO>;
struct TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO;
using IapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO =
    std::shared_ptr<TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO>;
struct TapiKlarnaCreateOrderAddressDTO;
using IapiKlarnaCreateOrderAddressDTO = std::shared_ptr<TapiKlarnaCreateOrderAddressDTO>;
struct TapiKlarnaCreateOrderShippingOptionDTO;
using IapiKlarnaCreateOrderShippingOptionDTO = std::shared_ptr<TapiKlarnaCreateOrderShippingOptionDTO>;
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO;
using IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO =
    std::shared_ptr<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO>;
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO;
using IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO =
    std::shared_ptr<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO>;
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO;
using IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO =
    std::shared_ptr<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO>;
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO;
using IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO =
    std::shared_ptr<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO>;
struct TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO;
using IapiKlarnaCreateOrderShippingOptionSelectedAddonDTO =
    std::shared_ptr<TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO>;

// The reply: status code, error text and the created order.
struct TapiKlarnaCreateOrderResponseDTO final : TpaymentMessage<TapiKlarnaCreateOrderResponseDTO>
{
    // Starts at 0 and has no unset state, so a reply whose status was never filled reads the same
    // as one filled with 0.
    int StatusCode = 0;
    // Nullable, so a missing error text can be told from an empty one.
    TNullable<QString> Error;
    // Null until it is filled, so test it before reading fields such as Order_id or Html_snippet.
    // Nothing in this struct ties it to StatusCode or Error; the three are set independently.
    IapiKlarnaCreateOrderDTO Result;

    // Static, so it describes the members of the type and not the values of one object. The
    // forwarding reference accepts both a named visitor and a temporary. C++ does not list members
    // by itself, so a field added to the struct stays unknown to visitors until the definition of
    // this method names it too.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Keeps each including source from instantiating the base for this type on its own. One source
// must hold the matching explicit instantiation, or linking fails as soon as a non-inline member
// of the base is used. Each message in this header has such a line, so a new message needs both
// halves.
extern template class TpaymentMessage<TapiKlarnaCreateOrderResponseDTO>;

// The checkout order: the request, and the "result" of the reply.
struct TapiKlarnaCreateOrderDTO final : TpaymentMessage<TapiKlarnaCreateOrderDTO>
{
    TNullable<QString> Name;
    TNullable<QString> Status;
    TNullable<QString> Locale;
    // The single parts are null pointers by default. An order without a customer therefore has no
    // customer object, which differs from a customer object whose fields are all unset.
    IapiKlarnaCreateOrderCustomerDTO Customer;
    IapiKlarnaCreateOrderOptionsDTO Options;
    IapiKlarnaCreateOrderAttachmentDTO Attachment;
    IapiKlarnaCreateOrderGuiDTO Gui;
    // Has three states: unset, false and true. Code that only asks for true treats the other two
    // alike.
    TNullable<bool> Recurring;
    // The entries are nullable themselves, so a loop over the tags has to check each entry as well
    // as cope with an empty list.
    TapiList<TNullable<QString>> Tags;
    // Can stay unset in a request, because the same struct describes the order before and after it
    // is created.
    TNullable<QString> Order_id;
    TNullable<QString> Purchase_country;
    TNullable<QString> Purchase_currency;
    // Billing and shipping address are separate pointers to the same type. Assigning one pointer
    // to both makes them share a single object, and a later edit of the billing address then
    // changes the shipping address too.
    IapiKlarnaCreateOrderAddressDTO Billing_address;
    IapiKlarnaCreateOrderAddressDTO Shipping_address;
    // A plain int starting at 0, so an amount that was never set looks like an amount of 0. It
    // holds no fraction: 12.75 assigned here becomes 12, so scale a decimal value before storing
    // it.
    int Order_amount = 0;
    int Order_tax_amount = 0;
    // Nothing in this struct sums the lines. After adding lines with totals of 300 and 200,
    // Order_amount is still 0 until the caller sets it to 500, and Order_tax_amount needs the same
    // care.
    TapiList<IapiKlarnaCreateOrderOrderLineDTO> Order_lines;
    IapiKlarnaCreateOrderMerchantUrlsDTO Merchant_urls;
    TNullable<QString> Html_snippet;
    TNullable<QString> Merchant_reference1;
    TNullable<QString> Merchant_reference2;
    // There are two ways to have no time here: the nullable is unset, or it holds a QDateTime that
    // is invalid. Check both before calculating with it.
    TNullable<QDateTime> Started_at;
    TNullable<QDateTime> Completed_at;
    TNullable<QDateTime> Last_modified_at;
    // This list and External_checkouts share one element type, so an entry does not tell which
    // kind it is; only the list that holds it does.
    TapiList<IapiKlarnaCreateOrderPaymentProviderDTO> External_payment_methods;
    TapiList<IapiKlarnaCreateOrderPaymentProviderDTO> External_checkouts;
    TapiList<TNullable<QString>> Shipping_countries;
    TapiList<IapiKlarnaCreateOrderShippingOptionDTO> Shipping_options;
    TNullable<QString> Merchant_data;
    // Holds the answers, while the checkboxes they belong to are described in Options.
    IapiKlarnaCreateOrderMerchantRequestedDTO Merchant_requested;
    // A whole option object and not an index into Shipping_options. The types do not guarantee a
    // matching entry in that list, so compare by Id and not by pointer.
    IapiKlarnaCreateOrderShippingOptionDTO Selected_shipping_option;
    TNullable<QString> Recurring_token;
    TNullable<QString> Recurring_description;
    TapiList<TNullable<QString>> Billing_countries;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderDTO>;

// The customer.
struct TapiKlarnaCreateOrderCustomerDTO final : TpaymentMessage<TapiKlarnaCreateOrderCustomerDTO>
{
    TNullable<QString> Type_;
    TNullable<QString> Gender;
    // Text, unlike the QDateTime stamps of the order, so the type accepts a string in any format
    // and the caller has to supply the right one.
    TNullable<QString> Date_of_birth;
    TNullable<QString> Organization_registration_id;
    TNullable<QString> Vat_id;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderCustomerDTO>;

// The checkout options.
struct TapiKlarnaCreateOrderOptionsDTO final : TpaymentMessage<TapiKlarnaCreateOrderOptionsDTO>
{
    // The switches in this struct are nullable: leaving one unset is not the same as setting it to
    // false.
    TNullable<bool> Require_validate_callback_success;
    TNullable<QString> Acquiring_channel;
    TNullable<bool> Vat_removed;
    TNullable<bool> Allow_separate_shipping_address;
    // The colours, like Radius_border, are plain text, so a malformed value is not noticed when it
    // is assigned.
    TNullable<QString> Color_button;
    TNullable<QString> Color_button_text;
    TNullable<QString> Color_checkbox;
    TNullable<QString> Color_checkbox_checkmark;
    TNullable<QString> Color_header;
    TNullable<QString> Color_link;
    TNullable<bool> Date_of_birth_mandatory;
    TNullable<QString> Shipping_details;
    TNullable<bool> Title_mandatory;
    // One checkbox object without an id. It is independent of Additional_checkboxes, so filling
    // one does not fill the other.
    IapiKlarnaCreateOrderOptionsCheckboxDTO Additional_checkbox;
    TNullable<bool> National_identification_number_mandatory;
    TNullable<QString> Additional_merchant_terms;
    TNullable<bool> Phone_mandatory;
    TNullable<QString> Radius_border;
    TapiList<TNullable<QString>> Allowed_customer_types;
    TNullable<bool> Show_subtotal_detail;
    TapiList<IapiKlarnaCreateOrderOptionsCheckboxV2DTO> Additional_checkboxes;
    TNullable<bool> Verify_national_identification_number;
    TNullable<bool> Show_vat_registration_number_field;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOptionsDTO>;

// The single extra checkbox of the options.
struct TapiKlarnaCreateOrderOptionsCheckboxDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderOptionsCheckboxDTO>
{
    TNullable<QString> Text;
    // Plain bools without an unset state: a new checkbox starts unticked and optional, and cannot
    // leave either point open.
    bool Checked = false;
    bool Required = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOptionsCheckboxDTO>;

// One of the extra checkboxes with an id.
struct TapiKlarnaCreateOrderOptionsCheckboxV2DTO final
    : TpaymentMessage<TapiKlarnaCreateOrderOptionsCheckboxV2DTO>
{
    // The answers in Merchant_requested carry an Id as well, which is what lets an answer be
    // paired with its checkbox. Two checkboxes with the same Id could not be told apart there.
    TNullable<QString> Id;
    TNullable<QString> Text;
    bool Checked = false;
    bool Required = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOptionsCheckboxV2DTO>;

// The attachment.
struct TapiKlarnaCreateOrderAttachmentDTO final : TpaymentMessage<TapiKlarnaCreateOrderAttachmentDTO>
{
    // A QString, so structured content has to be turned into text before it is stored. Set
    // Content_type along with it, as neither field is derived from the other.
    TNullable<QString> Body;
    TNullable<QString> Content_type;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderAttachmentDTO>;

// The gui options.
struct TapiKlarnaCreateOrderGuiDTO final : TpaymentMessage<TapiKlarnaCreateOrderGuiDTO>
{
    // A list of texts, not the options struct that the order holds under the same member name.
    TapiList<TNullable<QString>> Options;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderGuiDTO>;

// The merchant's addresses.
struct TapiKlarnaCreateOrderMerchantUrlsDTO final : TpaymentMessage<TapiKlarnaCreateOrderMerchantUrlsDTO>
{
    // The addresses are kept as text and not as QUrl, so assigning one neither parses nor encodes
    // it.
    TNullable<QString> Terms;
    TNullable<QString> Checkout;
    TNullable<QString> Confirmation;
    TNullable<QString> Push;
    TNullable<QString> Validation;
    TNullable<QString> Notification;
    TNullable<QString> Cancellation_terms;
    TNullable<QString> Shipping_option_update;
    TNullable<QString> Address_update;
    TNullable<QString> Country_change;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderMerchantUrlsDTO>;

// The answers to the extra checkboxes.
struct TapiKlarnaCreateOrderMerchantRequestedDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderMerchantRequestedDTO>
{
    // Only the answer, whereas the field of the same name in the options is a checkbox object.
    // Unset means that no answer is recorded, which differs from an answer of false.
    TNullable<bool> Additional_checkbox;
    TapiList<IapiKlarnaCreateOrderMerchantRequestedCheckboxDTO> Additional_checkboxes;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderMerchantRequestedDTO>;

// The answer to one extra checkbox with an id.
struct TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO>
{
    TNullable<QString> Id;
    // Nullable, unlike the plain Checked of the checkbox itself, so a missing answer does not turn
    // into false.
    TNullable<bool> Checked;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO>;

// One external payment method or external checkout.
struct TapiKlarnaCreateOrderPaymentProviderDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderPaymentProviderDTO>
{
    TNullable<QString> Name;
    // Unset and 0 are different values here: no fee stated, against a stated fee of nothing.
    TNullable<int> Fee;
    TNullable<QString> Description;
    TapiList<TNullable<QString>> Countries;
    TNullable<QString> Label_;
    TNullable<QString> Redirect_url;
    TNullable<QString> Image_url;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderPaymentProviderDTO>;

// One order line.
struct TapiKlarnaCreateOrderOrderLineDTO final : TpaymentMessage<TapiKlarnaCreateOrderOrderLineDTO>
{
    TNullable<QString> Type_;
    TNullable<QString> Reference;
    TNullable<QString> Name;
    // Whole units only: 2.5 becomes 2. A part quantity needs a smaller unit in Quantity_unit, for
    // example 2500 grams in place of 2.5 kilograms.
    int Quantity = 0;
    TNullable<QString> Quantity_unit;
    int Unit_price = 0;
    // An int cannot hold a rate such as 12.5 directly; the half is lost unless the value is scaled
    // first.
    int Tax_rate = 0;
    // Stored, not calculated: with a Quantity of 3 and a Unit_price of 100 it stays 0 until the
    // caller sets it. Changing either of those later does not update it.
    int Total_amount = 0;
    // The one nullable amount of the line, so a line without a discount can be told from one with
    // a discount of 0.
    TNullable<int> Total_discount_amount;
    int Total_tax_amount = 0;
    TNullable<QString> Merchant_data;
    TNullable<QString> Product_url;
    TNullable<QString> Image_url;
    // This and Shipping_attributes are null for a line that has no such details, so test each
    // before use.
    IapiKlarnaCreateOrderOrderLineProductIdentifiersDTO Product_identifiers;
    IapiKlarnaCreateOrderOrderLineShippingAttributesDTO Shipping_attributes;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOrderLineDTO>;

// The product identifiers of a line.
struct TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO>
{
    TNullable<QString> Brand;
    TNullable<QString> Category_path;
    TNullable<QString> Global_trade_item_number;
    TNullable<QString> Manufacturer_part_number;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOrderLineProductIdentifiersDTO>;

// The shipping attributes of a line.
struct TapiKlarnaCreateOrderOrderLineShippingAttributesDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderOrderLineShippingAttributesDTO>
{
    TNullable<int> Weight;
    // A pointer of its own, so a weight can be given without dimensions and the other way round.
    IapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO Dimensions;
    TapiList<TNullable<QString>> Tags;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOrderLineShippingAttributesDTO>;

// The dimensions within the shipping attributes.
struct TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO>
{
    // Each side can be unset independently. Code that works out a volume has to check all three
    // first.
    TNullable<int> Height;
    TNullable<int> Width;
    TNullable<int> Length;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderOrderLineShippingAttributesDimensionsDTO>;

// An address: the order's billing or shipping address, or a pickup location's address.
struct TapiKlarnaCreateOrderAddressDTO final : TpaymentMessage<TapiKlarnaCreateOrderAddressDTO>
{
    TNullable<QString> Given_name;
    TNullable<QString> Family_name;
    TNullable<QString> Organization_name;
    TNullable<QString> Email;
    TNullable<QString> Title;
    // The full street text and the separate Street_name and Street_number are independent fields;
    // nothing here splits or joins them, so an address may have one form filled and the other
    // unset.
    TNullable<QString> Street_address;
    TNullable<QString> Street_address2;
    TNullable<QString> Street_name;
    TNullable<QString> Street_number;
    TNullable<QString> House_extension;
    TNullable<QString> Postal_code;
    TNullable<QString> City;
    TNullable<QString> Region;
    TNullable<QString> Phone;
    TNullable<QString> Country;
    TNullable<QString> Care_of;
    TNullable<QString> Reference;
    TNullable<QString> Attention;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderAddressDTO>;

// One shipping option, offered ("shipping_options") or selected ("selected_shipping_option").
struct TapiKlarnaCreateOrderShippingOptionDTO final : TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDTO>
{
    TNullable<QString> Id;
    TNullable<QString> Name;
    TNullable<QString> Description;
    TNullable<QString> Promo;
    // Price, Tax_amount and Tax_rate are plain ints starting at 0, so an option that was never
    // priced looks like a free one.
    int Price = 0;
    TNullable<bool> Preselected;
    int Tax_amount = 0;
    int Tax_rate = 0;
    TNullable<QString> Shipping_method;
    // A pickup address lies behind three pointers, Delivery_details, Pickup_location and Address.
    // Each can be null, so check them in that order.
    IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO Delivery_details;
    TNullable<QString> Tms_reference;
    // Add-ons carry their own prices, and nothing here adds them to the Price of the option.
    TapiList<IapiKlarnaCreateOrderShippingOptionSelectedAddonDTO> Selected_addons;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDTO>;

// The delivery details of a shipping option.
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO final
    : TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO>
{
    TNullable<QString> Carrier;
    TNullable<QString> Class_Mapped;
    IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO Product;
    IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO Timeslot;
    IapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO Pickup_location;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1DTO>;

// The carrier's product in the delivery details.
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO final
    : TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO>
{
    TNullable<QString> Name;
    TNullable<QString> Identifier;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1ProductV1DTO>;

// The delivery time slot.
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO final
    : TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO>
{
    TNullable<QString> Id;
    // Start and End_Mapped are text and not QDateTime. Parse them before comparing, as text order
    // need not be time order, for example when the UTC offsets differ.
    TNullable<QString> Start;
    TNullable<QString> End_Mapped;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1TimeslotV1DTO>;

// The pickup location.
struct TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO final
    : TpaymentMessage<TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO>
{
    TNullable<QString> Id;
    TNullable<QString> Name;
    // Uses the same type as the billing and shipping address, so a field added there for one of
    // them appears here too.
    IapiKlarnaCreateOrderAddressDTO Address;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<
    TapiKlarnaCreateOrderShippingOptionDeliveryDetailsV1PickupLocationV1DTO>;

// One chosen add-on of a shipping option.
struct TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO final
    : TpaymentMessage<TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO>
{
    TNullable<QString> Type_;
    // Nullable, unlike the Price of the shipping option, so code that adds the two must decide
    // what an unset value counts as.
    TNullable<int> Price;
    TNullable<QString> External_id;
    TNullable<QString> User_input;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaCreateOrderShippingOptionSelectedAddonDTO>;

} // namespace paymentservice
