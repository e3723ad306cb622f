/*
 * Checks what becomes of a scanned number that no product matches once a product is chosen for it.
 * Each data row fills the tables with a delivery of 6 Melk, adds 3 of the unknown number 999 and
 * resolves that line to the chosen product. Line count and quantities then show whether the two
 * were merged or kept apart.
 */
#include "stock/receipt/ApiDelivery.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"
#include "support/main/TestMain.h"

#include <QTest>

// An unknown number from the handheld made a product of the receipt through the API: onto the product's own
// line when the receipt has one.
class TestApiGoodsReceiptTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anUnknownLineBecomesTheProducts_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("chosenReceived");
        // The 3 unknown join the 6 already on the Melk line: one line with 6 + 3 = 9.
        QTest::newRow("on the delivery") << "1001" << 1 << 9;
        // No line has 2001, so the unknown line stays as the second one with its own 3.
        QTest::newRow("not on the delivery") << "2001" << 2 << 3;
    }
    void anUnknownLineBecomesTheProducts()
    {
        QFETCH(QString, chosen);
        QFETCH(int, lines);
        QFETCH(int, chosenReceived);
        ApiDelivery delivery;
        delivery.VM_ID = 4711;
        ApiDelivery::Line milk;
        milk.VML_ID = 901;
        milk.VML_VA_ID = QStringLiteral("1001");
        milk.VML_VA_NAVN = QStringLiteral("Melk");
        milk.expected = Quantity::fromUnits(6);
        milk.received = Quantity::fromUnits(6);
        delivery.lines.append(milk);
        ApiGoodsReceiptTables tables;
        tables.Fill(delivery, QStringLiteral("12"), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        tables.AddUnknown(QStringLiteral("999"), Quantity::fromUnits(3));
        QVERIFY(tables.HasUnknownVa_Id());

        // Rows count from 0: Melk is row 0 and the unknown number, added after it, is row 1.
        tables.ResolveUnknown(1, chosen, QStringLiteral("Valgt"));
        QVERIFY(!tables.HasUnknownVa_Id());
        QCOMPARE(tables.LineCount(), lines);
        QCOMPARE(tables.ReceivedAt(tables.LineOf(chosen)), Quantity::fromUnits(chosenReceived));
        // Melk must keep its 6 when another product was chosen.
        QCOMPARE(tables.ReceivedAt(tables.LineOf(QStringLiteral("1001"))),
                 Quantity::fromUnits(chosen == QLatin1String("1001") ? 9 : 6));
    }
};

LUMORA_TEST_MAIN(TestApiGoodsReceiptTables)
#include "tst_apigoodsreceipttables.moc"
