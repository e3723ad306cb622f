#include "returns/CustomerOrderReturnLines.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

OrderReturnRow row(int orderId, const QString& product, qint64 delivered)
{
    OrderReturnRow r;
    r.Ol_Or_Id = orderId;
    r.Ol_Va_Id = product;
    r.Ol_Levert = Quantity::fromUnits(delivered);
    return r;
}

} // namespace

// The lines of a customer order being returned: the status colours, what credit notes took back, and the
// scan count that never goes past what is left of a line.
class TestCustomerOrderReturnLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStatusFollowsWhatIsReturnedOfTheLine_data()
    {
        QTest::addColumn<qint64>("delivered");
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<int>("status");
        QTest::newRow("complete by this return") << qint64(2) << qint64(1) << qint64(1) << 0;
        QTest::newRow("delivered nothing, returned nothing") << qint64(0) << qint64(0) << qint64(0) << 0;
        QTest::newRow("no return") << qint64(2) << qint64(0) << qint64(0) << 1;
        QTest::newRow("partial") << qint64(2) << qint64(1) << qint64(0) << 2;
        QTest::newRow("negative total") << qint64(2) << qint64(-1) << qint64(0) << -1;
    }
    void theStatusFollowsWhatIsReturnedOfTheLine()
    {
        QFETCH(qint64, delivered);
        QFETCH(qint64, before);
        QFETCH(qint64, counted);
        QFETCH(int, status);
        OrderReturnRow r = row(801, "1001", delivered);
        r.Ol_AlleredeReturnert = Quantity::fromUnits(before);
        r.Ol_ReturAntall = Quantity::fromUnits(counted);
        QCOMPARE(r.Ol_Status().value_or(-1), status);
    }

    // Delivered 2 with a credit note of 1: one scan completes the line, a second is refused.
    void aScanNeverGoesPastWhatIsLeft()
    {
        CustomerOrderReturnLines lines;
        lines.rows = {row(801, "1001", 2)};
        lines.deductCredited(801, "1001", Quantity::fromUnits(1));
        QString refusal;
        QCOMPARE(lines.countOne("1001", &refusal), 0);
        QCOMPARE(lines.rows[0].Ol_Status(), std::optional<int>(0));
        QCOMPARE(lines.countOne("1001", &refusal), -1);
        QCOMPARE(refusal, TooManyReturnedText);
        QCOMPARE(lines.counted(), Quantity::fromUnits(1));
    }

    // The same product on two lines: credit notes and scans fill the first line before the second, and a
    // credit note of another order touches neither.
    void creditNotesAndScansFillTheLinesInTurn()
    {
        CustomerOrderReturnLines lines;
        lines.rows = {row(801, "1001", 2), row(802, "1001", 1), row(801, "1001", 3)};
        lines.deductCredited(801, "1001", Quantity::fromUnits(3));
        QCOMPARE(lines.rows[0].Ol_AlleredeReturnert, Quantity::fromUnits(2));
        QCOMPARE(lines.rows[1].Ol_AlleredeReturnert, Quantity());
        QCOMPARE(lines.rows[2].Ol_AlleredeReturnert, Quantity::fromUnits(1));
        QString refusal;
        QCOMPARE(lines.countOne("1001", &refusal), 1);
        QCOMPARE(lines.countOne("1001", &refusal), 2);
    }

    void theSaleGetsTheOrdersPriceWithVatAndItsRate()
    {
        CustomerOrderReturnLines lines;
        OrderReturnRow r = row(801, "1001", 3);
        r.Ol_Pris = Money::fromUnits(80);
        r.Ol_Mvasats = Percent::fromWhole(25);
        r.Ol_Rabatt = Percent::fromWhole(5);
        r.Ol_ReturAntall = Quantity::fromUnits(3);
        lines.rows = {r, row(801, "2002", 1)};
        const ProductOrderReturn order = lines.toProductOrderReturn(801);
        QCOMPARE(order.orderId, std::optional<qint64>(801));
        QCOMPARE(order.lines.size(), 1);
        QCOMPARE(order.lines[0].returnQuantity, Quantity::fromUnits(3));
        QCOMPARE(order.lines[0].priceIncVat, Money::fromUnits(100));
        QCOMPARE(order.lines[0].Ol_Rabatt, Percent::fromWhole(5));
        QCOMPARE(order.lines[0].Ol_Mvasats, std::optional<Percent>(Percent::fromWhole(25)));
    }
};

LUMORA_TEST_MAIN(TestCustomerOrderReturnLines)
#include "tst_customerorderreturnlines.moc"
