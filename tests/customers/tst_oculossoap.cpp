#include "customers/OculosHttp.h"
#include "customers/OculosSoap.h"
#include "frame/Exception.h"
#include "LoyaltyStandIn.h"
#include "support/main/TestMain.h"

#include <QDomDocument>
#include <QTest>

namespace {

// The coupons go in as finished XML without escaping, and they inherit the tempuri.org namespace
// from CouponListResponse. An empty argument makes a valid answer with no coupons.
QByteArray couponListReply(const QByteArray& coupons)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
           "<CouponListResponse xmlns=\"http://tempuri.org/\"><CouponListResult>" +
           coupons + "</CouponListResult></CouponListResponse></soap:Body></soap:Envelope>";
}

// The first coupon has its fields filled in; the second leaves out the member number and the date
// and marks its sale as nil, to show that gaps are accepted.
const QByteArray twoCoupons = couponListReply(
    "<CouponModel><Id>1</Id><CouponId>K-1</CouponId><MembershipNumber>9000000001</MembershipNumber>"
    "<ValidTo>2026-12-31T23:59:00</ValidTo><UseCount>3</UseCount><Description>Tre for to</Description>"
    "<LumoraSaleViewModel><Id>42</Id><Name>3 for 2</Name><TypeId>5</TypeId></LumoraSaleViewModel>"
    "</CouponModel>"
    "<CouponModel><Id>2</Id><CouponId>K-2</CouponId><UseCount>1</UseCount><Description>Kaffe</Description>"
    "<LumoraSaleViewModel xsi:nil=\"true\"/></CouponModel>");

} // namespace

// The coupon service's SOAP interface against a stand-in over HTTPS on loopback.
class TestOculosSoap : public QObject
{
    Q_OBJECT

private:
    // Null until initTestCase fills it, and soap() dereferences it.
    std::unique_ptr<LoyaltyStandIn> service_;
    OculosHttp http_{10000, 6000};

    // Each call builds a new client, but they all share http_.
    OculosSoap soap() { return OculosSoap(http_, service_->base() + QStringLiteral("/OculosService.asmx")); }

private Q_SLOTS:
    void initTestCase()
    {
        service_ = std::make_unique<LoyaltyStandIn>();
        // A failure here makes Qt Test skip the test functions, so none of them runs against a
        // service that is not up.
        QVERIFY2(service_->ready(), qPrintable(service_->error()));
        // The stand-in's authority is trusted as the system's roots are.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The authority is added to the roots already in the configuration and does not replace
        // them.
        tls.addCaCertificates(service_->roots());
        // The default applies only to connections made afterwards, so it has to be set before the
        // first request.
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    void theRequestIsAnEnvelopeOfTheOperation()
    {
        service_->setReply(couponListReply(""));
        // The id holds characters that XML reserves. An empty list in a proper answer must come
        // back as an empty result, not as a refusal.
        QVERIFY(soap().CouponList(QStringLiteral("M <17> & co"), QStringLiteral("12")).isEmpty());
        const QByteArray head = service_->heads().last();
        QVERIFY2(head.startsWith("POST /OculosService.asmx "), head.constData());
        QVERIFY2(head.contains("SOAPAction: \"http://tempuri.org/CouponList\""), head.constData());
        QVERIFY2(head.contains("Content-Type: text/xml; charset=utf-8"), head.constData());
        QDomDocument envelope;
        // The true turns on namespace processing; without it localName and namespaceURI would be
        // empty in the checks below.
        QVERIFY(envelope.setContent(service_->bodies().last(), true));
        // Takes the envelope's first child element, so anything placed before the Body would fail
        // the name check.
        const QDomElement body = envelope.documentElement().firstChildElement();
        QCOMPARE(envelope.documentElement().namespaceURI(),
                 QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
        QCOMPARE(body.localName(), QStringLiteral("Body"));
        const QDomElement call = body.firstChildElement();
        QCOMPARE(call.localName(), QStringLiteral("CouponList"));
        QCOMPARE(call.namespaceURI(), QStringLiteral("http://tempuri.org/"));
        // Parsing undoes the escaping, so equal text shows that the id was escaped properly on the
        // way out.
        QCOMPARE(call.firstChildElement(QStringLiteral("id")).text(), QStringLiteral("M <17> & co"));
        QCOMPARE(call.firstChildElement(QStringLiteral("departmentId")).text(), QStringLiteral("12"));
    }

    void theCouponsAreRead()
    {
        service_->setReply(twoCoupons);
        const ArrayOfCouponModel coupons =
            soap().CouponList(QStringLiteral("9000000001"), QStringLiteral("12"));
        QCOMPARE(coupons.size(), 2);
        QCOMPARE(coupons.at(0).CouponId, QStringLiteral("K-1"));
        // 9000000001 is larger than any 32-bit integer can hold, so the member number needs 64
        // bits.
        QCOMPARE(coupons.at(0).MembershipNumber, Q_INT64_C(9000000001));
        QCOMPARE(coupons.at(0).UseCount, 3);
        // The reply's time has no zone and is expected as local time, which is what this
        // constructor gives.
        QCOMPARE(coupons.at(0).ValidTo, QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        QCOMPARE(coupons.at(0).Description, QStringLiteral("Tre for to"));
        // QVERIFY leaves the test on failure, so the sale is not dereferenced below when it is
        // missing.
        QVERIFY(coupons.at(0).LumoraSaleViewModel);
        QCOMPARE(coupons.at(0).LumoraSaleViewModel->Id, 42);
        QCOMPARE(coupons.at(0).LumoraSaleViewModel->TypeId, 5);
        QCOMPARE(coupons.at(1).CouponId, QStringLiteral("K-2"));
        // A nil element must give no sale at all, not one filled with defaults.
        QVERIFY(!coupons.at(1).LumoraSaleViewModel);
    }

    void aReplyThatIsNoAnswerIsRefused_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A fault comes with status 500 too, but its own text wins over the status in the message.
        QTest::newRow("fault")
            << QByteArray("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode>"
                          "<faultstring>Ukjent medlem</faultstring></soap:Fault></soap:Body>"
                          "</soap:Envelope>")
            << 500 << "Oculos avviste forespørselen: Ukjent medlem";
        QTest::newRow("HTTP 500, not XML")
            << QByteArray("Server Error") << 500 << "Svaret fra Oculos kunne ikke leses (HTTP-status 500)";
        QTest::newRow("not XML") << QByteArray("abc") << 200
                                 << "Svaret fra Oculos kunne ikke leses (HTTP-status 200)";
        // The XML is sound and the status is 200, so only the missing CouponList answer can cause
        // the refusal.
        QTest::newRow("another operation's answer")
            << QByteArray(
                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                   "<RedeemResponse xmlns=\"http://tempuri.org/\"/></soap:Body></soap:Envelope>")
            << 200 << "Svaret fra Oculos mangler kupongene";
    }
    void aReplyThatIsNoAnswerIsRefused()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        service_->setReply(reply, status);
        QString refusal;
        try {
            soap().CouponList(QStringLiteral("1"), QStringLiteral("12"));
        } catch (const Exception& e) {
            refusal = e.message();
        }
        // No row has an empty message, so a call that returns without throwing fails here.
        QCOMPARE(refusal, message);
    }

    void anUntrustedServiceIsRefusedBeforeAnyRequest()
    {
        LoyaltyStandIn stranger;
        QVERIFY2(stranger.ready(), qPrintable(stranger.error()));
        // The reply is a good one, so the refusal cannot come from the content.
        stranger.setReply(twoCoupons);
        QString refusal;
        try {
            OculosSoap(http_, stranger.base()).CouponList(QStringLiteral("1"), QStringLiteral("12"));
        } catch (const Exception& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, QStringLiteral("Oculos sitt sertifikat kunne ikke godkjennes"));
        // No request head has arrived, which shows that the handshake was broken off before the
        // member id was sent.
        QVERIFY(stranger.heads().isEmpty());
    }
};

LUMORA_TEST_MAIN(TestOculosSoap)
#include "tst_oculossoap.moc"
