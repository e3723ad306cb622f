/*
 * Checks the watching of network addresses by ping: the buffer of the last answers, the thread
 * that turns them into a share per address, and the system echo itself. The thread tests replace
 * the echo with a scripted pinger, whose hook lets the test read the share at a known point of
 * each pass. The last two tests use the system pinger, with a name that cannot resolve and with
 * this computer.
 */
#include "frame/HostAddressSource.h"
#include "services/FifoQueue.h"
#include "services/PingThread.h"
#include "services/RawPing.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QMutex>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Answers from a script, one value per echo; past its end it waits until the test lets it go and then
// answers no more.
class ScriptedPinger final : public IPinger
{
public:
    explicit ScriptedPinger(QList<bool> script)
        : script_(std::move(script))
    {}

    // The hook runs before the mutex is taken, so it may lock its own mutex and ask the thread for
    // its states. The mutex is also given up before the wait, so it is not held while the call is
    // blocked.
    bool PingHost(const QString& host) override
    {
        if (onPing)
            onPing(host);
        QMutexLocker lock(&mutex_);
        if (calls_ < script_.size())
            return script_.at(calls_++);
        lock.unlock();
        released_.acquire();
        return false;
    }
    // Far more permits than one waiting call needs, so later echoes do not block again before the
    // thread has stopped.
    void release() { released_.release(1000); }

    std::function<void(const QString& host)> onPing;

private:
    QList<bool> script_;
    int calls_ = 0;
    QMutex mutex_;
    QSemaphore released_;
};

class FixedNetwork final : public HostAddressSource
{
public:
    QString hostName() const override { return QStringLiteral("kasse3"); }
    // Loopback comes first, so the code under test has to pass over it to find the computer's
    // network.
    QList<QHostAddress> addresses() const override
    {
        return {QHostAddress::LocalHost, QHostAddress(QStringLiteral("192.168.1.20"))};
    }
};

} // namespace

class TestPingThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBufferKeepsTheLastFive()
    {
        TFifo fifo;
        QVERIFY(fifo.Empty());
        QCOMPARE(fifo.GetAverage(), -1.0);
        for (int i = 0; i < TFifo::Capacity; ++i)
            fifo.Enqueue(1);
        QVERIFY(fifo.Full());
        // The full buffer gives up its oldest value before the new one goes in: four ones and a
        // zero remain, 4 / 5 = 0.8.
        QCOMPARE(fifo.Dequeue(), 1);
        fifo.Enqueue(0);
        QCOMPARE(fifo.GetNumberOfElements(), 5);
        QCOMPARE(fifo.GetAverage(), 0.8);
    }

    // Five answers, then misses: the share after each pass, as the status bar reads it.
    void missesLowerTheShareStepByStep()
    {
        // Ten scripted answers give eleven recorded shares, because the eleventh echo still calls
        // the hook before it blocks.
        ScriptedPinger pinger({true, true, true, true, true, false, false, false, false, false});
        ScriptedPrompter prompter;
        TPingThread thread(pinger);
        thread.SetIPAddressList({QStringLiteral("127.0.0.1")}, prompter);
        thread.Interval = 0;
        QMutex mutex;
        QList<double> shares;
        const auto seen = [&] {
            QMutexLocker lock(&mutex);
            return shares;
        };
        // The hook runs at the start of an echo and so sees the share left by the pass before. The
        // mutex guards the list, which the test function reads while the thread is still adding to
        // it.
        pinger.onPing = [&](const QString&) {
            const double share = thread.PingStates().first().AveragePing;
            QMutexLocker lock(&mutex);
            shares.append(share);
        };
        int notices = 0;
        thread.OnPingResultEvent = [&notices] { ++notices; };
        thread.start();
        QTRY_COMPARE_WITH_TIMEOUT(seen().size(), 11, HangGuardMs);
        // The stop is requested before the blocked echo is let go, and without the release wait()
        // would never return. The thread must have ended before this function does, because mutex
        // and shares are declared after it and are destroyed first.
        thread.Terminate();
        pinger.release();
        thread.wait();
        // The first 0 is read before any answer. One answer of one gives 1, and from the sixth
        // answer on each miss pushes a hit out of the five: 4/5, 3/5, 2/5, 1/5, 0.
        QCOMPARE(seen(), (QList<double>{0, 1, 1, 1, 1, 1, 0.8, 0.6, 0.4, 0.2, 0}));
        // One notice for each pass that changed the share: the first answer and the five misses.
        QTRY_COMPARE_WITH_TIMEOUT(notices, 6, HangGuardMs);
    }

    void aLocalAddressTakesThisComputersNetwork()
    {
        ScriptedPinger pinger({});
        ScriptedPrompter prompter;
        FixedNetwork network;
        TPingThread thread(pinger);
        thread.SetIPAddressList({QStringLiteral("10.0.0.1"), QStringLiteral("[local].254")}, prompter,
                                network);
        QCOMPARE(thread.IPAddressCount(), 2);
        const QList<TPingStateItem> states = thread.PingStates();
        QCOMPARE(states.at(0).IPAddress, QStringLiteral("10.0.0.1"));
        QCOMPARE(states.at(1).IPAddress, QStringLiteral("192.168.1.254"));
        // Before the first pass every flag is red.
        QCOMPARE(states.at(1).AveragePing, 0.0);
    }

    void aNameThatDoesNotResolveIsNotAnswered()
    {
        TSystemPinger pinger;
        // The top-level name "invalid" is reserved and never resolves, so the result does not
        // depend on the network the test runs in.
        QVERIFY(!pinger.PingHost(QStringLiteral("finnes-ikke.invalid")));
        QVERIFY(HostNameToIPv4(QStringLiteral("finnes-ikke.invalid")).isNull());
        QCOMPARE(HostNameToIPv4(QStringLiteral(" 127.0.0.1 ")), QHostAddress(QHostAddress::LocalHost));
    }

    // Only this computer is pinged; a system that offers neither an unprivileged ICMP socket nor the ping
    // program cannot echo at all.
    void theSystemEchoReachesThisComputer()
    {
        // The socket is opened only to learn whether the system permits it and is closed at once;
        // the pinger does not use it.
        const int probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (probe >= 0)
            ::close(probe);
        if (probe < 0 && QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
            QSKIP("no unprivileged ICMP socket and no ping program on this system");
        TSystemPinger pinger;
        QVERIFY(pinger.PingHost(QStringLiteral("127.0.0.1")));
    }
};

LUMORA_TEST_MAIN(TestPingThread)
#include "tst_pingthread.moc"
