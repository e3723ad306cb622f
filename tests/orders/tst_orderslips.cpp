/*
 * Each test builds a slip from one fixed order and two lines, plays the resulting print job on the
 * receipt printer and searches the raw bytes that arrive at the other end of the pseudo-terminal.
 * A new rig and hardware are set up before each test and torn down after it, so slips() and
 * printed() work only between init() and cleanup(). The signature callback counts its calls, so a
 * test can tell a pad that was not asked from one that gave nothing.
 */
#include "DeviceRig.h"
#include "devices/EscPosBytes.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "documents/PrintJob.h"
#include "orders/OrderSlips.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <cctype>
#include <QTest>

namespace {

const QString LongName = QStringLiteral("Ullgenser med rund hals X"); // 25 characters

ListedOrder slipOrder(bool effected)
{
    ListedOrder order;
    order.Or_Id = 701;
    order.Ku_Navn = QStringLiteral("Kari Nordmann");
    order.Ku_Adresse1 = QStringLiteral("Storgata 1");
    order.Ku_Po_Id = QStringLiteral("9008");
    order.Po_Navn = QStringLiteral("Tromsø");
    order.Ku_Mobil = QStringLiteral("+4790000000");
    order.Or_Effektuert = effected;
    order.Or_AntKolli = 2;
    return order;
}

// Each way of counting gives its own result: ordered is 2 + 1,5 = 3,50, delivered is 3 + 1 = 4,00,
// and left to pick is 2 - 3 = -1, shown as 0,00, and 1,5 - 1 = 0,50.
QList<ListedOrderLine> slipLines()
{
    ListedOrderLine overDelivered;
    overDelivered.Ol_Va_Id = QStringLiteral("3001");
    overDelivered.Ol_Navn = LongName;
    overDelivered.Ol_Bestilt = Quantity::fromUnits(2);
    overDelivered.Ol_Levert = Quantity::fromUnits(3);
    ListedOrderLine half;
    half.Ol_Va_Id = QStringLiteral("3002");
    half.Ol_Navn = QStringLiteral("Skjerf");
    half.Ol_Bestilt = Quantity::fromDecimal(15, 1);
    half.Ol_Levert = Quantity::fromUnits(1);
    return {overDelivered, half};
}

} // namespace

// The order list's slips as the receipt printer on a pseudo-terminal receives them, with the till's
// decimal comma.
class TestOrderSlips : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DeviceRig> rig_;
    // Borrowed from the rig, so it is valid only while rig_ lives; init() points it at the new
    // device each time.
    PtyDevice* line_ = nullptr;
    std::unique_ptr<THardware> hardware_;
    int signaturesAsked_ = 0;

    OrderSlips slips(bool signaturePad, const QString& captured)
    {
        OrderSlipParts parts;
        parts.shop = {
            QStringLiteral("Butikken AS"), QStringLiteral("Storgata 2"), QString(),          QString(),
            QStringLiteral("987654321"),   QStringLiteral("77000000"),   QStringLiteral("3")};
        parts.reportFolder = rig_->folder();
        parts.now = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
        parts.An_Navn = QStringLiteral("Kari");
        parts.locale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
        parts.signaturePadEnabled = signaturePad;
        // Takes the place of the signature pad: it counts the call and returns the given file
        // name, or an empty string for no signature.
        parts.captureSignature = [this, captured](int) {
            ++signaturesAsked_;
            return captured;
        };
        return OrderSlips(parts);
    }
    QByteArray cut() const { return hardware_->ReceiptPrinter()->GetCutPaperCommandString(); }
    // The zero byte ends the barcode data and belongs to the match, so 701 is not found as the
    // start of a longer number such as 7010.
    static QByteArray orderBarcode()
    {
        return escpos::bytes({escpos::GS, 'k', 4}) + "701" + escpos::bytes({0});
    }
    // The slip as the printer has it once its last step, the cut, has arrived.
    QByteArray printed(const PrintJob& job)
    {
        // Drops what setup or an earlier job sent, which might otherwise end in a cut and satisfy
        // the wait at once.
        line_->ClearReceived();
        job.playOn(*hardware_->ReceiptPrinter());
        // On a timeout the empty result makes the caller's first contains() check fail.
        if (!QTest::qWaitFor([this] { return line_->Received().endsWith(cut()); }, HangGuardMs))
            return {};
        return line_->Received();
    }
    // Only the feed and the cut follow the order's barcode.
    void endsWithTheOrderBarcode(const QByteArray& sent)
    {
        // Checked first, since lastIndexOf() gives -1 without the barcode and the slice below
        // would mean nothing.
        QVERIFY(sent.contains(orderBarcode()));
        QByteArray after = sent.mid(sent.lastIndexOf(orderBarcode()) + orderBarcode().size());
        // The cut command may itself hold letters, so it is taken off before the scan; printed()
        // has made sure it stands at the end.
        after.chop(cut().size());
        for (const char byte : std::as_const(after))
            QVERIFY2(!std::isalnum(static_cast<unsigned char>(byte)), after.toHex().constData());
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DeviceRig>();
        line_ = &rig_->plug(1);
        hardware_ = rig_->hardware();
        // The port is named before the hardware is told of the change and opens its serial lines,
        // so that COM1 is the one opened.
        hardware_->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
        hardware_->PortChanged();
        hardware_->OpenSerials();
        signaturesAsked_ = 0;
    }
    void cleanup()
    {
        // The hardware goes first, while the device it has open still exists.
        hardware_.reset();
        rig_.reset();
    }

    // What is still to pick, never below nothing, with the whole name.
    void thePickListShowsWhatIsLeftToPick()
    {
        const QByteArray sent = printed(slips(false, {}).PickList(slipOrder(false), slipLines()));
        QVERIFY(sent.contains("PLUKKLISTE, ORDRENR. 701"));
        QVERIFY(sent.contains("    0,00 " + LongName.toLatin1()));
        QVERIFY(sent.contains("         3001"));
        QVERIFY(sent.contains("    0,50 Skjerf"));
        QVERIFY(sent.contains("Antall linjer........: 2"));
        endsWithTheOrderBarcode(sent);
    }

    // The name cut to 20 characters; an effected order counts what was delivered, another what was ordered.
    void thePackingListCountsByTheOrdersState_data()
    {
        QTest::addColumn<bool>("effected");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<QByteArray>("secondLine");
        QTest::addColumn<QByteArray>("total");
        QTest::newRow("effected: delivered")
            << true << QByteArray("    3,00 Ullgenser med rund h")
            << QByteArray("    1,00 Skjerf              ") << QByteArray("4,00");
        QTest::newRow("open: ordered") << false << QByteArray("    2,00 Ullgenser med rund h")
                                       << QByteArray("    1,50 Skjerf              ") << QByteArray("3,50");
    }
    void thePackingListCountsByTheOrdersState()
    {
        QFETCH(bool, effected);
        QFETCH(QByteArray, firstLine);
        QFETCH(QByteArray, secondLine);
        QFETCH(QByteArray, total);
        const QByteArray sent =
            printed(slips(false, {}).PackingList(slipOrder(effected), slipLines(), false, false));
        QVERIFY(sent.contains("PAKKSEDDEL, ORDRENR. 701"));
        QVERIFY(sent.contains(firstLine));
        // The next letter of the name is "a", so its absence proves that the cut falls right after
        // "rund h".
        QVERIFY(!sent.contains(firstLine + "a"));
        QVERIFY(sent.contains(secondLine));
        QVERIFY(sent.contains("Antall enheter/mengde: " + total));
        QVERIFY(sent.contains("Ant. kolli: 2"));
        // Both flags are false here, so no block for the customer's receipt of the goods is
        // printed; the hand-out test passes both as true and expects it.
        QVERIFY(!sent.contains("VARENE ER MOTTATT:"));
        endsWithTheOrderBarcode(sent);
    }

    // Only a signature captured for this hand-out counts as the customer's; without one, a line to sign.
    void theHandOutSlipShowsOnlyItsOwnSignature_data()
    {
        QTest::addColumn<bool>("signaturePad");
        QTest::addColumn<QString>("captured");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<int>("asked");
        QTest::newRow("captured now") << true << "signature.jpg" << true << 1;
        QTest::newRow("none captured for it") << true << QString() << false << 1;
        // The callback would return a file name here, but with the pad disabled it must not be
        // called at all.
        QTest::newRow("no signature pad") << false << "signature.jpg" << false << 0;
    }
    void theHandOutSlipShowsOnlyItsOwnSignature()
    {
        QFETCH(bool, signaturePad);
        QFETCH(QString, captured);
        QFETCH(bool, isSigned);
        QFETCH(int, asked);
        const QByteArray sent =
            printed(slips(signaturePad, captured).PackingList(slipOrder(true), slipLines(), true, true));
        QVERIFY(sent.contains("UTLEVERING, ORDRENR. 701"));
        QVERIFY(sent.contains("VARENE ER MOTTATT:"));
        QCOMPARE(sent.contains("** Signert digitalt **"), isSigned);
        QCOMPARE(sent.contains(QByteArray(39, '_')), !isSigned);
        QCOMPARE(sent.contains("          KUNDENS SIGNATUR"), !isSigned);
        QCOMPARE(signaturesAsked_, asked);
        endsWithTheOrderBarcode(sent);
    }
};

LUMORA_TEST_MAIN(TestOrderSlips)
#include "tst_orderslips.moc"
