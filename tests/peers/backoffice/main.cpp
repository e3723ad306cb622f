// The stand-in back office. Prints "CONTROL <port>", "HTTP <port>", one "HTTPS <name> <port>" per TLS
// listener and "READY"; the end of standard input ends it. All listeners are on 127.0.0.1.
//
//   --fixtures <dir>  replies per route: <dir>/<Controller>/<Action>.json
//   --user <u> --password <p>  the basic authentication every service request must carry
//   --https <name>=<cert>,<key>[,tls1.2|tls1.3]  a TLS listener with that certificate and protocol
#include "BackOffice.h"
#include "BackOfficeListener.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <unistd.h>

namespace {

// Flushed line by line, because standard output to a pipe is buffered and a waiting parent process
// would not see the line yet.
void printLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// An unreadable file gives an empty array, which setUpTls() then rejects as a null certificate or
// key.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the part of the option after the name: certificate path, key path and an optional
// protocol, split at commas, so the paths cannot contain one. The listener is touched only after
// both files have parsed.
bool setUpTls(BackOfficeListener& listener, const QString& definition)
{
    const QStringList parts = definition.split(QLatin1Char(','));
    if (parts.size() < 2)
        return false;
    const QSslCertificate certificate(readFile(parts[0]), QSsl::Pem);
    const QByteArray keyText = readFile(parts[1]);
    // QSslKey has to be told the algorithm, so EC is tried first and RSA only if that gives a null
    // key.
    QSslKey key(keyText, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyText, QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return false;
    // value(2) is empty when no protocol was given; that, like an unknown word, leaves the choice
    // at SecureProtocols.
    QSsl::SslProtocol protocol = QSsl::SecureProtocols;
    if (parts.value(2) == QLatin1String("tls1.2"))
        protocol = QSsl::TlsV1_2;
    else if (parts.value(2) == QLatin1String("tls1.3"))
        protocol = QSsl::TlsV1_3;
    listener.sslSetup(certificate, key, protocol);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Fixture folder."),
                                            QStringLiteral("dir"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("User name."),
                                        QStringLiteral("u"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Password."),
                                            QStringLiteral("p"));
    const QCommandLineOption httpsOption(QStringLiteral("https"), QStringLiteral("name=cert,key[,protocol]"),
                                         QStringLiteral("definition"));
    parser.addOptions({fixturesOption, userOption, passwordOption, httpsOption});
    parser.addHelpOption();
    parser.process(app);

    // The listeners all refer to this one object, so it is declared before them and destroyed
    // after them.
    BackOffice backOffice(parser.value(fixturesOption), parser.value(userOption),
                          parser.value(passwordOption));
    BackOfficeListener control(backOffice, BackOfficeListener::Role::Control, QStringLiteral("control"));
    BackOfficeListener http(backOffice, BackOfficeListener::Role::Service, QStringLiteral("http"));
    control.setRefusable(&http);
    std::vector<std::unique_ptr<BackOfficeListener>> tlsListeners;
    QList<QByteArray> tlsLines;
    for (const QString& definition : parser.values(httpsOption)) {
        // Only the first '=' separates the name; the section from 1 on keeps later ones, so
        // "a=/x=1.crt,/k.key" yields the name "a" and the path "/x=1.crt".
        const QString name = definition.section(QLatin1Char('='), 0, 0);
        auto listener =
            std::make_unique<BackOfficeListener>(backOffice, BackOfficeListener::Role::Service, name);
        if (!setUpTls(*listener, definition.section(QLatin1Char('='), 1))) {
            std::fprintf(stderr, "bad TLS listener %s\n", qPrintable(definition));
            return 2;
        }
        const quint16 port = listener->open();
        if (port == 0) {
            std::fprintf(stderr, "cannot listen\n");
            return 1;
        }
        // The line is held back until all ports are open, so a failed start prints no port, and
        // the CONTROL and HTTP lines come first. Moving the listener into the vector keeps it
        // alive after this pass of the loop.
        tlsLines.append("HTTPS " + name.toUtf8() + ' ' + QByteArray::number(port));
        tlsListeners.push_back(std::move(listener));
    }
    const quint16 controlPort = control.open();
    const quint16 httpPort = http.open();
    if (controlPort == 0 || httpPort == 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
        char chunk[256];
        // Input is read and thrown away, since unread bytes would keep the notifier firing. A
        // result of 0 is the end of input and a negative one an error; both end the program.
        if (::read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
            QCoreApplication::quit();
    });

    printLine("CONTROL " + QByteArray::number(controlPort));
    printLine("HTTP " + QByteArray::number(httpPort));
    for (const QByteArray& line : tlsLines)
        printLine(line);
    // Comes last, so whoever reads it already has the ports and finds them listening.
    printLine("READY");
    return app.exec();
}
