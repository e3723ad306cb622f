/*
 * Runs purchase orders through the whole till program, from the main window's action to the place
 * where the order ends up. PurchaseOrderTill sets up the shop, the receipt printer, the ini
 * settings and, when asked, a handheld folder and the back office's API, then builds the main
 * window and its data module. Without the API an approved order is booked in the back office's
 * database; with it the order is sent as a request to the peer, whose replies the tests script
 * beforehand. The JSON helpers build those replies from fixtures and read the requests back.
 * Handlers and expected questions are set before the click that needs them.
 */
#include "app/ProgramBinding.h"
#include "backoffice/client/ApiWaitDialog.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/VelgTekst.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "stock/purchase/TfrmVarebestilling.h"
#include "stock/purchase/TfrmVarebestillingFeilDlg.h"
#include "stock/purchase/TfrmVarebestillingListe.h"
#include "stock/purchase/TfrmVarebestillingOversikt.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Used both as the route a reply is scripted for and as the ending by which lastRequest()
// recognises a request's path.
const QString createRoute = QStringLiteral("ProductOrder/CreateCustomReplenishmentOrder");

// The till program with every subsystem bound in as the program binds it, its receipt printer on a
// pseudo-terminal, the back office's database named by Lumora.UDL in the program folder, and the back
// office's API when one is given; purchase orders are passed on at approval.
struct PurchaseOrderTill : ProgramMainWindowRig
{
    // The data module gets a pointer to this factory. Members of this struct are destroyed before
    // those of the base rig, so the destructor closes the till while the factory still exists.
    TapiWrapperFactory apiFactory;
    GoodsReceiptBackOffice backOffice;
    PtyDevice printer;

    // A null api leaves both the BaseUrl setting and the facade factory unset, so the till has no
    // API to talk to. An empty folder or update value leaves its key out of the ini file, which is
    // not the same as writing an empty one.
    explicit PurchaseOrderTill(const BackOfficePeer* api = nullptr, const QString& handheldFolder = {},
                               const QString& autoUpdateProducts = {})
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        // Department 12 and till 3 together form the "12_3" the API peer is started with, and the
        // password is the peer's too. A change on one side has to be made on the other.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('5000', 'Kaffesett', 300), ('5001', 'Kopp', "
            "50), ('5002', 'Skål', 60)");
        // Product 5000 is made up of two of 5001 and three of 5002. Ordering four of it therefore
        // gives three lines: 4, 8 and 12.
        c.exec(
            "INSERT INTO DELVARE (DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL) VALUES ('5000', '5001', 2), "
            "('5000', '5002', 3)");
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // The printer's port is COM1 while the link is called com0: the number filled into the
        // pattern com%d below is one less than the port's. A wrong link name would leave the slip
        // without a printer to go to.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        if (api)
            ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), api->baseUrl());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableProductOrder"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("ProductOrderUpdateLumoraOrder"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        if (!handheldFolder.isEmpty())
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), handheldFolder);
        if (!autoUpdateProducts.isEmpty())
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("AutoUpdateProducts"),
                            autoUpdateProducts);
        MainWindowParts p = parts();
        p.power = std::make_unique<DisabledPowerControl>();
        // Everything is bound into p before the window takes it over by move on the next line.
        BindProgram(p, {iniFileName(), prompter, logger, clock});
        window = std::make_unique<TfrmMain>(std::move(p));
        // Built after the window, whose configuration and log it uses. The API factory is set
        // before the window is given the module, and DoAfterShow() comes last, when the window has
        // all it needs.
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        if (api)
            dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
        // A static setting that points to this till's prompter; the destructor resets it so that
        // no later wait dialog asks through a prompter that is gone.
        TfrmApiWaitDialog::SetPrompter(&prompter);
    }
    ~PurchaseOrderTill()
    {
        TfrmApiWaitDialog::SetPrompter(nullptr);
        // Order windows stand on their own at top level, so any left over by a test that stopped
        // early is deleted before the till is closed.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmVarebestilling*>(top))
                delete top;
        close();
    }

    // "Varebestilling" pressed, Per logging in when asked; the open order window.
    TfrmVarebestilling* pressPurchaseOrder()
    {
        // Set before the trigger, because the login is modal and the order window does not open
        // until it has been answered.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiVarebestilling"))->trigger();
        return openOrder();
    }
    static TfrmVarebestilling* openOrder()
    {
        // Hidden windows are passed over, so null means that no order is open on the screen. Tests
        // use this both to get the window and to wait until it has closed.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* order = qobject_cast<TfrmVarebestilling*>(top); order && order->isVisible())
                return order;
        return nullptr;
    }
    static void scan(TfrmVarebestilling& order, const QString& number, int quantity)
    {
        // The quantity has to be set first: Return in the number field enters the line with the
        // quantity that stands on the keypad at that moment.
        order.fraTastatur->SetQty(quantity);
        order.edVa_Id->setText(number);
        QTest::keyClick(order.edVa_Id, Qt::Key_Return);
    }
    // Approves the order, typing the reference it asks for; the questions that follow the approval's are
    // expected by the caller.
    void approve(TfrmVarebestilling& order, const QString& reference, const std::function<void()>& thenExpect)
    {
        // The reference is copied into the handler, which therefore does not depend on how long
        // the caller's string lives.
        whenModal<TfrmVelgTekst>([reference](TfrmVelgTekst* text) {
            text->edTekst->setText(reference);
            QTest::keyClick(text->edTekst, Qt::Key_Return);
        });
        prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?"), true);
        // Called after the approval question has been queued and before the click, so the caller's
        // expectations follow it in the order in which the questions come.
        thenExpect();
        order.btnAccept->click();
    }
    void expectPrintQuestion(bool print)
    {
        prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varebestillingen?"), print);
    }
    int status()
    {
        // Reads without a condition, which is enough as long as the till's database holds a single
        // order. The tests see 0 for an order saved for later, 1 for one whose approval was
        // rejected and 2 for one that went through.
        return database.connection().query("SELECT VB_STATUS FROM VAREBESTILLING").first("VB_STATUS").toInt();
    }
};

QJsonObject lastRequest(BackOfficePeer& api, const QString& route)
{
    QJsonObject found;
    // Goes through all requests and keeps overwriting the result, so the latest match wins; with
    // no match the object stays empty. The path is compared by its ending, and the body is text
    // that has to be parsed again.
    for (const QJsonValue& request : api.requests())
        if (request.toObject().value(QStringLiteral("path")).toString().endsWith(route))
            found =
                QJsonDocument::fromJson(request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                    .object();
    return found;
}

QJsonValue jsonField(const QJsonObject& object, const QString& name)
{
    // Names are compared without regard to case, so the tests do not depend on how the sender
    // capitalises them. A missing field gives a null value, which reads as an empty string or 0
    // and fails the comparison that follows.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// The back office's own reply of that operation, as its fixture holds it.
QJsonObject backOfficeFixture(const QString& name)
{
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/") + name);
    // A file that cannot be opened gives an empty object, and so does content that is not a JSON
    // object.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString compact(const QJsonObject& body)
{
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject fixtureOrder(int id, int typeExId, int from, const QString& reference, const QJsonArray& lines)
{
    // Takes the first order of the fixture as a template and replaces just the fields the tests
    // depend on. The rest keeps the form the back office sends, so the till has to cope with
    // complete replies.
    QJsonObject order =
        backOfficeFixture(QStringLiteral("ProductOrder/Query.json"))["orders"].toArray().first().toObject();
    order["id"] = id;
    order["typeExId"] = typeExId;
    order["customerFromId"] = from;
    order["customerReference"] = reference;
    order["orderDate"] = "2026-03-01T10:00:00";
    order["orderLines"] = lines;
    return order;
}

QJsonObject fixtureLine(int orderId, const QString& item, const QString& name, double ordered,
                        double delivered, double price, double vat)
{
    QJsonObject line = backOfficeFixture(QStringLiteral("ProductOrder/Query.json"))["orders"]
                           .toArray()
                           .first()
                           .toObject()["orderLines"]
                           .toArray()
                           .first()
                           .toObject();
    // The id is derived from the order's, 5010 for order 501. That is unique for orders with one
    // line, as used here; a second line in the same order would get the same id.
    line["id"] = orderId * 10;
    line["parentId"] = QJsonValue();
    line["orderId"] = orderId;
    line["itemId"] = item;
    line["itemName"] = name;
    line["orderCount"] = ordered;
    line["deliverCount"] = delivered;
    line["price"] = price;
    line["vat"] = vat;
    line["discountPercent"] = 0;
    return line;
}

QJsonObject fixtureCandidate(int id, const QJsonObject& supplier, const QJsonArray& lines)
{
    // Built like fixtureOrder(), from the first purchase order of the candidates fixture. The
    // supplier is passed as a whole object so that a test can give one whose name is null.
    QJsonObject candidate =
        backOfficeFixture(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates.json"))["purchaseOrders"]
            .toArray()
            .first()
            .toObject();
    candidate["purchaseOrderId"] = id;
    candidate["supplier"] = supplier;
    candidate["lines"] = lines;
    return candidate;
}

QJsonObject fixtureCandidateLine(const QString& item, const QString& name, double expected, double received)
{
    QJsonObject line =
        backOfficeFixture(QStringLiteral("GoodsReceipt/QueryGoodsReceiptCandidates.json"))["purchaseOrders"]
            .toArray()
            .first()
            .toObject()["lines"]
            .toArray()
            .first()
            .toObject();
    line["productItemId"] = item;
    line["productItemName"] = name;
    line["expectedCount"] = expected;
    line["receivedCount"] = received;
    return line;
}

QString twoRejectedLines()
{
    // One product the shop knows and one it does not: 1001 can be listed with its name, while 9999
    // has to be listed without one.
    return QStringLiteral(R"({"validationEvents": [
        {"eventType": 1, "productItemId": "1001", "message": "Varen er utgått"},
        {"eventType": 1, "productItemId": "9999", "message": "Ukjent vare"}]})");
}

} // namespace

// The main window's "varebestilling": the order window through the login, its components, its approval
// passed on to the back office through its database or its API, and its slip on the receipt printer.
class TestDbPurchaseOrderProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer api_;

private Q_SLOTS:
    // One peer serves the whole class. If it cannot start, none of the tests is run.
    void initTestCase() { QVERIFY(api_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // Runs before each test and before each of its data rows, so every run starts by resetting the
    // peer it shares with the others.
    void init() { QVERIFY(api_.reset()); }

    void withoutTheApiTheOrderGoesToTheBackOfficesDatabaseAndItsSlipIsPrinted()
    {
        PurchaseOrderTill till;
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        PurchaseOrderTill::scan(*order, QStringLiteral("5000"), 4);
        // One scan gives three lines, the product itself and its two components.
        QCOMPARE(order->Order().Tables().LineCount(), 3);
        till.approve(*order, QStringLiteral("Uke 10"), [&till] { till.expectPrintQuestion(true); });
        // Approval ends with the order window closing, which may need events to be processed, so
        // the test waits for that before it reads the status.
        QTRY_VERIFY_WITH_TIMEOUT(!PurchaseOrderTill::openOrder(), HangGuardMs);
        QCOMPARE(till.status(), 2);
        const db::Rows stored =
            till.database.connection().query("SELECT VBL_ID FROM VAREBESTILLINGLINJE ORDER BY VBL_ID");
        const db::Rows booked = till.backOffice.bookedPurchaseOrderLines();
        QCOMPARE(booked.size(), 3);
        // The booked lines carry the shop's own line ids, compared pairwise in id order. The last
        // one is 5002, with 4 × 3 = 12 pieces.
        for (int row = 0; row < booked.size(); ++row)
            QCOMPARE(booked.value(row, "VBL_ID").toLongLong(), stored.value(row, "VBL_ID").toLongLong());
        QCOMPARE(Quantity::fromSqlValue(booked.value(2, "VBL_ANTALL")), Quantity::fromUnits(12));
        // The slip arrives through the pseudo-terminal while the test goes on, hence the wait,
        // limited by HangGuardMs.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("V A R E   B E S T I L L I N G"),
                                 HangGuardMs);
        QVERIFY(till.printer.Received().contains("Ordre nr.:  70001"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // "Les terminal" merges the handheld's scans into the order: a new product brings its components, a
    // product already ordered is added to, a number the shop does not know is a line to correct.
    // "Oppdater terminal med varer" sends the shop's products to the handheld.
    void theHandheldIsReadIntoTheOrderAndSentTheProducts()
    {
        QTemporaryDir device;
        // The folder exists before the till is started, so the handheld counts as connected when
        // the order opens.
        QVERIFY(QDir(device.path()).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        const QString dataFile = device.filePath(QStringLiteral("BACKUP/STRAVIK/data.txt"));
        QFile data(dataFile);
        QVERIFY(data.open(QIODevice::WriteOnly));
        // Two of 5000 bring four of 5001 and six of 5002. The next scan adds one to 5001, making
        // five, and 4242 is unknown and becomes a line of its own, so three scans end up as four
        // lines.
        data.write("5000,2\r\n5001,1\r\n4242,3\r\n");
        data.close();
        PurchaseOrderTill till(nullptr, device.path());
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        QTRY_COMPARE_WITH_TIMEOUT(order->pnlConnection->text(), QString("Koblet til 127.0.0.1"), HangGuardMs);
        QVERIFY(order->btnReadTerminal->isEnabled());
        till.prompter.expectMessage(
            QStringLiteral("Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett "
                           "linje\" for å korrigere. Må gjøres før du kan registrere flere varer."));
        order->btnReadTerminal->click();
        QCOMPARE(order->pnlMessage->text(), QString("Data hentet fra terminalen (3 linjer)"));
        // The scans are removed from the handheld once they are in the order, so a second reading
        // cannot add them again.
        QVERIFY(!QFile::exists(dataFile));
        const PurchaseOrderTables& lines = order->Order().Tables();
        QCOMPARE(lines.LineCount(), 4);
        QMap<QString, Quantity> quantities;
        for (int row = 0; row < lines.LineCount(); ++row)
            quantities.insert(lines.Va_IdAt(row), lines.QuantityAt(row));
        QCOMPARE(quantities.value("5000"), Quantity::fromUnits(2));
        QCOMPARE(quantities.value("5001"), Quantity::fromUnits(5));
        QCOMPARE(quantities.value("5002"), Quantity::fromUnits(6));
        // The unknown number is not kept as the line's product number: the line is found under an
        // empty one, with the quantity scanned.
        QCOMPARE(quantities.value(QString()), Quantity::fromUnits(3));
        // Until that line is corrected or deleted the order can be neither approved nor filled
        // with further scans.
        QVERIFY(!order->btnAccept->isEnabled());
        QVERIFY(order->btnReadTerminal->isHidden());

        till.prompter.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        order->btnSendToTerminal->click();
        QCOMPARE(order->pnlMessage->text(), QString("Vareregisteret er kopiert til terminalen..."));
        QFile sent(device.filePath(QStringLiteral("BACKUP/STRAVIK/vare.txt")));
        QVERIFY(sent.open(QIODevice::ReadOnly));
        QVERIFY(sent.readAll().contains("Kaffesett"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // "CEDevice"/"AutoUpdateProducts" is a day count since 30 December 1899 (the till's clock stands at
    // 5 March 2026 10:00, day 46086): from then on a handheld that connects while the order is open gets the
    // products; a handheld already there when the order opens does not.
    void aHandheldThatConnectsGetsTheProductsWhenTheUpdateIsDue_data()
    {
        QTest::addColumn<QString>("AutoUpdateProducts");
        QTest::addColumn<bool>("sent");
        // The value is compared with the clock's 46086 and ten hours. Day 46086 began at midnight
        // and is due, 46087 is still ahead, and 0 lies far in the past. -1 would be past as well,
        // but a negative value turns the update off.
        QTest::newRow("off") << QString("-1") << false;
        QTest::newRow("always") << QString("0") << true;
        QTest::newRow("since this morning") << QString("46086") << true;
        QTest::newRow("from tomorrow") << QString("46087") << false;
    }
    void aHandheldThatConnectsGetsTheProductsWhenTheUpdateIsDue()
    {
        QFETCH(QString, AutoUpdateProducts);
        QFETCH(bool, sent);
        QTemporaryDir device;
        const QString terminal = device.filePath(QStringLiteral("terminal"));
        const QString products = device.filePath(QStringLiteral("terminal/BACKUP/STRAVIK/vare.txt"));
        {
            // First the handheld that is there from the start: whatever the setting, no products
            // may be sent. The block ends this till before its folder is removed below.
            QVERIFY(QDir(terminal).mkpath(QStringLiteral("BACKUP/STRAVIK")));
            PurchaseOrderTill till(nullptr, terminal, AutoUpdateProducts);
            TfrmVarebestilling* order = till.pressPurchaseOrder();
            QVERIFY(order);
            QTRY_COMPARE_WITH_TIMEOUT(order->pnlConnection->text(), QString("Koblet til 127.0.0.1"),
                                      HangGuardMs);
            QVERIFY(!QFile::exists(products));
            QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        }
        // Takes the handheld away, so that the second till opens its order without one and the
        // connection can happen while the order is open.
        QVERIFY(QDir(terminal).removeRecursively());
        PurchaseOrderTill till(nullptr, terminal, AutoUpdateProducts);
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        QCOMPARE(order->pnlConnection->text(), QString("Ikke tilkoblet"));
        // The question has to be expected before the folder appears, as the till may ask as soon
        // as it processes events again. In the rows where nothing is due no question is expected.
        if (sent)
            till.prompter.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"),
                                         true);
        // Making the folder is what connects the handheld; the till notices it while the next line
        // processes events.
        QVERIFY(QDir(terminal).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        QTRY_COMPARE_WITH_TIMEOUT(order->pnlConnection->text(), QString("Koblet til 127.0.0.1"), HangGuardMs);
        // Checked without a wait of its own: when the panel reports the connection, the products
        // have to be there already or not come at all.
        QCOMPARE(QFile::exists(products), sent);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void withTheApiTheOrderIsACustomReplenishmentOrder()
    {
        // An empty list of validation events is the back office's acceptance of the order.
        QVERIFY(api_.setReply(QJsonObject{{"route", createRoute}, {"body", R"({"validationEvents": []})"}}));
        PurchaseOrderTill till(&api_);
        // The API becomes available some time after the till has started. An order approved before
        // that would not test the way through the API.
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        PurchaseOrderTill::scan(*order, QStringLiteral("1001"), 2);
        till.approve(*order, QStringLiteral("Uke 11"), [&till] { till.expectPrintQuestion(false); });
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QTRY_VERIFY_WITH_TIMEOUT(!PurchaseOrderTill::openOrder(), HangGuardMs);
        QCOMPARE(till.status(), 2);
        const QJsonObject sent = lastRequest(api_, createRoute);
        QCOMPARE(jsonField(sent, "CashierUserId").toString(), QString("POS"));
        QCOMPARE(jsonField(sent, "Comment").toString(), QString("Uke 11"));
        const QJsonArray lines = jsonField(sent, "Lines").toArray();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(jsonField(lines.first().toObject(), "ProductItemId").toString(), QString("1001"));
        QCOMPARE(jsonField(lines.first().toObject(), "Quantity").toDouble(), 2.0);
        // The order takes one way or the other: sent through the API, it must not be booked in the
        // back office's database as well.
        QCOMPARE(till.backOffice.bookedPurchaseOrders().size(), 0);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void rejectedLinesAreListedAndTheOrderStaysOpen()
    {
        QVERIFY(api_.setReply(QJsonObject{{"route", createRoute}, {"body", twoRejectedLines()}}));
        PurchaseOrderTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        PurchaseOrderTill::scan(*order, QStringLiteral("1001"), 2);
        QStringList listed;
        // Set before approve() sets its own handler, although the reference window comes up first.
        // The handlers go by window type, so the order in which they are set does not matter.
        whenModal<TfrmVarebestillingFeilDlg>([&listed](TfrmVarebestillingFeilDlg* dialog) {
            db::MemTable& rows = dialog->memFeil;
            for (int row = 0; row < rows.recordCount(); ++row) {
                rows.setRecNo(row);
                listed << QStringLiteral("%1|%2|%3")
                              .arg(rows.asString("Va_Id"), rows.asString("Va_Navn"),
                                   rows.asString("Melding"));
            }
            dialog->OKBtn->click();
        });
        // No print question is expected here, because nothing was registered that could be
        // printed.
        till.approve(*order, QStringLiteral("Uke 12"), [] {});
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The name in the first row comes from the shop's own products, since the reply holds just
        // a number and a message. For 9999 the shop has no name and the field between the bars
        // stays empty.
        QCOMPARE(listed, QStringList({"1001|Kaffe 500 g|Varen er utgått", "9999||Ukjent vare"}));
        // The same window is still open, so the lines can be corrected and approved again.
        QCOMPARE(PurchaseOrderTill::openOrder(), order);
        QCOMPARE(till.status(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theListShowsTheShopsOpenOrdersWithPricesIncludingVat()
    {
        QVERIFY(api_.setReply(QJsonObject{
            {"route", "ProductOrder/Query"},
            {"body", compact({{"orders", QJsonArray{fixtureOrder(501, 0, 300, QStringLiteral("Uke 9"),
                                                                 {fixtureLine(501, "1001", "Kaffe 500 g", 6,
                                                                              2, 100, 25)})}}})}}));
        PurchaseOrderTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        QVERIFY(order->btnOrderList->isEnabled());
        QString shown;
        whenModal<TfrmVarebestillingListe>([&shown](TfrmVarebestillingListe* list) {
            if (list->memOrdre.isEmpty() || list->memOrdrelinje.isEmpty())
                return;
            shown = QStringLiteral("%1 %2 | %3 %4 %5 %6")
                        .arg(list->memOrdre.asString("Or_Id"), list->memOrdre.asString("Or_DeresRef"),
                             list->memOrdrelinje.asString("Ol_Va_Id"),
                             list->memOrdrelinje.asQuantity("Ol_Bestilt").toPlainString(),
                             list->memOrdrelinje.asQuantity("Ol_Levert").toPlainString(),
                             list->memOrdrelinje.asMoney("Ol_Pris").toString(QLocale::c()));
            list->btnClose->click();
        });
        order->btnOrderList->click();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The reply's price of 100 is without VAT; with 25 percent added the list shows 125.00.
        // The 6 and 2 are the ordered and delivered quantities, and the C locale gives the decimal
        // point.
        QCOMPARE(shown, QString("501 Uke 9 | 1001 6 2 125.00"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theOverviewShowsWhatIsOnItsWay_data()
    {
        QTest::addColumn<QString>("customers");
        QTest::addColumn<QString>("rows");
        // In the expected text B marks purchase orders and O orders from another customer.
        // Supplier 77 has no name in the reply and is shown by number, and a sender that is not
        // found becomes "Fra 300". Order 602, with type 9 where 601 has 0, is missing from both
        // rows.
        QTest::newRow("sender found") << "Query.json"
                                      << "B Best. nr. 41 Bryggeriet: 1001 10/4; B Best. nr. 42 Leverandør "
                                         "77: ; O Ordre nr. 601 Sentrallager: "
                                         "1002 3/1";
        QTest::newRow("sender not found")
            << "Query-NotFound.json"
            << "B Best. nr. 41 Bryggeriet: 1001 10/4; B Best. nr. 42 Leverandør 77: ; "
               "O Ordre nr. 601 Fra 300: 1002 3/1";
    }
    void theOverviewShowsWhatIsOnItsWay()
    {
        QFETCH(QString, customers);
        QFETCH(QString, rows);
        QVERIFY(api_.setReply(QJsonObject{
            {"route", "GoodsReceipt/QueryGoodsReceiptCandidates"},
            {"body",
             compact({{"purchaseOrders",
                       QJsonArray{fixtureCandidate(41, {{"id", 76}, {"name", "Bryggeriet"}},
                                                   {fixtureCandidateLine("1001", "Kaffe 500 g", 10, 4)}),
                                  fixtureCandidate(42, {{"id", 77}, {"name", QJsonValue()}}, {})}},
                      {"goodsReceipts", QJsonArray()}})}}));
        QVERIFY(api_.setReply(QJsonObject{
            {"route", "ProductOrder/Query"},
            {"body", compact({{"orders", QJsonArray{fixtureOrder(601, 0, 300, QString(),
                                                                 {fixtureLine(601, "1002", "Lettmelk 1 l", 3,
                                                                              1, 0, 0)}),
                                                    fixtureOrder(602, 9, 300, QString(), {})}}})}}));
        QJsonObject found = backOfficeFixture(QStringLiteral("Customer/") + customers);
        // The fixture without a match has no customer to rename and is passed on as it is.
        if (!found["customers"].toArray().isEmpty()) {
            // QJsonArray and QJsonObject give out copies, so the renamed customer has to be put
            // back into the list, and the list back into the reply, for the change to take effect.
            QJsonArray list = found["customers"].toArray();
            QJsonObject first = list.first().toObject();
            first["name"] = "Sentrallager";
            list[0] = first;
            found["customers"] = list;
        }
        QVERIFY(api_.setReply(QJsonObject{{"route", "Customer/Query"}, {"body", compact(found)}}));
        PurchaseOrderTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        QString shown;
        whenModal<TfrmVarebestillingOversikt>([&shown](TfrmVarebestillingOversikt* overview) {
            QStringList orders;
            db::MemTable& head = overview->memVarebestilling;
            db::MemTable& lines = overview->memVarebestillingLinje;
            for (int row = 0; row < head.recordCount(); ++row) {
                head.setRecNo(row);
                QStringList its;
                for (int line = 0; line < lines.recordCount(); ++line) {
                    lines.setRecNo(line);
                    // A line belongs to a head when both source and id agree. The id alone is not
                    // enough, as purchase orders and orders are numbered separately and could
                    // share one.
                    if (lines.asString("DetailSource") == head.asString("Source") &&
                        lines.asInteger("DetailID") == head.asInteger("Id"))
                        its << QStringLiteral("%1 %2/%3")
                                   .arg(lines.asString("Varenr"), lines.asQuantity("Bestilt").toPlainString(),
                                        lines.asQuantity("Bekreftet").toPlainString());
                }
                orders << QStringLiteral("%1 %2 %3: %4")
                              .arg(head.asString("Source"), head.asString("Referanse"),
                                   head.asString("Leverandor"), its.join(QStringLiteral(", ")));
            }
            // The text is built before the window is closed and compared afterwards, outside the
            // handler.
            shown = orders.join(QStringLiteral("; "));
            overview->btnClose->click();
        });
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVarebestillingsoversikt"))->trigger();
        QCOMPARE(shown, rows);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void withoutTheApiTheOverviewIsNotAvailable()
    {
        PurchaseOrderTill till;
        till.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        till.window->findChild<QAction*>(QStringLiteral("actiVarebestillingsoversikt"))->trigger();
        // A window that exists but is hidden is accepted; what counts is that none is shown to the
        // user.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfrmVarebestillingOversikt*>(top) || !top->isVisible());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void aCancelledWaitIsAskedAboutAfterTheOrderWasReopened()
    {
        // The peer takes the request and gives no answer, so the till is left in its wait dialog,
        // not knowing whether the order arrived.
        QVERIFY(api_.setReply(QJsonObject{{"route", createRoute}, {"action", "hang"}}));
        PurchaseOrderTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        PurchaseOrderTill::scan(*order, QStringLiteral("1001"), 2);
        // Acts once the dialog is visible, since it has to be on the screen before its button is
        // of use. That button gives up waiting, which brings the question expected below.
        whenModalWhere<TfrmApiWaitDialog>(
            [](TfrmApiWaitDialog* wait) { return wait->isVisible(); },
            [](TfrmApiWaitDialog* wait) { wait->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
        till.approve(*order, QStringLiteral("Uke 13"), [&till] {
            till.prompter.expectQuestion(
                QStringLiteral(
                    "Bestillingen er kanskje sendt allerede. Vil du avbryte å vente på resultatet?"),
                true);
            // An empty beginning fits any text, so a message has to come but its wording is left
            // open.
            till.prompter.expectMessageStartingWith(QString());
        });
        QCOMPARE(PurchaseOrderTill::openOrder(), order);
        // Closing an unfinished order asks what to do with it. Saving puts it back to status 0,
        // from which it can be opened again.
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
        order->close();
        QTRY_VERIFY_WITH_TIMEOUT(!PurchaseOrderTill::openOrder(), HangGuardMs);
        QCOMPARE(till.status(), 0);

        // From here on the peer accepts the order, so what the second attempt meets is the
        // question about the first one, not another hanging request.
        QVERIFY(api_.setReply(QJsonObject{{"route", createRoute}, {"body", R"({"validationEvents": []})"}}));
        order = till.pressPurchaseOrder();
        QVERIFY(order);
        // The reference typed at the first approval was kept with the order. It is not asked for
        // again, which is why the questions are set here directly instead of through approve().
        QCOMPARE(order->Order().Tables().Reference(), QString("Uke 13"));
        till.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?"), true);
        // The cancelled attempt may have reached the back office, so the till asks before it sends
        // the order a second time. Here the answer is yes, and the order goes through to status 2.
        till.prompter.expectQuestion(
            QStringLiteral("Denne bestillingen er kanskje allerede registrert. Vil du sende likevel?"), true);
        till.expectPrintQuestion(false);
        order->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!PurchaseOrderTill::openOrder(), HangGuardMs);
        QCOMPARE(till.status(), 2);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // An order marked as maybe sent before that mark moved to the shop's record of bookings asks after the
    // shop database's defaults script ran; "Nei" sends nothing.
    void anOrderMarkedMaybeSentBeforeTheUpgradeIsAskedAbout()
    {
        QVERIFY(api_.setReply(QJsonObject{{"route", createRoute}, {"body", R"({"validationEvents": []})"}}));
        PurchaseOrderTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        TfrmVarebestilling* order = till.pressPurchaseOrder();
        QVERIFY(order);
        PurchaseOrderTill::scan(*order, QStringLiteral("1001"), 2);
        // The order is saved and closed first, so that the statement below changes a stored order
        // which the till then reads afresh when it is reopened.
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
        order->close();
        QTRY_VERIFY_WITH_TIMEOUT(!PurchaseOrderTill::openOrder(), HangGuardMs);
        db::Connection& shop = till.database.connection();
        // Sets the mark in its former place, on the order itself. The reference is filled in too,
        // so that the approval goes on to its questions without asking for one.
        shop.exec(QStringLiteral("UPDATE VAREBESTILLING SET VB_KANSKJE_SENDT = 1, VB_REFERANSE = 'Uke 14'"));
        {
            TLogger logger;
            db::ResourceScriptSource scripts;
            db::NumberSeries series(shop);
            // Runs the script on the till's own shop database, with the number series on the same
            // connection supplying the ids it asks for. This is the step that carries the old mark
            // over.
            db::ScriptRunner(shop, scripts, logger, [&series](const QString& name) {
                return series.GetID(name);
            }).ExecuteScriptResource(QStringLiteral("check_db"));
        }
        // Requests made so far, at start-up for instance, are left out of the count below, which
        // begins at this index.
        const int sent = int(api_.requests().size());

        order = till.pressPurchaseOrder();
        QVERIFY(order);
        till.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?"), true);
        till.prompter.expectQuestion(
            QStringLiteral("Denne bestillingen er kanskje allerede registrert. Vil du sende likevel?"),
            false);
        order->btnAccept->click();
        QCOMPARE(PurchaseOrderTill::openOrder(), order);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        int created = 0;
        // endsWith() gives a bool that counts as 0 or 1, so the sum is the number of orders sent
        // since the reopening. It has to stay at 0 after the answer no.
        for (int i = sent; i < int(api_.requests().size()); ++i)
            created += api_.requests()
                           .at(i)
                           .toObject()
                           .value(QStringLiteral("path"))
                           .toString()
                           .endsWith(createRoute);
        QCOMPARE(created, 0);
        // After the refusal the order is still unfinished, so closing it asks again; saving leaves
        // it at status 0, ready for a later attempt.
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
        order->close();
        QTRY_VERIFY_WITH_TIMEOUT(!PurchaseOrderTill::openOrder(), HangGuardMs);
        QCOMPARE(till.status(), 0);
    }
};

LUMORA_TEST_MAIN(TestDbPurchaseOrderProgram)
#include "tst_db_purchaseorderprogram.moc"
