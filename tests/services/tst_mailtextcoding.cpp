/*
 * Checks the decoding of mail headers and bodies and the encoding of subjects. Decoding is
 * compared with fixed bytes, while encoding is checked by a round trip through decodeHeader, so
 * the test does not prescribe where a long subject is split.
 */
#include "services/MailTextCoding.h"
#include "support/main/TestMain.h"

#include <QTest>

// Header words and bodies in the character sets Norwegian mail arrives in.
class TestMailTextCoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodedWordsAreDecoded_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8, B") << QByteArray("=?UTF-8?B?QmzDpWLDpnI=?=") << QStringLiteral("Blåbær");
        // In Q encoding an underscore stands for a blank and =XX for one byte; the character set
        // and the encoding letter are accepted in lower case.
        QTest::newRow("UTF-8, Q, lower case")
            << QByteArray("=?utf-8?q?Bl=C3=A5b=C3=A6r_og_=C3=B8l?=") << QStringLiteral("Blåbær og øl");
        QTest::newRow("ISO-8859-1") << QByteArray("=?ISO-8859-1?Q?Bl=E5b=E6r?=") << QStringLiteral("Blåbær");
        // Byte 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so
        // this row fails if the two are confused.
        QTest::newRow("Windows-1252, euro sign")
            << QByteArray("=?windows-1252?Q?Pris_=80_10?=") << QStringLiteral("Pris € 10");
        QTest::newRow("blank between two words goes")
            << QByteArray("=?UTF-8?Q?Bl=C3=A5?= =?UTF-8?Q?b=C3=A6r?=") << QStringLiteral("Blåbær");
        QTest::newRow("plain text around a word stays")
            << QByteArray("Re: =?UTF-8?Q?=C3=A6?= og mer") << QStringLiteral("Re: æ og mer");
        // The literal is broken in two because a hex escape swallows every hex digit after it:
        // "\xe5b" would be read as one escape.
        QTest::newRow("raw 8-bit Windows-1252") << QByteArray("Bl\xe5"
                                                              "b\xe6r")
                                                << QStringLiteral("Blåbær");
        QTest::newRow("not a word") << QByteArray("=?broken") << QStringLiteral("=?broken");
    }
    void encodedWordsAreDecoded()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, text);
        QCOMPARE(MailTextCoding::decodeHeader(header), text);
    }

    void quotedPrintableJoinsSoftBreaks()
    {
        // The "=" at the line end disappears together with its line break, whereas the last line
        // break has no "=" and stays. "=3D" gives a plain equals sign.
        QCOMPARE(MailTextCoding::decodeTransfer("f=C3=B8rst =\r\nog sist=3D1\r\n", "Quoted-Printable"),
                 QByteArray("først og sist=1\r\n"));
    }

    void anEncodedSubjectComesBackWhole_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::newRow("ASCII stays plain") << QStringLiteral("Hei");
        QTest::newRow("Norwegian letters") << QStringLiteral("Blåbær");
        // Forty æ take 80 bytes in UTF-8 before any encoding, which forces more than one word. The
        // emoji is a surrogate pair in the QString, so a split between its halves would show in
        // the result.
        QTest::newRow("longer than one word") << QString(40, QChar(0x00E6)) + QStringLiteral("😀 slutt");
    }
    void anEncodedSubjectComesBackWhole()
    {
        QFETCH(QString, subject);
        const QByteArray encoded = MailTextCoding::encodeHeader(subject);
        // Splitting at "\n" leaves the "\r" on the line and it counts here, so a folded line may
        // hold at most 76 characters of its own.
        for (const QByteArray& line : encoded.split('\n'))
            QVERIFY(line.size() < 78);
        // Only the line breaks are taken out; a blank that begins a continued line stays and has
        // to vanish between two encoded words when decoded.
        QCOMPARE(MailTextCoding::decodeHeader(QByteArray(encoded).replace("\r\n", "")), subject);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMailTextCoding)
#include "tst_mailtextcoding.moc"
