/*
 * Tests the SMS sender over real requests to a BackOfficePeer that runs for the whole test class
 * and is reset before each test row. A test sets the reply where it needs one, calls the sender
 * and then reads back the last request body or the exception message. The address and login come
 * from settings(), which must match what initTestCase starts the peer with.
 */
#include "frame/actions/SaleStartRules.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/main/TestMain.h"

#include <QJsonDocument>
#include <QTest>
#include <QVariant>
#include <QVariantMap>

namespace {

class MapSettingsRow final : public ISettingsRow
{
public:
    explicit MapSettingsRow(QVariantMap values)
        : values_(std::move(values))
    {}
    QVariant Value(const QString& column) const override { return values_.value(column); }

private:
    QVariantMap values_;
};

// The two values padded as the settings row may store them.
QVariantMap paddedShopIdentity()
{
    return {{QStringLiteral("IN_AVDNR"), QStringLiteral(" 120 ")},
            {QStringLiteral("IN_KASSENR"), QStringLiteral("3  ")}};
}

// Turns the outcome into a string that a data row can hold: the message of an Exception, or an
// empty string when the call returns normally. Exceptions of other types pass through.
QString smsFailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The till's SMS sender against the stand-in back office: what it sends, and how a refusal reaches the
// caller.
class TestLumoraSms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The login given here must be the same as in settings().
    void initTestCase() { QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init() { QVERIFY(backOffice_.reset()); }

    void smsSenderIsMadeOnceWithTheValuesAsStored()
    {
        LumoraSMSProperty property;
        TLumoraSMS& sender = property.LumoraSMS(MapSettingsRow(paddedShopIdentity()), settings());
        // The second call passes an empty row and default client settings. The send below still
        // reaches the back office with the first values, so the sender was neither rebuilt nor
        // changed.
        QCOMPARE(&property.LumoraSMS(MapSettingsRow({}), TapiClientSettings()), &sender);
        sender.SendSms(QStringLiteral("4791234567"), QStringLiteral("Hei"), 17, QStringLiteral("7"));
        const QJsonObject sent = lastBody();
        QCOMPARE(sent.value("departmentId").toString(), QStringLiteral(" 120 "));
        QCOMPARE(sent.value("cashPointId").toString(), QStringLiteral("3  "));
        QCOMPARE(sent.value("phoneNumber").toString(), QStringLiteral("4791234567"));
        QCOMPARE(sent.value("message").toString(), QStringLiteral("Hei"));
        QCOMPARE(sent.value("orderId").toInt(), 17);
        QCOMPARE(sent.value("departmentEmployeeId").toString(), QStringLiteral("7"));
    }

    // What the back office answers, and what the caller is told.
    void refusals_data()
    {
        // Picks the route: true validates a number, false sends a message.
        QTest::addColumn<bool>("validation");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("sent") << false << QByteArray(R"({"errorMessage":""})") << QString();
        // The plain literal is stored as a QString, because Qt Test converts char pointers in data
        // rows, so it fits the QString column.
        QTest::newRow("not sent") << false << QByteArray(R"({"errorMessage":"x"})")
                                  << "Exception in Api Call Feil ved sending av SMS: x";
        QTest::newRow("valid") << true
                               << QByteArray(R"({"result":true,"normalizedPhoneNumber":"+4791234567"})")
                               << QString();
        QTest::newRow("invalid") << true << QByteArray(R"({"result":false,"errorMessage":"y"})")
                                 << "Exception in Api Call Ugyldig telefonnummer (y)";
    }
    void refusals()
    {
        QFETCH(bool, validation);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        const QString route =
            validation ? QStringLiteral("Sms/ValidatePhoneNumber") : QStringLiteral("Sms/SendSms");
        // Status is 200 in each row, so a refusal is told by the body alone: a non-empty
        // errorMessage when sending, result false when validating. For example, errorMessage "y"
        // ends up in the text as "Ugyldig telefonnummer (y)".
        QVERIFY(
            backOffice_.setReply({{"route", route}, {"status", 200}, {"body", QString::fromUtf8(reply)}}));
        TLumoraSMS sender(settings(), QStringLiteral("12"), QStringLiteral("3"));
        QString normalised;
        QCOMPARE(smsFailureOf([&] {
                     if (validation)
                         normalised = sender.ValidatePhoneNumber(QStringLiteral("91234567"), -1);
                     else
                         sender.SendSms(QStringLiteral("91234567"), QStringLiteral("Hei"), -1, QString());
                 }),
                 failure);
        // Both calls pass -1 as order id, which means no order: the field is left out of the body
        // rather than sent as -1.
        QVERIFY(!lastBody().contains("orderId"));
        // After a refusal the exception skips the assignment and normalised stays empty, so it is
        // compared only on success.
        if (validation && failure.isEmpty())
            QCOMPARE(normalised, QStringLiteral("+4791234567"));
    }

private:
    // Reads the base address from the peer at each call, so use it only after initTestCase has
    // started the peer.
    TapiClientSettings settings() const
    {
        TapiClientSettings s;
        s.BaseUrl = backOffice_.baseUrl();
        s.Username = QStringLiteral("12_3");
        s.Password = QStringLiteral("hemmelig");
        return s;
    }
    // The peer records each body as a string inside its own JSON, hence the second parse. With no
    // requests, or a body that is not a JSON object, the result is an empty object.
    QJsonObject lastBody()
    {
        const QJsonArray requests = backOffice_.requests();
        if (requests.isEmpty())
            return {};
        return QJsonDocument::fromJson(requests.last().toObject().value("body").toString().toUtf8()).object();
    }

    BackOfficePeer backOffice_;
};

LUMORA_TEST_MAIN(TestLumoraSms)
#include "tst_lumorasms.moc"
