/*
 * Drives the delivery booking against a back office peer whose replies are set by the tests.
 * Before every test the peer is reset and given the shipping options fixture. Most tests then fill
 * the sale tables, build a booking on the peer's address and load the options. What went out is
 * read from the requests the peer recorded, and what came in from the booking's options and drop
 * points.
 */
#include "frame/Exception.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "orders/DeliveryBooking.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/ReceiptTables.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty string, and nothing is reported here.
QString shippingOptionsFixture()
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/ShippingOptions.json"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A sale of the customer given, discount card "RK7": a line of two, a returned line and a deleted one.
void fillDeliverySale(ReceiptTables& sale, int Ku_Id)
{
    sale.resetAll();
    sale.memOrdre.append();
    sale.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), Ku_Id);
    sale.memOrdre.setValue(QStringLiteral("Or_Ra_Id"), QStringLiteral("RK7"));
    sale.memOrdre.post();
    // Each row costs 125, so only the item id, the sign of the count and the deleted flag set the
    // three apart.
    const auto line = [&sale](const char* Va_Id, int count, bool deleted) {
        db::MemTable& lines = sale.memOrdrelinje;
        lines.append();
        lines.setValue(QStringLiteral("Ol_Va_Id"), QString::fromLatin1(Va_Id));
        lines.setValue(QStringLiteral("Ol_Salgspris"), QVariant::fromValue(Money::fromUnits(125)));
        lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(count)));
        lines.setValue(QStringLiteral("Ol_Deleted"), deleted);
        lines.post();
    };
    line("4001", 2, false);
    line("4002", -1, false);
    line("4003", 1, true);
}

// Country and EMail are left unset, and the tests that depend on them fill them in. The Ø in the
// city also checks that text outside ASCII survives the way to the request.
DeliveryAddress kariAddress()
{
    DeliveryAddress address;
    address.Name = QStringLiteral("Kari Nordmann");
    address.Address1 = QStringLiteral("Storgata 1");
    address.Address2 = QStringLiteral("Leilighet 3");
    address.PostCode = QStringLiteral("9008");
    address.City = QStringLiteral("TROMSØ");
    return address;
}

} // namespace

// The delivery booking against the stand-in back office: the request it sends, the options it offers and
// what the receipt says of the choice.
class TestDeliveryBooking : public QObject
{
    Q_OBJECT

private:
    // One peer serves the whole class. It must be started before booking() is called, since that
    // reads its address.
    BackOfficePeer peer_;

    // Each call builds a new booking, so options loaded in one test cannot reach another. The user
    // name and password are those the peer is started with. The number 5012 comes back as
    // internalCustomerId in the request and as the id of the shop's drop point.
    DeliveryBooking booking() const
    {
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        return DeliveryBooking(api, TNullable<int>(5012));
    }
    // The loop runs through all recorded requests without stopping, so the latest match wins. Only
    // the end of the path is compared, which leaves the part before the route free. No match, or a
    // body that is not a JSON object, gives an empty object, and the field checks of the caller
    // then fail.
    QJsonObject lastRequest(const QString& route)
    {
        QJsonObject found;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith(route))
                found =
                    QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return found;
    }

private Q_SLOTS:
    // Qt Test runs this once before the tests, and runs none of them if it fails.
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // Runs before each test function and again for each of its data rows. The fixture reply is set
    // anew every time because a test may replace it, as the refusal test does.
    void init()
    {
        QVERIFY(peer_.reset());
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ShippingOptions/GetShippingOptions"},
                                           {"body", shippingOptionsFixture()}}));
    }

    void theRequestNamesTheAddressTheCustomerAndTheGoodsSold_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QJsonValue>("customerId");
        QTest::addColumn<QString>("countryCode");
        // The default QJsonValue is null and stands here for a key that must be missing from the
        // request. The empty country must arrive as "NO".
        QTest::newRow("customer 1 sends none, no country is Norway") << 1 << "" << QJsonValue() << "NO";
        QTest::newRow("another customer, Sweden") << 1042 << "SE" << QJsonValue(1042) << "SE";
    }
    void theRequestNamesTheAddressTheCustomerAndTheGoodsSold()
    {
        QFETCH(int, customer);
        QFETCH(QString, country);
        QFETCH(QJsonValue, customerId);
        QFETCH(QString, countryCode);
        ReceiptTables sale;
        fillDeliverySale(sale, customer);
        DeliveryAddress address = kariAddress();
        address.Country = country;
        DeliveryBooking rules = booking();
        rules.LoadShippingOptions(address, sale);
        const QJsonObject sent = lastRequest("ShippingOptions/GetShippingOptions");
        // A missing key reads as Undefined, which is not equal to null. The expected null is
        // therefore turned into Undefined, so a request with "customerId": null would fail.
        QCOMPARE(sent.value("customerId"),
                 customerId.isNull() ? QJsonValue(QJsonValue::Undefined) : customerId);
        // This id comes from the booking's own settings, while customerId above comes from
        // Or_Ku_Id of the sale.
        QCOMPARE(sent.value("internalCustomerId").toInt(), 5012);
        QCOMPARE(sent.value("discountCardId").toString(), QStringLiteral("RK7"));
        // The name takes address1, which pushes the street lines one step down: Address1 is sent
        // as address2 and Address2 as address3.
        const QJsonObject to = sent.value("address").toObject();
        QCOMPARE(to.value("addressType").toInt(), 2);
        QCOMPARE(to.value("address1").toString(), QStringLiteral("Kari Nordmann"));
        QCOMPARE(to.value("address2").toString(), QStringLiteral("Storgata 1"));
        QCOMPARE(to.value("address3").toString(), QStringLiteral("Leilighet 3"));
        QCOMPARE(to.value("postCode").toString(), QStringLiteral("9008"));
        QCOMPARE(to.value("postCity").toString(), QStringLiteral("TROMSØ"));
        QCOMPARE(to.value("countryCode").toString(), countryCode);
        // Only the line sold: not the returned one, not the deleted one.
        const QJsonArray lines = sent.value("shippingOptionRequestLines").toArray();
        // Of the counts 2, -1 and 1 (deleted) only the first is left. The price sent is for one
        // unit, 125, not 250 for the two.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().toObject().value("productItemId").toString(), QStringLiteral("4001"));
        QCOMPARE(lines.first().toObject().value("orderCount").toDouble(), 2.0);
        QCOMPARE(lines.first().toObject().value("priceIncVat").toDouble(), 125.0);
    }

    void onlyOptionsForTheInternetAreOfferedCheapestFirst()
    {
        ReceiptTables sale;
        fillDeliverySale(sale, 1042);
        DeliveryBooking rules = booking();
        rules.LoadShippingOptions(kariAddress(), sale);
        QStringList offered;
        for (const ShippingOptionRow& option : rules.memShippingOption())
            offered << option.Id;
        // Comparing the whole list checks the selection and the order at once. A failed QCOMPARE
        // leaves the test, so the positions 0 and 2 used below are known to exist.
        QCOMPARE(offered, (QStringList{"BU", "PA", "HL"}));
        const ShippingOptionRow& shop = rules.memShippingOption().at(0);
        QVERIFY(shop.IsShopDelivery);
        QVERIFY(shop.SupportsDropPoint);
        QVERIFY(!rules.memShippingOption().at(2).SupportsDropPoint);
        QCOMPARE(rules.DropPointsOf("PA").size(), 2);
        QCOMPARE(rules.DropPointsOf("PA").at(1).Navn, QStringLiteral("Rema Sentrum"));
        // An option without drop points gives an empty list, not an error.
        QCOMPARE(rules.DropPointsOf("HL").size(), 0);
        // The shop is named by its department's internal customer id.
        QCOMPARE(rules.ShopId(rules.DropPointsOf("BU").first()), 5012);
    }

    void aRefusalIsToldAndLeavesNoOption_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("with a reason") << R"({"success":false,"errorMessage":"Ukjent postnummer"})"
                                       << "Ukjent postnummer";
        // Without an errorMessage the booking must supply a text of its own.
        QTest::newRow("without one") << R"({"success":false})"
                                     << "Feil under henting av leveringsalternativer";
    }
    void aRefusalIsToldAndLeavesNoOption()
    {
        QFETCH(QString, body);
        QFETCH(QString, told);
        ReceiptTables sale;
        fillDeliverySale(sale, 1042);
        DeliveryBooking rules = booking();
        rules.LoadShippingOptions(kariAddress(), sale);
        // The first load has to succeed. Otherwise the empty lists at the end would not show that
        // the refusal removed the earlier options.
        QVERIFY(!rules.memShippingOption().isEmpty());
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ShippingOptions/GetShippingOptions"}, {"body", body}}));
        try {
            rules.LoadShippingOptions(kariAddress(), sale);
            // QFAIL returns from the test, so the checks after the catch are reached only when the
            // load has thrown.
            QFAIL("no refusal");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), told);
        }
        // Both the options and their drop points from the first load must be gone, so that no
        // choice can be made from an answer to an earlier request.
        QVERIFY(rules.memShippingOption().isEmpty());
        QVERIFY(rules.DropPointsOf("PA").isEmpty());
    }

    void thePostPlaceIsTheFirstTheBackOfficeGives()
    {
        // Two places are returned with different cities, so taking the last one would give "ANNET"
        // and fail.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "Address/QueryPostCode"},
            {"body", R"({"postCodes":[{"postCode":"9008","postCity":"TROMSØ"},{"postCity":"ANNET"}]})"}}));
        QCOMPARE(booking().PostCity("9008", ""), std::optional<QString>("TROMSØ"));
        // The whole body is compared, so an extra key would fail as well. The empty country given
        // above must be sent as "NO".
        QCOMPARE(lastRequest("Address/QueryPostCode"),
                 (QJsonObject{{"postCode", "9008"}, {"countryCode", "NO"}}));
        QVERIFY(
            peer_.setReply(QJsonObject{{"route", "Address/QueryPostCode"}, {"body", R"({"postCodes":[]})"}}));
        // An empty list gives no value at all, which differs from an empty city name.
        QCOMPARE(booking().PostCity("0000", "NO"), std::optional<QString>());
    }

    // An e-mail may be left out, but one that is given must be well formed: "kari@" has nothing
    // after the sign. The row without a city also has no e-mail, so only the city can make that
    // address incomplete.
    void theAddressIsCompleteWithAWellFormedOrNoEMail_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("complete");
        QTest::newRow("no e-mail") << ""
                                   << "TROMSØ" << true;
        QTest::newRow("a good e-mail") << "kari@example.no"
                                       << "TROMSØ" << true;
        QTest::newRow("a bad e-mail") << "kari@"
                                      << "TROMSØ" << false;
        QTest::newRow("no city") << ""
                                 << "" << false;
    }
    void theAddressIsCompleteWithAWellFormedOrNoEMail()
    {
        QFETCH(QString, email);
        QFETCH(QString, city);
        QFETCH(bool, complete);
        DeliveryAddress address = kariAddress();
        address.EMail = email;
        address.City = city;
        QCOMPARE(DeliveryBooking::AddressComplete(address), complete);
    }

    // The dropPoint column is a position in the list DropPointsOf gives for the option. Home
    // delivery prints the option and the address, and a drop point adds an empty line, a heading
    // and its name. Delivery in the shop prints a single line without the customer's address.
    void theReceiptSaysWhereTheGoodsGo_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("dropPoint"); // -1: none
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("home delivery")
            << "HL" << -1 << QStringList{"Frakt: Hjemlevering", "Varene sendes til:", "Kari Nordmann",
                                         "Storgata 1",          "Leilighet 3",        "9008 TROMSØ"};
        QTest::newRow("drop point") << "PA" << 1
                                    << QStringList{"Frakt: Pakke til hentested",
                                                   "Varene sendes til:",
                                                   "Kari Nordmann",
                                                   "Storgata 1",
                                                   "Leilighet 3",
                                                   "9008 TROMSØ",
                                                   "",
                                                   "Hentested:",
                                                   "Rema Sentrum"};
        QTest::newRow("shop") << "BU" << 0 << QStringList{"Utlevering i butikk Lumora Storgata"};
    }
    void theReceiptSaysWhereTheGoodsGo()
    {
        QFETCH(QString, option);
        QFETCH(int, dropPoint);
        QFETCH(QStringList, lines);
        ReceiptTables sale;
        fillDeliverySale(sale, 1042);
        DeliveryBooking rules = booking();
        rules.LoadShippingOptions(kariAddress(), sale);
        const ShippingOptionRow* chosen = nullptr;
        for (const ShippingOptionRow& row : rules.memShippingOption())
            if (row.Id == option)
                chosen = &row;
        // An option id that the fixture lacks stops the test here, before the pointer is
        // dereferenced below.
        QVERIFY(chosen);
        // The list is kept in a local variable because point refers to one of its elements and
        // must stay valid until the lines are made. With -1 the pointer is null, which means no
        // drop point.
        const QList<DropPointRow> points = rules.DropPointsOf(option);
        const DropPointRow* point = dropPoint >= 0 ? &points.at(dropPoint) : nullptr;
        QCOMPARE(DeliveryBooking::ReceiptPrintLines(kariAddress(), *chosen, point), lines);
    }
};

LUMORA_TEST_MAIN(TestDeliveryBooking)
#include "tst_deliverybooking.moc"
