/*
 * Checks which two lines a customer display on COM2 receives for the welcome and closing texts,
 * with and without rows in TEKSTER. The shop name and the text rows go into a test database,
 * TDisplayText reads them through the connection and writes to the TCustomerDisplay, and the bytes
 * are read back from the simulated line. One database serves all data rows, so TEKSTER is emptied
 * before each of them while the shop name stays as set at the start.
 */
#include "DeviceRig.h"
#include "devices/CustomerDisplay.h"
#include "devices/DisplayText.h"
#include "devices/Hardware.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

class TestDisplayTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void textsOfTheShop_data();
    void textsOfTheShop();

private:
    TestDatabase database_;
};

void TestDisplayTexts::initTestCase()
{
    db::Connection& connection = database_.connection();
    upgradeToProgramSchema(connection);
    // The padding shows that the name is trimmed: the welcome row without texts expects Lumora
    // Bryggen with no spaces in front.
    connection.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_NAVN = ?"),
                    {QStringLiteral("  Lumora Bryggen  ")});
}

void TestDisplayTexts::init()
{
    database_.connection().exec(QStringLiteral("DELETE FROM TEKSTER"));
}

void TestDisplayTexts::textsOfTheShop_data()
{
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("welcome without rows")
        << false << true << QStringLiteral("Velkommen til") << QStringLiteral("Lumora Bryggen");
    // Without a closing text the display still gets both lines, as 40 spaces.
    QTest::newRow("closed without rows") << false << false << QString() << QString();
    QTest::newRow("welcome, first row")
        << true << true << QStringLiteral("Hei og velkommen") << QStringLiteral("til oss");
    QTest::newRow("closed, first row")
        << true << false << QStringLiteral("Stengt") << QStringLiteral("Velkommen igjen");
}

void TestDisplayTexts::textsOfTheShop()
{
    QFETCH(bool, withRows);
    QFETCH(bool, welcome);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    db::Connection& connection = database_.connection();
    if (withRows) {
        const QString insert =
            QStringLiteral("INSERT INTO TEKSTER (TE_TYPE, TE_INDEKS, TE_1, TE_2) VALUES (?, ?, ?, ?)");
        // Index 2 goes in first, so taking rows in insertion order would show Andre and rad
        // instead of the texts of index 1.
        connection.exec(insert,
                        {QStringLiteral("VELKOMMEN"), 2, QStringLiteral("Andre"), QStringLiteral("rad")});
        connection.exec(insert, {QStringLiteral("VELKOMMEN"), 1, QStringLiteral(" Hei og velkommen "),
                                 QStringLiteral("til oss")});
        connection.exec(insert, {QStringLiteral("STENGT"), 1, QStringLiteral("Stengt"),
                                 QStringLiteral("Velkommen igjen")});
    }
    DeviceRig rig;
    PtyDevice& line = rig.plug(2);
    DeviceServices services = rig.services();
    services.shopDatabase = &connection;
    THardware hardware(rig.iniFileName(), services);
    TCustomerDisplay& display = *hardware.CustomerDisplay();
    display.SetPort(QStringLiteral("COM2"));
    hardware.OpenSerials();
    TDisplayText texts(connection, display);
    welcome ? texts.DisplayWelcomeText() : texts.DisplayCloseText();
    // Each line is padded to 20 columns: Stengt has 6 characters and gets 14 spaces. With the 5
    // control bytes in front, 45 bytes are expected in all.
    const QByteArray expected = QByteArray::fromHex("1b3d02 0c 0b") + line1.leftJustified(20).toLatin1() +
                                line2.leftJustified(20).toLatin1();
    QTRY_COMPARE_WITH_TIMEOUT(line.Received(), expected, HangGuardMs);
    if (welcome) {
        QString first, second;
        display.GetWelcomeMsg(first, second);
        QCOMPARE(first.trimmed(), line1.trimmed());
        QCOMPARE(second, line2);
    }
}

LUMORA_GUILESS_TEST_MAIN(TestDisplayTexts)
#include "tst_db_displaytext.moc"
