/*
 * Checks how the link turns a numeric address into text and how it tracks the connection.
 * Notifications are only queued when they arrive; the event loop later applies them in order and
 * reports each one to the callback.
 */
#include "frame/sidewindows/ActiveSync.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

// The connection state the handheld link window keeps from the connection manager's notifications.
class TestActiveSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theAddressIsReadFromItsLowestByte_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<QString>("text");
        // Read from the low end, 0x0501A8C0 gives C0, A8, 01 and 05, which is 192.168.1.5.
        QTest::newRow("192.168.1.5") << quint32(0x0501A8C0) << "192.168.1.5";
        QTest::newRow("zero") << quint32(0) << "0.0.0.0";
        QTest::newRow("all") << quint32(0xFFFFFFFF) << "255.255.255.255";
    }
    void theAddressIsReadFromItsLowestByte()
    {
        QFETCH(quint32, address);
        QFETCH(QString, text);
        QCOMPARE(TfrmActiveSync::AddressText(address), text);
    }

    void notificationsChangeTheStateOnTheEventLoopInTheirOrder()
    {
        TfrmActiveSync link;
        QList<int> kinds;
        link.SetOnActiveSyncEvent([&kinds](int kind, quint32) { kinds << kind; });
        link.OnLogIpAddr(0x0501A8C0);
        // Still unconnected right after the call, because the event loop has not run yet.
        QVERIFY(!link.Connected());
        QTRY_VERIFY_WITH_TIMEOUT(link.Connected(), HangGuardMs);
        QCOMPARE(link.ConnectedIpAddress(), QString("192.168.1.5"));
        link.OnLogTerminated();
        link.OnLogActive();
        link.OnLogInactive();
        link.OnLogAnswered();
        link.OnLogListen();
        link.OnLogError();
        link.OnLogDisconnection();
        // Eight counts the address notification from above plus the seven just sent.
        QTRY_COMPARE_WITH_TIMEOUT(kinds.size(), 8, HangGuardMs);
        QCOMPARE(kinds, (QList<int>{evtOnLogIpAddr, evtOnLogTerminated, evtOnLogActive, evtOnLogInactive,
                                    evtOnLogAnswered, evtOnLogListen, evtOnLogError, evtOnLogDisconnection}));
        // The disconnection clears the connected state but keeps the last address.
        QVERIFY(!link.Connected());
        QCOMPARE(link.ConnectedIpAddress(), QString("192.168.1.5"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestActiveSync)
#include "tst_activesync.moc"
