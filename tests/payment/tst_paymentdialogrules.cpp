/*
 * Tests the rules of two payment dialogs without their windows: the entry of a number and an
 * amount, and the placing of tender buttons on a panel. The entry works in two stages: OkEnabled()
 * follows the field texts, and Ok() decides again when pressed, by throwing on a bad amount or
 * asking about an absent number. The layout is a plain calculation, checked on its first and last
 * rectangle.
 */
#include "frame/Exception.h"
#include "payment/PaymentInfoEntry.h"
#include "payment/StdTenderChoice.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

namespace {

QLocale dialogRulesLocale()
{
    return QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
}

} // namespace

class TestPaymentDialogRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okFollowsTheFields_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("enabled");
        // The locale is Norwegian, so the comma separates decimals and a point makes the amount
        // invalid. A negative amount counts as a number and is let through.
        QTest::newRow("number and amount") << "GK1"
                                           << "150,50" << true;
        QTest::newRow("wrong decimal separator") << "GK1"
                                                 << "150.50" << false;
        QTest::newRow("amount not a number") << "GK1"
                                             << "15x" << false;
        QTest::newRow("no amount") << "GK1"
                                   << "" << false;
        QTest::newRow("number only blanks") << "  "
                                            << "150" << false;
        QTest::newRow("negative amount") << "GK1"
                                         << "-20" << true;
    }
    void okFollowsTheFields()
    {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(bool, enabled);
        PaymentInfoEntry entry(dialogRulesLocale());
        entry.meGavekortNr = number;
        entry.meBelop = amount;
        QCOMPARE(entry.OkEnabled(), enabled);
    }

    void amountReadInTheTillsLocale()
    {
        PaymentInfoEntry entry(dialogRulesLocale());
        entry.meBelop = "1234,56";
        QCOMPARE(entry.Belop(), std::optional<Money>(Money::fromDecimal(123456, 2)));
    }

    void okRefusesAnAmountThatIsNotOne()
    {
        PaymentInfoEntry entry(dialogRulesLocale());
        entry.meGavekortNr = "GK1";
        entry.meBelop = "12.50";
        ScriptedPrompter prompter;
        try {
            entry.Ok(prompter);
            // QFAIL leaves the test at once. Without it, a silent return from Ok() would reach the
            // last check and could pass.
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QString("Ugyldig beløp er inntastet"));
        }
        QCOMPARE(prompter.problems(), QString());
    }

    void okAsksWithoutANumber_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes completes") << true << true;
        QTest::newRow("no stays on the number") << false << false;
    }
    void okAsksWithoutANumber()
    {
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        PaymentInfoEntry entry(dialogRulesLocale());
        // The amount is valid and the number stays empty, so the absent number is what Ok() has to
        // ask about.
        entry.meBelop = "100";
        ScriptedPrompter prompter;
        prompter.expectQuestion("Informasjon er ufullstendig. Vil du likevel fullføre?", answer);
        QCOMPARE(entry.Ok(prompter) == PaymentInfoEntry::OkOutcome::Close, closes);
        QCOMPARE(prompter.problems(), QString());
    }

    void stdTenderButtonsFillColumns_data()
    {
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("panelHeight");
        QTest::addColumn<int>("lastColumn");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("width");
        // Room for four rows: (244 - 20) / (50 + 6) = 4.
        QTest::newRow("nine in four rows") << 9 << 244 << 2 << 0 << 187;
        // (299 - 20) / 56 is 4.98 and is cut to 4 rows, so the fifth button starts a second
        // column. The width is then (640 - 20) / 2 - 20 = 290.
        QTest::newRow("just short of a fifth row") << 5 << 299 << 1 << 0 << 290;
        QTest::newRow("one") << 1 << 244 << 0 << 0 << 600;
    }
    void stdTenderButtonsFillColumns()
    {
        QFETCH(int, visible);
        QFETCH(int, panelHeight);
        QFETCH(int, lastColumn);
        QFETCH(int, lastRow);
        QFETCH(int, width);
        // Nine buttons in four rows need three columns, and 620 / 3 - 20 = 186.67 is rounded to
        // 187. The last button has index 8, and 8 / 4 puts it in column 2, row 0, at left 2 * 207
        // + 20 = 434.
        const QList<QRect> places = StdTenderChoice::Layout(visible, 640, panelHeight, 50, 6);
        QCOMPARE(places.size(), visible);
        QCOMPARE(places.first(), QRect(20, 20, width, 50));
        QCOMPARE(places.last().left(), lastColumn * (width + 20) + 20);
        QCOMPARE(places.last().top(), lastRow * 56 + 20);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPaymentDialogRules)
#include "tst_paymentdialogrules.moc"
