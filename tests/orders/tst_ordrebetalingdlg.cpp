/*
 * Runs the amount dialog modally with the amounts 1000 and 400, which leaves 600. A zero timer,
 * queued before Execute() blocks, types the row's text into the open dialog, notes what is shown
 * and cancels; the notes are compared afterwards.
 */
#include "orders/OrdreBetalingDlg.h"
#include "support/main/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The amount dialog of a payment or refund on an order: the balance proposed, what the clerk types taken
// in the till's number format, "OK" only for an amount.
class TestOrdreBetalingDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBalanceIsProposedAndTheTypedAmountTaken_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("newBalance");
        // A null text leaves the proposal untouched. The new balance is 600 less the amount, so
        // -50 gives 650,00 and 599,50 gives 0,50.
        QTest::newRow("the proposal") << QString() << "600" << true << "0,00";
        QTest::newRow("a refund") << "-50"
                                  << "-50" << true << "650,00";
        QTest::newRow("decimals") << "599,50"
                                  << "599.5" << true << "0,50";
        QTest::newRow("letters") << "abc"
                                 << "0" << false << "600,00";
        QTest::newRow("zero") << "0"
                              << "0" << false << "600,00";
    }
    void theBalanceIsProposedAndTheTypedAmountTaken()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(bool, okEnabled);
        QFETCH(QString, newBalance);
        TfrmOrdreBetalingDlg dialog;
        QString proposed;
        bool enabled = false;
        QString shownNewBalance;
        QTimer::singleShot(0, &dialog, [&] {
            proposed = dialog.meBelop->text();
            if (!typed.isNull())
                dialog.meBelop->setText(typed);
            enabled = dialog.OKBtn->isEnabled();
            shownNewBalance = dialog.lblNySaldo->text();
            // Execute() returns only once the dialog is closed, so without this click the test
            // would hang.
            dialog.CancelBtn->click();
        });
        QVERIFY(!dialog.Execute(Money::fromUnits(1000), Money::fromUnits(400)));
        QCOMPARE(proposed, QStringLiteral("600,00"));
        QCOMPARE(dialog.lblRest->text(), QStringLiteral("600,00"));
        // The amount can still be read after a cancel. The expected column is written with a
        // decimal point, unlike the typed text.
        QCOMPARE(dialog.GetAmount(), Money::parse(amount, QLocale::c()));
        QCOMPARE(enabled, okEnabled);
        QCOMPARE(shownNewBalance, newBalance);
    }
};

LUMORA_TEST_MAIN(TestOrdreBetalingDlg)
#include "tst_ordrebetalingdlg.moc"
