/*
 * Checks the messages for partner look-ups, customer queries, post codes and shipping partners,
 * mostly by their field lists. Each group has a data function that adds the two columns and then
 * its rows, and a test function that passes the current row to checkFields(), which looks to the
 * common registry. Two tests go further and parse or write real JSON, to pin how null list entries
 * and unset fields are treated. A class named in a row must have its entry in the registry under
 * the same spelling.
 */
#include "backoffice/model/CustomerQueryMessages.h"
#include "backoffice/model/PartnerLookupMessages.h"
#include "backoffice/model/PostCodeMessages.h"
#include "backoffice/model/ShippingPartnerMessages.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QTest>

namespace {

// One registry serves the four groups, so a new message needs an entry here as well as a row in
// its group. It is built on the first call and lives until the program ends.
const MessageFieldCheckRegistry& partnerMessageRegistry()
{
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiPeppolParticipantRequest),
        FIELD_CHECK_ENTRY(TapiParticipantIDDto),
        FIELD_CHECK_ENTRY(TapiEntityDto),
        FIELD_CHECK_ENTRY(TapiParticipantMatchDto),
        FIELD_CHECK_ENTRY(TapiPeppolParticipantResponse),
        FIELD_CHECK_ENTRY(TapiOrganizationalStructureRequest),
        FIELD_CHECK_ENTRY(TapiOrganizationalStructureDto),
        FIELD_CHECK_ENTRY(TapiOrganizationalStructureResponse),
        FIELD_CHECK_ENTRY(TapiIntouchQueryRequest),
        FIELD_CHECK_ENTRY(TapiVCard),
        FIELD_CHECK_ENTRY(TapiIntouchSearchResponse),
        FIELD_CHECK_ENTRY(TapiCustomerAliasDto),
        FIELD_CHECK_ENTRY(TapiCustomerDto),
        FIELD_CHECK_ENTRY(TapiCustomerAliasRequest),
        FIELD_CHECK_ENTRY(TapiCustomerQueryRequest),
        FIELD_CHECK_ENTRY(TapiCustomerQueryResponse),
        FIELD_CHECK_ENTRY(TapiPostCodeQueryRequest),
        FIELD_CHECK_ENTRY(TapiPostCodeDto),
        FIELD_CHECK_ENTRY(TapiPostCodeQueryResponse),
        FIELD_CHECK_ENTRY(TapiAddressDto),
        FIELD_CHECK_ENTRY(TapiConsignorShippingOption),
        FIELD_CHECK_ENTRY(TapiConsignorShippingOptionResponse),
        FIELD_CHECK_ENTRY(TapiConfignorPickupPointDto),
        FIELD_CHECK_ENTRY(TapiConsignorPickupPointResponse),
        FIELD_CHECK_ENTRY(TapiBringPickupPointDto),
        FIELD_CHECK_ENTRY(TapiBringPickupPointResponse),
    };
    return registry;
}

// The class name is used twice, as the row's tag and as its first value, so a failure report names
// the message concerned. The values are streamed in the order in which addPartnerFieldColumns()
// declares the columns. Qt Test requires the columns to exist before the first row is added.
void addPartnerFieldRow(const char* className, const char* fields)
{
    QTest::newRow(className) << QString::fromLatin1(className) << QString::fromLatin1(fields);
}

// Called first in each data function here. The names and types must agree with the QFETCH lines in
// checkFields(), which look the columns up by name.
void addPartnerFieldColumns()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("fields");
}

} // namespace

// The partner look-ups, customer query, post codes and shipping partners: field lists and edge cases.
class TestPartnerMessages : public QObject
{
    Q_OBJECT

private:
    // Kept out of the slots section because Qt Test runs private slots as tests. QFETCH reads the
    // row of whichever test function is running, so this shared body works for the four groups,
    // provided it is called from a function with a matching _data function.
    static void checkFields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(partnerMessageRegistry(), className, fields);
    }

private Q_SLOTS:
    void partnerLookupFields_data()
    {
        addPartnerFieldColumns();
        addPartnerFieldRow("TapiPeppolParticipantRequest", "peppolId:s?");
        addPartnerFieldRow("TapiParticipantIDDto", "scheme:s?,value:s?");
        // The name of an entity is a list of plain texts, unlike the other two fields;
        // entityNamesSkipNulls() shows how such a list is read.
        addPartnerFieldRow("TapiEntityDto", "name:ls,countryCode:s?,geoInfo:s?");
        // A match holds one participant id but a list of entities. Both classes have rows of their
        // own above, so this row checks only the links to them.
        addPartnerFieldRow("TapiParticipantMatchDto",
                           "participantID:c:TapiParticipantIDDto,entities:l:TapiEntityDto");
        addPartnerFieldRow("TapiPeppolParticipantResponse",
                           "success:b,valid:b,participantMatches:l:TapiParticipantMatchDto");
        addPartnerFieldRow("TapiOrganizationalStructureRequest",
                           "departmentId:i,cashPointId:s?,visibleInPOS:b?");
        addPartnerFieldRow("TapiOrganizationalStructureDto", "id:s?,name:s?");
        addPartnerFieldRow("TapiOrganizationalStructureResponse",
                           "organizationalStructures:l:TapiOrganizationalStructureDto");
        addPartnerFieldRow("TapiIntouchQueryRequest", "query:s?");
        addPartnerFieldRow("TapiVCard",
                           "name:s?,id:s?,address:s?,postalCode:s?,city:s?,phoneNumber:s?,email:s?,url:s?");
        addPartnerFieldRow("TapiIntouchSearchResponse",
                           "success:b,errorMessage:s?,searchResults:l:TapiVCard");
    }
    // Qt Test pairs this with the function of the same name ending in _data and runs it once for
    // each row, so the two names have to change together.
    void partnerLookupFields() { checkFields(); }

    // A null in the list is dropped while reading: A, null, B gives two names. Writing the entity
    // back therefore gives a shorter list than the one received, and a position in it need not
    // match the position in the source. The unset country code and geo info leave no keys.
    void entityNamesSkipNulls()
    {
        const auto entity = TapiEntityDto::Deserialize(ApiJsonParser::parse(R"({"name":["A",null,"B"]})"));
        QCOMPARE(entity->Name->size(), 2);
        QCOMPARE(ApiJsonWriter::write(*entity->Serialize()), QByteArray(R"({"name":["A","B"]})"));
    }

    void customerQueryFields_data()
    {
        addPartnerFieldColumns();
        // Both fields are lists of numbers. The customer query below carries this class as a
        // single nested object.
        addPartnerFieldRow("TapiCustomerAliasRequest", "customerIds:li,customerAliasTypeIds:li");
        addPartnerFieldRow("TapiCustomerQueryRequest",
                           "customerIds:li,nameContains:s?,email:s?,emailContains:s?,mobilePhone:s?,"
                           "discountCardId:s?,customerAliasRequest:c:TapiCustomerAliasRequest");
        addPartnerFieldRow("TapiCustomerQueryResponse", "customers:l:TapiCustomerDto");
    }
    void customerQueryFields() { checkFields(); }

    // A query that sets only the customer number must write only that list; the unset texts and
    // the nested alias request leave no keys behind.
    void customerQueryByNumber()
    {
        auto query = TapiCustomerQueryRequest::Create();
        query->CustomerIds = QList<int>{1042};
        QCOMPARE(ApiJsonWriter::write(*query->Serialize()), QByteArray(R"({"customerIds":[1042]})"));
        // Null entries are skipped in lists of objects too, so the customer that comes second in
        // the text is the first in the parsed list. Callers can go through the entries of such a
        // list without meeting one made from a null.
        const auto reply = TapiCustomerQueryResponse::Deserialize(
            ApiJsonParser::parse(R"({"customers":[null,{"id":1042,"birthDate":"1970-01-01"}]})"));
        QCOMPARE(reply->Customers->size(), 1);
        QCOMPARE(reply->Customers->first()->Id, 1042);
    }

    void postCodeFields_data()
    {
        addPartnerFieldColumns();
        addPartnerFieldRow("TapiPostCodeQueryRequest", "postCode:s?,countryCode:s?");
        addPartnerFieldRow("TapiPostCodeDto", "postCode:s?,postCity:s?,countryCode:s?");
        addPartnerFieldRow("TapiPostCodeQueryResponse", "postCodes:l:TapiPostCodeDto");
    }
    void postCodeFields() { checkFields(); }

    void shippingPartnerFields_data()
    {
        addPartnerFieldColumns();
        addPartnerFieldRow(
            "TapiConsignorShippingOption",
            "lumoraShippingOptionId:s?,webShopProductId:s?,conceptId:i,price:n,currencyCode:s?,"
            "deliveryTime:s?,name:s?,description:s?,infoFromCarrier:s?,supportsPickDropPoint:b");
        // The options sit in a list next to the success flag and error text, and the parcel
        // description belongs to the response as a whole, not to an option.
        addPartnerFieldRow("TapiConsignorShippingOptionResponse",
                           "success:b,errorMessage:s?,shippingOptions:l:TapiConsignorShippingOption,"
                           "parcelDescription:s?");
        // The class name is spelt this way in the registry as well, and the row below refers to
        // it. The three places must agree.
        addPartnerFieldRow("TapiConfignorPickupPointDto", "id:s?,departmentId:s?,address:c:TapiAddressDto");
        addPartnerFieldRow("TapiConsignorPickupPointResponse", "pickupPoints:l:TapiConfignorPickupPointDto");
        // Latitude and longitude are numbers, while the UTM coordinates and the distance in
        // kilometres are texts. Code that calculates with the latter has to convert them first.
        addPartnerFieldRow(
            "TapiBringPickupPointDto",
            "id:s?,unitId:s?,name:s?,address:s?,postalCode:s?,city:s?,countryCode:s?,municipality:s?,"
            "county:s?,visitingAddress:s?,visitingPostalCode:s?,visitingCity:s?,"
            "openingHoursNorwegian:s?,openingHoursEnglish:s?,openingHoursFinnish:s?,"
            "openingHoursDanish:s?,openingHoursSwedish:s?,latitude:n,longitude:n,utmX:s?,utmY:s?,"
            "postenMapsLink:s?,googleMapsLink:s?,distanceInKm:s?,distanceType:s?,pickupPointType:s?,"
            "additionalServiceCode:s?,routeMapsLink:s?,locationDescription:s?");
        addPartnerFieldRow("TapiBringPickupPointResponse", "pickupPoints:l:TapiBringPickupPointDto");
    }
    void shippingPartnerFields() { checkFields(); }
};

// The include after this line brings in the meta-object code for the test class, which has no
// header of its own.
LUMORA_GUILESS_TEST_MAIN(TestPartnerMessages)
#include "tst_partnermessages.moc"
