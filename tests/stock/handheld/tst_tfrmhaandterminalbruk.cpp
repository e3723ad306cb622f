/*
 * Drives the use window through its own buttons, with a scripted prompter for its questions and a
 * scripted document as the target of the lines. Each test builds the window from services(),
 * queues its clicks on a zero timer and then calls Execute, in whose event loop they run.
 * Afterwards the test compares Execute's answer, the prompter's problems and the lists opened_ and
 * added_. Those lists belong to the test object, so they can be read after the documents are gone,
 * and init() empties them before the next test or data row.
 */
#include "frame/Exception.h"
#include "stock/handheld/HandheldLinesTarget.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A document that takes lines until the one it refuses.
class ScriptedDocument final : public IHandheldLinesTarget
{
public:
    // The list is taken by reference because the window owns the document and may destroy it
    // before the test compares what was added.
    explicit ScriptedDocument(QStringList& added, const QString& refused = {})
        : added_(added)
        , refused_(refused)
    {}
    void AddLine(const QString& Va_Id, Quantity) override
    {
        // The refusal comes before the append, so a refused line leaves no trace: with "2001"
        // refused, the two workbench lines leave just "1001" in the list.
        if (Va_Id == refused_)
            throw Exception(QStringLiteral("Varenummer %1 ble ikke funnet").arg(Va_Id));
        added_.append(Va_Id);
    }
    // Goes into the same list as the lines, so one comparison shows both that Finish was called
    // and that it came after the last line.
    void Finish() override { added_.append(QStringLiteral("finished")); }

private:
    QStringList& added_;
    QString refused_;
};

// The order matters: the tests expect "1001" before "2001", and the failing case refuses the
// second line so that one line has already been moved.
const QList<HandheldEditedLines::Line> workbenchLines{
    {QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("Kaffe"), Quantity::fromUnits(2)},
    {QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("Te"), Quantity::fromUnits(1)}};

} // namespace

// The use window offscreen: which uses it offers, and that a use that fails part-way keeps it open and the
// workbench's lines.
class TestTfrmHaandTerminalBruk : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompter prompter_;
    QStringList added_;
    // Read when newSale runs, not when services() is called, so a test may set it at any time
    // before the click.
    QString refused_;
    QStringList opened_;

    // The three switches decide which uses the window offers. The callbacks capture the test
    // object and write to its lists, so the window must not outlive it; the tests keep the window
    // as a local variable.
    HaandTerminalBrukServices services(bool stockCount, bool purchaseOrders, bool quotes)
    {
        HaandTerminalBrukServices s{prompter_};
        s.InventoryControlMode = stockCount;
        s.actiVarebestillingVisible = purchaseOrders;
        s.actiTilbudVisible = quotes;
        s.newSale = [this](const QString& An_Id, const QString& An_Navn) {
            opened_.append(QStringLiteral("sale %1 %2").arg(An_Id, An_Navn));
            return std::make_unique<ScriptedDocument>(added_, refused_);
        };
        s.purchaseOrder = [this](const QString& An_Id) -> std::unique_ptr<IHandheldLinesTarget> {
            opened_.append(QStringLiteral("order %1").arg(An_Id));
            // A null document stands for a purchase order that could not be opened: the request is
            // recorded, but there is nothing to add lines to.
            return nullptr;
        };
        return s;
    }

    // A failed QVERIFY2 returns from this helper alone; the calling test is marked as failed but
    // carries on with its next check.
    void verifyPrompts() { QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems())); }

private Q_SLOTS:
    // Qt Test calls this slot before each test function and before each of its data rows, so no
    // row sees what an earlier one recorded.
    void init()
    {
        added_.clear();
        opened_.clear();
        refused_.clear();
    }

    void theUsesOnOffer_data()
    {
        QTest::addColumn<bool>("stockCount");
        QTest::addColumn<bool>("purchaseOrders");
        QTest::addColumn<bool>("quotes");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("orderEnabled");
        QTest::addColumn<bool>("quoteEnabled");
        QTest::newRow("selling") << false << true << true << "Lag bong/salg" << true << true;
        QTest::newRow("no purchase orders or quotes here")
            << false << false << false << "Lag bong/salg" << false << false;
        // Counting stock disables the purchase order even though its action is visible, while the
        // quote stays enabled; the first button changes its text.
        QTest::newRow("counting stock") << true << true << true << "Lag varetelling" << false << true;
    }
    void theUsesOnOffer()
    {
        QFETCH(bool, stockCount);
        QFETCH(bool, purchaseOrders);
        QFETCH(bool, quotes);
        QFETCH(QString, first);
        QFETCH(bool, orderEnabled);
        QFETCH(bool, quoteEnabled);
        TfrmHaandTerminalBruk window(services(stockCount, purchaseOrders, quotes));
        // Execute does not return while the window is open, so the checks are queued beforehand
        // and run inside it. Cancel comes last because it ends Execute.
        QTimer::singleShot(0, &window, [&] {
            QCOMPARE(window.btnOrder->text(), first);
            QVERIFY(window.btnOrder->isEnabled());
            QCOMPARE(window.btnLagVarebestilling->isEnabled(), orderEnabled);
            QCOMPARE(window.btnQuote->isEnabled(), quoteEnabled);
            window.CancelBtn->click();
        });
        QVERIFY(!window.Execute(workbenchLines, QStringLiteral("10"), QStringLiteral("Kari")));
        verifyPrompts();
        // Showing the window and cancelling it must not open a document; both factories would have
        // left an entry here.
        QVERIFY(opened_.isEmpty());
    }

    void aSaleTakesTheLinesAndTheWindowCloses()
    {
        TfrmHaandTerminalBruk window(services(false, true, true));
        prompter_.expectQuestion(QStringLiteral("Vil du opprette en ny bong?"), true);
        QTimer::singleShot(0, &window, [&] { window.btnOrder->click(); });
        QVERIFY(window.Execute(workbenchLines, QStringLiteral("10"), QStringLiteral("Kari")));
        verifyPrompts();
        QCOMPARE(opened_, QStringList{"sale 10 Kari"});
        // The extra parentheses keep the commas of the list from being read as separate arguments
        // of the QCOMPARE macro.
        QCOMPARE(added_, (QStringList{"1001", "2001", "finished"}));
    }

    // In stock-count mode the first button is named for the count and runs the steps of a new sale.
    void theCountsButtonRunsTheNewSaleSteps()
    {
        TfrmHaandTerminalBruk window(services(true, true, true));
        prompter_.expectQuestion(QStringLiteral("Vil du opprette en ny bong?"), true);
        QTimer::singleShot(0, &window, [&] {
            QCOMPARE(window.btnOrder->text(), QStringLiteral("Lag varetelling"));
            window.btnOrder->click();
        });
        QVERIFY(window.Execute(workbenchLines, QStringLiteral("10"), QStringLiteral("Kari")));
        verifyPrompts();
        QCOMPARE(opened_, QStringList{"sale 10 Kari"});
        QCOMPARE(added_, (QStringList{"1001", "2001", "finished"}));
    }

    // The lines moved stay in the sale, the window stays open and enabled, and the workbench keeps its lines.
    void aLineThatFailsKeepsTheWindowOpen()
    {
        refused_ = QStringLiteral("2001");
        TfrmHaandTerminalBruk window(services(false, true, true));
        // The question is answered yes, then the text of the document's exception is expected as a
        // message to the user.
        prompter_.expectQuestion(QStringLiteral("Vil du opprette en ny bong?"), true)
            .expectMessage(QStringLiteral("Varenummer 2001 ble ikke funnet"));
        bool enabledAfter = false;
        QTimer::singleShot(0, &window, [&] {
            window.btnOrder->click();
            // Must be read between the failed use and Cancel: once Execute has returned the window
            // is no longer visible, and the check would say nothing about the failure.
            enabledAfter = window.isEnabled() && window.isVisible();
            window.CancelBtn->click();
        });
        QVERIFY(!window.Execute(workbenchLines, QStringLiteral("10"), QStringLiteral("Kari")));
        verifyPrompts();
        QVERIFY(enabledAfter);
        // There is no "finished" entry: the exception on the second line ends the move before
        // Finish is reached.
        QCOMPARE(added_, QStringList{"1001"});
    }

    void aRefusedPurchaseOrderEndsSilently()
    {
        TfrmHaandTerminalBruk window(services(false, true, true));
        prompter_.expectQuestion(QStringLiteral("Vil du opprette en ny bestilling?"), true);
        QTimer::singleShot(0, &window, [&] {
            window.btnLagVarebestilling->click();
            // The refused order leaves the window open, so Cancel is needed for Execute to return.
            window.CancelBtn->click();
        });
        QVERIFY(!window.Execute(workbenchLines, QStringLiteral("10"), QStringLiteral("Kari")));
        verifyPrompts();
        // The entry shows that the factory was really asked, so the false answer comes from the
        // null document and not from a click that did nothing.
        QCOMPARE(opened_, QStringList{"order 10"});
    }
};

LUMORA_TEST_MAIN(TestTfrmHaandTerminalBruk)
#include "tst_tfrmhaandterminalbruk.moc"
