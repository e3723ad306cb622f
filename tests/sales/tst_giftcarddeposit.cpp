/*
 * Checks how ElectronicGiftCardDeposit loads the gift cards sold on a receipt: what the clerk is
 * told, how long it pauses between cards, and what amount it reports for repayment. Deposit joins
 * an order to a fake terminal and wait window and to the prompter and clock of SalesFixture.
 * Terminal and wait window share that clock, so a wait shows up in the time stamp of the next
 * load. A deposit test adds lines with card(), scripts the prompter, runs
 * DepositElectronicGiftCards and then compares what the fakes recorded.
 */
#include "frame/Exception.h"
#include "sales/ElectronicGiftCardDeposit.h"
#include "sales/StoredValueTerminal.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Plays both the terminal and its slip printer. An attempt is recorded before its outcome is
// decided, so loads and loadedAt count refused and unknown loads too.
struct DepositTerminal final : IStoredValueTerminal, ITerminalSlipPrinter
{
    // Must be set before the first load, which reads the time from it; the Deposit constructor
    // does so.
    ManualClock* clock = nullptr;
    QList<bool> answers; // one per load; none left approves
    QList<bool> unknown; // one per load: whether its end could not be learnt; none left is known
    QList<QDateTime> loadedAt;
    QList<Money> loads;
    QStringList slips;
    bool CanLoadStoredValue() const override { return true; }
    bool LoadStoredValue(Money amount) override
    {
        loads.append(amount);
        loadedAt.append(clock->now());
        // Assigned on each load, so a load with a known end clears the mark left by an unknown
        // one.
        lastUnknown = !unknown.isEmpty() && unknown.takeFirst();
        // Returning here leaves answers untouched: its next entry is kept for the next load whose
        // end is known.
        if (lastUnknown)
            return false;
        // A refusal arrives as an exception, while a plain false goes with an unknown end.
        if (!answers.isEmpty() && !answers.takeFirst())
            throw Exception("Terminalen er ikke klar");
        return true;
    }
    bool LastLoadUnknown() const override { return lastUnknown; }
    bool lastUnknown = false;
    // The number counts attempts, not cards, because refused loads are in the list as well.
    QString TakePrintText() override { return QStringLiteral("KVITTERING %1").arg(loads.size()); }
    bool HasReceiptPrinter() const override { return true; }
    void PrintTerminalSlip(const QString& text) override { slips.append(text); }
};

// Lets the test clock run to the moment the terminal is ready.
struct DepositWaitWindow final : ITerminalWaitWindow
{
    ManualClock* clock = nullptr;
    QList<QDateTime> waitedUntil;
    void WaitUntil(const QDateTime& moment, const QString& text) override
    {
        // On a mismatch QCOMPARE returns from this method, so the moment is not recorded and the
        // clock stays put.
        QCOMPARE(text, QString("Venter på at terminal skal bli klar for neste kort..."));
        waitedUntil.append(moment);
        // Jumping the clock replaces real waiting, and the next load is then stamped with the
        // later time.
        clock->set(moment);
    }
};

} // namespace

class TestGiftCardDeposit : public QObject
{
    Q_OBJECT

    struct Deposit
    {
        SalesFixture f;
        std::unique_ptr<Ordre> ordre;
        DepositTerminal terminal;
        DepositWaitWindow wait;
        QStringList errors;
        // Declared last, so it is destroyed before the order, terminal and window it was built
        // from.
        std::unique_ptr<ElectronicGiftCardDeposit> deposit;

        explicit Deposit(int seconds = 5)
        {
            ordre = f.makeOrdre();
            ordre->NewReceipt();
            terminal.clock = wait.clock = &f.clock;
            GiftCardDepositSettings settings;
            settings.EnableElectronicGiftCardDeposit = true;
            settings.SecondsBetweenMultipleCardPayments = seconds;
            deposit = std::make_unique<ElectronicGiftCardDeposit>(
                *ordre, terminal, terminal, f.prompter, f.clock, wait, settings,
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
            // The lambda keeps this, so a Deposit has to stay where it was built; the tests hold
            // it as a local variable.
            deposit->ErrorLog = [this](const QString& text) { errors.append(text); };
        }
        // Sells gift cards on one line. A quantity of 2000 thousandths is two cards, and ore is
        // the price of one card: 10000 is kr. 100,00.
        void card(qint64 thousandths, qint64 ore = 10000)
        {
            f.catalogue.add("GAVEKORT", ore);
            SalesFixture::addLine(*ordre, "GAVEKORT", thousandths, ore, 0);
        }
    };

private Q_SLOTS:
    void cardsOneAtATimeWithThePause()
    {
        Deposit d;
        d.card(2000);
        d.card(1000);
        const QDateTime start = d.f.clock.now();
        // Numbering starts again on each receipt line: two cards on the first line, then "1 av 1"
        // for the second.
        d.f.prompter.expectMessage("Sett inn gavekort 1 av 2 som skal lades med kr. 100,00")
            .expectMessage("Sett inn gavekort 2 av 2 som skal lades med kr. 100,00")
            .expectMessage("Sett inn gavekort 1 av 1 som skal lades med kr. 100,00");
        QCOMPARE(d.deposit->DepositElectronicGiftCards(), Money());
        QCOMPARE(d.f.prompter.problems(), QString());
        // Three cards give two pauses, also across the change of line, and none before the first
        // card or after the last: loads fall at 0, 5 and 10 seconds.
        QCOMPARE(d.wait.waitedUntil, (QList<QDateTime>{start.addSecs(5), start.addSecs(10)}));
        QCOMPARE(d.terminal.loadedAt, (QList<QDateTime>{start, start.addSecs(5), start.addSecs(10)}));
        QCOMPARE(d.terminal.slips, (QStringList{"KVITTERING 1", "KVITTERING 2", "KVITTERING 3"}));
    }

    void cardsOfALine_data()
    {
        QTest::addColumn<qint64>("thousandths");
        QTest::addColumn<int>("cards");
        QTest::newRow("2.7") << qint64(2700) << 3;
        // A half rounds to the even neighbour, so 2.5 gives two cards and 3.5 gives four, while
        // 2.7 simply rounds up to three.
        QTest::newRow("2.5 to even") << qint64(2500) << 2;
        QTest::newRow("3.5 to even") << qint64(3500) << 4;
        QTest::newRow("return line") << qint64(-1000) << 0;
    }
    void cardsOfALine()
    {
        QFETCH(qint64, thousandths);
        QFETCH(int, cards);
        // No pause is configured, as only the number of cards matters here.
        Deposit d(0);
        d.card(thousandths);
        for (int k = 1; k <= cards; ++k)
            d.f.prompter.expectMessage(
                QString("Sett inn gavekort %1 av %2 som skal lades med kr. 100,00").arg(k).arg(cards));
        d.deposit->DepositElectronicGiftCards();
        QCOMPARE(d.f.prompter.problems(), QString());
        QCOMPARE(d.terminal.loads.size(), cards);
    }

    void pauseIsBounded_data()
    {
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("seconds");
        // A setting above 20 is cut to 20 and a negative one becomes 5, while 0 is kept and means
        // no pause.
        QTest::newRow("30") << 30 << 20;
        QTest::newRow("20") << 20 << 20;
        QTest::newRow("-1") << -1 << 5;
        QTest::newRow("0") << 0 << 0;
    }
    void pauseIsBounded()
    {
        QFETCH(int, configured);
        QTEST(ElectronicGiftCardDeposit::PauseSeconds(configured), "seconds");
    }

    void failedCardIsRetriedOrPaidBack()
    {
        Deposit d;
        d.card(2000, 25000);
        // One entry per attempt: card 1 is refused and then loaded on the retry, card 2 is refused
        // and given up.
        d.terminal.answers = {false, true, false};
        const QString first = "Sett inn gavekort 1 av 2 som skal lades med kr. 250,00";
        const QString second = "Sett inn gavekort 2 av 2 som skal lades med kr. 250,00";
        const QString again = "Klarte ikke å lade gavekortet. Vil du prøve igjen?";
        d.f.prompter.expectMessage(first)
            .expectQuestion(again, true)
            .expectMessage(first)
            .expectMessage(second)
            .expectQuestion(again, false)
            .expectMessage("NB! Du må betale tilbake kr. 250,00 til kunden for gavekort som ikke ble ladet");
        // Only the card given up is owed, one at 250,00. The refusal that a retry made good adds
        // nothing to the amount, though it is in the error log.
        QCOMPARE(d.deposit->DepositElectronicGiftCards(), Money::fromUnits(250));
        QCOMPARE(d.f.prompter.problems(), QString());
        QCOMPARE(d.terminal.loads.size(), 3);
        QCOMPARE(d.errors.size(), 2);
        QVERIFY(
            d.errors.first().startsWith("An error occured while filling electronic gift card, order no. "));
    }

    // A card the terminal may have loaded is neither loaded again nor paid back: the clerk looks first.
    void cardOfUnknownLoadIsNeitherRetriedNorPaidBack()
    {
        Deposit d;
        d.card(2000, 25000);
        // The first load ends unknown, the second is known and approved because answers is empty.
        d.terminal.unknown = {true, false};
        d.f.prompter.expectMessage("Sett inn gavekort 1 av 2 som skal lades med kr. 250,00")
            .expectMessage("Status for ladingen av gavekortet er ukjent (kr 250,00). Kontroller "
                           "betalingsterminalen og dens siste kvittering før kortet lades på nytt.")
            .expectMessage("Sett inn gavekort 2 av 2 som skal lades med kr. 250,00");
        // The unknown card adds nothing to the repayment and brings no retry question; it does
        // leave one entry in the error log.
        QCOMPARE(d.deposit->DepositElectronicGiftCards(), Money());
        QCOMPARE(d.f.prompter.problems(), QString());
        QCOMPARE(d.terminal.loads.size(), 2);
        QCOMPARE(d.errors.size(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestGiftCardDeposit)
#include "tst_giftcarddeposit.moc"
