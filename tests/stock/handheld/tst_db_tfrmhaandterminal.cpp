/*
 * Drives the workbench window through its own buttons and checks what ends up on the screen, in
 * the program folder, in the device folder and in a use's target. The steps are queued before the
 * window opens and run inside its event loop, and the scripted prompter answers the questions in
 * the order they were announced. Database, folders, ini and prompter are made once and shared by
 * the tests, which Qt Test runs in the order they are declared. That order matters: the edit saved
 * by the first test is what the second finds on the screen, and the last removes it before setting
 * up its own lines.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/sidewindows/FolderHandheldLink.h"
#include "stock/handheld/HandheldLinesTarget.h"
#include "stock/handheld/TfrmHaandTerminal.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"
#include "support/FixtureFile.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The handheld data workbench offscreen, on the shop database and a folder playing the handheld in its
// cradle: a fetch shows the lines with their products and deletes the device file, the saved edit comes back
// at the next opening, a failed read changes nothing, and the product file reaches the handheld byte for
// byte.
class TestDbTfrmHaandTerminal : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    // Holds the device side, while program_ holds the workbench's own files: terminaldata.txt,
    // terminaldata_edited.txt and TerminalBackup. Both folders stand before connections_ and
    // link_, so they are destroyed after the objects that work on them.
    QTemporaryDir handheld_;
    QTemporaryDir program_;
    IniDocument ini_;
    ManualClock clock_;
    ScriptedPrompter prompter_;
    std::unique_ptr<FolderHandheldConnections> connections_;
    std::unique_ptr<FolderHandheldLink> link_;

    // Gives the path on this machine of a file in the handheld's "My Documents"; initTestCase
    // makes that folder.
    QString deviceFile(const QString& name) const
    {
        return handheld_.filePath(QStringLiteral("My Documents/") + name);
    }

    // Opens the workbench, runs the steps while it is open, and closes it with "Tilbake".
    bool runWorkbench(const std::function<void(TfrmHaandTerminal&)>& steps,
                      std::function<std::unique_ptr<TfrmHaandTerminalBruk>(QWidget*)> useWindow = {})
    {
        HaandTerminalServices services{database_->connection(), ini_, prompter_, clock_, *connections_,
                                       program_.path(),         {},   {},        {},     link_.get()};
        // Answers at once with a fixed employee, so no login window waits for input during a run.
        services.login = [](int, QWidget*) { return std::optional<QPair<QString, QString>>({"10", "Kari"}); };
        services.useWindow = std::move(useWindow);
        TfrmHaandTerminal window(std::move(services));
        // Execute blocks until the window closes, so the steps must be queued before it. The zero
        // timer fires once the event loop runs, and with the window as its context it cannot fire
        // after the window is destroyed.
        QTimer::singleShot(0, &window, [&] {
            steps(window);
            // Runs even when a QVERIFY inside the steps fails, because that macro returns only
            // from the steps' own lambda. The window is therefore closed after a failed check too.
            window.btnTilbake->click();
        });
        return window.Execute();
    }

    // Called once the window has closed, when the prompts of that run are over. A failure is
    // recorded for the running test, but the macro returns only from this helper, so the checks
    // after the call still run.
    void verifyPrompts() { QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems())); }

private Q_SLOTS:
    // The schema must be in place before the rows go in, and "My Documents" must exist before the
    // tests write device files there.
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        // The second product serves the product file: its nine-digit number can be converted, and
        // its price written with decimals, 1234567890.00, is longer than the ten characters of the
        // price column.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('1001', 'Kaffe', 59.90, 59.90, 15), ('123456789', 'Blåbær', 1234567890, 1, 15)");
        // This alias is what lets the scanned 7038010000010 be shown as product 1001.
        c.exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('1001', '7038010000010', 'EAN13')");
        QVERIFY(QDir().mkpath(handheld_.filePath(QStringLiteral("My Documents"))));
        connections_ = std::make_unique<FolderHandheldConnections>(handheld_.path());
        link_ = std::make_unique<FolderHandheldLink>(handheld_.path());
        link_->Advice();
        // The link hears of the folder through a posted notification.
        QTRY_VERIFY_WITH_TIMEOUT(link_->Connected(), HangGuardMs);
    }
    void cleanupTestCase() { database_.reset(); }

    void fetchShowsTheLinesAndTheSavedEditComesBack()
    {
        // Three lines, two results: the one without a comma is skipped, and 9999 is kept although
        // it is neither a product nor an alias, with an empty product number.
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")),
                         "7038010000010,2\r\nuten komma\r\n9999,1.5\r\n");
        // Asked when "Tilbake" closes the window with fetched lines in it. Yes writes the edit
        // that the second opening below, and the next test, depend on. No question about
        // overwriting is expected, as the screen is empty at this point.
        prompter_.expectQuestion(QStringLiteral("Skal endringene lagres?"), true);
        QList<HandheldEditedLines::Line> shown;
        QString status;
        QVERIFY(runWorkbench([&](TfrmHaandTerminal& window) {
            QVERIFY(window.btnLesTerminal->isEnabled());
            window.btnLesTerminal->click();
            shown = window.Lines();
            status = window.StatusText();
        }));
        verifyPrompts();
        QCOMPARE(status, QStringLiteral("Data hentet fra terminalen (2 linjer)"));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).Va_Id, QStringLiteral("1001"));
        QCOMPARE(shown.at(0).Va_Navn, QStringLiteral("Kaffe"));
        QCOMPARE(shown.at(1).Va_Id, QString());
        // The value is 15 with one decimal, that is 1.5.
        QCOMPARE(shown.at(1).Antall, Quantity::fromDecimal(15, 1));
        QVERIFY(!QFile::exists(deviceFile(QStringLiteral("data.txt"))));
        QVERIFY(QFile::exists(program_.filePath(QStringLiteral("TerminalBackup/terminaldata.001.txt"))));

        // No prompt is announced for this run: the lines are only looked at, so closing has
        // nothing to ask about.
        QList<HandheldEditedLines::Line> reopened;
        QVERIFY(runWorkbench([&](TfrmHaandTerminal& window) { reopened = window.Lines(); }));
        verifyPrompts();
        QCOMPARE(reopened.size(), 2);
        QCOMPARE(reopened.at(0).Va_Navn, QStringLiteral("Kaffe"));
    }

    // Needs the two lines saved by the test before it. They are on the screen when the window
    // opens, which is why fetching first asks about overwriting them.
    void failedReadChangesNothing()
    {
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")), "1001,1\r\n1001,to\r\n");
        prompter_
            .expectQuestion(QStringLiteral("Vil du hente data og overskrive det du har på skjermen?"), true)
            .expectMessage(QStringLiteral("Varenr 1001 har et ugyldig antall (to) i filen fra terminalen"));
        // Taken before the window opens, so that the comparison at the end covers opening, the
        // failed fetch and closing.
        const QByteArray savedBefore =
            fixtureFileBytes(program_.filePath(QStringLiteral("terminaldata_edited.txt")));
        qsizetype linesAfter = 0;
        QString status;
        QVERIFY(runWorkbench([&](TfrmHaandTerminal& window) {
            window.btnLesTerminal->click();
            linesAfter = window.Lines().size();
            status = window.StatusText();
        }));
        verifyPrompts();
        QCOMPARE(status, QStringLiteral("Klarte ikke å hente data fra terminalen"));
        // The two lines are those from the saved edit. Had the valid first line of the device
        // file, "1001,1", been taken in before "to" failed, the screen would not be as it was.
        QCOMPARE(linesAfter, 2);
        QCOMPARE(fixtureFileBytes(deviceFile(QStringLiteral("data.txt"))),
                 QByteArray("1001,1\r\n1001,to\r\n"));
        QCOMPARE(fixtureFileBytes(program_.filePath(QStringLiteral("terminaldata_edited.txt"))), savedBefore);
    }

    // The click returns only when the copying is over, so the status can be read straight after
    // it.
    void productFileReachesTheHandheld()
    {
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                         QStringLiteral("1"));
        prompter_.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        QString status;
        QVERIFY(runWorkbench([&](TfrmHaandTerminal& window) {
            window.btnOppdaterTerminal->click();
            status = window.StatusText();
        }));
        verifyPrompts();
        // The ini is shared with the next test, so the setting is put back before the comparisons,
        // where a failure would leave the method early.
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                         QStringLiteral("0"));
        QCOMPARE(status, QStringLiteral("Vareregisteret er kopiert til terminalen..."));
        // A record has 15 characters of number, 30 of name and 10 of price. Product 1001 appears
        // twice, once under its own number and once under its alias. 123456789 becomes
        // 1012345678904, and its price loses ".00" at the tenth character. The literal is split
        // after \xe5 because the "b" that follows would otherwise be read as a further hex digit.
        QCOMPARE(fixtureFileBytes(deviceFile(QStringLiteral("vare.txt"))),
                 QByteArray("1001           Kaffe                              59.90\r\n"
                            "1012345678904  Bl\xe5"
                            "b\xe6r                        1234567890\r\n"
                            "7038010000010  Kaffe                              59.90\r\n"));
    }

    // Lines without a product number stay behind only when the employee goes on; a use carried out throws
    // the workbench's data away.
    void aUseTakesTheLinesWithAProduct()
    {
        // The edit left by the first test has to go, so that the window takes its lines from the
        // terminaldata.txt written here.
        QFile::remove(program_.filePath(QStringLiteral("terminaldata_edited.txt")));
        writeFixtureFile(program_.filePath(QStringLiteral("terminaldata.txt")), "1001,2\r\n9999,1\r\n");
        struct Sale final : IHandheldLinesTarget
        {
            explicit Sale(QStringList& added)
                : added_(added)
            {}
            void AddLine(const QString& Va_Id, Quantity Antall) override
            {
                // The C locale keeps the text the same on any machine, so 1001 with quantity 2 is
                // noted as "1001:2".
                added_.append(Va_Id + QLatin1Char(':') + Antall.toString(QLocale::c()));
            }
            void Finish() override {}
            // Refers to the test's own list, because the sale is handed over and may be gone
            // before the list is checked.
            QStringList& added_;
        };
        QStringList added;
        int opened = 0;
        const auto useWindow = [&](QWidget* parent) {
            ++opened;
            HaandTerminalBrukServices services{prompter_};
            services.newSale = [&added](const QString&, const QString&) {
                return std::make_unique<Sale>(added);
            };
            auto window = std::make_unique<TfrmHaandTerminalBruk>(std::move(services), parent);
            // Queued like the steps in runWorkbench, to click once the use window is up. The raw
            // pointer is taken because the owning pointer is returned to the caller, and the
            // window as context drops the click if the window is destroyed first.
            QTimer::singleShot(0, window.get(), [w = window.get()] { w->btnOrder->click(); });
            return window;
        };
        const QString question = QStringLiteral("Varelinjer uten varenr. blir ikke med. Fortsett likevel?");
        // The first click on btnBrukSom gets a no and the second a yes to the same question. The
        // last yes lets the new sale be made.
        prompter_.expectQuestion(question, false)
            .expectQuestion(question, true)
            .expectQuestion(QStringLiteral("Vil du opprette en ny bong?"), true);
        QVERIFY(runWorkbench(
            [&](TfrmHaandTerminal& window) {
                window.btnBrukSom->click();
                // After the no, the use window must not even have been created.
                QCOMPARE(opened, 0);
                window.btnBrukSom->click();
            },
            useWindow));
        verifyPrompts();
        // Only the line with a product arrives; 9999 is left out, as the question warned.
        QCOMPARE(added, QStringList{"1001:2"});
        QVERIFY(!QFile::exists(program_.filePath(QStringLiteral("terminaldata.txt"))));
        QVERIFY(!QFile::exists(program_.filePath(QStringLiteral("terminaldata_edited.txt"))));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its generated moc code is included after it.
LUMORA_TEST_MAIN(TestDbTfrmHaandTerminal)
#include "tst_db_tfrmhaandterminal.moc"
