#include "app/OrdersBinding.h"
#include "app/PaymentBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "customers/KundeSok.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "orders/KundebestillingDlg.h"
#include "orders/LeveringApiDlg.h"
#include "payment/BetalingWindow.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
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
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The till of department 12, till 3, taking customer orders on the stand-in back office.
struct DeliveryTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;
    SeededKeyboardLayouts layouts;

    explicit DeliveryTill(const BackOfficePeer& backOffice)
    {
        db::Connection& c = database.connection();
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig', "
               "IN_ORGNR = '987654321', IN_VU_ID = NULL");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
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
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("TfrmOrdre"))
                delete top;
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }
    TfrmOrdre* openSale() const
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = dynamic_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return sale;
        return nullptr;
    }
};

QString shippingOptionsReply()
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/ShippingOptions.json"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QJsonObject bodyOf(BackOfficePeer& backOffice, const QString& route)
{
    QJsonObject found;
    for (const QJsonValue& request : backOffice.requests())
        if (request.toObject().value("path").toString().endsWith(route))
            found = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
    return found;
}

} // namespace

// "Kundebest." and "Ny kundebestilling", then "Velg kunde...": the customer chosen, "Leveringsdetaljer" books
// how the goods reach the customer with the options the back office offers; the sale then carries the
// delivery and its freight line into the back-office order and its saved receipt.
class TestDbDeliveryProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer backOffice_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    void init()
    {
        QVERIFY(backOffice_.reset());
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ShippingOptions/GetShippingOptions"}, {"body", shippingOptionsReply()}}));
        QVERIFY(backOffice_.setReply(QJsonObject{
            {"route", "Address/QueryPostCode"},
            {"body", R"({"postCodes":[{"postCode":"9008","postCity":"TROMSØ","countryCode":"NO"}]})"}}));
    }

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
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), 10000);
        whenModal<TfrmKundebestillingDlg>([](TfrmKundebestillingDlg* chooser) { chooser->btnNy->click(); });
        till.window->findChild<QAction*>(QStringLiteral("actiLumoraInternetOrderPayment"))->trigger();
        QTRY_VERIFY(till.openSale());
        QPointer<TfrmOrdre> sale = till.openSale();
        Ordre& receipt = sale->screen().ordre();
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("4001"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(receipt.memOrdrelinje.recordCount(), 1);

        QStringList shownOptions;
        QString summary;
        whenModal<TfrmKundeSok>([](TfrmKundeSok* search) {
            search->meSearchString->setText(QStringLiteral("Kari"));
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(search->OKBtn->text(), QString("OK"), 10000);
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
        });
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
            for (int row = 0; row < wizard->grdShippingOption->rowCount(); ++row) {
                wizard->grdShippingOption->setCurrentCell(row, 0);
                if (wizard->CurrentOption()->Id == option)
                    break;
            }
            wizard->btnNeste->click();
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
            QTRY_VERIFY(complete->isEnabled());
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
        for (const QJsonValue& line : created.value("orderLines").toArray())
            if (line.toObject().value("isShipping").toBool())
                freightLines << line.toObject().value("itemId").toString() + QLatin1Char(' ') +
                                    QString::number(line.toObject().value("price").toDouble() * 1.25);
        QCOMPARE(freightLines, freight.isEmpty() ? QStringList() : QStringList{"9101 " + freight});
        QVERIFY(c.query("SELECT COUNT(*) FROM ORDRE WHERE OR_LUMORA_OR_ID IS NOT NULL").value(0, 0).toInt() +
                    c.query("SELECT COUNT(*) FROM ORDRE_LUMORA_BETALING").value(0, 0).toInt() >
                0);
    }
};

LUMORA_TEST_MAIN(TestDbDeliveryProgram)
#include "tst_db_deliveryprogram.moc"
