/*
 * Sends one payment registration through the real client to a local peer and checks three things:
 * which operations were asked and in what order, what the sender reported, and what the order
 * looks like afterwards. Each row places an order with a given status in the peer, sends the
 * payment, and compares. The peer is started once and reset before each row, so the recorded
 * requests belong to that row alone.
 */
#include "backoffice/client/ProductOrderClient.h"
#include "frame/Exception.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "services/OrderPaymentRegistrations.h"
#include "services/OrderPaymentRegistrationSend.h"
#include "support/main/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// One payment on a back-office order sent to the stand-in back office: the payment of an offer the till made
// turns the offer into an order first, once, and the payment is not sent while that cannot be done.
class TestOrderPaymentRegistrationSend : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;

    // The operations the back office was asked, in order.
    QStringList operations()
    {
        QStringList asked;
        // Only the last two parts of the path are kept, so a base URL in front of
        // "ProductOrder/Query" does not matter to the comparison.
        for (const QJsonValue& request : peer_.requests())
            asked << request.toObject().value("path").toString().section('/', -2);
        return asked;
    }

private Q_SLOTS:
    // The client settings in the test must repeat this user name and password.
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // QTest calls init before every data row, not just before every test function; without the
    // reset the requests of earlier rows would be counted again.
    void init() { QVERIFY(peer_.reset()); }

    void anOfferBecomesAnOrderBeforeItsPayment_data()
    {
        QTest::addColumn<bool>("clearsOffer");
        QTest::addColumn<int>("statusId");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("statusAfter");
        QTest::addColumn<QString>("refusal");
        const QString query = QStringLiteral("ProductOrder/Query");
        const QString update = QStringLiteral("ProductOrder/UpdateFromPOS");
        const QString pay = QStringLiteral("ProductOrder/AddPosPayment");
        QTest::newRow("an offer") << true << 64 << QStringList{query, update, pay} << 0 << "";
        // A repeated send finds the status already 0: the update is skipped, but the payment still
        // goes out.
        QTest::newRow("sent again, an order already") << true << 0 << QStringList{query, pay} << 0 << "";
        // Status 4 is neither 0 nor 64, so the send stops after the query, and both the status and
        // the payments stay untouched.
        QTest::newRow("effected meanwhile")
            << true << 4 << QStringList{query} << 4 << "Can only set offer status when status is 0 or 64";
        // Without clearsOffer the status is neither asked for nor changed, which is why 64 is
        // still there afterwards.
        QTest::newRow("a payment on an order") << false << 64 << QStringList{pay} << 64 << "";
    }
    void anOfferBecomesAnOrderBeforeItsPayment()
    {
        QFETCH(bool, clearsOffer);
        QFETCH(int, statusId);
        QFETCH(QStringList, asked);
        QFETCH(int, statusAfter);
        QFETCH(QString, refusal);
        // The id 60001 must equal the order id in the registration below, since that is how the
        // payment finds its order.
        QVERIFY(peer_.holdProductOrders(
            {QJsonObject{{"id", 60001},
                         {"orderDate", "2026-03-04T09:00:00Z"},
                         {"executedDate", "2026-03-04T09:00:00Z"},
                         {"customerId", 1042},
                         {"statusId", statusId},
                         {"orderLines", QJsonArray{QJsonObject{{"id", 700001}, {"itemId", "4001"}}}}}}));
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        const OrderPaymentRegistration registration{1234, 60001, Money::fromUnits(200),
                                                    QStringLiteral("Kontant 200,00"), clearsOffer};
        QString refused;
        // Starts as false, so a send that throws leaves it false; confirmed must therefore be true
        // exactly when no refusal is expected.
        bool confirmed = false;
        try {
            confirmed = SendOrderPaymentRegistration(TapiProductOrderClient(api), registration, 10000);
        } catch (const Exception& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(confirmed, refusal.isEmpty());
        QCOMPARE(operations(), asked);
        const QJsonObject order = peer_.productOrders().first().toObject();
        QCOMPARE(order.value("statusId").toInt(), statusAfter);
        // The order saved back keeps its lines.
        QCOMPARE(order.value("orderLines").toArray().size(), 1);
        // A refused send must leave no payment behind, and a successful one leaves exactly one.
        QCOMPARE(order.value("payments").toArray().size(), refusal.isEmpty() ? 1 : 0);
    }
};

LUMORA_TEST_MAIN(TestOrderPaymentRegistrationSend)
#include "tst_orderpaymentregistrationsend.moc"
