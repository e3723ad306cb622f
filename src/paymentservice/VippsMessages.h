/*
 * Holds the data that Vipps replies are read into. An envelope carries a status code, a list of
 * errors and a shared pointer to the operation's response. Cancel, capture and refund responses
 * hold one transaction and the order's amounts, while a details response has the amounts with a
 * log, shipping and user data. The structs inherit from TpaymentMessage with themselves as
 * argument, which gives the base access to their static VisitProperties. The extern template lines
 * stop including files from instantiating those bases, so one source file has to provide the
 * instantiations.
 */
#pragma once

#include "paymentservice/PaymentMessage.h"

#include <QDateTime>

namespace paymentservice {

// The status of a cancel, capture or refund; each has one member, and ordinals past it are kept.
enum class TapiVippsCancelResponseTransactionInfoStatusEnum : quint8
{
    // 0 is also what Status{} gives, so a cancel info whose status was never set already reads as
    // cancelled.
    TapiVippsCancelResponseTransactionInfoStatusEnum_Cancelled = 0
};
// A type of its own for each operation: scoped enums do not convert into one another, so a capture
// status cannot be stored as a refund status by mistake.
enum class TapiVippsCaptureResponseTransactionInfoStatusEnum : quint8
{
    // A newly created capture info has this value too, so Status alone does not show that a reply
    // set it.
    TapiVippsCaptureResponseTransactionInfoStatusEnum_Captured = 0
};
enum class TapiVippsRefundResponseTransactionInfoStatusEnum : quint8
{
    TapiVippsRefundResponseTransactionInfoStatusEnum_Refund = 0
};
// What an entry of an order's transaction log did.
enum class TapiVippsDetailsResponseTransactionLogHistoryOperationEnum : quint8
{
    // The explicit numbers let a member be added without shifting the rest. 0 is also the start
    // value of Operation in a log entry.
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Initiate = 0,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Reserve = 1,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Sale = 2,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Capture = 3,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Refund = 4,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Cancel = 5,
    // The values 7 to 255 fit the quint8 but have no name, so a switch over the operation needs a
    // branch for them.
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Void = 6
};

// The structs further down refer to one another through these aliases. A shared_ptr can be
// declared, copied and held while its type is incomplete; the full struct is needed to create an
// object or read its fields.
struct TapiVippsErrorModel;
using IapiVippsErrorModel = std::shared_ptr<TapiVippsErrorModel>;
struct TapiVippsInitiatePaymentResponse;
using IapiVippsInitiatePaymentResponse = std::shared_ptr<TapiVippsInitiatePaymentResponse>;
struct TapiVippsCancelResponseTransactionInfo;
using IapiVippsCancelResponseTransactionInfo = std::shared_ptr<TapiVippsCancelResponseTransactionInfo>;
struct TapiVippsCaptureResponseTransactionInfo;
using IapiVippsCaptureResponseTransactionInfo = std::shared_ptr<TapiVippsCaptureResponseTransactionInfo>;
struct TapiVippsRefundResponseTransactionInfo;
using IapiVippsRefundResponseTransactionInfo = std::shared_ptr<TapiVippsRefundResponseTransactionInfo>;
struct TapiVippsCancelResponseTransactionSummary;
using IapiVippsCancelResponseTransactionSummary = std::shared_ptr<TapiVippsCancelResponseTransactionSummary>;
struct TapiVippsCaptureResponseTransactionSummary;
using IapiVippsCaptureResponseTransactionSummary =
    std::shared_ptr<TapiVippsCaptureResponseTransactionSummary>;
struct TapiVippsRefundResponseTransactionSummary;
using IapiVippsRefundResponseTransactionSummary = std::shared_ptr<TapiVippsRefundResponseTransactionSummary>;
struct TapiVippsDetailsResponseTransactionSummary;
using IapiVippsDetailsResponseTransactionSummary =
    std::shared_ptr<TapiVippsDetailsResponseTransactionSummary>;
struct TapiVippsCancelResponse;
using IapiVippsCancelResponse = std::shared_ptr<TapiVippsCancelResponse>;
struct TapiVippsCaptureResponse;
using IapiVippsCaptureResponse = std::shared_ptr<TapiVippsCaptureResponse>;
struct TapiVippsRefundResponse;
using IapiVippsRefundResponse = std::shared_ptr<TapiVippsRefundResponse>;
struct TapiVippsDetailsResponseShippingDetailsAddress;
using IapiVippsDetailsResponseShippingDetailsAddress =
    std::shared_ptr<TapiVippsDetailsResponseShippingDetailsAddress>;
struct TapiVippsDetailsResponseShippingDetails;
using IapiVippsDetailsResponseShippingDetails = std::shared_ptr<TapiVippsDetailsResponseShippingDetails>;
struct TapiVippsDetailsResponseTransactionLogHistory;
using IapiVippsDetailsResponseTransactionLogHistory =
    std::shared_ptr<TapiVippsDetailsResponseTransactionLogHistory>;
struct TapiVippsDetailsResponseUserDetails;
using IapiVippsDetailsResponseUserDetails = std::shared_ptr<TapiVippsDetailsResponseUserDetails>;
struct TapiVippsDetailsResponse;
using IapiVippsDetailsResponse = std::shared_ptr<TapiVippsDetailsResponse>;
struct TapiVippsInitiatePaymentResponseDTO;
using IapiVippsInitiatePaymentResponseDTO = std::shared_ptr<TapiVippsInitiatePaymentResponseDTO>;
struct TapiVippsCancelResponseDTO;
using IapiVippsCancelResponseDTO = std::shared_ptr<TapiVippsCancelResponseDTO>;
struct TapiVippsCaptureResponseDTO;
using IapiVippsCaptureResponseDTO = std::shared_ptr<TapiVippsCaptureResponseDTO>;
struct TapiVippsRefundResponseDTO;
using IapiVippsRefundResponseDTO = std::shared_ptr<TapiVippsRefundResponseDTO>;
struct TapiVippsDetailsResponseDTO;
using IapiVippsDetailsResponseDTO = std::shared_ptr<TapiVippsDetailsResponseDTO>;

// One Vipps error entry; the till shows its ErrorMessage.
struct TapiVippsErrorModel final : TpaymentMessage<TapiVippsErrorModel>
{
    TNullable<QString> ErrorCode;
    TNullable<QString> ErrorGroup;
    TNullable<QString> ErrorMessage;

    // A static template whose body is in VippsMessageProperties.h. Files that just use the fields
    // can do without that header; files that pass a visitor cannot.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
// This covers the base class only. VisitProperties is a template itself and is still instantiated
// for each visitor type that is passed to it.
extern template class TpaymentMessage<TapiVippsErrorModel>;

// The answer to an initiated payment.
struct TapiVippsInitiatePaymentResponse final : TpaymentMessage<TapiVippsInitiatePaymentResponse>
{
    // This response has no transaction and no amounts; those come with the cancel, capture, refund
    // and details responses.
    TNullable<QString> OrderId;
    TNullable<QString> Url;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsInitiatePaymentResponse>;

// The transaction of a cancel; amounts in hundredths.
struct TapiVippsCancelResponseTransactionInfo final : TpaymentMessage<TapiVippsCancelResponseTransactionInfo>
{
    // 12500 means 125.00. A plain int has no null state, so 0 can mean a zero amount or one that
    // was never set.
    int Amount = 0;
    TapiVippsCancelResponseTransactionInfoStatusEnum Status{};
    // Kept as the text received, so code that compares or sorts times has to parse it first.
    TNullable<QString> TimeStamp;
    TNullable<QString> TransactionId;
    TNullable<QString> TransactionText;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCancelResponseTransactionInfo>;

// The transaction of a capture; amounts in hundredths.
struct TapiVippsCaptureResponseTransactionInfo final
    : TpaymentMessage<TapiVippsCaptureResponseTransactionInfo>
{
    int Amount = 0;
    // The braces give ordinal 0, the Captured member, and not an undefined value.
    TapiVippsCaptureResponseTransactionInfoStatusEnum Status{};
    TNullable<QString> TimeStamp;
    TNullable<QString> TransactionId;
    TNullable<QString> TransactionText;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCaptureResponseTransactionInfo>;

// The transaction of a refund; amounts in hundredths.
struct TapiVippsRefundResponseTransactionInfo final : TpaymentMessage<TapiVippsRefundResponseTransactionInfo>
{
    // Belongs to this one transaction, whereas RefundedAmount in the summary belongs to the order,
    // so the two need not be equal.
    int Amount = 0;
    TapiVippsRefundResponseTransactionInfoStatusEnum Status{};
    TNullable<QString> TimeStamp;
    TNullable<QString> TransactionId;
    TNullable<QString> TransactionText;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsRefundResponseTransactionInfo>;

// The amounts of the order, in hundredths.
struct TapiVippsCancelResponseTransactionSummary final
    : TpaymentMessage<TapiVippsCancelResponseTransactionSummary>
{
    // The four amounts are stored side by side and none is computed from the others, so changing
    // one in code leaves the rest as they were.
    int CapturedAmount = 0;
    int RefundedAmount = 0;
    int RemainingAmountToCapture = 0;
    int RemainingAmountToRefund = 0;
    // A text and not a number, so leading zeros survive.
    TNullable<QString> BankIdentificationNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCancelResponseTransactionSummary>;

// The amounts of the order, in hundredths.
struct TapiVippsCaptureResponseTransactionSummary final
    : TpaymentMessage<TapiVippsCaptureResponseTransactionSummary>
{
    // The fields match those of the cancel summary, but the types are unrelated, so passing values
    // from one to the other means copying them field by field.
    int CapturedAmount = 0;
    int RefundedAmount = 0;
    int RemainingAmountToCapture = 0;
    int RemainingAmountToRefund = 0;
    TNullable<QString> BankIdentificationNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCaptureResponseTransactionSummary>;

// The amounts of the order, in hundredths.
struct TapiVippsRefundResponseTransactionSummary final
    : TpaymentMessage<TapiVippsRefundResponseTransactionSummary>
{
    // Widen the values before adding up many orders: a 32-bit int ends at 2147483647, that is
    // 21474836.47, and signed overflow is undefined behaviour.
    int CapturedAmount = 0;
    int RefundedAmount = 0;
    int RemainingAmountToCapture = 0;
    int RemainingAmountToRefund = 0;
    TNullable<QString> BankIdentificationNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsRefundResponseTransactionSummary>;

// The amounts of the order, in hundredths.
struct TapiVippsDetailsResponseTransactionSummary final
    : TpaymentMessage<TapiVippsDetailsResponseTransactionSummary>
{
    // The same amounts as in the other three summaries, but obtained by asking for the order's
    // details, without a cancel, capture or refund.
    int CapturedAmount = 0;
    int RefundedAmount = 0;
    int RemainingAmountToCapture = 0;
    int RemainingAmountToRefund = 0;
    TNullable<QString> BankIdentificationNumber;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponseTransactionSummary>;

// The answer to a cancel.
struct TapiVippsCancelResponse final : TpaymentMessage<TapiVippsCancelResponse>
{
    TNullable<QString> OrderId;
    // Null until set. To reach the amount, test the envelope's Response first, then this pointer,
    // and then read Amount.
    IapiVippsCancelResponseTransactionInfo TransactionInfo;
    IapiVippsCancelResponseTransactionSummary TransactionSummary;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCancelResponse>;

// The answer to a capture.
struct TapiVippsCaptureResponse final : TpaymentMessage<TapiVippsCaptureResponse>
{
    TNullable<QString> OrderId;
    IapiVippsCaptureResponseTransactionInfo TransactionInfo;
    // Independent of TransactionInfo: either pointer can be set without the other, so test both.
    IapiVippsCaptureResponseTransactionSummary TransactionSummary;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCaptureResponse>;

// The answer to a refund.
struct TapiVippsRefundResponse final : TpaymentMessage<TapiVippsRefundResponse>
{
    TNullable<QString> OrderId;
    // The refund types for info and summary are used here, not the capture ones, although the
    // fields are the same; the status enum is what sets the infos apart.
    IapiVippsRefundResponseTransactionInfo TransactionInfo;
    IapiVippsRefundResponseTransactionSummary TransactionSummary;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsRefundResponse>;

// The shipping address.
struct TapiVippsDetailsResponseShippingDetailsAddress final
    : TpaymentMessage<TapiVippsDetailsResponseShippingDetailsAddress>
{
    TNullable<QString> AddressLine1;
    TNullable<QString> AddressLine2;
    TNullable<QString> City;
    TNullable<QString> Country;
    TNullable<QString> PostCode;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponseShippingDetailsAddress>;

// Shipping of the order.
struct TapiVippsDetailsResponseShippingDetails final
    : TpaymentMessage<TapiVippsDetailsResponseShippingDetails>
{
    // Reached through two pointers, ShippingDetails and then this one, and either can be null.
    IapiVippsDetailsResponseShippingDetailsAddress Address;
    // 0 is the start value as well, so free shipping and a cost that was never set look alike.
    int ShippingCost = 0;
    TNullable<QString> ShippingMethod;
    TNullable<QString> ShippingMethodId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponseShippingDetails>;

// One entry of the order's transaction log.
struct TapiVippsDetailsResponseTransactionLogHistory final
    : TpaymentMessage<TapiVippsDetailsResponseTransactionLogHistory>
{
    int Amount = 0;
    // Starts as Initiate, and OperationSuccess starts as false, so a new entry reads as an
    // initiate that failed.
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum Operation{};
    // Read it together with Operation, which alone does not say that the step worked. When adding
    // up captures, skip the entries where this is false: 5000 with true and 5000 with false make
    // 5000, not 10000.
    bool OperationSuccess = false;
    TNullable<QString> RequestId;
    TNullable<QString> TimeStamp;
    TNullable<QString> TransactionId;
    TNullable<QString> TransactionText;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponseTransactionLogHistory>;

// The Vipps user; every field a text as sent.
struct TapiVippsDetailsResponseUserDetails final : TpaymentMessage<TapiVippsDetailsResponseUserDetails>
{
    // A text, not a bool, so having a value here is not the same as being verified; the content
    // has to be looked at.
    TNullable<QString> BankIdVerified;
    // The fields of this struct describe a person and are listed in VisitProperties, so a visitor
    // that writes out a details response writes them too, for instance into a log.
    TNullable<QString> DateOfBirth;
    TNullable<QString> Email;
    TNullable<QString> FirstName;
    TNullable<QString> LastName;
    TNullable<QString> MobileNumber;
    TNullable<QString> Ssn;
    TNullable<QString> UserId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponseUserDetails>;

// The state of an order.
struct TapiVippsDetailsResponse final : TpaymentMessage<TapiVippsDetailsResponse>
{
    TNullable<QString> OrderId;
    IapiVippsDetailsResponseShippingDetails ShippingDetails;
    // The elements are shared pointers to log entries, so test an element before reading its
    // fields.
    TapiList<IapiVippsDetailsResponseTransactionLogHistory> TransactionLogHistory;
    IapiVippsDetailsResponseTransactionSummary TransactionSummary;
    // Separate from the order data, so an order's amounts and log can be read while this pointer
    // is null.
    IapiVippsDetailsResponseUserDetails UserDetails;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponse>;

// A reply envelope: 200 is success, the errors otherwise.
struct TapiVippsInitiatePaymentResponseDTO final : TpaymentMessage<TapiVippsInitiatePaymentResponseDTO>
{
    // Starts at 0, so an envelope that was never filled does not count as a success when compared
    // with 200.
    int StatusCode = 0;
    IapiVippsInitiatePaymentResponse Response;
    // A list where the Swish envelopes have a single text, so code that shows errors has to go
    // through the entries and take the ErrorMessage of each.
    TapiList<IapiVippsErrorModel> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsInitiatePaymentResponseDTO>;

// A reply envelope: 200 is success, the errors otherwise.
struct TapiVippsCancelResponseDTO final : TpaymentMessage<TapiVippsCancelResponseDTO>
{
    int StatusCode = 0;
    // The payload type is what distinguishes the five envelopes. They have no common envelope
    // type, so code that handles them alike has to be a template or be repeated.
    IapiVippsCancelResponse Response;
    TapiList<IapiVippsErrorModel> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCancelResponseDTO>;

// A reply envelope: 200 is success, the errors otherwise.
struct TapiVippsCaptureResponseDTO final : TpaymentMessage<TapiVippsCaptureResponseDTO>
{
    int StatusCode = 0;
    // Null in a new envelope; test the pointer as well as the status code before following it.
    IapiVippsCaptureResponse Response;
    TapiList<IapiVippsErrorModel> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsCaptureResponseDTO>;

// A reply envelope: 200 is success, the errors otherwise.
struct TapiVippsRefundResponseDTO final : TpaymentMessage<TapiVippsRefundResponseDTO>
{
    int StatusCode = 0;
    // Shared ownership: a copy of this pointer keeps the refund response alive after the envelope
    // is gone.
    IapiVippsRefundResponse Response;
    TapiList<IapiVippsErrorModel> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsRefundResponseDTO>;

// A reply envelope: 200 is success, the errors otherwise.
struct TapiVippsDetailsResponseDTO final : TpaymentMessage<TapiVippsDetailsResponseDTO>
{
    int StatusCode = 0;
    // Leads to the order's whole state, while the cancel, capture and refund envelopes lead to one
    // transaction and the amounts.
    IapiVippsDetailsResponse Response;
    TapiList<IapiVippsErrorModel> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiVippsDetailsResponseDTO>;

} // namespace paymentservice
