/*
 * Plays the printer with a pseudo-terminal and checks the ESC/POS bytes that ShelfLabelPrinter
 * sends for a label. Each test builds its own DeviceRig, then an IniFile and an OposDirectory on
 * the rig's ini, and hands the directory and the rig's services to the label printer. The rig's
 * prompter takes part in both tests: its list of problems must be empty at the end.
 */
#include "DeviceRig.h"
#include "devices/EscPosBytes.h"
#include "devices/Opos.h"
#include "frame/config/IniFile.h"
#include "PtyDevice.h"
#include "sales/lookup/ShelfLabelPrinter.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

ShelfLabelContent labelFor(const QString& barcode)
{
    ShelfLabelContent label;
    label.name = QStringLiteral("Kaffe");
    label.price = Money::fromDecimal(4990, 2);
    label.barcode = barcode;
    // Length alone picks the symbology: "7040000000017" has 13 characters and goes out as EAN-13,
    // "704000000001" has 12 and falls back to Code 39.
    label.ean13 = barcode.size() == 13;
    return label;
}

} // namespace

// Shelf labels through the OPOS receipt printer on a pseudo-terminal.
class TestShelfLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsTheBarcode_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("type");
        QTest::newRow("EAN-13") << "7040000000017" << 2;
        QTest::newRow("Code 39") << "ABC-123" << 4;
        QTest::newRow("12 digits are Code 39") << "704000000001" << 4;
    }
    void printsTheBarcode()
    {
        QFETCH(QString, barcode);
        QFETCH(int, type);
        DeviceRig rig;
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("LabelPrinter"), QStringLiteral("COM5"));
        PtyDevice& printer = rig.plug(5);
        const IniFile ini(rig.iniFileName());
        OposDirectory directory(ini, PortMapping::fromIni(ini));
        const DeviceServices services = rig.services();
        ShelfLabelPrinter labels(directory, services, QStringLiteral("LabelPrinter"));
        QVERIFY(labels.Print(labelFor(barcode)));
        // With these types of GS k the barcode has no length byte; the zero after the data ends
        // it.
        const QByteArray code =
            escpos::bytes({escpos::GS, 'k', type}) + barcode.toLatin1() + escpos::bytes({0});
        // The bytes come through the terminal with a delay, so the check is repeated until the
        // barcode is there or the time is up.
        QTRY_VERIFY_WITH_TIMEOUT(printer.Received().contains(code), HangGuardMs);
        const QByteArray& sent = printer.Received();
        QVERIFY(sent.contains("Kaffe"));
        QVERIFY(sent.contains(escpos::bytes({escpos::ESC, '!', 0x20}) + escpos::bytes({escpos::ESC, 'E', 1}) +
                              "KR. 49,90"));
        // The barcode is known to be present here, so its index is at least 0. A missing cut gives
        // -1 and fails the comparison as well.
        QVERIFY2(sent.indexOf(code) < sent.indexOf(escpos::bytes({escpos::GS, 'V', 0})),
                 "cut after the barcode");
        QVERIFY(sent.endsWith(escpos::bytes({escpos::GS, 12})));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void printerThatCannotOpen()
    {
        DeviceRig rig;
        // The ini gets no entry for "Hylle", so opening fails with code 109. The message has to be
        // announced before Print brings it up.
        rig.prompter.expectMessage(
            QStringLiteral("En feil oppstod ved åpning av OPOS driver (Navn:Hylle, feilkode:109)"));
        const IniFile ini(rig.iniFileName());
        OposDirectory directory(ini, PortMapping::fromIni(ini));
        const DeviceServices services = rig.services();
        ShelfLabelPrinter labels(directory, services, QStringLiteral("Hylle"));
        QVERIFY(!labels.Print(labelFor(QStringLiteral("ABC"))));
        // Not tried again while the window lives: no second message.
        QVERIFY(!labels.Print(labelFor(QStringLiteral("ABC"))));
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestShelfLabel)
#include "tst_shelflabel.moc"
