/*
 * Watches a folder come and go through the link and records the events it raises. The handler is
 * set before Advice starts the watching, so no event is missed, and the event loop must run for
 * changes to be noticed, which the QTest waits see to.
 */
#include "frame/sidewindows/FolderHandheldLink.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The folder terminal's link: connected while its folder is there, told as the connection manager tells.
class TestFolderHandheldLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFolderComingAndGoingConnectsAndDisconnects()
    {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("terminal"));
        FolderHandheldLink link(folder, 10);
        QList<int> kinds;
        link.SetOnActiveSyncEvent([&kinds](int kind, quint32) { kinds << kind; });
        link.Advice();
        // Leaves time for a wrong early event before the two checks that nothing has happened.
        QTest::qWait(50);
        QVERIFY(!link.Connected());
        QVERIFY(kinds.isEmpty());

        QVERIFY(QDir().mkpath(folder));
        QTRY_VERIFY_WITH_TIMEOUT(link.Connected(), HangGuardMs);
        QCOMPARE(link.ConnectedIpAddress(), QString("127.0.0.1"));

        QVERIFY(QDir(folder).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(!link.Connected(), HangGuardMs);
        // The address outlives the disconnection.
        QCOMPARE(link.ConnectedIpAddress(), QString("127.0.0.1"));
        QCOMPARE(kinds, (QList<int>{evtOnLogIpAddr, evtOnLogDisconnection}));
    }

    void aFolderThereAtTheStartIsConnectedOnce()
    {
        QTemporaryDir folder;
        FolderHandheldLink link(folder.path(), 10);
        QList<int> kinds;
        link.SetOnActiveSyncEvent([&kinds](int kind, quint32) { kinds << kind; });
        link.Advice();
        // A second Advice must not lead to a second connection event.
        link.Advice();
        QTRY_VERIFY_WITH_TIMEOUT(link.Connected(), HangGuardMs);
        // Waits on after the connection, so that a repeated event would have time to show up in
        // kinds.
        QTest::qWait(50);
        QCOMPARE(kinds, QList<int>{evtOnLogIpAddr});
    }
};

LUMORA_TEST_MAIN(TestFolderHandheldLink)
#include "tst_folderhandheldlink.moc"
