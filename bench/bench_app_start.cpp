// The till program's start: from the process start to the main window shown and connected, on a demo
// program folder whose SQLite database is already at the program's schema (offscreen), with the receipt
// printer the demo shop names. The first start, which writes the ini file and the working folders, is not
// counted.
#include <atomic>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The receipt printer on COM1 that the demo shop names: a pseudo-terminal at dev/com0 whose far end takes
// what the till sends and answers the drawer-status request (GS r 2) with a closed drawer, as the printer
// of scripts/demo does. The bench keeps the till's end open as well, so the line stays up between starts.
class DemoReceiptPrinter
{
public:
    explicit DemoReceiptPrinter(const QString& folder)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        const QByteArray device = ptsname(master_);
        tillEnd_ = open(device.constData(), O_RDWR | O_NOCTTY);
        termios raw{};
        if (tillEnd_ < 0 || tcgetattr(tillEnd_, &raw) != 0)
            return;
        cfmakeraw(&raw);
        tcsetattr(tillEnd_, TCSANOW, &raw);
        const QString link = QDir(folder).filePath(QStringLiteral("dev/com0"));
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("dev")));
        QFile::remove(link);
        if (symlink(device.constData(), QFile::encodeName(link).constData()) != 0)
            return;
        reader_ = std::thread([this] { answer(); });
    }
    ~DemoReceiptPrinter()
    {
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        if (tillEnd_ >= 0)
            close(tillEnd_);
        if (master_ >= 0)
            close(master_);
    }
    DemoReceiptPrinter(const DemoReceiptPrinter&) = delete;
    DemoReceiptPrinter& operator=(const DemoReceiptPrinter&) = delete;

    bool ready() const { return reader_.joinable(); }

private:
    void answer()
    {
        QByteArray tail;
        while (!stop_) {
            pollfd line{master_, POLLIN, 0};
            if (poll(&line, 1, 100) <= 0 || !(line.revents & POLLIN))
                continue;
            char bytes[4096];
            const ssize_t n = read(master_, bytes, sizeof bytes);
            if (n <= 0)
                continue;
            tail += QByteArray(bytes, int(n));
            for (qsizetype at = tail.indexOf("\x1dr2"); at >= 0; at = tail.indexOf("\x1dr2")) {
                tail.remove(0, at + 3);
                const char closed = 1;
                if (write(master_, &closed, 1) != 1)
                    break;
            }
            tail = tail.right(2);
        }
    }

    int master_ = -1;
    int tillEnd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

const QString shownEvent = QStringLiteral("Main window shown");

QString logFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Log/LumoraPOS_%1.log")
                                     .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
}

int shownCount(const QString& folder)
{
    QFile file(logFile(folder));
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count(shownEvent.toUtf8())) : 0;
}

// Starts the program and returns the milliseconds until it has shown its main window; -1 when it did not.
double startAndStop(const QString& folder)
{
    const int before = shownCount(folder);
    QProcess till;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LUMORA_PROGRAM_FOLDER"), folder);
    environment.insert(QStringLiteral("LUMORA_NO_POWER_CONTROL"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(folder).filePath(QStringLiteral("config")));
    till.setProcessEnvironment(environment);
    QElapsedTimer elapsed;
    elapsed.start();
    till.start(QStringLiteral(LUMORA_PROGRAM_PATH), {});
    double milliseconds = -1;
    while (elapsed.elapsed() < 60000 && till.state() != QProcess::NotRunning) {
        if (shownCount(folder) > before) {
            milliseconds = double(elapsed.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    till.terminate();
    if (!till.waitForFinished(30000))
        till.kill();
    till.waitForFinished();
    return milliseconds;
}

void ProgramStart(benchmark::State& state)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("demo"));
    QProcess layOut;
    layOut.setStandardOutputFile(QProcess::nullDevice());
    layOut.start(QStringLiteral(LUMORA_DEMO_SHOP_PATH), {folder});
    const bool laidOut = layOut.waitForFinished(120000) && layOut.exitCode() == 0;
    const DemoReceiptPrinter printer(folder);
    if (!laidOut || !printer.ready() || startAndStop(folder) < 0) {
        state.SkipWithError("the demo folder could not be laid out");
        return;
    }
    for (auto _ : state) {
        const double milliseconds = startAndStop(folder);
        if (milliseconds < 0) {
            state.SkipWithError("the program did not show its main window");
            return;
        }
        state.SetIterationTime(milliseconds / 1000);
    }
}

} // namespace

BENCHMARK(ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
