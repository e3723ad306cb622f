/*
 * Checks how the operator's server name becomes the address to connect to: each row of the data
 * function is one host text, and the test compares what HostAndPort makes of it.
 */
#include "returns/taxfree/FtpsUpload.h"
#include "support/main/TestMain.h"

#include <QTest>

// The operator's server as the ini names it: with its port, or on the implicit-TLS port 990.
class TestFtpsUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostAndPort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("reached");
        QTest::newRow("a name alone") << "ftp.operator.no"
                                      << "ftp.operator.no:990";
        // Spaces around the text are dropped; the port given is kept and 990 is not added.
        QTest::newRow("a name and its port") << " ftp.operator.no:2121 "
                                             << "ftp.operator.no:2121";
        QTest::newRow("an address and its port") << "127.0.0.1:40021"
                                                 << "127.0.0.1:40021";
        QTest::newRow("IPv6 in brackets") << "[::1]"
                                          << "[::1]:990";
        QTest::newRow("IPv6 in brackets with its port") << "[::1]:21"
                                                        << "[::1]:21";
        // Without brackets the colons belong to the address, so none of them starts a port; the
        // brackets are added to set :990 apart.
        QTest::newRow("IPv6 alone") << "fe80::1"
                                    << "[fe80::1]:990";
    }
    void hostAndPort()
    {
        QFETCH(QString, host);
        QFETCH(QString, reached);
        QCOMPARE(FtpsUpload::HostAndPort(host), reached);
    }
};

LUMORA_TEST_MAIN(TestFtpsUpload)
#include "tst_ftpsupload.moc"
