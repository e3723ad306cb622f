/*
 * Checks how the fiscal rules follow from a shop's settings row: which countries have rules, when
 * a till counts as Swedish, whether quotes are allowed and when the control unit is needed. Most
 * tests need no server; they build a row with shopIn, pass it to SetUp and read the answers, with
 * refusalOf turning a thrown refusal into its text. The last two tests put a real API client in
 * front of a local back-office peer, wait until it is available, and then look at the request that
 * was sent or at the ids that were kept.
 */
#include "app/CountryFiscalRules.h"
#include "backoffice/client/ApiWrapper.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/Exception.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QVariantMap>

namespace {

// Holds the row as a map from column name to value. A column that was not given reads as an
// invalid QVariant, since that is what QVariantMap::value returns for an unknown key.
class ShopRow final : public ISettingsRow
{
public:
    explicit ShopRow(QVariantMap values)
        : values_(std::move(values))
    {}
    QVariant Value(const QString& column) const override { return values_.value(column); }

private:
    QVariantMap values_;
};

// A shop's settings row with its identity padded as the row may store it.
ShopRow shopIn(const QVariant& country, const QVariant& currency,
               const QString& name = QStringLiteral("Butikk"))
{
    // The blanks are deliberate: later tests expect " 120 " to be sent as "120", "3  " as "3", and
    // " 556000-1234" to match an exempt list entry without the blank.
    return ShopRow({{QStringLiteral("IN_LA_ID"), country},
                    {QStringLiteral("IN_VU_ID"), currency},
                    {QStringLiteral("IN_NAVN"), name},
                    {QStringLiteral("IN_AVDNR"), QStringLiteral(" 120 ")},
                    {QStringLiteral("IN_KASSENR"), QStringLiteral("3  ")},
                    {QStringLiteral("IN_ORGNR"), QStringLiteral(" 556000-1234")}});
}

// An empty result means that the action ran through. Only Exception is caught, so anything else
// thrown still ends the test as an error.
QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

// The wire's key case is the writer's business; the test reads it either way.
QString textMember(const QJsonObject& object, const QString& name)
{
    // The first key that matches without regard to case wins. A value that is not a JSON string
    // comes back empty, because toString does not convert numbers.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    // A marker instead of an empty string, so that a failed comparison tells an absent key from an
    // empty value.
    return QStringLiteral("<missing>");
}

} // namespace

// The main window's fiscal rules as the program binds them: the fiscal library's rules of the shop's
// country, with the Swedish control unit behind the stand-in back office.
class TestCountryFiscalRules : public QObject
{
    Q_OBJECT

private:
    // One peer serves the whole class: started once, reset before each test and each data row, and
    // stopped at the end.
    BackOfficePeer peer_;

    // Department 120 and till 3 are the two halves of the name "120_3" the peer is started with,
    // and the password is the same one, so the two sides have to be changed together.
    TapiWrapperSettings backOffice() const
    {
        TapiWrapperSettings settings;
        settings.BaseUrl = peer_.baseUrl();
        settings.DepartmentNumber = QStringLiteral("120");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = QStringLiteral("hemmelig");
        return settings;
    }

    // Goes through the peer's recorded requests and keeps the last status check, so a repeated
    // check overrides an earlier one. With none recorded the object is empty and textMember
    // answers "<missing>".
    QJsonObject sentStatusRequest()
    {
        QJsonObject sent;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == QLatin1String("/GreenGate/CheckStatus"))
                sent = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return sent;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("120_3"), QStringLiteral("hemmelig"))); }
    void init() { QVERIFY(peer_.reset()); }
    void cleanupTestCase() { peer_.stop(); }

    // The Swedish rules need both country SE and currency SEK: " se " with SEK passes after
    // trimming and upper-casing, while SE with NOK or a null currency does not. Quotes are refused
    // for that Swedish case and for fi and EE, and DE is the row without country rules.
    void theCountryDecidesTheRules_data()
    {
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QVariant>("currency");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<bool>("swedish");
        QTest::addColumn<bool>("quotes");
        QTest::newRow("SEK in NO") << QVariant("NO") << QVariant("SEK") << true << false << true;
        QTest::newRow("SEK in se between blanks")
            << QVariant(" se ") << QVariant("SEK") << true << true << false;
        QTest::newRow("NOK in SE") << QVariant("SE") << QVariant("NOK ") << true << false << true;
        QTest::newRow("null currency in SE") << QVariant("SE") << QVariant() << true << false << true;
        QTest::newRow("EUR in fi") << QVariant("fi") << QVariant("EUR") << true << false << false;
        QTest::newRow("EUR in EE") << QVariant("EE") << QVariant("EUR") << true << false << false;
        QTest::newRow("EUR in DE") << QVariant("DE") << QVariant("EUR") << false << false << true;
    }
    void theCountryDecidesTheRules()
    {
        QFETCH(QVariant, country);
        QFETCH(QVariant, currency);
        QFETCH(bool, rules);
        QFETCH(bool, swedish);
        QFETCH(bool, quotes);
        CountryFiscalRules fiscal;
        QVERIFY(fiscal.QuotesAllowed()); // no country before the set-up
        QVERIFY(!fiscal.CountryRulesApply());

        fiscal.SetUp(shopIn(country, currency));

        QCOMPARE(fiscal.CountryRulesApply(), rules);
        QCOMPARE(fiscal.Swedish(), swedish);
        QCOMPARE(fiscal.QuotesAllowed(), quotes);
        // The name "Butikk" and the empty exempt list leave no exemption, so here the control unit
        // is needed exactly when the till is Swedish.
        QCOMPARE(fiscal.IsGreenGateNeeded(), swedish);
    }

    // Two ways out of the control unit are tried: a shop name with the six letters "vardun" in
    // either case, and an organisation number on the list. The number is compared with its hyphen,
    // so "5560001234" does not match "556000-1234".
    void exemptFromTheControlUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("exemptList");
        QTest::addColumn<bool>("exempt");
        QTest::newRow("Vardun in upper case") << QStringLiteral("VARDUN Kista") << QStringList() << true;
        QTest::newRow("vardun in lower case") << QStringLiteral("vardunbutikken") << QStringList() << true;
        QTest::newRow("five letters only") << QStringLiteral("Vardu") << QStringList() << false;
        QTest::newRow("number on the list")
            << QStringLiteral("Butikk") << QStringList{QStringLiteral("556000-1234")} << true;
        QTest::newRow("number without its hyphen")
            << QStringLiteral("Butikk") << QStringList{QStringLiteral("5560001234")} << false;
    }
    void exemptFromTheControlUnit()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, exemptList);
        QFETCH(bool, exempt);
        CountryFiscalRules fiscal(exemptList);
        fiscal.SetUp(shopIn(QStringLiteral("SE"), QStringLiteral("SEK"), name));
        QCOMPARE(fiscal.IsGreenGateNeeded(), !exempt);
        // No API has been set, so a till that needs the control unit must refuse the order; an
        // empty refusal therefore shows the exemption at work.
        QCOMPARE(refusalOf([&] { fiscal.CheckCanStartOrder(); }).isEmpty(), exempt);
    }

    void aSwedishTillWithoutTheBackOfficeStartsNoSale()
    {
        CountryFiscalRules fiscal;
        fiscal.SetApi(nullptr);
        fiscal.SetUp(shopIn(QStringLiteral("SE"), QStringLiteral("SEK")));
        QCOMPARE(refusalOf([&] { fiscal.CheckCanStartOrder(); }),
                 QStringLiteral("Lumora.Api er ikke tilgjengelig. Kan ikke fortsette"));

        // The same object is set up again for a Norwegian shop, which shows that SetUp replaces
        // the earlier country and that the refusal goes with it.
        fiscal.SetUp(shopIn(QStringLiteral("NO"), QStringLiteral("NOK")));
        QCOMPARE(refusalOf([&] { fiscal.CheckCanStartOrder(); }), QString());
    }

    void theControlUnitIsAskedWithTheTrimmedIdentity()
    {
        TapiWrapper api(backOffice());
        // The client does not have to be available right after construction, so the event loop
        // runs until it is, or until HangGuardMs has passed and the test fails.
        QTRY_VERIFY_WITH_TIMEOUT(api.Available(), HangGuardMs);
        CountryFiscalRules fiscal;
        fiscal.SetApi(&api);
        fiscal.SetUp(shopIn(QStringLiteral("SE"), QStringLiteral("SEK")));

        fiscal.CheckGreenGateAvailable(true);

        QCOMPARE(fiscal.TaxSwedenPosId(), QStringLiteral("POS1"));
        QCOMPARE(fiscal.TaxSwedenUnitId(), QStringLiteral("UNIT1"));
        const QJsonObject sent = sentStatusRequest();
        QCOMPARE(textMember(sent, QStringLiteral("DepartmentId")), QStringLiteral("120"));
        QCOMPARE(textMember(sent, QStringLiteral("PosId")), QStringLiteral("3"));
        QCOMPARE(textMember(sent, QStringLiteral("OrganisationNumber")), QStringLiteral("556000-1234"));
    }

    void anUnavailableControlUnitRefusesAndKeepsTheIds()
    {
        TapiWrapper api(backOffice());
        QTRY_VERIFY_WITH_TIMEOUT(api.Available(), HangGuardMs);
        CountryFiscalRules fiscal;
        fiscal.SetApi(&api);
        fiscal.SetUp(shopIn(QStringLiteral("SE"), QStringLiteral("SEK")));
        // This first check succeeds and brings in the ids. Without it there would be nothing to
        // keep when the second check, after the reply is changed, is refused.
        fiscal.CheckGreenGateAvailable(false);
        QFile unavailable(
            QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/GreenGate/CheckStatus-Unavailable.json"));
        QVERIFY(unavailable.open(QIODevice::ReadOnly));
        QVERIFY(peer_.setReply(QJsonObject{{"route", "GreenGate/CheckStatus"},
                                           {"body", QString::fromUtf8(unavailable.readAll())}}));

        QCOMPARE(refusalOf([&] { fiscal.CheckGreenGateAvailable(true); }),
                 QStringLiteral("GreenGate/CleanCash er ikke tilgjengelig (Kontrollenheten svarer ikke). Kan "
                                "ikke fortsette"));
        QCOMPARE(fiscal.TaxSwedenPosId(), QStringLiteral("POS1"));
        QCOMPARE(fiscal.TaxSwedenUnitId(), QStringLiteral("UNIT1"));
    }
};

LUMORA_TEST_MAIN(TestCountryFiscalRules)
#include "tst_countryfiscalrules.moc"
