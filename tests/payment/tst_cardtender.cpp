/*
 * Runs CardTender's pay and Saldo against simulated terminals of several families and checks what
 * the terminal is sent, what the clerk is told and what ends up on the payment. The first tests
 * call the tender directly with a payment from cardPayment; the last group goes through the
 * payment screen, where a script run inside Execute enters the amounts. The rigs approve a payment
 * unless a test scripts another answer. Such answers and the expected prompts must be in place
 * before pay is called, because it returns with the outcome. A prompt that was expected but not
 * shown turns up in problems().
 */
#include "CardTenderRig.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "WindowShown.h"

#include <QTest>

// Qt Test runs the private slots in declaration order and feeds a slot X from the slot X_data, so
// the two names must change together. The tests share no members: prompter, number series and
// simulator are created inside them, so no test depends on what another left behind.
class TestCardTender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limits_data();
    void limits();
    void onlyCardTendersGoToTheTerminal();
    void declineRefusesTheTender();
    void backupProcedurePaymentIsRecordedAndFlagged();
    void approvedPaymentSurvivesAFailedNumberSeries();
    void boposGetsNoPurchaseAndNoRefund_data();
    void boposGetsNoPurchaseAndNoRefund();
    void saldoOnBopos();
    void laterFamiliesAreNotReady();
    void dotNetPurchaseAndRefund_data();
    void dotNetPurchaseAndRefund();
    void dotNetDeclineRefusesTheTender();
    void dotNetBackupProcedurePaymentIsRecordedAndFlagged();
    void dotNetSignatureReminderOnTheRow_data();
    void dotNetSignatureReminderOnTheRow();
    void saldoOnDotNet();
    void babsPurchaseKeepsBothReceipts();
    void babsTakesNoRefund();
    void steriaPayPurchaseAndRefund_data();
    void steriaPayPurchaseAndRefund();
    void saldoOnSteriaPay_data();
    void saldoOnSteriaPay();
    void paymentScreenWritesTheCardRow();
    void paymentScreenWritesTheDotNetCardRow();
    void anApprovalAfterTheWindowClosedIsShownAndChangesNoPayment();
    void aResultWithoutANumberIsUnknownAndWritesNoPaymentRow_data();
    void aResultWithoutANumberIsUnknownAndWritesNoPaymentRow();
    void aFailingPaymentSeriesStopsBeforeTheTerminal();
};

// Amounts are in øre and a refund is negative, while the terminal is sent the positive amount:
// -500001 becomes "Return 500001". Both limits are inclusive: 5000,00 passes without a question
// and 5000,01 asks; 10000,00 goes through after a yes and 10000,01 is refused.
void TestCardTender::limits_data()
{
    QTest::addColumn<qint64>("ore");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("call");

    const QString large10000 = QStringLiteral("Vil du virkelig utbetale 10000,00 over terminalen?");
    QTest::newRow("refund 10000.00 asks, then the terminal")
        << qint64(-1000000) << large10000 << true << QString() << QStringLiteral("Return 1000000");
    QTest::newRow("refund 10000.01 refused before the terminal")
        << qint64(-1000001) << QString() << false
        << QStringLiteral("Du kan ikke betale ut høyre beløp enn 10000,00 over terminalen") << QString();
    QTest::newRow("refund 5000.00 asks nothing")
        << qint64(-500000) << QString() << false << QString() << QStringLiteral("Return 500000");
    QTest::newRow("refund 5000.01 asks")
        << qint64(-500001) << QStringLiteral("Vil du virkelig utbetale 5000,01 over terminalen?") << true
        << QString() << QStringLiteral("Return 500001");
    // Same amount as the row above, but the clerk says no. The call column is empty, so the
    // question has to come before anything is sent.
    QTest::newRow("refund 5000.01 not confirmed")
        << qint64(-500001) << QStringLiteral("Vil du virkelig utbetale 5000,01 over terminalen?") << false
        << QStringLiteral("Utbetaling over bankterminal avbrutt") << QString();
    // Zero is neither a purchase nor a refund, so it is turned down without a call.
    QTest::newRow("0") << qint64(0) << QString() << false << QStringLiteral("Beløpet kan ikke være 0")
                       << QString();
    QTest::newRow("purchase 125.55 in øre")
        << qint64(12555) << QString() << false << QString() << QStringLiteral("Purchase 12555");
}

void TestCardTender::limits()
{
    QFETCH(qint64, ore);
    QFETCH(QString, question);
    QFETCH(bool, answer);
    QFETCH(QString, refusal);
    QFETCH(QString, call);
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardBaxiRig rig(prompter, numbers);
    QVERIFY(rig.ready);
    // If a limit stopped asking, the expected question would stay unanswered and problems() would
    // report it at the end.
    if (!question.isEmpty())
        prompter.expectQuestion(question, answer);
    TenderPayment payment = cardPayment(2, Money::fromDecimal(ore, 2));
    const TenderResult result = rig.tender->pay(payment);
    QCOMPARE(result.text, refusal);
    // An empty refusal column stands for success, so text and kind must agree: a refusal without a
    // text would fail here.
    QCOMPARE(result.kind, refusal.isEmpty() ? TenderResult::Kind::Done : TenderResult::Kind::Refused);
    QStringList calls;
    // Open is not part of the payment and is left out. The rest is joined with spaces to match the
    // column, so {Return, 500001} becomes "Return 500001".
    for (const QStringList& made : rig.sim.calls())
        if (made.value(0) != QLatin1String("Open"))
            calls.append(made.join(QLatin1Char(' ')));
    QCOMPARE(calls, call.isEmpty() ? QStringList() : QStringList{call});
    QCOMPARE(prompter.problems(), QString());
}

// The tender answers for the tender numbers 2 and 10. Number 3 is refused, and since one terminal
// call is counted after both payments, the refusal comes before the terminal is asked.
void TestCardTender::onlyCardTendersGoToTheTerminal()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardBaxiRig rig(prompter, numbers);
    TenderPayment centre = cardPayment(10, Money::fromUnits(50));
    QCOMPARE(rig.tender->pay(centre).kind, TenderResult::Kind::Done);
    TenderPayment other = cardPayment(3, Money::fromUnits(50));
    QCOMPARE(rig.tender->pay(other).text,
             QStringLiteral(
                 "Denne betalingsformen kan kun benyttes med betalingskort eller elektronisk gavekort"));
    QCOMPARE(rig.terminalCalls(), 1);
    // The table holds plain pointers to the same tender under both keys. The rig keeps ownership,
    // so it must live as long as the table is used.
    QHash<qint64, PaymentTender*> handlers;
    rig.tender->registerIn(handlers);
    QCOMPARE(handlers.keys().size(), 2);
    QCOMPARE(handlers.value(2), rig.tender.get());
    QCOMPARE(handlers.value(10), rig.tender.get());
}

// The terminal's own reason goes to the clerk through the prompter, while the result carries a
// general text. A declined payment must not use up a BBI_ID, and the screen callback has to end on
// true here just as after an approval.
void TestCardTender::declineRefusesTheTender()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardBaxiRig rig(prompter, numbers);
    rig.answer(QStringLiteral("Purchase"), 2, QStringLiteral("AVVIST"));
    prompter.expectMessage(QStringLiteral("Transaction rejected: AVVIST"));
    TenderPayment payment = cardPayment(2, Money::fromUnits(100));
    const TenderResult result = rig.tender->pay(payment);
    QCOMPARE(result.kind, TenderResult::Kind::Refused);
    QCOMPARE(result.text, QStringLiteral("Betaling med betalingsterminal ble ikke utført"));
    QVERIFY(!payment.BankInfo);
    QCOMPARE(numbers.count(QStringLiteral("BBI_ID")), 0);
    QCOMPARE(rig.screenStates, (QList<bool>{false, true}));
    QCOMPARE(prompter.problems(), QString());
}

void TestCardTender::backupProcedurePaymentIsRecordedAndFlagged()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardBaxiRig rig(prompter, numbers);
    // DisplayText and CardData are set ahead of the events that follow them, so both values are in
    // place when LocalMode ends the purchase.
    rig.sim.on(QStringLiteral("Purchase"),
               {1,
                {CardSim::prop(QStringLiteral("DisplayText"), QStringLiteral("RESERVELØSNING")),
                 CardSim::event(QStringLiteral("DisplayText")),
                 CardSim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                 CardSim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("3")})}});
    prompter.expectQuestion(QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?"), true);
    TenderPayment payment = cardPayment(2, Money::fromUnits(100));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    // The clerk's yes lets the payment through as Done, and MessageToUser is what tells it apart
    // from an ordinary approval.
    QCOMPARE(payment.MessageToUser, QStringLiteral("Reserveløsning"));
    QVERIFY(payment.BankInfo);
    // The card number is masked before it is stored: the first six and last four digits stay and
    // the six between become stars, so 4925000012345678 gives 492500******5678.
    QCOMPARE(payment.BankInfo->BBI_KORTDATA, QStringLiteral("492500******5678"));
    QCOMPARE(prompter.problems(), QString());
}

// The terminal has already approved when BBI_ID is drawn, so a failing series must not undo the
// payment. It stays Done and keeps its receipt, the clerk gets the message, and BankInfo is what
// goes missing. When BT_ID fails the outcome is the opposite, see
// aFailingPaymentSeriesStopsBeforeTheTerminal.
void TestCardTender::approvedPaymentSurvivesAFailedNumberSeries()
{
    SalesFakeNumberSeries inner;
    FailingSeries numbers(inner, QStringLiteral("BBI_ID"));
    ScriptedPrompter prompter;
    CardBaxiRig rig(prompter, numbers);
    prompter.expectMessage(QStringLiteral("Klarte ikke å hente nytt nummer for BBI_ID"));
    TenderPayment payment = cardPayment(2, Money::fromUnits(100));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    QCOMPARE(payment.ReceiptText, QStringLiteral("NETS KVITTERING\n"));
    QVERIFY(!payment.BankInfo);
    QCOMPARE(prompter.problems(), QString());
}

void TestCardTender::boposGetsNoPurchaseAndNoRefund_data()
{
    QTest::addColumn<qint64>("ore");
    QTest::newRow("purchase") << qint64(10000);
    QTest::newRow("refund") << qint64(-10000);
}

// The refusal text is the same as after a decline at the terminal, so it cannot show where the
// payment stopped. The empty call list does: neither the purchase nor the refund reached the
// simulator.
void TestCardTender::boposGetsNoPurchaseAndNoRefund()
{
    QFETCH(qint64, ore);
    CardSim sim;
    DeviceRig devices;
    std::unique_ptr<THardware> hardware = devices.hardware();
    SalesFakeNumberSeries numbers;
    DeviceServices services;
    services.prompter = &devices.prompter;
    // Built by hand because there is no rig for this family here. The control is given the
    // simulator's port, so sim has to exist first.
    TBankTerminal bopos(hardware.get(), services,
                        std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()),
                        QStringLiteral("LumoraPos"));
    bopos.setDisplayListFolder(devices.folder());
    CardTender tender(CardTerminals{bttBopos, &bopos, nullptr}, devices.prompter, numbers, CardTenderLimits{},
                      {});
    TenderPayment payment = cardPayment(2, Money::fromDecimal(ore, 2));
    QCOMPARE(tender.pay(payment).text, QStringLiteral("Betaling med betalingsterminal ble ikke utført"));
    QVERIFY(sim.calls().isEmpty());
}

// Purchase and refund stop before this family's terminal, but the balance request does reach it. A
// change that shuts the family out altogether would fail here.
void TestCardTender::saldoOnBopos()
{
    CardSim sim;
    DeviceRig devices;
    std::unique_ptr<THardware> hardware = devices.hardware();
    SalesFakeNumberSeries numbers;
    DeviceServices services;
    services.prompter = &devices.prompter;
    TBankTerminal bopos(hardware.get(), services,
                        std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()),
                        QStringLiteral("LumoraPos"));
    bopos.setDisplayListFolder(devices.folder());
    sim.on(QStringLiteral("Balance"),
           {1, {CardSim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
    // Declared before the tender because the tender's callback holds a reference to it and must
    // not outlive it.
    QList<bool> screen;
    CardTender tender(CardTerminals{bttBopos, &bopos, nullptr}, devices.prompter, numbers, CardTenderLimits{},
                      [&screen](bool on) { screen.append(on); });
    devices.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
    tender.Saldo();
    QCOMPARE(sim.callsOf(QStringLiteral("Balance")), (QList<QStringList>{{QStringLiteral("Balance")}}));
    QCOMPARE(screen, (QList<bool>{false, true}));
    QCOMPARE(devices.prompter.problems(), QString());
}

// 42 survives the cast but matches no family, and both driver pointers are null. The tender has to
// answer with a text of its own, different from the one for a failed transaction.
void TestCardTender::laterFamiliesAreNotReady()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    // A family number outside the known ones, as a mistyped ini value gives it.
    CardTender tender(CardTerminals{TBankTerminalType(42), nullptr, nullptr}, prompter, numbers,
                      CardTenderLimits{}, {});
    TenderPayment payment = cardPayment(2, Money::fromUnits(10));
    QCOMPARE(tender.pay(payment).text, QStringLiteral("Terminalen er ikke klar"));
}

// The sign of the amount picks the transaction type: 24990 goes out as type 48 with amount 24990,
// and -10000 as type 49 with amount 10000. Both family numbers must give the same calls.
void TestCardTender::dotNetPurchaseAndRefund_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<qint64>("ore");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("amount");
    for (const int family : {int(bttBaxiDotNet), int(bttBaxiDotNet_1_13)}) {
        const char* name = family == bttBaxiDotNet ? ".NET" : ".NET 1.13";
        // Qt Test stores a C string given to a row as a QString, which is why the plain literals
        // fit the QString columns.
        QTest::addRow("%s purchase 249.90", name) << family << qint64(24990) << "48"
                                                  << "24990";
        QTest::addRow("%s refund 100", name) << family << qint64(-10000) << "49"
                                             << "10000";
    }
}

void TestCardTender::dotNetPurchaseAndRefund()
{
    QFETCH(int, family);
    QFETCH(qint64, ore);
    QFETCH(QString, type);
    QFETCH(QString, amount);
    SalesFakeNumberSeries numbers;
    // Sets the next number of the series, so finding 41 on the payment proves that BBI_ID was
    // drawn from it.
    numbers.next.insert("BBI_ID", 41);
    ScriptedPrompter prompter;
    CardDotNetRig rig(TBankTerminalType(family), prompter, numbers);
    QVERIFY(rig.ready);
    TenderPayment payment = cardPayment(2, Money::fromDecimal(ore, 2));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    const QList<QStringList> calls = rig.sim.callsOf(QStringLiteral("TransferAmount"));
    QCOMPARE(calls.size(), 1);
    // Index 0 is the name of the call and index 1 an argument not checked here; mid(2, 2) takes
    // the type and the amount.
    QCOMPARE(calls[0].mid(2, 2), (QStringList{type, amount}));
    QCOMPARE(payment.ReceiptText, QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(payment.MessageToUser, QString());
    QVERIFY(payment.BankInfo);
    QCOMPARE(payment.BankInfo->BBI_ID, qint64(41));
    QCOMPARE(payment.BankInfo->BBI_KO_ID, qint64(3));
    QCOMPARE(payment.BankInfo->BBI_KORTDATA, QStringLiteral("492500******5678"));
    QCOMPARE(payment.BankInfo->BBI_TIDSSTEMPEL, QStringLiteral("20260305143015"));
    QCOMPARE(rig.screenStates, (QList<bool>{false, true}));
    QCOMPARE(prompter.problems(), QString());
}

// The message to the clerk is worded differently from the BAXI one, but result kind and text are
// the same, so a caller of pay sees one kind of decline whichever of the two drivers is behind it.
void TestCardTender::dotNetDeclineRefusesTheTender()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardDotNetRig rig(bttBaxiDotNet, prompter, numbers);
    rig.answer(2, QStringLiteral("AVVIST"));
    prompter.expectMessage(QStringLiteral("Transaksjon feilet: AVVIST"));
    TenderPayment payment = cardPayment(2, Money::fromUnits(100));
    const TenderResult result = rig.tender->pay(payment);
    QCOMPARE(result.kind, TenderResult::Kind::Refused);
    QCOMPARE(result.text, QStringLiteral("Betaling med betalingsterminal ble ikke utført"));
    QVERIFY(!payment.BankInfo);
    QCOMPARE(prompter.problems(), QString());
}

// The display text RESERVELØSNING leads to the question, whose wording again differs from BAXI.
// After a yes the payment counts as Done, carries the flag in MessageToUser and still keeps the
// terminal's receipt.
void TestCardTender::dotNetBackupProcedurePaymentIsRecordedAndFlagged()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardDotNetRig rig(bttBaxiDotNet_1_13, prompter, numbers);
    rig.answer(1, QStringLiteral("RESERVELØSNING"));
    prompter.expectQuestion(QStringLiteral("Ingen kontakt med Nets. Vil du bruke reserveløsning ?"), true);
    TenderPayment payment = cardPayment(2, Money::fromUnits(100));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    QCOMPARE(payment.MessageToUser, QStringLiteral("Reserveløsning"));
    QCOMPARE(payment.ReceiptText, QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(prompter.problems(), QString());
}

// The reminder must reach the clerk by exactly one route: as a prompt, with nothing on the
// payment, or in MessageToUser, with no prompt expected.
void TestCardTender::dotNetSignatureReminderOnTheRow_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("onTheRow");
    QTest::newRow("shown to the clerk") << true << QString();
    QTest::newRow("kept on the row (Vardun)")
        << false << QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
}

void TestCardTender::dotNetSignatureReminderOnTheRow()
{
    QFETCH(bool, shown);
    QFETCH(QString, onTheRow);
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardDotNetRig rig(bttBaxiDotNet, prompter, numbers);
    // Set before pay, because the choice between prompt and payment text is made while the payment
    // runs. The terminal's answer is the same for both rows, so this switch alone makes the
    // difference.
    rig.dotNet->SetDisplayCustomerSignatureMessage(shown);
    rig.answer(0, QStringLiteral("GODKJENT"), 1);
    if (shown)
        prompter.expectMessage(QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen."));
    TenderPayment payment = cardPayment(2, Money::fromUnits(100));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    QCOMPARE(payment.MessageToUser, onTheRow);
    QCOMPARE(prompter.problems(), QString());
}

// This driver sends the balance request as an Administration call, with the same code 12597 that
// saldoOnSteriaPay expects in startAdmin. The clerk's message is the same as for BAXI and Bopos.
void TestCardTender::saldoOnDotNet()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardDotNetRig rig(bttBaxiDotNet, prompter, numbers);
    // Without a scripted LocalMode event there would be no answer to end the request, and the
    // screen callback could not be expected to return to true.
    rig.sim.on(QStringLiteral("Administration"), {1, {CardDotNetRig::localMode(1)}});
    prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
    rig.tender->Saldo();
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")),
             (QList<QStringList>{
                 {QStringLiteral("Administration"), QStringLiteral("0000"), QStringLiteral("12597")}}));
    QCOMPARE(rig.screenStates, (QList<bool>{false, true}));
    QCOMPARE(prompter.problems(), QString());
}

// The whole amount goes in the first field of sendAmounts, 24990 for 249,90, and the other two are
// 0. ReceiptText holds the customer's copy followed by the merchant's, so losing one or swapping
// them fails the comparison.
void TestCardTender::babsPurchaseKeepsBothReceipts()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardBabsRig rig(prompter, numbers);
    TenderPayment payment = cardPayment(2, Money::fromDecimal(24990, 2));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    QCOMPARE(rig.sim.callsOf(QStringLiteral("sendAmounts")),
             (QList<QStringList>{{QStringLiteral("sendAmounts"), QStringLiteral("24990"), QStringLiteral("0"),
                                  QStringLiteral("0")}}));
    QCOMPARE(payment.ReceiptText, QStringLiteral("KUNDENS KVITTERING\n---- end of receipt ----\n"
                                                 "BRUKERSTEDETS KVITTERING\n ---- end of receipt ----\n"));
    // The family reports no card data.
    QVERIFY(!payment.BankInfo);
    QCOMPARE(prompter.problems(), QString());
}

// The check is on start rather than sendAmounts: a refund has to be turned down before a
// transaction is begun, not merely before its amount is sent.
void TestCardTender::babsTakesNoRefund()
{
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardBabsRig rig(prompter, numbers);
    TenderPayment payment = cardPayment(2, Money::fromUnits(-100));
    QCOMPARE(rig.tender->pay(payment).text, QStringLiteral("Betaling med betalingsterminal ble ikke utført"));
    QVERIFY(rig.sim.callsOf(QStringLiteral("start")).isEmpty());
}

// Same sign rule as in the .NET rows: 24990 gives type 48, and -10000 gives type 49 with a
// positive amount.
void TestCardTender::steriaPayPurchaseAndRefund_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<qint64>("ore");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("amount");
    for (const int family : {int(bttSteriaPAY), int(bttPayPoint)}) {
        const char* name = family == bttSteriaPAY ? "SteriaPAY" : "PayPoint";
        QTest::addRow("%s purchase", name) << family << qint64(24990) << "48"
                                           << "24990";
        QTest::addRow("%s refund", name) << family << qint64(-10000) << "49"
                                         << "10000";
    }
}

void TestCardTender::steriaPayPurchaseAndRefund()
{
    QFETCH(int, family);
    QFETCH(qint64, ore);
    QFETCH(QString, type);
    QFETCH(QString, amount);
    SalesFakeNumberSeries numbers;
    numbers.next.insert("BBI_ID", 51);
    ScriptedPrompter prompter;
    CardSteriaPayRig rig(TBankTerminalType(family), prompter, numbers);
    TenderPayment payment = cardPayment(2, Money::fromDecimal(ore, 2));
    QCOMPARE(rig.tender->pay(payment).kind, TenderResult::Kind::Done);
    const QList<QStringList> calls = rig.sim.callsOf(QStringLiteral("startTransaction"));
    QCOMPARE(calls.size(), 1);
    // mid(1, 4) skips the name of the call. The first value follows the sign, 48 or 49, but the
    // last is 48 in both rows, so it must not be replaced by the type: a refund sends 49, 10000,
    // 0, 48.
    QCOMPARE(calls[0].mid(1, 4), (QStringList{type, amount, QStringLiteral("0"), QStringLiteral("48")}));
    QCOMPARE(payment.ReceiptText, QStringLiteral("STERIA KVITTERING\n"));
    QVERIFY(payment.BankInfo);
    QCOMPARE(payment.BankInfo->BBI_ID, qint64(51));
    QCOMPARE(payment.BankInfo->BBI_KO_ID, qint64(4));
    QCOMPARE(payment.BankInfo->BBI_KORTDATA, QStringLiteral("492500******5678"));
    QCOMPARE(payment.BankInfo->BBI_TIDSSTEMPEL, QStringLiteral("20260305143015"));
    // This driver's transaction and authorisation values must reach BankInfo as well; the tests of
    // the other families do not look at these two fields.
    QCOMPARE(payment.BankInfo->BBI_TRANID, QStringLiteral("TR1"));
    QCOMPARE(payment.BankInfo->BBI_AUTH, QStringLiteral("AU1"));
    QCOMPARE(prompter.problems(), QString());
}

void TestCardTender::saldoOnSteriaPay_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("SteriaPAY") << int(bttSteriaPAY);
    QTest::newRow("PayPoint") << int(bttPayPoint);
}

// Both families must send the request once, as startAdmin with the code as its single argument.
void TestCardTender::saldoOnSteriaPay()
{
    QFETCH(int, family);
    SalesFakeNumberSeries numbers;
    ScriptedPrompter prompter;
    CardSteriaPayRig rig(TBankTerminalType(family), prompter, numbers);
    rig.tender->Saldo();
    QCOMPARE(rig.sim.callsOf(QStringLiteral("startAdmin")),
             (QList<QStringList>{{QStringLiteral("startAdmin"), QStringLiteral("12597")}}));
}

namespace {

// The payment screen of a sale of `total` øre with cash and the rig's BAXI card tender.
template <typename Rig> void makeCardScreen(PaymentFixture& f, Rig& rig, qint64 total)
{
    // Needs nothing of the rig but its tender, so it serves the BAXI and the .NET rig alike.
    // Tenders, handlers and surroundings are filled in before make sets up the screen. The add
    // call gives back the new row, which lets Bf_Skuff be set in place.
    f.tenders.add(1, "KONTANT").Bf_Skuff = 1;
    f.tenders.add(2, "BANKKORT", 3);
    rig.tender->registerIn(f.handlers);
    f.total(total);
    f.surroundings.terminal = true;
    PaymentSettings settings;
    settings.BankTerminalIsActive = true;
    f.make(settings);
}

} // namespace

void TestCardTender::paymentScreenWritesTheCardRow()
{
    PaymentFixture f;
    f.sale.numbers.next.insert("BBI_ID", 77);
    CardBaxiRig rig(f.sale.prompter, f.sale.numbers);
    makeCardScreen(f, rig, 24990);
    // Execute runs the script while the screen is open. press returns the refusal text, empty when
    // the payment went through. The 249,90 covers the whole sale, so PaymentComplete can finish it
    // and Execute gives true.
    f.view.script = [&] {
        QCOMPARE(f.press(2, "249,90"), QString());
        f.screen->PaymentComplete();
    };
    QVERIFY(f.screen->Execute(*f.ordre, {}, kr(24990)));
    // QList::value gives an empty value for a missing index, so a purchase that was not sent fails
    // the comparison instead of reading outside the list.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Purchase")).value(0).value(1), QStringLiteral("24990"));
    db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
    QCOMPARE(t.recordCount(), 1);
    // The fields are read from the current record, so the cursor is moved to the single row first.
    t.first();
    QCOMPARE(t.asInteger("Bf_Id"), qint64(2));
    QCOMPARE(t.asString("KvitteringTekst"), QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(t.asInteger("BBI_ID"), qint64(77));
    QCOMPARE(t.asInteger("BBI_KO_ID"), qint64(3));
    QCOMPARE(t.asString("BBI_KORTDATA"), QStringLiteral("492500******5678"));
    QCOMPARE(t.asString("BBI_TIDSSTEMPEL"), QStringLiteral("20260305143015"));
    QCOMPARE(f.sale.prompter.problems(), QString());
}

// Follows the same route as the BAXI test, to show that the row does not depend on the driver. In
// TransferAmount the amount stands at index 3, after the name, one more argument and the type.
void TestCardTender::paymentScreenWritesTheDotNetCardRow()
{
    PaymentFixture f;
    f.sale.numbers.next.insert("BBI_ID", 78);
    CardDotNetRig rig(bttBaxiDotNet, f.sale.prompter, f.sale.numbers);
    makeCardScreen(f, rig, 24990);
    f.view.script = [&] {
        QCOMPARE(f.press(2, "249,90"), QString());
        f.screen->PaymentComplete();
    };
    QVERIFY(f.screen->Execute(*f.ordre, {}, kr(24990)));
    QCOMPARE(rig.sim.callsOf(QStringLiteral("TransferAmount")).value(0).value(3), QStringLiteral("24990"));
    db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
    QCOMPARE(t.recordCount(), 1);
    t.first();
    QCOMPARE(t.asString("KvitteringTekst"), QStringLiteral("NETS KVITTERING\n"));
    QCOMPARE(t.asInteger("BBI_ID"), qint64(78));
    QCOMPARE(t.asInteger("BBI_KO_ID"), qint64(3));
    QCOMPARE(t.asString("BBI_KORTDATA"), QStringLiteral("492500******5678"));
    QCOMPARE(f.sale.prompter.problems(), QString());
}

// Pays 249,90 in two parts: 100,00 is approved, then the window for 149,90 is closed by hand
// before the terminal answers. When the approval arrives afterwards, the clerk must be told of it,
// but the payment already recorded must stay as it was.
void TestCardTender::anApprovalAfterTheWindowClosedIsShownAndChangesNoPayment()
{
    PaymentFixture f;
    f.sale.numbers.next.insert("BBI_ID", 77);
    CardBaxiRig rig(f.sale.prompter, f.sale.numbers);
    makeCardScreen(f, rig, 24990);
    db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
    f.view.script = [&] {
        QCOMPARE(f.press(2, "100,00"), QString());
        // Replaces the approving answer: the next purchase gets no event, so it stays open until
        // the window is closed.
        rig.sim.on(QStringLiteral("Purchase"), {1, {}});
        TfrmBankterminalTransaction& window = rig.baxi->BankterminalTransaction();
        f.sale.prompter.expectQuestion(QStringLiteral("Vil du virkelig lukke dette vinduet manuelt?"), true);
        // press does not return while the terminal window waits, so the key press is arranged
        // beforehand. It raises the question scripted above, and the yes closes the window.
        whenShown(window, [&window] { QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier); });
        QCOMPARE(f.press(2, "149,90"), QStringLiteral("Betaling med betalingsterminal ble ikke utført"));

        f.sale.prompter.expectMessage(QStringLiteral(
            "Betalingsterminalen godkjente kr 149,90 etter at ventetiden var slutt. Beløpet er "
            "ikke registrert i kassen: registrer betalingen eller tilbakefør beløpet."));
        // Uses another card than the first payment. If the late answer leaked into the recorded
        // row, its card data would start with 555500 instead of 492500.
        rig.sim.push(
            {CardSim::prop(QStringLiteral("CardData"), QStringLiteral("5555000011112222"), 1500),
             CardSim::event(QStringLiteral("LocalMode"), {QStringLiteral("0"), QStringLiteral("5")})});
        // The approval comes in through the event loop, so the test has to wait. problems() stays
        // filled until the expected message has been shown, which makes it the signal that the
        // late answer was handled.
        QTRY_COMPARE_WITH_TIMEOUT(f.sale.prompter.problems(), QString(), HangGuardMs);
        // The one row is the 100,00 paid first. The driver's issuer and account number must be
        // blank too, so that the late card does not linger there.
        QCOMPARE(t.recordCount(), 1);
        t.first();
        QCOMPARE(t.asInteger("BBI_KO_ID"), qint64(3));
        QCOMPARE(t.asString("BBI_KORTDATA"), QStringLiteral("492500******5678"));
        QCOMPARE(rig.baxi->IssuerID(), 0);
        QCOMPARE(rig.baxi->AccountNumber(), QString());
    };
    f.screen->Execute(*f.ordre, {}, kr(24990));
    QCOMPARE(f.sale.prompter.problems(), QString());
}

// Three answers without a usable number: no field, one empty field, and text instead of digits.
// QString::toInt gives 0 for such text, and 0 is also the result that comes with an approval in
// other tests, so a plain conversion would turn these rows into paid sales.
void TestCardTender::aResultWithoutANumberIsUnknownAndWritesNoPaymentRow_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("no fields") << QStringList();
    QTest::newRow("an empty result") << QStringList{QString()};
    QTest::newRow("no numbers") << QStringList{QStringLiteral("x"), QStringLiteral("y")};
}

// The outcome is neither approval nor decline, as the card may or may not have been charged. The
// clerk is therefore told to check the terminal before trying again, and no row is written even
// though card data did arrive.
void TestCardTender::aResultWithoutANumberIsUnknownAndWritesNoPaymentRow()
{
    QFETCH(QStringList, fields);
    PaymentFixture f;
    CardBaxiRig rig(f.sale.prompter, f.sale.numbers);
    rig.sim.on(QStringLiteral("Purchase"),
               {1,
                {CardSim::prop(QStringLiteral("DisplayText"), QStringLiteral("???")),
                 CardSim::event(QStringLiteral("DisplayText")),
                 CardSim::prop(QStringLiteral("CardData"), QStringLiteral("4925000012345678")),
                 CardSim::event(QStringLiteral("LocalMode"), fields)}});
    makeCardScreen(f, rig, 24990);
    // Kept outside the script so that the text can be compared after Execute has returned.
    QString refusal;
    f.view.script = [&] { refusal = f.press(2, "249,90"); };
    QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(24990)));
    QCOMPARE(refusal,
             QStringLiteral("Betalingens status er ukjent (kr 249,90). Kontroller betalingsterminalen og "
                            "dens siste kvittering før betalingen tas på nytt."));
    QCOMPARE(f.ordre->tables.memBetalingTransaksjon.recordCount(), 0);
    QCOMPARE(f.sale.prompter.problems(), QString());
}

// The number for the payment row, BT_ID, has to be secured before the card is charged. If the
// series fails, the payment stops with no Purchase sent and no row written, so no money is taken
// that the till cannot record.
void TestCardTender::aFailingPaymentSeriesStopsBeforeTheTerminal()
{
    PaymentFixture f;
    f.tenders.add(2, "BANKKORT", 3);
    CardBaxiRig rig(f.sale.prompter, f.sale.numbers);
    rig.tender->registerIn(f.handlers);
    f.total(10000);
    f.surroundings.terminal = true;
    PaymentSettings settings;
    settings.BankTerminalIsActive = true;
    FailingSeries failing(f.sale.numbers, QStringLiteral("BT_ID"));
    // The services are listed here instead of calling make, so that the screen draws its numbers
    // from the failing series. The order follows the members of BetalingServices, with f.tenders
    // filling the first two.
    BetalingServices services{f.tenders,      f.tenders,       failing,      f.surroundings, f.info,
                              f.payoutDialog, f.sale.prompter, f.sale.clock, f.handlers};
    f.screen = std::make_unique<TfrmBetaling>(services, settings,
                                              QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // Since make is bypassed, the view has to be attached here; the script below is run through
    // it.
    f.screen->setView(&f.view);
    f.view.script = [&] {
        QCOMPARE(f.press(2, "100,00"), QStringLiteral("Klarte ikke å hente nytt nummer for BT_ID"));
    };
    QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
    QVERIFY(rig.sim.callsOf(QStringLiteral("Purchase")).isEmpty());
    QVERIFY(f.payments().isEmpty());
}

// As the class with Q_OBJECT is declared in this .cpp, the .moc include below must stay, after the
// class.
LUMORA_TEST_MAIN(TestCardTender)
#include "tst_cardtender.moc"
