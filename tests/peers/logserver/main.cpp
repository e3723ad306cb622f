// The stand-in log server: prints "LISTENING <port>" once it listens on 127.0.0.1, then one
// "RECORD <json>" line per event it took. Standard input takes the commands "mode ok|fail|close" and
// "delay <ms>", each confirmed by "OK <command>"; the end of standard input ends the server.
#include "LogServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <unistd.h>

namespace {

// Applies one command and says whether it was understood; a false return changes nothing. Runs of
// spaces count as one, so "delay   500" works.
bool runCommand(LogServer& server, const QByteArray& line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    LogServer::Mode mode{};
    if (words.size() == 2 && words[0] == "mode" &&
        LogServer::parseMode(QString::fromLatin1(words[1]), &mode)) {
        server.setMode(mode);
        return true;
    }
    bool ok = false;
    // value(1) is empty when the second word is missing, which leaves ok false. "delay -5"
    // converts but is turned down by the range test below.
    const int delay = words.value(1).toInt(&ok);
    if (words.size() == 2 && words[0] == "delay" && ok && delay >= 0) {
        server.setDelayMs(delay);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port, 0 for a free one."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption modeOption(QStringLiteral("mode"), QStringLiteral("ok, fail or close."),
                                        QStringLiteral("mode"), QStringLiteral("ok"));
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"), QStringLiteral("Delay of every answer."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({portOption, modeOption, delayOption});
    parser.addHelpOption();
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    LogServer server;
    LogServer::Mode mode{};
    if (!LogServer::parseMode(parser.value(modeOption), &mode)) {
        std::fprintf(stderr, "unknown mode\n");
        return 2;
    }
    // Mode and delay are set before listening, so they already hold for the first connection.
    server.setMode(mode);
    server.setDelayMs(parser.value(delayOption).toInt());
    if (!server.listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }

    // Commands arrive through the same event loop as the connections, so a setting never changes
    // in the middle of handling a request and needs no lock.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[512];
        // Reads the descriptor directly: buffered input could hold back further commands while the
        // notifier sees nothing left to report.
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // 0 is the end of input, a negative count a failed read; both end the server.
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, count);
        qsizetype end;
        // One read may bring several commands or part of one; an unfinished line waits in pending.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            // The command has taken effect before its "OK" is printed, so the other side may rely
            // on it from then on. The echoed line is trimmed but otherwise as it was sent.
            printLine((runCommand(server, line) ? "OK " : "ERROR ") + line);
        }
    });

    // Comes after listening succeeded, when the real port is known even if 0 was asked for. A
    // client connecting before exec() runs simply waits in the queue.
    printLine("LISTENING " + QByteArray::number(server.port()));
    return app.exec();
}
