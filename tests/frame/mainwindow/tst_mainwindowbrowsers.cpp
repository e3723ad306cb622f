/*
 * Checks how the main window's browsers open addresses and how the order page opener builds them.
 * The fakes for the engine and its window write what they are asked to do into one shared journal,
 * in order, and the tests compare that journal with the expected lines. A test first fills the ini
 * document, then builds a MainWindowBrowsers over the fake engine, and where order pages matter
 * hands it to TStravikRetail::Create together with a fake login. Qt Test runs init() before each
 * test function and each data row, which matters because the fixture's members live on from one
 * test to the next.
 */
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/MainWindowBrowsers.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>
#include <QVariant>

namespace {

using Journal = QStringList;

// A login that can't be started and signs nobody in: its token is empty, so an address built with
// it carries no token.
class NoWebLogin final : public IWebLogin
{
public:
    bool LoginActionEnabled() const override { return false; }
    void RunLoginAction() override {}
    QString Token() override { return {}; }
    bool LoggedIn() const override { return false; }
    std::optional<QString> InternalCustomerId() override { return std::nullopt; }
};

// A login whose dialog the test scripts: the employee it signs in (empty: cancelled) and what it noted.
class ScriptedWebLogin final : public IWebLogin
{
public:
    bool LoginActionEnabled() const override { return true; }
    void RunLoginAction() override
    {
        // The count lets a test tell a cancelled dialog from one that was never shown, as both can
        // leave the token empty.
        ++dialogs;
        token = tokenAfterLogin;
    }
    QString Token() override { return token; }
    bool LoggedIn() const override { return !token.isEmpty(); }
    std::optional<QString> InternalCustomerId() override { return std::nullopt; }

    QString token;
    QString tokenAfterLogin;
    int dialogs = 0;
};

// A settings row whose two numbers are padded with blanks. The tests expect 12 and 3, so they fail
// if a reader stops trimming the values.
class Shop final : public ISettingsRow
{
public:
    QVariant Value(const QString& column) const override
    {
        if (column == QLatin1String("IN_AVDNR"))
            return QStringLiteral(" 12 ");
        if (column == QLatin1String("IN_KASSENR"))
            return QStringLiteral("3  ");
        // Other columns give an invalid QVariant, which reads as an empty string.
        return {};
    }
};

// Holds only a reference to the journal and writes to it from its destructor, so the journal must
// outlive the window.
class RecordingWindow final : public IChromeBrowserFrm
{
public:
    explicit RecordingWindow(Journal& journal)
        : journal_(journal)
    {}
    ~RecordingWindow() override { journal_ << QStringLiteral("window freed"); }
    bool Execute(const QString& startAddress, const QString& address) override
    {
        // Both addresses go in with one arg() call, which fills the markers in a single pass. With
        // chained calls the encoded token "a%2Bb%2Fc%3D" in the first address would have its "%2"
        // taken for the second marker.
        journal_ << QStringLiteral("Execute(%1, %2)").arg(startAddress, address);
        return true;
    }

private:
    Journal& journal_;
};

class RecordingEngine final : public IBrowserEngine
{
public:
    explicit RecordingEngine(Journal& journal)
        : journal_(journal)
    {}
    bool Started() const override { return started; }
    std::unique_ptr<IChromeBrowserFrm> CreateChromeBrowserFrm(const ChromeBrowserOptions& options,
                                                              const QRect& geometry) override
    {
        // Each chained arg() fills the lowest marker still left: the start address is %1, the
        // three flags %2 to %4 (written as 1 or 0), and the call with two values fills %5 and %6
        // together. %10 is read as a marker of its own, not as %1 and a zero.
        journal_ << QStringLiteral("create %1 bar=%2 tools=%3 side=%4 %5/%6 at %7,%8 %9x%10")
                        .arg(options.startUrl)
                        .arg(options.showAddressBar)
                        .arg(options.enableDeveloperTools)
                        .arg(options.sideBarVisible)
                        .arg(options.avdNr, options.kasseNr)
                        .arg(geometry.x())
                        .arg(geometry.y())
                        .arg(geometry.width())
                        .arg(geometry.height());
        return std::make_unique<RecordingWindow>(journal_);
    }
    void ExecuteWebBrowser(const ChromeBrowserOptions&, const QString& address) override
    {
        // A line of its own for the system browser, so a test that expects an empty journal also
        // proves that the address was not sent there instead.
        journal_ << "system browser " + address;
    }
    void Shutdown() override { journal_ << QStringLiteral("engine shut down"); }

    bool started = true;

private:
    Journal& journal_;
};

} // namespace

class TestMainWindowBrowsers : public QObject
{
    Q_OBJECT

    Journal journal_;
    // Declared after journal_, so the journal exists before the engine that refers to it and is
    // destroyed after it.
    RecordingEngine engine_{journal_};
    IniDocument ini_;
    Shop shop_;

    // Builds a fresh object with no window yet. The options lambda reads ini_ at the time it is
    // called, so a test writes its settings before it opens anything. The geometry is a fixed
    // rectangle that shows up in the "create" line.
    MainWindowBrowsers browsers()
    {
        return MainWindowBrowsers(
            engine_, [this] { return ChromeBrowserOptions::Read(ini_, shop_); },
            [] { return QRect(10, 20, 1024, 768); });
    }

private Q_SLOTS:
    void init()
    {
        // Without these resets a test would inherit an engine stopped by an earlier one, or
        // settings left by another data row, such as LoginRequirement in the row that needs it
        // absent.
        journal_.clear();
        engine_.started = true;
        ini_ = IniDocument();
    }

    void theEmbeddedWindowIsMadeOnceOverTheMainWindowAndKept()
    {
        ini_.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("StartURL"),
                         QStringLiteral("http://intra"));
        ini_.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("ShowAddressBar"), QStringLiteral("1"));
        MainWindowBrowsers browser = browsers();
        browser.OpenEmbedded(QStringLiteral("http://a"));
        browser.OpenEmbedded(QStringLiteral("http://b"));
        // One "create" line for two calls shows that the window is reused. It is created with the
        // StartURL of the ini file, while the address asked for goes to Execute as both arguments.
        // The tools and side bar values are the defaults, as the test sets neither.
        QCOMPARE(journal_,
                 (Journal{QStringLiteral("create http://intra bar=1 tools=0 side=1 12/3 at 10,20 1024x768"),
                          QStringLiteral("Execute(http://a, http://a)"),
                          QStringLiteral("Execute(http://b, http://b)")}));
    }

    void withoutTheEngineNoWindowOpens()
    {
        engine_.started = false;
        MainWindowBrowsers browser = browsers();
        browser.OpenEmbedded(QStringLiteral("http://a"));
        // Asking for the window directly must give null too, and the empty journal shows that
        // neither call reached the engine's create function.
        QVERIFY(!browser.ChromeBrowserFrm());
        QVERIFY(journal_.isEmpty());
    }

    void closingFreesTheWindowBeforeTheEngine()
    {
        MainWindowBrowsers browser = browsers();
        // Nothing was opened before, so this call itself creates the window. The journal is then
        // cleared to leave only what closing writes.
        QVERIFY(browser.ChromeBrowserFrm());
        journal_.clear();
        browser.CloseBrowser();
        // The browser object is still alive here, so both lines come from CloseBrowser() and not
        // from its destructor. The window must go while the engine still runs.
        QCOMPARE(journal_, (Journal{QStringLiteral("window freed"), QStringLiteral("engine shut down")}));
    }

    void theOrderPageOpenerNeedsItsBaseAddress()
    {
        MainWindowBrowsers browser = browsers();
        NoWebLogin login;
        TIdentityItem employee;
        // init() left the ini document empty, so there is no BaseURL and Create() gives null.
        QVERIFY(!TStravikRetail::Create(ini_, shop_, browser, login, employee));
    }

    // As the rows of theTimelineAddress show, 1 makes the login mandatory and 2 optional, while 0
    // asks for none. Values outside 0 to 2 fall back to 0.
    void theOrderPageOpenersLoginRequirement_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("requirement");
        QTest::newRow("none") << QString() << 0;
        QTest::newRow("1") << QStringLiteral("1") << 1;
        QTest::newRow("2") << QStringLiteral("2") << 2;
        QTest::newRow("3 counts as 0") << QStringLiteral("3") << 0;
        QTest::newRow("-1 counts as 0") << QStringLiteral("-1") << 0;
    }

    void theOrderPageOpenersLoginRequirement()
    {
        QFETCH(QString, setting);
        QFETCH(int, requirement);
        ini_.WriteString(QStringLiteral("StravikRetail"), QStringLiteral("BaseURL"),
                         QStringLiteral("https://bo"));
        // The row without a setting leaves the key out altogether, so it checks the default and
        // not an empty value.
        if (!setting.isEmpty())
            ini_.WriteString(QStringLiteral("StravikRetail"), QStringLiteral("LoginRequirement"), setting);
        MainWindowBrowsers browser = browsers();
        NoWebLogin login;
        TIdentityItem employee;
        const auto opener = TStravikRetail::Create(ini_, shop_, browser, login, employee);
        QVERIFY(opener);
        QCOMPARE(opener->BaseURL, QStringLiteral("https://bo"));
        QCOMPARE(opener->fDepartmentNumber, QStringLiteral("12"));
        QCOMPARE(opener->fPosNumber, QStringLiteral("3"));
        QCOMPARE(opener->fLoginRequirement, requirement);
        // The opener keeps a pointer to the browser, so the browser is declared first and outlives
        // it.
        QCOMPARE(opener->fTChromeBrowserFrm, &browser);
    }

    // The timeline page of order 123: the address the embedded window is given, or none.
    void theTimelineAddress_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<int>("requirement");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("tokenAfterLogin");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("dialogs");
        // The token comes last, so a row expects base address + path + token, and with nobody
        // signed in the address simply ends after "authToken=".
        const QString path = QStringLiteral("/auth/redirect?returnUrl=productorder/123/timeline/&authToken=");
        QTest::newRow("signed in") << "https://b" << 0 << "T"
                                   << ""
                                   << ""
                                   << "https://b" + path + "T" << 0;
        QTest::newRow("one slash dropped") << "x/" << 0 << "T"
                                           << ""
                                           << ""
                                           << "x" + path + "T" << 0;
        // Only one trailing slash is taken off: "x//" becomes "x/", and the path then adds its
        // own.
        QTest::newRow("of two, one kept") << "x//" << 0 << "T"
                                          << ""
                                          << ""
                                          << "x/" + path + "T" << 0;
        QTest::newRow("nobody, no login") << "B" << 0 << ""
                                          << ""
                                          << ""
                                          << "B" + path << 0;
        // With an optional login the dialog comes up once, and cancelling it still opens the page,
        // without a token.
        QTest::newRow("optional, cancelled") << "B" << 2 << ""
                                             << ""
                                             << ""
                                             << "B" + path << 1;
        QTest::newRow("optional, signed in") << "B" << 2 << ""
                                             << "T"
                                             << ""
                                             << "B" + path + "T" << 1;
        // An empty expected address means that no page may open: a mandatory login was cancelled.
        QTest::newRow("mandatory, cancelled") << "B" << 1 << ""
                                              << ""
                                              << ""
                                              << "" << 1;
        // The token is percent-encoded so that its characters can't change the query: + becomes
        // %2B, / becomes %2F and = becomes %3D.
        QTest::newRow("token encoded") << "B" << 0 << "a+b/c="
                                       << ""
                                       << ""
                                       << "B" + path + "a%2Bb%2Fc%3D" << 0;
        // A placeholder without a value stays in the address as it is, while the department and
        // till numbers from Shop are filled in as 12-3.
        QTest::newRow("customer id unknown")
            << "B/{internalCustomerId}/{departmentId}-{posNumber}" << 0 << "T"
            << ""
            << ""
            << "B/{internalCustomerId}/12-3" + path + "T" << 0;
        QTest::newRow("customer id known") << "B/{internalCustomerId}" << 0 << "T"
                                           << ""
                                           << "77"
                                           << "B/77" + path + "T" << 0;
    }

    void theTimelineAddress()
    {
        QFETCH(QString, baseUrl);
        QFETCH(int, requirement);
        QFETCH(QString, token);
        QFETCH(QString, tokenAfterLogin);
        QFETCH(QString, customerId);
        QFETCH(QString, expected);
        QFETCH(int, dialogs);
        ini_.WriteString(QStringLiteral("StravikRetail"), QStringLiteral("BaseURL"), baseUrl);
        ini_.WriteString(QStringLiteral("StravikRetail"), QStringLiteral("LoginRequirement"),
                         QString::number(requirement));
        MainWindowBrowsers browser = browsers();
        ScriptedWebLogin login;
        login.token = token;
        login.tokenAfterLogin = tokenAfterLogin;
        TIdentityItem employee;
        const auto opener = TStravikRetail::Create(ini_, shop_, browser, login, employee);
        QVERIFY(opener);
        // Set on the opener directly because the scripted login knows no customer id. An empty
        // column leaves the field unset, which is the unknown case.
        if (!customerId.isEmpty())
            opener->fInternalCustomerId = customerId;
        journal_.clear();
        opener->OrderDisplayTimeline(123);
        QCOMPARE(login.dialogs, dialogs);
        // The filter drops the "create" line of the window, so only the opened address counts.
        // arg() puts the address in both places, as both %1 markers are the same.
        QCOMPARE(journal_.filter(QStringLiteral("Execute")),
                 expected.isEmpty() ? Journal() : Journal{QStringLiteral("Execute(%1, %1)").arg(expected)});
    }

    void theOrderPagesNeedTheEngine()
    {
        engine_.started = false;
        ini_.WriteString(QStringLiteral("StravikRetail"), QStringLiteral("BaseURL"), QStringLiteral("B"));
        MainWindowBrowsers browser = browsers();
        NoWebLogin login;
        TIdentityItem employee;
        const auto opener = TStravikRetail::Create(ini_, shop_, browser, login, employee);
        // OpenEmbedded() stays quiet without the engine, but an order page must raise an error,
        // and nothing may have been opened before it does.
        QVERIFY_THROWS_EXCEPTION(std::exception, opener->OrderDisplayTimeline(1));
        QVERIFY(journal_.isEmpty());
    }
};

// The test class is declared in a source file, so the moc output has to be included after it for
// its slots to be known.
LUMORA_GUILESS_TEST_MAIN(TestMainWindowBrowsers)
#include "tst_mainwindowbrowsers.moc"
