/*
 * Tests the tender choice, the payout dialog and the stopping of a payout, both as rules and
 * through their windows. The helpers seed an upgraded database, and whenShown queues the user's
 * steps before a blocking Execute call. Messages and questions are scripted on a ScriptedPrompter
 * beforehand, and its problems are compared with an empty string at the end. For stopped payouts,
 * StopSurroundingsRecord stands in for the login and the sale window and logs the order in which
 * StopPayout calls them.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ui/TastaturFull.h"
#include "payment/StdBetalingForm.h"
#include "payment/StdTenderChoice.h"
#include "payment/StopPayout.h"
#include "payment/StopPayoutWindows.h"
#include "payment/StoppUtbetalingDlg.h"
#include "payment/UtbetalingDlg.h"
#include "PaymentFakes.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <functional>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

// Cash on page 2, card and centre card, a credit sale, a hidden cheque; nothing else active.
void dialogTenders(db::Connection& c)
{
    // The inserted tenders need a currency that exists, so the lowest id in the table is used
    // instead of a fixed one.
    const QVariant currency = c.query("SELECT MIN(VU_ID) AS VU_ID FROM VALUTA").first("VU_ID");
    // Has to come before the loop, which switches the five listed tenders back on; any other
    // tender in the schema then stays inactive.
    c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 0");
    // The values follow the placeholders of the UPDATE below: name, BF_SYNLIG, page and id. The
    // cheque is active but has 0 for BF_SYNLIG. The trailing space in the cash name is there to be
    // trimmed from the caption.
    const QList<QVariantList> rows{{"KONTANT ", 3, 2, 1},
                                   {"BANKKORT", 1, 1, 2},
                                   {"SJEKK", 0, 1, 5},
                                   {"KREDITT", 1, 1, 6},
                                   {"SENTERKORT", 1, 1, 10}};
    for (const QVariantList& row : rows) {
        // An UPDATE on a missing id would change nothing without an error, so the row is inserted
        // first when the schema does not bring it.
        if (c.query("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = ?", {row[3]}).isEmpty())
            c.exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) VALUES (?, 'NY', ?)",
                   {row[3], currency});
        c.exec(
            "UPDATE BETALINGFORM SET BF_NAVN = ?, BF_AKTIV = 1, BF_SYNLIG = ?, BF_SIDE = ? WHERE BF_ID = ?",
            row);
    }
    c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT) VALUES ('K-MED-KUNDE', 'Kari', 0)");
    c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT) VALUES ('K-UTEN', 'Ola', 0)");
    c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (7, 'Kari Nordmann')");
    // Links one of the two cards to customer 7; K-UTEN has no link, and a credit sale on it is
    // refused.
    c.exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('K-MED-KUNDE', 7)");
}

// Receipt 4567 with a payout of -120.00 on payment 900.
void dialogPayout(db::Connection& c)
{
    const QVariant currency = c.query("SELECT MIN(VU_ID) AS VU_ID FROM VALUTA").first("VU_ID");
    c.exec("INSERT INTO ORDRE (OR_ID) VALUES (4567)");
    c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) VALUES (900, 4567, 13, "
           "-120, ?)",
           {currency});
    // The name and address carry stray spaces, and the address holds two lines parted by a
    // carriage return. The reversal test expects them back trimmed and split into two fields.
    c.exec("INSERT INTO UTBETALING (UB_BT_ID, UB_NAVN, UB_KONTO, UB_TELEFON, UB_EPOST, UB_ADRESSE) VALUES "
           "(900, 'Kari ', '86011117947', '99887766', 'kari@example.no', ?)",
           {QString("Storgata 1\r Postboks 2 ")});
}

struct StopSurroundingsRecord final : IStopPayoutSurroundings
{
    // The employee that Login hands back; a test resets it to have the login refused.
    std::optional<StopEmployee> employee = StopEmployee{"12", "Per"};
    QList<int> levels;
    QStringList calls;
    std::optional<StopEmployee> Login(int level, const QString& Default_An_Id) override
    {
        levels.append(level);
        calls.append("login " + Default_An_Id);
        return employee;
    }
    bool SalesActionEnabled() override { return true; }
    void HideFunctionGroups() override { calls.append("hide"); }
    // The reversal sale saved as its save stops the payout; none: it is left unsaved.
    db::Connection* savesReversal = nullptr;
    // Logs employee, payment and receipt. When savesReversal is set, the payout's status is
    // changed before this returns, so the caller finds it stopped as soon as the sale window is
    // done. A receipt id of -1 is logged but never marks anything.
    void OpenSale(const StopEmployee& e, qint64 Ub_Bt_Id, qint64 Or_Id) override
    {
        calls.append(QString("sale %1 %2 %3").arg(e.An_Id).arg(Ub_Bt_Id).arg(Or_Id));
        if (savesReversal && Or_Id != -1)
            savesReversal->exec("UPDATE UTBETALING SET UB_STATUS = 1 WHERE UB_BT_ID = ?", {Ub_Bt_Id});
    }
};

// Call it before the blocking Execute. The zero timer runs act inside the dialog's event loop, and
// act is copied since the caller's temporary does not live that long.
template <class Window> void whenShown(const std::function<void(Window*)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        QVERIFY(window);
        // Closes a window left open by a failed check, which would otherwise keep Execute from
        // returning.
        const auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        act(window);
    });
}

} // namespace

class TestDbPaymentDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardTenderButtons_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QList<qint64>>("ids");
        // Without a terminal, the bank card (2) and the centre card (10) drop out. What remains is
        // sorted by page and then by id, so cash, id 1 on page 2, comes last.
        QTest::newRow("without a card terminal") << false << QList<qint64>{5, 6, 1};
        QTest::newRow("with a card terminal") << true << QList<qint64>{2, 5, 6, 10, 1};
    }
    void standardTenderButtons()
    {
        QFETCH(bool, terminal);
        QFETCH(QList<qint64>, ids);
        TestDatabase database;
        upgradeToProgramSchema(database);
        dialogTenders(database.connection());
        // The argument is the sale's standard tender, and its button is the one in bold.
        const QList<StdTenderButton> buttons = StdTenderChoice(database.connection(), terminal).Buttons(1);
        QList<qint64> found;
        for (const StdTenderButton& button : buttons)
            found.append(button.Bf_Id);
        QCOMPARE(found, ids);
        QCOMPARE(buttons.last().caption, QString("KONTANT"));
        QVERIFY(buttons.last().bold);
        // A hidden tender is still returned, with visible false. The iterator can be dereferenced
        // because the id comparison above has already ended the test if 5 is missing.
        const auto cheque = std::find_if(buttons.cbegin(), buttons.cend(),
                                         [](const StdTenderButton& b) { return b.Bf_Id == 5; });
        QVERIFY(!cheque->visible);
        QVERIFY(!cheque->bold);
    }

    void standardTenderWindowChoosesForTheCard()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        dialogTenders(database.connection());
        PaymentFixture sale;
        sale.ordre->memOrdre.edit();
        // The sale has a card without a customer and cash as its standard tender. Both must be
        // posted before Execute, which reads them from the order.
        sale.ordre->memOrdre.setValue("Or_SagioKort", "K-UTEN");
        sale.ordre->memOrdre.setValue("Or_Standard_Bf_Id", 1);
        sale.ordre->memOrdre.post();
        ScriptedPrompter prompter;
        prompter.expectMessage("Kortet er ikke koblet til et kunde. Kreditt kan derfor ikke brukes.");
        StdTenderChoice choice(database.connection(), false);
        TfrmStdBetalingForm window(choice, prompter);
        whenShown<TfrmStdBetalingForm>([](TfrmStdBetalingForm* dlg) {
            QCOMPARE(dlg->findChild<QLabel*>("lblKort")->text(), QString("Kort: K-UTEN"));
            auto* cash = dlg->findChild<QPushButton*>("btnStdTender1");
            QVERIFY(cash->font().bold());
            // The two absences differ: the hidden cheque has a button that is not shown, while the
            // bank card has no button at all without a terminal.
            QVERIFY(dlg->findChild<QPushButton*>("btnStdTender5")->isHidden());
            QVERIFY(!dlg->findChild<QPushButton*>("btnStdTender2"));
            // Credit is refused with the scripted message and the window stays open, so the cash
            // click that follows is the one that closes it.
            QTest::mouseClick(dlg->findChild<QPushButton*>("btnStdTender6"), Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            QTest::mouseClick(cash, Qt::LeftButton);
        });
        QVERIFY(window.Execute(*sale.ordre));
        QCOMPARE(window.SelectedBf_Id(), qint64(1));
        QCOMPARE(prompter.problems(), QString());
    }

    void noActiveTender()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        database.connection().exec("UPDATE BETALINGFORM SET BF_AKTIV = 0");
        // With every tender inactive there are no buttons to offer, and the result is an
        // exception, not an empty list.
        QVERIFY_THROWS_EXCEPTION(Exception, StdTenderChoice(database.connection(), true).Buttons(-1));
    }

    void creditSaleNeedsTheCardsCustomer()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        dialogTenders(database.connection());
        StdTenderChoice choice(database.connection(), false);
        try {
            choice.Choose(6, "K-UTEN");
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QString("Kortet er ikke koblet til et kunde. Kreditt kan derfor ikke brukes."));
        }
        // The refused choice leaves the selection at -1, the value for no tender chosen.
        QCOMPARE(choice.SelectedBf_Id, qint64(-1));
        // The card is stored in capitals, so finding it here shows that the lookup ignores case.
        choice.Choose(6, "k-med-kunde");
        QCOMPARE(choice.SelectedBf_Id, qint64(6));
        choice.RemoveStandard();
        QCOMPARE(choice.SelectedBf_Id, qint64(-1));
    }

    void reversalLoadsTheStoredPayoutUnseen()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        dialogPayout(database.connection());
        ScriptedPrompter prompter;
        PayoutDialogWindow dialog(database.connection(), prompter,
                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
        PayoutRequest request;
        // No window steps are queued: with reversing set, Execute must answer from payout 900 by
        // itself, as a dialog waiting for input would never return here.
        request.amount = Money::fromUnits(120);
        request.reversing = true;
        request.Default_Ub_Bt_Id = 900;
        const auto info = dialog.Execute(request);
        QVERIFY(info);
        QCOMPARE(info->CustomerName, QString("Kari"));
        QCOMPARE(info->AccountNumber, QString("86011117947"));
        // The stored text is cut at the carriage return and both parts are trimmed, so the space
        // before Postboks and the one after it are gone.
        QCOMPARE(info->Address, QString("Storgata 1"));
        QCOMPARE(info->Address2, QString("Postboks 2"));
        QCOMPARE(info->Email, QString("kari@example.no"));
        QCOMPARE(prompter.problems(), QString());
    }

    void payoutDialogChecksBeforeItCloses()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        SeededKeyboardLayouts layouts;
        // The layouts become a static default for the keyboard, so this has to be done before the
        // dialog is created. The last line of the test clears it again because layouts is a local
        // object.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        ScriptedPrompter prompter;
        prompter.expectMessage("Kontonummeret er feil");
        PayoutDialogWindow dialog(database.connection(), prompter,
                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
        PayoutRequest request;
        // -12345 with two decimals is -123.45, which the Norwegian locale shows as -123,45 in the
        // title.
        request.amount = Money::fromDecimal(-12345, 2);
        request.phone = "99887766";
        request.warning = "Det utbetales eksakt beløp (-123,45)";
        whenShown<TfrmUtbetalingDlg>([](TfrmUtbetalingDlg* dlg) {
            QCOMPARE(dlg->windowTitle(), QString("Utbetaling (beløp -123,45)"));
            QVERIFY(dlg->findChild<QWidget*>("lblWarning")->isVisible());
            auto* keypad = dlg->findChild<QWidget*>("fraTastatur1");
            auto* keyboard = dlg->findChild<QWidget*>("fraTastaturFull1");
            // The on-screen input follows the focus: the full keyboard for the name, the keypad
            // for the account number. The swap need not be finished when focus changes, so the
            // checks wait for it up to HangGuardMs.
            QTRY_VERIFY_WITH_TIMEOUT(keyboard->isVisible(), HangGuardMs);
            QVERIFY(!keypad->isVisible());
            QTest::keyClicks(dlg->findChild<QLineEdit*>("edNavn"), "Kari Nordmann");
            auto* first = dlg->findChild<QLineEdit*>("edKonto1");
            first->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(keypad->isVisible(), HangGuardMs);
            QVERIFY(!keyboard->isVisible());
            // The letter is rejected by the field, which leaves 8601.
            QTest::keyClicks(first, "8601x");
            QCOMPARE(first->text(), QString("8601"));
            dlg->findChild<QLineEdit*>("edKonto2")->setText("11");
            auto* last = dlg->findChild<QLineEdit*>("edKonto3");
            // The last digit is wrong by one. Norwegian account numbers end in a modulus 11 check
            // digit: the first ten digits, 8601111794, weighted 5 4 3 2 7 6 5 4 3 2, sum to 147;
            // the remainder is 4, and 11 - 4 gives 7, not 8.
            last->setText("17948");
            QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            // After the refusal the dialog stays open and focus returns to the first part of the
            // account number.
            QTRY_COMPARE_WITH_TIMEOUT(dlg->focusWidget(), first, HangGuardMs);
            last->setText("17947");
            QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        const auto info = dialog.Execute(request);
        QVERIFY(info);
        QCOMPARE(info->CustomerName, QString("Kari Nordmann"));
        // The three fields are joined without separators: 8601, 11 and 17947.
        QCOMPARE(info->AccountNumber, QString("86011117947"));
        QCOMPARE(info->Phone, QString("99887766"));
        QCOMPARE(prompter.problems(), QString());
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    void stopFindsTheReceiptByItsBarcodeAndOpensTheReversal()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        dialogPayout(database.connection());
        ScriptedPrompter prompter;
        // The prompts in the order they are met: the unknown receipt 4568, the question after the
        // stop button, and the notice once the payout is found stopped.
        prompter.expectMessage("Bong ble ikke funnet")
            .expectQuestion("Vil du avbryte denne utbetalingen?", true)
            .expectMessage("Utbetaling er nå kansellert");
        StopSurroundingsRecord surroundings;
        surroundings.savesReversal = &database.connection();
        StopPayout rules(database.connection(), surroundings, prompter, 3);
        TfrmStoppUtbetalingDlg window(rules, prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        whenShown<TfrmStoppUtbetalingDlg>([](TfrmStoppUtbetalingDlg* dlg) {
            auto* number = dlg->findChild<QLineEdit*>("meKvitteringsnr");
            auto* stop = dlg->findChild<QPushButton*>("btnStopp");
            QVERIFY(!stop->isEnabled());
            number->setText("4568");
            QTest::mouseClick(dlg->findChild<QPushButton*>("btnFinnBong"), Qt::LeftButton);
            QVERIFY(!stop->isEnabled());
            // A scanned barcode in place of a typed number. The receipt number 4567 stands just
            // before the last digit, and that 2 is the EAN-13 check digit: 19 + 3 * 23 = 88, and 2
            // more reaches 90.
            number->setText("1234550045672");
            QTest::mouseClick(dlg->findChild<QPushButton*>("btnFinnBong"), Qt::LeftButton);
            QCOMPARE(dlg->findChild<QLineEdit*>("edNavn")->text(), QString("Kari"));
            QCOMPARE(dlg->findChild<QLineEdit*>("edBelop")->text(), QString("-120,00"));
            QVERIFY(stop->isEnabled());
            QTest::mouseClick(stop, Qt::LeftButton);
        });
        QVERIFY(window.Execute("12"));
        // The level given to StopPayout is passed on to the login unchanged.
        QCOMPARE(surroundings.levels, QList<int>{3});
        // The function groups are hidden after the login and before the sale opens, and the sale
        // is given employee 12, payment 900 and receipt 4567.
        QCOMPARE(surroundings.calls, QStringList({"login 12", "hide", "sale 12 900 4567"}));
        QCOMPARE(rules.Cancelled_Ub_Bt_Id, qint64(900));
        QCOMPARE(prompter.problems(), QString());
    }

    void aReversalLeftUnsavedCancelsNothing()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        dialogPayout(database.connection());
        ScriptedPrompter prompter;
        prompter.expectQuestion("Vil du avbryte denne utbetalingen?", true);
        // savesReversal stays null, so the sale window opens and closes without touching the
        // payout.
        StopSurroundingsRecord surroundings;
        StopPayout rules(database.connection(), surroundings, prompter, 0);
        // Without the window the steps are made by hand in the order it would use: log in, set the
        // number, find the receipt, then stop.
        QVERIFY(rules.Login("12"));
        rules.meKvitteringsnr = "4567";
        rules.FinnBong();
        // Stop returns true even though no reversal was saved. Cancelled_Ub_Bt_Id tells the
        // outcomes apart: it is -1 here and 900 when the payout was stopped, and the payout can
        // still be found afterwards.
        QVERIFY(rules.Stop(true));
        QCOMPARE(surroundings.calls, QStringList({"login 12", "hide", "sale 12 900 4567"}));
        QCOMPARE(rules.Cancelled_Ub_Bt_Id, qint64(-1));
        QVERIFY(StoppedPayouts::FindStoppable(database.connection(), 4567));
        QCOMPARE(prompter.problems(), QString());
    }

    void refusedLoginShowsNothing()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        ScriptedPrompter prompter;
        StopSurroundingsRecord surroundings;
        surroundings.employee.reset();
        // The level is read from the ini text, and the 4 must reach Login, as checked below.
        IniDocument ini = IniDocument::fromBytes("[Security]\r\nCancelReimbursementLevel=4\r\n");
        TillPaymentWindows windows([&]() -> db::Connection& { return database.connection(); }, ini,
                                   surroundings, prompter, QLocale(), nullptr);
        // No window is expected. Should one open, this closes it so that the call below returns.
        QTimer::singleShot(0, [] {
            if (QWidget* shown = QApplication::activeModalWidget())
                shown->close();
        });
        windows.ExecuteStoppUtbetaling("12");
        QCOMPARE(surroundings.levels, QList<int>{4});
        // The refused login is the last call made: nothing is hidden and no sale is opened.
        QCOMPARE(surroundings.calls, QStringList{"login 12"});
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbPaymentDialogs)
#include "tst_db_paymentdialogs.moc"
