/*
 * Pins down how a read command is turned into bytes and how a card's answer becomes a number,
 * calling SmartCardRead directly with no reader involved. Each check is driven by a table of rows,
 * and the refusals must arrive as exceptions.
 */
#include "devices/readers/SmartCardRead.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestSmartCardRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandBytes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("as shipped") << QStringLiteral("FFCA000000");
        QTest::newRow("lower case with blanks") << QStringLiteral("ff ca 00 00 00");
        // Nine digits must still give FF CA 00 00 00. QByteArray::fromHex alone would pad at the
        // front and give 0F FC A0 00 00.
        QTest::newRow("odd digit count") << QStringLiteral("FFCA00000");
    }
    void commandBytes()
    {
        QFETCH(QString, command);
        QCOMPARE(SmartCardRead::commandBytes(command), QByteArray::fromHex("FFCA000000"));
    }
    void cardNumber_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<quint32>("number");
        QTest::newRow("four-byte UID") << QByteArray::fromHex("04A31B2C9000") << quint32(740008708);
        // Just the first four bytes count, lowest first: 04 A3 1B 2C is 0x2C1BA304, or 740008708.
        QTest::newRow("seven-byte UID") << QByteArray::fromHex("04A31B2C5D6E7F9000") << quint32(740008708);
    }
    void cardNumber()
    {
        QFETCH(QByteArray, answer);
        QFETCH(quint32, number);
        QCOMPARE(SmartCardRead::cardNumber(answer), number);
    }
    void noNumberWithoutTheOkStatus_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("status 6A 82") << QByteArray::fromHex("04A31B2C6A82");
        QTest::newRow("status word only") << QByteArray::fromHex("9000");
        // The status is good, but three bytes are too few for a number.
        QTest::newRow("three number bytes") << QByteArray::fromHex("04A31B9000");
        QTest::newRow("one byte") << QByteArray::fromHex("90");
    }
    void noNumberWithoutTheOkStatus()
    {
        QFETCH(QByteArray, answer);
        try {
            SmartCardRead::cardNumber(answer);
            QFAIL("A number was read");
        } catch (const ESmartCardNoDataException& error) {
            QCOMPARE(error.message(), QStringLiteral("Ingen data returnert"));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSmartCardRead)
#include "tst_smartcardread.moc"
