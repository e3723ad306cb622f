/*
 * Checks the text composed for an outgoing mail and the splitting of the recipient field. The mail
 * is built as an aggregate and composed with a fixed time, so its headers can be compared exactly.
 */
#include "services/OutgoingMail.h"
#include "support/main/TestMain.h"

#include <QTest>

// A mail of the outbox as it goes on the wire.
class TestOutgoingMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBodyDecidesTheContentType_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("plain text") << QStringLiteral("Hei") << QByteArray("text/plain; charset=UTF-8");
        // Only the upper-case tag switches to HTML; the next row, with "<html>", stays plain text.
        QTest::newRow("begins with <HTML>")
            << QStringLiteral("<HTML><body>Hei</body></HTML>") << QByteArray("text/html; charset=UTF-8");
        QTest::newRow("<html> in lower case")
            << QStringLiteral("<html>Hei</html>") << QByteArray("text/plain; charset=UTF-8");
    }
    void theBodyDecidesTheContentType()
    {
        QFETCH(QString, body);
        QFETCH(QByteArray, contentType);
        OutgoingMail mail{QStringLiteral("butikk@lumora.test"),
                          {QStringLiteral("a@lumora.test")},
                          QStringLiteral("Emne"),
                          body};
        const QByteArray raw = mail.compose(QDateTime(QDate(2026, 5, 4), QTime(10, 15)));
        // The line breaks on both sides make sure the header stands on a line of its own with
        // nothing after the character set.
        QVERIFY2(raw.contains("\r\nContent-Type: " + contentType + "\r\n"), raw.constData());
        // The QDateTime is in local time, so +0200 holds only when the process runs in a zone two
        // hours ahead of UTC on that day, as Norway is in May.
        QVERIFY(raw.contains("\r\nDate: Mon, 04 May 2026 10:15:00 +0200\r\n"));
    }

    // Blanks around an address are trimmed, and the empty pieces from ";;" and the trailing line
    // break give no recipient. In the second case the line break and angle brackets are removed,
    // and what is left stays one single recipient.
    void recipientsAreSplitAtSemicolonsAndCommas()
    {
        QCOMPARE(OutgoingMail::splitRecipients(
                     QStringLiteral(" a@lumora.test; b@lumora.test,c@lumora.test ;;\r\n")),
                 (QStringList{QStringLiteral("a@lumora.test"), QStringLiteral("b@lumora.test"),
                              QStringLiteral("c@lumora.test")}));
        // An address cannot carry a second envelope command.
        QCOMPARE(OutgoingMail::splitRecipients(QStringLiteral("a@lumora.test>\r\nRCPT TO:<x@y")),
                 (QStringList{QStringLiteral("a@lumora.testRCPT TO:x@y")}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestOutgoingMail)
#include "tst_outgoingmail.moc"
