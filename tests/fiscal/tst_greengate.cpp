/*
 * Tests how TGreenGate gets a control code for a receipt: what it sends, when it asks the user to
 * try again, and when it gives up. ScriptedControlUnit plays the unit and ScriptedPrompter the
 * user, so a test lists the replies and expected questions first, then sends a receipt and checks
 * the result. A refusal and a thrown timeout take the same path to the user, differing in the
 * message shown.
 */
#include "backoffice/model/ApiJsonWriter.h"
#include "fiscal/ControlUnitClient.h"
#include "fiscal/GreenGate.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

namespace {

// The GreenGate controller as a script of replies; the back-office client for it comes separately.
struct ScriptedControlUnit final : IControlUnitClient
{
    // Taken from the front, one for each request; an empty list stands for a unit that does not
    // answer.
    QList<IapiSendReceiptResponse> replies;
    // Keeps requests in the order sent, including those that failed.
    QList<IapiSendReceiptRequest> sent;
    bool Available() const override { return true; }
    void StartCheckAvailable() override {}
    IapiCheckStatusResponse CheckStatus(const IapiCheckStatusRequest&, int) override { return {}; }
    IapiSendReceiptResponse SendReceipt(const IapiSendReceiptRequest& request, int) override
    {
        // Recorded before the possible throw, so that timed-out attempts count too;
        // attemptsAreBounded relies on this.
        sent.append(request);
        // takeFirst needs a non-empty list, so running out of replies becomes a timeout, the
        // failure the gate is expected to handle.
        if (replies.isEmpty())
            throw Exception(QStringLiteral("Timeout"));
        return replies.takeFirst();
    }
};

IapiSendReceiptResponse codeReply()
{
    auto reply = std::make_shared<TapiSendReceiptResponse>();
    reply->Success = true;
    reply->Result = std::make_shared<TapiGreenGateSendReceiptResultDto>();
    reply->Result->Code = QStringLiteral("CODE-1");
    reply->Result->UnitId = QStringLiteral("UNIT-9");
    return reply;
}

// Carries no Result, so code reading the reply must look at Success before it follows that
// pointer.
IapiSendReceiptResponse refusedReply()
{
    auto reply = std::make_shared<TapiSendReceiptResponse>();
    reply->Success = false;
    reply->Message = QStringLiteral("nei");
    return reply;
}

// Each VAT row gets its own rate, counting down from 25: five rows have 25, 24, 23, 22 and 21
// percent. The amounts are 10 apiece and are not meant to add up to the total.
TGreenGateReceipt receipt(Money total, int vatRows = 1)
{
    TGreenGateReceipt r;
    r.receiptId = 42;
    r.date = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    r.total = total;
    for (int i = 0; i < vatRows; ++i)
        r.vatRows.append({Percent::fromWhole(25 - i), Money::fromUnits(10)});
    return r;
}

// The unit's own message, "nei", does not appear: for a refusal the gate shows its own wording in
// the brackets, unlike a timeout, where the exception's text stands there.
const QString refusedText =
    QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å prøve igjen. "
                   "Melding (Klarte ikke å få kode fra GreenGate)");

} // namespace

// The Swedish control unit's code for a receipt.
class TestGreenGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void negativeTotalIsSentAsItsSize()
    {
        ScriptedControlUnit unit;
        unit.replies = {codeReply()};
        ScriptedPrompter prompter;
        TGreenGate gate(&unit, prompter);
        QList<bool> blocked;
        // Records each call, so the comparison below also catches a block that is set twice or
        // never released.
        gate.SetInputBlocked = [&](bool on) { blocked.append(on); };
        const auto code = gate.SendReceipt(receipt(Money::fromUnits(-250)));
        QVERIFY(code.has_value());
        QCOMPARE(code->code, QStringLiteral("CODE-1"));
        QCOMPARE(code->unitId, QStringLiteral("UNIT-9"));
        // The signed total is kept at -250, and NegativeTotal carries the same amount without its
        // sign, 250.
        QCOMPARE(unit.sent.at(0)->Receipt->ReceiptTotal, Money::fromUnits(-250));
        QCOMPARE(unit.sent.at(0)->Receipt->NegativeTotal, Money::fromUnits(250));
        QCOMPARE(blocked, (QList<bool>{true, false}));
        QCOMPARE(prompter.problems(), QString());
    }

    void refusalAsksAgainAndRetriesTheSameReceipt()
    {
        ScriptedControlUnit unit;
        unit.replies = {refusedReply(), codeReply()};
        ScriptedPrompter prompter;
        // The answer true means trying again, which uses up the second reply in the script.
        prompter.expectQuestion(refusedText, true);
        TGreenGate gate(&unit, prompter);
        QVERIFY(gate.SendReceipt(receipt(Money::fromUnits(100))).has_value());
        QCOMPARE(unit.sent.size(), 2);
        // Compares the written JSON because the requests are held through pointers, and comparing
        // those would say nothing about their contents.
        QCOMPARE(ApiJsonWriter::write(*unit.sent.at(1)->Serialize()),
                 ApiJsonWriter::write(*unit.sent.at(0)->Serialize()));
        QCOMPARE(prompter.problems(), QString());
    }

    // No replies are scripted, so the first attempt times out. Answering false ends the attempts
    // with an empty result, and the exception does not reach the caller.
    void givingUpLeavesNoCode()
    {
        ScriptedControlUnit unit;
        ScriptedPrompter prompter;
        prompter.expectQuestion(
            QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å prøve "
                           "igjen. Melding (Timeout)"),
            false);
        TGreenGate gate(&unit, prompter);
        QVERIFY(!gate.SendReceipt(receipt(Money::fromUnits(100))).has_value());
        QCOMPARE(prompter.problems(), QString());
    }

    void attemptsAreBounded()
    {
        ScriptedControlUnit unit;
        ScriptedPrompter prompter;
        const QString timeout =
            QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å prøve "
                           "igjen. Melding (Timeout)");
        // Starts at 1 because the last attempt is followed by a message and not a question: with a
        // limit of 3 there would be two questions, then the message.
        for (int i = 1; i < TGreenGate::MaxAttempts; ++i)
            prompter.expectQuestion(timeout, true);
        prompter.expectMessage(timeout);
        TGreenGate gate(&unit, prompter);
        QVERIFY(!gate.SendReceipt(receipt(Money::fromUnits(100))).has_value());
        // Shows that the user's repeated yes cannot push the gate past its limit.
        QCOMPARE(unit.sent.size(), TGreenGate::MaxAttempts);
        QCOMPARE(prompter.problems(), QString());
    }

    void moreThanFourVatRatesAreRefused()
    {
        ScriptedControlUnit unit;
        ScriptedPrompter prompter;
        TGreenGate gate(&unit, prompter);
        // Five rows are one too many, and this throws to the caller instead of asking the user,
        // since sending the same receipt again could not help.
        QVERIFY_THROWS_EXCEPTION(Exception, gate.SendReceipt(receipt(Money::fromUnits(100), 5)));
        // Nothing may have reached the unit, so the rows must be counted before sending.
        QVERIFY(unit.sent.isEmpty());
        unit.replies = {codeReply()};
        // Four rows is the highest number accepted, and using the same gate shows that the refusal
        // did not leave it stuck.
        QVERIFY(gate.SendReceipt(receipt(Money::fromUnits(100), 4)).has_value());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestGreenGate)
#include "tst_greengate.moc"
