/*
 * Drives the receipt finder through its own widgets and checks the messages it gives, the requests
 * it sends and the sale it hands back. Sales made by phoneSale are given to the peer back office,
 * the dialog looks them up through the API wrapper, and queries() reads back what was asked.
 * Database, peer and wrapper live for the whole run, while the request log and the prompt script
 * start afresh for each test. The modal tests register their steps with whenModal before calling
 * Execute, which does not return until the dialog has closed; what the steps saw is carried out in
 * local variables.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "returns/FinnBongDlg.h"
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
#include <QTabWidget>
#include <QTest>

namespace {

// A sale of the customer on 99887766 on the given day of February, with one line of its own product.
QJsonObject phoneSale(int id, int day, int departmentId = 5012)
{
    // The first order of the fixture is the base, so fields not set below keep the fixture's
    // values. The id also decides the receipt and the product: sale 110 gets receipt 12-3-110 and
    // product 5110, so a shown line tells which sale is focused.
    QFile file(TestEnvironment::sourceDir() +
               QStringLiteral("/tests/fixtures/backoffice/ShopOrder/Query.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject sale =
        QJsonDocument::fromJson(file.readAll()).object().value("shopOrders").toArray().first().toObject();
    sale.insert("id", id);
    // This is the back office's number of the department: the tests expect 5012 to come out as the
    // shop's 12, and 6001 to match no department.
    sale.insert("departmentId", departmentId);
    sale.insert("cashPointId", "3");
    sale.insert("phone", "99887766");
    sale.insert("receiptId", QStringLiteral("12-3-%1").arg(id));
    // The day is padded to two digits, so day 1 gives 2026-02-01 and the date stays valid ISO
    // 8601.
    sale.insert("orderDate", QStringLiteral("2026-02-%1T10:00:00.000").arg(day, 2, 10, QLatin1Char('0')));
    // QJsonObject hands out a copy of the line, so the changed line has to be put back. The new
    // array holds that line alone, however many the fixture has.
    QJsonObject line = sale.value("shopOrderLineCollection").toArray().first().toObject();
    line.insert("itemId", QString::number(5000 + id));
    sale.insert("shopOrderLineCollection", QJsonArray{line});
    return sale;
}

} // namespace

// "Søk etter kvittering" against the stand-in back office: by phone or by the receipt's numbers, newest
// first, the lines of the focused sale, and the department of the chosen one.
class TestDbFinnBongDlg : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and shared by the tests, so rows that one test writes are still
    // there for the next.
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    ScriptedPrompter prompter_;

    // Bodies of the logged sale queries, in the order of the log. Requests on other paths are
    // skipped, so a test that compares the whole list also proves that no extra query was sent.
    QList<QJsonObject> queries()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == QLatin1String("/ShopOrder/Query"))
                bodies
                    << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return bodies;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The peer has to run before the wrapper is made, since its base URL is read for the
        // settings. The user name joins the wrapper's department 12 and cash point 3 with an
        // underscore, and both sides get the same password.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    void cleanupTestCase()
    {
        // The reverse of the setup: the wrapper goes before the peer it calls, and the database
        // goes last.
        api_.reset();
        peer_.stop();
        database_.reset();
    }
    void init()
    {
        // Qt Test runs this before every data row too, so queries() sees the requests of one row
        // only, and expectations left in the prompter do not reach the next.
        QVERIFY(peer_.reset());
        prompter_ = ScriptedPrompter();
    }

    void theProgressIsInWholePerCentHalvesToEven_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        // 10 of 12 is 83.33 and needs no rule for halves. 62.5 goes down to 62 and 37.5 up to 38,
        // the even neighbour both times; rounding halves up would give 63 in the first case, and
        // cutting off the decimals 37 in the second.
        QTest::newRow("10 of 12") << 10 << 12 << "83 prosent fullført...";
        QTest::newRow("10 of 16, half to even down") << 10 << 16 << "62 prosent fullført...";
        QTest::newRow("30 of 80, half to even up") << 30 << 80 << "38 prosent fullført...";
        QTest::newRow("all") << 20 << 20 << "100 prosent fullført...";
    }
    void theProgressIsInWholePerCentHalvesToEven()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(TfrmFinnBongDlg::ProgressText(done, total), text);
    }

    // Twelve purchases on one phone, listed newest first; the lines follow the focused sale and "Opp" and
    // "Ned" move by one row.
    void aPhoneNumberListsItsPurchasesNewestFirst()
    {
        QJsonArray sales;
        // 7 and 12 share no factor, so the days 1 to 12 come up once each but out of order: 1, 8,
        // 3, 10, 5, 12 and so on. The order of arrival can then not pass for newest first.
        for (int i = 0; i < 12; ++i)
            sales.append(phoneSale(100 + i, 1 + (i * 7) % 12));
        QVERIFY(peer_.keepOrders(sales));
        IniDocument ini = IniDocument::fromBytes({});
        TfrmFinnBongDlg finder({api_.get(), database_->connection(), ini, prompter_, {}});
        QStringList days;
        QString secondLine;
        // Starts at the value that fails the test, so steps that stop before reading the button
        // cannot pass unnoticed.
        bool upAtFirst = true;
        bool movedBackToFirst = false;
        // A failing check in here returns from the lambda only, not from the test, which is why
        // the results are checked again outside.
        whenModal<TfrmFinnBongDlg>([&](TfrmFinnBongDlg* shown) {
            QCOMPARE(shown->focusWidget(), shown->meSearchString);
            shown->meSearchString->setText("99887766");
            QTest::keyClick(shown->meSearchString, Qt::Key_Return);
            // The reply comes in through the event loop, so the rows are awaited instead of read
            // at once.
            QTRY_COMPARE_WITH_TIMEOUT(shown->grdShopOrder->rowCount(), 12, HangGuardMs);
            for (int row = 0; row < 12; ++row)
                days << shown->grdShopOrder->item(row, 0)->text().left(2);
            upAtFirst = shown->btnUp->isEnabled();
            QTest::mouseClick(shown->btnDown, Qt::LeftButton);
            // Read straight after the click without waiting: the lines have to change within the
            // click itself.
            secondLine = shown->grdShopOrderLine->item(0, 0)->text();
            QTest::mouseClick(shown->btnUp, Qt::LeftButton);
            movedBackToFirst = shown->grdShopOrder->currentRow() == 0;
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QVERIFY(finder.Execute());
        QCOMPARE(days, (QStringList{"12", "11", "10", "09", "08", "07", "06", "05", "04", "03", "02", "01"}));
        QVERIFY(!upAtFirst);
        QVERIFY(movedBackToFirst);
        // The second newest, of the 11th, is sale 110.
        QCOMPARE(secondLine, QStringLiteral("5110"));
        QCOMPARE(finder.Chosen().DepartmentId, 5012);
        // The chosen sale keeps the back office's 5012, while DepartmentId() gives the shop's own
        // number for it.
        QCOMPARE(finder.DepartmentId(), QStringLiteral("12"));
        // One query for the whole visit: moving between the rows and pressing OK must not ask
        // again.
        QCOMPARE(queries(), (QList<QJsonObject>{QJsonObject{{"mobilePhone", "99887766"}}}));
        QCOMPARE(prompter_.problems(), QString());
    }

    // The receipt tab sends its three numbers and no phone number, even when the phone field holds one.
    void theReceiptTabSendsOnlyTheReceiptsNumbers()
    {
        QVERIFY(peer_.keepOrders({phoneSale(1234, 20)}));
        IniDocument ini = IniDocument::fromBytes({});
        TfrmFinnBongDlg finder({api_.get(), database_->connection(), ini, prompter_, {}});
        whenModal<TfrmFinnBongDlg>([&](TfrmFinnBongDlg* shown) {
            shown->meSearchString->setText("99887766");
            shown->pcSearchCriteria->setCurrentWidget(shown->tsSearchCriteriaReceipt);
            shown->meDepartmentId->setText("12");
            shown->meCashPointId->setText("3");
            shown->meReceiptNo->setText("1234");
            // Qt tells Key_Enter from the Key_Return used in the phone test; both have to start
            // the search.
            QTest::keyClick(shown->meReceiptNo, Qt::Key_Enter);
            QTRY_COMPARE_WITH_TIMEOUT(shown->grdShopOrder->rowCount(), 1, HangGuardMs);
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QVERIFY(finder.Execute());
        // Department 12 is sent as 5012. The order and the department go as numbers, the cash
        // point as text, and the exact comparison would fail on a phone number sent along.
        QCOMPARE(queries(), (QList<QJsonObject>{QJsonObject{
                                {"orderId", 1234}, {"departmentId", 5012}, {"cashPointId", "3"}}}));
        QCOMPARE(finder.Chosen().Id, 1234);
    }

    void refusalsKeepTheFinderOpen_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("message");
        // A space alone counts as no number. The peer holds receipt 1234 of department 12, so 77
        // is refused although the receipt exists, and 999 fails on the receipt number alone.
        QTest::newRow("blank receipt number") << "12"
                                              << " "
                                              << "Du må taste inn et kvitteringsnummer";
        QTest::newRow("unknown department") << "77"
                                            << "1234"
                                            << "Ugyldig avdelingsnummer";
        QTest::newRow("nothing found") << "12"
                                       << "999"
                                       << "Ingen salg funnet på dette kvitteringsnummeret";
    }
    void refusalsKeepTheFinderOpen()
    {
        QFETCH(QString, department);
        QFETCH(QString, receipt);
        QFETCH(QString, message);
        QVERIFY(peer_.keepOrders({phoneSale(1234, 20)}));
        // With this setting the finder opens with the department field of the receipt search
        // focused, so the steps need no change of tab.
        IniDocument ini = IniDocument::fromBytes("[General]\r\nDisableFindReceiptByPhoneNumber=1\r\n");
        TfrmFinnBongDlg finder({api_.get(), database_->connection(), ini, prompter_, {}});
        prompter_.expectMessage(message);
        bool departmentFocused = false;
        bool stillOpen = false;
        whenModal<TfrmFinnBongDlg>([&](TfrmFinnBongDlg* shown) {
            departmentFocused = shown->focusWidget() == shown->meDepartmentId;
            shown->meDepartmentId->setText(department);
            shown->meCashPointId->setText("3");
            shown->meReceiptNo->setText(receipt);
            QTest::mouseClick(shown->btnSearch, Qt::LeftButton);
            // A refused search brings no row to wait for, so the message itself marks its end.
            QTRY_COMPARE_WITH_TIMEOUT(prompter_.seen().size(), 1, HangGuardMs);
            // The clerk must be able to correct and search again, but not to press OK while there
            // is no sale to choose.
            stillOpen = shown->isVisible() && !shown->OKBtn->isEnabled() && shown->btnSearch->isEnabled();
        });
        QVERIFY(!finder.Execute());
        QVERIFY(departmentFocused);
        QVERIFY(stillOpen);
        QCOMPARE(prompter_.problems(), QString());
    }

    void theLinesShowTheAliasesOfTheKindOnReceipts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("ean13");
        QTest::newRow("kind in other case, aliases padded") << "LevNr" << true << "L-77"
                                                            << "7000000010013";
        QTest::newRow("no kind set") << "" << false << ""
                                     << "";
    }
    void theLinesShowTheAliasesOfTheKindOnReceipts()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QFETCH(QString, alias);
        QFETCH(QString, ean13);
        db::Connection& c = database_->connection();
        // The test runs once for each data row on the same database, so what the earlier row
        // inserted is removed first, the aliases before the product they refer to.
        c.exec("DELETE FROM VAREALIAS WHERE VR_VA_ID = '5300'");
        c.exec("DELETE FROM VARE WHERE VA_ID = '5300'");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('5300', 'Genser', 250, 25)");
        // The kind is stored as ' levnr ' and asked for as LevNr, and the alias itself has blanks
        // around it; case and padding must both be ignored for L-77 to show. X-1 is of a third
        // kind and must not turn up.
        c.exec("INSERT INTO VAREALIAS (VR_ID, VR_VA_ID, VR_NAVN) VALUES ('  L-77 ', '5300', ' levnr '), "
               "('7000000010013', '5300', 'ean13'), ('X-1', '5300', 'Annet')");
        // Sale 300 is a day newer than 301, so product 5300 has the focus first and 5301, given no
        // aliases here, comes one row down.
        QVERIFY(peer_.keepOrders({phoneSale(300, 20), phoneSale(301, 19)}));
        IniDocument ini = IniDocument::fromBytes({});
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AliasNameOnReceipt"), kind);
        TfrmFinnBongDlg finder({api_.get(), c, ini, prompter_, {}});
        // Shown instead of executed, so control stays with the test and its checks can stand
        // outside a lambda.
        finder.show();
        finder.meSearchString->setText("99887766");
        QTest::mouseClick(finder.btnSearch, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finder.grdShopOrder->rowCount(), 2, HangGuardMs);
        QTableWidget* lines = finder.grdShopOrderLine;
        // Column 7 holds the alias of the chosen kind, headed by the setting's own spelling, and
        // column 8 the EAN-13. They are shown or hidden together.
        QCOMPARE(!lines->isColumnHidden(7), shown);
        QCOMPARE(!lines->isColumnHidden(8), shown);
        QCOMPARE(lines->horizontalHeaderItem(7)->text(), kind);
        QCOMPARE(lines->item(0, 0)->text(), QStringLiteral("5300"));
        QCOMPARE(lines->item(0, 7)->text(), alias);
        QCOMPARE(lines->item(0, 8)->text(), ean13);
        // A product without aliases shows none.
        QTest::mouseClick(finder.btnDown, Qt::LeftButton);
        QCOMPARE(lines->item(0, 0)->text(), QStringLiteral("5301"));
        QCOMPARE(lines->item(0, 7)->text(), QString());
        QCOMPARE(prompter_.problems(), QString());
    }

    void aSaleOfADepartmentOutsideTheRegionsCannotBeChosen()
    {
        // The sale of department 6001 is still found and listed; the refusal comes only when OK is
        // pressed.
        QVERIFY(peer_.keepOrders({phoneSale(1234, 20, 6001)}));
        IniDocument ini = IniDocument::fromBytes({});
        TfrmFinnBongDlg finder({api_.get(), database_->connection(), ini, prompter_, {}});
        prompter_.expectMessage(QStringLiteral("Klarte ikke å finne korrekt avdeling"));
        bool stillOpen = false;
        whenModal<TfrmFinnBongDlg>([&](TfrmFinnBongDlg* shown) {
            shown->meSearchString->setText("99887766");
            QTest::mouseClick(shown->btnSearch, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(shown->grdShopOrder->rowCount(), 1, HangGuardMs);
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
            stillOpen = shown->isVisible();
        });
        QVERIFY(!finder.Execute());
        QVERIFY(stillOpen);
        QCOMPARE(prompter_.problems(), QString());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
LUMORA_TEST_MAIN(TestDbFinnBongDlg)
#include "tst_db_finnbongdlg.moc"
