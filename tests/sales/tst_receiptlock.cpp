/*
 * Tries ReceiptLock against a receipt in memory: may it be replaced, must it first be saved as
 * cancelled, or is it kept. Each row sets up numbering, a line, tender, payment and saving in the
 * order of a sale, then CheckCanReplace either returns what to do or throws the refusal. Whether
 * the receipt is paid but unsaved comes from a callback, not from the tables.
 */
#include "frame/Exception.h"
#include "sales/ReceiptLock.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

// What "Ny kunde" and closing the screen may do with the receipt on it.
class TestReceiptLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theReceiptOnTheScreenIsDroppedSavedOrKept_data()
    {
        QTest::addColumn<bool>("paidAndUnsaved");
        QTest::addColumn<bool>("separateSeries");
        QTest::addColumn<bool>("tenderPressed");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<bool>("committed");
        // The exact text of the exception, or empty when the receipt may go; savedAsCancelled
        // counts only in that case.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("savedAsCancelled");
        const QString paymentsStand =
            QStringLiteral("Du kan ikke avbryte fordi det er registrert betalinger");
        QTest::newRow("lines only") << false << false << false << false << false << QString() << false;
        QTest::newRow("draft number, no tender")
            << false << true << false << false << false << QString() << false;
        // The tender took a number from the sales series and no payment followed, so the receipt
        // has to be saved as cancelled. With one series the same case is simply dropped.
        QTest::newRow("sales number of a declined card")
            << false << true << true << false << false << QString() << true;
        QTest::newRow("one series after a declined card")
            << false << false << true << false << false << QString() << false;
        QTest::newRow("a payment registered")
            << false << false << true << true << false << paymentsStand << false;
        // A payment is registered too, but the paid-and-unsaved text goes first.
        QTest::newRow("paid, not saved")
            << true << true << true << true << false << ReceiptLock::PaidAndUnsavedText() << false;
        QTest::newRow("paid and saved") << false << true << true << true << true << QString() << false;
    }
    void theReceiptOnTheScreenIsDroppedSavedOrKept()
    {
        QFETCH(bool, paidAndUnsaved);
        QFETCH(bool, separateSeries);
        QFETCH(bool, tenderPressed);
        QFETCH(bool, payment);
        QFETCH(bool, committed);
        QFETCH(QString, refusal);
        QFETCH(bool, savedAsCancelled);
        SalesFixture sale;
        sale.fiscal.separate = separateSeries;
        std::unique_ptr<Ordre> ordre = sale.makeOrdre();
        ordre->NewReceipt();
        sale.catalogue.add(QStringLiteral("A"), 10000);
        SalesFixture::addLine(*ordre, QStringLiteral("A"), 1000, 10000);
        if (tenderPressed)
            ordre->AssignFinalOrderNo(false);
        // Numbering can leave the header in edit; it is posted so that the lock sees stored
        // values.
        db::MemTable& head = ordre->memOrdre;
        if (head.editing())
            head.post();
        if (payment) {
            db::MemTable& payments = ordre->tables.memBetalingTransaksjon;
            payments.append();
            payments.setValue("Bt_Id", 1);
            payments.setValue("Bf_Id", 2);
            payments.setValue("Belop", QVariant::fromValue(Money::fromUnits(100)));
            payments.post();
        }
        if (committed) {
            head.edit();
            head.setValue("Or_IsCommited", true);
            head.post();
        }
        ReceiptLock lock(*ordre, [paidAndUnsaved] { return paidAndUnsaved; });
        try {
            const ReceiptLock::Replacement replacement = lock.CheckCanReplace();
            // Reached only when nothing was thrown, so a row that expects a refusal fails here.
            QVERIFY2(refusal.isEmpty(), "not refused");
            QCOMPARE(replacement == ReceiptLock::Replacement::SaveAsCancelled, savedAsCancelled);
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
        }
    }

    void aPaidReceiptTakesNoChange()
    {
        SalesFixture sale;
        std::unique_ptr<Ordre> ordre = sale.makeOrdre();
        ordre->NewReceipt();
        bool paid = true;
        // Captured by reference: the lock must ask again at each check and see the change to false
        // below.
        ReceiptLock lock(*ordre, [&paid] { return paid; });
        QVERIFY_THROWS_EXCEPTION(Exception, lock.CheckCanChange());
        paid = false;
        lock.CheckCanChange();
    }
};

LUMORA_TEST_MAIN(TestReceiptLock)
#include "tst_receiptlock.moc"
