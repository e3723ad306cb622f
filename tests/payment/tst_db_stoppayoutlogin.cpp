/*
 * Drives the login that guards the stopping of a payout, with a real login window on top of a test
 * shop and scripted prompts. A world object owns what the login needs, and surroundingsOf wires it
 * into the surroundings under test, with a hook that notes each sale opened. The test logs in
 * twice from the same proposed clerk: once ending with another employee, once cancelled.
 */
#include "frame/config/IniFile.h"
#include "frame/data/Logg.h"
#include "frame/login/Identity.h"
#include "frame/login/LocalKeyboard.h"
#include "frame/ui/TastaturFull.h"
#include "payment/StopPayoutWindows.h"
#include "support/LoginFakes.h"
#include "support/LoginShop.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The stop's login through the frame's login window.
class TestDbStopPayoutLogin : public QObject
{
    Q_OBJECT

    struct StopLoginWorld
    {
        // Members are built in this order and destroyed in reverse: clock must stand before cache
        // and identity, and shop before journal, because those are constructed from them.
        LoginShop shop;
        QTemporaryDir folder;
        IniFile ini{folder.filePath(QStringLiteral("LumoraPOS.ini"))};
        ManualClock clock;
        ScriptedPrompter prompter;
        TIdentityCache cache{clock};
        TIdentityItem identity{clock};
        MapCardLookup cards;
        TLogg journal{shop.connection()};
        SeededKeyboardLayouts layouts;
    };

    static StopPayoutWindowSurroundings surroundingsOf(StopLoginWorld& w, QStringList& sales)
    {
        // The hooks and the services lambda hold references to sales and w, so both must outlive
        // the returned surroundings.
        StopPayoutSales hooks{[] { return true; }, [] {},
                              [&sales](const StopEmployee& e, qint64 ubBtId, qint64 orId) {
                                  sales.append(QString("%1 %2 %3").arg(e.An_Id).arg(ubBtId).arg(orId));
                              }};
        return StopPayoutWindowSurroundings(
            [&w] {
                return LoginServices{w.clock,    w.prompter, w.ini,     w.shop.connection(),
                                     w.identity, w.cache,    w.journal, w.cards};
            },
            std::move(hooks), nullptr);
    }

private Q_SLOTS:
    void loginProposesTheEmployeeAndGivesTheOneWhoLoggedIn()
    {
        StopLoginWorld w;
        // This default is shared by the whole process and points into w, which is why the test
        // takes it back at the end, before w goes away.
        TfraTastaturFull::setDefaultServices(nullptr, &w.layouts);
        LocalKeyboard::setEnabled(true);
        w.shop.addEmployee("11", "Kari Nordmann", 2);
        w.shop.addEmployee("12", "Per Leder", 5);
        // The proposed clerk is tried first and has too low a level.
        w.prompter.expectMessage("Denne funksjonen krever et høyere tilgangsnivå")
            .expectMessage("Denne funksjonen krever et høyere tilgangsnivå");
        QStringList sales;
        StopPayoutWindowSurroundings surroundings = surroundingsOf(w, sales);
        // Must be set up before Login, which does not return until its modal window has closed.
        ModalDriver::onNextModal([](QWidget* shown) {
            auto* number = shown->findChild<QLineEdit*>("meAn_Id");
            QVERIFY(number);
            // Clears whatever the field holds, so that the number entered is exactly 12.
            number->clear();
            QTest::keyClicks(number, "12");
            QTest::mouseClick(shown->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        const auto employee = surroundings.Login(3, "11");
        QVERIFY(employee);
        QCOMPARE(employee->An_Id, QString("12"));
        QCOMPARE(employee->An_Navn, QString("Per Leder"));
        // The employee who logged in is passed on, not the proposed one: the hook notes 12, then
        // payout 900 and receipt 4567.
        surroundings.OpenSale(*employee, 900, 4567);
        QCOMPARE(sales, QStringList{"12 900 4567"});

        ModalDriver::onNextModal([](QWidget* shown) {
            QTest::mouseClick(shown->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        });
        // Clerk 11 has level 2 and 3 is asked for, so this call uses up the second expected
        // message before the window opens; cancelling it gives no employee.
        QVERIFY(!surroundings.Login(3, "11"));
        QCOMPARE(w.prompter.problems(), QString());
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }
};

LUMORA_TEST_MAIN(TestDbStopPayoutLogin)
#include "tst_db_stoppayoutlogin.moc"
