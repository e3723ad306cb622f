// The till program's start: from the process start to the main window shown and connected, on a demo
// program folder whose SQLite database is already at the program's schema (offscreen). The first start,
// which writes the ini file and the working folders, is not counted.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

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
    if (!laidOut || startAndStop(folder) < 0) {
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
