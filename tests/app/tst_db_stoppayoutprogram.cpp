/*
 * Checks, through real modal dialogs, that stopping a payout from the main window changes its
 * status only when the reversal is saved. StopPayoutTill seeds the database and settings, binds
 * the windows and opens the till; stopReceipt then arms one handler per dialog, queues the
 * expected prompts and triggers the action. Control passes from login to the stop dialog to the
 * payment window, where the test's own callback decides the outcome. The database tells the result
 * afterwards, and the prompter reports whether the prompts went as expected.
 */
#include "app/PaymentBinding.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "payment/BetalingWindow.h"
#include "payment/StoppUtbetalingDlg.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/SalesWindowHost.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The till program's main window over a shop where receipt 4567 paid 120,00 out to Kari's account, its sales
// screens and payment windows bound as the program binds them, without devices.
struct StopPayoutTill : ProgramMainWindowRig
{
    // Everything the till reads is seeded before open(), and the parts are complete before they
    // are moved into it.
    StopPayoutTill()
    {
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        db::Connection& c = database.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_ORGNR = '987654321', IN_VU_ID = 'NOK'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7301', 'Jakke', 120, 120, 25)");
        // Payment form 13 is the one the seeded payout was made with, so it has to be active for
        // the reversal to go back on it.
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID IN (1, 13)");
        const QVariant currency = c.query("SELECT MIN(VU_ID) AS VU_ID FROM VALUTA").first("VU_ID");
        c.exec("INSERT INTO ORDRE (OR_ID, OR_KU_ID) VALUES (4567, 1)");
        // Quantity -1 at 120 gives a receipt total of -120, which the payment of -120 below
        // settles in full.
        c.exec(
            "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_GJELDENDEPRIS, "
            "OL_MVASATS, OL_RABATT) VALUES (45671, 4567, '7301', -1, 120, 120, 25, 0)");
        c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) VALUES "
               "(900, 4567, 13, -120, ?)",
               {currency});
        // UB_STATUS is not given a value here: the unsaved case relies on it still being null
        // afterwards. The payout hangs on payment 900, which in turn belongs to receipt 4567.
        c.exec("INSERT INTO UTBETALING (UB_BT_ID, UB_NAVN, UB_KONTO, UB_TELEFON) VALUES "
               "(900, 'Kari', '86011117947', '99887766')");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableAutomaticReimbursement"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        // The services are static and hold a bare pointer to a member of this struct, so the
        // destructor has to take it back before the member is gone.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);

        MainWindowParts parts = this->parts();
        parts.salesWindows = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<SalesWindowHost>(std::move(context), [] { return nullptr; });
        };
        BindPaymentWindows(parts, prompter);
        open(std::move(parts));
    }
    ~StopPayoutTill()
    {
        // The sales windows are deleted while the main window and the rig still exist, and only
        // then is the till closed. The class is matched by name through the meta-object, which
        // needs no header for it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window.get() && top->inherits("TfrmOrdre"))
                delete top;
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    QVariant payoutStatus()
    {
        return database.connection()
            .query("SELECT UB_STATUS FROM UTBETALING WHERE UB_BT_ID = 900")
            .value(0, 0);
    }

    // "Stopp utbet" for receipt 4567 as Per; the reversal's payment screen is left to the test, which says
    // whether the till then tells that the payout was cancelled.
    void stopReceipt(std::function<void(TfrmBetalingWindow*)> payment, bool cancelled)
    {
        // The handlers are armed before trigger(), because the action opens modal windows and the
        // test can only act from inside them.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        whenModal<TfrmStoppUtbetalingDlg>([payment](TfrmStoppUtbetalingDlg* stop) {
            stop->findChild<QLineEdit*>(QStringLiteral("meKvitteringsnr"))->setText(QStringLiteral("4567"));
            QTest::mouseClick(stop->findChild<QPushButton*>(QStringLiteral("btnFinnBong")), Qt::LeftButton);
            QCOMPARE(stop->findChild<QLineEdit*>(QStringLiteral("edNavn"))->text(), QStringLiteral("Kari"));
            // Armed only now, just before the click on btnStopp that opens the payment window, and
            // after the name has confirmed that the right payout was found.
            whenModal<TfrmBetalingWindow>(payment);
            QTest::mouseClick(stop->findChild<QPushButton*>(QStringLiteral("btnStopp")), Qt::LeftButton);
        });
        prompter.expectQuestion(QStringLiteral("Vil du avbryte denne utbetalingen?"), true);
        if (cancelled)
            prompter.expectMessage(QStringLiteral("Utbetaling er nå kansellert"));
        window->findChild<QAction*>(QStringLiteral("actiStoppUtbetaling"))->trigger();
    }

    SeededKeyboardLayouts layouts;
};

} // namespace

// "Stopp utbet" of the main window opens the reversal of the receipt with the payout; the payout stands
// stopped once that reversal is saved, and stands as it was while it is not.
class TestDbStopPayoutProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSavedReversalStopsThePayout()
    {
        StopPayoutTill till;
        bool reversed = false;
        till.stopReceipt(
            [&](TfrmBetalingWindow* payment) {
                // A failed check inside this lambda only leaves the lambda. The flag is set after
                // the wait, so the QVERIFY that follows stopReceipt also fails if the button was
                // never enabled.
                auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
                // The payout paid back on its own tender, pressed by the screen.
                QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
                reversed = true;
                QTest::mouseClick(complete, Qt::LeftButton);
            },
            true);
        QVERIFY(reversed);
        QCOMPARE(till.payoutStatus().toInt(), 1);
        // The seeded receipt is 4567, so a payment on another order belongs to the reversal: -120
        // on form 13 is answered by +120 on the same form.
        const db::Rows reversal = till.database.connection().query(
            "SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID <> 4567");
        QCOMPARE(reversal.size(), 1);
        QCOMPARE(reversal.value(0, "BT_BF_ID").toInt(), 13);
        QCOMPARE(Money::fromSqlValue(reversal.value(0, "BT_BELOP")), Money::fromUnits(120));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aReversalLeftUnsavedLeavesThePayout()
    {
        StopPayoutTill till;
        till.stopReceipt(
            [](TfrmBetalingWindow* payment) {
                QTRY_VERIFY_WITH_TIMEOUT(
                    payment->findChild<QPushButton*>(QStringLiteral("btnComplete"))->isEnabled(),
                    HangGuardMs);
                QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("BackBtn")),
                                  Qt::LeftButton);
            },
            false);
        // Going back must leave no trace: the status is still null and no order exists besides the
        // seeded one.
        QVERIFY(till.payoutStatus().isNull());
        QCOMPARE(till.database.connection().query("SELECT OR_ID FROM ORDRE WHERE OR_ID <> 4567").size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbStopPayoutProgram)
#include "tst_db_stoppayoutprogram.moc"
