/*
 * Checks the rules behind the requisition dialog's OK without opening a window. OkEnabled decides
 * from the two typed fields whether the button can be pressed, and Confirm then judges the
 * purchase against the chosen row, the time and the amount. The cases for Confirm go through
 * confirmation(), which turns a thrown Exception into its message, so an empty string means that
 * the purchase was accepted.
 */
#include "frame/Exception.h"
#include "payment/RequisitionEntry.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// A constant time keeps the expiry case independent of the day the test is run. The hour matters
// too: a row valid to 00:00 on this date has already run out at 14:30.
const QDateTime requisitionNow(QDate(2026, 3, 5), QTime(14, 30));

QString confirmation(const QString& number, const QString& buyer, bool backOffice, bool manual,
                     const std::optional<RequisitionRow>& row, Money amount)
{
    try {
        RequisitionEntry::Confirm(number, buyer, backOffice, manual, row, amount, requisitionNow);
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(std::optional<RequisitionRow>)

// The requisition dialog's rules for OK.
class TestRequisitionEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okNeedsBothFields_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << "R-17"
                              << "Kari Nordmann" << true;
        QTest::newRow("blank buyer") << "R-17"
                                     << "  " << false;
        QTest::newRow("no number") << ""
                                   << "Kari" << false;
    }
    void okNeedsBothFields()
    {
        QFETCH(QString, number);
        QFETCH(QString, buyer);
        QFETCH(bool, enabled);
        QCOMPARE(RequisitionEntry::OkEnabled(number, buyer), enabled);
    }

    void theRequisitionMustAllowThePurchase_data()
    {
        QTest::addColumn<bool>("backOffice");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<std::optional<RequisitionRow>>("row");
        QTest::addColumn<qint64>("amountOre");
        QTest::addColumn<QString>("refusal");
        RequisitionRow open;
        // The rows below are copies of this one with a single limit set in each, so a refusal can
        // only come from that limit.
        open.Rekv_Id = 5;
        RequisitionRow untilMidnight = open;
        untilMidnight.GyldigTil = QDateTime(requisitionNow.date(), QTime(0, 0));
        RequisitionRow threeOfThree = open;
        // No purchases are left, so the one being confirmed would be one too many.
        threeOfThree.AntKjopIgjen = 0;
        RequisitionRow fiveHundredLeft = open;
        fiveHundredLeft.BelopIgjen = Money::fromUnits(500);
        RequisitionRow fiveHundredNinetyNineLeft = open;
        // 50099 with two decimals is 500.99, a remainder with øre in it, to show that they count.
        fiveHundredNinetyNineLeft.BelopIgjen = Money::fromDecimal(50099, 2);
        const QString amount = "Maks. beløp på denne rekvisisjonen er nådd (inkl. dette kjøpet)";
        QTest::newRow("typed only") << false << false << std::optional<RequisitionRow>() << qint64(100) << "";
        QTest::newRow("no row chosen")
            << true << false << std::optional<RequisitionRow>() << qint64(100)
            << "Du må velge en rekvisisjon fra listen eller bruke manuell rekvisisjon";
        // 100000 øre is 1000.00; a row without limits puts no ceiling on it.
        QTest::newRow("no limits") << true << false << std::optional(open) << qint64(100000) << "";
        QTest::newRow("valid to midnight today")
            << true << false << std::optional(untilMidnight) << qint64(100) << "Rekvisisjonen er utløpt";
        QTest::newRow("three of three purchases")
            << true << false << std::optional(threeOfThree) << qint64(100)
            << "Maks. antall kjøp på denne rekvisisjonen er nådd (inkl. "
               "dette kjøpet)";
        QTest::newRow("500 left, 500.00")
            << true << false << std::optional(fiveHundredLeft) << qint64(50000) << "";
        // One øre more than the 500.00 left is refused, while the case above shows that using up
        // the exact remainder is allowed.
        QTest::newRow("500 left, 500.01")
            << true << false << std::optional(fiveHundredLeft) << qint64(50001) << amount;
        // This would be refused if the remainder were cut to 500 before the comparison.
        QTest::newRow("500.99 left, 500.50")
            << true << false << std::optional(fiveHundredNinetyNineLeft) << qint64(50050) << "";
        QTest::newRow("500.99 left, 500.99")
            << true << false << std::optional(fiveHundredNinetyNineLeft) << qint64(50099) << "";
        QTest::newRow("500.99 left, 501.00")
            << true << false << std::optional(fiveHundredNinetyNineLeft) << qint64(50100) << amount;
        // The row has no purchases left and would be refused as above, but a manual requisition is
        // not held to it.
        QTest::newRow("manual skips the limits")
            << true << true << std::optional(threeOfThree) << qint64(50001) << "";
    }
    void theRequisitionMustAllowThePurchase()
    {
        QFETCH(bool, backOffice);
        QFETCH(bool, manual);
        QFETCH(std::optional<RequisitionRow>, row);
        QFETCH(qint64, amountOre);
        QFETCH(QString, refusal);
        QCOMPARE(confirmation("R-17", "Kari", backOffice, manual, row, Money::fromDecimal(amountOre, 2)),
                 refusal);
    }

    void theReferenceComesFirst()
    {
        QCOMPARE(confirmation(" ", "Kari", false, true, std::nullopt, Money()),
                 QString("Kundens referanse må fylles ut"));
        // Back office normally demands a row, but manual lifts that, so the blank name is what
        // gets refused.
        QCOMPARE(confirmation("R-17", " ", true, true, std::nullopt, Money()),
                 QString("Du må skrive fornavn og etternavn til kunde"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestRequisitionEntry)
#include "tst_requisitionentry.moc"
