/*
 * Checks how a till sale becomes a back-office order and how the saved order's numbers come back
 * to the sale, against a peer that answers HTTP requests. Each test fills the sale's in-memory
 * tables, loads an order from them through TLumoraOrderPaymentData, and compares the order, the
 * changed sale or the requests the peer recorded. Replies and held orders must be given to the
 * peer before the load, because the load is what reads them. The last test goes on from there:
 * save, take the numbers into the sale, then load and save again.
 */
#include "backoffice/model/ApiJson.h"
#include "frame/Exception.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "orders/LumoraOrderPaymentData.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/ReceiptTables.h"
#include "support/main/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// A sale of customer 1042 delivered by post ("PO"), numbered as given.
void fillSale(ReceiptTables& sale, qint64 Or_Id)
{
    // Clears what an earlier fill left, so memOrdre and memLevering hold exactly one record each
    // afterwards. Tests that need another customer or an order number edit that one record later.
    sale.resetAll();
    sale.memOrdre.append();
    sale.memOrdre.setValue(QStringLiteral("Or_Id"), Or_Id);
    sale.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), 1042);
    sale.memOrdre.post();
    sale.memLevering.append();
    sale.memLevering.setValue(QStringLiteral("Lb_Id"), QStringLiteral("PO"));
    sale.memLevering.setValue(QStringLiteral("Navn"), QStringLiteral("Ola Nordmann"));
    sale.memLevering.setValue(QStringLiteral("Adresse1"), QStringLiteral("Storgata 1"));
    sale.memLevering.setValue(QStringLiteral("Postnr"), QStringLiteral("9008"));
    sale.memLevering.setValue(QStringLiteral("Poststed"), QStringLiteral("Tromsø"));
    sale.memLevering.post();
}

// A sale line of 125,00 at 25 % VAT.
void addLine(ReceiptTables& sale, qint64 Ol_Id, const QString& Va_Id, qint64 Lumora_Ol_Id = 0,
             bool deleted = false)
{
    db::MemTable& lines = sale.memOrdrelinje;
    lines.append();
    lines.setValue(QStringLiteral("Ol_Id"), Ol_Id);
    lines.setValue(QStringLiteral("Ol_Va_Id"), Va_Id);
    lines.setValue(QStringLiteral("Ol_Navn"), QStringLiteral("Regnjakke"));
    // The price includes VAT: 125 at 25 % is 125 / 1.25 = 100 without it, which is the price
    // expected on the order line. The quantity of 2 is not multiplied in.
    lines.setValue(QStringLiteral("Ol_Salgspris"), QVariant::fromValue(Money::fromUnits(125)));
    lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(2)));
    lines.setValue(QStringLiteral("Ol_Mvasats"), QVariant::fromValue(Percent::fromWhole(25)));
    lines.setValue(QStringLiteral("Ol_Rabatt"), QVariant::fromValue(Percent()));
    lines.setValue(QStringLiteral("Ol_Deleted"), deleted);
    // Zero stands for a line the back office has not numbered, and the column is then left unset
    // rather than written as 0.
    if (Lumora_Ol_Id)
        lines.setValue(QStringLiteral("Ol_Lumora_Ol_Id"), Lumora_Ol_Id);
    lines.post();
}

// Builds a line as the back office would return it. The price of 80 excludes VAT, so it comes into
// the sale as 80 x 1.25 = 100. posLine is the till's own Ol_Id; nullopt makes a line that carries
// no till number to be matched by.
QJsonObject orderLine(int id, const QString& itemId, std::optional<int> posLine)
{
    QJsonObject line{{"id", id},
                     {"orderId", 4711},
                     {"itemId", itemId},
                     {"itemName", "Paraply"},
                     {"price", 80},
                     {"currencyPrice", 80},
                     {"orderCount", 1},
                     {"vat", 25},
                     {"vatCalculate", true},
                     {"discountPercent", 0},
                     {"isShipping", false}};
    if (posLine)
        line.insert("data", QJsonObject{{"POS_Ol_Id", *posLine}});
    return line;
}

// Builds an order already held by the back office. Its id 4711 is what a test writes to
// Or_Lumora_Or_Id to make the load pick this order up, and its customer is the 1042 of fillSale.
// The address differs from the sale's, so a test can tell whose delivery won.
QJsonObject existingOrder(int statusId, const QJsonArray& lines = {})
{
    return {{"id", 4711},
            {"orderDate", "2026-03-04T09:00:00Z"},
            {"executedDate", "2026-03-04T09:00:00Z"},
            {"customerId", 1042},
            {"statusId", statusId},
            {"typeId", 2},
            {"typeExId", 9},
            {"shippingId", "PO"},
            {"currencyId", "NOK"},
            {"currencyRate", 1},
            {"orderLines", lines},
            {"addresses", QJsonArray{QJsonObject{{"addressType", 2},
                                                 {"address1", "Kari Nordmann"},
                                                 {"address2", "Fjellveien 2"},
                                                 {"postCode", "9010"},
                                                 {"postCity", "Tromsø"},
                                                 {"countryCode", "NO"}}}}};
}

QStringList orderLineIds(const TapiProductOrderDto& order)
{
    QStringList ids;
    for (const IapiProductOrderLineDto& line : order.OrderLines.value_or(QList<IapiProductOrderLineDto>())) {
        const ApiJsonValue* posLine = line->Data ? line->Data->find(QStringLiteral("POS_Ol_Id")) : nullptr;
        ids << QStringLiteral("%1:%2").arg(line->Id).arg(posLine ? posLine->text() : QStringLiteral("-"));
    }
    return ids;
}

// Counts the recorded requests whose path ends in route, so callers can leave out what comes
// before it, such as the leading slash.
int requestsTo(BackOfficePeer& peer, const QString& route)
{
    int count = 0;
    for (const QJsonValue& request : peer.requests())
        count += request.toObject().value("path").toString().endsWith(route) ? 1 : 0;
    return count;
}

} // namespace

// A sale as the back-office order of a customer order, against the stand-in back office: what a new order
// carries, how lines already sent are found again, and the refusals before anything is saved.
class TestLumoraOrderPaymentData : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;

    // Builds the object under test with the peer's address, so it can be called only after
    // initTestCase has started the peer. The user and password must match those given to start. An
    // empty currency stands for a till with none set.
    TLumoraOrderPaymentData data(const QString& currency = QString(), int postOrderCustomer = 5001)
    {
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        auto settings = TapiLumoraSettingsDto::Create();
        settings->PostOrderInternalCustomerId = postOrderCustomer;
        return TLumoraOrderPaymentData(api, {"12", "3", currency, TNullable<int>(5012), settings});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // Qt Test runs this before each data row as well, which is what lets a test compare
    // peer_.requests() with an absolute count.
    void init() { QVERIFY(peer_.reset()); }

    // A new order is an offer named after the receipt, in the till's currency at rate 1, by the clerk.
    void aNewOrderIsAnOfferNamedAfterTheReceipt_data()
    {
        QTest::addColumn<QString>("tillCurrency");
        QTest::addColumn<QString>("currency");
        QTest::newRow("no currency set") << ""
                                         << "NOK";
        QTest::newRow("the till's currency") << "SEK"
                                             << "SEK";
    }
    void aNewOrderIsAnOfferNamedAfterTheReceipt()
    {
        QFETCH(QString, tillCurrency);
        QFETCH(QString, currency);
        ReceiptTables sale;
        fillSale(sale, 1234);
        addLine(sale, 5, QStringLiteral("4001"));
        // fillSale leaves Or_Lumora_Or_Id unset, so this load takes the path of a new order. The
        // third value, 3, comes back as SalesChannelId.
        const IapiProductOrderDto order = data(tillCurrency).LoadApiOrder({sale, QStringLiteral("12"), 3});
        QCOMPARE(order->ShopReference.GetValueOrDefault(),
                 QStringLiteral("Salgskvittering nr. 1234, avd. 12, kasse 3"));
        QCOMPARE(order->StatusId, 64);
        QCOMPARE(order->CurrencyId.GetValueOrDefault(), currency);
        QCOMPARE(order->CurrencyRate, 1.0);
        QCOMPARE(order->EmployeeId.GetValueOrDefault(), QStringLiteral("12"));
        QCOMPARE(order->PosEmployeeId.GetValueOrDefault(), QStringLiteral("12"));
        QCOMPARE(order->CustomerId, 1042);
        QCOMPARE(order->PriceId.GetValueOrDefault(), 1);
        QCOMPARE(order->TypeExId, 9);
        QCOMPARE(order->CustomerOwnerId, 5012);
        QCOMPARE(order->CustomerIdRegisteredAt.GetValueOrDefault(), 5012);
        QCOMPARE(order->SalesChannelId.GetValueOrDefault(), 3);
        QCOMPARE(order->ShippingId.GetValueOrDefault(), QStringLiteral("PO"));
        QCOMPARE(order->Addresses->size(), 1);
        QCOMPARE(order->Addresses->first()->Address1.GetValueOrDefault(), QStringLiteral("Ola Nordmann"));
        QCOMPARE(order->Addresses->first()->CountryCode.GetValueOrDefault(), QStringLiteral("NO"));
        QCOMPARE(orderLineIds(*order), QStringList{"0:5"});
        const TapiProductOrderLineDto& line = *order->OrderLines->first();
        QCOMPARE(line.Price, Money::fromUnits(100));
        QCOMPARE(line.OrderCount, 2.0);
        QVERIFY(line.VatCalculate);
    }

    // Picked up in a shop, the order leaves from this shop; sent by post, from the department that serves
    // post orders, or from this shop when the back office knows none.
    void theKindOfOrderFollowsTheDelivery_data()
    {
        QTest::addColumn<bool>("pickUp");
        QTest::addColumn<int>("postOrderCustomer");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<bool>("purchaseOrder");
        QTest::addColumn<int>("sender");
        // 5012 is also a department with stock customer 5099 in the reply, yet the sender is 5012:
        // pick-up ignores the post-order setting.
        QTest::newRow("picked up in a shop") << true << 5012 << 0 << true << 5012;
        QTest::newRow("by post from the serving department") << false << 5012 << 2 << false << 5099;
        // 5001 is not in the reply, so the sender falls back to the shop's own 5012.
        QTest::newRow("by post, no serving department") << false << 5001 << 2 << false << 5012;
    }
    void theKindOfOrderFollowsTheDelivery()
    {
        QFETCH(bool, pickUp);
        QFETCH(int, postOrderCustomer);
        QFETCH(int, typeId);
        QFETCH(bool, purchaseOrder);
        QFETCH(int, sender);
        // The reply has one department: customer 5012, whose customerIdForStock is 5099. A
        // post-order customer of 5012 therefore gives the sender 5099, not 5012 itself.
        QJsonObject regions = QJsonDocument::fromJson(R"({"regions":[{"id":385,"departments":[
            {"id":"12","customerId":5012,"customerIdForStock":5099}]}]})")
                                  .object();
        // The body travels as a string inside the JSON given to the peer, so the regions are
        // serialised first.
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "Region/Query"},
                        {"body", QString::fromUtf8(QJsonDocument(regions).toJson(QJsonDocument::Compact))}}));
        ReceiptTables sale;
        fillSale(sale, 1234);
        if (pickUp) {
            sale.memOrdre.edit();
            sale.memOrdre.setValue(QStringLiteral("Or_Utlevering_Ik_Ku_Id"), 5020);
            sale.memOrdre.post();
        }
        addLine(sale, 5, QStringLiteral("4001"));
        const IapiProductOrderDto order =
            data(QString(), postOrderCustomer).LoadApiOrder({sale, QStringLiteral("12"), -1});
        QCOMPARE(order->TypeId, typeId);
        QCOMPARE(order->IsCustomerPurchaseOrder.GetValueOrDefault(), purchaseOrder);
        QCOMPARE(order->CustomerFromId, sender);
        QCOMPARE(order->CustomerIdCollectAtStore.HasValue(), pickUp);
        // The load was given -1 as the sales channel, which leaves SalesChannelId unset instead of
        // being sent as a number.
        QVERIFY(!order->SalesChannelId.HasValue());
    }

    // Without a customer, or with the cash customer, nothing is asked of the back office.
    void aSaleWithoutARealCustomerIsRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QVariant>("customer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("none") << QVariant() << "Kunde må være satt på ordre";
        QTest::newRow("the cash customer")
            << QVariant(1) << "Du må velge en annen kunde enn den med navn \"Kontantkunde\"";
    }
    void aSaleWithoutARealCustomerIsRefusedBeforeAnythingIsSent()
    {
        QFETCH(QVariant, customer);
        QFETCH(QString, refusal);
        ReceiptTables sale;
        fillSale(sale, 1234);
        sale.memOrdre.edit();
        sale.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), customer);
        sale.memOrdre.post();
        addLine(sale, 5, QStringLiteral("4001"));
        // Stays empty when nothing is thrown, so a load that goes through fails the comparison
        // below.
        QString refused;
        try {
            data().LoadApiOrder({sale, QStringLiteral("12"), -1});
        } catch (const Exception& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(peer_.requests().size(), 0);
    }

    // An order is paid at the till only while it is not effected: status 4 up to the offer mark refuses.
    void anEffectedOrderIsRefused_data()
    {
        QTest::addColumn<int>("statusId");
        QTest::addColumn<bool>("refused");
        // The rows sit on both sides of each limit: 3 and 64 go through, 4 and 63 are refused.
        QTest::newRow("3, open") << 3 << false;
        QTest::newRow("4, effected") << 4 << true;
        QTest::newRow("63, effected") << 63 << true;
        QTest::newRow("64, an offer") << 64 << false;
    }
    void anEffectedOrderIsRefused()
    {
        QFETCH(int, statusId);
        QFETCH(bool, refused);
        QVERIFY(peer_.holdProductOrders({existingOrder(statusId)}));
        ReceiptTables sale;
        fillSale(sale, 1234);
        sale.memOrdre.edit();
        sale.memOrdre.setValue(QStringLiteral("Or_Lumora_Or_Id"), 4711);
        sale.memOrdre.post();
        addLine(sale, 5, QStringLiteral("4001"));
        QString refusal;
        try {
            data().LoadApiOrder({sale, QStringLiteral("12"), -1});
        } catch (const Exception& e) {
            refusal = e.message();
        }
        // An accepted order expects an empty text, so an exception for another reason also fails
        // its row.
        QCOMPARE(refusal,
                 refused ? QStringLiteral("Denne ordren er effekutert og kan ikke betales") : QString());
    }

    // Paid again, an order keeps each line once: a line the till sent before is found by its number or by
    // the sale line it carries, the back office's own line comes into the sale, and a deleted line leaves
    // the order only when it reached it.
    void anOrderPaidAgainKeepsEachLineOnce()
    {
        QVERIFY(peer_.holdProductOrders(
            {existingOrder(0, {orderLine(9001, "4001", 5), orderLine(9002, "4002", std::nullopt),
                               orderLine(9003, "4001", 6), orderLine(9004, "4001", 8)})}));
        ReceiptTables sale;
        fillSale(sale, 1234);
        sale.memOrdre.edit();
        sale.memOrdre.setValue(QStringLiteral("Or_Lumora_Or_Id"), 4711);
        sale.memOrdre.post();
        addLine(sale, 5, QStringLiteral("4001"), 9001);
        addLine(sale, 6, QStringLiteral("4001"), 9003, true);
        addLine(sale, 7, QStringLiteral("4001"), 0, true);
        addLine(sale, 8, QStringLiteral("4001"));
        const IapiProductOrderDto order = data().LoadApiOrder({sale, QStringLiteral("12"), -1});
        // The back office's line 9002 came into the sale as a fifth line, without a till number of its own.
        QCOMPARE(sale.memOrdrelinje.recordCount(), 5);
        sale.memOrdrelinje.last();
        QCOMPARE(sale.memOrdrelinje.asInteger(QStringLiteral("Ol_Lumora_Ol_Id")), 9002);
        QCOMPARE(sale.memOrdrelinje.asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(100));
        QCOMPARE(orderLineIds(*order), (QStringList{"9001:5", "9002:0", "9004:8"}));
        QCOMPARE(order->StatusId, 0);
        // The existing order's delivery is the sale's now.
        QCOMPARE(sale.memLevering.asString(QStringLiteral("Navn")), QStringLiteral("Kari Nordmann"));
        QCOMPARE(sale.memLevering.asString(QStringLiteral("Postnr")), QStringLiteral("9010"));
        QVERIFY(!order->ShopReference.HasValue());
    }

    // Saved, a new order is created and the sale takes its numbers; saved again, it is updated.
    void aNewOrderIsCreatedAndTheSaleTakesItsNumbers()
    {
        QVERIFY(peer_.holdProductOrders({}));
        ReceiptTables sale;
        fillSale(sale, 1234);
        addLine(sale, 5, QStringLiteral("4001"));
        addLine(sale, 6, QStringLiteral("4002"));
        const TLumoraOrderPaymentData orders = data();
        const IapiProductOrderDto saved =
            orders.SaveApiOrder(orders.LoadApiOrder({sale, QStringLiteral("12"), -1}));
        TLumoraOrderPaymentData::TakeSavedOrder(saved, sale);
        QCOMPARE(requestsTo(peer_, "ProductOrder/CreateFromPOS"), 1);
        QCOMPARE(sale.memOrdre.asInteger(QStringLiteral("Or_Lumora_Or_Id")), 60001);
        sale.memOrdrelinje.first();
        QCOMPARE(sale.memOrdrelinje.asInteger(QStringLiteral("Ol_Lumora_Ol_Id")), 700001);
        sale.memOrdrelinje.next();
        QCOMPARE(sale.memOrdrelinje.asInteger(QStringLiteral("Ol_Lumora_Ol_Id")), 700002);

        // The sale now carries 60001, so the same two calls load the existing order and end in
        // UpdateFromPOS.
        const IapiProductOrderDto again =
            orders.SaveApiOrder(orders.LoadApiOrder({sale, QStringLiteral("12"), -1}));
        QCOMPARE(requestsTo(peer_, "ProductOrder/UpdateFromPOS"), 1);
        QCOMPARE(orderLineIds(*again), (QStringList{"700001:5", "700002:6"}));
    }
};

LUMORA_TEST_MAIN(TestLumoraOrderPaymentData)
#include "tst_lumoraorderpaymentdata.moc"
