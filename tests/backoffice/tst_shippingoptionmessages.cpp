/*
 * Pins the JSON form of the address and shipping-option messages without any back office. One
 * data-driven test compares the field list taken from each message class with a list written out
 * by hand. The others read small JSON texts into messages, or fill messages in code, and check the
 * values and the text written back. Two functions that judge replies, IsOfferedShippingOption and
 * ShippingOptionsFailureText, are fed with messages read the same way. The tests share no state,
 * so they can run in any order.
 */
#include "backoffice/model/AddressMessageProperties.h"
#include "backoffice/model/ShippingOptionMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

// The address and shipping-option messages: their field lists and the rules of the delivery booking.
class TestShippingOptionMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressAndShippingOptionFields_data()
    {
        // Entries have the form "name: type", with " = default" added for plain numbers, booleans
        // and enumerations; optional fields, lists and nested messages show no default. The lists
        // are compared element by element, so moving a field fails a row just as renaming it does.
        // A change to a message class must be repeated here.
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TapiShippingOptionRequestDto")
            << MessageTesting::fieldList<TapiShippingOptionRequestDto>()
            << QStringList{"address: IapiAddressDto",
                           "discountCardId: optional string",
                           "currencyId: optional string",
                           "customerId: optional integer",
                           "internalCustomerId: optional integer",
                           "shippingOptionIds: list of optional string",
                           "shippingOptionRequestLines: list of IapiShippingOptionRequestLineDto"};
        QTest::newRow("TapiShippingOptionRequestLineDto")
            << MessageTesting::fieldList<TapiShippingOptionRequestLineDto>()
            << QStringList{"productItemId: optional string", "orderCount: double = 0",
                           "priceIncVat: amount = 0"};
        QTest::newRow("TapiShippingOptionResponseDto")
            << MessageTesting::fieldList<TapiShippingOptionResponseDto>()
            << QStringList{"success: boolean = false", "errorMessage: optional string",
                           "shippingOptionResponseLines: list of IapiShippingOptionResponseLineDto"};
        // shippingType is a plain enumeration with default 0, while validForInternet is optional
        // and can be unset. The two tests that follow the field lists depend on that difference.
        QTest::newRow("TapiShippingOptionResponseLineDto")
            << MessageTesting::fieldList<TapiShippingOptionResponseLineDto>()
            << QStringList{"shippingId: optional string",
                           "name: optional string",
                           "priceIncVat: amount = 0",
                           "vat: percent = 0",
                           "productItemId: optional string",
                           "externalId: optional string",
                           "code: optional string",
                           "shippingType: enumeration TapiShippingType = 0",
                           "validForInternet: optional boolean",
                           "shippingOptionDropPoints: list of IapiShippingOptionDropPoint"};
        QTest::newRow("TapiShippingOptionDropPoint")
            << MessageTesting::fieldList<TapiShippingOptionDropPoint>()
            << QStringList{"id: optional string", "departmentId: optional string", "address: IapiAddress"};
        QTest::newRow("TapiAddress") << MessageTesting::fieldList<TapiAddress>()
                                     << QStringList{"id: integer = 0",
                                                    "address1: optional string",
                                                    "address2: optional string",
                                                    "address3: optional string",
                                                    "address4: optional string",
                                                    "address5: optional string",
                                                    "address6: optional string",
                                                    "address7: optional string",
                                                    "addressTypeId: optional integer",
                                                    "postAddressId: optional string",
                                                    "countryCode: optional string",
                                                    "postAddress: IapiPostAddress",
                                                    "isVisitingAddres: boolean = false",
                                                    "isPostAddress: boolean = false",
                                                    "isInvoiceAddress: boolean = false"};
        QTest::newRow("TapiPostAddress")
            << MessageTesting::fieldList<TapiPostAddress>()
            << QStringList{"id: optional string", "countryCode: optional string",
                           "countyId: optional integer", "name: optional string", "closed: boolean = false"};
        // id is a plain integer here, so an address with nothing filled in still writes "id":0, as
        // addressesAreWrittenOnlyWhenAssigned shows.
        QTest::newRow("TapiAddressDto")
            << MessageTesting::fieldList<TapiAddressDto>()
            << QStringList{
                   "id: integer = 0",           "addressType: optional integer", "address1: optional string",
                   "address2: optional string", "address3: optional string",     "address4: optional string",
                   "address5: optional string", "address6: optional string",     "postCode: optional string",
                   "postCity: optional string", "countryCode: optional string"};
    }
    void addressAndShippingOptionFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void shippingTypeIsAlwaysWritten()
    {
        const auto handOut =
            MessageTesting::read<TapiShippingOptionResponseLineDto>(R"({"shippingType": 1})");
        // The enumeration travels as its number, so the numeric values of TapiShippingType are
        // part of the JSON format and renumbering them would change what replies mean.
        QCOMPARE(handOut->ShippingType, TapiShippingType::HandOutInShop);
        QVERIFY(MessageTesting::written(*handOut).contains(R"("shippingType":1)"));
        // A newly created line writes 0 as well: the default value is not left out the way an
        // unset optional field is.
        QVERIFY(MessageTesting::written(*TapiShippingOptionResponseLineDto::Create())
                    .contains(R"("shippingType":0)"));
    }

    void onlyOptionsValidForTheInternetAreOffered_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("offered");
        // The field has three states, and unset counts as not offered. Absent and null must both
        // give false, so a check that merely looked for an explicit false would let these two rows
        // through.
        QTest::newRow("absent") << QByteArray("{}") << false;
        QTest::newRow("null") << QByteArray(R"({"validForInternet": null})") << false;
        QTest::newRow("false") << QByteArray(R"({"validForInternet": false})") << false;
        QTest::newRow("true") << QByteArray(R"({"validForInternet": true})") << true;
    }
    void onlyOptionsValidForTheInternetAreOffered()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, offered);
        QCOMPARE(IsOfferedShippingOption(*MessageTesting::read<TapiShippingOptionResponseLineDto>(reply)),
                 offered);
    }

    void shippingOptionIdsSkipNullAndRefuseAnUnsetElement()
    {
        const auto request =
            MessageTesting::read<TapiShippingOptionRequestDto>(R"({"shippingOptionIds": ["a", null, "b"]})");
        // Null is dropped while reading, so three elements in the JSON become two in the list, and
        // writing gives ["a","b"] with no trace of the gap.
        QCOMPARE(request->ShippingOptionIds->size(), 2);
        QCOMPARE(MessageTesting::written(*request), QByteArray(R"({"shippingOptionIds":["a","b"]})"));
        // An unset element added in code is treated differently from a null in a reply: Serialize
        // throws instead of skipping it or writing null. Whoever fills the list must leave out
        // unset ids beforehand.
        request->ShippingOptionIds->append(TNullable<QString>());
        QVERIFY_THROWS_EXCEPTION(Exception, request->Serialize());
    }

    void addressesAreWrittenOnlyWhenAssigned()
    {
        auto request = TapiShippingOptionRequestDto::Create();
        // All fields of the request are optional, lists or nested messages, so a fresh one writes
        // an empty object.
        QCOMPARE(MessageTesting::written(*request), QByteArray("{}"));
        // Assigning an address is enough to make it appear, even with little in it: "id":0 comes
        // from the plain integer, "addressType":2 from the line below, and the unset lines stay
        // out.
        request->Address = TapiAddressDto::Create();
        request->Address->AddressType = 2;
        QCOMPARE(MessageTesting::written(*request), QByteArray(R"({"address":{"id":0,"addressType":2}})"));

        // Absent and null both leave the address pointer empty, so code reading a drop point must
        // test it before use. The null is not written back either: {"address": null} comes out as
        // {}.
        for (const QByteArray& reply : {QByteArray("{}"), QByteArray(R"({"address": null})")}) {
            const auto dropPoint = MessageTesting::read<TapiShippingOptionDropPoint>(reply);
            QVERIFY(!dropPoint->Address);
            QCOMPARE(MessageTesting::written(*dropPoint), QByteArray("{}"));
        }
        const auto named = MessageTesting::read<TapiShippingOptionDropPoint>(
            R"({"id": "5012", "address": {"id": 3, "address1": "Lumora Storgata", "postAddress": {"closed": true}}})");
        // Address1 is nullable, so it is compared with a set nullable; an unset one would not
        // match.
        QCOMPARE(named->Address->Address1, TNullable<QString>(QStringLiteral("Lumora Storgata")));
        // closed defaults to false, so finding true proves that the value was read through two
        // levels of nesting.
        QVERIFY(named->Address->PostAddress->Closed);
    }

    void aFailedReplyIsReportedWithTheBackOfficesReason_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        // With success false and no errorMessage, the function falls back on a fixed Norwegian
        // text saying that fetching the delivery options failed.
        QTest::newRow("no reason") << QByteArray(R"({"success": false})")
                                   << QStringLiteral("Feil under henting av leveringsalternativer");
        // An empty reason counts as none, so the user gets the fixed text and not a blank message.
        // A reason with text, as in the last row, is passed on unchanged.
        QTest::newRow("empty reason") << QByteArray(R"({"success": false, "errorMessage": ""})")
                                      << QStringLiteral("Feil under henting av leveringsalternativer");
        QTest::newRow("reason") << QByteArray(R"({"success": false, "errorMessage": "Ukjent postnummer"})")
                                << QStringLiteral("Ukjent postnummer");
    }
    void aFailedReplyIsReportedWithTheBackOfficesReason()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        QCOMPARE(ShippingOptionsFailureText(*MessageTesting::read<TapiShippingOptionResponseDto>(reply)),
                 text);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestShippingOptionMessages)
#include "tst_shippingoptionmessages.moc"
