/*
 * Follows returns from the sales window and the main window through to the database and the
 * printer. The peer must hold the purchase or web order before the till looks it up, and
 * ReturnsTill must have its settings and API factory in place before DoAfterShow starts the
 * program. Dialog handlers are registered before the click that opens them, because that click
 * returns when the dialog is closed. The receipt test checks its amounts twice, in the sale's
 * tables in memory and in the saved rows.
 */
#include "app/ProgramBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "returns/InternettRetur.h"
#include "returns/ReturFraKvitteringDlg.h"
#include "returns/ReturMetodeDlg.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Receipt 1234 of department 12 (customer 5012), till 3: two of product 1001 at 200,00 less 10 %, sold at
// 25 % VAT, paid in cash.
QJsonObject receipt1234()
{
    // The fixture supplies the full shape of a receipt, and the fields that matter to the return
    // are overwritten. An unreadable file gives an empty object, so the test fails when the
    // purchase is not found.
    QFile file(TestEnvironment::sourceDir() +
               QStringLiteral("/tests/fixtures/backoffice/ShopOrder/Query.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject sale =
        QJsonDocument::fromJson(file.readAll()).object().value("shopOrders").toArray().first().toObject();
    sale.insert("id", 1234);
    sale.insert("departmentId", 5012);
    sale.insert("cashPointId", "3");
    // The same text is entered in the receipt dialog; the purchase is looked up by it and not by
    // the id.
    sale.insert("barCode", "0012350012343");
    sale.insert("employeeId", "7");
    // 2 × 200 = 400, less 10 % is 360. The payment below must have the same amount.
    sale.insert("orderTotalIncVat", 360);
    QJsonObject line = sale.value("shopOrderLineCollection").toArray().first().toObject();
    line.insert("itemId", "1001");
    line.insert("itemName", "Genser");
    line.insert("orderCount", 2);
    line.insert("currencyPriceIncVat", 200);
    line.insert("discountPercent", 10);
    line.insert("vat", 25);
    // A JSON object taken out of another is a copy, so the changed line has to be put back. The
    // new array also drops other lines the fixture may have.
    sale.insert("shopOrderLineCollection", QJsonArray{line});
    QJsonObject payment = sale.value("shopOrderPaymentCollection").toArray().first().toObject();
    payment.insert("paymentOptionId", 1);
    payment.insert("basePaymentOptionId", 1);
    payment.insert("amount", 360);
    payment.remove("swishPayment");
    sale.insert("shopOrderPaymentCollection", QJsonArray{payment});
    return sale;
}

// The till of department 12, till 3, on the stand-in back office, Kari logged in, every subsystem bound in
// as the program binds it, and its receipt printer on COM1 on a pseudo-terminal.
struct ReturnsTill : ProgramMainWindowRig
{
    // The data module keeps a pointer to this factory but belongs to the base class, whose members
    // are destroyed later than this one. The destructor therefore closes the till while the
    // factory still exists.
    TapiWrapperFactory apiFactory;

    explicit ReturnsTill(const BackOfficePeer& backOffice)
    {
        db::Connection& c = database.connection();
        // Product 1001 is sold at 15 % VAT today.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Genser', 250, 15)");
        // Department, till number and password match the login that the peer is started with in
        // initTestCase; with other values the API would not become available.
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?, IN_ORGNR = ?, "
                              "IN_APIPASSORD = ?"),
               {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("987654321"),
                QStringLiteral("hemmelig")});
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
               {QStringLiteral("7"), QStringLiteral("Kari"), QStringLiteral("12")});
        // The tests pay with form 1, so it must be active and visible to get its button in the
        // payment window.
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID = 1");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        Registry registry(Registry::defaultFileName());
        // The port name is mapped to a device through the SerialDevice pattern set below: COM1 has
        // number 0, so "/com%d" becomes "/com0", the name that the pseudo-terminal is linked as.
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        // Ten minutes, well beyond what a test takes, so the clerk is not logged out halfway.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableReturnByReceiptNo"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableInternetReturns"),
                        QStringLiteral("1"));
        // The return's own questions, reason and status of the goods, are not what this till is about.
        for (const char* question : {"RequireReasonOnReturnOfGoods", "AskForProductStatusOnReturns"})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(question), QStringLiteral("0"));

        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        // Kari is logged in by filling in the identity directly, without a dialog. Her number is
        // the AN_ID inserted above.
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        // Window and data module are built here and not by the rig's open, because the API factory
        // has to be set between the creation of the data module and DoAfterShow.
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    // Sales and return windows are left open by the tests. They are deleted before the main window
    // and data module they work with are closed.
    ~ReturnsTill()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget) || qobject_cast<TfrmInternettRetur*>(widget))
                delete widget;
        close();
    }

    // The sales window is not modal, so the trigger returns and the window can be searched for.
    // Null means that none was opened; the callers check for it.
    TfrmOrdre* openSale()
    {
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(widget))
                return sale;
        return nullptr;
    }

    // Still alive while the destructor body closes the till, so the program does not lose its
    // printer while in use.
    PtyDevice printer;
};

} // namespace

// "Retur" of the sales window as the program binds it: the method chosen, the purchase found by its
// receipt's barcode at the stand-in back office, and the return sale saved against it.
class TestDbReturnsProgram : public QObject
{
    Q_OBJECT

private:
    // Started once and shared by the tests; init empties it, so orders held for one test are not
    // found by the next.
    BackOfficePeer backOffice_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init() { QVERIFY(backOffice_.reset()); }

    // The purchase's price, discount and VAT rate go back, although the product sells at another rate now.
    void aReturnFromTheReceiptRefundsThePurchaseAsItWasSold()
    {
        QVERIFY(backOffice_.keepOrders({receipt1234()}));
        ReturnsTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        // Becomes null if the window is deleted, instead of pointing to freed memory.
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        bool receiptOffered = false;
        // The receipt dialog opens from within the method dialog, so its handler is registered
        // inside this one, just before the click on btnFromReceipt.
        whenModal<TfrmReturMetodeDlg>([&](TfrmReturMetodeDlg* method) {
            receiptOffered = method->btnFromReceipt->isEnabled();
            whenModal<TfrmReturFraKvitteringDlg>([&](TfrmReturFraKvitteringDlg* receipt) {
                receipt->meKvitteringsnr->setText(QStringLiteral("0012350012343"));
                // The lookup at the back office runs after the text is set, and the button is
                // enabled when it has succeeded. The result tree has no rows to check before that.
                QTRY_VERIFY_WITH_TIMEOUT(receipt->OKBtn->isEnabled(), HangGuardMs);
                // The top item is the receipt and its child the purchased line; the check mark in
                // column 9 selects the line for return.
                receipt->dbgResults->topLevelItem(0)->child(0)->setCheckState(9, Qt::Checked);
                QTest::mouseClick(receipt->OKBtn, Qt::LeftButton);
            });
            QTest::mouseClick(method->btnFromReceipt, Qt::LeftButton);
        });
        QTest::mouseClick(sale->findChild<QToolButton*>(QStringLiteral("sBtnReturn")), Qt::LeftButton);
        QVERIFY(receiptOffered);
        QCOMPARE(till.prompter.problems(), QString());

        Ordre& ordre = sale->screen().ordre();
        db::MemTable& lines = ordre.memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        // The field readers work on the current row, so the cursor is placed on the one line
        // first.
        lines.first();
        QCOMPARE(lines.asQuantity(QStringLiteral("Ol_Antall")), Quantity::fromUnits(-2));
        QCOMPARE(lines.asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(200));
        QCOMPARE(lines.asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(10));
        QCOMPARE(lines.asPercent(QStringLiteral("Ol_Mvasats")), Percent::fromWhole(25));
        // -2 × 200 less 10 % is -360. Without VAT that is -360 / 1.25 = -288; today's 15 % would
        // give about -313.04.
        QCOMPARE(ordre.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")), Money::fromUnits(-360));
        // 360,00 back with 25 % VAT in it, not 15 %.
        QCOMPARE(ordre.memOrdre.asMoney(QStringLiteral("Or_TotalEksMva")), Money::fromUnits(-288));
        // Read before the payment, while the order is still in the window; the saved rows are
        // looked up by it afterwards.
        const qint64 orId = ordre.memOrdre.asInteger(QStringLiteral("Or_Id"));

        // 360,00 paid back in cash.
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) {
            // The amount is negative because money goes out. The tender button books it, and
            // btnComplete is enabled once the payment covers the total.
            payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"))
                ->setText(QStringLiteral("-360,00"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());

        db::Connection& c = till.database.connection();
        // Reads the stored rows, since correct values in the window do not prove that the save
        // kept them.
        const db::Rows saved =
            c.query(QStringLiteral("SELECT OL_ANTALL, OL_SALGSPRIS, OL_RABATT, OL_MVASATS FROM ORDRELINJE "
                                   "WHERE OL_OR_ID = ?"),
                    {orId});
        QCOMPARE(saved.size(), 1);
        QCOMPARE(Quantity::fromSqlValue(saved.value(0, 0)), Quantity::fromUnits(-2));
        QCOMPARE(Money::fromSqlValue(saved.value(0, 1)), Money::fromUnits(200));
        QCOMPARE(Percent::fromSqlValue(saved.value(0, 2)), Percent::fromWhole(10));
        QCOMPARE(Percent::fromSqlValue(saved.value(0, 3)), Percent::fromWhole(25));
        const db::Rows reference = c.query(
            QStringLiteral("SELECT ORE_RETUR_OR_ID, ORE_RETUR_AVDNR, ORE_RETUR_KASSENR FROM ORDRERETUR WHERE "
                           "ORE_OR_ID = ?"),
            {orId});
        QCOMPARE(reference.size(), 1);
        QCOMPARE(reference.value(0, 0).toLongLong(), qint64(1234));
        // The receipt came with customer 5012 as its department, but the reference is stored with
        // department number 12, so the two were translated. The values are trimmed because the
        // columns may be padded with spaces.
        QCOMPARE(reference.value(0, 1).toString().trimmed(), QStringLiteral("12"));
        QCOMPARE(reference.value(0, 2).toString().trimmed(), QStringLiteral("3"));
        // The return sale is signed like an ordinary sale and gets exactly one link in the chain.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS N FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = ?"),
                         {orId})
                     .first(QStringLiteral("N"))
                     .toInt(),
                 1);
        // The return sale's receipt is printed at the payment.
        QTRY_VERIFY_WITH_TIMEOUT(
            till.printer.Received().contains(QStringLiteral("Returkvittering nr. %1").arg(orId).toLatin1()),
            HangGuardMs);
        // Needs no wait of its own, as the goods line has to come out on the same receipt; a
        // missing name fails here.
        QVERIFY(till.printer.Received().contains("Genser"));
    }

    // "Internettretur" on the main window: the clerk logs in and the web order's lines are shown.
    void theWebOrderReturnOpensFromTheMainWindow()
    {
        QFile file(TestEnvironment::sourceDir() +
                   QStringLiteral("/tests/fixtures/backoffice/ProductOrder/Query-BackOfficeShape.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The copy from the fixture is narrowed to one delivered line of product 1001, which the
        // till's database has. The id 811 is the number scanned below.
        QJsonObject order =
            QJsonDocument::fromJson(file.readAll()).object().value("orders").toArray().first().toObject();
        QJsonObject line = order.value("orderLines").toArray().first().toObject();
        line.insert("itemId", "1001");
        line.insert("deliverCount", 1);
        line.insert("discountPercent", 0);
        line.insert("costPrice", 40);
        order.insert("id", 811);
        order.insert("typeId", 2);
        order.insert("typeExId", 0);
        order.insert("orderLines", QJsonArray{line});
        QVERIFY(backOffice_.holdProductOrders({order}));
        ReturnsTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        // The web order return asks for a login although Kari is already set as the current
        // employee.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("7"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        till.window->findChild<QAction*>(QStringLiteral("actiInternettRetur"))->trigger();
        TfrmInternettRetur* form = nullptr;
        // The form is not modal, so it is searched for after the trigger has returned. Checking
        // visibility leaves out a form that was created but not shown.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmInternettRetur*>(top); found && found->isVisible())
                form = found;
        QVERIFY(form);
        form->meScan->setText(QStringLiteral("811"));
        // Setting the text does not start the lookup; the Return key does, as when a scanner ends
        // its input. The order is loaded when the key press returns, so no wait follows.
        QTest::keyClick(form->meScan, Qt::Key_Return);
        QCOMPARE(form->Origin_Or_Id(), 811);
        QCOMPARE(form->Lines().rows.size(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Cancelled in the method dialog, the button is released and nothing is added.
    void aCancelledMethodReleasesTheReturnButton()
    {
        // There is no wait for the API, since the test cancels before a purchase is looked up.
        ReturnsTill till(backOffice_);
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        whenModal<TfrmReturMetodeDlg>(
            [](TfrmReturMetodeDlg* method) { QTest::mouseClick(method->CancelBtn, Qt::LeftButton); });
        auto* button = sale->findChild<QToolButton*>(QStringLiteral("sBtnReturn"));
        QTest::mouseClick(button, Qt::LeftButton);
        // The click itself presses the checkable button, and the cancelled dialog has to release
        // it again, or it would look as if a return were under way.
        QVERIFY(!button->isChecked());
        QCOMPARE(sale->screen().ordre().memOrdrelinje.recordCount(), 0);
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbReturnsProgram)
#include "tst_db_returnsprogram.moc"
