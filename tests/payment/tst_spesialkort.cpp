/*
 * Drives the card keyboard's window with a simulated reader and checks what Execute returns.
 * Execute starts the transaction and waits in a modal loop until the reader reports a result or
 * the operator presses btnAvbryt. Because it blocks, whatever is to happen during the wait is
 * queued on a zero timer beforehand.
 */
#include "payment/SpesialKort.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The card keyboard as its reader reports: the card and the customer's key come while the window waits.
struct SimulatedPreh final : IPrehKeyboard
{
    std::optional<bool> answer; // none: the customer does nothing
    QString card = "7012345600000000";
    int length = 0;
    int cancels = 0;
    QList<Money> amounts;
    QStringList shown;
    void SetCardDataLength(int l) override { length = l; }
    void StartTransaction(Money amount) override
    {
        amounts.append(amount);
        // Queued rather than called directly, so the result arrives from the event loop after
        // StartTransaction has returned, as it does from a real device.
        if (answer)
            QTimer::singleShot(0, [this] { OnTransactionResult(*answer); });
    }
    void Cancel() override { ++cancels; }
    QString CardData() const override { return card; }
    void DisplayText(const QString& text) override { shown.append(text); }
};

} // namespace

// The card keyboard's window "Betaling med kort".
class TestSpesialKort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTransactionsResultClosesTheWindow_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("cardData");
        QTest::newRow("card read and amount confirmed") << true << "7012345600000000";
        QTest::newRow("cancelled on the keyboard") << false << "";
    }
    void theTransactionsResultClosesTheWindow()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, cardData);
        // Set by the factory below, which gives the reader itself away. The checks after Execute
        // read through this pointer, so they need the keyboard to keep its reader.
        SimulatedPreh* preh = nullptr;
        CardKeyboardWindow keyboard(
            [&preh, confirmed] {
                auto reader = std::make_unique<SimulatedPreh>();
                reader->answer = confirmed;
                preh = reader.get();
                return reader;
            },
            nullptr);
        // The simulated card number is there in both rows, so the empty result for false shows
        // that the reported result decides, not the card data. 12550 with two decimals is 125.50.
        QCOMPARE(keyboard.Execute(16, Money::fromDecimal(12550, 2)), cardData);
        QCOMPARE(preh->length, 16);
        QCOMPARE(preh->amounts, QList<Money>{Money::fromDecimal(12550, 2)});
        keyboard.DisplayText("Kari Nordmann");
        QCOMPARE(preh->shown, QStringList{"Kari Nordmann"});
    }

    void avbrytCancelsTheReader()
    {
        SimulatedPreh preh;
        // No answer is set on this reader, so only the button can end the wait.
        TfrmSpesialKort window(preh);
        // Must be queued before Execute, which does not return until the window closes.
        QTimer::singleShot(0, [] {
            auto* shown = qobject_cast<TfrmSpesialKort*>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QCOMPARE(shown->windowTitle(), QString("Betaling med kort"));
            auto* cancel = shown->findChild<QPushButton*>("btnAvbryt");
            QVERIFY(cancel->height() >= 40);
            QVERIFY(shown->width() <= 1024 && shown->height() <= 768);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        QCOMPARE(window.Execute(Money::fromUnits(100)), QString());
        // Closing the window is not enough: the reader has to be told once, or it would go on
        // waiting for a card.
        QCOMPARE(preh.cancels, 1);
    }
};

LUMORA_TEST_MAIN(TestSpesialKort)
#include "tst_spesialkort.moc"
