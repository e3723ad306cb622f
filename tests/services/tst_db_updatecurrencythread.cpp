/*
 * Checks how a currency rate list, read from a file or over HTTPS, changes the rates in the shop's
 * VALUTA table. init() puts known rates in place, run() lets a query thread work through one
 * source and returns its errors, and rates() reads the table back as text for comparison.
 * RateListServer serves the same list as the file case, with a certificate from one of two test
 * authorities, of which just one is made known to the SSL configuration. The last test drives
 * TUpdateCurrencyThread itself and looks at the lines it prints.
 */
#include "frame/mainwindow/ThreadList.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "services/UpdateCurrencyThread.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <tuple>

namespace {

// Each entry covers a case of its own: a decimal comma, a decimal point, a zero rate, and a code
// that init() keeps out of the table.
const QByteArray rateList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<valutakurser>"
                            "<oppdatert>05.03.2026 16:00</oppdatert>"
                            "<valutakurs><kode>EUR</kode><seddel><kjop>10,45</kjop></seddel></valutakurs>"
                            "<valutakurs><kode>USD</kode><seddel><kjop>10.45</kjop></seddel></valutakurs>"
                            "<valutakurs><kode>SEK</kode><seddel><kjop>0,00</kjop></seddel></valutakurs>"
                            "<valutakurs><kode>XYZ</kode><seddel><kjop>3,5</kjop></seddel></valutakurs>"
                            "</valutakurser>";

// A file that cannot be opened gives an empty array, which then leads to a null certificate or
// key.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A one-page HTTPS server on loopback with the given certificate: every request gets the rate list.
class RateListServer
{
public:
    bool listen(const QString& certificateFile, const QString& keyFile)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(readFile(certificateFile), QSsl::Pem));
        // QSslKey has to be told the algorithm and is null when the file holds another kind, so EC
        // is tried first and RSA second.
        QSslKey key(readFile(keyFile), QSsl::Ec, QSsl::Pem);
        if (key.isNull())
            key = QSslKey(readFile(keyFile), QSsl::Rsa, QSsl::Pem);
        configuration.setPrivateKey(key);
        // The server asks for no client certificate; the check under test is the one the client
        // makes of the server.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(configuration);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // The blank line ends the request headers. Nothing is answered before it is
                    // seen, and the path asked for is not looked at.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
                                  QByteArray::number(rateList.size()) + "\r\nConnection: close\r\n\r\n" +
                                  rateList);
                    // Closes only after the pending bytes are written, so the reply is not cut
                    // short.
                    socket->disconnectFromHost();
                });
        });
        // Without a port argument the system picks a free one, so url() is meaningful only after
        // listen() has succeeded.
        return server_.listen(QHostAddress::LocalHost);
    }
    QString url() const
    {
        return QStringLiteral("https://127.0.0.1:%1/kursliste.xml").arg(server_.serverPort());
    }

private:
    QSslServer server_;
};

} // namespace

class TestDbUpdateCurrencyThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY(trusted_.create());
        QVERIFY(trusted_.issue(QStringLiteral("server"), QStringLiteral("IP:127.0.0.1")));
        // Issued for the same address as the first, so the two servers differ in their authority
        // and not in the name on the certificate.
        QVERIFY(untrusted_.create());
        QVERIFY(untrusted_.issue(QStringLiteral("server"), QStringLiteral("IP:127.0.0.1")));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(trusted_.caCertificateFile());
        // The default configuration applies to connections made afterwards in the whole process,
        // so it is set before the first test.
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    void init()
    {
        db::Connection& c = database_.connection();
        // Removes the code from the list that the shop must not know, in case an earlier test left
        // it behind.
        c.exec(QStringLiteral("DELETE FROM VALUTA WHERE VU_ID = 'XYZ'"));
        for (const auto& [code, name, rate, unit] : {std::tuple{"EUR", "Euro", "11", 1},
                                                     {"USD", "Dollar", "9", 1},
                                                     {"SEK", "Svenske kroner", "98.5", 100}}) {
            // Inserts the code only if it is missing; the update below then gives the same start
            // values whether or not the row was there.
            c.exec(
                QStringLiteral("INSERT INTO VALUTA (VU_ID) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM VALUTA "
                               "WHERE VU_ID = ?)"),
                {QString::fromLatin1(code), QString::fromLatin1(code)});
            c.exec(QStringLiteral("UPDATE VALUTA SET VU_NAVN = ?, VU_KURS = ?, VU_ENHET = ? WHERE VU_ID = ?"),
                   {QString::fromUtf8(name), QString::fromLatin1(rate), unit, QString::fromLatin1(code)});
        }
    }

    void theListFromAFileSetsTheBuyingRates()
    {
        const QString file = folder_.filePath(QStringLiteral("kurs.xml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(rateList);
        // Closing flushes the buffered text to disk before the worker opens the file.
        out.close();
        const std::optional<QStringList> errors = run(file);
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList());
        // The time from the list is expected unchanged, as text.
        QCOMPARE(updatedInfo_, QStringLiteral("05.03.2026 16:00"));
        // Both separators give the same rate; 0,00 and a code the shop lacks change nothing.
        QCOMPARE(rates(), (QStringList{"EUR 10.45 1", "SEK 98.50 100", "USD 10.45 1"}));
    }

    void aListOverHttpsWithATrustedCertificateIsRead()
    {
        RateListServer server;
        QVERIFY(server.listen(trusted_.certificateFile(QStringLiteral("server")),
                              trusted_.keyFile(QStringLiteral("server"))));
        // The server lives in this thread and answers from its event loop, which runs while run()
        // waits. A blocking wait there would leave the request unanswered.
        const std::optional<QStringList> errors = run(server.url());
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList());
        QCOMPARE(rates(), (QStringList{"EUR 10.45 1", "SEK 98.50 100", "USD 10.45 1"}));
    }

    void anUntrustedCertificateIsRefusedAndNothingChanges()
    {
        RateListServer server;
        QVERIFY(server.listen(untrusted_.certificateFile(QStringLiteral("server")),
                              untrusted_.keyFile(QStringLiteral("server"))));
        const std::optional<QStringList> errors = run(server.url());
        QVERIFY(errors);
        QCOMPARE(errors->size(), 1);
        // Only the start is compared, since the address that may follow has a different port from
        // run to run.
        QVERIFY2(errors->first().startsWith(QStringLiteral("Valutalisten kunne ikke hentes fra ")),
                 qPrintable(errors->first()));
        // These are the values from init(), so a refused connection must leave the table as it
        // was.
        QCOMPARE(rates(), (QStringList{"EUR 11.00 1", "SEK 98.50 100", "USD 9.00 1"}));
    }

    void aMissingFileChangesNothingAndTheListIsPrintedAll()
    {
        TThreadList list;
        QStringList printed;
        bool called = false;
        // Declared after the list and the variables its callbacks write to, so it is destroyed
        // before them.
        TUpdateCurrencyThread update(
            folder_.filePath(QStringLiteral("mangler.xml")), [&called](IWorkerThread&) { called = true; },
            list, database_.dataLink(), [&printed](const QStringList& lines) { printed = lines; });
        QTRY_VERIFY_WITH_TIMEOUT(update.Done(), HangGuardMs);
        QVERIFY(called);
        // The fourth line has no time after the label because no list was read. value() gives an
        // empty string if fewer lines were printed, so the comparison fails instead of reading out
        // of range.
        QCOMPARE(printed.value(3), QStringLiteral("Oppdatert: "));
        // The stored rate is still printed, with a decimal comma and padded columns.
        QVERIFY(printed.contains(QStringLiteral("EUR   Euro                          11,00")));
        QCOMPARE(rates(), (QStringList{"EUR 11.00 1", "SEK 98.50 100", "USD 9.00 1"}));
    }

private:
    // Returns the error lines of one worker, or nullopt if it has not ended within HangGuardMs.
    // The list's time is left in updatedInfo_.
    std::optional<QStringList> run(const QString& fileName)
    {
        TThreadList list;
        auto* worker = new currency::TCustomTQueryThread(list);
        worker->FileName = fileName;
        worker->FetchWaitMs = 10000;
        worker->SetPOSConnectionString(database_.dataLink());
        std::optional<QStringList> errors;
        // UpdatedInfo() is reached through the worker pointer, and both results are copied here so
        // that the worker is not needed after the callback.
        worker->SetOnTerminate([&errors, worker, this](IWorkerThread& ended) {
            errors = ended.Errors();
            updatedInfo_ = worker->UpdatedInfo();
        });
        worker->Resume();
        if (!QTest::qWaitFor([&] { return errors.has_value(); }, HangGuardMs))
            return std::nullopt;
        return errors;
    }

    // One line per currency as code, rate with two decimals and unit, sorted by code: 98.5 for 100
    // becomes "SEK 98.50 100". XYZ is asked for too, so that a wrongly added row would show.
    QStringList rates()
    {
        const db::Rows rows = database_.connection().query(
            QStringLiteral("SELECT VU_ID, VU_KURS, VU_ENHET FROM VALUTA WHERE VU_ID IN ('EUR', 'USD', 'SEK', "
                           "'XYZ') ORDER BY VU_ID"));
        QStringList found;
        for (int r = 0; r < rows.size(); ++r)
            found.append(QStringLiteral("%1 %2 %3")
                             .arg(rows.value(r, 0).toString(),
                                  Money::fromSqlValue(rows.value(r, 1)).toString(QLocale::c(), 2),
                                  rows.value(r, 2).toString()));
        return found;
    }

    TestDatabase database_;
    QTemporaryDir folder_;
    QTemporaryDir trustedFolder_;
    QTemporaryDir untrustedFolder_;
    // The authorities take their folder's path when they are constructed, so the folders must stay
    // declared above them.
    TestCertificateAuthority trusted_{trustedFolder_.path()};
    TestCertificateAuthority untrusted_{untrustedFolder_.path()};
    QString updatedInfo_;
};

LUMORA_TEST_MAIN(TestDbUpdateCurrencyThread)
#include "tst_db_updatecurrencythread.moc"
