/*
 * Tests the window that stands open while a card transaction runs. The terminal family set on it
 * decides the logo, whether the manual card button is offered and which actions are accepted.
 * Questions and messages go to a ScriptedPrompter, whose expectations are set before the action
 * that triggers them, and problems() is compared with an empty string afterwards. The owner is a
 * plain QObject in these tests, so the window has no terminal driver behind it.
 */
#include "devices/terminals/BankterminalTransaction.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "WindowShown.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestBankterminalTransaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logoAndManualButtonOfTheFamily_data();
    void logoAndManualButtonOfTheFamily();
    void altF4KeepsTheWindowOpen();
    void ctrlF4ClosesOnlyOnYes_data();
    void ctrlF4ClosesOnlyOnYes();
    void manualCardDataOutsideDotNetIsRefused();
    void cancelNeedsTheFamilysDriver();
    void showingPutsTheStartupMessageOnce();
};

void TestBankterminalTransaction::logoAndManualButtonOfTheFamily_data()
{
    // The family is carried as an int and cast back to the enum in the test. Only the two BAXI
    // .NET rows expect the manual card button.
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("manualButton");
    QTest::newRow("BoPos") << int(bttBopos) << QStringLiteral("steria_logo") << false;
    QTest::newRow("Point") << int(bttPoint) << QStringLiteral("point_logo") << false;
    QTest::newRow("Babs") << int(bttBabsPaylink) << QStringLiteral("babs_paylink_logo") << false;
    QTest::newRow("BAXI") << int(bttBaxi) << QStringLiteral("nets_logo") << false;
    QTest::newRow("BAXI .NET") << int(bttBaxiDotNet) << QStringLiteral("nets_logo") << true;
    QTest::newRow("BAXI .NET 1.13") << int(bttBaxiDotNet_1_13) << QStringLiteral("nets_logo") << true;
    QTest::newRow("Verifone") << int(bttVerifone) << QStringLiteral("verifone_logo") << false;
    QTest::newRow("none") << int(bttNone) << QString() << false;
}

void TestBankterminalTransaction::logoAndManualButtonOfTheFamily()
{
    QFETCH(int, family);
    QFETCH(QString, logo);
    QFETCH(bool, manualButton);
    QObject owner;
    ScriptedPrompter prompter;
    TfrmBankterminalTransaction window(&owner, prompter);
    // A new window starts as BoPos, before a family has been set.
    QCOMPARE(window.BankTerminalType(), bttBopos);
    window.SetBankTerminalType(TBankTerminalType(family));
    QCOMPARE(window.LogoName(), logo);
    // The window is not shown here, so isVisible() would be false for each family. isVisibleTo()
    // answers whether the button would appear together with its window. Offering the button is
    // separate from enabling it, which the next check finds still off.
    QCOMPARE(window.btnManualCardData->isVisibleTo(&window), manualButton);
    QVERIFY(!window.EnableManualCardData());
}

void TestBankterminalTransaction::altF4KeepsTheWindowOpen()
{
    QObject owner;
    ScriptedPrompter prompter;
    TfrmBankterminalTransaction window(&owner, prompter);
    window.show();
    // The key event is sent straight to the window, so this tests the window's own key handling
    // and not the desktop's shortcut.
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(window.isVisible());
    QCOMPARE(prompter.problems(), QString());
}

void TestBankterminalTransaction::ctrlF4ClosesOnlyOnYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestBankterminalTransaction::ctrlF4ClosesOnlyOnYes()
{
    QFETCH(bool, yes);
    QObject owner;
    ScriptedPrompter prompter;
    // The second argument is the scripted answer: true must close the window with mrCancel, false
    // must leave it visible.
    prompter.expectQuestion(QStringLiteral("Vil du virkelig lukke dette vinduet manuelt?"), yes);
    TfrmBankterminalTransaction window(&owner, prompter);
    window.show();
    QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(window.isVisible(), !yes);
    if (yes)
        QCOMPARE(window.result(), int(mrCancel));
    QCOMPARE(prompter.problems(), QString());
}

void TestBankterminalTransaction::manualCardDataOutsideDotNetIsRefused()
{
    QObject owner;
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Ikke støttet på denne type betalingsterminal"));
    TfrmBankterminalTransaction window(&owner, prompter);
    window.SetBankTerminalType(bttBaxi);
    // A click() on a disabled button does nothing, so manual entry is switched on first. The
    // handler then has to refuse by family, since bttBaxi is not one of the .NET kinds.
    window.SetEnableManualCardData(true);
    window.btnManualCardData->click();
    QCOMPARE(prompter.problems(), QString());
}

void TestBankterminalTransaction::cancelNeedsTheFamilysDriver()
{
    QObject owner;
    ScriptedPrompter prompter;
    prompter.expectMessage(
        QStringLiteral("Klassen TfrmBankterminalTransaction må eies av en THardware klasse"));
    TfrmBankterminalTransaction window(&owner, prompter);
    window.SetBankTerminalType(bttBaxi);
    window.show();
    window.CancelBtn->click();
    QVERIFY(window.isVisible()); // the error ends the handler only
    QCOMPARE(prompter.problems(), QString());
}

void TestBankterminalTransaction::showingPutsTheStartupMessageOnce()
{
    QObject owner;
    ScriptedPrompter prompter;
    TfrmBankterminalTransaction window(&owner, prompter);
    window.StartupMessage = QStringLiteral("Følg instruksjonene på terminalen");
    // Leftover text from an earlier transaction, which showing the window must clear.
    window.lblInfo2->setText(QStringLiteral("gammel"));
    QString shown;
    // Has to be arranged before exec(), which blocks until closeWith ends the window. The label is
    // copied while the window is up.
    whenShown(window, [&] {
        shown = window.lblInfo->text();
        window.closeWith(mrCancel);
    });
    window.exec();
    QCOMPARE(shown, QStringLiteral("Følg instruksjonene på terminalen"));
    QCOMPARE(window.lblInfo2->text(), QString());
    QVERIFY(window.StartupMessage.isEmpty());
    // The first showing used up StartupMessage, so the second one must fall back to the standard
    // waiting text.
    whenShown(window, [&] {
        shown = window.lblInfo->text();
        window.closeWith(mrCancel);
    });
    window.exec();
    QCOMPARE(shown, QStringLiteral("Vent til transaksjonen er ferdig..."));
}

LUMORA_TEST_MAIN(TestBankterminalTransaction)
#include "tst_bankterminaltransaction.moc"
