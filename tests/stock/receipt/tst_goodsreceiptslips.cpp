/*
 * Checks the text that the goods receipt's slips send to a receipt printer. Before each test,
 * init() opens a printer on a pseudo-terminal and fills tables_ with two product lines. The tests
 * make a GoodsReceiptSlips from slipHead(), ask it for one slip or a list of them, and pass the
 * resulting job to printed(), which plays it and hands back the bytes that came out at the other
 * end. The checks then look for fragments of those bytes, column spacing included.
 */
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "documents/PrintJob.h"
#include "frame/db/Connection.h"
#include "PtyDevice.h"
#include "stock/receipt/GoodsReceiptSlips.h"
#include "stock/receipt/GoodsReceiptTables.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The values are fixed so that the slips come out the same on every run. VM_ID 41 is found again
// as "Mottak nr. 41" and VM_REFERANSE as "Referanse  7001", and the Norwegian locale goes with the
// decimal comma in quantities such as 5,00.
GoodsReceiptSlipHead slipHead(const QString& reportFolder)
{
    GoodsReceiptSlipHead head;
    head.IN_NAVN = QStringLiteral("Butikken AS");
    head.IN_ADR1 = QStringLiteral("Storgata 2");
    head.IN_ORGNR = QStringLiteral("987654321");
    head.IN_TELEFON = QStringLiteral("77000000");
    head.IN_KASSENR = QStringLiteral("3");
    head.now = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    head.An_Navn = QStringLiteral("Kari");
    head.VM_ID = 41;
    head.VM_REFERANSE = QStringLiteral("7001");
    head.reportFolder = reportFolder;
    head.locale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
    return head;
}

} // namespace

// The goods receipt's slips as the receipt printer on a pseudo-terminal receives them.
class TestGoodsReceiptSlips : public QObject
{
    Q_OBJECT

private:
    // Declared before hardware_, so that it is also destroyed after it when cleanup() has not run.
    std::unique_ptr<DeviceRig> rig_;
    // Borrowed from rig_, which is made anew for each test, so init() has to set it again every
    // time.
    PtyDevice* line_ = nullptr;
    std::unique_ptr<THardware> hardware_;
    GoodsReceiptTables tables_;

    // The cut command is the end mark: the bytes are complete once they end with it. After
    // HangGuardMs without it the result is empty, and the caller's search for text fails.
    QByteArray printed(const PrintJob& job)
    {
        // A test may print several jobs in turn; without this the second result would also hold
        // the first job's text.
        line_->ClearReceived();
        job.playOn(*hardware_->ReceiptPrinter());
        const QByteArray cut = hardware_->ReceiptPrinter()->GetCutPaperCommandString();
        if (!QTest::qWaitFor([this, &cut] { return line_->Received().endsWith(cut); }, HangGuardMs))
            return {};
        return line_->Received();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DeviceRig>();
        line_ = &rig_->plug(1);
        hardware_ = rig_->hardware();
        // The printer is given its port before the serials are opened. COM1 is the device plugged
        // in as 1 above, which is why the printed bytes arrive at line_.
        hardware_->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
        hardware_->PortChanged();
        hardware_->OpenSerials();
        // The test object and its tables_ live on through all tests and data rows, so the new
        // header has to start without the lines of the run before. The overview's total of 7,00 in
        // 2 lines relies on it.
        tables_.NewHeader(QStringLiteral("7"), QDateTime(QDate(2026, 3, 5), QTime(14, 0)));
        tables_.AddQuantity(QStringLiteral("1001"), QStringLiteral("Melk"), Quantity::fromUnits(5));
        tables_.AddQuantity(QStringLiteral("2001"), QStringLiteral("Paraply"), Quantity::fromUnits(2));
        // Only product 1001 gets a packing slip quantity, 4 against the 5 received. Product 2001
        // keeps none, which the deviation list shows as 0,00.
        tables_.memVareMottakLinje.first();
        tables_.memVareMottakLinje.edit();
        tables_.memVareMottakLinje.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"),
                                            QVariant::fromValue(Quantity::fromUnits(4)));
        tables_.memVareMottakLinje.post();
    }
    void cleanup()
    {
        // The hardware has its port open on the rig's device, so it goes first.
        hardware_.reset();
        rig_.reset();
    }

    void theOverviewIsTitledByTheKind_data()
    {
        // The kind travels as an int and is cast back in the test, so the enum needs no metatype
        // of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("goods receipt")
            << int(GoodsReceiptSlips::Kind::GoodsReceipt) << QByteArray("V  A  R  E  M  O  T  T  A  K");
        QTest::newRow("discarded") << int(GoodsReceiptSlips::Kind::DestroyedProduct)
                                   << QByteArray("K A S S E R T E   V A R E R");
        QTest::newRow("internal consumption")
            << int(GoodsReceiptSlips::Kind::InternalConsume) << QByteArray("I N T E R N F O R B R U K");
    }
    void theOverviewIsTitledByTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, title);
        const QByteArray sent = printed(
            GoodsReceiptSlips(slipHead(rig_->folder())).Overview(tables_, GoodsReceiptSlips::Kind(kind)));
        QVERIFY2(sent.contains(title), sent.constData());
        QVERIFY(sent.contains("Mottak nr. 41"));
        QVERIFY(sent.contains("Referanse  7001"));
        QVERIFY(sent.contains("    5,00 Melk"));
        // 5 + 2 = 7 units, from the two lines added in init().
        QVERIFY(sent.contains("Totalt: 7,00 enheter. 2 varelinjer"));
    }

    void theBackOrdersListEachOrderWithWhatIsStillDue()
    {
        // Three rows make two orders, with the rows of order 5001 next to each other. What is due
        // is ordered less delivered: 5 - 3 = 2,00, 1 - 0 = 1,00 and 1,5 - 0 = 1,50.
        const db::Rows rows(
            {QStringLiteral("OR_ID"), QStringLiteral("KU_NAVN"), QStringLiteral("OL_VA_ID"),
             QStringLiteral("VA_NAVN"), QStringLiteral("OL_BESTILT"), QStringLiteral("OL_LEVERT")},
            {{5001, QStringLiteral("Ola Kunde"), QStringLiteral("1001"), QStringLiteral("Melk"), 5.0, 3.0},
             {5001, QStringLiteral("Ola Kunde"), QStringLiteral("2001"), QStringLiteral("Paraply"), 1.0, 0.0},
             {5002, QStringLiteral("Per"), QStringLiteral("1001"), QStringLiteral("Melk"), 1.5, 0.0}});
        const QByteArray sent = printed(GoodsReceiptSlips(slipHead(rig_->folder())).BackOrders(rows));
        QVERIFY(sent.contains("R E S T O R D R E R"));
        // One heading for each order, not for each row.
        QCOMPARE(sent.count(" Ordrenr.  Kunde"), 2);
        QVERIFY(sent.contains("    5001   Ola Kunde"));
        QVERIFY(sent.contains("      1001  Melk                     2,00"));
        QVERIFY(sent.contains("      2001  Paraply                  1,00"));
        QVERIFY(sent.contains("      1001  Melk                     1,50"));
    }

    void withoutBackOrdersNothingIsPrinted()
    {
        // The job itself is checked, since printed() waits for a cut command and an empty job
        // sends none.
        QVERIFY(GoodsReceiptSlips(slipHead(rig_->folder())).BackOrders(db::Rows()).isEmpty());
    }

    void theDeviationsListOnlyTheLinesThatDiffer()
    {
        const QByteArray sent = printed(GoodsReceiptSlips(slipHead(rig_->folder())).Deviations(tables_));
        QVERIFY(sent.contains("AVVIKSLISTE VAREMOTTAK"));
        // The columns are received, packing slip and difference: 5 - 4 = 1 here, and 2 - 0 = 2 for
        // the next product.
        QVERIFY(sent.contains("1001               5,00     4,00     1,00 "));
        QVERIFY(sent.contains("2001               2,00     0,00     2,00 "));
    }

    void thePickListsSayWhenNoOrderWaits()
    {
        const QList<PrintJob> jobs = GoodsReceiptSlips(slipHead(rig_->folder())).PickLists({});
        // An empty list of orders still gives one job, which carries the message.
        QCOMPARE(jobs.size(), 1);
        QVERIFY(printed(jobs.first()).contains("INGEN KUNDEORDRE I DETTE MOTTAKET"));
    }

    void aPickListShowsTheLinesStillDue()
    {
        WaitingCustomerOrder order;
        order.Or_Id = 501;
        order.Or_Dato = QDate(2026, 3, 1);
        order.Ku_Navn = QStringLiteral("Ola Kunde");
        // The quantities are ordered, delivered and received now. Melk has 3 - 1 = 2 still due.
        // Paraply has 1 ordered and 2 delivered, so nothing is due and it must stay off the list.
        order.lines = {{QStringLiteral("1001"), QStringLiteral("Melk"), Quantity::fromUnits(3),
                        Quantity::fromUnits(1), Quantity::fromUnits(5)},
                       {QStringLiteral("2001"), QStringLiteral("Paraply"), Quantity::fromUnits(1),
                        Quantity::fromUnits(2), Quantity()}};
        const QList<PrintJob> jobs = GoodsReceiptSlips(slipHead(rig_->folder())).PickLists({order});
        // A leading slip titled PLUKKLISTER, then one slip for the single order.
        QCOMPARE(jobs.size(), 2);
        QVERIFY(printed(jobs.first()).contains("PLUKKLISTER"));
        const QByteArray sent = printed(jobs.last());
        QVERIFY(sent.contains("PLUKKLISTE, ORDRENR. 501, 01.03.2026"));
        QVERIFY(sent.contains("    2,00 Melk"));
        QVERIFY(sent.contains("         Ant. i varemottak  :5,00"));
        QVERIFY(!sent.contains("Paraply"));
    }
};

LUMORA_TEST_MAIN(TestGoodsReceiptSlips)
#include "tst_goodsreceiptslips.moc"
