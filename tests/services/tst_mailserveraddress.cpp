/*
 * Checks how the text of a server field is split into host and port, and how the port then decides
 * the TLS start. Each row gives a field and a protocol; parse returns a MailServerAddress whose
 * three members are compared with the row. In these rows only 465 for SMTP and 995 for POP3 start
 * TLS at once.
 */
#include "services/MailServerAddress.h"
#include "support/main/TestMain.h"

#include <QTest>

// Mail is never sent plain: the port decides only whether TLS starts at once or after STARTTLS/STLS.
class TestMailServerAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePortDecidesHowTlsStarts_data()
    {
        QTest::addColumn<QString>("field");
        // The protocol travels through the table as an int, and the test casts it back to the enum
        // before parsing.
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("implicit");
        const int smtp = int(MailServerAddress::Protocol::Smtp);
        const int pop = int(MailServerAddress::Protocol::Pop3);
        // The blanks around the host are trimmed, and without a port SMTP gets 587, which does not
        // start TLS at once.
        QTest::newRow("SMTP, no port")
            << QStringLiteral(" smtp.lumora.no ") << smtp << QStringLiteral("smtp.lumora.no") << 587 << false;
        QTest::newRow("SMTP, 465") << QStringLiteral("smtp.lumora.no:465") << smtp
                                   << QStringLiteral("smtp.lumora.no") << 465 << true;
        QTest::newRow("SMTP, 25") << QStringLiteral("smtp.lumora.no:25") << smtp
                                  << QStringLiteral("smtp.lumora.no") << 25 << false;
        QTest::newRow("POP3, no port")
            << QStringLiteral("pop.lumora.no") << pop << QStringLiteral("pop.lumora.no") << 110 << false;
        QTest::newRow("POP3, 995") << QStringLiteral("pop.lumora.no:995") << pop
                                   << QStringLiteral("pop.lumora.no") << 995 << true;
        // "x" is no number, so nothing is split off: the whole field stays the host and POP3 falls
        // back to port 110.
        QTest::newRow("not a port") << QStringLiteral("pop.lumora.no:x") << pop
                                    << QStringLiteral("pop.lumora.no:x") << 110 << false;
    }
    void thePortDecidesHowTlsStarts()
    {
        QFETCH(QString, field);
        QFETCH(int, protocol);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, implicit);
        const MailServerAddress address =
            MailServerAddress::parse(field, MailServerAddress::Protocol(protocol));
        QCOMPARE(address.Host, host);
        // QCOMPARE wants both sides of one type, so the port is brought to the int of the column.
        QCOMPARE(int(address.Port), port);
        QCOMPARE(address.ImplicitTls, implicit);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMailServerAddress)
#include "tst_mailserveraddress.moc"
