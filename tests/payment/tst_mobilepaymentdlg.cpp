/*
 * Drives the real payment window through its child widgets and reads back what it reports. The Ask
 * methods block until the window is closed, so the tests that call them first queue a zero timer
 * whose lambda types and clicks once the window's event loop runs. What the lambda sees is stored
 * in locals and checked after the call returns. The waiting test needs no timer, because SetMode()
 * shows the window and comes back at once.
 */
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "payment/MobilePaymentDlg.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

const QLocale Norwegian(QLocale::NorwegianBokmal, QLocale::Norway);

} // namespace

// The Vipps and Swish window: what it lets the operator confirm, and its "Avbryt" while it waits.
class TestMobilePaymentDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phoneNeedsEightCharacters()
    {
        TfrmMobilePaymentDlg dialog(MobilePaymentDialogModel::Vipps(), Norwegian);
        // Starts as true so that the check below fails if the lambda never ran.
        bool enabledAtSeven = true;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.mePhoneNumber->setText(QStringLiteral("9123456"));
            enabledAtSeven = dialog.OKBtn->isEnabled();
            dialog.mePhoneNumber->setText(QStringLiteral("91234567"));
            dialog.OKBtn->click();
        });
        QVERIFY(dialog.AskForPhoneNumber(Money::fromDecimal(12345, 2), QString()));
        QVERIFY(!enabledAtSeven);
        QCOMPARE(dialog.PhoneNumber(), QStringLiteral("91234567"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Betale med Vipps"));
        // 12345 with two decimals is 123.45, shown with the comma of the Norwegian locale.
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edAmount"))->text(), QStringLiteral("123,45"));
    }

    void swishPhoneTakesTheCountryPrefix()
    {
        TfrmMobilePaymentDlg dialog(MobilePaymentDialogModel::Swish(), Norwegian);
        QTimer::singleShot(0, &dialog, [&] { dialog.OKBtn->click(); });
        // The leading 0 gives way to 46, so the ten digits 0701234567 become the eleven of
        // 46701234567. The offered number is confirmed untouched, so the conversion does not
        // depend on typing.
        QVERIFY(dialog.AskForPhoneNumber(Money::fromUnits(10), QStringLiteral("0701234567")));
        QCOMPARE(dialog.PhoneNumber(), QStringLiteral("46701234567"));
    }

    void refundReferenceOfExactLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("19") << 19 << false;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("21") << 21 << false;
    }
    void refundReferenceOfExactLength()
    {
        QFETCH(int, length);
        QFETCH(bool, enabled);
        TfrmMobilePaymentDlg dialog(MobilePaymentDialogModel::Vipps(), Norwegian);
        bool okEnabled = false;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.meOrderNumber->setText(QString(length, QLatin1Char('1')));
            okEnabled = dialog.OKBtn->isEnabled();
            // Cancel closes the window in every row, also where OK is disabled and a click on it
            // would leave the blocking call waiting. That is why the call is expected to return
            // false even for 20 characters.
            dialog.CancelBtn->click();
        });
        QVERIFY(!dialog.AskForOrderNumber(Money::fromUnits(-50), QString()));
        QCOMPARE(okEnabled, enabled);
    }

    // A Swish reference holds letters: it is typed on the full keyboard, in capitals; Vipps keeps digits.
    void refundReferenceKeyboard_data()
    {
        QTest::addColumn<bool>("swish");
        QTest::addColumn<bool>("letters");
        QTest::newRow("Vipps") << false << false;
        QTest::newRow("Swish") << true << true;
    }
    void refundReferenceKeyboard()
    {
        QFETCH(bool, swish);
        QFETCH(bool, letters);
        SeededKeyboardLayouts layouts;
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        // The guard is declared after layouts and before dialog. Locals die in reverse order, so
        // the dialog goes first, then the default pointer is cleared, and only then the layouts it
        // pointed to.
        const auto reset = qScopeGuard([] { TfraTastaturFull::setDefaultServices(nullptr, nullptr); });
        TfrmMobilePaymentDlg dialog(
            swish ? MobilePaymentDialogModel::Swish() : MobilePaymentDialogModel::Vipps(), Norwegian);
        bool numericShown = false;
        // Null for Vipps, whose window has no full keyboard; the lambda tests for that before
        // using it.
        auto* full = dialog.findChild<TfraTastaturFull*>(QStringLiteral("fraTastaturFull"));
        QTimer::singleShot(0, &dialog, [&] {
            numericShown = dialog.findChild<TfraTastatur*>()->isVisible();
            if (full && full->isVisible())
                QTest::mouseClick(full->keyButton(21), Qt::LeftButton);
            dialog.CancelBtn->click();
        });
        QVERIFY(!dialog.AskForOrderNumber(Money::fromUnits(-50), QString()));
        QCOMPARE(numericShown, !letters);
        QCOMPARE(full != nullptr, letters);
        QCOMPARE(dialog.meOrderNumber->text(), letters ? QStringLiteral("A") : QString());
    }

    void cancelWhileWaitingOnlyAsks()
    {
        TfrmMobilePaymentDlg dialog(MobilePaymentDialogModel::Swish(), Norwegian);
        dialog.SetMode(TDlgMode::modInTransaction);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.lblStatus->text(), QStringLiteral("Venter på svar fra Swish. Vennligst vent :-)"));
        QVERIFY(!dialog.OKBtn->isVisible());
        dialog.CancelBtn->click();
        QVERIFY(dialog.CancelRequested());
        QVERIFY(dialog.isVisible());
        // The new mode clears the flag, so a caller must read CancelRequested() before it moves on
        // to modCancelling.
        dialog.SetMode(TDlgMode::modCancelling);
        QVERIFY(!dialog.CancelRequested());
        QCOMPARE(dialog.lblStatus->text(), QStringLiteral("Avbryter, vennligst vent..."));
    }
};

LUMORA_TEST_MAIN(TestMobilePaymentDlg)
#include "tst_mobilepaymentdlg.moc"
