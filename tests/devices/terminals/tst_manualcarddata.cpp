/*
 * Tests keyed card data at both ends: the dialog that decides when OK may be pressed, and the BAXI
 * driver that asks for the data and passes it to the terminal control. The dialog tests type into
 * the fields and read the button and error label. The driver tests replace the dialog with a
 * callback and let a simulator play the terminal, so the calls and property writes that reach it
 * can be inspected. The simulator's reactions have to be scripted before the driver opens the
 * terminal.
 */
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/ManualCardData.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"
#include "WindowShown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestManualCardData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expiryCheck_data();
    void expiryCheck();
    void okNeedsACardNumberAndAPassingExpiry();
    void dotNetFamiliesAskNumberAndExpiry_data();
    void dotNetFamiliesAskNumberAndExpiry();
    void cancelledDialogSendsNothing();
    void keyedCardDataGoesToTheControl();
};

// The first two digits are the month and must lie within 01 to 12: 1225 passes, while 1325 (month
// 13) and 0025 (month 0) fail. An empty or blank expiry passes this check, so a field left open is
// not reported as an error.
void TestManualCardData::expiryCheck_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<bool>("passes");
    QTest::newRow("1225") << QStringLiteral("1225") << true;
    QTest::newRow("0125") << QStringLiteral("0125") << true;
    QTest::newRow("1325") << QStringLiteral("1325") << false;
    QTest::newRow("0025") << QStringLiteral("0025") << false;
    QTest::newRow("one character") << QStringLiteral("1") << false;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks") << QStringLiteral("   ") << true;
    QTest::newRow("not a number") << QStringLiteral("ab25") << false;
}

void TestManualCardData::expiryCheck()
{
    QFETCH(QString, expiry);
    QFETCH(bool, passes);
    // The rule is checked on its own first, then through the dialog, which must reach the same
    // verdict.
    QCOMPARE(ManualCardDataRules::expiryPasses(expiry), passes);
    TfrmManualCardData dialog;
    dialog.meGyldigTil->setText(expiry);
    // With a card number in place, the expiry alone decides whether OK is enabled.
    dialog.meKortnummer->setText(QStringLiteral("4925000012345678"));
    QCOMPARE(dialog.lblPeriodeFeil->text(), passes ? QString() : QStringLiteral("Ugyldig periode oppgitt"));
    QCOMPARE(dialog.OKBtn->isEnabled(), passes);
}

void TestManualCardData::okNeedsACardNumberAndAPassingExpiry()
{
    TfrmManualCardData dialog;
    QVERIFY(!dialog.OKBtn->isEnabled());
    // Blanks do not count as a card number.
    dialog.meKortnummer->setText(QStringLiteral("  "));
    QVERIFY(!dialog.OKBtn->isEnabled());
    // Four digits are enough to enable OK; the dialog sets no full card length here.
    dialog.meKortnummer->setText(QStringLiteral("4925"));
    QVERIFY(dialog.OKBtn->isEnabled());
}

void TestManualCardData::dotNetFamiliesAskNumberAndExpiry_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("BAXI .NET") << int(bttBaxiDotNet);
    QTest::newRow("BAXI .NET 1.13") << int(bttBaxiDotNet_1_13);
}

void TestManualCardData::dotNetFamiliesAskNumberAndExpiry()
{
    QFETCH(int, family);
    TfrmManualCardData dialog;
    // Starts as true so that the check below fails if the callback never runs.
    bool okWithoutExpiry = true;
    // Registered before Execute, which holds the test until the dialog closes; the callback does
    // the typing and presses OK meanwhile.
    whenShown(dialog, [&dialog, &okWithoutExpiry] {
        QTest::keyClicks(dialog.meKortnummer, QStringLiteral("4925000012345678"));
        // Read between the two fields: for these families a number without an expiry must leave OK
        // disabled, although a dialog that has not been through Execute accepts an empty expiry.
        okWithoutExpiry = dialog.OKBtn->isEnabled();
        QTest::keyClicks(dialog.meGyldigTil, QStringLiteral("1226"));
        dialog.OKBtn->click();
    });
    QVERIFY(dialog.Execute(TBankTerminalType(family)));
    QVERIFY(!okWithoutExpiry);
    // The dialog is closed by now, so isVisible would be false for both fields; isHidden still
    // tells which one was hidden explicitly.
    QVERIFY(dialog.meCVC->isHidden());
    QVERIFY(!dialog.meGyldigTil->isHidden());
    QCOMPARE(dialog.CardNumber(), QStringLiteral("4925000012345678"));
    QCOMPARE(dialog.ExpiryDate(), QStringLiteral("1226"));
}

namespace {
// A BAXI driver whose manual card data request answers from the test.
struct ManualBaxiRig
{
    // Opens the driver against the simulator and waits until it reports itself initiated. An empty
    // keyed value stands for a cancelled dialog.
    explicit ManualBaxiRig(std::optional<ManualCardEntry> keyed)
    {
        // Both reactions are in place before OpenTerminal below. Opening sets Active and raises a
        // LocalMode event; a purchase is answered by a LocalMode event with other arguments, which
        // SendBaxi takes as success.
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        sim.on(QStringLiteral("Purchase"),
               {1,
                {TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("0"), QStringLiteral("3")})}});
        DeviceServices services;
        services.prompter = &prompter;
        driver = std::make_unique<TBaxiBankTerminal>(
            services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()));
        driver->setResultPause(0);
        driver->setDisplayListFolder(folder.path());
        // Takes keyed by value, because the request is made long after the constructor's parameter
        // is gone. The family is noted so that a test can see how often and for which terminal
        // type the driver asked.
        driver->setManualCardDataRequest([this, keyed](TBankTerminalType family) {
            askedFor.append(family);
            return keyed;
        });
        driver->SetUseManualCardData(true);
        driver->OpenTerminal();
        // Only stored here, since a failed QVERIFY would merely leave the constructor; each test
        // checks it before sending.
        ready = QTest::qWaitFor([this] { return driver->Initiated(); }, HangGuardMs);
    }

    QTemporaryDir folder;
    TerminalSimulator sim;
    ScriptedPrompter prompter;
    // Declared after the folder, simulator and prompter it works with, so it is destroyed before
    // them.
    std::unique_ptr<TBaxiBankTerminal> driver;
    QList<TBankTerminalType> askedFor;
    bool ready = false;
};
} // namespace

void TestManualCardData::cancelledDialogSendsNothing()
{
    ManualBaxiRig rig(std::nullopt);
    QVERIFY(rig.ready);
    try {
        // The request for card data comes first, and its empty answer ends the payment with an
        // exception.
        rig.driver->SendBaxi(1, 100, 0, QString());
        // Reached only if nothing was thrown; without it a payment sent despite the cancel would
        // pass unnoticed up to the checks below.
        QFAIL("sent");
    } catch (const Exception& e) {
        QCOMPARE(e.message(), QStringLiteral("Inntasting av manuelle kortdata avbrutt"));
    }
    // Asked exactly once, and for the plain BAXI family.
    QCOMPARE(rig.askedFor, QList<TBankTerminalType>{bttBaxi});
    QVERIFY(rig.sim.callsOf(QStringLiteral("Purchase")).isEmpty());
}

void TestManualCardData::keyedCardDataGoesToTheControl()
{
    ManualBaxiRig rig(
        ManualCardEntry{QStringLiteral("4925000012345678"), QStringLiteral("1227"), QStringLiteral("123")});
    QVERIFY(rig.ready);
    QVERIFY(rig.driver->SendBaxi(1, 100, 0, QString()));
    // The three values are written as separate properties of the control. The checks look for each
    // pair anywhere among the writes, so neither their order nor other writes matter.
    const QList<QStringList> writes = rig.sim.writes();
    QVERIFY(
        writes.contains(QStringList{QStringLiteral("ManualCardData"), QStringLiteral("4925000012345678")}));
    QVERIFY(writes.contains(QStringList{QStringLiteral("ExpiryDate"), QStringLiteral("1227")}));
    QVERIFY(writes.contains(QStringList{QStringLiteral("CVC"), QStringLiteral("123")}));
}

LUMORA_TEST_MAIN(TestManualCardData)
#include "tst_manualcarddata.moc"
