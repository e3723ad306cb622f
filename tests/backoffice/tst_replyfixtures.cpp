/*
 * Runs stored JSON replies through the message classes that read them, first straight from disk
 * and then over HTTP. replyFixtures lists the files found for the operations in the
 * replyFixtureClasses table, and operationOfFixture leads from a file name back to its table
 * entry, whose roundTrip reads a text and writes it again. The HTTP test posts to the operation's
 * route through TapiFixtureReplyThread and checks the body the same way. The rows share one back
 * office, started before the first test and reset before each row. Files are found through the
 * LUMORA_SOURCE_DIR environment variable, which must be set before the run.
 */
#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiReply.h"
#include "backoffice/model/BemberMessages.h"
#include "backoffice/model/CashHandlingMessages.h"
#include "backoffice/model/CustomerPriceMessages.h"
#include "backoffice/model/CustomerQueryMessages.h"
#include "backoffice/model/GoodsReceiptMessages.h"
#include "backoffice/model/GreenGateMessages.h"
#include "backoffice/model/PartnerLookupMessages.h"
#include "backoffice/model/PostCodeMessages.h"
#include "backoffice/model/ProductItemMessages.h"
#include "backoffice/model/ProductItemOfferMessages.h"
#include "backoffice/model/ShippingPartnerMessages.h"
#include "backoffice/model/VoucherMessages.h"
#include "BackOfficeFixture.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTest>

namespace {

// The reply class of each operation whose fixtures these tests read.
const QHash<QString, MessageFieldCheckOps>& replyFixtureClasses()
{
    // Keys carry no shape suffix, so one entry serves an operation and its other reply shapes
    // alike. The map is a function-local static returned by reference: separate calls see the same
    // object, which is what lets fixtureReadsAndWritesBack compare a find() from one call with an
    // end() from another. Returning a copy would break that comparison.
    static const QHash<QString, MessageFieldCheckOps> classes{
        {"Product/GetProductItems", messageFieldCheckEntry<TapiProductItemResponseDto>("").second},
        {"Product/GetMarkedForDeletion",
         messageFieldCheckEntry<TapiProductItemDeleteCandidatesResponseDto>("").second},
        {"Product/MarkForDeletion",
         messageFieldCheckEntry<TapiProductItemDeleteStatusResponseDto>("").second},
        {"ProductItemPrice/GetCustomerAgreementPrices",
         messageFieldCheckEntry<TapiProductItemCustomerPriceResponse>("").second},
        {"PosVoucher/SaveFromPos", messageFieldCheckEntry<TapiPosVoucherDto>("").second},
        {"PosGiftcard/SaveFromPos", messageFieldCheckEntry<TapiPosGiftcardDto>("").second},
        {"PosReason/Query", messageFieldCheckEntry<TapiPosReasonQueryResponse>("").second},
        {"ProductItemOffer/Query", messageFieldCheckEntry<TapiProductItemOfferQueryResponse>("").second},
        {"ProductItemOffer/QueryExternal",
         messageFieldCheckEntry<TapiProductItemOfferQueryExternalResponse>("").second},
        {"ProductItemOffer/ImportExternal",
         messageFieldCheckEntry<TapiProductItemOfferImportExternalResponse>("").second},
        {"GreenGate/CheckStatus", messageFieldCheckEntry<TapiCheckStatusResponse>("").second},
        {"GreenGate/SendReceipt", messageFieldCheckEntry<TapiSendReceiptResponse>("").second},
        {"CashHandling/SendReport", messageFieldCheckEntry<TapiCashHandlingResponse>("").second},
        {"GoodsReceipt/QueryGoodsReceiptCandidates",
         messageFieldCheckEntry<TapiGoodsReceiptCandidatesResponse>("").second},
        {"GoodsReceipt/PostGoodsReceipt", messageFieldCheckEntry<TapiPostGoodsReceiptResponse>("").second},
        {"Peppol/Query", messageFieldCheckEntry<TapiPeppolParticipantResponse>("").second},
        {"OrganizationalStructure/Query",
         messageFieldCheckEntry<TapiOrganizationalStructureResponse>("").second},
        {"Intouch/Search", messageFieldCheckEntry<TapiIntouchSearchResponse>("").second},
        {"Customer/Query", messageFieldCheckEntry<TapiCustomerQueryResponse>("").second},
        {"Address/QueryPostCode", messageFieldCheckEntry<TapiPostCodeQueryResponse>("").second},
        {"Consignor/FindShippingOptions",
         messageFieldCheckEntry<TapiConsignorShippingOptionResponse>("").second},
        {"Consignor/FindPickupPoints", messageFieldCheckEntry<TapiConsignorPickupPointResponse>("").second},
        {"Bring/FindPickupPoints", messageFieldCheckEntry<TapiBringPickupPointResponse>("").second},
        {"Bember/ApplyCoupons", messageFieldCheckEntry<TapiBemberApiApplyCouponsResponse>("").second},
        {"Bember/ConfirmPurchase", messageFieldCheckEntry<TapiBemberApiConfirmPurchaseResponse>("").second},
    };
    return classes;
}

// With the variable unset the path begins at the file system root, as
// "/tests/fixtures/backoffice".
QString replyFixturesDir()
{
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/backoffice");
}

// "GreenGate/SendReceipt-NoResult" is another reply shape of the operation "GreenGate/SendReceipt".
QString operationOfFixture(const QString& fixture)
{
    // Takes the text before the first hyphen, or the whole name when there is none. An operation
    // whose own name held a hyphen would therefore be cut short and not be found in the table.
    return fixture.section(QLatin1Char('-'), 0, 0);
}

// Every fixture of the operations above, as "<Controller>/<Action>[-<shape>]".
QStringList replyFixtures()
{
    QStringList fixtures;
    // A set, because operations share controllers: "Product" comes up three times in the table,
    // and scanning its folder three times would add its fixtures as duplicate rows.
    QSet<QString> controllers;
    for (const QString& operation : replyFixtureClasses().keys())
        controllers.insert(operation.section(QLatin1Char('/'), 0, 0));
    for (const QString& controller : controllers) {
        const QDir folder(replyFixturesDir() + QLatin1Char('/') + controller);
        for (const QString& file : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            // The five characters cut off are ".json": "SendReceipt-NoResult.json" in the
            // GreenGate folder becomes "GreenGate/SendReceipt-NoResult".
            const QString fixture = controller + QLatin1Char('/') + file.chopped(5);
            // A file whose operation has no table entry is passed over silently, so a new fixture
            // is not tested until its reply class is added above.
            if (replyFixtureClasses().contains(operationOfFixture(fixture)))
                fixtures << fixture;
        }
    }
    // QSet has no fixed iteration order; sorting keeps the test rows in the same order from run to
    // run.
    fixtures.sort();
    return fixtures;
}

QByteArray replyFixtureText(const QString& fixture)
{
    // A file that cannot be opened yields an empty text, not an error of its own.
    QFile file(replyFixturesDir() + QLatin1Char('/') + fixture + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Posts an empty body to a route and hands back the reply body as it came.
class TapiFixtureReplyThread final : public TapiBaseThread<QByteArray>
{
public:
    TapiFixtureReplyThread(const TapiClientSettings& settings, QString route)
        : TapiBaseThread(settings)
        , fRoute(std::move(route))
    {}

protected:
    QByteArray ExecuteApiCall(TapiHttpClient& http) override
    {
        // The reply is kept as raw bytes, not read into a message, so one thread class serves all
        // routes and the test picks the reader from the table.
        return http.Post(TapiUrl(fSettings.BaseUrl, fRoute), QByteArrayLiteral("{}"));
    }

private:
    const QString fRoute;
};

} // namespace

// Every reply shape of the product, voucher, partner and coupon operations stands as a fixture that reads
// and writes back to the same JSON, and the stand-in back office answers it on the operation's route.
class TestReplyFixtures : public QObject
{
    Q_OBJECT

private:
    BackOfficeFixture backOffice_;

    static void addFixtureRows()
    {
        QTest::addColumn<QString>("fixture");
        for (const QString& fixture : replyFixtures())
            QTest::newRow(qPrintable(fixture)) << fixture;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(backOffice_.start(false), qPrintable(backOffice_.failure())); }
    // Runs before each data row too, so that a reply set for one shape does not answer the next
    // row on the same route.
    void init() { QVERIFY(backOffice_.peer().reset()); }

    // Rows are made from the files that exist, so a missing file would just mean fewer rows. This
    // test turns that into a failure. A shape alone does not count:
    // "GreenGate/SendReceipt-NoResult" does not stand in for "GreenGate/SendReceipt".
    void everyOperationHasAFixture()
    {
        const QStringList fixtures = replyFixtures();
        for (const QString& operation : replyFixtureClasses().keys())
            QVERIFY2(fixtures.contains(operation), qPrintable(operation));
    }

    void fixtureReadsAndWritesBack_data() { addFixtureRows(); }
    void fixtureReadsAndWritesBack()
    {
        QFETCH(QString, fixture);
        const auto ops = replyFixtureClasses().find(operationOfFixture(fixture));
        QVERIFY2(ops != replyFixtureClasses().end(), qPrintable(fixture));
        const QByteArray text = replyFixtureText(fixture);
        // The expected side is parsed and written by the same JSON code, so spaces and line breaks
        // in the fixture file do not matter, while a field the class drops or adds does.
        QCOMPARE(ops->roundTrip(text), ApiJsonWriter::write(ApiJsonParser::parse(text)));
    }

    void backOfficeAnswersTheFixture_data() { addFixtureRows(); }
    void backOfficeAnswersTheFixture()
    {
        QFETCH(QString, fixture);
        const QString route = operationOfFixture(fixture);
        const QByteArray text = replyFixtureText(fixture);
        // A plain fixture needs no setup, as the back office is expected to answer with it
        // unprompted. For another shape the two names differ, and its text must first be set as
        // the reply of the plain route, for instance the NoResult text on "GreenGate/SendReceipt".
        if (route != fixture) {
            QVERIFY(backOffice_.peer().setReply(
                QJsonObject{{"route", route}, {"body", QString::fromUtf8(text)}}));
        }
        TapiThreadPtr<TapiFixtureReplyThread> request(
            StartApiRequest<TapiFixtureReplyThread>(backOffice_.settings(), route));
        const QByteArray body = request->WaitForResult(10000);
        // The body goes through the reply class before the comparison, so this checks what a
        // client would read and not the exact bytes sent.
        QCOMPARE(replyFixtureClasses()[route].roundTrip(body),
                 ApiJsonWriter::write(ApiJsonParser::parse(text)));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
LUMORA_GUILESS_TEST_MAIN(TestReplyFixtures)
#include "tst_replyfixtures.moc"
