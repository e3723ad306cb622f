/*
 * Checks the control of systemd services and of the machine's power without touching the real
 * system. The classes under test are given the path of a small shell script, which notes its
 * arguments and plays back a prepared output and exit code. Each test sets the reply first, makes
 * the call and then compares both the result and the exact command line. Refused service names and
 * a missing program are covered too: they must end in a plain negative answer.
 */
#include "frame/PowerControl.h"
#include "frame/ServiceControl.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A stand-in systemctl: records its arguments, prints the prepared reply and exits with the prepared code.
class FakeSystemctl
{
public:
    // Writes the script into the temporary folder. If that fails, no program exists at the path,
    // and tests that expect a successful call will fail.
    FakeSystemctl()
    {
        QFile script(path());
        if (!script.open(QIODevice::WriteOnly))
            return;
        // The script finds its folder from its own path, so instances with separate folders don't
        // disturb each other. Arguments are written one per line and replace those of an earlier
        // run. Without a prepared reply it prints nothing, and without an exit code file it exits
        // with 0.
        script.write("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "printf '%s\\n' \"$@\" > \"$dir/arguments\"\n"
                     "[ -f \"$dir/reply\" ] && cat \"$dir/reply\"\n"
                     "exit $(cat \"$dir/exitcode\" 2>/dev/null || echo 0)\n");
        // Closing flushes the text and gives up the write handle; Linux refuses to execute a file
        // that is still open for writing. The execute permission set next is needed as well.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return folder_.filePath(QStringLiteral("systemctl")); }

    // Must be called before the call under test, since the script reads both files when it runs. A
    // later reply replaces an earlier one.
    void reply(const QByteArray& output, int exitCode = 0)
    {
        write(QStringLiteral("reply"), output);
        write(QStringLiteral("exitcode"), QByteArray::number(exitCode));
    }

    // Empty when the program never ran.
    QStringList arguments() const
    {
        QFile file(folder_.filePath(QStringLiteral("arguments")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Splitting at line breaks reverses the script's format, and skipping empty parts drops
        // the piece after the last break. An empty argument would vanish as well, and one
        // containing a line break would appear as two.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void write(const QString& name, const QByteArray& data)
    {
        QFile file(folder_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    }

    // The folder and the script in it are deleted together with this object, so it has to live as
    // long as the control object that uses its path.
    QTemporaryDir folder_;
};

class TestSystemControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The state comes from three properties together. A service that isn't loaded is Unknown even
    // though it is reported inactive, and a frozen one is Paused although still active.
    // FreezerState may be absent. A non-zero exit code makes the output worthless, so "active"
    // with code 1 is Unknown too.
    void serviceStatus_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<ServiceStatus>("status");
        QTest::newRow("running") << QByteArray("LoadState=loaded\nActiveState=active\nFreezerState=running\n")
                                 << 0 << ServiceStatus::Running;
        QTest::newRow("reloading") << QByteArray("LoadState=loaded\nActiveState=reloading\n") << 0
                                   << ServiceStatus::Running;
        QTest::newRow("stopped") << QByteArray(
                                        "LoadState=loaded\nActiveState=inactive\nFreezerState=running\n")
                                 << 0 << ServiceStatus::Stopped;
        QTest::newRow("failed") << QByteArray("LoadState=loaded\nActiveState=failed\n") << 0
                                << ServiceStatus::Stopped;
        QTest::newRow("starting") << QByteArray("LoadState=loaded\nActiveState=activating\n") << 0
                                  << ServiceStatus::StartPending;
        QTest::newRow("stopping") << QByteArray("LoadState=loaded\nActiveState=deactivating\n") << 0
                                  << ServiceStatus::StopPending;
        QTest::newRow("frozen") << QByteArray("LoadState=loaded\nActiveState=active\nFreezerState=frozen\n")
                                << 0 << ServiceStatus::Paused;
        QTest::newRow("no such service")
            << QByteArray("LoadState=not-found\nActiveState=inactive\nFreezerState=running\n") << 0
            << ServiceStatus::Unknown;
        QTest::newRow("manager refuses")
            << QByteArray("LoadState=loaded\nActiveState=active\n") << 1 << ServiceStatus::Unknown;
        QTest::newRow("garbage") << QByteArray("what?\n") << 0 << ServiceStatus::Unknown;
    }
    void serviceStatus()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, exitCode);
        QFETCH(ServiceStatus, status);
        FakeSystemctl systemctl;
        systemctl.reply(reply, exitCode);
        SystemdServiceControl services(systemctl.path());
        QCOMPARE(services.status(QStringLiteral("postgresql@15-main.service")), status);
        // The "--" ends the options, so whatever follows is taken as a unit name. The name itself
        // shows that @, dots and hyphens within it are allowed.
        QCOMPARE(systemctl.arguments(), (QStringList{"show", "--property=LoadState,ActiveState,FreezerState",
                                                     "--", "postgresql@15-main.service"}));
    }

    // With --no-block systemctl returns once the job is queued. True therefore means that the
    // request was accepted, not that the service has already started or stopped; a caller who
    // needs that has to ask for the status afterwards. Non-zero exit codes, here 5 and 1, count as
    // refusal.
    void startAndStopQueueTheJob_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("start accepted") << true << 0 << true;
        QTest::newRow("start refused") << true << 5 << false;
        QTest::newRow("stop accepted") << false << 0 << true;
        QTest::newRow("stop refused") << false << 1 << false;
    }
    void startAndStopQueueTheJob()
    {
        QFETCH(bool, start);
        QFETCH(int, exitCode);
        QFETCH(bool, accepted);
        FakeSystemctl systemctl;
        systemctl.reply({}, exitCode);
        SystemdServiceControl services(systemctl.path());
        const QString name = QStringLiteral("postgresql");
        QCOMPARE(start ? services.start(name) : services.stop(name), accepted);
        QCOMPARE(systemctl.arguments(),
                 (QStringList{start ? "start" : "stop", "--no-block", "--", "postgresql"}));
    }

    // Names are judged before a process is started. The row with a trailing line break is there
    // because a regular expression ending in $ also matches just before a final line break and
    // would let it through.
    void unsafeServiceNamesNeverReachTheManager_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("option") << "--root=/";
        QTest::newRow("short option") << "-H";
        QTest::newRow("blank inside") << "postgresql reboot";
        QTest::newRow("shell syntax") << "x;reboot";
        QTest::newRow("path") << "../postgresql";
        QTest::newRow("line break") << "postgresql\nreboot";
        QTest::newRow("trailing line break") << "postgresql\n";
    }
    void unsafeServiceNamesNeverReachTheManager()
    {
        QFETCH(QString, name);
        FakeSystemctl systemctl;
        // This reply would read as Stopped, and the exit code of 0 would make start and stop
        // succeed. Unknown and false below can therefore only come from the name being refused.
        systemctl.reply("LoadState=loaded\nActiveState=inactive\n");
        SystemdServiceControl services(systemctl.path());
        QCOMPARE(services.status(name), ServiceStatus::Unknown);
        QVERIFY(!services.start(name));
        QVERIFY(!services.stop(name));
        // An empty list means that the script left no arguments file, so none of the three calls
        // ran it.
        QCOMPARE(systemctl.arguments(), QStringList());
    }

    // A program that can't be started is answered with Unknown or false, the same as a refusal, so
    // callers need no separate handling for systems without systemd.
    void missingServiceManager()
    {
        SystemdServiceControl services(QStringLiteral("/no/such/systemctl"));
        QCOMPARE(services.status(QStringLiteral("postgresql")), ServiceStatus::Unknown);
        QVERIFY(!services.start(QStringLiteral("postgresql")));
    }

    // The verb is the whole command line, with no options after it. As with the services, the exit
    // code alone decides the result: 0 is accepted, 1 is refused.
    void power_data()
    {
        QTest::addColumn<bool>("shutDown");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("power off") << true << 0 << "poweroff" << true;
        QTest::newRow("power off refused") << true << 1 << "poweroff" << false;
        QTest::newRow("restart") << false << 0 << "reboot" << true;
        QTest::newRow("restart refused") << false << 1 << "reboot" << false;
    }
    void power()
    {
        QFETCH(bool, shutDown);
        QFETCH(int, exitCode);
        QFETCH(QString, verb);
        QFETCH(bool, accepted);
        FakeSystemctl systemctl;
        systemctl.reply({}, exitCode);
        // Passing the script's path matters most here, because the real program would switch off
        // or restart the machine that runs the tests.
        SystemdPowerControl power(systemctl.path());
        QCOMPARE(shutDown ? power.ShutDownWindows() : power.RestartWindows(), accepted);
        QCOMPARE(systemctl.arguments(), QStringList{verb});
    }

    void powerWithoutManagerFails()
    {
        SystemdPowerControl power(QStringLiteral("/no/such/systemctl"));
        QVERIFY(!power.ShutDownWindows());
        QVERIFY(!power.RestartWindows());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSystemControl)
#include "tst_systemcontrol.moc"
