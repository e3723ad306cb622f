// N tills saving receipts at once against one PostgreSQL server that syncs its disk, each till a process of
// its own (this program started again with --till), N = 1, 10 and 50: receipts per second and the p50/p95
// of a save, beside one till's, and the CPU time a save costs in the till and in its server process, which
// a loaded machine does not blur. Afterwards every till's signature chain must be whole and no receipt or
// journal number used twice. Starts its own private cluster with fsync on. With --waits it also prints
// what the tills' server sessions waited for in each round; --tills=1,50 runs only the rounds named.
// Since the tills and their server share this machine's cores, each round also prints the context switches
// a save costs the till and its server process, the share of the machine's CPU time left idle while the
// round ran, and the receipts per second the machine's cores allow at the round's CPU per save.
#include "fiscal/ReceiptSignature.h"
#include "sales/SaveFixture.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>

namespace {

constexpr int kSeconds = 8;
constexpr int kLines = 15;
constexpr int kPayments = 2;
constexpr int kMostReceipts = 20000;
const QString kDepartment = QStringLiteral("12");

SaveOrderSettings tillSettings(const QString& keyFile, int till, const QString& folder)
{
    SaveOrderSettings settings;
    settings.departmentNumber = kDepartment;
    settings.tillNumber = QString::number(till);
    settings.signingKeyFile = keyFile;
    settings.recoveryFolder = QDir(folder).filePath(QStringLiteral("Log%1").arg(till));
    return settings;
}

qint64 threadCpuMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The times this thread has given up its core, waiting or pushed off.
qint64 threadContextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The same for a process of this machine, from the kernel's accounts; 0 when they cannot be read.
qint64 processContextSwitches(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    qint64 switches = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.contains("ctxt_switches:"))
            switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return switches;
}

// The machine's CPU time so far, all cores together, and the part of it spent idle, in clock ticks.
struct MachineTicks
{
    qint64 all = 0;
    qint64 idle = 0;
};

MachineTicks machineTicks()
{
    QFile stat(QStringLiteral("/proc/stat"));
    MachineTicks ticks;
    if (!stat.open(QIODevice::ReadOnly))
        return ticks;
    // "cpu user nice system idle iowait irq softirq steal ..."
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    for (int i = 1; i < fields.size() && i <= 8; ++i)
        ticks.all += fields[i].toLongLong();
    ticks.idle = fields.value(4).toLongLong() + fields.value(5).toLongLong();
    return ticks;
}

// The CPU time a process of this machine has used, from the kernel's accounts; 0 when it cannot be read.
qint64 processCpuMicros(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which may hold blanks, start at the third.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    return ticks * 1000000 / sysconf(_SC_CLK_TCK);
}

// One till: from the agreed start it draws a receipt number and saves a receipt until the time is up, then
// prints the number of saves, the CPU time its saves took in the till and in its server process (in
// microseconds), the context switches they took in the till and in its server process, and each save's
// time in microseconds.
int runTill(const QStringList& args)
{
    const QString udl = args.value(2), keyFile = args.value(3);
    const int till = args.value(4).toInt();
    const qint64 startAt = args.value(5).toLongLong();
    db::Connection connection(db::DataLink::read(udl));
    connection.open();
    SaveNumberSeries numbers(connection);
    ScriptedPrompter prompter;
    OrderSaver saver(connection, numbers, prompter, tillSettings(keyFile, till, QFileInfo(udl).path()));
    ReceiptTables tables;
    // A receipt's number is drawn when its sale begins, long before its save: here each till has a range of
    // its own, so the tills meet only in the saves.
    qint64 orId = qint64(till) * kMostReceipts;
    // The server runs on this machine, so its process's accounts tell what the saves cost it.
    const qint64 serverPid =
        connection.query(QStringLiteral("SELECT pg_backend_pid()")).value(0, 0).toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < startAt)
        QThread::msleep(1);
    const qint64 serverCpuBefore = processCpuMicros(serverPid);
    const qint64 serverSwitchesBefore = processContextSwitches(serverPid);
    qint64 tillCpu = 0, tillSwitches = 0;
    QList<qint64> micros;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < kSeconds * 1000 && micros.size() < kMostReceipts - 1) {
        ++orId;
        fillReceipt(tables, orId, QDateTime::currentDateTime(), Money::fromUnits(150), Money::fromUnits(120),
                    kLines, kPayments);
        QElapsedTimer save;
        save.start();
        const qint64 cpuBefore = threadCpuMicros();
        const qint64 switchesBefore = threadContextSwitches();
        if (!saver.SaveOrder(tables, QStringLiteral("7"), false)) {
            std::fprintf(stderr, "till %d: receipt %lld not saved\n", till, static_cast<long long>(orId));
            return 1;
        }
        tillCpu += threadCpuMicros() - cpuBefore;
        tillSwitches += threadContextSwitches() - switchesBefore;
        micros.append(save.nsecsElapsed() / 1000);
    }
    std::printf("%lld %lld %lld %lld %lld", static_cast<long long>(micros.size()),
                static_cast<long long>(tillCpu),
                static_cast<long long>(processCpuMicros(serverPid) - serverCpuBefore),
                static_cast<long long>(tillSwitches),
                static_cast<long long>(processContextSwitches(serverPid) - serverSwitchesBefore));
    for (const qint64 m : micros)
        std::printf(" %lld", static_cast<long long>(m));
    std::printf("\n");
    return 0;
}

// With --waits: what the tills' server sessions are doing, sampled every few milliseconds on a session of its
// own while a round runs, so the rows or locks every till waits for show by name.
class WaitSampler
{
public:
    explicit WaitSampler(db::DataLink link)
        : link_(std::move(link))
    {}

    // Samples from the tills' agreed start until their time is up.
    void start(qint64 startAt)
    {
        counts_.clear();
        samples_ = 0;
        thread_ = std::thread([this, startAt] { sample(startAt, startAt + kSeconds * 1000); });
    }

    void print(int tills)
    {
        thread_.join();
        QList<std::pair<qint64, QString>> sorted;
        for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
            sorted.append({it.value(), it.key()});
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        std::printf("  waits of %d tills' sessions, %lld samples:\n", tills,
                    static_cast<long long>(samples_));
        for (int i = 0; i < qMin(15, sorted.size()); ++i)
            std::printf("  %8lld  %s\n", static_cast<long long>(sorted[i].first),
                        sorted[i].second.toUtf8().constData());
    }

private:
    // A connection belongs to the thread that opens it.
    void sample(qint64 from, qint64 until)
    {
        db::Connection connection(link_);
        while (QDateTime::currentMSecsSinceEpoch() < from)
            QThread::msleep(1);
        const QString sql = QStringLiteral(
            "SELECT a.state, a.wait_event_type, a.wait_event, l.locktype, l.relation::regclass::text, "
            "l.mode, left(a.query, 60) FROM pg_stat_activity a LEFT JOIN pg_locks l ON l.pid = a.pid AND "
            "NOT l.granted WHERE a.datname = current_database() AND a.pid <> pg_backend_pid() AND "
            "a.backend_type = 'client backend'");
        while (QDateTime::currentMSecsSinceEpoch() < until) {
            const db::Rows rows = connection.query(sql);
            ++samples_;
            for (int r = 0; r < rows.size(); ++r) {
                QStringList words;
                for (int c = 0; c < 3; ++c)
                    words.append(rows.value(r, c).toString());
                if (rows.value(r, 1).toString() == QLatin1String("Lock"))
                    for (int c = 3; c < 7; ++c)
                        words.append(rows.value(r, c).toString().simplified());
                ++counts_[words.join(QLatin1Char(' ')).simplified()];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    db::DataLink link_;
    std::thread thread_;
    QMap<QString, qint64> counts_;
    qint64 samples_ = 0;
};

struct Round
{
    int tills = 0;
    qint64 receipts = 0;
    double perSecond = 0;
    double p50 = 0;
    double p95 = 0;
    // CPU time per save, in the tills and in their server processes.
    double tillCpuMicros = 0;
    double serverCpuMicros = 0;
    // Context switches per save, in the tills and in their server processes.
    double tillSwitches = 0;
    double serverSwitches = 0;
    // The share of the machine's CPU time left idle while the tills saved, in percent.
    double idlePercent = 0;
    QList<qint64> savedPerTill;
};

double percentile(QList<qint64> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return double(values[qMin(values.size() - 1, int(p * double(values.size())))]) / 1000.0;
}

Round runRound(int tills, int firstTill, const QString& udl, const QString& keyFile, WaitSampler* sampler)
{
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 1500 + 50 * tills;
    QList<QProcess*> processes;
    for (int i = 0; i < tills; ++i) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--till"), udl, keyFile, QString::number(firstTill + i),
                        QString::number(startAt)});
        processes.append(process);
    }
    if (sampler)
        sampler->start(startAt);
    Round round;
    round.tills = tills;
    // The machine's idle time over the tills' agreed time, read from this process, which only waits.
    while (QDateTime::currentMSecsSinceEpoch() < startAt)
        QThread::msleep(1);
    const MachineTicks before = machineTicks();
    QThread::msleep(kSeconds * 1000);
    const MachineTicks after = machineTicks();
    if (after.all > before.all)
        round.idlePercent = 100.0 * double(after.idle - before.idle) / double(after.all - before.all);
    QList<qint64> all;
    qint64 tillCpu = 0, serverCpu = 0, tillSwitches = 0, serverSwitches = 0;
    for (QProcess* process : processes) {
        process->waitForFinished(kSeconds * 1000 + 120000);
        const QList<QByteArray> words = process->readAllStandardOutput().trimmed().split(' ');
        if (process->exitCode() != 0 || words.size() < 5) {
            std::fprintf(stderr, "a till failed\n");
            std::exit(1);
        }
        round.savedPerTill.append(words.first().toLongLong());
        tillCpu += words[1].toLongLong();
        serverCpu += words[2].toLongLong();
        tillSwitches += words[3].toLongLong();
        serverSwitches += words[4].toLongLong();
        for (int w = 5; w < words.size(); ++w)
            all.append(words[w].toLongLong());
        delete process;
    }
    if (sampler)
        sampler->print(tills);
    round.receipts = all.size();
    round.perSecond = double(all.size()) / kSeconds;
    round.p50 = percentile(all, 0.50);
    round.p95 = percentile(all, 0.95);
    round.tillCpuMicros = all.isEmpty() ? 0 : double(tillCpu) / double(all.size());
    round.serverCpuMicros = all.isEmpty() ? 0 : double(serverCpu) / double(all.size());
    round.tillSwitches = all.isEmpty() ? 0 : double(tillSwitches) / double(all.size());
    round.serverSwitches = all.isEmpty() ? 0 : double(serverSwitches) / double(all.size());
    return round;
}

// Empty when the till's chain runs from position 1 without a gap, each signature that of its receipt over
// the one before it, and holds as many receipts as the till saved.
QString checkChain(db::Connection& connection, int till, qint64 saved,
                   const ReceiptSignature::PrivateKey& key)
{
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT k.OSK_POSISJON, k.OSK_OR_ID, k.OSK_DATO, k.OSK_TID, k.OSK_TOTAL_INKL_MVA, "
            "k.OSK_TOTAL_EKS_MVA, o.OR_DIGITAL_SIGNATUR FROM ORDRE_SIGNATURKJEDE k JOIN ORDRE o ON "
            "o.OR_ID = k.OSK_OR_ID WHERE k.OSK_KASSE_ID = ? ORDER BY k.OSK_POSISJON"),
        {ReceiptSignature::GetCashRegisterId(kDepartment, QString::number(till))});
    if (rows.size() != saved)
        return QStringLiteral("till %1 saved %2 receipts, its chain holds %3")
            .arg(till)
            .arg(saved)
            .arg(rows.size());
    QString previous = QStringLiteral("0");
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.value(i, "OSK_POSISJON").toLongLong() != i + 1)
            return QStringLiteral("till %1: gap before position %2").arg(till).arg(i + 1);
        const QString text = QStringList{previous,
                                         rows.value(i, "OSK_DATO").toString(),
                                         rows.value(i, "OSK_TID").toString(),
                                         QString::number(rows.value(i, "OSK_OR_ID").toLongLong()),
                                         rows.value(i, "OSK_TOTAL_INKL_MVA").toString(),
                                         rows.value(i, "OSK_TOTAL_EKS_MVA").toString()}
                                 .join(QLatin1Char(';'));
        const QString signature = rows.value(i, "OR_DIGITAL_SIGNATUR").toString();
        // The signature scheme is deterministic, so signing again must give the stored one.
        if (ReceiptSignature::Sign(text, key) != signature)
            return QStringLiteral("till %1: receipt %2 is not signed over the one before it")
                .arg(till)
                .arg(rows.value(i, "OSK_OR_ID").toLongLong());
        previous = signature;
    }
    return {};
}

QString checkNumbers(db::Connection& connection, qint64 receipts)
{
    const auto scalar = [&connection](const char* sql) {
        return connection.query(QString::fromLatin1(sql)).value(0, 0).toLongLong();
    };
    if (scalar("SELECT COUNT(*) FROM (SELECT OSK_OR_ID FROM ORDRE_SIGNATURKJEDE GROUP BY OSK_OR_ID HAVING "
               "COUNT(*) > 1) d") != 0)
        return QStringLiteral("a receipt number is in the chains twice");
    if (scalar("SELECT COUNT(DISTINCT OR_ID) FROM ORDRE") != receipts)
        return QStringLiteral("the receipts saved and the receipt numbers differ");
    if (scalar("SELECT COUNT(DISTINCT LO_ID) FROM LOGG WHERE LO_LT_ID IN (6, 23)") != 2 * receipts)
        return QStringLiteral("the journal does not hold two events of their own for every receipt");
    if (scalar("SELECT COUNT(DISTINCT LO_OR_ID) FROM LOGG WHERE LO_LT_ID = 6") != receipts)
        return QStringLiteral("a receipt's saved event is missing");
    return {};
}

int runBench(bool sampleWaits, const QList<int>& roundsOfTills)
{
    TestDatabase database;
    upgradeToProgramSchema(database.connection());
    const QString keyFile = QDir(database.folder()).filePath(QStringLiteral("receipt-key.pem"));
    SigningKey::GenerateKeyFile(keyFile);
    const QString udl = database.writeDataLinkFile();
    const ReceiptSignature::PrivateKey key =
        ReceiptSignature::ReadPrivateKey(SigningKey::GetPrivateKeyText(keyFile));

    std::printf("%-6s %12s %10s %10s %14s %14s %14s %12s %12s %8s %14s\n", "tills", "receipts/s", "p50 ms",
                "p95 ms", "p95 / 1 till", "till CPU us", "server CPU us", "till cs", "server cs", "idle %",
                "cores allow/s");
    const int cores = QThread::idealThreadCount();
    QList<Round> rounds;
    QStringList faults;
    int firstTill = 1;
    qint64 receipts = 0;
    WaitSampler sampler(database.dataLink());
    for (const int tills : roundsOfTills) {
        const Round round = runRound(tills, firstTill, udl, keyFile, sampleWaits ? &sampler : nullptr);
        rounds.append(round);
        for (int i = 0; i < tills; ++i)
            if (const QString fault =
                    checkChain(database.connection(), firstTill + i, round.savedPerTill[i], key);
                !fault.isEmpty())
                faults.append(fault);
        receipts += round.receipts;
        firstTill += tills;
        const double cpuPerSave = round.tillCpuMicros + round.serverCpuMicros;
        std::printf("%-6d %12.1f %10.2f %10.2f %14.2f %14.0f %14.0f %12.1f %12.1f %8.1f %14.0f\n", tills,
                    round.perSecond, round.p50, round.p95, round.p95 / rounds.first().p95,
                    round.tillCpuMicros, round.serverCpuMicros, round.tillSwitches, round.serverSwitches,
                    round.idlePercent, cpuPerSave > 0 ? cores * 1e6 / cpuPerSave : 0.0);
        std::fflush(stdout);
    }
    if (const QString fault = checkNumbers(database.connection(), receipts); !fault.isEmpty())
        faults.append(fault);
    if (!faults.isEmpty()) {
        std::printf("FAULTS:\n%s\n", faults.join('\n').toUtf8().constData());
        return 1;
    }
    std::printf("every chain whole, no receipt or journal number used twice (%lld receipts)\n",
                static_cast<long long>(receipts));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--till"))
        return runTill(args);
    // The tills' server syncs its disk as a shop's does, so the benchmark runs on a cluster of its own.
    if (qEnvironmentVariable("LUMORA_TILLS_CLUSTER") != QLatin1String("own")) {
        QProcess cluster;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMORA_PG_FSYNC"), QStringLiteral("on"));
        env.insert(QStringLiteral("LUMORA_TILLS_CLUSTER"), QStringLiteral("own"));
        env.insert(QStringLiteral("LUMORA_TEST_DB"), QStringLiteral("postgres"));
        cluster.setProcessEnvironment(env);
        cluster.setProcessChannelMode(QProcess::ForwardedChannels);
        cluster.start(QStringLiteral(LUMORA_PG_CLUSTER_SCRIPT),
                      QStringList{QCoreApplication::applicationFilePath()} + args.mid(1));
        cluster.waitForFinished(-1);
        return cluster.exitCode();
    }
    // --tills=1,50 runs only those rounds, the first of them the one the others are set beside.
    QList<int> roundsOfTills{1, 10, 50};
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("--tills="))) {
            roundsOfTills.clear();
            for (const QString& count : arg.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (count.toInt() > 0)
                    roundsOfTills.append(count.toInt());
        }
    if (roundsOfTills.isEmpty()) {
        std::fprintf(stderr, "--tills= wants a list of till counts, such as 1,10,50\n");
        return 2;
    }
    return runBench(args.contains(QLatin1String("--waits")), roundsOfTills);
}
