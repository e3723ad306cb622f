/*
 * Runs the command buttons and the browser entry against small doubles that record what was
 * opened, started or shown. A test writes keys into an ini document, calls Execute with a button
 * number or triggers the browser entry, and then reads the doubles. Execute(2) works on the keys
 * Cmd2 and Cmd2Signout in the section Cmd, while WebBrowser/Type decides between the embedded
 * engine and the system browser. The fixture passes the same ini, settings, browser and login to
 * both the runner and the browser entry, so a change to one of them reaches both.
 */
#include "frame/actions/BrowserEntries.h"
#include "frame/actions/CommandButtons.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

namespace {

// The values carry blanks on purpose: the addresses expected further down contain 120 and 2
// without them, so the code under test has to trim what it reads. Other columns give an invalid
// QVariant.
class Settings final : public ISettingsRow
{
public:
    QVariant Value(const QString& column) const override
    {
        if (column == QLatin1String("IN_AVDNR"))
            return QStringLiteral(" 120 ");
        if (column == QLatin1String("IN_KASSENR"))
            return QStringLiteral("2  ");
        return {};
    }
};

class Browser final : public IBrowserHost
{
public:
    bool EmbeddedEngineStarted() const override { return engine; }
    void OpenEmbedded(const QString& address) override { opened << address; }
    void RunSystemBrowser() override { ++systemBrowser; }
    // Tests clear this to play a browser type that asks for the embedded engine while the engine
    // has not started.
    bool engine = true;
    QStringList opened;
    int systemBrowser = 0;
};

class Login final : public IWebLogin
{
public:
    bool LoginActionEnabled() const override { return true; }
    void RunLoginAction() override { ++logins; }
    QString Token() override { return token; }
    // Login state follows from the token alone, so a fixture left as it is means nobody is logged
    // in.
    bool LoggedIn() const override { return !token.isEmpty(); }
    std::optional<QString> InternalCustomerId() override { return customerId; }
    QString token;
    std::optional<QString> customerId;
    int logins = 0;
};

class Launcher final : public IProgramLauncher
{
public:
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        // The bar between the parts makes argument boundaries visible, so a wrongly split command
        // line gives a different string. The call is recorded before the result is returned, so a
        // failed start leaves an entry too.
        started << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
        return startWorks;
    }
    bool OpenAddress(const QString& address) override
    {
        addresses << address;
        return true;
    }
    void ToggleDesktop() override { ++desktop; }
    QStringList started;
    QStringList addresses;
    int desktop = 0;
    bool startWorks = true;
};

} // namespace

class TestCommandButtons : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are built in the order they are declared. The text log needs the folder's path,
        // and the browser entry and the runner take the objects above them, so these two have to
        // stay last.
        QTemporaryDir folder;
        TextLog textLog{folder.path()};
        IniDocument ini;
        Settings settings;
        Browser browser;
        Login login;
        Launcher launcher;
        IntranetEntry intranet{ini, settings, browser, login, textLog};
        CommandButtonRunner runner{ini, settings, browser, login, intranet, launcher};
    };

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("browserType");
        QTest::addColumn<int>("kind");
        // The kind depends on the command text and the browser type together: a web address with
        // type 1 is an embedded page, with type 0 a plain address. The upper-case HTTP row shows
        // that the scheme is recognised whatever its case.
        QTest::newRow("empty") << "" << 1 << int(CommandKind::Nothing);
        QTest::newRow("https embedded")
            << "https://intra.example/{token}" << 1 << int(CommandKind::EmbeddedPage);
        QTest::newRow("http system browser") << "HTTP://intra.example" << 0 << int(CommandKind::Address);
        QTest::newRow("desktop") << "desktop" << 1 << int(CommandKind::Desktop);
        QTest::newRow("program") << "notepad.exe" << 1 << int(CommandKind::Program);
    }
    void kinds()
    {
        QFETCH(QString, command);
        QFETCH(int, browserType);
        QFETCH(int, kind);
        QCOMPARE(int(CommandButtonRunner::KindOf(command, browserType)), kind);
    }

    void nobodyLoggedInOpensTheSignoutAddress_data()
    {
        QTest::addColumn<QString>("signout");
        QTest::addColumn<QString>("opened");
        // With a sign-out address present and no token, that address replaces the button's own,
        // and its placeholder is filled: {departmentId} becomes 120 from IN_AVDNR.
        QTest::newRow("sign-out address") << "https://intra.example/out/{departmentId}"
                                          << "https://intra.example/out/120";
        // Without a sign-out address the button's own one is used: {departmentId} gives 120,
        // {posNumber} gives 2 from IN_KASSENR, and the missing token leaves nothing after "t=".
        QTest::newRow("none") << ""
                              << "https://intra.example/120/2?t=";
    }
    void nobodyLoggedInOpensTheSignoutAddress()
    {
        QFETCH(QString, signout);
        QFETCH(QString, opened);
        Fixture f;
        f.ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("Type"), QStringLiteral("1"));
        f.ini.WriteString(QStringLiteral("Cmd"), QStringLiteral("Cmd2"),
                          QStringLiteral("https://intra.example/{departmentId}/{posNumber}?t={token}"));
        // Written for both rows, so the second row tests a key that is present but empty, not an
        // absent one.
        f.ini.WriteString(QStringLiteral("Cmd"), QStringLiteral("Cmd2Signout"), signout);
        f.runner.Execute(2);
        QCOMPARE(f.browser.opened, QStringList{opened});
    }

    void programRunsWithItsArgumentsWithoutAShell()
    {
        Fixture f;
        // The quotes hold a program path with a blank together, and the rest splits at blanks. The
        // semicolon stays part of the argument "120;" and what follows it becomes further
        // arguments, since no shell interprets the line.
        f.ini.WriteString(QStringLiteral("Cmd"), QStringLiteral("Cmd1"),
                          QStringLiteral("\"/opt/lager app/lager\" --avd 120; rm -rf /"));
        f.runner.Execute(1);
        QCOMPARE(f.launcher.started, QStringList{QStringLiteral("/opt/lager app/lager|--avd|120;|rm|-rf|/")});
    }

    void programThatDoesNotStartIsTold()
    {
        Fixture f;
        // StartProgram then returns false, which the runner has to turn into an exception so that
        // the user learns of it.
        f.launcher.startWorks = false;
        f.ini.WriteString(QStringLiteral("Cmd"), QStringLiteral("Cmd1"), QStringLiteral("notepad.exe"));
        QVERIFY_THROWS_EXCEPTION(Exception, f.runner.Execute(1));
    }

    void desktopCommandShowsTheDesktop()
    {
        Fixture f;
        f.ini.WriteString(QStringLiteral("Cmd"), QStringLiteral("Cmd4"), QStringLiteral("desktop"));
        f.runner.Execute(4);
        QCOMPARE(f.launcher.desktop, 1);
        // The word desktop must not also be taken as a program name, which would leave an entry
        // here.
        QVERIFY(f.launcher.started.isEmpty());
    }

    void internalCustomerIdOnlyWhenTheBackOfficeAnswers()
    {
        Settings settings;
        // Without a customer id the placeholder stays in the text as written, while {token} in the
        // same address is still replaced.
        QCOMPARE(FillAddressPlaceholders(QStringLiteral("x/{internalCustomerId}/{token}"), settings,
                                         QStringLiteral("abc"), std::nullopt),
                 QStringLiteral("x/{internalCustomerId}/abc"));
        QCOMPARE(FillAddressPlaceholders(QStringLiteral("x/{internalCustomerId}"), settings, QString(),
                                         QStringLiteral("77")),
                 QStringLiteral("x/77"));
    }

    void positionsDefaultToTheDesignedPlace()
    {
        IniDocument ini;
        // A caption alone says nothing about the place, so the button keeps the designed point
        // (40, 500).
        ini.WriteString(QStringLiteral("Cmd"), QStringLiteral("Cmd2Caption"), QStringLiteral("Lager"));
        QCOMPARE(CommandButton::Position(ini, 2, QPoint(40, 500)), QPoint(40, 500));
        // Each coordinate falls back on its own: a top position of 20 replaces the y value 500,
        // while x keeps the designed 40.
        ini.WriteInteger(QStringLiteral("Cmd"), QStringLiteral("Cmd2TopPos"), 20);
        QCOMPARE(CommandButton::Position(ini, 2, QPoint(40, 500)), QPoint(40, 20));
    }

    void intranetWithoutEngineIsRefused()
    {
        Fixture f;
        f.ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("Type"), QStringLiteral("1"));
        f.browser.engine = false;
        QVERIFY_THROWS_EXCEPTION(Exception, f.intranet.actiWebBrowserExecute());
        // The refusal has to come before the address is handed over, so nothing may have been
        // opened.
        QVERIFY(f.browser.opened.isEmpty());
    }

    void intranetAddressCarriesTheToken()
    {
        Fixture f;
        f.ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("Type"), QStringLiteral("1"));
        f.ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("StartURL"),
                          QStringLiteral("https://intra.example/?t={token}"));
        f.intranet.actiWebBrowserExecute();
        // Without a login the browser entry fills {token} with INVALID_TOKEN, unlike a command
        // button, which leaves the place empty.
        QCOMPARE(f.browser.opened, QStringList{QStringLiteral("https://intra.example/?t=INVALID_TOKEN")});
    }

    void intranetLoginRequirementWithoutTokenStops()
    {
        Fixture f;
        f.ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("Type"), QStringLiteral("1"));
        // With this requirement set and no token, the entry runs the login action once and stops.
        // The double's login action sets no token, so no page follows.
        f.ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("LoginRequirement"),
                          QStringLiteral("1"));
        f.intranet.actiWebBrowserExecute();
        QCOMPARE(f.login.logins, 1);
        QVERIFY(f.browser.opened.isEmpty());
    }

    void otherBrowserTypeUsesTheSystemBrowser()
    {
        Fixture f;
        // No browser type is written here, so this also covers the default: the system browser
        // runs and the embedded engine is not needed.
        f.intranet.actiWebBrowserExecute();
        QCOMPARE(f.browser.systemBrowser, 1);
    }
};

// The test class is defined in this source file, so the moc output for its Q_OBJECT has to be
// included after it.
LUMORA_GUILESS_TEST_MAIN(TestCommandButtons)
#include "tst_commandbuttons.moc"
