/*
 * Presses the sale document buttons on a cash sale and counts the print jobs played. The count
 * runs on from one step to the next, so their order matters.
 */
#include "documents/SaleFixture.h"
#include "payment/SaleDocumentActions.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestSaleDocumentActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsPrintTheSalesDocuments()
    {
        SaleFixture sale;
        sale.line(QStringLiteral("2002"), QStringLiteral("Hammer"), 1000, 19900);
        sale.payment(1, QStringLiteral("KONTANT"), 19900);
        sale.settings.DeliveryListCopies = 2;
        ReceiptDocuments documents = sale.documents();
        QList<bool> taxFree;
        SaleDocumentActions actions(documents, [&](bool manual) { taxFree.append(manual); });

        actions.PrintReceiptInAdvance();
        QCOMPARE(sale.played.size(), 1);
        // A receipt printed in advance is played but leaves no receipt file behind.
        QVERIFY(!QFile::exists(sale.folder.path() + QStringLiteral("/Receipt/3/1000.txt")));

        actions.PrintDeliveryListCopies();
        // One receipt from before plus two delivery lists makes three.
        QCOMPARE(sale.played.size(), 3); // each copy once

        QVERIFY(actions.TaxFreeAvailable());
        actions.HandleTaxFree(false);
        QCOMPARE(taxFree, QList<bool>{false});
        // Without a handler for tax free the button has nothing to call.
        QVERIFY(!SaleDocumentActions(documents).TaxFreeAvailable());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaleDocumentActions)
#include "tst_saledocumentactions.moc"
