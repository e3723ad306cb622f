/*
 * Runs the label window against a folder that plays the handheld: a test puts data.txt in the
 * device's folder, opens the window, clicks a button and compares the list, the message panel and
 * the files on both sides. The database, the device folder, the link and the connections are made
 * once in initTestCase and shared by the tests. init() resets the settings, the backups and the
 * reachability before each test and data row, but leaves files on the device alone. Tests that
 * leave a file there, or depend on one being absent, remove it themselves.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/sidewindows/FolderHandheldLink.h"
#include "reports/FormularUtskrift.h"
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

// The label window's exchange with a handheld played by a folder in its cradle: the scans merged into the
// list after the whole file was read, the device file deleted only then, the numbered backups, and the
// product register sent byte for byte.
class TestDbLabelHandheld : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and released in cleanupTestCase, so the database does not last as
    // long as the test object itself.
    std::unique_ptr<TestDatabase> shop_;
    QTemporaryDir handheld_;
    QTemporaryDir program_;
    IniDocument ini_;
    ManualClock clock_;
    ScriptedPrompter prompter_;
    // The windows get plain pointers to these two, so both must outlive every window a test opens.
    std::unique_ptr<FolderHandheldConnections> connections_;
    std::unique_ptr<FolderHandheldLink> link_;

    // Where the device keeps its files. initTestCase creates the folder, which has to happen
    // before a test writes to it.
    QString deviceFile(const QString& name) const
    {
        return handheld_.filePath(QStringLiteral("My Documents/") + name);
    }

    // Builds a window whose questions are answered by fixed callbacks, so that no dialog can stop
    // the test. The first services are given by position and must follow the order of the struct's
    // members; the handheld ones are set by name afterwards.
    std::unique_ptr<TfrmFormularUtskrift> window()
    {
        LabelWindowServices services{
            [this]() -> db::Connection& { return shop_->connection(); },
            ini_,
            prompter_,
            [](int, const QString& proposed) {
                // Accepts the proposed text unchanged, with a fixed name beside it.
                return std::make_optional(std::make_pair(proposed, QStringLiteral("Kari")));
            },
            [] { return std::optional<QString>(); },
            [](const QString&, const QString&, const QString&) { return std::optional<QString>(); },
            [] { return std::unique_ptr<db::Connection>(); },
            false,
            {}};
        services.handheldLink = link_.get();
        services.handheld = connections_.get();
        // A clock set by hand keeps the due date of the product register independent of the day
        // the tests run.
        services.clock = &clock_;
        services.programFolder = program_.path();
        auto w = std::make_unique<TfrmFormularUtskrift>(std::move(services));
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // Renders a line as number|name|quantity. A scan without a known product has no number, so its
    // text starts with the bar.
    static QStringList linesOf(const TfrmFormularUtskrift& w)
    {
        QStringList out;
        for (const TfrmFormularUtskrift::Line& line : w.Lines())
            out.append(
                QStringLiteral("%1|%2|%3").arg(line.label.productId, line.name).arg(line.label.quantity));
        return out;
    }

    void verifyPrompts() { QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems())); }

    void closeWithoutAsking(TfrmFormularUtskrift& w)
    {
        // The window asks just when it has lines to lose. Expecting the question for an empty list
        // would leave an answer that nobody collects.
        if (!w.Lines().isEmpty())
            prompter_.expectQuestion(QStringLiteral("Vil du lukke vinduet (dataene slettes)?"), true);
        w.close();
    }

private Q_SLOTS:
    void initTestCase()
    {
        shop_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*shop_);
        db::Connection& c = shop_->connection();
        // The second product serves two edge cases: a nine-digit number that can be converted to
        // EAN-13, and a ten-digit price that fills its column in the register file.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Kaffe', 59.90), "
               "('123456789', 'Blåbær', 1234567890)");
        // The alias lets the barcode 7038010000010 stand for product 1001, both when scans are
        // read and as a row of its own in the register.
        c.exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('1001', '7038010000010', 'EAN13')");
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        QVERIFY(QDir().mkpath(handheld_.filePath(QStringLiteral("My Documents"))));
        connections_ = std::make_unique<FolderHandheldConnections>(handheld_.path());
        link_ = std::make_unique<FolderHandheldLink>(handheld_.path());
        link_->Advice();
        // The link may report the device after Advice() has returned, so the wait keeps the event
        // loop running until it does or the guard time is up.
        QTRY_VERIFY_WITH_TIMEOUT(link_->Connected(), HangGuardMs);
    }
    void init()
    {
        // Without this the backup numbers would go on from the previous test, and the one
        // expecting 001 would depend on the order of the tests.
        QDir(program_.filePath(QStringLiteral("TerminalBackup"))).removeRecursively();
        connections_->SetReachable(true);
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                         QStringLiteral("0"));
        // With -1 the register is not sent on opening, so a window in the other tests neither
        // writes vare.txt nor disturbs the expected messages.
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("AutoUpdateProducts"),
                         QStringLiteral("-1"));
    }
    void cleanupTestCase() { shop_.reset(); }

    // A known product gets the scanned quantities added to its line whatever the till's decimal comma; an
    // unknown number and an implausible quantity get lines of their own.
    void scansAreMergedIntoTheList()
    {
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                         QStringLiteral("1"));
        // Four of the five lines are scans; the one without a comma is skipped. 1001 gets 2.5 and
        // its alias 1, together 3.5. 999 is unknown and gets its own line. 1012345678904 is 10,
        // then 123456789, then 0 and the check digit 4, so it leads back to the nine-digit
        // product, whose quantity of 1000000 is set to 0 after a message.
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")),
                         "1001,2.5\r\n7038010000010,1\r\nuten komma\r\n999,3\r\n1012345678904,1000000\r\n");
        std::unique_ptr<TfrmFormularUtskrift> w = window();
        QVERIFY(w->Execute(QStringLiteral("5")));
        QCOMPARE(w->pnlConnection->text(), QStringLiteral("Koblet til 127.0.0.1"));
        QVERIFY(w->btnLesTerminal->isEnabled());
        prompter_.expectMessage(QStringLiteral("Varenr 123456789 med antall 1000000 er muligens feil, og vil "
                                               "settes til 0"));
        w->btnLesTerminal->click();
        verifyPrompts();
        // Counts the scans read, 4, and not the 3 lines they became in the list.
        QCOMPARE(w->pnlMessage->text(), QStringLiteral("Data hentet fra terminalen (4 linjer)"));
        QCOMPARE(linesOf(*w), (QStringList{"1001|Kaffe|3.5", "|Ukjent vare. (Skannet varenr.: 999)|3",
                                           "123456789|Blåbær|0"}));
        // The device's copy is gone after a good read, while the scans survive in the program
        // folder as a .bak file and as a numbered backup.
        QVERIFY(!QFile::exists(deviceFile(QStringLiteral("data.txt"))));
        QVERIFY(QFile::exists(program_.filePath(QStringLiteral("terminaldata_etikett.txt.bak"))));
        QVERIFY(
            QFile::exists(program_.filePath(QStringLiteral("TerminalBackup/terminaldata_etikett.001.txt"))));

        // A second read adds to what is already in the list: 3.5 and 1 make 4.5.
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")), "1001,1\r\n");
        w->btnLesTerminal->click();
        QCOMPARE(linesOf(*w).first(), QStringLiteral("1001|Kaffe|4.5"));
        verifyPrompts();
        closeWithoutAsking(*w);
    }

    void backupsAreNumberedOn_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("next");
        // The next number is one above the highest found. The second row shows that a file without
        // "_etikett" in its name counts as well, and that the number grows to four digits after
        // 999 rather than starting over.
        QTest::newRow("from 006") << "terminaldata_etikett.006.txt"
                                  << "terminaldata_etikett.007.txt";
        QTest::newRow("past 999") << "terminaldata.999.txt"
                                  << "terminaldata_etikett.1000.txt";
    }
    void backupsAreNumberedOn()
    {
        QFETCH(QString, existing);
        QFETCH(QString, next);
        QVERIFY(QDir().mkpath(program_.filePath(QStringLiteral("TerminalBackup"))));
        // The content differs from the scans, so the comparison below cannot be met by the old
        // backup.
        writeFixtureFile(program_.filePath(QStringLiteral("TerminalBackup/") + existing), "x");
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")), "1001,1\r\n");
        std::unique_ptr<TfrmFormularUtskrift> w = window();
        QVERIFY(w->Execute(QStringLiteral("5")));
        w->btnLesTerminal->click();
        verifyPrompts();
        QCOMPARE(fixtureFileBytes(program_.filePath(QStringLiteral("TerminalBackup/") + next)),
                 QByteArray("1001,1\r\n"));
        closeWithoutAsking(*w);
    }

    // The whole file is read before anything is merged: a bad line leaves the list and the device's file.
    void aFailedReadChangesNothing()
    {
        // The first line is valid and the second has a word where the quantity belongs. The list
        // must still end up empty, which shows that the valid line was not merged ahead of the
        // error.
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")), "1001,1\r\n2001,to\r\n");
        std::unique_ptr<TfrmFormularUtskrift> w = window();
        QVERIFY(w->Execute(QStringLiteral("5")));
        w->btnLesTerminal->click();
        verifyPrompts();
        QCOMPARE(w->pnlMessage->text(), QStringLiteral("Klarte ikke å hente data fra terminalen"));
        QVERIFY(w->Lines().isEmpty());
        QCOMPARE(fixtureFileBytes(deviceFile(QStringLiteral("data.txt"))),
                 QByteArray("1001,1\r\n2001,to\r\n"));
        // The button has to be usable after a failure, since the scans are still on the device and
        // can be read again.
        QVERIFY(w->btnLesTerminal->isEnabled());

        connections_->SetReachable(false);
        prompter_.expectMessage(QStringLiteral("Klarte ikke å koble til terminalen"));
        w->btnLesTerminal->click();
        verifyPrompts();
        QCOMPARE(w->pnlMessage->text(), QStringLiteral("Klarte ikke koble til terminalen"));
        // The failed reads left the file on the device and init() does not clear it, so it is
        // removed here for the sake of later tests.
        QFile::remove(deviceFile(QStringLiteral("data.txt")));
        closeWithoutAsking(*w);
    }

    void theRegisterReachesTheHandheld()
    {
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                         QStringLiteral("1"));
        std::unique_ptr<TfrmFormularUtskrift> w = window();
        QVERIFY(w->Execute(QStringLiteral("5")));
        prompter_.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        w->btnOppdaterTerminal->click();
        verifyPrompts();
        QCOMPARE(w->pnlMessage->text(), QStringLiteral("Vareregisteret er kopiert til terminalen..."));
        // The number is padded to 15 characters and the prices end in the same column. Rows are
        // sorted by number as text, and the alias has a row with its product's name and price. The
        // letters å and æ are the single Latin-1 bytes E5 and E6. The literal is split after \xe5
        // because the b that follows is a hex digit and would be taken into the escape.
        QCOMPARE(fixtureFileBytes(deviceFile(QStringLiteral("vare.txt"))),
                 QByteArray("1001           Kaffe                              59.90\r\n"
                            "1012345678904  Bl\xe5"
                            "b\xe6r                        1234567890\r\n"
                            "7038010000010  Kaffe                              59.90\r\n"));
        QVERIFY(w->btnOppdaterTerminal->isEnabled());
        closeWithoutAsking(*w);
    }

    // From the moment "AutoUpdateProducts" names the register goes at every opening with a handheld in
    // its cradle, without a question; -1 never.
    void theRegisterGoesByItselfWhenDue_data()
    {
        QTest::addColumn<QString>("AutoUpdateProducts");
        QTest::addColumn<bool>("sent");
        QTest::newRow("never") << "-1" << false;
        QTest::newRow("from the start") << "0" << true;
        QTest::newRow("from tomorrow") << "46087" << false;
    }
    void theRegisterGoesByItselfWhenDue()
    {
        QFETCH(QString, AutoUpdateProducts);
        QFETCH(bool, sent);
        // A register left by an earlier test or row would pass for one sent by this window.
        QFile::remove(deviceFile(QStringLiteral("vare.txt")));
        ini_.WriteString(QStringLiteral("CEDevice"), QStringLiteral("AutoUpdateProducts"),
                         AutoUpdateProducts);
        std::unique_ptr<TfrmFormularUtskrift> w = window();
        QVERIFY(w->Execute(QStringLiteral("5")));
        // No question was announced to the prompter, so the register has to go without one. It
        // must also be in place by the time Execute returns, as the next line looks for the file
        // at once.
        verifyPrompts();
        QCOMPARE(QFile::exists(deviceFile(QStringLiteral("vare.txt"))), sent);
        closeWithoutAsking(*w);
    }
};

LUMORA_TEST_MAIN(TestDbLabelHandheld)
#include "tst_db_labelhandheld.moc"
