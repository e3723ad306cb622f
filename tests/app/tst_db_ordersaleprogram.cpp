#include "app/OrdersBinding.h"
#include "app/PaymentBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "customers/KundeSok.h"
#include "customers/NySMSDlg.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "orders/KundebestillingDlg.h"
#include "orders/LeveringApiDlg.h"
#include "orders/OpprettBongFraLumoraOrdre.h"
#include "payment/BetalingWindow.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "peers/notify/NotifyPeer.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "services/OrderSelection.h"
#include "services/ShopOrderMessage.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The till of department 12, till 3, taking customer orders on the stand-in back office.
struct DeliveryTill : ProgramMainWindowRig
{
    // The data module is given only this object's address, so it has to live as long as the data
    // module uses it.
    TapiWrapperFactory apiFactory;
    SeededKeyboardLayouts layouts;

    // The order of the steps matters: database rows and ini values first, since the window and its
    // data module are built on them, then the parts, the window, and the data module, which takes
    // its configuration and log from the window. DoAfterShow comes last, when the data module and
    // its API factory are in place.
    explicit DeliveryTill(const BackOfficePeer& backOffice)
    {
        db::Connection& c = database.connection();
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        // Department, till and password pair with the "12_3" and the password given to the
        // back-office peer in initTestCase; change one side and the other has to follow.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig', "
               "IN_ORGNR = '987654321', IN_VU_ID = NULL");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        // Freight is an ordinary item with price 0. The price on the freight line, 149 or 79 in
        // the tests, comes from the delivery option chosen.
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('4001', 'Regnjakke', 100, 25), "
            "('9101', 'Frakt', 0, 25)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('9990', 'Betaling', 0)");
        c.exec("UPDATE INNSTILLINGER SET IN_BETALING_VA_ID = '9990'");
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID = 1");
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_ADRESSE1, KU_PO_ID, KU_PO_NAVN, KU_SPERRET) VALUES "
               "(1042, 'OLA NORDMANN', NULL, NULL, NULL, 0)");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("LumoraInternetOrderPayment"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("SelectCustomerEnabled"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        MainWindowParts p = parts();
        p.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails per;
        per.An_Id = QStringLiteral("12");
        per.An_Navn = QStringLiteral("Per Leder");
        per.Partial_An_Id = per.An_Id;
        p.employee->CurrentIdentityItem().SetIdentityDetails(per);
        p.salesWindows = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<SalesWindowHost>(std::move(context), [] { return nullptr; });
        };
        // Both bindings work on the parts, so they have to run before the parts are moved into the
        // window; p must not be used after that.
        BindOrderWindows(p, prompter, clock);
        BindPaymentWindows(p, prompter);
        window = std::make_unique<TfrmMain>(std::move(p));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~DeliveryTill()
    {
        // Sales windows are top-level widgets that no member here owns, so they are deleted first,
        // while the data module and the main window still exist. topLevelWidgets() returns a list
        // of its own, so deleting inside the loop does not disturb the iteration.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("TfrmOrdre"))
                delete top;
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }
    // Gives the first visible sales window, or null while there is none, so it can be polled until
    // the sale opens. Hidden windows are passed over.
    TfrmOrdre* openSale() const
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = dynamic_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return sale;
        return nullptr;
    }
};

// A file that cannot be opened gives an empty string and no error, so a misspelt fixture name
// shows up later as an empty reply from the back office.
QString orderFixture(const QString& name)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Goes through all kept requests and overwrites the result at each match, so the last request on
// the route wins. The route is compared with the end of the path. With no match, or a body that is
// not a JSON object, the result is an empty object, whose values read as empty strings and zeros.
QJsonObject bodyOf(BackOfficePeer& backOffice, const QString& route)
{
    QJsonObject found;
    for (const QJsonValue& request : backOffice.requests())
        if (request.toObject().value("path").toString().endsWith(route))
            found = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
    return found;
}

} // namespace

// Sales made of back-office orders. "Kundebest." and "Ny kundebestilling", then "Velg kunde...": the customer
// chosen, "Leveringsdetaljer" books how the goods reach the customer with the options the back office offers,
// and the sale carries the delivery and its freight line into the back-office order. "Ekspedere", then "Hent
// ordre": a click-and-collect order found, its customer told by SMS, and the order made into the sale, whose
// saved receipt names the order.
class TestDbOrderSaleProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer backOffice_;
    NotifyPeer sms_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        QVERIFY(sms_.start());
    }
    // Runs before each row of each test, so replies set for one row do not carry over. The SMS
    // peer is not touched here; the SMS test clears it itself.
    void init()
    {
        QVERIFY(backOffice_.reset());
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ShippingOptions/GetShippingOptions"},
                        {"body", orderFixture(QStringLiteral("ShippingOptions.json"))}}));
        QVERIFY(backOffice_.setReply(QJsonObject{
            {"route", "Address/QueryPostCode"},
            {"body", R"({"postCodes":[{"postCode":"9008","postCity":"TROMSØ","countryCode":"NO"}]})"}}));
    }

    // Each row picks an option by its id and states what should follow from it. A dropPoint of 0
    // or more is a row in the grid of hand-out places, used for drop points and shops alike: row 1
    // under PA is the drop point with id 2102, row 0 under BU the shop numbered 5012. The empty
    // entry among the PA lines is the blank line between the address and the drop point.
    void theDeliveryChosenEndsOnTheOrderAndTheReceipt_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("dropPoint"); // -1: the option has none
        QTest::addColumn<QStringList>("receiptLines");
        QTest::addColumn<QString>("pickupPoint");
        QTest::addColumn<int>("collectAtStore"); // 0: none
        QTest::addColumn<QString>("freight");    // the freight line's price; empty: none
        QTest::newRow("home delivery")
            << "HL" << -1
            << QStringList{"Frakt: Hjemlevering", "Varene sendes til:", "Kari Nordmann", "Storgata 1",
                           "9008 TROMSØ"}
            << "" << 0 << "149";
        QTest::newRow("drop point") << "PA" << 1
                                    << QStringList{"Frakt: Pakke til hentested",
                                                   "Varene sendes til:",
                                                   "Kari Nordmann",
                                                   "Storgata 1",
                                                   "9008 TROMSØ",
                                                   "",
                                                   "Hentested:",
                                                   "Rema Sentrum"}
                                    << "2102" << 0 << "79";
        QTest::newRow("shop pick-up")
            << "BU" << 0 << QStringList{"Utlevering i butikk Lumora Storgata"} << "" << 5012 << "";
    }
    void theDeliveryChosenEndsOnTheOrderAndTheReceipt()
    {
        QFETCH(QString, option);
        QFETCH(int, dropPoint);
        QFETCH(QStringList, receiptLines);
        QFETCH(QString, pickupPoint);
        QFETCH(int, collectAtStore);
        QFETCH(QString, freight);
        QVERIFY(backOffice_.holdProductOrders({}));
        DeliveryTill till(backOffice_);
        db::Connection& c = till.database.connection();
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        whenModal<TfrmKundebestillingDlg>([](TfrmKundebestillingDlg* chooser) { chooser->btnNy->click(); });
        till.window->findChild<QAction*>(QStringLiteral("actiLumoraInternetOrderPayment"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(till.openSale(), HangGuardMs);
        // The QPointer turns null if the window is deleted. The receipt below is a plain reference
        // into the same window, so it is read only up to the payment.
        QPointer<TfrmOrdre> sale = till.openSale();
        Ordre& receipt = sale->screen().ordre();
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("4001"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(receipt.memOrdrelinje.recordCount(), 1);

        QStringList shownOptions;
        QString summary;
        // OKBtn does two jobs: the first click runs the search, and when its text has turned to
        // "OK" the second click accepts the customer. Without the wait between them the second
        // click could come before there is anything to accept.
        whenModal<TfrmKundeSok>([](TfrmKundeSok* search) {
            search->meSearchString->setText(QStringLiteral("Kari"));
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(search->OKBtn->text(), QString("OK"), HangGuardMs);
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
        });
        // A failing check in here leaves only this function, not the test, and the wizard is then
        // not clicked through to its end.
        whenModal<TfrmLeveringApiDlg>([&](TfrmLeveringApiDlg* wizard) {
            // A private customer brings no address of the register: the clerk keys it, the post place
            // found by the post code.
            QCOMPARE(wizard->edNavn->text(), QString());
            QVERIFY(!wizard->btnNeste->isEnabled());
            QTest::keyClicks(wizard->edNavn, QStringLiteral("Kari Nordmann"));
            QTest::keyClicks(wizard->edAdresse1, QStringLiteral("Storgata 1"));
            QTest::keyClicks(wizard->edPostnr, QStringLiteral("9008"));
            QCOMPARE(wizard->edPoststed->text(), QStringLiteral("TROMSØ"));
            QVERIFY(wizard->btnNeste->isEnabled());
            wizard->btnNeste->click();
            for (int row = 0; row < wizard->grdShippingOption->rowCount(); ++row)
                shownOptions << wizard->grdShippingOption->item(row, 0)->text();
            // Moves down the rows until the current option has the wanted id. If none has it, the
            // last row stays selected and the comparison of Lb_Id after the wizard fails.
            for (int row = 0; row < wizard->grdShippingOption->rowCount(); ++row) {
                wizard->grdShippingOption->setCurrentCell(row, 0);
                if (wizard->CurrentOption()->Id == option)
                    break;
            }
            wizard->btnNeste->click();
            // Home delivery goes straight to the summary, while a drop point or a shop has one
            // more page where the place is picked. Under PA the second place is taken, so a wizard
            // that used the first one regardless would be caught.
            if (dropPoint >= 0) {
                wizard->grdUtleveringssted->setCurrentCell(dropPoint, 0);
                wizard->btnNeste->click();
            }
            summary = wizard->lblOppsummering->text();
            QCOMPARE(wizard->btnNeste->text(), QStringLiteral("OK"));
            wizard->btnNeste->click();
        });
        sale->findChild<QAction*>(QStringLiteral("actiSelectCustomer"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(receipt.memOrdre.asInteger("Or_Ku_Id"), 1042);
        QCOMPARE(bodyOf(backOffice_, "Address/QueryPostCode"),
                 (QJsonObject{{"postCode", "9008"}, {"countryCode", "NO"}}));
        // Cheapest first; what is not for the internet is not offered.
        QCOMPARE(shownOptions, (QStringList{"Hent i butikk", "Pakke til hentested", "Hjemlevering"}));
        QVERIFY(!summary.isEmpty());
        db::MemTable& delivery = receipt.tables.memLevering;
        delivery.first();
        QCOMPARE(delivery.asString("Lb_Id"), option);
        QCOMPARE(delivery.asString("TilKvittering").split('\n'), receiptLines);

        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) {
            // What is left to pay, in cash.
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            // The button is enabled once the payment is registered, and a click on a disabled
            // button does nothing, hence the wait.
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());

        const QJsonObject created = bodyOf(backOffice_, "ProductOrder/CreateFromPOS");
        QCOMPARE(created.value("shippingId").toString(), option);
        QCOMPARE(created.value("pickupPointId").toString(), pickupPoint);
        QCOMPARE(created.value("customerIdCollectAtStore").toInt(), collectAtStore);
        // The freight line goes with the goods into the order the sale pays.
        QStringList freightLines;
        // The prices sent are without VAT, and 1.25 adds the 25 percent of item 9101: 119.2
        // becomes 149 and 63.2 becomes 79. QString::number writes six significant digits, which
        // hides the rounding error of the multiplication. A shop pick-up must give no freight line
        // at all.
        for (const QJsonValue& line : created.value("orderLines").toArray())
            if (line.toObject().value("isShipping").toBool())
                freightLines << line.toObject().value("itemId").toString() + QLatin1Char(' ') +
                                    QString::number(line.toObject().value("price").toDouble() * 1.25);
        QCOMPARE(freightLines, freight.isEmpty() ? QStringList() : QStringList{"9101 " + freight});
        // Either trace is enough: the order's number on the receipt itself, or a row in
        // ORDRE_LUMORA_BETALING. The counts are added so that one of them may be zero.
        QVERIFY(c.query("SELECT COUNT(*) FROM ORDRE WHERE OR_LUMORA_OR_ID IS NOT NULL").value(0, 0).toInt() +
                    c.query("SELECT COUNT(*) FROM ORDRE_LUMORA_BETALING").value(0, 0).toInt() >
                0);
    }

    // smsStatus is the HTTP status the SMS peer answers with, and told is the start of the message
    // the clerk then sees. In the last row the status is 200 but never comes into play, because
    // the refused number stops the sending first.
    void aClickAndCollectOrderBecomesTheSaleAndItsReceiptNamesIt_data()
    {
        QTest::addColumn<int>("smsStatus");
        QTest::addColumn<QString>("validation"); // the back office's check of the number; empty: it passes
        QTest::addColumn<QString>("told");
        QTest::newRow("the SMS address takes it") << 200 << ""
                                                  << "Fullført sending av SMS";
        QTest::newRow("the SMS address fails") << 500 << ""
                                               << "Kunne ikke sende SMS.";
        QTest::newRow("the back office refuses the number")
            << 200 << R"({"result":false,"errorMessage":"Ukjent nummer"})"
            << "Exception in Api Call Ugyldig telefonnummer (Ukjent nummer)";
    }
    void aClickAndCollectOrderBecomesTheSaleAndItsReceiptNamesIt()
    {
        QFETCH(int, smsStatus);
        QFETCH(QString, validation);
        QFETCH(QString, told);
        // The SMS peer lives as long as the test class, so requests from the previous row are
        // dropped; the exact comparison of its requests below would otherwise include them.
        sms_.forget();
        if (!validation.isEmpty())
            QVERIFY(backOffice_.setReply(
                QJsonObject{{"route", "Sms/ValidatePhoneNumber"}, {"status", 200}, {"body", validation}}));
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrder/Query"},
                        {"body", orderFixture(QStringLiteral("ClickAndCollectOrderQuery.json"))}}));
        DeliveryTill till(backOffice_);
        IniFile ini(till.iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableLoadLumoraOrder"),
                        QStringLiteral("1"));
        // The status is part of the base address, so the request path itself carries it: with 500
        // the call goes to /500/sms. The two %s are the places of the number and the text.
        ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("CustomSMSUrl"),
                        sms_.baseUrl(smsStatus) + QStringLiteral("sms?to=%s&text=%s"));
        db::Connection& c = till.database.connection();
        // Per logs in for the sale.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        till.window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(till.openSale(), HangGuardMs);
        QPointer<TfrmOrdre> sale = till.openSale();
        Ordre& receipt = sale->screen().ordre();

        QStringList listed;
        whenModal<TfrmOpprettBongFraLumoraOrdre>([&](TfrmOpprettBongFraLumoraOrdre* window) {
            QVERIFY(window->btnSok->isEnabled());
            window->btnSok->click();
            for (int row = 0; row < window->grdOrdre->rowCount(); ++row)
                listed << window->grdOrdre->item(row, 0)->text() + QLatin1Char(' ') +
                              window->grdOrdre->item(row, 3)->text();
            // The composer opens from within this window, so its handler is set up here, ahead of
            // the click on btnVarsle. The text has a letter outside ASCII, spaces and an
            // ampersand, which all have to be escaped in an address.
            whenModal<TfrmNySMSDlg>([](TfrmNySMSDlg* composer) {
                composer->edTelefon->setText(QStringLiteral("90000000"));
                composer->meTekst->setPlainText(QStringLiteral("Åse & Co"));
                composer->OKBtn->click();
                // A number the back office refuses keeps the composer open; the clerk gives up.
                if (composer->isVisible())
                    composer->CancelBtn->click();
            });
            till.prompter.expectMessageStartingWith(told);
            window->btnVarsle->click();
            till.prompter.expectQuestion(QStringLiteral("Vil du opprette en bong?"), true);
            window->OKBtn->click();
        });
        sale->findChild<QAction*>(QStringLiteral("actiOpprettBongFraLumoraOrdre"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.first(), QStringLiteral("801 100,00"));
        const QJsonObject query = bodyOf(backOffice_, "ProductOrder/Query");
        QCOMPARE(query.value("orderTypeId").toInt(), 2);
        QCOMPARE(query.value("pickupDepartmentNumber").toString(), QStringLiteral("12"));
        // Compared as a JSON value, because toBool() would also give false for a key that was not
        // sent.
        QCOMPARE(query.value("isOrderStatusEffected"), QJsonValue(false));
        // The main window's back-office sender checked the number before anything was sent.
        QCOMPARE(bodyOf(backOffice_, "Sms/ValidatePhoneNumber").value("phoneNumber").toString(),
                 QStringLiteral("90000000"));
        // Each value is encoded once, where it goes; a refused number sends nothing.
        const QStringList sent =
            validation.isEmpty()
                ? QStringList{QStringLiteral("/%1/sms?to=90000000&text=%C3%85se%20%26%20Co").arg(smsStatus)}
                : QStringList();
        // In the expected address arg() replaces only the lowest numbered marker, %1, so the
        // escapes %20, %26 and %85 pass through untouched. Å is two bytes in UTF-8, hence %C3%85,
        // and a bare ampersand would end the text parameter too early.
        QCOMPARE(sms_.requests(), sent);

        // The sale has taken over the order's number, customer and single line. DeliveryTill
        // inserts customer 1042 and not 52001, so the KUNDE row read below shows that the customer
        // came in with the order.
        QCOMPARE(receipt.memOrdre.asInteger("Or_Lumora_Or_Id"), 801);
        QCOMPARE(receipt.memOrdre.asInteger("Or_Ku_Id"), 52001);
        QCOMPARE(receipt.memOrdrelinje.recordCount(), 1);
        QCOMPARE(receipt.memOrdrelinje.asString("Ol_Va_Id"), QStringLiteral("4001"));
        QCOMPARE(receipt.memOrdrelinje.asMoney("Ol_Salgspris"), Money::fromUnits(100));
        QCOMPARE(c.query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 52001").value(0, 0).toString(),
                 QStringLiteral("Hent Hansen"));

        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) {
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        const db::Rows saved = c.query("SELECT OR_ID, OR_LUMORA_OR_ID FROM ORDRE");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first("OR_LUMORA_OR_ID").toInt(), 801);
        // The receipt's upload names the order.
        const db::Rows upload = TOrderSelection::OpenAt(c, QDateTime::currentDateTime().addSecs(7200));
        // The selection is made for a moment 7200 seconds, two hours, ahead of the clock and has
        // to find this one receipt, which is then row 0 for Build.
        QCOMPARE(upload.size(), 1);
        const IapiShopOrderDto message = TShopOrderMessage(c, 12, QStringLiteral("3")).Build(upload, 0);
        QCOMPARE(message->ProductOrderId.GetValueOrDefault(), 801);
    }
};

// The test class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after
// it in the same source.
LUMORA_TEST_MAIN(TestDbOrderSaleProgram)
#include "tst_db_ordersaleprogram.moc"
