// Scan to line through the real sales window, offscreen, against a shop database of 100 000 products: the
// code scanned until the line is on the repainted screen (lookup, line, totals, journal, repaint), p50 and
// p95 over 1 000 scans in sales of ten lines each, beside a bare prepared SELECT of the product's row and a
// bare durable commit of one small row on the same database. The repaint (the events the scan left) is
// also shown on its own, and the main thread's CPU time per scan, which a loaded machine disturbs less, and
// what the scan told the line grid per scan: model resets, layout changes, changed-data signals, inserted
// rows and the grid's repaints. On SQLite it also counts the commits of the scans that wait for the disk.
// SQLite unless LUMORA_TEST_DB says otherwise.
#include "../tests/sales/window/SaleWindowRig.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sqlite3.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableView>

namespace {

constexpr int kProducts = 100000;
constexpr int kScans = 1000;
constexpr int kLinesPerSale = 10;

QString productNumber(int n)
{
    return QStringLiteral("70%1").arg(n, 11, 10, QLatin1Char('0'));
}

// Spread over the whole range, never the same product twice in a row.
QString scannedProduct(int scan)
{
    return productNumber(int((qint64(scan) * 7919) % kProducts));
}

void fillShop(db::Connection& c)
{
    upgradeToProgramSchema(c);
    c.beginTransaction();
    for (int n = 0; n < kProducts; ++n)
        c.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) "
                              "VALUES (?, ?, ?, ?, 25)"),
               {productNumber(n), QStringLiteral("Vare %1").arg(n), 10 + n % 90, 10 + n % 90});
    c.commit();
    c.execBatch(QStringLiteral("ANALYZE"));
}

qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Percentiles
{
    double p50 = 0;
    double p95 = 0;
};

Percentiles percentiles(QList<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const auto at = [&nanoseconds](double p) {
        return double(nanoseconds[qMin(nanoseconds.size() - 1, int(p * double(nanoseconds.size())))]);
    };
    return {at(0.50), at(0.95)};
}

// Counts an SQLite connection's commits, telling those that wait for the disk (synchronous FULL, as the
// connection opens) from those the connection made while it had switched that off.
class CommitCounter
{
public:
    explicit CommitCounter(db::Connection& c)
    {
        auto* handle = c.engine() == db::Engine::SQLite ? static_cast<sqlite3*>(c.nativeHandle()) : nullptr;
        if (!handle)
            return;
        durableMode_ = c.query(QStringLiteral("PRAGMA synchronous")).value(0, 0).toInt() >= 2;
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &CommitCounter::statementStarted, this);
        sqlite3_commit_hook(handle, &CommitCounter::committed, this);
        counting_ = true;
    }

    bool counting() const { return counting_; }
    qint64 durable() const { return durable_; }
    void reset() { durable_ = 0; }

private:
    static int statementStarted(unsigned, void* self, void*, void* text)
    {
        const char* sql = static_cast<const char*>(text);
        if (qstrnicmp(sql, "PRAGMA synchronous", 18) == 0 && std::strchr(sql, '=')) {
            const QByteArray mode = QByteArray(std::strchr(sql, '=') + 1).trimmed().toUpper();
            static_cast<CommitCounter*>(self)->durableMode_ =
                mode == "FULL" || mode == "EXTRA" || mode == "2" || mode == "3";
        }
        return 0;
    }
    static int committed(void* self)
    {
        auto* counter = static_cast<CommitCounter*>(self);
        if (counter->durableMode_)
            ++counter->durable_;
        return 0;
    }

    bool counting_ = false;
    bool durableMode_ = true;
    qint64 durable_ = 0;
};

// Counts what the line grid is told and how often it paints itself.
class GridCounter final : public QObject
{
public:
    struct Counts
    {
        qint64 resets = 0;
        qint64 layouts = 0;
        qint64 dataChanges = 0;
        qint64 inserts = 0;
        qint64 paints = 0;
        qint64 paintedRows = 0;

        Counts operator-(const Counts& o) const
        {
            return {resets - o.resets,   layouts - o.layouts, dataChanges - o.dataChanges,
                    inserts - o.inserts, paints - o.paints,   paintedRows - o.paintedRows};
        }
        Counts& operator+=(const Counts& o)
        {
            resets += o.resets, layouts += o.layouts, dataChanges += o.dataChanges, inserts += o.inserts;
            paints += o.paints, paintedRows += o.paintedRows;
            return *this;
        }
    };

    explicit GridCounter(QTableView& grid)
        : grid_(grid)
    {
        const QAbstractItemModel* model = grid.model();
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ++counts_.resets; });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ++counts_.layouts; });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { ++counts_.dataChanges; });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { ++counts_.inserts; });
        grid.viewport()->installEventFilter(this);
    }

    const Counts& counts() const { return counts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++counts_.paints;
            // The rows the painted area spans, as far as there are rows.
            const QRect painted = static_cast<QPaintEvent*>(event)->rect();
            const int top = grid_.rowAt(painted.top());
            const int bottom = grid_.rowAt(painted.bottom());
            if (top >= 0)
                counts_.paintedRows += (bottom >= 0 ? bottom : grid_.model()->rowCount() - 1) - top + 1;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView& grid_;
    Counts counts_;
};

// Wall, repaint and CPU times of one kind of scan, and the grid's repaints.
class ScanKind
{
public:
    void add(qint64 wall, qint64 repaint, qint64 cpu, const GridCounter::Counts& told)
    {
        wall_.append(wall);
        repaint_.append(repaint);
        cpu_.append(cpu);
        told_ += told;
    }
    void print(const char* title) const
    {
        if (wall_.isEmpty())
            return;
        const Percentiles wall = percentiles(wall_);
        const Percentiles repaint = percentiles(repaint_);
        const Percentiles cpu = percentiles(cpu_);
        const double count = double(wall_.size());
        std::printf("%s (%lld scans; per scan %.2f grid repaints, %.2f rows)\n", title,
                    qlonglong(wall_.size()), double(told_.paints) / count, double(told_.paintedRows) / count);
        std::printf("%-44s %8.2f ms %7.2f ms\n", "    scan to line", wall.p50 / 1e6, wall.p95 / 1e6);
        std::printf("%-44s %8.2f ms %7.2f ms\n", "    of which the repaint", repaint.p50 / 1e6,
                    repaint.p95 / 1e6);
        std::printf("%-44s %8.2f ms %7.2f ms\n", "    main thread's CPU", cpu.p50 / 1e6, cpu.p95 / 1e6);
    }

private:
    QList<qint64> wall_;
    QList<qint64> repaint_;
    QList<qint64> cpu_;
    GridCounter::Counts told_;
};

// One scan until the screen is repainted, on its own so a profiler can collect just the scans
// (callgrind --toggle-collect=scanAndRepaint*); the nanoseconds until the scan itself returned.
[[gnu::noinline]] qint64 scanAndRepaint(TfrmOrdre& window, const QString& code, QElapsedTimer& timer)
{
    window.codeScanned(code);
    const qint64 scanned = timer.nsecsElapsed();
    QCoreApplication::processEvents();
    return scanned;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDatabase database;
    db::Connection& c = database.connection();
    fillShop(c);
    SigningKey::GenerateKeyFile(saveSettings(database.folder()).signingKeyFile);

    SaleWindowRig rig(c, database.folder(), "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n");
    if (!rig.window->open()) {
        std::fprintf(stderr, "the sales window did not open\n");
        return 1;
    }
    CommitCounter commits(c);
    qint64 durableCommits = 0;
    auto* grid = rig.window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
    if (!grid) {
        std::fprintf(stderr, "the sales window has no line grid\n");
        return 1;
    }
    GridCounter gridCounts(*grid);
    GridCounter::Counts told;
    QList<qint64> scans;
    QList<qint64> repaints;
    QList<qint64> cpu;
    // Apart: the first scan of a sale, which starts it, and the scans that scroll the lines, once the receipt
    // has outgrown the grid.
    ScanKind first;
    ScanKind scrolling;
    ScanKind others;
    QElapsedTimer timer;
    for (int scan = 0; scan < kScans + kLinesPerSale; ++scan) {
        const QString code = scannedProduct(scan);
        if (!rig.window) {
            std::fprintf(stderr, "the sales window closed at scan %d: %s\n", scan,
                         rig.prompter.problems().toUtf8().constData());
            return 1;
        }
        commits.reset();
        const GridCounter::Counts before = gridCounts.counts();
        const int scrolledBefore = grid->verticalScrollBar()->value();
        const qint64 cpuBefore = threadCpuNanoseconds();
        timer.start();
        const qint64 scanned = scanAndRepaint(*rig.window, code, timer);
        const qint64 elapsed = timer.nsecsElapsed();
        // The first sale warms up.
        if (scan >= kLinesPerSale) {
            const qint64 scanCpu = threadCpuNanoseconds() - cpuBefore;
            const GridCounter::Counts toldNow = gridCounts.counts() - before;
            scans.append(elapsed);
            repaints.append(elapsed - scanned);
            cpu.append(scanCpu);
            durableCommits += commits.durable();
            told += toldNow;
            ScanKind& kind = scan % kLinesPerSale == 0                              ? first
                             : grid->verticalScrollBar()->value() != scrolledBefore ? scrolling
                                                                                    : others;
            kind.add(elapsed, elapsed - scanned, scanCpu, toldNow);
        }
        if (scan % kLinesPerSale == kLinesPerSale - 1) {
            rig.action("actiPayment")->trigger();
            // The till is idle between sales: what the payment left to show is shown before the next scan.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
        }
    }
    const QString problems = rig.prompter.problems();
    if (!problems.isEmpty()) {
        std::fprintf(stderr, "%s\n", problems.toUtf8().constData());
        return 1;
    }

    QList<qint64> selects;
    const QString select =
        QStringLiteral("SELECT VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS FROM VARE WHERE VA_ID = ?");
    for (int scan = 0; scan < kScans; ++scan) {
        const QString code = scannedProduct(scan);
        timer.start();
        if (c.queryPrepared(select, {code}).isEmpty())
            return 1;
        selects.append(timer.nsecsElapsed());
    }

    QList<qint64> bareCommits;
    c.execBatch(QStringLiteral("CREATE TABLE BENCH_COMMIT (BC_N INTEGER)"));
    for (int n = 0; n < kScans; ++n) {
        timer.start();
        c.beginTransaction();
        c.exec(QStringLiteral("INSERT INTO BENCH_COMMIT (BC_N) VALUES (?)"), {n});
        c.commit();
        bareCommits.append(timer.nsecsElapsed());
    }

    const Percentiles scan = percentiles(scans);
    const Percentiles repaint = percentiles(repaints);
    const Percentiles scanCpu = percentiles(cpu);
    const Percentiles bare = percentiles(selects);
    const Percentiles commit = percentiles(bareCommits);
    std::printf("%-44s %10s %10s\n", "work", "p50", "p95");
    std::printf("%-44s %8.2f ms %7.2f ms\n", "scan to line (100 000 products, 1 000 scans)", scan.p50 / 1e6,
                scan.p95 / 1e6);
    std::printf("%-44s %8.2f ms %7.2f ms\n", "  of which the repaint", repaint.p50 / 1e6, repaint.p95 / 1e6);
    std::printf("%-44s %8.2f ms %7.2f ms\n", "  main thread's CPU per scan", scanCpu.p50 / 1e6,
                scanCpu.p95 / 1e6);
    first.print("  first scans of a sale");
    scrolling.print("  scans that scroll the lines");
    others.print("  the other scans");
    std::printf("%-44s %8.1f us %7.1f us\n", "bare prepared select of the product", bare.p50 / 1e3,
                bare.p95 / 1e3);
    std::printf("%-44s %8.1f us %7.1f us\n", "bare durable commit of one row", commit.p50 / 1e3,
                commit.p95 / 1e3);
    if (commits.counting())
        std::printf("%-44s %10.2f\n", "durable commits per scan", double(durableCommits) / kScans);
    const auto perScan = [](qint64 count) { return double(count) / kScans; };
    std::printf("%-44s %10.2f\n", "grid model resets per scan", perScan(told.resets));
    std::printf("%-44s %10.2f\n", "grid layout changes per scan", perScan(told.layouts));
    std::printf("%-44s %10.2f\n", "grid changed-data signals per scan", perScan(told.dataChanges));
    std::printf("%-44s %10.2f\n", "grid rows inserted per scan", perScan(told.inserts));
    std::printf("%-44s %10.2f\n", "grid repaints per scan", perScan(told.paints));
    std::printf("%-44s %10.2f\n", "grid rows repainted per scan", perScan(told.paintedRows));
    return 0;
}
