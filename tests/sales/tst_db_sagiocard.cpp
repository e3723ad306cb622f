/*
 * Exercises the purse card on a sale: loading a top-up, keeping the value when the load fails,
 * choosing the card's standard tender, switching readers and judging the balance. The Purse
 * fixture joins a receipt that carries a card number to a scripted reader and a database. A test
 * adds a "SMART" line as the top-up, scripts the reader and prompter, runs the action and checks
 * the receipt, the database or the recorded calls. Each test builds its own fixture, so nothing is
 * carried over.
 */
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "sales/CardBalancePanel.h"
#include "sales/SagioCardActions.h"
#include "sales/SagioTopUp.h"
#include "sales/UnloadedStoredValue.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// Answers waits and loads from two lists, taken from the front, and succeeds once a list is empty.
// A test therefore scripts just the failures it wants. Texts and amounts are recorded for refused
// loads too, so their count is the number of attempts.
struct PurseReader final : ISagioReader
{
    QList<bool> free;    // one per wait; none left is free
    QList<bool> answers; // one per load; none left loads
    QList<Money> amounts;
    QStringList texts;
    bool WaitWhileBusy(int) override { return free.isEmpty() || free.takeFirst(); }
    bool Purchase(const QString&, const QString& text, Money amount) override
    {
        texts.append(text);
        amounts.append(amount);
        return answers.isEmpty() || answers.takeFirst();
    }
    void ReadCardIntoSale() override {}
    std::optional<Money> RefillableAmount() override { return std::nullopt; }
    std::optional<Money> AmountLimit() override { return std::nullopt; }
    void CloseReader() override {}
};

// An empty answer means that the choice was cancelled, which differs from choosing -1.
struct PurseTenderChoice final : IStandardTenderChoice
{
    std::optional<qint64> answer;
    std::optional<qint64> Execute() override { return answer; }
};

// Keeps the calls in order, because polling has to be suspended before a reader is selected and
// resumed afterwards.
struct PurseReaders final : ISagioReaders
{
    bool busy = false;
    bool choose = true;
    QStringList calls;
    bool IsBusy() const override { return busy; }
    void SuspendPolling() override { calls << "suspend"; }
    void ResumePolling() override { calls << "resume"; }
    bool SelectSagio(int reader) override
    {
        calls << QString("select %1").arg(reader);
        return choose;
    }
    void CheckSagioStatus() override { calls << "check"; }
};

// Passes number requests on to the real series in the database, so that kept values get their ids
// from there.
struct PurseNumbers final : IReceiptNumberSeries
{
    explicit PurseNumbers(db::Connection& c)
        : series(c)
    {}
    db::NumberSeries series;
    qint64 GetID(const QString& name) override { return series.GetID(name); }
};

} // namespace

// The purse card on a sale: the top-up load with its retry, the value kept when it fails, the standard tender
// and the balance panel.
class TestDbSagioCard : public QObject
{
    Q_OBJECT

    struct Purse
    {
        // Declared first and so destroyed last, since the number series and the kept values hold
        // on to its connection.
        TestDatabase database;
        SalesFixture f;
        std::unique_ptr<Ordre> ordre;
        PurseReader reader;
        std::unique_ptr<PurseNumbers> numbers;
        std::unique_ptr<UnloadedStoredValue> unloaded;
        std::unique_ptr<SagioTopUp> topUp;

        Purse()
        {
            upgradeToProgramSchema(database);
            numbers = std::make_unique<PurseNumbers>(database.connection());
            unloaded = std::make_unique<UnloadedStoredValue>(database.connection(), *numbers);
            f.catalogue.add("SMART", 30000);
            ordre = f.makeOrdre();
            ordre->NewReceipt();
            ordre->memOrdre.edit();
            ordre->memOrdre.setValue("Or_SagioKort", "778899");
            ordre->memOrdre.post();
            topUp = std::make_unique<SagioTopUp>(*ordre, reader, f.prompter, f.clock, *unloaded,
                                                 QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        }
    };

private Q_SLOTS:
    void topUpIsLoaded()
    {
        Purse p;
        SalesFixture::addLine(*p.ordre, "SMART", 1000, 30000, 0);
        // The first wait finds the reader busy, which brings the message. The next finds it free,
        // and the load goes through.
        p.reader.free = {false};
        p.f.prompter.expectMessage("Kortleseren var ikke klar. Påfylling feilet");
        p.topUp->ProcessSagioPurchase();
        QCOMPARE(p.f.prompter.problems(), QString());
        // A load is a purchase with the sign turned: 300.00 onto the card is sent as -300.00. The
        // text for the card and the amount on the receipt stay positive.
        QCOMPARE(p.reader.amounts, QList<Money>{Money::fromUnits(-300)});
        QCOMPARE(p.reader.texts, QStringList{"Påfylling av kort. Beløp: 300,00"});
        QCOMPARE(p.ordre->memOrdre.asMoney("Or_Sagio_PaafylltBelop"), Money::fromUnits(300));
    }

    void failedTopUpIsKeptWithTheSale()
    {
        Purse p;
        SalesFixture::addLine(*p.ordre, "SMART", 1000, 30000, 0);
        // Two refusals for two attempts. The first question is answered yes and leads to the
        // second load, the next is answered no and ends in the warning.
        p.reader.answers = {false, false};
        const QString retry = "Klarte ikke å fylle på kort. Ta ut og sett inn kort. Prøve igjen ?";
        p.f.prompter.expectQuestion(retry, true)
            .expectQuestion(retry, false)
            .expectMessage(
                "Advarsel: Kortet ble ikke påfylt. Hvis kunden har blitt belastet bankkort, så må du "
                "gi tilbake tilsvarende beløp kontant");
        p.topUp->ProcessSagioPurchase();
        QCOMPARE(p.f.prompter.problems(), QString());
        QCOMPARE(p.reader.amounts.size(), 2);
        // Nothing reached the card, so the receipt shows no loaded amount. The 300.00 is kept
        // under the receipt number instead.
        QCOMPARE(p.ordre->memOrdre.asMoney("Or_Sagio_PaafylltBelop"), Money());
        QCOMPARE(p.unloaded->OfReceipt(p.ordre->memOrdre.asInteger("Or_Id")), Money::fromUnits(300));
    }

    void noTopUpAsksNothing()
    {
        Purse p;
        p.topUp->ProcessSagioPurchase();
        QVERIFY(p.reader.amounts.isEmpty());
    }

    // The card starts with tender 1. A choice of 2 replaces it, -1 is stored as the cleared value,
    // and a cancel leaves the 1 in place.
    void standardTender_data()
    {
        QTest::addColumn<qint64>("choice"); // 0: cancelled
        QTest::addColumn<qint64>("stored");
        QTest::newRow("chosen") << qint64(2) << qint64(2);
        QTest::newRow("cleared") << qint64(-1) << qint64(-1);
        QTest::newRow("cancelled") << qint64(0) << qint64(1);
    }
    void standardTender()
    {
        QFETCH(qint64, choice);
        Purse p;
        db::Connection& c = p.database.connection();
        c.exec("INSERT INTO SAGIOSTANDARDBETALINGFORM (SSBF_KORTNUMMER, SSBF_BF_ID) VALUES ('778899', 1)");
        SagioCardActions actions(*p.ordre, c, p.f.prompter);
        PurseTenderChoice tender;
        // Leaves the answer empty for 0, which is how the recorder reports a cancel.
        if (choice != 0)
            tender.answer = choice;
        actions.actiStdPaymentMethodExecute(tender);
        QTEST(actions.GetSagioStandardPaymentMethod("778899"), "stored");
    }

    void standardTenderNeedsACard()
    {
        Purse p;
        p.ordre->memOrdre.edit();
        // A single blank must count as no card, not as a card number.
        p.ordre->memOrdre.setValue("Or_SagioKort", " ");
        p.ordre->memOrdre.post();
        SagioCardActions actions(*p.ordre, p.database.connection(), p.f.prompter);
        PurseTenderChoice tender;
        QVERIFY_THROWS_EXCEPTION(Exception, actions.actiStdPaymentMethodExecute(tender));
    }

    void amountLimit()
    {
        Purse p;
        SagioCardActions actions(*p.ordre, p.database.connection(), p.f.prompter,
                                 QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        p.f.prompter.expectMessage("Påfyllingsgrensen er 2000,00");
        actions.actiSagioAmountLimitExecute(Money::fromUnits(2000));
        QCOMPARE(p.f.prompter.problems(), QString());
        // A negative limit is refused with an exception rather than shown.
        QVERIFY_THROWS_EXCEPTION(Exception, actions.actiSagioAmountLimitExecute(Money::fromUnits(-1)));
    }

    void readerButtons()
    {
        PurseReaders readers;
        SagioReaderButtons buttons(readers);
        buttons.bbtnSagio2Click(2);
        QCOMPARE(readers.calls, (QStringList{"suspend", "select 2", "resume", "check"}));
        QCOMPARE(buttons.greenReader, 2);
        QVERIFY(buttons.enabled);
        readers.calls.clear();
        // With a reader busy the click must do nothing at all, not even suspend polling, as that
        // could disturb a running card operation.
        readers.busy = true;
        buttons.bbtnSagio2Click(1);
        QVERIFY(readers.calls.isEmpty());
        // The buttons stay usable, so the clerk can try again once the reader is free.
        QVERIFY(buttons.enabled);
    }

    void balancePanel()
    {
        Purse p;
        SalesFixture::addLine(*p.ordre, "SMART", 1000, 30000, 0);
        // The balance is compared with the receipt's totals, so these are brought up to date
        // first.
        p.ordre->CalcTotals();
        db::MemTable& h = p.ordre->memOrdre;
        h.edit();
        h.setValue("Or_SagioSaldo", QVariant::fromValue(Money::fromUnits(299)));
        h.post();
        // The sale is 300.00: a balance of 299 falls short, while exactly 300 is enough. The limit
        // itself therefore counts as covered.
        QVERIFY(CardBalancePanel::BalanceShort(h, false));
        h.edit();
        h.setValue("Or_SagioSaldo", QVariant::fromValue(Money::fromUnits(300)));
        h.post();
        QVERIFY(!CardBalancePanel::BalanceShort(h, true));
        // 12345 with two decimals is 123.45, written with a decimal comma in the Norwegian locale.
        QCOMPARE(CardBalancePanel::MifareBalanceText(Money::fromDecimal(12345, 2),
                                                     QLocale(QLocale::NorwegianBokmal, QLocale::Norway)),
                 QString("Saldo: 123,45"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbSagioCard)
#include "tst_db_sagiocard.moc"
