/*
 * Checks how ini settings decide whether each main window action is visible and enabled, and what
 * caption it has. iniWith turns a short text into an IniDocument, ActionSwitches::Read derives the
 * states from it, and the tests look actions up by name. Stock count mode is then applied on top
 * of states already read and taken off again. The last tests cover the window sizes at which
 * FunctionGroupLayout shows the balance button or moves a row to the second page.
 */
#include "frame/actions/ActionSwitches.h"
#include "frame/config/IniDocument.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

class TestActionSwitches : public QObject
{
    Q_OBJECT

    static IniDocument iniWith(const QString& settings)
    {
        // "CEDevice/Enabled=1;CEDevice/TerminalButtonVisible=0" becomes two writes to section
        // CEDevice. An empty text is skipped entirely and gives an ini without settings, which is
        // how the rows for defaults work.
        IniDocument ini;
        for (const QString& setting : settings.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = setting.split(QLatin1Char('='));
            // Each setting needs both a slash and an equals sign, as at() requires the index to
            // exist. A value can't contain a semicolon, and anything after a second equals sign is
            // dropped.
            const QStringList key = parts.at(0).split(QLatin1Char('/'));
            ini.WriteString(key.at(0), key.at(1), parts.at(1));
        }
        return ini;
    }

private Q_SLOTS:
    void switches_data()
    {
        QTest::addColumn<QString>("settings"); // section/key=value;...
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        // Visible and enabled are independent. A sale that is switched off stays visible but
        // disabled, while a balance without a terminal is hidden yet still enabled.
        QTest::newRow("sale by default") << ""
                                         << "actiEkspedere" << true << true;
        QTest::newRow("sale switched off") << "General/EnableSale=0"
                                           << "actiEkspedere" << true << false;
        QTest::newRow("mail off by default") << ""
                                             << "actiMail" << true << false;
        QTest::newRow("backup on") << "General/EnableBackup=1"
                                   << "actiBackup" << true << true;
        QTest::newRow("balance needs a terminal") << ""
                                                  << "actiBalance" << false << true;
        QTest::newRow("balance with a terminal") << "General/BankTerminalIsActive=1"
                                                 << "actiBalance" << true << true;
        QTest::newRow("terminal functions") << "General/BankTerminalIsActive=1"
                                            << "actiBankTerminalFunksjoner" << true << true;
        QTest::newRow("time clock") << "TimeLog/Enabled=1"
                                    << "actiTimereg" << true << true;
        // The approval action has no key of its own in this row: the time clock setting alone
        // makes it visible.
        QTest::newRow("hours approval follows the time clock") << "TimeLog/Enabled=1"
                                                               << "actiTimeGodkjenning" << true << true;
        QTest::newRow("time clock hidden") << ""
                                           << "actiTimeGodkjenning" << false << true;
        // The button key can't show the action without the device. With the device on, the button
        // is shown when its key is absent and hidden when the key is 0.
        QTest::newRow("handheld needs the device") << "CEDevice/TerminalButtonVisible=1"
                                                   << "actiHaandTerminal" << false << true;
        QTest::newRow("handheld with the device") << "CEDevice/Enabled=1"
                                                  << "actiHaandTerminal" << true << true;
        QTest::newRow("handheld button hidden") << "CEDevice/Enabled=1;CEDevice/TerminalButtonVisible=0"
                                                << "actiHaandTerminal" << false << true;
        // The setting is read as a number, not as a plain 0 or 1 flag: 2 also turns goods receipt
        // on.
        QTest::newRow("goods receipt by number") << "General/EnableProductDelivery=2"
                                                 << "actiVaremottak" << true << true;
        QTest::newRow("goods receipt 0") << "General/EnableProductDelivery=0"
                                         << "actiVaremottak" << false << true;
        QTest::newRow("complaints") << "General/EnableComplaints=1"
                                    << "actiReklamasjon" << true << true;
        QTest::newRow("show order") << "General/EnableShowOrder=1"
                                    << "actiShowOrder" << true << true;
        QTest::newRow("loyalty club") << "Oculos/Enabled=1"
                                      << "actiKundeklubb" << true << true;
        QTest::newRow("cash withdrawal") << "General/EnableCashWithdrawal=1"
                                         << "actiKasseUttak" << true << true;
        QTest::newRow("orders") << "General/LumoraInternetOrderDelivery=1"
                                << "actiLumoraOrdre" << true << true;
        QTest::newRow("quotes") << "General/EnableQuotation=1"
                                << "actiTilbud" << true << true;
        // The caption decides, not the command. Cmd1 without a caption is both hidden and
        // disabled, while a caption with no command is enough to show and enable actiCmd3.
        QTest::newRow("command without caption") << "Cmd/Cmd1=notepad"
                                                 << "actiCmd" << false << false;
        QTest::newRow("command with caption") << "Cmd/Cmd3Caption=Lager"
                                              << "actiCmd3" << true << true;
    }
    void switches()
    {
        QFETCH(QString, settings);
        QFETCH(QString, action);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        // The second argument is true throughout these rows; quotesNeedTheFiscalRules covers
        // false.
        const ActionStates states = ActionSwitches::Read(iniWith(settings), true);
        // Checked first because value() returns a default state for a missing key, so a misspelt
        // action name could otherwise pass unnoticed.
        QVERIFY(states.contains(action));
        QCOMPARE(states.value(action).visible, visible);
        QCOMPARE(states.value(action).enabled, enabled);
    }

    void quotesNeedTheFiscalRules()
    {
        // The ini is the same as in the "quotes" row, which expects the action to be visible. Only
        // the flag differs, so the flag alone must hide it.
        const ActionStates states =
            ActionSwitches::Read(iniWith(QStringLiteral("General/EnableQuotation=1")), false);
        QVERIFY(!states.value(QStringLiteral("actiTilbud")).visible);
    }

    void captionsFromTheIni()
    {
        const ActionStates states = ActionSwitches::Read(
            iniWith(QStringLiteral("WebBrowser/ButtonCaption=Kjedeportal;Cmd/Cmd2Caption=Lager")), true);
        // Captions come from the ini where one is set. actiEkspedere has no caption here and keeps
        // its built-in text, and an empty ini gives actiWebBrowser the text "Intranet".
        QCOMPARE(states.value(QStringLiteral("actiWebBrowser")).caption, QStringLiteral("Kjedeportal"));
        QCOMPARE(states.value(QStringLiteral("actiCmd2")).caption, QStringLiteral("Lager"));
        QCOMPARE(states.value(QStringLiteral("actiEkspedere")).caption, QStringLiteral("Ekspedere"));
        QCOMPARE(ActionSwitches::Read(IniDocument(), true).value(QStringLiteral("actiWebBrowser")).caption,
                 QStringLiteral("Intranet"));
    }

    void balanceTagAndButton_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("shown");
        // The limit lies between 630 and 631: a height of 630 is still too low. The third row
        // shows that a tall window doesn't help without a terminal.
        QTest::newRow("terminal, 631 high") << true << 631 << true;
        QTest::newRow("terminal, 630 high") << true << 630 << false;
        QTest::newRow("no terminal") << false << 1080 << false;
    }
    void balanceTagAndButton()
    {
        QFETCH(bool, terminal);
        QFETCH(int, height);
        QFETCH(bool, shown);
        // Without a terminal the settings text is empty, so the balance action is hidden by
        // default and the button must follow it.
        const ActionStates states = ActionSwitches::Read(
            iniWith(terminal ? QStringLiteral("General/BankTerminalIsActive=1") : QString()), true);
        QCOMPARE(
            FunctionGroupLayout::BalanceButtonVisible(states.value(QStringLiteral("actiBalance")), height),
            shown);
    }

    void stockCountModeAndBack()
    {
        // The two settings make the return from stock count mode meaningful. Sale is off, so
        // leaving the mode must not simply enable everything, and cash withdrawal is on, so it has
        // something to come back to.
        const IniDocument ini =
            iniWith(QStringLiteral("General/EnableCashWithdrawal=1;General/EnableSale=0"));
        ActionStates states = ActionSwitches::Read(ini, true);
        // The mode edits the states in place, so the second call below starts from what this one
        // left behind.
        ActionSwitches::ApplyInventoryControlMode(states, ini, true);
        QVERIFY(!states.value(QStringLiteral("actiEkspedere")).enabled);
        QVERIFY(!states.value(QStringLiteral("actiKasseoppgjor")).enabled);
        // Plain C strings are used because QVERIFY2 takes its message as one, so a failure names
        // the action that was still visible.
        for (const char* hidden : {"actiVaremottak", "actiKasseUttak", "actiHaandTerminal",
                                   "actiFindCustomer", "actiVarebestilling"})
            QVERIFY2(!states.value(QString::fromLatin1(hidden)).visible, hidden);
        // Leaving the mode takes the ini again to find the normal values. actiEkspedere stays
        // disabled because of EnableSale=0, and actiVaremottak stays hidden because no setting
        // turned it on.
        ActionSwitches::ApplyInventoryControlMode(states, ini, false);
        QVERIFY(!states.value(QStringLiteral("actiEkspedere")).enabled);
        QVERIFY(states.value(QStringLiteral("actiKasseoppgjor")).enabled);
        QVERIFY(states.value(QStringLiteral("actiKasseUttak")).visible);
        QVERIFY(states.value(QStringLiteral("actiFindCustomer")).visible);
        QVERIFY(!states.value(QStringLiteral("actiVaremottak")).visible);
    }

    void functionGroupPages_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("secondPage");
        // 1024 x 768 is the smallest size that keeps both rows on one page. The other rows are one
        // pixel short in one direction each, which shows that either shortfall is enough to move
        // the second row.
        QTest::newRow("1024 x 768") << QSize(1024, 768) << false;
        QTest::newRow("1023 wide") << QSize(1023, 768) << true;
        QTest::newRow("767 high") << QSize(1280, 767) << true;
    }
    void functionGroupPages()
    {
        QFETCH(QSize, window);
        QFETCH(bool, secondPage);
        QCOMPARE(FunctionGroupLayout::SecondRowOnSecondPage(window), secondPage);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestActionSwitches)
#include "tst_actionswitches.moc"
