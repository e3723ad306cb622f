/*
 * Takes a sales window from a typed product to a saved receipt, through the dialogs that the
 * payout and payment-information tenders open, and checks database rows and printed documents. A
 * handler for each modal dialog is armed first; triggering the payment action then opens the
 * payment screen, its tender button opens the second dialog, and the trigger returns when both are
 * closed. The tests share one database, so they look at the receipt with the highest number or
 * compare with a number noted beforehand. The holder of the dialogs is built before the till that
 * points at them.
 */
#include "fiscal/SigningKey.h"
#include "frame/ui/TastaturFull.h"
#include "payment/BetalingWindow.h"
#include "payment/OppgiBetalingInfo.h"
#include "payment/UtbetalingDlg.h"
#include "sales/PaidReceiptKeeper.h"
#include "SaleWindowRig.h"
#include "SaveBlocker.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The payment screen: the tender pressed on the amount it offers, then "Fullfør salg".
void pressTenderThenComplete(int Bf_Id)
{
    // The handler is armed here and runs when the payment screen opens, so this has to be called
    // before the payment action is triggered. A failing check leaves the handler, not the test
    // that armed it.
    whenModal<TfrmBetalingWindow>([Bf_Id](TfrmBetalingWindow* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTender%1").arg(Bf_Id)),
                          Qt::LeftButton);
        // The click on the tender returns after any dialog it opened has been answered, so the
        // state of this button already reflects that payment.
        auto* complete = window->findChild<QPushButton*>(QStringLiteral("btnComplete"));
        QVERIFY(complete->isEnabled());
        QTest::mouseClick(complete, Qt::LeftButton);
    });
}

// The payout dialog of a return of 120,00 filled in for Kari's account, with her e-mail and address when
// asked, then "OK".
void enterKarisPayout(bool& asked, bool withAddress = false)
{
    whenModal<TfrmUtbetalingDlg>([&asked, withAddress](TfrmUtbetalingDlg* dialog) {
        // Set ahead of the checks below, so that the caller can tell a dialog that never opened
        // from one with the wrong content.
        asked = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Utbetaling (beløp -120,00)"));
        auto field = [dialog](const char* name) {
            return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        };
        QTest::keyClicks(field("edNavn"), QStringLiteral("Kari"));
        // The account is entered in three parts and stored joined: 8601, 11 and 17947 become
        // 86011117947.
        field("edKonto1")->setText(QStringLiteral("8601"));
        field("edKonto2")->setText(QStringLiteral("11"));
        field("edKonto3")->setText(QStringLiteral("17947"));
        field("edTelefon")->setText(QStringLiteral("99887766"));
        // Left empty unless asked for; the test that compares the printed details line by line
        // needs them.
        if (withAddress) {
            field("edEpost")->setText(QStringLiteral("kari@example.no"));
            field("edAdresse1")->setText(QStringLiteral("Storgata 1"));
            field("edAdresse2")->setText(QStringLiteral("0155 Oslo"));
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
}

// The real dialogs of the payout and payment-information tenders, with the prompter the test checks.
struct TenderDialogs
{
    // Declared ahead of the dialogs because their constructors are given the prompter: members are
    // built in this order and destroyed in reverse.
    ScriptedPrompter prompter;
    SeededKeyboardLayouts layouts;
    PaymentInfoDialogWindow info;
    PayoutDialogWindow payout;

    explicit TenderDialogs(db::Connection& connection)
        : info(prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr)
        , payout(connection, prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr)
    {
        // The keyboard frame takes its layouts from a static default, so the setting reaches any
        // keyboard created while this object lives.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
    }
    // A destructor's body runs before the members go, so the static default is cleared while the
    // layouts it points at still exist.
    ~TenderDialogs() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }
    // Hands out plain pointers to the members, so this object must outlive the till that receives
    // them. The tests declare it before the till, which makes it go last.
    TenderWindows windows()
    {
        TenderWindows windows;
        windows.paymentInfo = &info;
        windows.payout = &payout;
        return windows;
    }
};

} // namespace

// The payout to an account and the payment information are asked in their own dialogs from their tenders,
// and what the clerk enters is saved with the receipt.
class TestDbWindowPaymentDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    // The column list is spliced into the SQL text, so pass a constant from the test. The rows
    // belong to the newest receipt and come in BT_ID order.
    db::Rows lastPayments(const char* columns)
    {
        return connection().query(QStringLiteral("SELECT %1 FROM BETALING WHERE BT_OR_ID = "
                                                 "(SELECT MAX(OR_ID) FROM ORDRE) ORDER BY BT_ID")
                                      .arg(QString::fromLatin1(columns)));
    }

    // A jacket of 120,00 taken back and paid out to Kari's account through the payout tender on the payment
    // screen's window; true when the payout dialog asked for the account.
    bool payOutAReturn(SaleWindowRig& till, bool withAddress = false)
    {
        // The factory puts the payment window on the till's payment rules; it has to be in place
        // before the payment action asks for a view.
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        // The return mode has to be on before the product is typed: the jacket at 120 then enters
        // the sale at -120, which is the total waited for below.
        till.screen().returnDown = true;
        till.type(QStringLiteral("7301"));
        // The helper returns a bool, and the QTest check macros return without a value on failure,
        // so the wait is written out and a timeout is reported as false.
        if (!QTest::qWaitFor([&till] { return till.total() == Money::fromUnits(-120); }, HangGuardMs))
            return false;
        bool asked = false;
        // Both handlers are armed before the trigger. They run nested: the payout dialog opens
        // from the tender click inside the payment screen's handler.
        enterKarisPayout(asked, withAddress);
        pressTenderThenComplete(13);
        till.action("actiPayment")->trigger();
        return asked;
    }
    // With no receipt saved yet MAX gives NULL, which converts to 0, so the result can still be
    // compared with a later number.
    qint64 lastReceipt()
    {
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    // A payout row knows its payment and not its receipt, so the count reaches the receipt through
    // the payment.
    int payoutsOf(qint64 orId)
    {
        return connection()
            .query("SELECT COUNT(*) FROM UTBETALING JOIN BETALING ON BT_ID = UB_BT_ID WHERE BT_OR_ID = ?",
                   {orId})
            .value(0, 0)
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The key file is written where the settings for this database folder say it is, and the
        // tills are built on the same folder.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        // Price and recommended price are both 120, which gives the tests round totals of 120 and
        // -120.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7301', 'Jakke', 120, 120, 25)");
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 13, QStringLiteral("Utbetaling til konto"));
        activateTender(c, 40, QStringLiteral("Sentergavekort"));
        // This flag is set on tender 40, the one whose press is expected to open the
        // payment-information dialog.
        c.exec("UPDATE BETALINGFORM SET BF_OPPGI_INFO1 = 1 WHERE BF_ID = 40");
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_ID = 100");
    }
    void cleanupTestCase() { database_.reset(); }

    void aReturnIsPaidOutToTheAccountGiven()
    {
        TenderDialogs dialogs(connection());
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nEnableAutomaticReimbursement=1\r\n", {}, {}, nullptr,
                           dialogs.windows());
        QVERIFY(payOutAReturn(till));
        // The inner join drops a payout that has no payment, so one row here proves that the two
        // were saved and linked on the newest receipt.
        const db::Rows payouts = connection().query("SELECT UB_NAVN, UB_KONTO, UB_TELEFON, BT_BELOP FROM "
                                                    "UTBETALING JOIN BETALING ON BT_ID = UB_BT_ID "
                                                    "WHERE BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(payouts.size(), 1);
        QCOMPARE(payouts.value(0, "UB_NAVN").toString().trimmed(), QStringLiteral("Kari"));
        QCOMPARE(payouts.value(0, "UB_KONTO").toString().trimmed(), QStringLiteral("86011117947"));
        QCOMPARE(payouts.value(0, "UB_TELEFON").toString().trimmed(), QStringLiteral("99887766"));
        // The payment is stored with the sign of the return: money that leaves the shop is -120.
        QCOMPARE(Money::fromSqlValue(payouts.value(0, "BT_BELOP")), Money::fromUnits(-120));
        QCOMPARE(till.prompter.problems(), QString());
        // The till and the tender dialogs have a prompter each, so an unexpected message can turn
        // up in either and both are checked.
        QCOMPARE(dialogs.prompter.problems(), QString());
    }

    void aPayoutPrintsItsReceiptWithTheDetailsGivenOnceTheSaleIsSaved()
    {
        TenderDialogs dialogs(connection());
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nEnableAutomaticReimbursement=1\r\n", {}, {}, nullptr,
                           dialogs.windows());
        // Noted before the sale, so that the callback can tell whether a new receipt exists at the
        // moment of printing.
        const qint64 before = lastReceipt();
        // Every document goes to the printer only once the sale and its payout are committed.
        QStringList printedUnsaved;
        // Runs for each document printed. The open transaction is tested first because a
        // connection sees its own uncommitted rows, so the receipt number alone would not prove a
        // commit. An early document is noted by the count of printed ones rather than checked
        // here, since a failed check would leave just the callback.
        till.onPrint = [&] {
            if (connection().inTransaction() || lastReceipt() == before || payoutsOf(lastReceipt()) != 1)
                printedUnsaved << QString::number(till.printed.size());
        };

        QVERIFY(payOutAReturn(till, true));

        QCOMPARE(printedUnsaved, QStringList());
        // The receipt, its return copy, the return receipt and the payout receipt.
        QCOMPARE(till.printed.size(), 4);
        QVERIFY2(till.printed.first().contains(QStringLiteral("Til konto: 86011117947")),
                 qPrintable(till.printed.first()));
        // Split into lines so that the checks below match whole lines; the check on the first
        // document above looks for a part of its text.
        const QStringList payout = till.printed.last().split('\n');
        QVERIFY2(payout.contains(QStringLiteral("* *       UTBETALING TIL KONTO      * *")),
                 qPrintable(till.printed.last()));
        const QStringList details{
            QStringLiteral("Kunde.....: Kari"),       QStringLiteral("Konto.....: 86011117947"),
            QStringLiteral("Telefon...: 99887766"),   QStringLiteral("Epost.....: kari@example.no"),
            QStringLiteral("Adresse...: Storgata 1"), QStringLiteral("            0155 Oslo"),
            QStringLiteral("Å utbetale:   120,00")};
        // A missing customer line gives -1, which has to stop the test before it is used as a
        // start position.
        const qsizetype first = payout.indexOf(details.first());
        QVERIFY2(first >= 0, qPrintable(till.printed.last()));
        // Compares seven consecutive lines, so order and gaps count too. The second address line
        // has no label, and the amount is printed without the sign that the payment carries.
        QCOMPARE(payout.mid(first, details.size()), details);
        QVERIFY(payout.contains(QStringLiteral("JEG AKSEPTERER AT BELØPET UTBETALES")));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(dialogs.prompter.problems(), QString());
    }

    void aPayoutThatCannotBeStoredPrintsNothing()
    {
        TenderDialogs dialogs(connection());
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nEnableAutomaticReimbursement=1\r\n", {}, {}, nullptr,
                           dialogs.windows());
        const qint64 before = lastReceipt();
        // Makes the save fail at the payout table, after the clerk has answered the dialogs. It
        // goes out of scope with the test, so later tests can save payouts again.
        SaveBlocker blocked(connection(), QStringLiteral("UTBETALING"));
        // Announced before the sale, because the prompter is asked during it. The text is matched
        // by its beginning, as the error itself follows.
        till.prompter.expectMessageStartingWith(
            QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: "));

        // The dialog is still asked for: the failure comes later, when the receipt is saved.
        QVERIFY(payOutAReturn(till));

        // The receipt is saved whole or not at all: without its payout row there is no receipt to print.
        QCOMPARE(lastReceipt(), before);
        QCOMPARE(till.printed, QStringList());
        // The paid receipt waits for its save; the next test's sale must not take it up.
        PaidReceiptKeeper kept(saveSettings(database_->folder()).recoveryFolder);
        const qint64 paid = till.head().asInteger(QStringLiteral("Or_Id"));
        // Compares the whole list, so exactly this receipt may be waiting in the recovery folder,
        // under the number the till still holds.
        QCOMPARE(kept.Waiting(), QList<qint64>{paid});
        kept.Forget(paid);
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(dialogs.prompter.problems(), QString());
    }

    void thePaymentInformationIsStoredWithItsPayment()
    {
        TenderDialogs dialogs(connection());
        // An ordinary sale of the jacket, so the settings leave out the automatic reimbursement
        // that the payout tests switch on.
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\n", {}, {}, nullptr,
                           dialogs.windows());
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7301"));
        QTRY_COMPARE_WITH_TIMEOUT(till.total(), Money::fromUnits(120), HangGuardMs);
        bool asked = false;
        // Armed before the payment screen's handler for the same reason as the payout: the dialog
        // opens from within the tender click.
        whenModal<TfrmOppgiBetalingInfo>([&asked](TfrmOppgiBetalingInfo* dialog) {
            asked = true;
            dialog->findChild<QLineEdit*>(QStringLiteral("meGavekortNr"))->setText(QStringLiteral("GK-77"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("meBelop")),
                             QStringLiteral("120,00"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        pressTenderThenComplete(40);
        till.action("actiPayment")->trigger();
        // Without this a dialog that never opened would show up later as a puzzling difference in
        // the stored row.
        QVERIFY(asked);
        const db::Rows payments = lastPayments("BT_BF_ID, BT_BELOP, BT_EKSTERNT_GAVEKORT_NR");
        QCOMPARE(payments.size(), 1);
        QCOMPARE(payments.value(0, "BT_BF_ID").toInt(), 40);
        // Positive here, where the payout of the same jacket was stored as -120.
        QCOMPARE(Money::fromSqlValue(payments.value(0, "BT_BELOP")), Money::fromUnits(120));
        QCOMPARE(payments.value(0, "BT_EKSTERNT_GAVEKORT_NR").toString().trimmed(), QStringLiteral("GK-77"));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(dialogs.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowPaymentDialogs)
#include "tst_db_windowpaymentdialogs.moc"
