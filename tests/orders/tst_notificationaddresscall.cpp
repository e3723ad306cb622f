/*
 * Calls addresses with NotificationAddressCall and compares the failure text with the expected
 * one, using a peer that records the paths it was asked for. failureOf turns the exception into a
 * string, so that success and failure can share one comparison. The certificate test uses a
 * second, HTTPS server with a test authority of its own.
 */
#include "frame/Exception.h"
#include "orders/NotificationAddressCall.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "peers/notify/NotifyPeer.h"
#include "support/main/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

// The call of an SMS or e-mail address: done only on a 2xx answer, and never to a server whose certificate
// cannot be verified.
class TestNotificationAddressCall : public QObject
{
    Q_OBJECT

private:
    NotifyPeer peer_;

    // The call's failure text, empty when it went through.
    static QString failureOf(const QString& address)
    {
        try {
            NotificationAddressCall(5000).Get(address);
            return {};
        } catch (const Exception& error) {
            return error.message();
        }
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start()); }
    void init() { peer_.forget(); }

    void onlyASuccessCounts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::newRow("200") << 200 << QString();
        QTest::newRow("299, the last success") << 299 << QString();
        QTest::newRow("300") << 300 << "Adressen svarte med feil (HTTP-status 300)";
        QTest::newRow("500") << 500 << "Adressen svarte med feil (HTTP-status 500)";
    }
    void onlyASuccessCounts()
    {
        QFETCH(int, status);
        QFETCH(QString, failure);
        // The status to answer with is part of the path, so for 300 the expected request is
        // "/300/epost?ordre=901". The recorded list also shows that a failed call is not repeated.
        QCOMPARE(failureOf(peer_.baseUrl(status) + "epost?ordre=901"), failure);
        QCOMPARE(peer_.requests(), QStringList{QStringLiteral("/%1/epost?ordre=901").arg(status)});
    }

    void anAddressThatIsNotAWebAddressIsNotCalled()
    {
        QCOMPARE(failureOf("file:///etc/hostname"),
                 QStringLiteral("Adressen \"file:///etc/hostname\" er ikke en gyldig nettadresse"));
    }

    void aServerWhoseCertificateCannotBeVerifiedIsNotCalled()
    {
        QTemporaryDir folder;
        TestCertificateAuthority authority(folder.path());
        QVERIFY2(authority.create() && authority.issue("varsel", "IP:127.0.0.1,DNS:localhost"),
                 qPrintable(authority.error()));
        BackOfficePeer server;
        QVERIFY(
            server.start("12_3", "hemmelig",
                         {{"varsel", authority.certificateFile("varsel"), authority.keyFile("varsel"), {}}}));
        // Only the presence of a failure is checked, not its wording; the empty request list below
        // shows that the call stopped before anything was asked.
        QVERIFY(!failureOf(server.httpsBaseUrl("varsel") + "Sms/Send?ordre=901").isEmpty());
        QCOMPARE(server.requests().size(), 0);
    }

    void theOrderIdFillsItsHole()
    {
        // Just the %d is filled; the query text after it must follow unchanged.
        QCOMPARE(NotificationAddressCall::WithOrderId("https://bo.example.no/epost?ordre=%d&type=hent", 901),
                 QStringLiteral("https://bo.example.no/epost?ordre=901&type=hent"));
    }
};

LUMORA_TEST_MAIN(TestNotificationAddressCall)
#include "tst_notificationaddresscall.moc"
