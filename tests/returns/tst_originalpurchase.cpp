/*
 * Checks how a purchase keeps track of what can still be paid back. Earlier returns are deducted
 * from its lines, what remains decides whether a line can be ticked, and the tick is carried into
 * the sale made from the purchase. The purchases are built in memory with the line helper, so no
 * database or dialog takes part.
 */
#include "returns/OriginalPurchase.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

PurchaseLine line(const QString& source, const QString& product, qint64 sold)
{
    PurchaseLine l;
    l.Kilde = source;
    l.Pos_Ol_Va_ID = product;
    l.Pos_Ol_Antall = Quantity::fromUnits(sold);
    return l;
}

} // namespace

// What was returned before is spread over the purchase's lines of a product, so that no line can be paid
// back twice.
class TestOriginalPurchase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void earlierReturnsAreSpreadOverTheLinesOfTheProduct_data()
    {
        QTest::addColumn<qint64>("returned");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("within the first line") << qint64(1) << qint64(1) << qint64(0);
        QTest::newRow("the first line whole") << qint64(2) << qint64(2) << qint64(0);
        // The matching lines hold 2 and 3 units and are filled in list order: of 3 returned, the
        // first takes 2 and the second the remaining 1.
        QTest::newRow("into the second line") << qint64(3) << qint64(2) << qint64(1);
        QTest::newRow("all of both") << qint64(5) << qint64(2) << qint64(3);
    }
    void earlierReturnsAreSpreadOverTheLinesOfTheProduct()
    {
        QFETCH(qint64, returned);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        OriginalPurchase purchase;
        // The spaces around the product number differ between these lines and the call below, so
        // matching has to ignore them. The 2002 line shows that matching lines need not be
        // adjacent.
        purchase.lines = {line(BoughtInShopSource, "1001", 2), line(BoughtInShopSource, "2002", 4),
                          line(BoughtInShopSource, " 1001 ", 3)};
        purchase.deductReturned(BoughtInShopSource, "1001 ", Quantity::fromUnits(returned));
        QCOMPARE(purchase.lines[0].Pos_Ol_Tidligere_Returnert, Quantity::fromUnits(first));
        QCOMPARE(purchase.lines[1].Pos_Ol_Tidligere_Returnert, Quantity());
        QCOMPARE(purchase.lines[2].Pos_Ol_Tidligere_Returnert, Quantity::fromUnits(second));
    }

    void creditNotesOfTheOrderTouchOnlyTheOrdersLines()
    {
        OriginalPurchase purchase;
        // Both lines have the same product, so the source alone decides which one the deduction
        // reaches.
        purchase.lines = {line(CustomerOrderSource, "1001", 2), line(BoughtInShopSource, "1001", 2)};
        purchase.deductReturned(CustomerOrderSource, "1001", Quantity::fromUnits(1));
        QCOMPARE(purchase.lines[0].remaining(), Quantity::fromUnits(1));
        QCOMPARE(purchase.lines[1].remaining(), Quantity::fromUnits(2));
    }

    void aLineWithNothingLeftCannotBeTicked()
    {
        OriginalPurchase purchase;
        purchase.lines = {line(BoughtInShopSource, "1001", 2), line(BoughtInShopSource, "1001", 1)};
        // Uses up the 2 units of the first line and leaves the second line its 1 unit.
        purchase.deductReturned(BoughtInShopSource, "1001", Quantity::fromUnits(2));
        // setReturn answers with the refusal text and leaves the tick off; an empty text means the
        // change was made.
        QCOMPARE(purchase.setReturn(0, true), AllReturnedBeforeText);
        QVERIFY(!purchase.anyTicked());
        QCOMPARE(purchase.setReturn(1, true), QString());
        QVERIFY(purchase.anyTicked());
        QCOMPARE(purchase.setReturn(1, false), QString());
        QVERIFY(!purchase.anyTicked());
    }

    void theSaleTakesTheSoldRateAndSeesACreditSlipPayment()
    {
        OriginalPurchase purchase;
        purchase.Pos_Or_Id = 1234;
        PurchaseLine sold = line(BoughtInShopSource, "1001", 2);
        sold.Pos_Ol_Mvasats = Percent::fromWhole(15);
        sold.Pos_Ol_Salgspris = Money::fromUnits(200);
        sold.Pos_Ol_Rabatt = Percent::fromWhole(10);
        purchase.lines = {sold};
        purchase.setReturn(0, true);
        PurchasePayment slip;
        slip.Bf_Id = CreditSlipTender;
        // Two units at 200 less 10 percent: 2 times 180.
        slip.Belop = Money::fromUnits(360);
        purchase.payments = {slip};
        // The argument comes back as sameReasonForAll, while paidWithCreditNote follows from the
        // CreditSlipTender payment.
        const OriginalSale sale = purchase.toOriginalSale(true);
        QCOMPARE(sale.Or_Id, qint64(1234));
        QVERIFY(sale.sameReasonForAll);
        QVERIFY(sale.paidWithCreditNote);
        QCOMPARE(sale.lines.size(), 1);
        QVERIFY(sale.lines[0].markedForReturn);
        QCOMPARE(sale.lines[0].Pos_Ol_Mvasats, std::optional<Percent>(Percent::fromWhole(15)));
        // The price is handed over before discount; PrisEtterRabatt takes off the 10 percent
        // separately.
        QCOMPARE(sale.lines[0].Ol_Salgspris, Money::fromUnits(200));
        QCOMPARE(sold.PrisEtterRabatt(), Money::fromUnits(180));
    }
};

LUMORA_TEST_MAIN(TestOriginalPurchase)
#include "tst_originalpurchase.moc"
