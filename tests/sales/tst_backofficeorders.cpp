/*
 * Tests how BackOfficeOrderPayments loads a back office order into a receipt, checks the amount to
 * pay and books the payment. A test first sets the replies of a local peer through answerOrders,
 * then builds a Sale that wires a real ApiOrderService to it, and finally reads the outcome from
 * the receipt, the recorders, the log or the requests the peer received. Where both are called,
 * CheckRelatedOrderPayments comes before BookRelatedOrderPayments, which books nothing until then.
 */
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/ApiOrderService.h"
#include "sales/BackOfficeOrderPayments.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Keeps the bookings in call order without merging them, so an order booked twice would show as an
// extra entry.
struct RecordedOrderPayments final : ILumoraOrderPayments
{
    QList<std::pair<int, Money>> payments;
    void AddPayment(int orderId, Money amount) override { payments.append({orderId, amount}); }
};

struct RecordedLocalCustomers final : ILocalCustomers
{
    QList<int> copied;
    void UpsertLocalCustomer(const IapiCustomerDto& customer) override { copied.append(customer->Id); }
};

// The first entry of a reply fixture of the stand-in back office.
QJsonObject boFixtureEntry(const QString& file, const QString& list)
{
    QFile fixture(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/") + file);
    // A fixture that cannot be opened gives an empty object, as does a missing or empty list
    // below. The callers then set their own fields on a bare object.
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(fixture.readAll()).object().value(list).toArray().first().toObject();
}

// An order as the back office answers it: its total and what was confirmed paid of it.
QJsonObject apiOrder(int id, int status, double total, double paid, const QString& phone = {},
                     int paymentStatus = 1)
{
    // Starts from a full reply entry so that fields the tests do not care about are present, and
    // overwrites the ones that decide the outcome.
    QJsonObject order = boFixtureEntry("ProductOrder/Query.json", "orders");
    order.insert("id", id);
    order.insert("customerId", 42);
    order.insert("statusId", status);
    order.insert("orderCurrencyTotalOrderedIncDiscountIncVat", total);
    QJsonObject payment = order.value("payments").toArray().first().toObject();
    payment.insert("orderId", id);
    payment.insert("confirmedAmount", paid);
    payment.insert("status", paymentStatus);
    // The payment taken out above is a copy, so it has to be put back. The new array also reduces
    // the order to exactly one payment.
    order.insert("payments", QJsonArray{payment});
    // Without a phone number the key is left out altogether, not sent as an empty text.
    if (phone.isEmpty())
        order.remove("contactPhone");
    else
        order.insert("contactPhone", phone);
    return order;
}

QJsonObject apiRelation(int first, int second)
{
    QJsonObject relation = boFixtureEntry("ProductOrder/GetRelatedOrders.json", "orderRelations");
    relation.insert("orderId1", first);
    relation.insert("orderId2", second);
    return relation;
}

Money boKr(qint64 ore)
{
    // The amount is given in hundredths: 4049 becomes 40.49.
    return Money::fromDecimal(ore, 2);
}

} // namespace

// The peer is started once and shared by the tests. init() resets it before each test and each
// data row, so replies and recorded requests do not carry over.
class TestBackOfficeOrders : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;

    void answer(const QString& route, const QJsonObject& body)
    {
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", route}, {"status", 200}, {"body", QString::fromUtf8(QJsonDocument(body).toJson())}}));
    }
    void answerOrders(const QJsonArray& orders, const QJsonArray& relations = {})
    {
        answer("ProductOrder/Query", QJsonObject{{"orders", orders}});
        answer("ProductOrder/GetRelatedOrders", QJsonObject{{"orderRelations", relations}});
        QJsonObject customer = boFixtureEntry("Customer/Query.json", "customers");
        // Must match the customerId that apiOrder sets, as the customer of the order is the one
        // looked up.
        customer.insert("id", 42);
        answer("Customer/Query", QJsonObject{{"customers", QJsonArray{customer}}});
    }
    TapiClientSettings settings() const
    {
        TapiClientSettings s;
        s.BaseUrl = peer_.baseUrl();
        // The same name and password as the peer is started with in initTestCase. The base address
        // is also taken from the running peer.
        s.Username = "12_3";
        s.Password = "hemmelig";
        return s;
    }

    // The order of the members matters: ordre is made from f, and orders refers to ordre, api,
    // payments and customers, so it is declared last and destroyed first. The log callback holds
    // this, so a Sale must stay where it was built.
    struct Sale
    {
        SalesFixture f;
        std::unique_ptr<Ordre> ordre;
        ApiOrderService api;
        RecordedOrderPayments payments;
        RecordedLocalCustomers customers;
        QStringList log;
        BackOfficeOrderPayments orders;

        explicit Sale(const TapiClientSettings& settings)
            : ordre(makeOrdre(f))
            , api(settings)
            , orders(BackOfficeOrderServices{*ordre, api, payments, customers,
                                             [this](const QString& line) { log.append(line); }})
        {
            // Opens a receipt, which the tests then edit or add lines to.
            ordre->NewReceipt();
        }
        static std::unique_ptr<Ordre> makeOrdre(SalesFixture& f)
        {
            SaleSettings s = SalesFixture::shopSettings();
            // The product used for payment lines has to be named in the settings and exist in the
            // catalogue. Its price there is 0, since the amount comes from the order.
            s.IN_BETALING_VA_ID = "BETALING";
            f.catalogue.add("BETALING", 0);
            f.catalogue.add("A", 100);
            return f.makeOrdre(s);
        }
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start("12_3", "hemmelig")); }
    void init() { QVERIFY(peer_.reset()); }

    void outstandingAmount_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("refusal");
        // What is left is the total less the paid amount, held against a receipt line of 100.00.
        // 0.40 left counts as nothing to pay. A difference of 0.49 either way is accepted, as with
        // 100.49 and with 199.51 - 100.00 = 99.51, while 0.50 is refused.
        QTest::newRow("0.40 left") << 500.0 << 499.60 << "Det er ingenting å betale på denne ordren";
        QTest::newRow("100.49 against 100.00") << 100.49 << 0.0 << "";
        QTest::newRow("100.50 against 100.00")
            << 100.50 << 0.0 << "Det er stor forskjell på ordrebeløp og det beløpet som skal betales";
        QTest::newRow("99.51 against 100.00") << 199.51 << 100.0 << "";
    }
    void outstandingAmount()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(QString, refusal);
        answerOrders({apiOrder(500, 3, total, paid)});
        Sale sale(settings());
        // Ties the receipt to order 500 by hand, so that the check can be tested without loading
        // the order first.
        sale.ordre->LumoraInternetOrderResume = true;
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Lumora_Or_Id", 500);
        sale.ordre->memOrdre.post();
        SalesFixture::addLine(*sale.ordre, "BETALING", 1000, 10000, 0);
        try {
            sale.orders.CheckRelatedOrderPayments();
            // Reached only when the check did not throw, which is an error in a row that expects a
            // refusal.
            QVERIFY2(refusal.isEmpty(), "the order was not refused");
            QVERIFY(sale.payments.payments.isEmpty()); // nothing is booked before the money is taken
            sale.orders.BookRelatedOrderPayments();
            QCOMPARE(sale.payments.payments.size(), 1);
            QCOMPARE(sale.payments.payments.first().first, 500);
            // The amount booked is what the order lacks, for example 100.49, and not the 100.00 on
            // the receipt. Rounding removes the binary error of the subtraction.
            QCOMPARE(sale.payments.payments.first().second, Money::fromDoubleRounded(total - paid));
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
            QVERIFY(sale.payments.payments.isEmpty());
        }
    }

    void relatedOrdersEachGetTheirPart()
    {
        // The parts left are 60.00, 40.49 and 0.00, together the 100.49 on the receipt line. Order
        // 502 is fully paid and gets no booking. The relations name order 500 once first and once
        // second, and both directions must be followed.
        answerOrders(
            {apiOrder(500, 3, 60.0, 0.0), apiOrder(501, 2, 40.49, 0.0), apiOrder(502, 2, 10.0, 10.0)},
            {apiRelation(500, 501), apiRelation(502, 500)});
        Sale sale(settings());
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Lumora_Or_Id", 500);
        sale.ordre->memOrdre.post();
        SalesFixture::addLine(*sale.ordre, "BETALING", 1000, 10049, 0);
        sale.orders.CheckRelatedOrderPayments();
        sale.orders.BookRelatedOrderPayments();
        // A retry after a failed save books nothing twice.
        sale.orders.BookRelatedOrderPayments();
        QCOMPARE(sale.payments.payments,
                 (QList<std::pair<int, Money>>{{500, boKr(6000)}, {501, boKr(4049)}}));
        const QJsonArray requests = peer_.requests();
        QJsonObject query;
        // Later matches overwrite earlier ones, so query ends as the body of the last order query,
        // which must ask for all three orders at once.
        for (const QJsonValue& request : requests)
            if (request.toObject().value("path").toString().endsWith("ProductOrder/Query"))
                query =
                    QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        QCOMPARE(query.value("productOrderIds").toArray(), (QJsonArray{500, 501, 502}));
    }

    void resumeOrder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("lines");
        QTest::newRow("status 3") << 3 << 20.0 << "" << 1;
        QTest::newRow("status 4") << 4 << 0.0 << "Denne ordren er effektuert og kan ikke betales i kassen"
                                  << 0;
        QTest::newRow("status 63") << 63 << 0.0 << "Denne ordren er effektuert og kan ikke betales i kassen"
                                   << 0;
        QTest::newRow("status 64") << 64 << 0.0 << "" << 1;
        // A fully paid order is no error, but there is nothing to add to the receipt.
        QTest::newRow("fully paid") << 1 << 120.0 << "" << 0;
    }
    void resumeOrder()
    {
        QFETCH(int, status);
        QFETCH(double, paid);
        QFETCH(QString, refusal);
        QFETCH(int, lines);
        answerOrders({apiOrder(500, status, 120.0, paid, "99887766")});
        Sale sale(settings());
        try {
            sale.orders.ResumeShopInShopOrder(500);
            QVERIFY2(refusal.isEmpty(), "the order was loaded");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
        }
        // Checked for the refused statuses too: the receipt is marked and tied to the order before
        // the refusal is thrown, and only the payment line is absent.
        QVERIFY(sale.ordre->LumoraInternetOrderResume);
        QCOMPARE(sale.ordre->memOrdre.asInteger("Or_Lumora_Or_Id"), 500);
        db::MemTable& l = sale.ordre->memOrdrelinje;
        QCOMPARE(l.recordCount(), lines);
        if (refusal.isEmpty()) {
            QCOMPARE(sale.ordre->memOrdre.asInteger("Or_Ku_Id"), 42);
            QCOMPARE(sale.ordre->memOrdre.asString("Or_Telefon"), QString("99887766"));
            QCOMPARE(sale.customers.copied, QList<int>{42});
        }
        if (lines == 1) {
            QCOMPARE(l.asString("Ol_Navn"), QString("Betaling for ordre 500"));
            // The line asks for the remainder: for status 3 that is 120 - 20 = 100.
            QCOMPARE(l.asMoney("Ol_Salgspris"), Money::fromDoubleRounded(120.0 - paid));
            QCOMPARE(l.asString("Ol_Va_Id"), QString("BETALING"));
        }
    }

    void voidedPaymentLeavesTheWholeOrderToPay()
    {
        // The payment has 500 confirmed but status 5, and so does not count as paid. The full
        // 500.00 is put on the receipt and booked.
        answerOrders({apiOrder(500, 3, 500.0, 500.0, {}, 5)});
        Sale sale(settings());
        sale.orders.ResumeShopInShopOrder(500);
        db::MemTable& l = sale.ordre->memOrdrelinje;
        QCOMPARE(l.recordCount(), 1);
        QCOMPARE(l.asMoney("Ol_Salgspris"), boKr(50000));
        sale.orders.CheckRelatedOrderPayments();
        sale.orders.BookRelatedOrderPayments();
        QCOMPARE(sale.payments.payments, (QList<std::pair<int, Money>>{{500, boKr(50000)}}));
    }

    void resumeNeedsAnEmptyReceipt()
    {
        answerOrders({apiOrder(500, 3, 120.0, 0.0)});
        Sale sale(settings());
        SalesFixture::addLine(*sale.ordre, "A", 1000, 10000);
        // The refusal must come before anything is changed: the existing line stays alone and the
        // receipt is not marked as resumed.
        QVERIFY_THROWS_EXCEPTION(Exception, sale.orders.ResumeShopInShopOrder(500));
        QCOMPARE(sale.ordre->memOrdrelinje.recordCount(), 1);
        QVERIFY(!sale.ordre->LumoraInternetOrderResume);
    }

    void clerkRecordedOnOpenOrders()
    {
        // Order 500 with status 3 is to be updated, while the related order 501 with status 5 is
        // left alone, so a single PUT is expected.
        answerOrders({apiOrder(500, 3, 60.0, 0.0), apiOrder(501, 5, 40.0, 0.0)}, {apiRelation(500, 501)});
        Sale sale(settings());
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Lumora_Or_Id", 500);
        sale.ordre->memOrdre.post();
        sale.orders.SetPosEmployeeIdOnResumeOrders("7");
        QJsonArray updates;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith("ProductOrder/UpdateFromPOS")) {
                QCOMPARE(request.toObject().value("method").toString(), QString("PUT"));
                updates.append(
                    QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object());
            }
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().toObject().value("id").toInt(), 500);
        QCOMPARE(updates.first().toObject().value("posEmployeeId").toString(), QString("7"));
        QVERIFY(sale.log.isEmpty());
    }

    void failedClerkUpdateIsOnlyLogged()
    {
        answerOrders({apiOrder(500, 3, 60.0, 0.0)});
        // The peer answers the update with an error, which must not reach the caller as an
        // exception.
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "ProductOrder/UpdateFromPOS"}, {"status", 500}, {"body", "feil"}}));
        Sale sale(settings());
        sale.ordre->memOrdre.edit();
        sale.ordre->memOrdre.setValue("Or_Id", 4567);
        sale.ordre->memOrdre.setValue("Or_Lumora_Or_Id", 500);
        sale.ordre->memOrdre.post();
        sale.orders.SetPosEmployeeIdOnResumeOrders("7");
        // The log names the receipt's own id, 4567, and not the back office order 500.
        QCOMPARE(sale.log, QStringList{"Error in SetPosEmployeeIdOnResumeOrders, order id 4567"});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestBackOfficeOrders)
#include "tst_backofficeorders.moc"
