/*
 * Checks a back office client by running its operations over HTTP against a local peer and
 * comparing both directions. Rows built in everyOperation_data pair an expected verb and target
 * with a CatalogueCall; running the call starts the request, waits for its reply and returns the
 * body and the re-serialised result as a CatalogueOutcome. everyOperation then compares the
 * outcome with what the peer recorded and with a JSON fixture. The rows share one client and one
 * peer, so the peer is reset before each test and the calls run strictly one at a time. Two
 * smaller tests cover unset query values and replies of the wrong JSON kind.
 */
#include "BackOfficeFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include "backoffice/client/ApiWrapper.h"
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "frame/Exception.h"

#include <functional>
#include <memory>
#include <type_traits>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// What one operation sent as its body and what it made of the reply, as compact JSON.
struct CatalogueOutcome
{
    // Written by the test from the message it passed in, not read back from the peer, so comparing
    // it with the peer's record is a real check. Stays empty for calls that have no message.
    QByteArray sentBody;
    // The typed result written back to JSON. A field that the result type loses while reading is
    // therefore missing here and shows up as a difference from the fixture.
    QByteArray result;
};
using CatalogueCall = std::function<CatalogueOutcome(const TapiWrapper& api)>;

// Upper limit for one WaitForResult call. The start-up checks in initTestCase have their own
// limit, HangGuardMs.
constexpr int CatalogueWaitMs = 10000;

// Stands in for a body the till never fills, so that the operation's body can be told from an empty one.
template <class Tag> class CatalogueOpaqueProbe final : public TapiOpaqueRequest<Tag>
{
public:
    // Gives the body {"probe":true}. Any fixed non-empty object would do, as long as the same
    // object is both serialised for the expectation and handed to the client.
    ApiJsonObjectPtr Serialize() const override
    {
        auto object = ApiJsonObject::create();
        object->add(QStringLiteral("probe"), ApiJsonValue::boolean(true));
        return object;
    }
};

// Makes the message for a row from its type alone, so that messageRow needs no code for single
// operations. The primary template handles ordinary messages; the specialisation below is chosen
// for TapiOpaqueRequest types before the abstract test here is ever considered.
template <class Message> struct CatalogueProbe
{
    // A body declared with its fields but no implementation goes out empty.
    static std::shared_ptr<Message> make()
    {
        // The choice has to be made with if constexpr, since an abstract Message need not have a
        // usable Create and the discarded branch is not instantiated. The null pointer is passed
        // on to the Begin method, and messageRow then expects an empty body.
        if constexpr (std::is_abstract_v<Message>)
            return nullptr;
        else
            return Message::Create();
    }
};
template <class Tag> struct CatalogueProbe<TapiOpaqueRequest<Tag>>
{
    // Returns the base type that the Begin method takes, while the object behind it is the probe,
    // so the virtual Serialize yields the probe body.
    static std::shared_ptr<TapiOpaqueRequest<Tag>> make()
    {
        return std::make_shared<CatalogueOpaqueProbe<Tag>>();
    }
};

// Turns a typed result into comparable text. A result that points to a message is serialised
// through that message; other results, such as a boolean or a number, go through the field
// conversion for their type.
template <class Result> QByteArray catalogueResultText(const Result& result)
{
    // The requires test asks whether the expression compiles for this Result, not whether the
    // pointer is set. A null message must still be caught at run time and becomes the text null,
    // because calling Serialize through it would be undefined.
    if constexpr (requires { result->Serialize(); })
        return result ? ApiJsonWriter::write(*result->Serialize()) : QByteArrayLiteral("null");
    else
        return ApiJsonWriter::write(TapiFieldKind<Result>::toJson(result));
}

// Finishes a started operation: blocks until the result is there or the wait ends, then pairs it
// with the expected body. Exceptions are not caught here; replyOfTheWrongKind depends on them
// reaching its own catch. Callers without a message leave sentBody out and so expect an empty
// body.
template <class Request> CatalogueOutcome catalogueOutcome(Request request, QByteArray sentBody = {})
{
    return {std::move(sentBody), catalogueResultText(request->WaitForResult(CatalogueWaitMs))};
}

// Left undefined on purpose of matching: a Begin method of another shape than the one below, for
// example with two parameters or without const, fails to compile in messageRow instead of
// producing a wrong row.
template <class Begin> struct CatalogueBegin;
// Takes the message type out of the signature of a const member function with one shared_ptr
// parameter. For a method taking std::shared_ptr<M>, Body is M, which CatalogueProbe then creates.
template <class Client, class Returned, class Message>
struct CatalogueBegin<Returned (Client::*)(std::shared_ptr<Message>) const>
{
    using Body = Message;
};

// Loads the expected result. The operation name doubles as a relative path, so Customer/Query is
// read from Customer/Query.json below the fixtures directory.
QByteArray catalogueFixture(const QString& operation)
{
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR) + QLatin1Char('/') + operation +
               QStringLiteral(".json"));
    // Parsing and writing the file again puts it through the same writer as the result, so
    // indentation and line breaks in the fixture do not matter. A file that can't be opened gives
    // empty bytes, which everyOperation reports separately.
    return file.open(QIODevice::ReadOnly) ? ApiJsonWriter::write(ApiJsonParser::parse(file.readAll()))
                                          : QByteArray();
}

// The operations the rows have named so far.
QSet<QString>& catalogueOperations()
{
    // A set, so a name used twice counts once and the total at the end of everyOperation_data
    // comes out too low.
    static QSet<QString> operations;
    return operations;
}

// Adds one row and records its name. The target is built as slash, path, question mark and query:
// Customer/GetAvailableCredit with customerId=-5& gives
// /Customer/GetAvailableCredit?customerId=-5&. The question mark is there even when the query is
// empty, and each query pair ends with an ampersand.
void catalogueRow(const QString& operation, const char* method, const QString& query,
                  const CatalogueCall& call)
{
    catalogueOperations().insert(operation);
    // This operation carries an argument in its path, where the space in "Hei du" is sent as a
    // plus sign. The row and its fixture keep the short name; only the expected target gets the
    // longer path.
    const QString path = operation.startsWith(QLatin1String("Test/WithGreeting"))
                             ? QStringLiteral("Test/WithGreeting/Hei+du")
                             : operation;
    // The values must follow the order and types of the columns added in everyOperation_data:
    // operation, method, target, call.
    QTest::newRow(qPrintable(operation)) << operation << QString::fromLatin1(method)
                                         << QStringLiteral("/") + path + QLatin1Char('?') + query << call;
}

// An operation that sends one message: a new one, as its Begin method takes it through the facade.
template <auto Property, auto Begin> void messageRow(const char* operation, const char* method)
{
    // The lambda captures nothing, because Property and Begin are template arguments. It runs when
    // the row is tested, so a fresh message is created then and not while the table is being
    // filled.
    catalogueRow(QString::fromLatin1(operation), method, QString(), [](const TapiWrapper& api) {
        using Message = typename CatalogueBegin<decltype(Begin)>::Body;
        const auto message = CatalogueProbe<Message>::make();
        // Written before the request starts, from the same object that is then sent. A null
        // message stands for an operation whose body is expected to be empty.
        const QByteArray body = message ? ApiJsonWriter::write(*message->Serialize()) : QByteArray();
        // std::invoke calls the facade's accessor on api to get the client, and the Begin method
        // is then called on that client. Going through both checks that the facade member leads to
        // the right client.
        return catalogueOutcome((std::invoke(Property, api).*Begin)(message), body);
    });
}

} // namespace

// Lets Qt Test store the call in a data column and fetch it again. The macro has to stand at
// global scope and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CatalogueCall)

// Every operation of the back office, started through the facade against the stand-in back office over
// HTTP: the verb, address, query and body it sends, and its reply read into its result.
class TestApiCatalogue : public QObject
{
    Q_OBJECT

private:
    // Declared before api_, so the client would be destroyed first even without cleanupTestCase.
    BackOfficeFixture backOffice_;
    // Created in initTestCase, because the peer's address is known only after it has started. It
    // is then shared by the tests.
    std::unique_ptr<TapiWrapper> api_;

    // Returns what the peer has recorded, read anew at each call. Read it after the operation has
    // been waited for, otherwise the request may not be in it yet.
    QJsonArray requests() { return backOffice_.peer().requests(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come first, since baseUrl() is read from the running peer below. If it fails, Qt
        // Test runs none of the test functions, so they can rely on api_ being set.
        QVERIFY2(backOffice_.start(false), qPrintable(backOffice_.failure()));
        TapiWrapperSettings settings;
        settings.BaseUrl = backOffice_.peer().baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = BackOfficeFixture::password();
        api_ = std::make_unique<TapiWrapper>(settings);
        // The new client may still be running checks. Waiting for the count to reach 0 keeps them
        // from overlapping the rows, and Available() is asked only once they have ended.
        QTRY_COMPARE_WITH_TIMEOUT(api_->RunningChecks(), 0, HangGuardMs);
        QVERIFY(api_->Available());
    }
    void cleanupTestCase() { api_.reset(); }
    // Qt Test calls this before each data row. everyOperation expects exactly one recorded
    // request, so a request left from the start-up or an earlier row would make it fail.
    void init() { QVERIFY(backOffice_.peer().reset()); }

    void everyOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<CatalogueCall>("call");
        // Starts the count from nothing, because the set is static and keeps its names if this
        // function runs again in the same process.
        catalogueOperations().clear();

        // These rows send a message and no query, so the expected target is the operation between
        // a slash and a question mark, here /Address/QueryPostCode?. The text is written out by
        // hand and not derived from the method, which is what makes the comparison meaningful.
        messageRow<&TapiWrapper::Address, &TapiAddressClient::BeginQueryPostCode>("Address/QueryPostCode",
                                                                                  "POST");
        messageRow<&TapiWrapper::Bember, &TapiBemberClient::BeginApplyCoupons>("Bember/ApplyCoupons", "POST");
        messageRow<&TapiWrapper::Bember, &TapiBemberClient::BeginConfirmPurchase>("Bember/ConfirmPurchase",
                                                                                  "POST");
        messageRow<&TapiWrapper::Bring, &TapiBringClient::BeginFindPickupPoints>("Bring/FindPickupPoints",
                                                                                 "POST");
        messageRow<&TapiWrapper::CashHandling, &TapiCashHandlingClient::BeginSendReport>(
            "CashHandling/SendReport", "POST");
        messageRow<&TapiWrapper::Consignor, &TapiConsignorClient::BeginFindShippingOptions>(
            "Consignor/FindShippingOptions", "POST");
        messageRow<&TapiWrapper::Consignor, &TapiConsignorClient::BeginFindPickupPoints>(
            "Consignor/FindPickupPoints", "POST");
        messageRow<&TapiWrapper::Customer, &TapiCustomerClient::BeginQuery>("Customer/Query", "POST");
        messageRow<&TapiWrapper::Customer, &TapiCustomerClient::BeginCreateFromPos>("Customer/CreateFromPos",
                                                                                    "POST");
        // One of three message rows sent with PUT, with ProductOrder/Update and
        // ProductOrder/UpdateFromPOS. ProductOrder/UpdateStatus uses POST, so the verb can't be
        // told from the name.
        messageRow<&TapiWrapper::Customer, &TapiCustomerClient::BeginUpdate>("Customer/Update", "PUT");
        messageRow<&TapiWrapper::GoodsReceipt, &TapiGoodsReceiptClient::BeginQueryGoodsReceiptCandidates>(
            "GoodsReceipt/QueryGoodsReceiptCandidates", "POST");
        messageRow<&TapiWrapper::GoodsReceipt, &TapiGoodsReceiptClient::BeginPostGoodsReceipt>(
            "GoodsReceipt/PostGoodsReceipt", "POST");
        messageRow<&TapiWrapper::GreenGate, &TapiGreenGateClient::BeginCheckStatus>("GreenGate/CheckStatus",
                                                                                    "POST");
        messageRow<&TapiWrapper::GreenGate, &TapiGreenGateClient::BeginSendReceipt>("GreenGate/SendReceipt",
                                                                                    "POST");
        messageRow<&TapiWrapper::Identity, &TapiIdentityClient::BeginAuthenticateUser>(
            "Identity/AuthenticateUser", "POST");
        // The address is compared with case, so it must read Intouch although the facade member is
        // spelt InTouch.
        messageRow<&TapiWrapper::InTouch, &TapiIntouchClient::BeginSearch>("Intouch/Search", "POST");
        messageRow<&TapiWrapper::OrganizationalStructureClient,
                   &TapiOrganizationalStructureClient::BeginQuery>("OrganizationalStructure/Query", "POST");
        messageRow<&TapiWrapper::PaymentProvider, &TapiPaymentProviderClient::BeginGetCredentials>(
            "PaymentProvider/GetCredentials", "POST");
        messageRow<&TapiWrapper::PeppolClient, &TapiPeppolClient::BeginQuery>("Peppol/Query", "POST");
        messageRow<&TapiWrapper::PosGiftcard, &TapiPosGiftcardClient::BeginSaveFromPos>(
            "PosGiftcard/SaveFromPos", "POST");
        messageRow<&TapiWrapper::PosReason, &TapiPosReasonClient::BeginQuery>("PosReason/Query", "POST");
        messageRow<&TapiWrapper::PosVoucher, &TapiPosVoucherClient::BeginSaveFromPos>(
            "PosVoucher/SaveFromPos", "POST");
        messageRow<&TapiWrapper::Product, &TapiProductClient::BeginMarkForDeletion>("Product/MarkForDeletion",
                                                                                    "POST");
        messageRow<&TapiWrapper::Product, &TapiProductClient::BeginGetProductItems>("Product/GetProductItems",
                                                                                    "POST");
        messageRow<&TapiWrapper::ProductItemOffer, &TapiProductItemOfferClient::BeginQuery>(
            "ProductItemOffer/Query", "POST");
        messageRow<&TapiWrapper::ProductItemOffer, &TapiProductItemOfferClient::BeginQueryExternal>(
            "ProductItemOffer/QueryExternal", "POST");
        messageRow<&TapiWrapper::ProductItemOffer, &TapiProductItemOfferClient::BeginImportExternal>(
            "ProductItemOffer/ImportExternal", "POST");
        messageRow<&TapiWrapper::ProductItemPrice,
                   &TapiProductItemPriceClient::BeginGetCustomerAgreementPrices>(
            "ProductItemPrice/GetCustomerAgreementPrices", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginSaveDisplayProductOrder>(
            "ProductOrder/SaveDisplayProductOrder", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginCreateReturn>(
            "ProductOrder/CreateReturn", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginGetProductOrderReturnFee>(
            "ProductOrder/GetProductOrderReturnFee", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginQuery>("ProductOrder/Query",
                                                                                    "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginGetRelatedOrders>(
            "ProductOrder/GetRelatedOrders", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginShopInShopUnpaidQuery>(
            "ProductOrder/ShopInShopUnpaidQuery", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginClickAndCollectOrderQuery>(
            "ProductOrder/ClickAndCollectOrderQuery", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginPickupInShopOrderQuery>(
            "ProductOrder/PickupInShopOrderQuery", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginCustomerOrderQuery>(
            "ProductOrder/CustomerOrderQuery", "POST");
        messageRow<&TapiWrapper::ProductOrder,
                   &TapiProductOrderClient::BeginClickAndCollectCompleteCancellationQuery>(
            "ProductOrder/ClickAndCollectCompleteCancellationQuery", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginClickAndCollectStatusQuery>(
            "ProductOrder/ClickAndCollectStatusQuery", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginCreate>("ProductOrder/Create",
                                                                                     "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginCreateFromPOS>(
            "ProductOrder/CreateFromPOS", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginUpdate>("ProductOrder/Update",
                                                                                     "PUT");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginUpdateFromPOS>(
            "ProductOrder/UpdateFromPOS", "PUT");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginUpdateStatus>(
            "ProductOrder/UpdateStatus", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginProcessPayment>(
            "ProductOrder/ProcessPayment", "POST");
        messageRow<&TapiWrapper::ProductOrder,
                   &TapiProductOrderClient::BeginClickAndCollectCompleteCancellation>(
            "ProductOrder/ClickAndCollectCompleteCancellation", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginAddPosPayment>(
            "ProductOrder/AddPosPayment", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginCreateCreditReference>(
            "ProductOrder/CreateCreditReference", "POST");
        messageRow<&TapiWrapper::ProductOrder, &TapiProductOrderClient::BeginCreateCustomReplenishmentOrder>(
            "ProductOrder/CreateCustomReplenishmentOrder", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery, &TapiProductOrderDeliveryClient::BeginSetDelivered>(
            "ProductOrderDelivery/SetDelivered", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery, &TapiProductOrderDeliveryClient::BeginAddDelivery>(
            "ProductOrderDelivery/AddDelivery", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery,
                   &TapiProductOrderDeliveryClient::BeginAddDeliveryFromOMS>(
            "ProductOrderDelivery/AddDeliveryFromOMS", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery,
                   &TapiProductOrderDeliveryClient::BeginSetDeliveryCompleted>(
            "ProductOrderDelivery/SetDeliveryCompleted", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery, &TapiProductOrderDeliveryClient::BeginSendMessage>(
            "ProductOrderDelivery/SendMessage", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery,
                   &TapiProductOrderDeliveryClient::BeginQueryDeliveryCandidates>(
            "ProductOrderDelivery/QueryDeliveryCandidates", "POST");
        messageRow<&TapiWrapper::ProductOrderDelivery,
                   &TapiProductOrderDeliveryClient::BeginQueryCustomerOrders>(
            "ProductOrderDelivery/QueryCustomerOrders", "POST");
        messageRow<&TapiWrapper::ProductOrderHistory, &TapiProductOrderHistoryClient::BeginQuery>(
            "ProductOrderHistory/Query", "POST");
        messageRow<&TapiWrapper::ProductOrderHistory, &TapiProductOrderHistoryClient::BeginCreate>(
            "ProductOrderHistory/Create", "POST");
        messageRow<&TapiWrapper::ProductOrderReason, &TapiProductOrderReasonClient::BeginQuery>(
            "ProductOrderReason/Query", "POST");
        messageRow<&TapiWrapper::ProductOrderReason,
                   &TapiProductOrderReasonClient::BeginAddProductOrderLineReasons>(
            "ProductOrderReason/AddProductOrderLineReasons", "POST");
        messageRow<&TapiWrapper::Region, &TapiRegionClient::BeginQuery>("Region/Query", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginGetReplenishmentOrders>(
            "Replenishment/GetReplenishmentOrders", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginGetOrderDiscrepancies>(
            "Replenishment/GetOrderDiscrepancies", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginUpdateOrderReceived>(
            "Replenishment/UpdateOrderReceived", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginUpdateOrderReceivedParcel>(
            "Replenishment/UpdateOrderReceivedParcel", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginSetAllLinesReceived>(
            "Replenishment/SetAllLinesReceived", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginUpdateReceivedQuantity>(
            "Replenishment/UpdateReceivedQuantity", "POST");
        messageRow<&TapiWrapper::Replenishment, &TapiReplenishmentClient::BeginGetReplenishmentOrderDetail>(
            "Replenishment/GetReplenishmentOrderDetail", "POST");
        // The facade member is Shipment, but the address and the fixture go by ShippingOptions.
        // The same kind of difference exists between ShopConciliation and ShopReconciliation
        // below.
        messageRow<&TapiWrapper::Shipment, &TapiShippingOptionsClient::BeginGetShippingOptions>(
            "ShippingOptions/GetShippingOptions", "POST");
        messageRow<&TapiWrapper::ShopHours, &TapiShopHoursClient::BeginQuery>("ShopHours/Query", "POST");
        messageRow<&TapiWrapper::ShopHours, &TapiShopHoursClient::BeginCreate>("ShopHours/Create", "POST");
        messageRow<&TapiWrapper::ShopOrder, &TapiShopOrderClient::BeginCreateShopOrderConnection>(
            "ShopOrder/CreateShopOrderConnection", "POST");
        messageRow<&TapiWrapper::ShopOrder, &TapiShopOrderClient::BeginQuery>("ShopOrder/Query", "POST");
        messageRow<&TapiWrapper::ShopOrder, &TapiShopOrderClient::BeginQueryReturns>("ShopOrder/QueryReturns",
                                                                                     "POST");
        messageRow<&TapiWrapper::ShopOrder, &TapiShopOrderClient::BeginCreate>("ShopOrder/Create", "POST");
        messageRow<&TapiWrapper::ShopConciliation, &TapiShopReconciliationClient::BeginQuery>(
            "ShopReconciliation/Query", "POST");
        messageRow<&TapiWrapper::ShopConciliation, &TapiShopReconciliationClient::BeginCreate>(
            "ShopReconciliation/Create", "POST");
        messageRow<&TapiWrapper::ShopConciliation, &TapiShopReconciliationClient::BeginAccumulatePosData>(
            "ShopReconciliation/AccumulatePosData", "POST");
        messageRow<&TapiWrapper::ShopSignature, &TapiShopSignatureClient::BeginQuery>("ShopSignature/Query",
                                                                                      "POST");
        messageRow<&TapiWrapper::ShopSignature, &TapiShopSignatureClient::BeginCreate>("ShopSignature/Create",
                                                                                       "POST");
        messageRow<&TapiWrapper::Sms, &TapiSmsClient::BeginSendSms>("Sms/SendSms", "POST");
        messageRow<&TapiWrapper::Sms, &TapiSmsClient::BeginValidatePhoneNumber>("Sms/ValidatePhoneNumber",
                                                                                "POST");
        messageRow<&TapiWrapper::Supplier, &TapiSupplierClient::BeginQuery>("Supplier/Query", "POST");
        // From here on the rows call their Begin method with fixed arguments, which must appear in
        // the target, while the body must be empty. The minus sign of -5 is expected unescaped.
        catalogueRow("Customer/GetAvailableCredit", "GET", "customerId=-5&", [](const TapiWrapper& api) {
            return catalogueOutcome(api.Customer().BeginGetAvailableCredit(-5));
        });
        catalogueRow("Product/GetMarkedForDeletion", "GET", "recordCount=50&", [](const TapiWrapper& api) {
            return catalogueOutcome(api.Product().BeginGetMarkedForDeletion(50));
        });
        catalogueRow("ProductOrder/Invoice", "POST", "orderId=7&", [](const TapiWrapper& api) {
            return catalogueOutcome(api.ProductOrder().BeginInvoice(7));
        });
        // The only row with DELETE. Its result is a plain boolean and not a message, so it takes
        // the second branch of catalogueResultText.
        catalogueRow("ProductOrder/DeleteOrder", "DELETE", "productOrderId=1234&",
                     [](const TapiWrapper& api) {
                         return catalogueOutcome(api.ProductOrder().BeginDeleteOrder(1234));
                     });
        // Covers escaping and one unset value together. In "a b/ø" the space becomes +, the slash
        // %2F and ø its two UTF-8 bytes %C3%B8. The comment argument is unset and must leave no
        // trace in the query.
        catalogueRow("ProductOrder/CancelOrder", "PUT", "productOrderId=42&historytype=a+b%2F%C3%B8&",
                     [](const TapiWrapper& api) {
                         return catalogueOutcome(
                             api.ProductOrder().BeginCancelOrder(42, {}, QStringLiteral("a b/ø")));
                     });
        catalogueRow("ProductOrder/PaymentUpdated", "PUT", "productOrderId=8&", [](const TapiWrapper& api) {
            return catalogueOutcome(api.ProductOrder().BeginPaymentUpdated(8));
        });
        catalogueRow("ProductOrder/ExportProductOrderPicklist", "PUT", "productOrderId=9&",
                     [](const TapiWrapper& api) {
                         return catalogueOutcome(api.ProductOrder().BeginExportProductOrderPicklist(9));
                     });
        catalogueRow("ProductOrder/TriggerOrderReadyForPickupEvent", "POST", "productOrderId=10&",
                     [](const TapiWrapper& api) {
                         return catalogueOutcome(api.ProductOrder().BeginTriggerOrderReadyForPickupEvent(10));
                     });
        catalogueRow("ProductOrder/TriggerOrderPickedUpEvent", "POST", "productOrderId=11&",
                     [](const TapiWrapper& api) {
                         return catalogueOutcome(api.ProductOrder().BeginTriggerOrderPickedUpEvent(11));
                     });
        catalogueRow("ProductOrder/TriggerOrderPickupCancelEvent", "POST", "productOrderId=12&",
                     [](const TapiWrapper& api) {
                         return catalogueOutcome(api.ProductOrder().BeginTriggerOrderPickupCancelEvent(12));
                     });
        // Zero is an ordinary value here: it has to be sent as productOrderId=0 and must not be
        // dropped as if it were unset.
        catalogueRow("ProductOrder/FinalizedOrder", "POST", "productOrderId=0&", [](const TapiWrapper& api) {
            return catalogueOutcome(api.ProductOrder().BeginFinalizedOrder(0));
        });
        // The empty argument must add neither a query nor a body, although the verb is POST.
        catalogueRow("Sms/GetTemplateList", "POST", QString(), [](const TapiWrapper& api) {
            return catalogueOutcome(api.Sms().BeginGetTemplateList({}));
        });
        catalogueRow("Status/GetStatus", "GET", QString(),
                     [](const TapiWrapper& api) { return catalogueOutcome(api.Status().BeginGetStatus()); });
        catalogueRow("Test/Test", "GET", QString(),
                     [](const TapiWrapper& api) { return catalogueOutcome(api.Test().BeginTest()); });
        // The first argument goes into the path and the second into the query, giving
        // /Test/WithGreeting/Hei+du?audience=alle&. The verb is GET even though the method is
        // named BeginPost.
        catalogueRow("Test/WithGreeting", "GET", "audience=alle&", [](const TapiWrapper& api) {
            return catalogueOutcome(api.Test().BeginPost(QStringLiteral("Hei du"), QStringLiteral("alle")));
        });
        // 83 message rows and 15 rows with their own call make 98 different names. Adding or
        // removing an operation means changing this number too; a repeated name also breaks it.
        QCOMPARE(catalogueOperations().size(), 98);
    }
    void everyOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(CatalogueCall, call);

        // Returns after the reply has been read, so the request is already recorded when
        // requests() is called on the next line.
        const CatalogueOutcome outcome = call(*api_);
        const QJsonArray sent = requests();
        // Exactly one request: a repeated or additional one would fail here, and it also makes
        // first() below valid.
        QCOMPARE(sent.size(), 1);
        const QJsonObject request = sent.first().toObject();
        QCOMPARE(request.value("method").toString(), method);
        QCOMPARE(request.value("target").toString(), target);
        // The peer hands the body over as text inside its JSON record, so it is turned back into
        // UTF-8 bytes before it is compared with the expected bytes.
        QCOMPARE(request.value("body").toString().toUtf8(), outcome.sentBody);
        const QByteArray fixture = catalogueFixture(operation);
        // Names the operation when its fixture is missing or can't be opened. Otherwise that would
        // appear only as a result that differs from nothing.
        QVERIFY2(!fixture.isEmpty(), qPrintable(operation));
        QCOMPARE(outcome.result, fixture);
    }

    void cancelOrderLeavesUnsetValuesOut_data()
    {
        QTest::addColumn<TNullable<QString>>("comment");
        QTest::addColumn<TNullable<QString>>("historytype");
        QTest::addColumn<QString>("target");
        // Both values appear after the order number, comment before historytype. The order
        // matters, as the whole target is compared as one text.
        QTest::newRow("both set")
            << TNullable<QString>(QStringLiteral("Kansellert"))
            << TNullable<QString>(QStringLiteral("KANSELLERT"))
            << "/ProductOrder/CancelOrder?productOrderId=7&comment=Kansellert&historytype=KANSELLERT&";
        // An unset value takes its name with it: comment= with nothing after it would be a
        // different target. The case with only historytype set is covered by the CancelOrder row
        // of everyOperation.
        QTest::newRow("neither set") << TNullable<QString>() << TNullable<QString>()
                                     << "/ProductOrder/CancelOrder?productOrderId=7&";
    }
    void cancelOrderLeavesUnsetValuesOut()
    {
        QFETCH(TNullable<QString>, comment);
        QFETCH(TNullable<QString>, historytype);
        QFETCH(QString, target);
        // The result itself must be true, so a refused cancellation fails the test before the
        // target is looked at.
        QVERIFY(
            api_->ProductOrder().BeginCancelOrder(7, comment, historytype)->WaitForResult(CatalogueWaitMs));
        QCOMPARE(requests().last().toObject().value("target").toString(), target);
    }

    // A reply of the wrong kind fails the call with the reader's text; nothing is made of it.
    void replyOfTheWrongKind_data()
    {
        // The route is the operation without a leading slash, and the body is the raw JSON text
        // that the peer is to send back for it.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("body");
        QTest::addColumn<CatalogueCall>("call");
        QTest::addColumn<QString>("error");
        // The body true is valid JSON, so what fails is the expectation of an object and not the
        // parsing. The lambda is wrapped in CatalogueCall because the row accepts just the type of
        // its column.
        QTest::newRow("a boolean for a message") << "ProductOrder/Query"
                                                 << "true" << CatalogueCall([](const TapiWrapper& api) {
                                                        return catalogueOutcome(api.ProductOrder().BeginQuery(
                                                            TapiProductOrderQueryRequest::Create()));
                                                    })
                                                 << "The reply is not a JSON object";
        // The reverse case: a well-formed object must not count as true merely because it is there
        // or has a true member.
        QTest::newRow("a message for a boolean")
            << "ProductOrder/DeleteOrder"
            << "{\"deleted\":true}" << CatalogueCall([](const TapiWrapper& api) {
                   return catalogueOutcome(api.ProductOrder().BeginDeleteOrder(1));
               })
            << "The reply is not true or false";
        // The quotes are part of the reply, which makes it a JSON string. Its digits must not be
        // converted to the number 100.
        QTest::newRow("a text for an amount")
            << "Customer/GetAvailableCredit"
            << "\"100\"" << CatalogueCall([](const TapiWrapper& api) {
                   return catalogueOutcome(api.Customer().BeginGetAvailableCredit(1));
               })
            << "The reply is not a number";
    }
    void replyOfTheWrongKind()
    {
        QFETCH(QString, route);
        QFETCH(QString, body);
        QFETCH(CatalogueCall, call);
        QFETCH(QString, error);
        // Has to be set before the call. The reset in init() has already run for this row, so it
        // does not undo the reply.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{{"route", route}, {"body", body}}));
        try {
            // The outcome is dropped, since only the exception matters. If the call returns
            // normally, the next line fails the row.
            call(*api_);
            QFAIL("no error");
        } catch (const Exception& e) {
            // The full text is compared, so rewording the reader's messages means changing the
            // rows above. An exception of an unrelated type is not caught here.
            QCOMPARE(e.message(), error);
        }
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header; without it the meta-object code would be missing when linking.
LUMORA_GUILESS_TEST_MAIN(TestApiCatalogue)
#include "tst_apicatalogue.moc"
