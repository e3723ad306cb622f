/*
 * Runs TVerifoneBankTerminal over a real TerminalControl against a scripted gateway, and checks
 * the library calls, the results, the receipt text and the messages shown. A test scripts the
 * simulator and announces messages first, then starts an operation, which does not return until an
 * event, a cancelled connect or a lost line ends its wait. Whatever has to happen during that wait
 * is therefore hung on the transaction window with whenShown beforehand. After the operation the
 * driver still holds its print text, last transaction and last outcome, and the tests read them
 * from there. Amounts are in ten-thousandths of a krone: 1255000 is kr 125,50.
 */
#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QPushButton>
#include <QTest>

using Sim = TerminalSimulator;

namespace {
// A Verifone client behind the gateway; the terminal's events are what each test scripts.
struct VerifoneRig
{
    // An empty password leaves the key out of the configuration altogether; the test of a password
    // request with none set depends on that.
    explicit VerifoneRig(const QString& password = QString())
    {
        // The services carry the address of the rig's prompter, so the driver reports to the same
        // object the test questions afterwards.
        DeviceServices services;
        services.prompter = &prompter;
        ConfigSection config;
        if (!password.isEmpty())
            config.set(QStringLiteral("Password"), password);
        // The control takes the simulator's port here, so the simulator must already be listening.
        // As a member declared earlier it is constructed before this body runs.
        driver = std::make_unique<TVerifoneBankTerminal>(
            services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()), config);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // driver goes while the prompter it was given and the simulator at the other end of its line
    // still exist.
    Sim sim;
    ScriptedPrompter prompter;
    std::unique_ptr<TVerifoneBankTerminal> driver;
};

// An approval as the terminal sends it: receipt, card number, issuer, time and transaction id, in
// the order the driver reads them by position. It carries no amount, so an amount shown for it has
// to come from the operation that was started.
Sim::Step approval(const QString& receipt = QStringLiteral("KVITTERING\n"))
{
    return Sim::event(QStringLiteral("OnTransactionSuccess"),
                      {receipt, QStringLiteral("4925000012345678"), QStringLiteral("VISA"),
                       QStringLiteral("2026-12-17T10:15:30"), QStringLiteral("T-889")});
}
} // namespace

// The rows and tests share no state: each builds its own VerifoneRig with a new simulator,
// prompter and driver.
class TestVerifoneTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPurchaseCallsTheLibraryByItsAmounts_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("cashback");
        QTest::addColumn<QStringList>("call");
        // The sign of the amount picks the method. Above 0 it is Purchase, or PurchaseWithCashback
        // when the cash back is above 0 as well; a cash back of -1 counts as none. At 0 or below
        // it is Refund with the sign removed, so -20000 is sent as "20000".
        QTest::newRow("plain") << qint64(125000) << qint64(0)
                               << QStringList{QStringLiteral("Purchase"), QStringLiteral("125000")};
        QTest::newRow("cash back") << qint64(125000) << qint64(50000)
                                   << QStringList{QStringLiteral("PurchaseWithCashback"),
                                                  QStringLiteral("125000"), QStringLiteral("50000")};
        QTest::newRow("cash back below 0")
            << qint64(125000) << qint64(-1)
            << QStringList{QStringLiteral("Purchase"), QStringLiteral("125000")};
        QTest::newRow("zero is a refund of 0")
            << qint64(0) << qint64(0) << QStringList{QStringLiteral("Refund"), QStringLiteral("0")};
        QTest::newRow("negative is a refund")
            << qint64(-20000) << qint64(0) << QStringList{QStringLiteral("Refund"), QStringLiteral("20000")};
    }
    void aPurchaseCallsTheLibraryByItsAmounts()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, cashback);
        QFETCH(QStringList, call);
        VerifoneRig rig;
        rig.sim.on(call.first(), {1, {approval()}});
        QVERIFY(rig.driver->Purchase(amount, cashback));
        // A recorded call is its method name followed by its arguments. Comparing the whole list
        // also proves that the method was called once.
        QCOMPARE(rig.sim.callsOf(call.first()), QList<QStringList>{call});
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void receiptsOfOnePurchaseRunTogetherAndTheCardIsMasked()
    {
        VerifoneRig rig;
        // Two print requests come before the approval, which brings a third piece of receipt text.
        // The print text must hold all three in the order they arrived.
        rig.sim.on(QStringLiteral("Purchase"),
                   {1,
                    {Sim::event(QStringLiteral("OnPrintRequest"), {QStringLiteral("KUNDE\n")}),
                     Sim::event(QStringLiteral("OnPrintRequest"), {QStringLiteral("BUTIKK\n")}),
                     approval(QStringLiteral("SLUTT\n"))}});
        QVERIFY(rig.driver->Purchase(125000, 0));
        QCOMPARE(rig.driver->PrintText(), QStringLiteral("KUNDE\nBUTIKK\nSLUTT\n"));
        // Two confirmations for three pieces of text: each print request is confirmed, while the
        // receipt inside the approval is not.
        QCOMPARE(rig.sim.callsOf(QStringLiteral("PrintRequestConfirm")).size(), 2);
        const std::optional<VerifoneTransaction>& card = rig.driver->LastTransaction();
        QVERIFY(card);
        // The first six and the last four digits stay and the six between become stars:
        // 4925000012345678 gives 492500, six stars and 5678.
        QCOMPARE(card->cardData, QStringLiteral("492500******5678"));
        QCOMPARE(card->issuerName, QStringLiteral("VISA"));
        QCOMPARE(card->time, QDateTime(QDate(2026, 12, 17), QTime(10, 15, 30)));
        QCOMPARE(card->transactionId, QStringLiteral("T-889"));
    }

    void eachOutcomeIsShownInItsWords_data()
    {
        // "method" is the library call the operation makes and "event" what the gateway sends
        // after it, with "-" for no event and a dropped line. An empty "shown" means that no
        // message may appear.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        // The second argument is a receipt and stays out of the message, which repeats the reason
        // alone.
        QTest::newRow("declined") << QStringLiteral("Purchase") << QStringLiteral("OnTransactionFailure")
                                  << QStringList{QStringLiteral("AVVIST"), QStringLiteral("AVVIST KVITT\n")}
                                  << false << QStringLiteral("Bank terminal failed, AVVIST");
        QTest::newRow("timeout") << QStringLiteral("Purchase") << QStringLiteral("OnTimeout") << QStringList()
                                 << false << QStringLiteral("Bank terminal timeout");
        QTest::newRow("error") << QStringLiteral("Purchase") << QStringLiteral("OnError")
                               << QStringList{QStringLiteral("Kortleser feil")} << false
                               << QStringLiteral("Bank Terminal Error, Kortleser feil");
        // A reset arrives wrapped in the general OnEvent, with its name as the first argument. It
        // ends the purchase as not approved and without a message.
        QTest::newRow("reset context")
            << QStringLiteral("Purchase") << QStringLiteral("OnEvent")
            << QStringList{QStringLiteral("OnResetContextSuccess")} << false << QString();
        // The balance comes in ten-thousandths and is rounded to two decimals: 1234567 is 123,4567
        // and is shown as 123,46.
        QTest::newRow("balance") << QStringLiteral("BalanceInquiry")
                                 << QStringLiteral("OnBalanceInquirySuccess")
                                 << QStringList{QStringLiteral("1234567")} << true
                                 << QStringLiteral("Saldo er: 123,46");
        // A balance that is no number fails the operation although the event reports success, and
        // gives the same words as a refused inquiry.
        QTest::newRow("balance unreadable")
            << QStringLiteral("BalanceInquiry") << QStringLiteral("OnBalanceInquirySuccess")
            << QStringList{QStringLiteral("12,x")} << false << QStringLiteral("Klarte ikke å finne saldo");
        QTest::newRow("balance refused")
            << QStringLiteral("BalanceInquiry") << QStringLiteral("OnBalanceInquiryFailure") << QStringList()
            << false << QStringLiteral("Klarte ikke å finne saldo");
        // The first argument is the terminal's code and the second its text. The message puts the
        // code before the text, and the reconciliation row sets it in brackets.
        QTest::newRow("Z report refused")
            << QStringLiteral("Admin") << QStringLiteral("OnAdminFailure")
            << QStringList{QStringLiteral("5"), QStringLiteral("Ingen kontakt")} << false
            << QStringLiteral("Bank terminal admin error 5, Ingen kontakt");
        QTest::newRow("reconciliation refused")
            << QStringLiteral("Reconciliation") << QStringLiteral("OnReconciliationFailure")
            << QStringList{QStringLiteral("7"), QStringLiteral("Avbrutt")} << false
            << QStringLiteral("Bank terminal reconciliation failed (7), Avbrutt");
        QTest::newRow("line lost") << QStringLiteral("Purchase") << QStringLiteral("-") << QStringList()
                                   << false
                                   << QStringLiteral(
                                          "Bank Terminal Error, Forbindelsen til bankterminalen ble brutt");
    }
    void eachOutcomeIsShownInItsWords()
    {
        QFETCH(QString, method);
        QFETCH(QString, event);
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        VerifoneRig rig;
        // The call is accepted but no event follows, so the operation stays in its wait until the
        // line is dropped.
        if (event == QLatin1String("-"))
            rig.sim.on(method, {1, {}});
        else
            rig.sim.on(method, {1, {Sim::event(event, args)}});
        if (!shown.isEmpty())
            rig.prompter.expectMessage(shown);
        TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
        // The line is dropped from within the wait, once the window is up. It has to be arranged
        // now, because the operation below does not return before its end.
        if (event == QLatin1String("-"))
            whenShown(window, [&rig] { rig.sim.dropClient(); });
        bool result = false;
        // The scripted method name selects the driver operation that should lead to it: Admin is
        // reached through PrintZReport here, and what remains is Reconciliation.
        if (method == QLatin1String("Purchase"))
            result = rig.driver->Purchase(10000, 0);
        else if (method == QLatin1String("BalanceInquiry"))
            result = rig.driver->Balance();
        else if (method == QLatin1String("Admin"))
            result = rig.driver->PrintZReport();
        else
            result = rig.driver->Reconciliation(0);
        QCOMPARE(result, ok);
        // This holds for the successful balance row as well: it ends as Approved, yet leaves no
        // card transaction behind.
        QVERIFY(!rig.driver->LastTransaction());
        // Only a lost line leaves the terminal's result unknown.
        QCOMPARE(rig.driver->LastOutcome(), event == QLatin1String("-") ? TerminalOutcome::Unknown
                                            : ok                        ? TerminalOutcome::Approved
                                                                        : TerminalOutcome::Declined);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // An approval after the terminal's own time-out ended the wait is shown, with the amount, and changes
    // no result; a repeat of an approval the operation has is not.
    void anApprovalAfterTheWaitChangesNoResult_data()
    {
        QTest::addColumn<bool>("approvedFirst");
        QTest::newRow("after a time-out") << false;
        QTest::newRow("a repeat") << true;
    }
    void anApprovalAfterTheWaitChangesNoResult()
    {
        QFETCH(bool, approvedFirst);
        VerifoneRig rig;
        // The first event ends the wait, either with an approval or with the terminal's time-out.
        // The late approval is pushed after Purchase has returned.
        rig.sim.on(QStringLiteral("Purchase"),
                   {1, {approvedFirst ? approval() : Sim::event(QStringLiteral("OnTimeout"))}});
        if (!approvedFirst)
            rig.prompter.expectMessage(QStringLiteral("Bank terminal timeout"));
        QCOMPARE(rig.driver->Purchase(1255000, 0), approvedFirst);
        // Taken before the late approval, so that the comparisons at the end show whether it
        // changed anything.
        const QString text = rig.driver->PrintText();
        const bool hadTransaction = rig.driver->LastTransaction().has_value();
        // kr 125,50 is the 1255000 passed to Purchase divided by 10000. The approval has no
        // amount, so the driver must still know that of the ended operation.
        const QString late =
            QStringLiteral("Betalingsterminalen godkjente kr 125,50 etter at ventetiden var slutt. "
                           "Beløpet er ikke registrert i kassen: registrer betalingen eller "
                           "tilbakefør beløpet.");
        // Announced for the time-out row alone. In the repeat row the same message would count as
        // a problem, since that operation already has its approval.
        if (!approvedFirst)
            rig.prompter.expectMessage(late);
        // The repeat is followed by a message the test waits for, so it has been handled by then.
        rig.sim.push({approval(QStringLiteral("SEN KVITTERING\n")),
                      Sim::event(QStringLiteral("OnError"), {QStringLiteral("SLUTT")})});
        rig.prompter.expectMessage(QStringLiteral("Bank Terminal Error, SLUTT"));
        // No operation is waiting any more, so the test has to run the event loop itself until the
        // closing message has been seen.
        QTRY_VERIFY_WITH_TIMEOUT(rig.prompter.seen().contains(QStringLiteral("Bank Terminal Error, SLUTT")),
                                 120000);
        QCOMPARE(rig.driver->PrintText(), text);
        QCOMPARE(rig.driver->LastTransaction().has_value(), hadTransaction);
        // The error pushed last does not alter the outcome either: the approved purchase stays
        // Approved and the timed-out one Declined.
        QCOMPARE(rig.driver->LastOutcome(),
                 approvedFirst ? TerminalOutcome::Approved : TerminalOutcome::Declined);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aSecondOperationWhileOneRunsIsRefused()
    {
        VerifoneRig rig;
        // Accepted without an event, which keeps the purchase running until the callback below
        // pushes the approval.
        rig.sim.on(QStringLiteral("Purchase"), {1, {}});
        QString refusal;
        TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
        // The callback runs inside the running Purchase. Balance must throw there; the exception
        // is caught on the spot because it may not pass through Qt's event loop.
        whenShown(window, [&] {
            try {
                rig.driver->Balance();
            } catch (const Exception& e) {
                refusal = e.message();
            }
            // Ends the outer purchase. Without this event nothing in the script would.
            rig.sim.push({approval()});
        });
        // The refused second operation leaves the first unharmed: it still takes its approval.
        QVERIFY(rig.driver->Purchase(10000, 0));
        QCOMPARE(refusal,
                 QStringLiteral("Cannot start new bank terminal transaction. Transaction already running"));
        // The refusal comes before the library is called, so the gateway sees no BalanceInquiry.
        QVERIFY(rig.sim.callsOf(QStringLiteral("BalanceInquiry")).isEmpty());
    }

    void cancellingTheConnectClosesAtOnceAndAPaymentOnlyAsksTheLibrary()
    {
        VerifoneRig rig;
        // No login event follows, so the cancel button is what ends the connect.
        rig.sim.on(QStringLiteral("Initialize"), {1, {}});
        TfrmBankterminalTransaction& window = rig.driver->BankterminalTransaction();
        whenShown(window, [&window] { window.CancelBtn->click(); });
        QVERIFY(!rig.driver->Connect(QStringLiteral("12"), QStringLiteral("3")));
        // The list stands in parentheses because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(
            rig.sim.callsOf(QStringLiteral("Initialize")),
            (QList<QStringList>{{QStringLiteral("Initialize"), QStringLiteral("12"), QStringLiteral("3")}}));
        // Cancelling a connect closes the window without asking the library to abort.
        QVERIFY(rig.sim.callsOf(QStringLiteral("Abort")).isEmpty());

        rig.sim.on(QStringLiteral("Purchase"), {1, {}});
        // For a payment the button sends Abort, and the purchase goes on waiting for the
        // terminal's own word. Here that is the time-out event following the Abort call, which is
        // why the time-out message is expected.
        rig.sim.on(QStringLiteral("Abort"), {1, {Sim::event(QStringLiteral("OnTimeout"))}});
        rig.prompter.expectMessage(QStringLiteral("Bank terminal timeout"));
        whenShown(window, [&window] { window.CancelBtn->click(); });
        QVERIFY(!rig.driver->Purchase(10000, 0));
        QCOMPARE(rig.sim.callsOf(QStringLiteral("Abort")).size(), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aPasswordRequestTakesTheConfiguredPassword()
    {
        VerifoneRig rig(QStringLiteral("hemmelig"));
        // The third argument of the input request is its kind, and "1" asks for a password. The
        // success event comes after the request, so the report ends once the password has been
        // dealt with.
        rig.sim.on(QStringLiteral("Admin"),
                   {1,
                    {Sim::event(QStringLiteral("OnInputRequest"),
                                {QString(), QStringLiteral("Passord"), QStringLiteral("1")}),
                     Sim::event(QStringLiteral("OnAdminSuccess"), {}, 50)}});
        QVERIFY(rig.driver->PrintXReport());
        // PrintXReport goes out as Admin with "1" as its first argument. value() gives an empty
        // entry when no call was recorded, so the comparison fails instead of reading past the
        // end.
        QCOMPARE(rig.sim.callsOf(QStringLiteral("Admin")).value(0).value(1), QStringLiteral("1"));
        QCOMPARE(rig.sim.callsOf(QStringLiteral("InputRequestText")),
                 (QList<QStringList>{{QStringLiteral("InputRequestText"), QStringLiteral("hemmelig")}}));
    }

    void unattendedQuestionsAreAnsweredNoOrGivenUp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("answer");
        // A confirmation is answered with 0, which is no. The other kinds are given up, as is a
        // password when the configuration holds none; with one configured it would be sent, as the
        // test above shows.
        QTest::newRow("confirmation")
            << QStringLiteral("4") << QStringList{QStringLiteral("InputRequestConfirm"), QStringLiteral("0")};
        QTest::newRow("free text") << QStringLiteral("0")
                                   << QStringList{QStringLiteral("InputRequestGiveUp")};
        QTest::newRow("password, none set")
            << QStringLiteral("1") << QStringList{QStringLiteral("InputRequestGiveUp")};
        QTest::newRow("signature") << QStringLiteral("3")
                                   << QStringList{QStringLiteral("InputRequestGiveUp")};
    }
    void unattendedQuestionsAreAnsweredNoOrGivenUp()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, answer);
        VerifoneRig rig;
        // Passed as a function, so the driver can ask whether anyone attends the till; here the
        // answer is yes, unattended, throughout the test.
        rig.driver->setUnattended([] { return true; });
        rig.sim.on(
            QStringLiteral("Admin"),
            {1,
             {Sim::event(QStringLiteral("OnInputRequest"), {QString(), QStringLiteral("Fortsette?"), kind}),
              Sim::event(QStringLiteral("OnAdminFailure"), {QStringLiteral("3"), QStringLiteral("Avbrutt")},
                         50)}});
        // The report fails through the admin failure scripted after the question, so the operation
        // also ends in a regular way after a question was given up.
        QVERIFY(!rig.driver->PrintZReport());
        QCOMPARE(rig.sim.callsOf(answer.first()), QList<QStringList>{answer});
        // Nothing reached a dialog: the failure went to the log.
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestVerifoneTerminal)
#include "tst_verifoneterminal.moc"
