#include "BackOfficeFixture.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include "backoffice/client/ApiHttpClient.h"
#include "backoffice/client/ApiReply.h"
#include "backoffice/model/ShopHoursMessages.h"
#include "backoffice/model/ShopOrderQueryMessages.h"
#include "backoffice/model/ShopReconciliationMessages.h"
#include "backoffice/model/SmsMessages.h"
#include "backoffice/model/SupplierMessages.h"

#include <functional>

#include <QFile>
#include <QJsonArray>
#include <QList>
#include <QTest>

namespace {

// How one route's reply is read: the reply class's text written back.
using ShopReplyReader = std::function<QByteArray(const QByteArray&)>;

// Hides the message type behind one function type, so that rows with different reply classes fit
// in the same test column.
template <class Message> ShopReplyReader shopReplyReader()
{
    return [](const QByteArray& body) {
        return MessageTesting::written(ReadApiReply<std::shared_ptr<Message>>(body));
    };
}

// Parsing and writing the file again removes its layout, leaving text that can be compared with
// what a message writes. A file that cannot be opened gives an empty result, which routes refuses
// before making a call.
QByteArray shopFixtureText(const QString& route)
{
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/") + route + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? ApiJsonWriter::write(ApiJsonParser::parse(file.readAll()))
                                          : QByteArray();
}

template <class Message> QByteArray shopRequestBody(const std::function<void(Message&)>& fill = {})
{
    // An empty std::function throws when called, hence the test before fill is used; without a
    // fill the body is that of a fresh message.
    auto message = Message::Create();
    if (fill)
        fill(*message);
    return ApiRequestBody(message);
}

} // namespace

// QTest::addColumn needs the type to be known to Qt's meta-type system. The macro must stand at
// global scope, so it comes after the unnamed namespace closes and before the first use.
Q_DECLARE_METATYPE(ShopReplyReader)

// Every route of the settlement, receipt, hours, signature, supplier and SMS messages against the stand-in
// back office: the request goes out as the message wrote it, and the fixture's reply, read into its
// message and written back, is the fixture's own JSON text.
class TestShopMessageFixtures : public QObject
{
    Q_OBJECT

private:
    BackOfficeFixture fixture_;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(fixture_.start(false), qPrintable(fixture_.failure())); }
    void init() { QVERIFY(fixture_.peer().reset()); }

    void routes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("request"); // empty: a GET
        QTest::addColumn<ShopReplyReader>("reader");
        // The route serves three purposes: row name, path of the request and, with ".json" added,
        // path of the fixture file. The three must stay the same text.
        const auto row = [](const char* route, const QByteArray& request, const ShopReplyReader& reader) {
            QTest::newRow(route) << QString::fromLatin1(route) << request << reader;
        };
        row("Supplier/Query",
            shopRequestBody<TapiSupplierQueryRequest>([](auto& m) { m.CandidateForGoodsReceipt = true; }),
            shopReplyReader<TapiSupplierQueryResponse>());
        row("Sms/SendSms", shopRequestBody<TapiSmsRequest>([](auto& m) {
                m.Message = QStringLiteral("Hei");
                m.PhoneNumber = QStringLiteral("90000000");
                m.OrderId = 8800;
            }),
            shopReplyReader<TapiSmsResponse>());
        row("Sms/ValidatePhoneNumber", shopRequestBody<TapiSmsNumberValidationRequest>([](auto& m) {
                m.PhoneNumber = QStringLiteral("900 00 000");
            }),
            shopReplyReader<TapiSmsNumberValidationResponse>());
        // The empty body makes routes send a GET; the other rows are posted.
        row("Sms/GetTemplateList", QByteArray(), shopReplyReader<TapiSmsTemplateQueryResponse>());
        row("ShopSignature/Create", shopRequestBody<TapiShopSignatureDto>([](auto& m) {
                m.SignatureId = 77;
                m.SignatureContent = QByteArray(120, '\x7f');
            }),
            shopReplyReader<TapiShopSignatureDto>());
        // The body is given as literal JSON and not built from a message, so this row checks the
        // reply class and the transport but no request class. The AccumulatePosData row does the
        // same.
        row("ShopSignature/Query", QByteArray(R"({"signatureId":77})"),
            shopReplyReader<TapiShopSignatureQueryResponse>());
        row("ShopReconciliation/Create", shopRequestBody<TapiShopReconciliationDto>([](auto& m) {
                m.Id = 412;
                // The list gets one fresh element so that nested messages are part of the body
                // sent; left unset, it would not exercise them. The ShopOrder/Create row does
                // likewise with an order line.
                m.OrderIdList = QList<IapiShopOrderIdDto>{TapiShopOrderIdDto::Create()};
            }),
            shopReplyReader<TapiShopReconciliationDto>());
        row("ShopReconciliation/Query",
            shopRequestBody<TapiShopReconciliationQueryRequest>([](auto& m) { m.Id = 412; }),
            shopReplyReader<TapiShopReconciliationQueryResponse>());
        row("ShopReconciliation/AccumulatePosData", QByteArray(R"({"departmentId":5012})"),
            shopReplyReader<TapiAccumulatePosDataResponse>());
        row("ShopOrder/Create", shopRequestBody<TapiShopOrderDto>([](auto& m) {
                m.Id = 70001;
                m.ShopOrderLineCollection = QList<IapiShopOrderLineDto>{TapiShopOrderLineDto::Create()};
            }),
            shopReplyReader<TapiShopOrderDto>());
        row("ShopOrder/Query", shopRequestBody<TapiShopOrderQueryRequest>([](auto& m) { m.OrderId = 69000; }),
            shopReplyReader<TapiShopOrderQueryResponse>());
        // Has its own request class but shares the reply class of ShopOrder/Query, so a change to
        // that class affects both rows.
        row("ShopOrder/QueryReturns",
            shopRequestBody<TapiShopOrderQueryReturnRequest>([](auto& m) { m.OrderId = 69000; }),
            shopReplyReader<TapiShopOrderQueryResponse>());
        row("ShopOrder/CreateShopOrderConnection",
            shopRequestBody<TapiShopOrderConnectionDto>([](auto& m) { m.PosOrderId = 70001; }),
            shopReplyReader<TapiShopOrderConnectionDto>());
        row("ShopHours/Create", shopRequestBody<TapiShopHoursDto>([](auto& m) { m.Id = 31; }),
            shopReplyReader<TapiShopHoursDto>());
        row("ShopHours/Query", shopRequestBody<TapiShopHoursQueryRequest>([](auto& m) { m.Id = 31; }),
            shopReplyReader<TapiShopHoursQueryResponse>());
    }
    void routes()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, request);
        QFETCH(ShopReplyReader, reader);

        const QByteArray expected = shopFixtureText(route);
        // Stops with the route name when the fixture is missing or unreadable, which is clearer
        // than a mismatch against an empty text.
        QVERIFY2(!expected.isEmpty(), qPrintable(route));
        TapiHttpClient http(fixture_.settings());
        const TapiUrl url(fixture_.settings().BaseUrl, route);
        const QByteArray reply = request.isEmpty() ? http.Get(url) : http.Post(url, request);
        QCOMPARE(reader(reply), expected);

        const QJsonArray requests = fixture_.peer().requests();
        // Exactly one request must have arrived: none would mean that the reply came from
        // elsewhere, and two that the client had repeated the call.
        QCOMPARE(requests.size(), 1);
        // For the GET row both sides are empty. toLatin1 replaces characters outside Latin-1, so
        // request texts in the table have to stay within that range to compare equal.
        QCOMPARE(requests.first().toObject().value("body").toString().toLatin1(), request);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestShopMessageFixtures)
#include "tst_shopmessagefixtures.moc"
