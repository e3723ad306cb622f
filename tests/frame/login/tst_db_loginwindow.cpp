/*
 * Simulated keys and clicks drive the login window and the current-user frame against a shop
 * database that lives for the whole run and a set of fakes rebuilt for each test. Login() blocks
 * while the window is open, so a test first gives ModalDriver a callback that plays the user, then
 * opens the window, and checks the result and the shared identity once it has closed. Settings go
 * into the ini file before the window is built. Whatever outlives a test, namely the employee rows
 * and the global keyboard lock, is put back before the next one.
 */
#include "frame/config/IniFile.h"
#include "frame/data/Logg.h"
#include "frame/login/CurrentUser.h"
#include "frame/login/Identity.h"
#include "frame/login/LocalKeyboard.h"
#include "frame/login/Login.h"
#include "frame/ui/TastaturFull.h"
#include "support/HangGuard.h"
#include "support/LoginFakes.h"
#include "support/LoginShop.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedAuthenticator.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Searches all descendants by object name and widget type. A miss aborts the whole run through
// qFatal, so callers can use the result without a null check.
template <class Widget> Widget* child(QWidget* window, const char* name)
{
    auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

} // namespace

// The login window and the current-user frame, driven offscreen through their controls.
class TestLoginWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoginShop> shop;
    // The on-screen keyboard is given this object's address in initTestCase(), so it is a member
    // and stays alive for all tests.
    SeededKeyboardLayouts layouts;

    // Member order matters: the ini path is built from the folder, and the cache and the identity
    // are built from the clock, so those must be constructed first and destroyed last.
    struct World
    {
        QTemporaryDir folder;
        IniFile ini{folder.filePath(QStringLiteral("LumoraPOS.ini"))};
        ManualClock clock;
        ScriptedPrompter prompter;
        TIdentityCache cache{clock};
        TIdentityItem identity{clock};
        MapCardLookup cards;
        FakeApi api;
        ScriptedAuthenticator backOffice;
        FakeScanner scanner;
        // Created in init() and not here, because it needs the shop's database connection.
        // services() dereferences it, so it must be set before that call.
        std::unique_ptr<TLogg> journal;
    };
    std::unique_ptr<World> world;

    // Bundles the current world for one window. The braces fill the fields by position, so the
    // order must match LoginServices. Without backOffice, the api and authenticator fields keep
    // their defaults.
    LoginServices services(bool backOffice = false, bool disableManualLogin = false)
    {
        LoginServices result{world->clock,    world->prompter, world->ini,      shop->connection(),
                             world->identity, world->cache,    *world->journal, world->cards};
        if (backOffice) {
            result.api = &world->api;
            result.authenticator = &world->backOffice;
        }
        result.scanner = &world->scanner;
        result.DisableManualLogin = disableManualLogin;
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        shop = std::make_unique<LoginShop>();
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
    }

    // Qt Test runs this before each test. The two employees cover a purely numeric id and one with
    // letters, which the upper-casing check needs.
    void init()
    {
        shop->clear();
        shop->addEmployee(QStringLiteral("11"), QStringLiteral("Kari Nordmann"), 2);
        shop->addEmployee(QStringLiteral("AB1"), QStringLiteral("Bokstav Ansatt"), 1);
        world = std::make_unique<World>();
        world->journal = std::make_unique<TLogg>(shop->connection());
        // The lock is static state, so a test that stopped while typing was locked would otherwise
        // affect the next one.
        LocalKeyboard::setEnabled(true);
    }

    void cleanup()
    {
        // Fails the test when the prompter has recorded a problem with the messages it was told to
        // expect.
        QCOMPARE(world->prompter.problems(), QString());
        world.reset();
    }

    void localLogin()
    {
        TfrmLogin window(services());
        QCOMPARE(window.windowTitle(), QStringLiteral("Innlogging"));
        // A failing QVERIFY inside the lambda returns from the lambda and not from the test. This
        // flag is set on its last line, so it proves that the callback ran to its end.
        bool checked = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            QVERIFY(!child<QLineEdit>(shown, "mePassword")->isVisible());
            QVERIFY(!child<QLabel>(shown, "lblPassword")->isVisible());
            QVERIFY(!child<QLineEdit>(shown, "meDepartmentId")->isVisible());
            QVERIFY(!child<QGroupBox>(shown, "gbAuthenticateUserThroughApiFailover")->isVisible());
            QVERIFY(child<TfraTastaturFull>(shown, "fraTastatur")->isVisible());
            auto* ok = child<QPushButton>(shown, "OKBtn");
            QVERIFY(!ok->isEnabled());
            auto* number = child<QLineEdit>(shown, "meAn_Id");
            // Asks the window which child holds its focus, which does not depend on the window
            // being active on the desktop.
            QCOMPARE(shown->focusWidget(), number);
            // Local login upper-cases what is typed: "ab1" becomes "AB1", the id of the second
            // employee.
            QTest::keyClicks(number, QStringLiteral("ab1"));
            QCOMPARE(number->text(), QStringLiteral("AB1"));
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
            checked = true;
        });
        QVERIFY(window.Login(0, QString()));
        QVERIFY(checked);
        QCOMPARE(window.CurrentAn_Id(), QStringLiteral("AB1"));
        QCOMPARE(world->identity.An_Navn(), QStringLiteral("Bokstav Ansatt"));
    }

    void enterInTheNumberFieldLogsIn()
    {
        TfrmLogin window(services());
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* number = child<QLineEdit>(shown, "meAn_Id");
            QTest::keyClicks(number, QStringLiteral("11"));
            // Return alone submits here, as there is no password to fill in and OK is never
            // clicked.
            QTest::keyClick(number, Qt::Key_Return);
        });
        QVERIFY(window.Login(0, QString()));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
    }

    void onScreenKeyboardTypesIntoTheNumberField()
    {
        TfrmLogin window(services());
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* keyboard = child<TfraTastaturFull>(shown, "fraTastatur");
            QPushButton* key = nullptr;
            for (QPushButton* candidate : keyboard->findChildren<QPushButton*>()) {
                // The search also finds hidden keys, so a key must be visible as well as labelled
                // "1" to be clicked.
                if (candidate->text() == QStringLiteral("1") && candidate->isVisible())
                    key = candidate;
            }
            QVERIFY(key);
            QTest::mouseClick(key, Qt::LeftButton);
            QTest::mouseClick(key, Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(shown, "meAn_Id")->text(), QStringLiteral("11"));
            QTest::mouseClick(child<QPushButton>(shown, "OKBtn"), Qt::LeftButton);
        });
        QVERIFY(window.Login(0, QString()));
    }

    void refusalEmptiesTheFieldsAndKeepsTheWindowOpen()
    {
        TfrmLogin window(services());
        // No employee has number 99, so the refusal message is announced up front.
        world->prompter.expectMessage(QStringLiteral("Ugyldig brukerkode"));
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* number = child<QLineEdit>(shown, "meAn_Id");
            QTest::keyClicks(number, QStringLiteral("99"));
            QTest::mouseClick(child<QPushButton>(shown, "OKBtn"), Qt::LeftButton);
            // The click is handled before mouseClick returns, so the refusal is already over here.
            // Cancel then ends the modal loop and makes Login() return false.
            QVERIFY(shown->isVisible());
            QVERIFY(number->text().isEmpty());
            QTest::mouseClick(child<QPushButton>(shown, "CancelBtn"), Qt::LeftButton);
        });
        QVERIFY(!window.Login(0, QString()));
        QVERIFY(!world->identity.IsLoggedIn());
    }

    void backOfficeLogin()
    {
        // Maps the back-office name "kari" to employee "11". The test types the name, yet the
        // identity ends up with the number.
        world->backOffice.addUser(QStringLiteral("kari"), QStringLiteral("Pw1"), QStringLiteral("11"));
        world->ini.WriteString(QStringLiteral("General"), QStringLiteral("AuthenticateUserThroughApi"),
                               QStringLiteral("1"));
        TfrmLogin window(services(true));
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* number = child<QLineEdit>(shown, "meAn_Id");
            auto* password = child<QLineEdit>(shown, "mePassword");
            auto* ok = child<QPushButton>(shown, "OKBtn");
            QVERIFY(password->isVisible());
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            QTest::keyClicks(number, QStringLiteral("kari"));
            // With a back-office login the text keeps its case, unlike the local employee number.
            QCOMPARE(number->text(), QStringLiteral("kari"));
            // A name alone is not enough: OK stays disabled until the password is filled in, and
            // Return moves the focus there instead of submitting.
            QVERIFY(!ok->isEnabled());
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE(shown->focusWidget(), password);
            QTest::keyClicks(password, QStringLiteral("Pw1"));
            QVERIFY(ok->isEnabled());
            // Tab in the password field submits, so no click on OK follows.
            QTest::keyClick(password, Qt::Key_Tab);
        });
        QVERIFY(window.Login(0, QString()));
        QCOMPARE(world->backOffice.asked, QStringList{QStringLiteral("kari")});
        QCOMPARE(window.Token(), QStringLiteral("token-kari-1"));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
    }

    void failoverShowsTheNotice()
    {
        world->ini.WriteString(QStringLiteral("General"), QStringLiteral("AuthenticateUserThroughApi"),
                               QStringLiteral("1"));
        world->ini.WriteString(QStringLiteral("General"),
                               QStringLiteral("AuthenticateUserThroughApiFailover"), QStringLiteral("1"));
        // The back office is configured but out of reach, and no user was added to it. The login
        // with 11 can therefore succeed only through the local employee row.
        world->api.available = false;
        TfrmLogin window(services(true));
        ModalDriver::onNextModal([&](QWidget* shown) {
            QVERIFY(child<QGroupBox>(shown, "gbAuthenticateUserThroughApiFailover")->isVisible());
            QVERIFY(!child<QLineEdit>(shown, "mePassword")->isVisible());
            QTest::keyClicks(child<QLineEdit>(shown, "meAn_Id"), QStringLiteral("11"));
            QTest::mouseClick(child<QPushButton>(shown, "OKBtn"), Qt::LeftButton);
        });
        QVERIFY(window.Login(0, QString()));
        QVERIFY(world->identity.AuthenticateUserThroughApiFailoverActivated());
    }

    void lockedKeyboardSwallowsTypingButTakesACard()
    {
        world->cards.cards.insert(QStringLiteral("CARD7"), QStringLiteral("11"));
        TfrmLogin window(services(false, true));
        window.SetDisplayEnableKeyboardButton(true);
        ModalDriver::onNextModal([&](QWidget* shown) {
            // The lock may not be in place yet when the callback starts, so this keeps processing
            // events until it is or the time limit runs out.
            QTRY_VERIFY_WITH_TIMEOUT(!LocalKeyboard::enabled(), HangGuardMs);
            auto* number = child<QLineEdit>(shown, "meAn_Id");
            QTest::keyClicks(number, QStringLiteral("11"));
            QVERIFY(number->text().isEmpty());
            QVERIFY(!child<TfraTastaturFull>(shown, "fraTastatur")->isVisible());
            QVERIFY(child<QPushButton>(shown, "btnShowKeyboard")->isVisible());
            // The scanner does not go through the keyboard, so the card still works: CARD7 maps to
            // employee 11 and the login completes without OK.
            world->scanner.scan(QStringLiteral("CARD7"));
        });
        QVERIFY(window.Login(0, QString()));
        QCOMPARE(world->identity.An_Id(), QStringLiteral("11"));
        // The lock applies to the whole process, so closing the window has to release it.
        QVERIFY(LocalKeyboard::enabled());
    }

    void keyboardButtonUnlocksTyping()
    {
        TfrmLogin window(services(false, true));
        window.SetDisplayEnableKeyboardButton(true);
        ModalDriver::onNextModal([&](QWidget* shown) {
            QTRY_VERIFY_WITH_TIMEOUT(!LocalKeyboard::enabled(), HangGuardMs);
            auto* button = child<QPushButton>(shown, "btnShowKeyboard");
            // Mouse clicks still get through while typing is locked, which is how the user can
            // lift the lock.
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!button->isVisible());
            QVERIFY(child<TfraTastaturFull>(shown, "fraTastatur")->isVisible());
            auto* number = child<QLineEdit>(shown, "meAn_Id");
            QTest::keyClicks(number, QStringLiteral("11"));
            QCOMPARE(number->text(), QStringLiteral("11"));
            QTest::mouseClick(child<QPushButton>(shown, "OKBtn"), Qt::LeftButton);
        });
        QVERIFY(window.Login(0, QString()));
    }

    void selfClosingTimerRunsWithTheSetting()
    {
        // Must be written before the window is built, as the timer is already running before
        // Login() is called.
        world->ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoTimeoutResultSeconds"),
                               QStringLiteral("30"));
        TfrmLogin window(services());
        auto* timer = window.findChild<QTimer*>(QStringLiteral("aTimer"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        ModalDriver::onNextModal([&](QWidget* shown) {
            // Moves the manual clock to 31 seconds, one past the limit of 30, without any real
            // waiting.
            world->clock.advanceSecs(31);
            // Triggers the tick by name instead of waiting up to a second for it. The call is
            // direct within one thread, so the window is already closed on the next line.
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
            QVERIFY(!shown->isVisible());
        });
        QVERIFY(!window.Login(0, QString()));
        QVERIFY(window.AutoTimeoutFired());
        QVERIFY(!timer->isActive());
    }

    void currentUserFrameFollowsTheLogin()
    {
        TfraCurrentUser frame;
        frame.SetCurrentIdentityItem(&world->identity);
        // The frame gets a factory rather than a window, so services() is evaluated anew whenever
        // a window is requested.
        frame.SetLoginWindowFactory(
            [this](QWidget* owner) { return std::make_unique<TfrmLogin>(services(), owner); });
        frame.Initialize();
        frame.show();
        auto* button = child<QPushButton>(&frame, "btnLoginAndLogout");
        QCOMPARE(button->text(), QStringLiteral("Logg inn"));
        QVERIFY(!frame.IsLoggedIn());

        ModalDriver::onNextModal([&](QWidget* shown) {
            QTest::keyClicks(child<QLineEdit>(shown, "meAn_Id"), QStringLiteral("11"));
            QTest::mouseClick(child<QPushButton>(shown, "OKBtn"), Qt::LeftButton);
        });
        // This click returns after the modal login has ended, so the labels can be checked
        // straight away.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(frame.IsLoggedIn());
        QCOMPARE(child<QLabel>(&frame, "lblUserId")->text(), QStringLiteral("11"));
        QCOMPARE(child<QLabel>(&frame, "lblUserName")->text(), QStringLiteral("Kari Nordmann"));
        QCOMPARE(button->text(), QStringLiteral("Logg ut"));
        // The window had the frame as its owner, so it would still be found here if it had not
        // been destroyed after use.
        QVERIFY(frame.findChildren<TfrmLogin*>().isEmpty());

        // Logging in again proposes the logged-in employee, who is checked without the window.
        frame.actiLogin->trigger();
        // One event comes from the window and the second from the action, for which no modal
        // callback was armed.
        QCOMPARE(shop->loginEvents().size(), 2);

        // While someone is logged in, the same button logs out and empties the labels.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!world->identity.IsLoggedIn());
        QVERIFY(child<QLabel>(&frame, "lblUserId")->text().isEmpty());
        QCOMPARE(button->text(), QStringLiteral("Logg inn"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, and
// it must come after the class.
LUMORA_TEST_MAIN(TestLoginWindow)
#include "tst_db_loginwindow.moc"
