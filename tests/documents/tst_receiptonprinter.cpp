/*
 * Sends a receipt through the real printer code to a pseudo terminal and compares what arrives
 * with a golden print file. ReceiptDocuments renders the sale from SaleFixture, and the play
 * service hands the job to a TReceiptPrinter that DeviceRig has connected to the line. Two results
 * are checked: the print file must equal the golden file byte for byte, and the received bytes,
 * once receivedPaperText has removed the commands, must begin with the same text in the printer's
 * character set.
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "frame/Functions.h"
#include "PtyDevice.h"
#include "SaleFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTest>

class TestReceiptOnPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paperCarriesTheGoldenFileAfterMapping_data();
    void paperCarriesTheGoldenFileAfterMapping();
};

namespace {

// The printable text that reached the printer, ESC/POS commands taken out; empty when a command was not
// understood, with the reason in problem.
QByteArray receivedPaperText(const QByteArray& bytes, QString& problem)
{
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != 0x1b && c != 0x1d) {
            text += c;
            continue;
        }
        // An introducer as the very last byte has no command after it. The '\0' used instead is in
        // none of the lists, so the cut-off command is reported as unknown.
        const char command = i + 1 < bytes.size() ? bytes.at(i + 1) : '\0';
        // Stays at -1 for a command that none of the branches knows. Its length is then unknown
        // too, and guessing would let parameter bytes pass as paper text.
        int parameters = -1;
        if (c == 0x1b) {
            if (QByteArrayView("@im").contains(command))
                parameters = 0;
            else if (QByteArrayView("=!EGatd-").contains(command))
                parameters = 1;
            else if (command == 'p')
                parameters = 3;
        } else if (QByteArrayView("!HhwrfV").contains(command)) {
            parameters = 1;
        } else if (command == 'k') {
            // Barcode data runs up to a NUL. The search starts at i + 3, past the introducer, the
            // k and the type byte, because the type may itself be 0. Without a NUL the rest of the
            // data is skipped.
            const qsizetype end = bytes.indexOf('\0', i + 3);
            i = end < 0 ? bytes.size() : end;
            continue;
        }
        if (parameters < 0) {
            problem = QStringLiteral("unknown command %1").arg(QString::fromLatin1(bytes.mid(i, 2).toHex()));
            return {};
        }
        // Skips the command byte and its parameters, while the loop's own step passes the
        // introducer. For ESC p at position 10 this gives 14, and reading goes on at 15.
        i += 1 + parameters;
    }
    return text;
}

} // namespace

void TestReceiptOnPrinter::paperCarriesTheGoldenFileAfterMapping_data()
{
    QTest::addColumn<bool>("credit");
    QTest::addColumn<QString>("golden");
    QTest::newRow("cash sale") << false << "receipt_cash_layout0.txt";
    QTest::newRow("credit sale, ø and customer block") << true << "receipt_credit.txt";
}

void TestReceiptOnPrinter::paperCarriesTheGoldenFileAfterMapping()
{
    QFETCH(bool, credit);
    QFETCH(QString, golden);
    SaleFixture sale;
    DeviceRig rig;
    PtyDevice& line = rig.plug(1);
    std::unique_ptr<THardware> hardware = rig.hardware();
    TReceiptPrinter* printer = hardware->ReceiptPrinter();
    // The port has to be chosen and the serial lines opened before the receipt is played further
    // down, or nothing would reach the line.
    printer->SetPort(QStringLiteral("COM1"));
    hardware->PortChanged();
    hardware->OpenSerials();

    if (credit) {
        db::MemTable& h = sale.tables.memOrdre;
        h.edit();
        h.setValue("Or_Ku_Id", 55);
        h.setValue("Or_Ku_Navn", QStringLiteral("Snekker Hansen"));
        h.setValue("Or_Ku_Adresse1", QStringLiteral("Verkstedveien 2"));
        h.setValue("Or_Ku_Po_Id", QStringLiteral("0150"));
        h.setValue("Or_Ku_Po_Navn", QStringLiteral("OSLO"));
        h.setValue("Or_Ku_Saldo", QVariant::fromValue(Money::fromUnits(1000)));
        h.post();
        sale.settings.PrintBalanceOnReceipt = true;
        // Quantities are in thousandths and prices in øre: 2000 at 4950 is 2 pieces at 49,50,
        // which the payment of 9900 covers exactly.
        sale.line(QStringLiteral("2001"), QStringLiteral("Skruer 4x40"), 2000, 4950);
        sale.payment(6, QStringLiteral("KREDITT"), 9900);
    } else {
        sale.line(QStringLiteral("1001"), QStringLiteral("Melk lett 1l"), 3000, 9000);
        sale.payment(1, QStringLiteral("KONTANT"), 27000, true);
    }
    DocumentServices services = sale.services();
    // Replaces the fixture's own play service, so the job goes to the printer on the line.
    services.play = [&](const PrintJob& job, bool) { job.playOn(*printer); };
    ReceiptDocuments documents(sale.tables, sale.shop, sale.settings, services, sale.facts);
    const QString file = documents.PrintReceipt(true, true, false, false);

    QFile goldenFile(QStringLiteral(LUMORA_DOCUMENTS_FIXTURES "/") + golden);
    QVERIFY(goldenFile.open(QIODevice::ReadOnly));
    const QByteArray goldenBytes = goldenFile.readAll();
    QFile printed(file);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(printed.readAll(), goldenBytes);

    QByteArray expected = Functions::ToPrinterCharset(goldenBytes);
    // The print file ends its lines with CR LF, while the printer is sent a bare line feed.
    expected.replace("\r\n", "\n");
    // The bytes arrive while the test waits. More than the expected text must come, since the
    // commands are counted in what was received.
    QTRY_VERIFY_WITH_TIMEOUT(line.Received().size() > expected.size(), HangGuardMs);
    // The cut follows the last line: once it arrived, the whole receipt did.
    QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains(printer->GetCutPaperCommandString()), HangGuardMs);
    QString problem;
    const QByteArray paper = receivedPaperText(line.Received(), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(paper.startsWith(expected), paper.constData());
    // When the number of line feeds equals the length of the remainder, the remainder holds
    // nothing else.
    QVERIFY2(paper.mid(expected.size()).count('\n') == paper.mid(expected.size()).size(),
             "only feeds follow the receipt's lines");
    QCOMPARE(rig.prompter.problems(), QString());
}

LUMORA_GUILESS_TEST_MAIN(TestReceiptOnPrinter)
#include "tst_receiptonprinter.moc"
