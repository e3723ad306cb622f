/*
 * Drives a browser window against a small TLS server on loopback that demands a client
 * certificate, and checks that what the clerk does in the certificate dialog decides what the
 * server receives. Set-up makes an authority, fills an NSS store in a temporary home folder with
 * it and one client certificate, and only then starts the engine, which both rows share. Each row
 * starts a server, prepares an answer to the dialog, opens the page and compares three views: the
 * lines the dialog offered, the text the page shows and what the server recorded.
 */
#include "browser/CefLoader.h"
#include "browser/ChromeBrowserFrm.h"
#include "frame/log/Logger.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, from which Qt builds a null certificate or
// key without complaint.
QByteArray pemContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one of the NSS tools; empty when it succeeded, else what it said.
QString nssTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    // Error output is read together with normal output, so readAll() below returns the whole
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // The wait comes first because exit status and code mean something only once the process has
    // ended. It also returns false when the tool could not be started or ran past HangGuardMs;
    // errorString() then tells why, as there may be no output.
    if (!process.waitForFinished(HangGuardMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()) +
               process.errorString();
    return {};
}

// The user's certificate store the engine reads on Linux, in the home folder given: the authority trusted
// for servers, and the client certificate with its key.
QString fillUserCertificateStore(const QString& home, const TestCertificateAuthority& authority,
                                 const QString& client)
{
    const QString store = home + QStringLiteral("/.pki/nssdb");
    if (!QDir().mkpath(store))
        return QStringLiteral("no folder ") + store;
    // The sql: prefix makes the NSS tools use the SQLite form of the database.
    const QString database = QStringLiteral("sql:") + store;
    // -N creates the database both imports below need; the empty password keeps certutil from
    // prompting.
    QString error = nssTool(QStringLiteral("certutil"), {QStringLiteral("-N"), QStringLiteral("-d"), database,
                                                         QStringLiteral("--empty-password")});
    // Each step runs only if the one before succeeded, so the caller gets the first failure. The
    // trust flags C,, fill just the first of three fields, the one for TLS; those for mail and
    // code signing stay empty.
    if (error.isEmpty())
        error = nssTool(QStringLiteral("certutil"),
                        {QStringLiteral("-A"), QStringLiteral("-d"), database, QStringLiteral("-n"),
                         QStringLiteral("Lumora Test CA"), QStringLiteral("-t"), QStringLiteral("C,,"),
                         QStringLiteral("-i"), authority.caCertificateFile()});
    if (error.isEmpty())
        error = nssTool(QStringLiteral("pk12util"),
                        {QStringLiteral("-i"), authority.bundleFile(client), QStringLiteral("-d"), database,
                         QStringLiteral("-W"), QString()});
    return error;
}

// A page on loopback over TLS that only a client with a certificate of the tests' authority gets: the page
// names the certificate's subject. Records each client certificate seen and each handshake refused.
class ClientCertificateServer
{
public:
    explicit ClientCertificateServer(const TestCertificateAuthority& authority)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(
            QSslCertificate(pemContents(authority.certificateFile(QStringLiteral("tls")))));
        // QSslKey has to be told the algorithm: a key that is not elliptic curve would come out
        // null.
        tls.setPrivateKey(QSslKey(pemContents(authority.keyFile(QStringLiteral("tls"))), QSsl::Ec));
        tls.setCaCertificates(QSslCertificate::fromPath(authority.caCertificateFile()));
        // On a server this makes the certificate compulsory: a browser that sends none fails the
        // handshake. The default mode would ask for one but let the connection in without it.
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        server_.setSslConfiguration(tls);
        // Nothing here calls ignoreSslErrors(), so a handshake that reports errors is given up and
        // its connection does not reach the handler below.
        QObject::connect(&server_, &QSslServer::sslErrors, &server_,
                         [this](QSslSocket*, const QList<QSslError>& errors) {
                             for (const QSslError& error : errors)
                                 refusals_.append(error.error());
                         });
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this] {
            // One signal may find several connections waiting, so the queue is emptied until it
            // returns null. Connections are queued once their handshake is done, so the peer
            // certificate can be read straight away.
            while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection())) {
                seen_.append(socket->peerCertificate().subjectDisplayName());
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // With no port given the system picks a free one, so address() is usable only after this.
        server_.listen(QHostAddress::LocalHost);
    }

    QString address() const { return QStringLiteral("https://127.0.0.1:%1/kasse").arg(server_.serverPort()); }
    // The subjects of the client certificates of the connections let in, each once.
    QStringList seen() const
    {
        // A browser may open several connections for one page: if seen_ holds kasse-7 twice, the
        // copy returned holds it once and seen_ stays as recorded.
        QStringList subjects = seen_;
        subjects.removeDuplicates();
        return subjects;
    }
    QList<QSslError::SslError> refusals() const { return refusals_; }

private:
    static void answer(QSslSocket* socket)
    {
        // A request can arrive in pieces. Peeking leaves the bytes in the buffer, so the next
        // readyRead sees the request from its start, until the blank line ending the headers is
        // there.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        if (!request.contains("\r\n\r\n"))
            return;
        socket->readAll();
        const QByteArray body =
            "<p id='served'>" + socket->peerCertificate().subjectDisplayName().toUtf8() + "</p>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the bytes written above have been sent.
        socket->disconnectFromHost();
    }

    QSslServer server_;
    QStringList seen_;
    QList<QSslError::SslError> refusals_;
};

QString pageText(QWebEnginePage* page)
{
    // Kept if the script does not answer in time, which tells a silent page from one without the
    // element, whose text is empty.
    QString text = QStringLiteral("no answer");
    bool done = false;
    page->runJavaScript(QStringLiteral("document.getElementById('served') ? "
                                       "document.getElementById('served').textContent : ''"),
                        [&](const QVariant& value) {
                            text = value.toString();
                            done = true;
                        });
    [[maybe_unused]] const bool answered = QTest::qWaitFor([&] { return done; }, HangGuardMs);
    return text;
}

} // namespace

// A server that asks for a client certificate, against the engine's own certificate store: the clerk's
// choice in the certificate dialog is the certificate the server gets.
class TestChromeBrowserFrmClientCertificate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The engine reads the user's certificate store from the home folder once, when it first needs it.
        ownHome_ = qgetenv("HOME");
        QVERIFY(home_.isValid() && authorityFolder_.isValid());
        qputenv("HOME", QFile::encodeName(home_.path()));
        // The address issued for tls has to match the host in ClientCertificateServer::address(),
        // or the browser would reject the server's certificate.
        QVERIFY2(authority_.create() &&
                     authority_.issue(QStringLiteral("tls"), QStringLiteral("IP:127.0.0.1")) &&
                     authority_.issueClient(QStringLiteral("kasse-7")),
                 qPrintable(authority_.error()));
        const QString stored = fillUserCertificateStore(home_.path(), authority_, QStringLiteral("kasse-7"));
        QVERIFY2(stored.isEmpty(), qPrintable(stored));

        // Chromium refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QVERIFY(programFolder_.isValid());
        QVERIFY(QFile::link(QStringLiteral(LUMORA_PELIVO), QDir(programFolder_.path()).filePath("Pelivo")));
        CefLoader::CreateGlobalCEFApp(programFolder_.path());
        QVERIFY(CefLoader::GlobalCEFApp());
    }

    void cleanupTestCase() { qputenv("HOME", ownHome_); }

    // Each row has a server of its own: the engine keeps a choice per server for the rest of the run.
    void theServerGetsTheCertificateChosen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QString>("served");
        QTest::newRow("the certificate chosen")
            << QStringLiteral("SelectBtn") << QStringList{QStringLiteral("kasse-7")}
            << QStringLiteral("kasse-7");
        // The text expected is empty because a refused handshake leaves no element with the id
        // served.
        QTest::newRow("none chosen") << QStringLiteral("CancelBtn") << QStringList() << QString();
    }
    void theServerGetsTheCertificateChosen()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, seen);
        QFETCH(QString, served);
        ClientCertificateServer server(authority_);
        ChromeBrowserOptions options;
        options.startUrl = server.address();
        TChromeBrowserFrm window(CefLoader::GlobalCEFApp(), options, BridgeOrigins({server.address()}),
                                 nullptr, Logger());
        const QSslCertificate client(pemContents(authority_.certificateFile(QStringLiteral("kasse-7"))));
        // The expiry is held in UTC and turned into local time before the date is taken: 31
        // December 2030 23:30 UTC reads 01.01.2031 one hour east of it.
        const QString line = QStringLiteral("kasse-7 - Valid until : ") +
                             client.expiryDate().toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
        QStringList offered;
        // Set up before the page is opened, so that the dialog finds its answer waiting. The first
        // line is selected in both rows; only the button differs. If no dialog comes, offered
        // stays empty and the comparison below fails.
        ModalDriver::onNextModal(
            [&](QWidget* dialog) {
                auto* lines = dialog->findChild<QListWidget*>(QStringLiteral("CertificatesLb"));
                for (int row = 0; row < lines->count(); ++row)
                    offered << lines->item(row)->text();
                lines->setCurrentRow(0);
                ModalDriver::click(dialog, button.toLatin1().constData());
            },
            20000);

        window.Execute(QString(), server.address());
        QVERIFY(window.Browser());
        QSignalSpy finished(window.Browser()->page(), &QWebEnginePage::loadFinished);
        // The server lives on this thread, so it can shake hands and answer only while an event
        // loop runs, as it does here. The signal also comes for a failed load, which the row
        // without a certificate relies on; its result is therefore not checked.
        QVERIFY(finished.wait(HangGuardMs));
        QCOMPARE(offered, QStringList{line});
        QCOMPARE(pageText(window.Browser()->page()), served);
        QCOMPARE(server.seen(), seen);
        // An empty list alone would also fit a browser that never connected; the recorded refusal
        // proves that it did and sent no certificate.
        if (seen.isEmpty())
            QVERIFY(server.refusals().contains(QSslError::NoPeerCertificate));
    }

private:
    QByteArray ownHome_;
    QTemporaryDir home_;
    QTemporaryDir authorityFolder_;
    // Built from the folder's path, so authorityFolder_ must stay declared before it.
    TestCertificateAuthority authority_{authorityFolder_.path()};
    QTemporaryDir programFolder_;
};

LUMORA_TEST_MAIN(TestChromeBrowserFrmClientCertificate)
#include "tst_chromebrowserfrm_clientcertificate.moc"
