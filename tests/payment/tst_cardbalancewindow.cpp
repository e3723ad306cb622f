/*
 * Drives the Saldo button of the payment screen, once against a simulated BAXI terminal and once
 * against card families that come without a driver. A PaymentFixture supplies the sale, the
 * scripted prompter and the screen, and the card tender is hooked in as its cardBalance before
 * make is called. In both tests Execute gives false, because a balance request pays nothing.
 */
#include "CardTenderRig.h"
#include "payment/BetalingWindow.h"
#include "support/main/TestMain.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

// "Saldo" on the payment screen: the balance request of the till's terminal.
class TestCardBalanceWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saldoAsksTheBaxiTerminalForTheBalance()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.tenders.add(2, "BANKKORT", 3);
        f.total(10000);
        CardBaxiRig rig(f.sale.prompter, f.sale.numbers);
        QVERIFY(rig.ready);
        rig.sim.on(
            QStringLiteral("Balance"),
            {1, {CardSim::event(QStringLiteral("LocalMode"), {QStringLiteral("1"), QStringLiteral("0")})}});
        rig.tender->registerIn(f.handlers);
        f.cardBalance = rig.tender.get();
        f.surroundings.terminal = true;
        PaymentSettings settings;
        settings.BankTerminalIsActive = true;
        f.make(settings);
        f.sale.prompter.expectMessage(QStringLiteral("Be kunden om å lese saldo på terminalen."));
        TfrmBetalingWindow window(*f.screen);
        // Execute blocks until the window closes, so the clicks are queued first and run from its
        // event loop. Back then leaves the sale unpaid.
        QTimer::singleShot(0, &window, [&] {
            auto* saldo = window.findChild<QPushButton*>(QStringLiteral("btnSaldo"));
            QVERIFY(saldo);
            QCOMPARE(saldo->text(), QStringLiteral("Saldo"));
            QVERIFY(saldo->isVisible() && saldo->isEnabled());
            QTest::mouseClick(saldo, Qt::LeftButton);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BackBtn")), Qt::LeftButton);
        });
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
        QCOMPARE(rig.sim.callsOf(QStringLiteral("Balance")),
                 (QList<QStringList>{{QStringLiteral("Balance")}}));
        // terminalCalls leaves Balance out of its count: one such call was recorded just above,
        // yet the number is 0.
        QCOMPARE(rig.terminalCalls(), 0);
        QCOMPARE(rig.screenStates, (QList<bool>{false, true}));
        QVERIFY(f.payments().isEmpty());
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    void saldoOfAFamilyWithoutItsDriver_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("message");
        QTest::newRow("no terminal") << int(bttNone) << QString();
        QTest::newRow("Babs has no balance request") << int(bttBabsPaylink) << QString();
        QTest::newRow("Point without its driver") << int(bttPoint) << QString();
    }
    void saldoOfAFamilyWithoutItsDriver()
    {
        QFETCH(int, family);
        QFETCH(QString, message);
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(10000);
        // Both driver pointers are null, so the family number is what tells the rows apart. An
        // empty message means that the click must pass without a prompt and without following a
        // null pointer.
        CardTender tender(CardTerminals{TBankTerminalType(family), nullptr, nullptr}, f.sale.prompter,
                          f.sale.numbers, CardTenderLimits{}, {});
        f.cardBalance = &tender;
        f.make();
        if (!message.isEmpty())
            f.sale.prompter.expectMessage(message);
        f.view.script = [&] { f.screen->runShown([&] { f.screen->btnSaldoClick(); }); };
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
        QCOMPARE(f.sale.prompter.problems(), QString());
    }
};

// Q_OBJECT is used in a .cpp here, so the .moc include below is needed for the test to link.
LUMORA_TEST_MAIN(TestCardBalanceWindow)
#include "tst_cardbalancewindow.moc"
