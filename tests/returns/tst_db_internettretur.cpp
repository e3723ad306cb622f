/*
 * Plays a whole return of a web order at the till: the order is keyed, its product scanned and
 * marked defective, and the return completed. The tests then read the peer's request log and the
 * bytes sent to the printer. The completion goes in steps: the return order, its credit reference,
 * the look-up of the defective-products customer, the order to that customer, and at last the
 * slips. Several tests break one step and check that the later ones did not happen, or that the
 * earlier ones are not repeated on a new try. Each test opens its own form with open(), after init
 * has made the wrapper available and emptied the log.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/ui/Tastatur.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "returns/InternettRetur.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"
#include "taxfree/PrinterOnPty.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Gives the first object of the named list in a fixture. An unreadable file or a missing list
// gives an empty object, since the Qt JSON calls return empty values instead of failing.
QJsonObject fixture(const QString& path, const char* list)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/backoffice/") + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(QLatin1String(list))
        .toArray()
        .first()
        .toObject();
}

// Web order 811, effected: one of product 1001 delivered at 80,00 without VAT at 25 %.
QJsonObject webOrder(int typeId = 2, int typeExId = 0)
{
    // Type 2 with extra type 0 is the combination accepted as a web order; the refusal test passes
    // others. 80 plus 25 % VAT is 100, the price of product 1001 in the test database.
    QJsonObject o = fixture("ProductOrder/Query-BackOfficeShape.json", "orders");
    QJsonObject line = o.value("orderLines").toArray().first().toObject();
    line.insert("id", 81101);
    line.insert("orderId", 811);
    line.insert("itemId", "1001");
    line.insert("itemName", "Genser  ");
    line.insert("orderCount", 1);
    // One ordered and one delivered, so a single scan of the product returns the whole line.
    line.insert("deliverCount", 1);
    line.insert("price", 80);
    line.insert("vat", 25);
    line.insert("discountPercent", 0);
    line.insert("costPrice", 40);
    o.insert("id", 811);
    o.insert("statusId", 4);
    o.insert("typeId", typeId);
    o.insert("typeExId", typeExId);
    o.insert("orderLines", QJsonArray{line});
    return o;
}

// The reply is given as text because setReply takes the body as a string. A count of 0 gives an
// empty list, which the form must treat as a missing customer.
QString customersReply(int count)
{
    QJsonArray customers;
    for (int i = 0; i < count; ++i) {
        QJsonObject customer = fixture("Customer/Query.json", "customers");
        customer.insert("id", 5003);
        // The order to the defective-products customer is expected to take its payment from here.
        customer.insert("paymentId", "FAKT");
        customer.insert("shippingId", "HENT");
        customers.append(customer);
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"customers", customers}}).toJson(QJsonDocument::Compact));
}

// Keys or scans a text the way a clerk does. The same field takes both: the order number first,
// and product numbers once the order is loaded.
void enter(TfrmInternettRetur* form, const QString& text)
{
    form->meScan->setText(text);
    QTest::keyClick(form->meScan, Qt::Key_Return);
}

} // namespace

// "Retur av internett-ordrer" against the stand-in back office: the web order found, the return order, its
// credit reference and the defect order created once, and the two return slips on the receipt printer.
class TestDbInternettRetur : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    ScriptedPrompter prompter_;
    // Handed to each form that open() makes, so it belongs to the test class and outlives them.
    TLogger logger_;
    IniDocument ini_ = IniDocument::fromBytes({});
    // Made anew in init for each test, so printed() starts out empty and slips can be counted.
    std::unique_ptr<PrinterOnPty> printer_;

    // Makes and shows a form with fixed answers for what a clerk would otherwise be asked. Execute
    // returns while the form is still open, so the tests can go on working with it.
    QPointer<TfrmInternettRetur> open()
    {
        // The form is made with new and deletes itself after a completed return, so callers hold a
        // QPointer and wait for it to become null. A test that leaves the form open deletes it.
        auto* form = new TfrmInternettRetur(WebOrderReturnParts{
            ReturnDialogServices{api_.get(), database_->connection(), ini_, prompter_, {}}, logger_,
            [](int, const QString&, QString& An_Id, QString& An_Navn) {
                // The employee is settled without a dialog. The id comes back as employeeId on the
                // defect order, and the name in internalInfo on the return order.
                An_Id = QStringLiteral("7");
                An_Navn = QStringLiteral("Kari");
                return true;
            },
            [](QWidget*) { return 9041; }, printer_->play(),
            ReturnSlipShop{"Lumora Storgata", "Storgata 1", "", "9008 Tromsø", "987654321", "77 00 00 00",
                           "3"},
            "12",
            // No template: the slip has no header of the shop's own.
            QString(), [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 30)); },
            [this] {
                // Asked for when the form needs it, not when the form is made. Settings that could
                // not be fetched give customer 0.
                const IapiLumoraSettingsDto settings = api_->LumoraSettings();
                return settings ? settings->DefectProductsInternalCustomerId : 0;
            }});
        form->Execute(QStringLiteral("7"));
        return form;
    }
    // Bodies of the logged requests on one path, in log order, so the first create of a completion
    // stands at index 0.
    QList<QJsonObject> bodiesOf(const QString& path)
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == path)
                bodies
                    << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return bodies;
    }
    static int returnOrders(const QList<QJsonObject>& creates)
    {
        // Return orders and defect orders are both created on /ProductOrder/Create; the extra type
        // 7 tells a return order apart.
        return int(std::count_if(creates.begin(), creates.end(), [](const QJsonObject& order) {
            return order.value("typeExId").toInt() == 7;
        }));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Genser', 100, 25)");
        // The reason has the id that the reason chooser in open() returns, so the form can look up
        // its name for the line.
        c.exec(
            "INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN, GR_AKTIV) VALUES (9041, 8, 'Feil størrelse', 1)");
        // The peer starts first because the wrapper's settings need its base URL.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    void cleanupTestCase()
    {
        api_.reset();
        peer_.stop();
        database_.reset();
    }
    void init()
    {
        QVERIFY(peer_.reset());
        // The wrapper finds out in the background whether the back office answers. The test waits
        // until that has succeeded and no check is running, so none can slip into the log later.
        api_->StartCheckAvailable();
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
        // The second reset removes the requests of the availability check, so the log holds only
        // what the test itself causes.
        QVERIFY(peer_.reset());
        prompter_ = ScriptedPrompter();
        printer_ = std::make_unique<PrinterOnPty>();
    }
    void cleanup() { printer_.reset(); }

    // The keypad is there to key the order number; once the order is loaded the clerk scans, and can
    // bring it back, with "Vis tastatur" following.
    void theKeypadGivesWayOnceTheOrderIsLoaded()
    {
        QVERIFY(peer_.holdProductOrders({webOrder()}));
        QPointer<TfrmInternettRetur> form = open();
        QVERIFY(form->KeyboardVisible());
        enter(form, "811");
        // The field handles the order number within the key press, so the keypad is checked
        // without waiting.
        QVERIFY(!form->KeyboardVisible());
        QVERIFY(!form->cbVisTastatur->isChecked());
        // Bringing the keypad back from code must tick the check box as well, so that the two
        // never disagree.
        form->SetKeyboardVisible(true);
        QVERIFY(!form->keypad->isHidden());
        QVERIFY(form->cbVisTastatur->isChecked());
        delete form.data();
        QCOMPARE(prompter_.problems(), QString());
    }

    // A defective item: the return order, its reason, the credit reference, the order to the
    // defective-products customer and two slips, the second to sign.
    void aDefectiveItemIsReturnedAndSentOn()
    {
        QVERIFY(peer_.holdProductOrders({webOrder()}));
        QVERIFY(peer_.setReply(QJsonObject{{"route", "Customer/Query"}, {"body", customersReply(1)}}));
        // The prompter's script for a completion that succeeds: first the question, answered yes,
        // then the message with the number of the new order.
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre retur?"), true);
        prompter_.expectMessage(QStringLiteral("Retur er registrert med retur-ordrenr. 9001"));
        QPointer<TfrmInternettRetur> form = open();
        enter(form, "811");
        enter(form, "1001");
        // Column 6 shows the name of reason 9041 from GRUNN, not its id. Column 7 below is the box
        // that marks the item defective and so leads to the second order.
        QCOMPARE(form->grdLines->topLevelItem(0)->text(6), QStringLiteral("Feil størrelse"));
        form->grdLines->topLevelItem(0)->setCheckState(7, Qt::Checked);
        QTest::mouseClick(form->btnFullfor, Qt::LeftButton);
        // The form goes away by itself only after a completed return, so a null pointer is the
        // sign that every step went through.
        QTRY_VERIFY_WITH_TIMEOUT(!form, HangGuardMs);
        QCOMPARE(prompter_.problems(), QString());

        const QList<QJsonObject> creates = bodiesOf("/ProductOrder/Create");
        QCOMPARE(creates.size(), 2);
        const QJsonObject returned = creates[0];
        QCOMPARE(returned.value("typeExId").toInt(), 7);
        QCOMPARE(returned.value("statusId").toInt(), 4);
        // Id 0 asks the back office for a new order; the number it gives is 9001, as shown in the
        // message and the credit reference.
        QCOMPARE(returned.value("id").toInt(), 0);
        QCOMPARE(returned.value("customerFromId").toInt(), api_->PosInternalCustomerId().Value());
        QCOMPARE(returned.value("internalInfo").toString(),
                 QStringLiteral("Registrert av Kari på avd. 12 kasse 3"));
        // A return is a negative delivery: one item back is -1 here, and the same item goes on to
        // the defective-products customer as +1 in the second order.
        QCOMPARE(returned.value("orderLines").toArray().first().toObject().value("deliverCount").toDouble(),
                 -1.0);
        const QJsonObject defect = creates[1];
        QCOMPARE(defect.value("customerId").toInt(), 5003);
        QCOMPARE(defect.value("employeeId").toString(), QStringLiteral("7"));
        QCOMPARE(defect.value("paymentId").toString(), QStringLiteral("FAKT"));
        QCOMPARE(defect.value("orderLines").toArray().first().toObject().value("deliverCount").toDouble(),
                 1.0);
        // The reference ties the origin 811 to the new order 9001. Comparing the whole list also
        // shows that it was sent once.
        QCOMPARE(bodiesOf("/ProductOrder/CreateCreditReference"),
                 (QList<QJsonObject>{QJsonObject{{"orderId", 811},
                                                 {"creditOrderId", 9001},
                                                 {"info", "Retur av internettordre i butikk"},
                                                 {"isReturn", true}}}));
        const QList<QJsonObject> reasons = bodiesOf("/ProductOrderReason/AddProductOrderLineReasons");
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(reasons[0].value("productOrderLineReasonDtos").toArray().first().toObject(),
                 (QJsonObject{{"productOrderLineId", 90010}, {"posReasonId", 9041}}));
        const QByteArray printed = printer_->printed();
        // Both slips carry the order number and the count of lines, but only one has the place for
        // the customer's signature.
        QCOMPARE(printed.count("RETUR AV ORDRENR. 811"), 2);
        QCOMPARE(printed.count("KUNDENS SIGNATUR"), 1);
        QCOMPARE(printed.count("Antall linjer........: 1"), 2);
    }

    // The defective-products customer is missing at the first completion: the one tried again creates no
    // second return order and no second credit.
    void aCompletionTriedAgainCreatesOneReturnOrder()
    {
        QVERIFY(peer_.holdProductOrders({webOrder()}));
        QVERIFY(peer_.setReply(QJsonObject{{"route", "Customer/Query"}, {"body", customersReply(0)}}));
        // The question is scripted twice because the second completion asks again, even though
        // part of the work is already done.
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre retur?"), true);
        prompter_.expectMessage(QStringLiteral("Customer not found in Lumora"));
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre retur?"), true);
        prompter_.expectMessage(QStringLiteral("Retur er registrert med retur-ordrenr. 9001"));
        QPointer<TfrmInternettRetur> form = open();
        enter(form, "811");
        enter(form, "1001");
        form->grdLines->topLevelItem(0)->setCheckState(7, Qt::Checked);
        QTest::mouseClick(form->btnFullfor, Qt::LeftButton);
        // The customer look-up has failed by the time the click returns. The form must stay, as it
        // remembers that the return order and its credit reference exist.
        QVERIFY(form && form->isVisible());
        QVERIFY(printer_->printed().isEmpty());
        QVERIFY(peer_.setReply(QJsonObject{{"route", "Customer/Query"}, {"body", customersReply(1)}}));
        QTest::mouseClick(form->btnFullfor, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form, HangGuardMs);
        QCOMPARE(prompter_.problems(), QString());
        // Two creates over both tries: one return order from the first and one defect order from
        // the second. Without that memory, the second try would have created a third.
        QCOMPARE(returnOrders(bodiesOf("/ProductOrder/Create")), 1);
        QCOMPARE(bodiesOf("/ProductOrder/Create").size(), 2);
        QCOMPARE(bodiesOf("/ProductOrder/CreateCreditReference").size(), 1);
        QCOMPARE(printer_->printed().count("RETUR AV ORDRENR. 811"), 2);
    }

    // A credit reference the back office does not confirm for the return order stops before the defect
    // order and the slips.
    void anUnconfirmedCreditReferenceStopsTheCompletion()
    {
        QVERIFY(peer_.holdProductOrders({webOrder()}));
        // The reply names credit order 773, while the return order is 9001. An answer without an
        // error is therefore not enough: the form has to compare the numbers.
        QVERIFY(
            peer_.setReply(QJsonObject{{"route", "ProductOrder/CreateCreditReference"},
                                       {"body", R"({"orderId":811,"creditOrderId":773,"isReturn":true})"}}));
        prompter_.expectQuestion(QStringLiteral("Vil du fullføre retur?"), true);
        prompter_.expectMessage(
            QStringLiteral("Klarte ikke å registrere kreditreferanse for retur-ordre 9001"));
        QPointer<TfrmInternettRetur> form = open();
        enter(form, "811");
        enter(form, "1001");
        form->grdLines->topLevelItem(0)->setCheckState(7, Qt::Checked);
        QTest::mouseClick(form->btnFullfor, Qt::LeftButton);
        QVERIFY(form && form->isVisible());
        QCOMPARE(prompter_.problems(), QString());
        // The one create is the return order. The customer was never looked up, so the completion
        // stopped before the defect order was even prepared.
        QCOMPARE(bodiesOf("/ProductOrder/Create").size(), 1);
        QVERIFY(bodiesOf("/Customer/Query").isEmpty());
        QVERIFY(printer_->printed().isEmpty());
        delete form.data();
    }

    void anOrderThatIsNoWebOrderIsRefused_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("typeExId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The first two rows hold an order 811 of the wrong type. The third holds a proper web
        // order but keys 812, so only the number is at fault.
        QTest::newRow("shop-in-shop")
            << 2 << 9 << "811"
            << "Shop-in-shop (kundebestillinger) må registreres som vanlig retur (ikke "
               "internett-retur)";
        QTest::newRow("click and collect") << 3 << 8 << "811"
                                           << "Kun internett-ordre kan registreres som internett-retur";
        QTest::newRow("no such order") << 2 << 0 << "812"
                                       << "Ordren ble ikke funnet";
    }
    void anOrderThatIsNoWebOrderIsRefused()
    {
        QFETCH(int, typeId);
        QFETCH(int, typeExId);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QVERIFY(peer_.holdProductOrders({webOrder(typeId, typeExId)}));
        prompter_.expectMessage(message);
        QPointer<TfrmInternettRetur> form = open();
        enter(form, typed);
        // -1 means that no order is loaded, and the button still offers to find one, so the clerk
        // can key another number at once.
        QCOMPARE(form->Origin_Or_Id(), -1);
        QCOMPARE(form->btnFinn->text(), QStringLiteral("Finn ordre"));
        QCOMPARE(prompter_.problems(), QString());
        delete form.data();
    }
};

// The macro names the class whose private slots Qt Test runs; the moc file included after it
// supplies their meta-object.
LUMORA_TEST_MAIN(TestDbInternettRetur)
#include "tst_db_internettretur.moc"
