/*
 * Lets a folder on disk play the handheld terminal: while the folder exists the terminal is in its
 * cradle, and removing it takes the terminal away. A link is started on the folder and waited for
 * until it reports the wanted state, and then the line window is built on services that point to
 * that link. The checks read the window's two terminal buttons and its connection panel, first
 * right after construction and then after the terminal has disappeared in the middle of an import.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "frame/sidewindows/FolderHandheldLink.h"
#include "stock/count/TfrmSone.h"
#include "stock/count/TfrmVaretelling2.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The count line window's handheld buttons offscreen: they follow the terminal in its cradle and
// "CEDevice"/"Enabled", and the zone asked for an import goes away with the terminal.
class TestDbCountLineWindowHandheld : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    // The folders, the clock and the prompter live as long as the test object, across its test
    // functions; init renews the database alone.
    QTemporaryDir handheld_;
    QTemporaryDir program_;
    ManualClock clock_;
    ScriptedPrompter prompter_;

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        QVERIFY(QDir().mkpath(handheld_.filePath(QStringLiteral("My Documents"))));
    }
    void cleanup() { database_.reset(); }

    void theButtonsFollowTheTerminalAndTheSetting_data()
    {
        QTest::addColumn<bool>("inCradle");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("panel");
        QTest::newRow("in its cradle") << true << QByteArray("1") << true << "Koblet til 127.0.0.1";
        QTest::newRow("in its cradle, switched off")
            << true << QByteArray("0") << false << "Koblet til 127.0.0.1";
        QTest::newRow("no terminal") << false << QByteArray("1") << false << "Ikke tilkoblet";
    }
    void theButtonsFollowTheTerminalAndTheSetting()
    {
        QFETCH(bool, inCradle);
        QFETCH(QByteArray, setting);
        QFETCH(bool, enabled);
        QFETCH(QString, panel);
        const IniDocument ini = IniDocument::fromBytes("[CEDevice]\r\nEnabled=" + setting + "\r\n");
        // The subfolder "ingen" is not created, so the link finds nothing at its path and the
        // terminal counts as absent.
        const QString folder = inCradle ? handheld_.path() : handheld_.filePath(QStringLiteral("ingen"));
        FolderHandheldLink link(folder, 10);
        link.Advice();
        // The wait runs the event loop until the link has settled; the window built afterwards
        // then starts from a known state.
        QTRY_COMPARE_WITH_TIMEOUT(link.Connected(), inCradle, HangGuardMs);
        FolderHandheldConnections connections(folder);
        StockCountServices services{database_->connection(), ini, prompter_, clock_, program_.path()};
        // The services hold the addresses of these locals, so both are declared before the window
        // and outlive it.
        services.handheld = &connections;
        services.handheldLink = &link;
        TfrmVaretelling2 window(services);
        // No event loop runs between construction and these checks, so the window has to take over
        // the link's state while it is built.
        QCOMPARE(window.actiReadTerminal->isEnabled(), enabled);
        QCOMPARE(window.btnSendToTerminal->isEnabled(), enabled);
        QCOMPARE(window.pnlConnection->text(), panel);
    }

    void theZoneOfAnImportIsNotAskedOfATerminalThatHasGone()
    {
        const IniDocument ini =
            IniDocument::fromBytes("[CEDevice]\r\nEnabled=1\r\n[General]\r\nStockTakingZones=1\r\n");
        // A folder of its own, because the test deletes it while the other test function relies on
        // the shared one.
        const QString folder = handheld_.filePath(QStringLiteral("vugge"));
        QVERIFY(QDir().mkpath(folder));
        FolderHandheldLink link(folder, 10);
        link.Advice();
        QTRY_VERIFY_WITH_TIMEOUT(link.Connected(), HangGuardMs);
        FolderHandheldConnections connections(folder);
        StockCountServices services{database_->connection(), ini, prompter_, clock_, program_.path()};
        services.handheld = &connections;
        services.handheldLink = &link;
        TfrmVaretelling2 window(services);
        QVERIFY(window.actiReadTerminal->isEnabled());
        // A failed QVERIFY inside the lambda leaves the lambda alone. The flag is set on its last
        // line, so the test can tell that the picker really was closed and not just that the click
        // returned.
        bool closedByTheWindow = false;
        // Armed before the click, which does not return until the zone picker has closed.
        whenModal<TfrmSone>([&](TfrmSone* picker) {
            QVERIFY(QDir(folder).removeRecursively());
            QTRY_VERIFY_WITH_TIMEOUT(!picker->isVisible(), HangGuardMs);
            closedByTheWindow = true;
        });
        window.actiReadTerminal->click();
        QVERIFY(closedByTheWindow);
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));
        // The click has returned, and the window must already show the loss: panel and button
        // changed, no prompt raised and no message text left by the abandoned import.
        QCOMPARE(window.pnlConnection->text(), QStringLiteral("Ikke tilkoblet"));
        QVERIFY(!window.actiReadTerminal->isEnabled());
        QCOMPARE(window.MessageText(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbCountLineWindowHandheld)
#include "tst_db_countlinewindowhandheld.moc"
