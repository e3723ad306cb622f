/*
 * Runs the control unit client against an HTTP peer and checks both what goes over the wire and
 * what the caller gets back. A test stacks TapiWrapper, TControlUnitApiClient and, for receipts,
 * TGreenGate with a scripted prompter, then reads the peer's recorded requests. The peer is shared
 * by the tests: it is started once, reset before each of them, and given another reply where a
 * refusal or a dropped connection is wanted. Such a reply has to be set before the receipt is
 * sent.
 */
#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ControlUnitApiClient.h"
#include "BackOfficeFixture.h"
#include "fiscal/GreenGate.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace {

// The wire's key case is the writer's business; the test reads it either way.
QJsonValue memberOf(const QJsonObject& object, const QString& name)
{
    // Walks the members because a lookup by key in QJsonObject is case-sensitive. The first match
    // wins.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    // A missing key gives a null value, which reads as 0 or an empty string, so comparing it with
    // a real expected value fails.
    return {};
}

// Only the total varies. The VAT row is always 25 percent and -50, which fits the refund of -250
// (200 plus 25 percent) and simply goes along in the tests that send 100.
TGreenGateReceipt receiptOf(Money total)
{
    TGreenGateReceipt receipt;
    receipt.receiptId = 42;
    receipt.date = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    receipt.taxSwedenPosId = QStringLiteral("POS1");
    receipt.total = total;
    receipt.vatRows.append({Percent::fromWhole(25), Money::fromUnits(-50)});
    return receipt;
}

// A file that cannot be opened gives an empty body and no error here, so a wrong fixture name
// shows up later as an unexpected reply.
QByteArray fixtureBody(const QString& name)
{
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/GreenGate/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The control unit reached over HTTP through the stand-in back office.
class TestControlUnitApiClient : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions of this class, so replies set and requests recorded in one test
    // last until init() resets the peer.
    BackOfficeFixture fixture_;

    // Reads the peer's address, so it is called after initTestCase() has started the fixture.
    TapiWrapperSettings settings()
    {
        TapiWrapperSettings result;
        result.BaseUrl = fixture_.peer().baseUrl();
        result.DepartmentNumber = QStringLiteral("12");
        result.TillNumber = QStringLiteral("3");
        result.ApiPassword = BackOfficeFixture::password();
        return result;
    }

    QList<QJsonObject> sentReceipts()
    {
        QList<QJsonObject> result;
        for (const QJsonValue& request : fixture_.peer().requests()) {
            const QJsonObject r = request.toObject();
            // Other requests to the peer are passed over, so the counts in the tests are of
            // receipts alone. The recorded path begins with a slash, while the route given to
            // setReply() has none.
            if (r.value("path").toString() == QLatin1String("/GreenGate/SendReceipt"))
                result.append(QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object());
        }
        return result;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(fixture_.start(false), qPrintable(fixture_.failure())); }
    // Qt Test calls this before each test function. The expected counts of one and two sent
    // receipts depend on starting with no earlier requests.
    void init() { QVERIFY(fixture_.peer().reset()); }

    // No reply is set, so the peer's own answer supplies the code and the unit. A total of -250
    // travels twice: signed as ReceiptTotal and as its size, 250, in NegativeTotal.
    void refundIsSentWithItsSizeAndGetsTheCode()
    {
        TapiWrapper api(settings());
        TControlUnitApiClient client(api);
        ScriptedPrompter prompter;
        TGreenGate gate(&client, prompter);

        const auto code = gate.SendReceipt(receiptOf(Money::fromUnits(-250)));

        QVERIFY(code.has_value());
        QCOMPARE(code->code, QStringLiteral("ABCD1234"));
        QCOMPARE(code->unitId, QStringLiteral("UNIT1"));
        const QList<QJsonObject> sent = sentReceipts();
        QCOMPARE(sent.size(), 1);
        const QJsonObject receipt = memberOf(sent.first(), QStringLiteral("Receipt")).toObject();
        QCOMPARE(memberOf(receipt, QStringLiteral("ReceiptTotal")).toDouble(), -250.0);
        QCOMPARE(memberOf(receipt, QStringLiteral("NegativeTotal")).toDouble(), 250.0);
        QCOMPARE(memberOf(receipt, QStringLiteral("ReceiptId")).toInt(), 42);
        QCOMPARE(prompter.problems(), QString());
    }

    // The refusal stays in force for both attempts. The first question is answered with true and
    // the receipt is sent again; the second is answered with false and the gate returns no code.
    // That makes two requests for one call.
    void refusalAsksAgainAndGivingUpLeavesNoCode()
    {
        QVERIFY(fixture_.peer().setReply(QJsonObject{
            {"route", "GreenGate/SendReceipt"},
            {"body", QString::fromUtf8(fixtureBody(QStringLiteral("SendReceipt-Refused.json")))}}));
        TapiWrapper api(settings());
        TControlUnitApiClient client(api);
        ScriptedPrompter prompter;
        prompter
            .expectQuestion(QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å "
                                           "prøve igjen. Melding (Klarte ikke å få kode fra GreenGate)"),
                            true)
            .expectQuestion(QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å "
                                           "prøve igjen. Melding (Klarte ikke å få kode fra GreenGate)"),
                            false);
        TGreenGate gate(&client, prompter);

        QVERIFY(!gate.SendReceipt(receiptOf(Money::fromUnits(100))).has_value());

        QCOMPARE(sentReceipts().size(), 2);
        QCOMPARE(prompter.problems(), QString());
    }

    void lostConnectionIsAskedAboutLikeARefusal()
    {
        QVERIFY(
            fixture_.peer().setReply(QJsonObject{{"route", "GreenGate/SendReceipt"}, {"action", "drop"}}));
        TapiWrapper api(settings());
        TControlUnitApiClient client(api);
        ScriptedPrompter prompter;
        bool asked = false;
        TGreenGate gate(&client, prompter);
        // Remembers whether input was blocked at least once; a later call with false does not
        // clear it. The flag is declared before the gate and so outlives the callback that refers
        // to it.
        gate.SetInputBlocked = [&](bool on) { asked = asked || on; };
        prompter.expectQuestion(QString(), false);

        QVERIFY(!gate.SendReceipt(receiptOf(Money::fromUnits(100))).has_value());
        QVERIFY(asked);
        QCOMPARE(prompter.seen().size(), 1);
        // Only the fixed start of the question is compared, since the text after it depends on how
        // the connection failed.
        QVERIFY(prompter.seen().first().startsWith(
            QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å prøve igjen.")));
    }

    void statusCheckNamesTheUnit()
    {
        TapiWrapper api(settings());
        TControlUnitApiClient client(api);

        const IapiCheckStatusResponse status =
            client.CheckStatus(GreenGateCheckStatusRequest(QStringLiteral("12"), QStringLiteral("3"),
                                                           QStringLiteral("556677-8899")),
                               10000);

        // Checked first, because the lines below go through the pointer.
        QVERIFY(status);
        QVERIFY(status->Success);
        QCOMPARE(status->TaxSwedenUnitId.GetValueOrDefault(), QStringLiteral("UNIT1"));
        // The facade may ask for its availability meanwhile: look for the status request itself.
        QJsonObject sent;
        // Keeps the last matching request. If there is none, the object stays empty and the
        // comparison of the organisation number fails.
        for (const QJsonValue& request : fixture_.peer().requests())
            if (request.toObject().value("path").toString() == QLatin1String("/GreenGate/CheckStatus"))
                sent = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        QCOMPARE(memberOf(sent, QStringLiteral("OrganisationNumber")).toString(),
                 QStringLiteral("556677-8899"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestControlUnitApiClient)
#include "tst_controlunitapiclient.moc"
