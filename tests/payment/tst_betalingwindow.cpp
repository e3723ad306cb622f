/*
 * Drives the real payment window and the information dialog with mouse clicks and keys, on top of
 * the same fakes as the tests of the logic. Execute and DisplayPayment keep control until their
 * window closes, so a test queues its clicks with a single-shot timer first and the event loop
 * inside the call runs them. The clicks have to end by closing the window, or the call does not
 * return. Widgets are found by object name, with the tender's number as part of the button's name.
 * Afterwards the order's rows and the recording fakes show what the clicks achieved.
 */
#include "frame/ui/ArbeiderDlg.h"
#include "frame/ui/Tastatur.h"
#include "payment/BetalingWindow.h"
#include "payment/OppgiBetalingInfo.h"
#include "PaymentFakes.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Notes the after-payment actions in the order they are asked for. The tax-free call also fails,
// to show that the payment window survives it.
struct RecordingSaleActions final : IPaymentSaleActions
{
    QStringList calls;
    bool taxFree = true;
    void PrintReceiptInAdvance() override { calls.append("receipt"); }
    void PrintDeliveryListCopies() override { calls.append("delivery list"); }
    bool TaxFreeAvailable() override { return taxFree; }
    void HandleTaxFree(bool ManualMode) override
    {
        // Recorded before the throw, so that the call can still be seen in the list.
        calls.append(ManualMode ? "taxfree manual" : "taxfree");
        throw Exception("Taxfree-leverandøren svarer ikke");
    }
};

// Clicks the on-screen keypad as a finger would: C is the clear button, a minus its own button,
// and other characters are looked up as btn plus the character. A failed check returns from this
// helper, not from the test that called it.
void typeOnKeypad(QWidget* window, const QString& keys)
{
    auto* keypad = window->findChild<TfraTastatur*>();
    QVERIFY(keypad);
    for (const QChar key : keys) {
        const QString name = key == 'C' ? "btnClear" : key == '-' ? "btnMinus" : QString("btn") + key;
        auto* button = keypad->findChild<QPushButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Finds the progress window among the application's top-level windows, as it is not a child the
// tests could look up. A hidden one does not count; nullptr means none is showing.
TfrmArbeiderDlg* progressWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<TfrmArbeiderDlg*>(top); progress && progress->isVisible())
            return progress;
    return nullptr;
}

} // namespace

class TestBetalingWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no rounding tender in the till the full 99,60 is due. The field suggests that amount,
    // and completion opens up once it has been paid.
    void cashSaleThroughTheWindow()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.tenders.add(5, "SJEKK");
        f.total(9960);
        f.make();
        TfrmBetalingWindow window(*f.screen);
        bool ok = false;
        // The window is the timer's context object, so the lambda is dropped if the window goes
        // away first.
        QTimer::singleShot(0, &window, [&] {
            auto* amount = window.findChild<QLineEdit*>("edCurrentAmount");
            auto* complete = window.findChild<QPushButton*>("btnComplete");
            QVERIFY(amount && complete);
            QCOMPARE(amount->text(), QString("99,60"));
            QVERIFY(!complete->isEnabled());
            // The suggested amount is already in the field, and typed keys would be added to it.
            amount->clear();
            QTest::keyClicks(amount, "99,60");
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender1"), Qt::LeftButton);
            QVERIFY(complete->isEnabled());
            QVERIFY(window.findChild<QWidget*>("lblCompletePaymentInformation")->isVisible());
            QCOMPARE(window.findChild<QLineEdit*>("dxDBEdit2")->text(), QString("99,60"));
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        ok = f.screen->Execute(*f.ordre, {}, kr(9960));
        QVERIFY(ok);
        QCOMPARE(f.payments().size(), 1);
    }

    // The credit sale's button runs its own handler; a reader that must not be interrupted holds the pages.
    void aTenderButtonWithAHandlerOfItsOwn()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.tenders.add(6, "KREDITT");
        f.total(9960);
        f.make();
        // Set before the window is built, so that the credit tender can be offered.
        f.screen->CreditSaleAllowed = true;
        QList<int> pressed;
        // Handlers are registered by tender number but called with the item's id, which is why the
        // check below translates 6 with itemOf().
        f.screen->buttonHandlers.insert(6, [&](int itemId) {
            pressed.append(itemId);
            f.screen->SetTenderPagesEnabled(false);
        });
        TfrmBetalingWindow window(*f.screen);
        QTimer::singleShot(0, &window, [&] {
            auto* pages = window.findChild<QWidget*>("pcPaymentButtons");
            auto* back = window.findChild<QPushButton*>("BackBtn");
            QVERIFY(pages->isEnabled());
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender6"), Qt::LeftButton);
            QCOMPARE(pressed, QList<int>{f.itemOf(6)});
            // Locking the pages also locks Back, so the cashier cannot leave while the reader is
            // busy.
            QVERIFY(!pages->isEnabled());
            QVERIFY(!back->isEnabled());
            // Back has to be enabled again before it can be clicked; otherwise the window would
            // stay open and Execute with it.
            f.screen->SetTenderPagesEnabled(true);
            QVERIFY(pages->isEnabled());
            QTest::mouseClick(back, Qt::LeftButton);
        });
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(9960)));
        // The handler takes the place of the ordinary payment, so the press alone books nothing.
        QVERIFY(f.payments().isEmpty());
    }

    // One sale from keypad to next customer: 200,00 on 100,00 with automatic change, the progress
    // window between the two calls, and a scan that closes the after-payment display.
    void cashWithChangeOnTheKeypadThenAScanClosesTheDisplay()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT").Bf_Skuff = 1;
        f.tenders.add(5, "SJEKK");
        f.total(10000);
        PaymentSettings settings;
        settings.AutoAddCashChange = true;
        settings.KeepBarcodeBuffer = true;
        f.make(settings);
        // Declared before the payment window, so the window is gone before its parent is
        // destroyed.
        QWidget owner;
        TfrmBetalingWindow window(*f.screen, &owner);
        QTimer::singleShot(0, &window, [&] {
            auto* amount = window.findChild<QLineEdit*>("edCurrentAmount");
            QVERIFY(window.findChild<QPushButton*>("btnEnter")->isHidden());
            QVERIFY(window.findChild<QPushButton*>("btnAntall")->isHidden());
            // C first removes the suggested amount, leaving 200 as the whole entry.
            typeOnKeypad(&window, "C200");
            QCOMPARE(amount->text(), QString("200"));
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender1"), Qt::LeftButton);
            auto* grid = window.findChild<QTableWidget*>("viewBetalingsTransaksjoner");
            // The newest payment is at the top, and a row with a message for the cashier takes an
            // extra line below it.
            QCOMPARE(grid->rowCount(), 3); // the change, its message, the cash
            QCOMPARE(grid->item(0, 2)->text(), QString("-100,00"));
            QCOMPARE(grid->item(0, 2)->foreground().color(), QColor(Qt::red));
            QCOMPARE(grid->item(1, 0)->text(), QString("Vekslepenger til kunde"));
            QCOMPARE(grid->item(2, 2)->text(), QString("200,00"));
            auto* complete = window.findChild<QPushButton*>("btnComplete");
            QVERIFY(complete->isEnabled());
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(10000)));
        // The progress window outlives Execute to cover the time until the after-payment display.
        // It has no close button, so the cashier cannot dismiss it meanwhile.
        TfrmArbeiderDlg* progress = progressWindow();
        QVERIFY(progress);
        QCOMPARE(progress->Message(), QString("Fullfører salg og betaling"));
        QVERIFY(!progress->gbCloseBtn->isVisible());

        QTimer::singleShot(0, &window, [&] {
            // Gone as soon as the display is up, or it would lie over the change to give back.
            QVERIFY(!progressWindow());
            QCOMPARE(window.findChild<QPushButton*>("BackBtn")->text(), QString("OK"));
            QCOMPARE(window.findChild<QLabel*>("lblRest")->text(), QString("Tilbake"));
            QVERIFY(!window.findChild<TfraTastatur*>()->isVisible());
            QVERIFY(!window.findChild<QLineEdit*>("edCurrentAmount")->isEnabled());
            auto* scan = window.findChild<QLineEdit*>("meDummeScanFieldAfterPayment");
            // Focus may arrive a little after the window does, so it is polled for up to
            // HangGuardMs. The window's own focusWidget() does not depend on the window being the
            // active one.
            QTRY_COMPARE_WITH_TIMEOUT(window.focusWidget(), scan, HangGuardMs);
            QTest::keyClicks(scan, "7040000000001");
            // Return ends the barcode the way a scanner does, and that closes the display.
            QTest::keyClick(scan, Qt::Key_Return);
        });
        f.screen->DisplayPayment();
        QVERIFY(!window.isVisible());
        QCOMPARE(f.surroundings.scanBuffer, QStringList({"", "7040000000001"}));
        const QList<QPair<qint64, Money>> expected{{1, kr(20000)}, {1, kr(-10000)}};
        QCOMPARE(f.payments(), expected);
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    // The extra buttons belong to the after-payment display: they are hidden while the sale is
    // being paid and come up once it is completed.
    void afterPaymentButtons()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(1000);
        PaymentSettings settings;
        settings.DeliveryListCopies = 2;
        f.make(settings);
        RecordingSaleActions actions;
        // Connected before the window is built; TaxFreeAvailable() answers true here, so the
        // tax-free button can be offered.
        f.screen->setSaleActions(&actions);
        TfrmBetalingWindow window(*f.screen);
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(window.findChild<QPushButton*>("btnPrint")->isHidden());
            QVERIFY(window.findChild<QPushButton*>("btnPrintDeliveryList")->isHidden());
            QVERIFY(window.findChild<QPushButton*>("btnTaxFree")->isHidden());
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender1"), Qt::LeftButton);
            QTest::mouseClick(window.findChild<QPushButton*>("btnComplete"), Qt::LeftButton);
        });
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(1000)));
        // A second timer, because the first lambda ended with the sale and these clicks must run
        // inside DisplayPayment.
        QTimer::singleShot(0, &window, [&] {
            auto* deliveryList = window.findChild<QPushButton*>("btnPrintDeliveryList");
            auto* taxFree = window.findChild<QPushButton*>("btnTaxFree");
            QVERIFY(deliveryList->isVisible());
            QVERIFY(taxFree->isVisible());
            QTest::mouseClick(deliveryList, Qt::LeftButton);
            QTest::mouseClick(taxFree, Qt::LeftButton);
            QVERIFY(window.isVisible()); // the tax-free failure is not the payment's
            QTest::mouseClick(window.findChild<QPushButton*>("BackBtn"), Qt::LeftButton);
        });
        f.screen->DisplayPayment();
        // A single call although two copies are set: the number of copies is left to the action.
        // The button asks for tax-free with ManualMode false.
        QCOMPARE(actions.calls, QStringList({"delivery list", "taxfree"}));
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    // Eleven tenders at two a page make six pages. One click and then four more lead from index 0
    // to 5, and the button for a direction disappears when there is no page that way.
    void pageButtonsWalkTheTenderPages()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        for (int id = 20; id < 30; ++id)
            f.tenders.add(id, QString("T%1").arg(id));
        f.total(1000);
        f.make();
        // Set before Execute lays out the pages.
        f.screen->geometry = {200, 50, 6}; // two buttons a page
        TfrmBetalingWindow window(*f.screen);
        QTimer::singleShot(0, &window, [&] {
            auto* pages = window.findChild<QStackedWidget*>("pcPaymentButtons");
            auto* next = window.findChild<QPushButton*>("btnNextMethods");
            auto* prior = window.findChild<QPushButton*>("btnPriorMethods");
            QCOMPARE(pages->count(), 6);
            QVERIFY(next->isVisible());
            QVERIFY(!prior->isVisible());
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(pages->currentIndex(), 1);
            QVERIFY(prior->isVisible());
            for (int i = 0; i < 4; ++i)
                QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(pages->currentIndex(), 5);
            QVERIFY(!next->isVisible());
            // Escape works like Back: the window closes and Execute returns false.
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(1000)));
    }

    // At 95,00 for 100 SEK the 190,00 due is shown as 200,00 SEK. Paying 100 SEK takes off 95,00,
    // so both figures have to move: 95,00 in the sale's currency and 100,00 in SEK.
    void foreignTenderShowsTheRemainingInItsCurrency()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        TenderRow& sek = f.tenders.add(5, "SEK");
        sek.Bf_Vu_Id = "SEK";
        sek.Bf_Vu_Kurs = kr(9500);
        sek.Bf_Vu_Enhet = 100;
        f.total(19000);
        f.make();
        TfrmBetalingWindow window(*f.screen);
        QTimer::singleShot(0, &window, [&] {
            // A tender in the sale's own currency has no such field, as the amount due is shown
            // already.
            QVERIFY(!window.findChild<QLineEdit*>("ARemainingAmtMaskEdit1"));
            auto* remaining = window.findChild<QLineEdit*>("ARemainingAmtMaskEdit5");
            QVERIFY(remaining);
            QCOMPARE(remaining->text(), QString("200,00"));
            window.findChild<QLineEdit*>("edCurrentAmount")->setText("100");
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender5"), Qt::LeftButton);
            QCOMPARE(window.findChild<QLineEdit*>("dbedRest")->text(), QString("95,00"));
            QCOMPARE(remaining->text(), QString("100,00"));
            QTest::mouseClick(window.findChild<QPushButton*>("BackBtn"), Qt::LeftButton);
        });
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(19000)));
    }

    // Covers the dialog's entry rules: OK needs a valid amount, which is read with the Norwegian
    // decimal comma, and Return moves between the fields instead of accepting.
    void informationDialogTakesNumberAndAmount()
    {
        ScriptedPrompter prompter;
        PaymentInfoDialogWindow dialog(prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
        QTimer::singleShot(0, [] {
            // The dialog creates its window inside Execute, so it has to be found as the active
            // modal one.
            auto* window = qobject_cast<TfrmOppgiBetalingInfo*>(QApplication::activeModalWidget());
            QVERIFY(window);
            // A failed check leaves the lambda early. The guard then closes the dialog, so that
            // Execute returns and the test can end.
            const auto closeOnFailure = qScopeGuard([window] {
                if (window->isVisible())
                    window->reject();
            });
            auto* ok = window->findChild<QPushButton*>("OKBtn");
            auto* amount = window->findChild<QLineEdit*>("meBelop");
            auto* number = window->findChild<QLineEdit*>("meGavekortNr");
            QVERIFY(!ok->isEnabled());
            // The 200,00 passed to Execute is not filled in as a suggestion.
            QVERIFY(amount->text().isEmpty());
            QVERIFY(window->findChild<QLineEdit*>("meInfo1")->isHidden());
            number->setText("GK-77");
            amount->setFocus();
            // The field must have the focus before the keypad is used further down, since the
            // keypad has no target of its own in this test.
            QTRY_VERIFY_WITH_TIMEOUT(amount->hasFocus(), HangGuardMs);
            QTest::keyClicks(amount, "150.50");
            // 150.50 with a point is no valid amount in this locale, so OK stays disabled.
            QVERIFY(!ok->isEnabled());
            amount->clear();
            typeOnKeypad(window, "150");
            // The comma comes from the keyboard and joins the 150 from the keypad, which also
            // shows that both write to the same field.
            QTest::keyClicks(amount, ",50");
            QVERIFY(ok->isEnabled());
            QTest::keyClick(amount, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(window->focusWidget(), number, HangGuardMs);
            // The old number is selected on arrival, so a new scan or entry replaces it.
            QCOMPARE(number->selectedText(), QString("GK-77"));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        const auto answer = dialog.Execute(kr(20000));
        QVERIFY(answer);
        QCOMPARE(answer->Gavekortnummer, QString("GK-77"));
        QCOMPARE(answer->Belop, kr(15050));
        QCOMPARE(prompter.problems(), QString());
    }

    // Leaving with Back is not a cancel of what has been paid. 40,00 of 100,00 is booked, Execute
    // returns false, and the row stays on the order.
    void backKeepsThePayments()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(10000);
        f.make();
        TfrmBetalingWindow window(*f.screen);
        QTimer::singleShot(0, &window, [&] {
            auto* amount = window.findChild<QLineEdit*>("edCurrentAmount");
            amount->setText("40");
            QTest::mouseClick(window.findChild<QPushButton*>("btnTender1"), Qt::LeftButton);
            QCOMPARE(window.findChild<QLineEdit*>("dbedRest")->text(), QString("60,00"));
            QTest::mouseClick(window.findChild<QPushButton*>("BackBtn"), Qt::LeftButton);
        });
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
        QCOMPARE(f.payments().size(), 1);
    }
};

// These tests show real widgets, so they use the full main and not the guiless one.
LUMORA_TEST_MAIN(TestBetalingWindow)
#include "tst_betalingwindow.moc"
