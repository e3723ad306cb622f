/*
 * Checks how the fiscal rules follow from a shop's settings: which country's certification
 * applies, what is refused and with which words, and when the Swedish control unit is needed. Each
 * test sets up a TCertificationHelper with a TCertification and settings, then asks it for a
 * decision. Some checks answer with a bool and a message while others throw, and refusal() turns
 * the throwing kind into a string that can be compared.
 */
#include "fiscal/Certification.h"
#include "fiscal/ControlUnitClient.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The fields are changed after Setup has received the pointer, so a test can open the drawer
// without setting up the helper again.
struct RulesHardware final : IFiscalHardware
{
    bool printer = true;
    TDrawerState state = TDrawerState::drawerStateClosed;
    bool HasReceiptPrinter() const override { return printer; }
    TDrawerState GetDrawerState() override { return state; }
};

// An empty result means the action was allowed. An Exception with an empty message would look the
// same, and exceptions of other types pass through to the test.
QString refusal(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

// The fiscal rules of the shop's country.
class TestFiscalRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected country is kept as int, which Qt Test can store and compare without the enum
    // being registered.
    void country_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<bool>("currencyNull");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("country");
        // The currency decides before the land: SE with NOK gives Norway.
        QTest::newRow("NOK beats SE") << "SE" << false << "NOK" << int(TCertificationType::certNorway);
        // Blanks and letter case in the land do not count.
        QTest::newRow("se in blanks") << " se " << false << "SEK" << int(TCertificationType::certSweden);
        // A null currency gives Norway even though the land is SE.
        QTest::newRow("no currency") << "SE" << true << "" << int(TCertificationType::certNorway);
        QTest::newRow("FI") << "FI" << false << "EUR" << int(TCertificationType::certFinland);
        QTest::newRow("EE") << "EE" << false << "EUR" << int(TCertificationType::certEstonia);
        QTest::newRow("other") << "DK" << false << "DKK" << int(TCertificationType::certNone);
    }
    void country()
    {
        QFETCH(QString, land);
        QFETCH(bool, currencyNull);
        QFETCH(QString, currency);
        // Builds a real null and not an empty string, since the rules treat a missing currency as
        // a case of its own.
        const TNullable<QString> vu = currencyNull ? TNullable<QString>() : TNullable<QString>(currency);
        QTEST(int(TCertification::FromSettings(land, vu)), "country");
    }

    void refusalsCiteTheirRule()
    {
        TCertification certification;
        TCertificationHelper helper;
        // FI with EUR selects the Finnish type, as in the country table, and the refusals below
        // apply to it.
        helper.Setup(certification, {"3", "12", "556677-8899", "FI", QString("EUR"), "Butikk", {}}, nullptr,
                     nullptr);
        QString message;
        QVERIFY(!helper.CheckCanChangeItemName(message));
        QCOMPARE(
            message,
            QStringLiteral("Det er ikke lov å endre teksten på varen (Kassasystemforskrifta : § 2-6 (3))"));
        QCOMPARE(
            refusal([&] { helper.CheckCanPrintReceiptCopy(); }),
            QStringLiteral(
                "Det er ikke lov å skrive ut kopi mer enn èn kopi. (Kassasystemforskrifta : § 2-6 (4))"));
        // The citation's source depends on the certification type, while the layout stays text,
        // then source and rule in brackets.
        QCOMPARE(TCertificationHelper::FormatCertificationMessage("x", TCertificationType::certSweden, "y"),
                 QStringLiteral("x (LumoraPOS begrensning : y)"));
        // Changed on the object given to Setup, with no new Setup: the helper must see the change,
        // so the certification has to outlive it.
        certification.CertificationType = TCertificationType::certNone;
        QVERIFY(helper.CheckCanChangeItemName(message));
        // The message still holds the earlier refusal at the call above, so this shows that an
        // allowed change also clears it.
        QCOMPARE(message, QString());
    }

    void drawerRule()
    {
        TCertification certification;
        TCertificationHelper helper;
        RulesHardware hardware;
        helper.Setup(certification, {"3", "12", "", "NO", QString("NOK"), "Butikk", {}}, nullptr, &hardware);
        // Drawer closed and printer present: the order may be saved.
        QCOMPARE(refusal([&] { helper.CheckCanSaveOrder(); }), QString());
        hardware.state = TDrawerState::drawerStateOpen;
        // One text covers both the drawer and the printer; here the drawer alone causes it, as the
        // printer stays present.
        QCOMPARE(refusal([&] { helper.CheckCanSaveOrder(); }),
                 QStringLiteral(
                     "Kan ikke fullføre fordi kasseskuffen er åpen eller kvitteringsskriver er ikke klar"));
        // The drawer is still open, so it is the cashless setting that lifts the refusal.
        helper.CashLess = true;
        QCOMPARE(refusal([&] { helper.CheckCanSaveOrder(); }), QString());
    }

    // Reuses one helper for three shops, so each Setup must replace what the one before decided;
    // the last goes from exempt back to needing the unit.
    void swedishExemption()
    {
        TCertification certification;
        TCertificationHelper helper;
        helper.Setup(certification, {"3", "12", "", "SE", QString("SEK"), "Vardun Sentrum", {}}, nullptr,
                     nullptr);
        QVERIFY(!helper.IsGreenGateNeeded());
        QVERIFY(!helper.IsOfferModuleAvailable());
        // The shop's number stands in the exemption list in exactly the same form, and that makes
        // it exempt.
        helper.Setup(certification,
                     {"3", "12", "556677-8899", "SE", QString("SEK"), "Butikk", {"556677-8899"}}, nullptr,
                     nullptr);
        QVERIFY(helper.TaxSwedenControlUnitExempt);
        // The same digits without the hyphen do not match the list entry 556677-8899, so the
        // exemption falls away.
        helper.Setup(certification,
                     {"3", "12", "5566778899", "SE", QString("SEK"), "Butikk", {"556677-8899"}}, nullptr,
                     nullptr);
        QVERIFY(helper.IsGreenGateNeeded());
        // The unit is needed but Setup was given a null pointer for it, so no order can start.
        QCOMPARE(refusal([&] { helper.CheckCanStartOrder(); }),
                 QStringLiteral("Lumora.Api er ikke tilgjengelig. Kan ikke fortsette"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestFiscalRules)
#include "tst_fiscalrules.moc"
