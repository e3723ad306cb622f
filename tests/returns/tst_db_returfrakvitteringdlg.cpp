/*
 * Runs the return dialog from a scanned code to the sale it hands back. Each test loads receipts
 * into the peer back office, registers a callback for the modal dialog and calls Execute; the
 * callback scans a code, reads the grids and may click OK. The test then checks the result and
 * what the prompter and the peer recorded. Database, peer and API wrapper live for the whole run,
 * while init resets the peer and replaces the prompter before each test.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "returns/PurchaseLookup.h"
#include "returns/ReturFraKvitteringDlg.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

QJsonObject fixtureSale()
{
    QFile file(TestEnvironment::sourceDir() +
               QStringLiteral("/tests/fixtures/backoffice/ShopOrder/Query.json"));
    // A fixture that cannot be opened gives an empty object, not a failure here; the helpers would
    // then build receipts holding only the fields they insert.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("shopOrders").toArray().first().toObject();
}

// Copies the fixture's first receipt line, so fields not set here keep the fixture's values. A
// negative count makes it a returned line: -3 stands for three units taken back.
QJsonObject saleLine(int id, const QString& product, double count, double price, double vat)
{
    QJsonObject line = fixtureSale().value("shopOrderLineCollection").toArray().first().toObject();
    line.insert("id", id);
    line.insert("itemId", product);
    line.insert("itemName", "Vare " + product);
    line.insert("orderCount", count);
    line.insert("currencyPriceIncVat", price);
    line.insert("vat", vat);
    return line;
}

// Receipt 1234 of department 12 (customer 5012), till 3, without the barcode the till scans.
QJsonObject receipt1234(const QJsonArray& lines)
{
    QJsonObject sale = fixtureSale();
    sale.insert("id", 1234);
    sale.insert("departmentId", 5012);
    sale.insert("cashPointId", "3");
    // Scanning these twenty characters finds the receipt directly. The 13-digit code 0012350012343
    // does not equal them, which forces the search by parts.
    sale.insert("barCode", "12000300001234000001");
    sale.insert("employeeId", "7");
    sale.insert("shopOrderLineCollection", lines);
    return sale;
}

// A return receipt made against receipt 1234, with its lines.
QJsonObject returnOf1234(int id, const QJsonArray& lines)
{
    QJsonObject sale = fixtureSale();
    sale.insert("id", id);
    sale.insert("departmentId", 5012);
    sale.insert("cashPointId", "3");
    sale.insert("barCode", QString());
    sale.insert("shopOrderLineCollection", lines);
    // This entry ties the return to its original by order id, till and department number. The
    // department is the number 12 as text, not the id 5012.
    sale.insert("shopOrderReturnCollection", QJsonArray{QJsonObject{{"id", 1},
                                                                    {"returnOrderId", id},
                                                                    {"originalOrderId", 1234},
                                                                    {"originalCashPointId", "3"},
                                                                    {"originalDepartmentNumber", "12"}}});
    return sale;
}

// Neither index is checked: a group that does not exist gives a null item, which is then
// dereferenced. Call this only after scan has filled the grid.
QTreeWidgetItem* lineItem(TfrmReturFraKvitteringDlg* dialog, int group, int row)
{
    return dialog->dbgResults->topLevelItem(group)->child(row);
}

} // namespace

// "Retur fra opprinnelig bong" against the stand-in back office: the receipt found by its barcode or by
// the barcode's parts, its lines less what was returned of them before, and the lines handed to the sale.
class TestDbReturFraKvitteringDlg : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    ScriptedPrompter prompter_;
    IniDocument ini_ = IniDocument::fromBytes({});

    ReturnDialogServices services()
    {
        // The wrapper goes in as a raw pointer and stays owned by this class, so a dialog must be
        // gone before cleanupTestCase. The last value is the payment product.
        return ReturnDialogServices{api_.get(), database_->connection(), ini_, prompter_,
                                    QStringLiteral("9990")};
    }
    QStringList paths()
    {
        QStringList seen;
        for (const QJsonValue& request : peer_.requests())
            seen << request.toObject().value("path").toString();
        return seen;
    }
    QList<QJsonObject> bodiesOf(const QString& path)
    {
        QList<QJsonObject> bodies;
        // The recorded body is text and is parsed again here. One that is not a JSON object
        // becomes an empty object and still counts in the list's size.
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == path)
                bodies
                    << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return bodies;
    }
    // Scans the code into the dialog and waits until the search has shown lines or said something.
    void scan(TfrmReturFraKvitteringDlg* dialog, const QString& code)
    {
        dialog->meKvitteringsnr->setText(code);
        // Setting the text is enough to start the search. A refusal may bring only a message, so
        // that ends the wait too; this relies on init supplying a prompter that has seen nothing.
        // By default a time-out leaves only this helper, and the caller's next lines still run.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->dbgResults->isVisible() || !prompter_.seen().isEmpty(), HangGuardMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // Gives payment form 1 a known name, which the first test expects to read in the payment
        // grid.
        database_->connection().exec("UPDATE BETALINGFORM SET BF_NAVN = 'Kontant' WHERE BF_ID = 1");
        // The peer must be running before the wrapper is built, since the wrapper's settings take
        // its base URL.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    void cleanupTestCase()
    {
        // The wrapper goes before the peer it calls.
        api_.reset();
        peer_.stop();
        database_.reset();
    }
    void init()
    {
        QVERIFY(peer_.reset());
        api_->StartCheckAvailable();
        // Available alone is not enough: a check still running could reach the peer after the
        // second reset and turn up in paths(), which one test expects to be empty.
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
        QVERIFY(peer_.reset());
        prompter_ = ScriptedPrompter();
    }

    // The barcode finds nothing; its parts find the receipt by department, till and receipt number.
    void aReceiptTheBarcodeDoesNotFindIsFoundByItsParts()
    {
        QJsonObject sale = receipt1234({saleLine(1, "1001", 1, 149.9, 25)});
        QJsonObject payment = sale.value("shopOrderPaymentCollection").toArray().first().toObject();
        payment.insert("paymentOptionId", 1);
        payment.insert("basePaymentOptionId", 1);
        payment.remove("swishPayment");
        sale.insert("shopOrderPaymentCollection", QJsonArray{payment});
        QVERIFY(peer_.keepOrders({sale}));
        TfrmReturFraKvitteringDlg dialog(services());
        // Registered before Execute, because Execute does not return until the dialog closes.
        whenModal<TfrmReturFraKvitteringDlg>([&](TfrmReturFraKvitteringDlg* shown) {
            // Splits into 0012, 3, 5, 001234 and 3: department 12, till 3, the fixed digit 5,
            // receipt 1234 and the check digit. With weights 1 and 3 in turn the first twelve
            // digits sum to 47, and 3 brings that to 50.
            scan(shown, "0012350012343");
            QVERIFY(shown->OKBtn->isEnabled());
            QCOMPARE(shown->dbgBetalinger->item(0, 0)->text(), QStringLiteral("Kontant"));
            QCOMPARE(shown->dbgBetalinger->item(0, 1)->text(), QStringLiteral("149,90"));
            lineItem(shown, 0, 0)->setCheckState(9, Qt::Checked);
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QVERIFY(dialog.Execute());
        const QList<QJsonObject> queries = bodiesOf("/ShopOrder/Query");
        QCOMPARE(queries.size(), 2);
        // The whole code is tried as a barcode first. Only when that finds nothing does the second
        // query use the parts, with department 12 turned into the id 5012.
        QCOMPARE(queries[0], (QJsonObject{{"barCode", "0012350012343"}}));
        QCOMPARE(queries[1], (QJsonObject{{"orderId", 1234}, {"departmentId", 5012}, {"cashPointId", "3"}}));
        const OriginalSale result = dialog.Result();
        QCOMPARE(result.Or_Id, qint64(1234));
        QCOMPARE(result.AvdNr, QStringLiteral("12"));
        QCOMPARE(result.Kassenr, QStringLiteral("3"));
        QCOMPARE(result.An_Id, QStringLiteral("7"));
        QCOMPARE(result.lines.size(), 1);
        QVERIFY(result.lines[0].markedForReturn);
        QCOMPARE(result.payments.size(), 1);
        QCOMPARE(result.payments[0].Belop, Money::fromDecimal(14990, 2));
        QCOMPARE(prompter_.problems(), QString());
    }

    void aCodeThatIsNoReceiptsIsRefusedBeforeAnyCall_data()
    {
        QTest::addColumn<QString>("code");
        // The check digit is right here, 44 plus 6 being 50, so the sixth digit alone causes the
        // refusal.
        QTest::newRow("sixth digit not 5") << "0012340012346";
        // The digits before it sum to 47, which calls for 3, not 4.
        QTest::newRow("wrong check digit") << "0012350012344";
    }
    void aCodeThatIsNoReceiptsIsRefusedBeforeAnyCall()
    {
        QFETCH(QString, code);
        QVERIFY(peer_.keepOrders({receipt1234({saleLine(1, "1001", 1, 149.9, 25)})}));
        TfrmReturFraKvitteringDlg dialog(services());
        prompter_.expectMessage(QStringLiteral("Dette er ikke et gyldig kvitteringsnummer"));
        // Starts as true so that the test fails if the callback does not run.
        bool okEnabled = true;
        whenModal<TfrmReturFraKvitteringDlg>([&](TfrmReturFraKvitteringDlg* shown) {
            scan(shown, code);
            okEnabled = shown->OKBtn->isEnabled();
        });
        QVERIFY(!dialog.Execute());
        QVERIFY(!okEnabled);
        QCOMPARE(paths(), QStringList());
        QCOMPARE(prompter_.problems(), QString());
    }

    // Two lines of one product (2 and 3) with 3 returned before: 2 and 1 are shown as returned, so at most
    // 2 more can go back; the payment product is never offered.
    void earlierReturnsAreDeductedLineByLine()
    {
        // Product 9990 is the payment product given in services(), so this line must not become a
        // third child of the group.
        QJsonObject deletedFlagGone = saleLine(3, "9990", 1, 500, 0);
        deletedFlagGone.remove("deleted");
        const QJsonObject sale =
            receipt1234({saleLine(1, "1001", 2, 100, 25), saleLine(2, "1001", 3, 100, 25), deletedFlagGone});
        // If this deleted line counted, 3 + 5 would make 8 returned against 5 sold and use up both
        // lines. The expected 2 and 1 show that it is skipped.
        QJsonObject gone = saleLine(9, "1001", -5, 100, 25);
        gone.insert("deleted", true);
        QVERIFY(peer_.keepOrders(
            {sale, returnOf1234(2001, {saleLine(1, "1001", -3, 100, 25)}), returnOf1234(2002, {gone})}));
        TfrmReturFraKvitteringDlg dialog(services());
        QStringList returnedBefore;
        // Raised by the tick on the first row, whose 2 units have both been returned already.
        prompter_.expectMessage(QStringLiteral("Alle varene på denne linjen er returnert tidligere"));
        whenModal<TfrmReturFraKvitteringDlg>([&](TfrmReturFraKvitteringDlg* shown) {
            scan(shown, "12000300001234000001");
            QCOMPARE(shown->dbgResults->topLevelItemCount(), 1);
            QCOMPARE(shown->dbgResults->topLevelItem(0)->text(0), QStringLiteral("Kjøpt i butikk"));
            QCOMPARE(shown->dbgResults->topLevelItem(0)->childCount(), 2);
            for (int row = 0; row < 2; ++row)
                returnedBefore << lineItem(shown, 0, row)->text(8);
            lineItem(shown, 0, 0)->setCheckState(9, Qt::Checked);
            // The dialog takes the refused tick back before setCheckState returns, so no wait is
            // needed.
            QCOMPARE(lineItem(shown, 0, 0)->checkState(9), Qt::Unchecked);
            lineItem(shown, 0, 1)->setCheckState(9, Qt::Checked);
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QVERIFY(dialog.Execute());
        QCOMPARE(returnedBefore, (QStringList{"2", "1"}));
        const OriginalSale result = dialog.Result();
        QCOMPARE(result.lines.size(), 2);
        // Starts at zero and adds only the ticked line: 3 sold less 1 returned before gives 2.
        // Both lines are in the result, so markedForReturn has to be tested.
        Quantity handedBack;
        for (const OriginalSaleLine& line : result.lines)
            if (line.markedForReturn)
                handedBack += line.sold - line.returnedBefore;
        QCOMPARE(handedBack, Quantity::fromUnits(2));
        QCOMPARE(prompter_.problems(), QString());
    }

    void aCancelledReceiptIsRefused()
    {
        QJsonObject sale = receipt1234({saleLine(1, "1001", 1, 100, 25)});
        // Status 1 is what marks the receipt as cancelled.
        sale.insert("status", 1);
        QVERIFY(peer_.keepOrders({sale}));
        TfrmReturFraKvitteringDlg dialog(services());
        prompter_.expectMessage(
            QStringLiteral("Denne bongen er kansellert og kan derfor ikke brukes til retur"));
        bool okEnabled = true;
        whenModal<TfrmReturFraKvitteringDlg>([&](TfrmReturFraKvitteringDlg* shown) {
            scan(shown, "12000300001234000001");
            okEnabled = shown->OKBtn->isEnabled();
        });
        QVERIFY(!dialog.Execute());
        QVERIFY(!okEnabled);
        QCOMPARE(prompter_.problems(), QString());
    }

    // A sale from a customer order: its order lines lose the order's effected credit notes and its own lines
    // the returns made against the receipt.
    void bothPartsOfASaleFromACustomerOrderLoseTheirEarlierReturns()
    {
        QJsonObject sale = receipt1234({saleLine(1, "1001", 2, 100, 25)});
        sale.insert("productOrderId", 801);
        QVERIFY(peer_.keepOrders({sale, returnOf1234(2001, {saleLine(1, "1001", -1, 100, 25)})}));
        QFile file(TestEnvironment::sourceDir() +
                   QStringLiteral("/tests/fixtures/backoffice/ProductOrder/Query-BackOfficeShape.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject order =
            QJsonDocument::fromJson(file.readAll()).object().value("orders").toArray().first().toObject();
        QJsonObject orderLine = order.value("orderLines").toArray().first().toObject();
        // Product 2002 and rate 15 differ from the receipt's own 1001 and 25, so the two parts can
        // be told apart below.
        orderLine.insert("itemId", "2002");
        orderLine.insert("orderCount", 2);
        orderLine.insert("deliverCount", 2);
        orderLine.insert("vat", 15);
        order.insert("id", 801);
        order.insert("orderLines", QJsonArray{orderLine});
        QJsonObject note = order;
        note.insert("id", 802);
        note.insert("statusId", 4);
        // The order already holds its own copy of this line, so its delivered count stays 2 and
        // only the note gets -1. That makes 1 returned on the order's line.
        orderLine.insert("deliverCount", -1);
        note.insert("orderLines", QJsonArray{orderLine});
        QVERIFY(peer_.holdProductOrders({order, note}));
        // The reference ties note 802 to order 801. It must be in place before the dialog
        // searches, hence the wait for its result.
        auto reference = TapiProductOrderCreditReferenceDto::Create();
        reference->OrderId = 801;
        reference->CreditOrderId = 802;
        api_->ProductOrder().BeginCreateCreditReference(reference)->WaitForResultWithProcessMessages(10000);

        TfrmReturFraKvitteringDlg dialog(services());
        QStringList groups;
        QStringList returnedBefore;
        whenModal<TfrmReturFraKvitteringDlg>([&](TfrmReturFraKvitteringDlg* shown) {
            scan(shown, "12000300001234000001");
            for (int group = 0; group < shown->dbgResults->topLevelItemCount(); ++group) {
                groups << shown->dbgResults->topLevelItem(group)->text(0);
                returnedBefore << lineItem(shown, group, 0)->text(8);
            }
        });
        // The callback does not click OK, so Execute gives false, yet Purchase() still holds what
        // was found.
        QVERIFY(!dialog.Execute());
        QCOMPARE(groups, (QStringList{"Shop In Shop (kundeordre)", "Kjøpt i butikk"}));
        QCOMPARE(returnedBefore, (QStringList{"1", "1"}));
        QCOMPARE(dialog.Purchase()->Lumora_Or_Id, 801);
        // The order's line comes first and keeps the order's rate of 15, not the 25 of the
        // receipt's line.
        QCOMPARE(dialog.Purchase()->lines.first().Pos_Ol_Mvasats, Percent::fromWhole(15));
        QCOMPARE(prompter_.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbReturFraKvitteringDlg)
#include "tst_db_returfrakvitteringdlg.moc"
