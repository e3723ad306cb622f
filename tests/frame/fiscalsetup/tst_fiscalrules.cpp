/*
 * Tests how a shop's settings row decides the fiscal rules, whether quotes are offered and whether
 * the shop is exempt from the control unit. Rows are built in memory by shop() and served through
 * MapSettingsRow; Setup runs FiscalRulesSetup once on such a row and keeps the results for the
 * test to read. CertificationChoice is also tested directly, without a row. The last tests cover
 * the identity handed over through ICertificationSetup and the SMS sender built from the same kind
 * of row.
 */
#include "frame/actions/SaleStartRules.h"
#include "frame/fiscalsetup/CertificationChoice.h"
#include "frame/fiscalsetup/CertificationHelper.h"
#include "frame/fiscalsetup/FiscalRulesSetup.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "support/main/TestMain.h"

#include <QStringList>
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
    // A column that is not in the map gives an invalid QVariant, so an empty map acts as a row
    // without values.
    QVariant Value(const QString& column) const override { return values_.value(column); }

private:
    QVariantMap values_;
};

// The department, till and organisation numbers carry spaces on purpose, so a test can tell
// trimmed values from values passed on as stored. Country and currency are QVariants so that a
// test can pass a null.
QVariantMap shop(const QVariant& country, const QVariant& currency,
                 const QString& name = QStringLiteral("Butikk"))
{
    return {{QStringLiteral("IN_LA_ID"), country},
            {QStringLiteral("IN_VU_ID"), currency},
            {QStringLiteral("IN_NAVN"), name},
            {QStringLiteral("IN_AVDNR"), QStringLiteral(" 120 ")},
            {QStringLiteral("IN_KASSENR"), QStringLiteral("3  ")},
            {QStringLiteral("IN_ORGNR"), QStringLiteral(" 556000-1234")}};
}

// One start of the rules from a settings row; counts how often the quote action was hidden.
struct Setup
{
    explicit Setup(const QVariantMap& row, QStringList exempt = {})
        : helper(std::move(exempt))
    {
        // The FiscalRulesSetup object is a temporary that is gone after this statement, so what
        // the tests read lives in certification, helper and hidden.
        FiscalRulesSetup(certification, helper).Apply(MapSettingsRow(row), nullptr, nullptr, [this] {
            ++hidden;
        });
    }
    // Declared before helper, so it is destroyed after it: helper.fCertification points at this
    // member. For the same reason a Setup should not be copied, as the copy's helper would still
    // point into the original.
    TCertification certification;
    TCertificationHelper helper;
    int hidden = 0;
};

} // namespace

class TestFiscalRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Currency is weighed before country. SEK gives the Swedish rules only in SE, EUR splits by
    // country and gives none for DE, and a missing currency or NOK gives the Norwegian rules even
    // when the country is SE. The values " se" and "NOK " show that case and spaces do not matter.
    void certification_data()
    {
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QVariant>("currency");
        QTest::addColumn<int>("type");
        QTest::newRow("SEK in NO") << QVariant("NO") << QVariant("SEK")
                                   << int(TCertificationType::certNorway);
        QTest::newRow("SEK in SE") << QVariant(" se") << QVariant("SEK")
                                   << int(TCertificationType::certSweden);
        QTest::newRow("EUR in DE") << QVariant("DE") << QVariant("EUR") << int(TCertificationType::certNone);
        QTest::newRow("EUR in FI") << QVariant("FI") << QVariant("EUR")
                                   << int(TCertificationType::certFinland);
        QTest::newRow("EUR in EE") << QVariant("EE") << QVariant("EUR")
                                   << int(TCertificationType::certEstonia);
        QTest::newRow("no currency") << QVariant("SE") << QVariant() << int(TCertificationType::certNorway);
        QTest::newRow("NOK") << QVariant("SE") << QVariant("NOK ") << int(TCertificationType::certNorway);
    }
    void certification()
    {
        QFETCH(QVariant, country);
        QFETCH(QVariant, currency);
        QFETCH(int, type);
        QCOMPARE(int(CertificationChoice::TypeFor(country, currency)), type);
    }

    void vardunIsExempt()
    {
        QVERIFY(CertificationChoice::NameExemptsFromControlUnit(QStringLiteral("vardun Kista")));
        // One letter short of the six that the matching name starts with.
        QVERIFY(!CertificationChoice::NameExemptsFromControlUnit(QStringLiteral("Vardu")));
    }

    // Quotes follow the chosen rules rather than the country itself: SE with a null currency falls
    // under the Norwegian rules and keeps quotes, while SE with SEK loses them.
    void countryDecidesRulesAndQuotes_data()
    {
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QVariant>("currency");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("quotes");
        QTest::newRow("SEK in NO") << QVariant("NO") << QVariant("SEK") << int(TCertificationType::certNorway)
                                   << true;
        QTest::newRow("SEK in SE") << QVariant("SE") << QVariant("SEK") << int(TCertificationType::certSweden)
                                   << false;
        QTest::newRow("EUR in DE") << QVariant("DE") << QVariant("EUR") << int(TCertificationType::certNone)
                                   << true;
        QTest::newRow("null currency")
            << QVariant("SE") << QVariant() << int(TCertificationType::certNorway) << true;
        QTest::newRow("EUR in FI") << QVariant("fi") << QVariant("EUR")
                                   << int(TCertificationType::certFinland) << false;
        QTest::newRow("EUR in EE") << QVariant("EE") << QVariant("EUR")
                                   << int(TCertificationType::certEstonia) << false;
    }
    void countryDecidesRulesAndQuotes()
    {
        QFETCH(QVariant, country);
        QFETCH(QVariant, currency);
        QFETCH(int, type);
        QFETCH(bool, quotes);
        Setup setup(shop(country, currency));
        QCOMPARE(int(setup.certification.fCertificationType), type);
        // The helper must refer to the very object that was filled in, not to a copy, so addresses
        // are compared.
        QCOMPARE(setup.helper.fCertification, &setup.certification);
        QCOMPARE(setup.helper.IsOfferModuleAvailable(), quotes);
        // Expects exactly one call when quotes are unavailable, so hiding the action twice would
        // fail as well.
        QCOMPARE(setup.hidden, quotes ? 0 : 1);
    }

    void helperGetsTheTrimmedShopIdentity()
    {
        Setup setup(shop(QStringLiteral("NO"), QStringLiteral("NOK")));
        QCOMPARE(setup.helper.fDepartmentId, QStringLiteral("120"));
        QCOMPARE(setup.helper.fPosId, QStringLiteral("3"));
        QCOMPARE(setup.helper.fOrganisationNumber, QStringLiteral("556000-1234"));
        // A Norwegian shop leaves the Swedish till id empty.
        QVERIFY(setup.helper.fTaxSwedenPosId.isEmpty());
    }

    void exemptFromTheControlUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("exemptList");
        QTest::addColumn<bool>("exempt");
        QTest::newRow("Vardun in upper case") << QStringLiteral("VARDUN Kista") << QStringList() << true;
        QTest::newRow("vardun in lower case") << QStringLiteral("vardunbutikken") << QStringList() << true;
        QTest::newRow("five letters only") << QStringLiteral("Vardu") << QStringList() << false;
        // The row stores the number with a leading space and still matches the list entry, but the
        // hyphen counts: 5560001234 is not taken as 556000-1234. The name "Butikk" keeps the name
        // rule out of these two rows.
        QTest::newRow("number on the list in any case")
            << QStringLiteral("Butikk") << QStringList{QStringLiteral("556000-1234")} << true;
        QTest::newRow("number without its hyphen")
            << QStringLiteral("Butikk") << QStringList{QStringLiteral("5560001234")} << false;
    }
    void exemptFromTheControlUnit()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, exemptList);
        QFETCH(bool, exempt);
        Setup setup(shop(QStringLiteral("SE"), QStringLiteral("SEK"), name), exemptList);
        QCOMPARE(setup.helper.fTaxSwedenControlUnitExempt, exempt);
    }

    void dataModuleHandsTheIdentityAsGiven()
    {
        TCertificationHelper helper;
        // The call goes through the interface, as a caller that knows only ICertificationSetup
        // would make it, and the fields are read from the same object. The values have no spaces,
        // so the test does not show whether this path trims.
        ICertificationSetup& setup = helper;
        setup.SetShopIdentity(QStringLiteral("120"), QStringLiteral("3"), QStringLiteral("556000-1234"));
        QCOMPARE(helper.fDepartmentId, QStringLiteral("120"));
        QCOMPARE(helper.fPosId, QStringLiteral("3"));
        QCOMPARE(helper.fOrganisationNumber, QStringLiteral("556000-1234"));
        // Apply has not run on this helper, so quotes count as available until rules say
        // otherwise.
        QVERIFY(helper.IsOfferModuleAvailable()); // no rules set yet
    }

    void smsSenderIsMadeOnceWithTheValuesAsStored()
    {
        LumoraSMSProperty property;
        TLumoraSMS& sender =
            property.LumoraSMS(MapSettingsRow(shop(QStringLiteral("NO"), QStringLiteral("NOK"))));
        // Unlike the certification helper, the sender keeps the spaces: " 120 " stays as it is
        // instead of becoming "120".
        QCOMPARE(sender.fDepartmentId, QStringLiteral(" 120 "));
        QCOMPARE(sender.fCashPointId, QStringLiteral("3  "));
        // The empty row would give empty values if it were used. Getting the same address back
        // shows that later arguments are ignored once the sender exists. The reference is only
        // good while property lives.
        QCOMPARE(&property.LumoraSMS(MapSettingsRow({})), &sender);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestFiscalRules)
#include "tst_fiscalrules.moc"
