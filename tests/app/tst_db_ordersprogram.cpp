#include "app/OrdersBinding.h"
#include "app/PaymentBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "fiscal/SigningKey.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "orders/Kundebestilling.h"
#include "orders/KundebestillingDlg.h"
#include "orders/KundeBestillingInfoDlg.h"
#include "orders/LumoraOrdreAPI.h"
#include "orders/LumoraOrdreMerInfoDlg.h"
#include "orders/OrdreBetalingDlg.h"
#include "orders/ShopInShopPrepareDlg.h"
#include "payment/BetalingWindow.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "sales/PaidReceiptKeeper.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/SaveBlocker.h"
#include "sales/window/TfrmOrdre.h"
#include "services/WorkerThreads.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <optional>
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

// A started browser engine that keeps the addresses of the pages it is asked to open.
class PageKeepingWindow final : public IChromeBrowserFrm
{
public:
    // The list belongs to the test and is handed down through the engine, so it must outlive the
    // engine and the windows the engine makes.
    explicit PageKeepingWindow(QStringList& opened)
        : opened_(opened)
    {}
    // Keeps the address and answers true, as if the page had opened, so the caller carries on
    // without any browser on the screen.
    bool Execute(const QString&, const QString& address) override
    {
        opened_ << address;
        return true;
    }

private:
    QStringList& opened_;
};

class PageKeepingEngine final : public IBrowserEngine
{
public:
    explicit PageKeepingEngine(QStringList& opened)
        : opened_(opened)
    {}
    // Counts as started from the beginning, so nothing has to wait for an engine to come up.
    bool Started() const override { return true; }
    std::unique_ptr<IChromeBrowserFrm> CreateChromeBrowserFrm(const ChromeBrowserOptions&,
                                                              const QRect&) override
    {
        return std::make_unique<PageKeepingWindow>(opened_);
    }
    // A page opened without a window of its own ends in the same list, so a test does not depend
    // on which of the two ways the program takes.
    void ExecuteWebBrowser(const ChromeBrowserOptions&, const QString& address) override
    {
        opened_ << address;
    }
    void Shutdown() override {}

private:
    QStringList& opened_;
};

// The till of department 12, till 3, on the stand-in back office, its order windows bound as the program
// binds them.
struct OrdersTill : ProgramMainWindowRig
{
    TapiWrapperFactory apiFactory;

    // With an engine, the till also has the back office's web pages at "StravikRetail"/"BaseURL"; with the
    // back-office worker, it runs every second.
    explicit OrdersTill(const BackOfficePeer& backOffice, std::unique_ptr<IBrowserEngine> engine = nullptr,
                        bool backOfficeWorker = false)
    {
        db::Connection& c = database.connection();
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig', "
               "IN_ORGNR = '987654321'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('4001', 'Regnjakke', 100, 25), "
            "('4002', 'Paraply', 100, 25)");
        // Money on an order is put on a sale as lines of this item: the tests find 9990 both on a
        // payment of an order and on the deductions for what was paid ahead.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('9990', 'Betaling', 0)");
        c.exec("UPDATE INNSTILLINGER SET IN_BETALING_VA_ID = '9990'");
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID = 1");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), backOffice.baseUrl());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("LumoraInternetOrderPayment"),
                        QStringLiteral("1"));
        // One second between the passes of the back-office worker; the 2500 ms wait in the
        // customer order test is measured against it.
        ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("CheckIntervalSeconds"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        // Has to come before the engine is moved into the parts further down, for the pointer is
        // null after that. The address is what makes the back office's pages available, so a till
        // without an engine gets none.
        if (engine)
            ini.WriteString(QStringLiteral("StravikRetail"), QStringLiteral("BaseURL"),
                            QStringLiteral("http://kontor.example/"));
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        MainWindowParts p = parts();
        if (engine)
            p.browserEngine = std::move(engine);
        // Without the flag the parts keep whatever worker threads the rig gave them. The new
        // customer order test asks for the worker, because a payment held back by an outage has to
        // be sent later without anyone pressing a button.
        if (backOfficeWorker)
            p.workerThreads = std::make_unique<TWorkerThreads>(logger, nullptr);
        // Per is logged in at the main window.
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
        // The parts are moved into the window here, so whatever replaces or binds one of them has
        // to be done above this line.
        window = std::make_unique<TfrmMain>(std::move(p));
        // Built after the window because it borrows the window's configuration and log. The window
        // gets a plain pointer back in SetDataModule, and the till remains the owner of both.
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~OrdersTill()
    {
        // Order lists and sales are top-level windows of their own, so the ones a test leaves open
        // are deleted while the main window, the data module and the API factory still exist. The
        // keyboard's pointer to layouts is cleared last, before the member itself is destroyed.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmLumoraOrdreAPI*>(top) || top->inherits("TfrmOrdre"))
                delete top;
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    // "Ordrer" pressed, Per logging in for it.
    void pressOrders()
    {
        // The login is asked at each press, also when the list is already open, so the handler is
        // set up anew every time. The field is cleared first because keyed digits are added to
        // what it holds.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiLumoraOrdre"))->trigger();
    }
    // The one sales window open, or null.
    TfrmOrdre* openSale() const
    {
        // A second visible sale gives null as well, so a test that needs one sale also fails when
        // the program has opened two.
        TfrmOrdre* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = dynamic_cast<TfrmOrdre*>(top); sale && sale->isVisible()) {
                if (found)
                    return nullptr;
                found = sale;
            }
        return found;
    }
    // The list's rows checked, the first of them focused.
    static void check(TfrmLumoraOrdreAPI& list, const QList<int>& rows)
    {
        // rows must not be empty, since its first entry is the row that gets the focus. Both the
        // check marks and the focus have to be in place before UpdateActions, which brings the
        // list's buttons in line with them ahead of the next press.
        for (int row : rows)
            list.grdOrdre->item(row, 0)->setCheckState(Qt::Checked);
        list.grdOrdre->setCurrentCell(rows.first(), 1);
        list.UpdateActions();
    }
    // button is the object name and not the text on the button, and it has to name an existing
    // one: the result of the lookup is used directly.
    static void press(TfrmLumoraOrdreAPI& list, const char* button)
    {
        list.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    // The open sale paid in cash, the amount keyed as the customer gave it.
    void payInCash(TfrmOrdre& sale, const QString& amount)
    {
        // The payment window opens inside the trigger at the end and is worked by this handler, so
        // callers can check the outcome as soon as payInCash returns. The amount may exceed what
        // is owed: the customer order test hands over 150 for 100.
        whenModal<TfrmBetalingWindow>([amount](TfrmBetalingWindow* payment) {
            QTest::keyClicks(payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount")), amount);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        sale.findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
    }
    // Hidden lists are left out, so an empty result means that the list has gone from the screen,
    // which the tests wait for before they look for the sale.
    QList<TfrmLumoraOrdreAPI*> openLists() const
    {
        QList<TfrmLumoraOrdreAPI*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<TfrmLumoraOrdreAPI*>(top); list && list->isVisible())
                found << list;
        return found;
    }

    // Declared last and so destroyed first of these members; by then the destructor's body has
    // already withdrawn it from the keyboard.
    SeededKeyboardLayouts layouts;
};

QString fixtureText(const QString& name)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The click-and-collect fixture with every order of customer 52001, the first one numbered as given.
QString ordersOfOneCustomer(int firstId)
{
    QJsonObject reply =
        QJsonDocument::fromJson(fixtureText("ClickAndCollectOrderQuery.json").toUtf8()).object();
    // Objects and arrays taken out of a QJsonObject are copies, so each changed level has to be
    // put back: the line into the lines, the lines into the order, the order into the orders and
    // those into the reply. A level left out would lose its changes without any error.
    QJsonArray orders = reply.value("orders").toArray();
    for (int i = 0; i < orders.size(); ++i) {
        QJsonObject order = orders.at(i).toObject();
        // The customer number stands both on the order and inside its customer object, and the two
        // are kept equal.
        order.insert("customerId", 52001);
        QJsonObject customer = order.value("customer").toObject();
        customer.insert("id", 52001);
        order.insert("customer", customer);
        // Only the first order is renumbered, and its lines carry the order's number too, so they
        // have to follow. The second order keeps the number 802 from the fixture.
        if (i == 0) {
            order.insert("id", firstId);
            QJsonArray lines = order.value("orderLines").toArray();
            for (int l = 0; l < lines.size(); ++l) {
                QJsonObject line = lines.at(l).toObject();
                line.insert("orderId", firstId);
                lines.replace(l, line);
            }
            order.insert("orderLines", lines);
        }
        orders.replace(i, order);
    }
    reply.insert("orders", orders);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// An order of customer 52001 from the click-and-collect fixture: its one line of 100,00 ordered count times,
// paid ahead as given.
QJsonObject heldOrder(int fixtureIndex, int id, int count, int paid)
{
    // Starting from ordersOfOneCustomer makes 52001 the customer whichever fixture order is
    // picked. The 801 passed here does not matter, as the order and its line get the id asked for
    // below.
    const QJsonArray fixture =
        QJsonDocument::fromJson(ordersOfOneCustomer(801).toUtf8()).object().value("orders").toArray();
    QJsonObject order = fixture.at(fixtureIndex).toObject();
    order.insert("id", id);
    QJsonArray lines = order.value("orderLines").toArray();
    QJsonObject line = lines.at(0).toObject();
    line.insert("orderCount", count);
    line.insert("orderId", id);
    lines.replace(0, line);
    order.insert("orderLines", lines);
    // Both totals are stored values and have to follow the count by hand. A count of 3 gives 300,
    // and with 100 paid there is 200 left to pay.
    order.insert("orderCurrencyTotalOrderedIncDiscountIncVat", 100 * count);
    order.insert("orderTotalOrderedIncDiscountIncVat", 100 * count);
    QJsonArray payments;
    // With nothing paid the array stays empty instead of holding a payment of 0. Otherwise amount
    // and confirmedAmount agree, so the whole sum counts as paid ahead.
    if (paid)
        payments.append(QJsonObject{{"id", 9801},
                                    {"orderId", id},
                                    {"status", 1},
                                    {"amount", paid},
                                    {"confirmedAmount", paid},
                                    {"inserted", "2026-03-04T09:01:00Z"},
                                    {"notes", QJsonValue()}});
    order.insert("payments", payments);
    return order;
}

// Two click-and-collect orders of customer 52001: 801 of 300,00 with 100,00 paid ahead, 802 of 200,00.
QJsonArray ordersToCollect()
{
    // Both orders have 200,00 left, 300 less 100 and 200 less nothing, so a sale that collects
    // them comes to 400,00.
    return {heldOrder(0, 801, 3, 100), heldOrder(1, 802, 2, 0)};
}

// The payments the stand-in back office was told of: order, whether on the receipt given, amount.
QStringList registeredPayments(BackOfficePeer& backOffice, int receipt)
{
    // Gives one entry for each request, in the order they arrived, so a payment sent twice appears
    // twice. "801 receipt 200" stands for order 801, a posOrderId equal to the receipt given, and
    // the amount 200; any other receipt number reads "other".
    QStringList registered;
    for (const QJsonValue& request : backOffice.requests())
        if (request.toObject().value("path").toString().endsWith("ProductOrder/AddPosPayment")) {
            const QJsonObject body =
                QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
            registered << QStringLiteral("%1 %2 %3")
                              .arg(body.value("productOrderId").toInt())
                              .arg(body.value("posOrderId").toInt() == receipt ? "receipt" : "other")
                              .arg(body.value("amount").toDouble());
        }
    return registered;
}

// A customer order of Kari Nordmann: one Regnjakke of 125,00 incl. VAT, paid in full.
QJsonObject paidCustomerOrder(int id)
{
    QJsonObject order = QJsonDocument::fromJson(fixtureText("CustomerOrderQuery.json").toUtf8())
                            .object()
                            .value("orders")
                            .toArray()
                            .first()
                            .toObject();
    order.insert("id", id);
    order.insert("currencyId", "NOK");
    order.insert("invoiceDate", QJsonValue());
    // The order is cut down to its first line, rewritten to an item that OrdersTill has put in the
    // till's register. The order number has to be the same on the line as on the order.
    QJsonObject line = order.value("orderLines").toArray().first().toObject();
    line.insert("orderId", id);
    line.insert("itemId", "4001");
    line.insert("itemName", "Regnjakke");
    // This price is without VAT: 100 plus 25 percent makes the 125 of the order's total. The
    // payment of 125 then leaves a balance of 0, from which the editing test starts.
    line.insert("price", 100);
    line.insert("orderCount", 1);
    line.insert("deliverCount", 0);
    order.insert("orderLines", QJsonArray{line});
    order.insert("orderCurrencyTotalOrderedIncDiscountIncVat", 125);
    order.insert("payments", QJsonArray{QJsonObject{{"id", 9701},
                                                    {"orderId", id},
                                                    {"status", 1},
                                                    {"amount", 125},
                                                    {"confirmedAmount", 125},
                                                    {"inserted", "2026-03-01T10:00:00Z"},
                                                    {"notes", QJsonValue()}}});
    return order;
}

} // namespace

// The main window's "Ordrer" opens the order list over the back office for the employee who logs in, and a
// second press brings the open list back.
class TestDbOrdersProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer backOffice_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // One peer serves the whole class, and clearing it before each row keeps the requests of one
    // row from being counted in the next.
    void init() { QVERIFY(backOffice_.reset()); }

    void ordersOpensTheListOfTheBackOfficesOrders()
    {
        // The replies are in place before the till is built, so the first query of the list
        // already meets the fixture's orders.
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ProductOrder/Query"},
                                                 {"body", fixtureText("ClickAndCollectOrderQuery.json")}}));
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrderHistory/Query"}, {"body", fixtureText("History.json")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        QCOMPARE(till.prompter.problems(), QString());
        const QList<TfrmLumoraOrdreAPI*> lists = till.openLists();
        QCOMPARE(lists.size(), 1);
        TfrmLumoraOrdreAPI* list = lists.first();
        QCOMPARE(list->An_Navn(), QStringLiteral("Per Leder"));
        QCOMPARE(list->tables().orders.size(), 2);
        QCOMPARE(list->tables().orders.first().Or_Id, 801);

        till.pressOrders();
        // The lists hold pointers, so equality means that the same window is showing and that no
        // second one was opened beside it.
        QCOMPARE(till.openLists(), lists);
    }

    // "Betaling" asks the amount and opens a sale that pays it on the order, or pays it back.
    void paymentOpensASaleOfThePaymentOnTheOrder_data()
    {
        // The sign of the typed amount ends up in the quantity and not in the price: -150 becomes
        // quantity -1 at 150,00. On a refund the order's number stands in the extra receipt line,
        // on a payment in the line's name.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extraLines");
        QTest::newRow("refund") << "-150" << -1 << "Tilbakebetaling"
                                << " ordre 4711";
        QTest::newRow("payment") << "150" << 1 << "Bet. ordre 4711"
                                 << "";
    }
    void paymentOpensASaleOfThePaymentOnTheOrder()
    {
        QFETCH(QString, typed);
        QFETCH(int, quantity);
        QFETCH(QString, name);
        QFETCH(QString, extraLines);
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrder/Query"}, {"body", ordersOfOneCustomer(4711)}}));
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrderHistory/Query"}, {"body", fixtureText("History.json")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        QCOMPARE(till.openLists().size(), 1);
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0});
        QString proposed;
        // The proposal is noted before it is overwritten. The 1,00 expected below is what the
        // first fixture order still lacks: 100,00 less the 99,00 paid ahead.
        whenModal<TfrmOrdreBetalingDlg>([&](TfrmOrdreBetalingDlg* amount) {
            proposed = amount->meBelop->text();
            amount->meBelop->setText(typed);
            amount->OKBtn->click();
        });
        // btnBetaling, like btnMerInfo in later tests, is pressed after btnNesteMeny has brought
        // up the next set of buttons.
        list->findChild<QPushButton*>(QStringLiteral("btnNesteMeny"))->click();
        OrdersTill::press(*list, "btnBetaling");
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(proposed, QStringLiteral("1,00"));
        QTRY_VERIFY_WITH_TIMEOUT(till.openLists().isEmpty(), HangGuardMs);
        TfrmOrdre* sale = till.openSale();
        QVERIFY(sale);
        Ordre& receipt = sale->screen().ordre();
        // Both flags are set because this sale only moves money on an existing order. A new
        // customer order sets the first but not the second, since it takes goods as well.
        QVERIFY(receipt.LumoraInternetOrderPaymentMode);
        QVERIFY(receipt.LumoraInternetOrderPaymentOnly);
        QCOMPARE(receipt.memOrdre.asInteger(QStringLiteral("Or_Lumora_Or_Id")), 4711);
        QCOMPARE(receipt.memOrdre.asInteger(QStringLiteral("Or_Ku_Id")), 52001);
        db::MemTable& lines = receipt.memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        lines.first();
        QCOMPARE(lines.asString(QStringLiteral("Ol_Va_Id")).trimmed(), QStringLiteral("9990"));
        QCOMPARE(lines.value(QStringLiteral("Ol_Antall")).value<Quantity>(), Quantity::fromUnits(quantity));
        QCOMPARE(lines.asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(150));
        QCOMPARE(lines.asString(QStringLiteral("Ol_Navn")), name);
        QCOMPARE(lines.asString(QStringLiteral("Ol_EkstraBongLinjer")), extraLines);
    }

    // "Hent" collects the checked click-and-collect orders of one customer into one sale.
    void collectingTwoOrdersNamesBothOnOneSale()
    {
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrder/Query"}, {"body", ordersOfOneCustomer(801)}}));
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ProductOrderHistory/Query"},
                                                 {"body", QStringLiteral("{\"history\":[]}")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0, 1});
        QCOMPARE(list->btnUtlevering->text(), QStringLiteral("Hent"));
        // The number in brackets is the count of checked orders. The answer is arranged before the
        // press, because the question comes up while the click is being handled.
        till.prompter.expectQuestion(
            QStringLiteral("Du har valgt mer enn èn ordre (2 stk). Vil du fortsette?"), true);
        OrdersTill::press(*list, "btnUtlevering");
        QCOMPARE(till.prompter.problems(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(till.openLists().isEmpty(), HangGuardMs);
        TfrmOrdre* sale = till.openSale();
        QVERIFY(sale);
        Ordre& receipt = sale->screen().ordre();
        QCOMPARE(receipt.memOrdre.asString(QStringLiteral("Or_ClickAndCollectOrderIds")),
                 QStringLiteral("801,802"));
        QCOMPARE(receipt.memOrdre.asInteger(QStringLiteral("Or_Ku_Id")), 52001);
        QCOMPARE(receipt.memOrdre.asString(QStringLiteral("Or_Telefon")), QStringLiteral("+4790000000"));
        // Each order's lines, then what was paid ahead on it taken off, so the sale charges what is owed.
        db::MemTable& lines = receipt.memOrdrelinje;
        QStringList shown;
        for (lines.first(); !lines.eof(); lines.next())
            shown << QStringLiteral("%1 %2 %3 %4")
                         .arg(lines.asString(QStringLiteral("Ol_Va_Id")).trimmed(),
                              lines.asString(QStringLiteral("Ol_Navn")),
                              lines.value(QStringLiteral("Ol_Antall"))
                                  .value<Quantity>()
                                  .toString(QLocale::c(), 0),
                              lines.asMoney(QStringLiteral("Ol_Linjesum")).toString(QLocale::c()));
        // An amount paid ahead is a line with quantity -1, so its sum is negative. That leaves
        // 1.00 on order 801 and 0.99 on order 802, together the 1.99 that the total below must
        // show.
        QCOMPARE(shown, (QStringList{"4001 Regnjakke 1 100.00", "9990 Betalt tidligere, ordre 801 -1 -99.00",
                                     "4002 Paraply 1 100.00", "9990 Betalt tidligere, ordre 802 -1 -99.01"}));
        QCOMPARE(receipt.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")), Money::fromDecimal(199, 2));
        const db::Rows customer =
            till.database.connection().query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 52001");
        // Both orders name customer 52001, yet the register must end up with a single row.
        QCOMPARE(customer.size(), 1);
    }

    // The collected orders paid in one sale: what was paid ahead is not charged again, and each order's
    // remaining amount is registered with the back office once, after the receipt is saved.
    void collectedOrdersArePaidAndRegisteredOnce()
    {
        QVERIFY(backOffice_.holdProductOrders(ordersToCollect()));
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ProductOrderHistory/Query"},
                                                 {"body", QStringLiteral("{\"history\":[]}")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0, 1});
        till.prompter.expectQuestion(
            QStringLiteral("Du har valgt mer enn èn ordre (2 stk). Vil du fortsette?"), true);
        OrdersTill::press(*list, "btnUtlevering");
        QTRY_VERIFY_WITH_TIMEOUT(till.openLists().isEmpty(), HangGuardMs);
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        QCOMPARE(sale->screen().ordre().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")),
                 Money::fromUnits(400));
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        till.payInCash(*sale, QStringLiteral("400"));
        QCOMPARE(till.prompter.problems(), QString());
        db::Connection& c = till.database.connection();
        const int receipt = c.query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toInt();
        // The registrations are queued in LUMORA_OPERASJON and sent apart from the sale. Waiting
        // until two of them have reached LOP_STATUS 2 makes sure that both have gone out before
        // the peer's requests are compared.
        QTRY_COMPARE_WITH_TIMEOUT(
            c.query("SELECT COUNT(*) FROM LUMORA_OPERASJON WHERE LOP_TYPE = 'ProductOrder/AddPosPayment' AND "
                    "LOP_STATUS = 2")
                .value(0, 0)
                .toInt(),
            2, HangGuardMs);
        QCOMPARE(registeredPayments(backOffice_, receipt),
                 (QStringList{"801 receipt 200", "802 receipt 200"}));
        // Handed out with the sale: the back office is told each was picked up, and each is queued to close.
        QStringList pickedUp;
        // section() cuts the query at the first ampersand, so only productOrderId is compared and
        // later parameters play no part.
        for (const QJsonValue& request : backOffice_.requests())
            if (request.toObject().value("path").toString().endsWith(
                    "ProductOrder/TriggerOrderPickedUpEvent"))
                pickedUp << request.toObject().value("query").toString().section(QLatin1Char('&'), 0, 0);
        QCOMPARE(pickedUp, (QStringList{"productOrderId=801", "productOrderId=802"}));
        // Sorted by order number, so row 0 is order 801 and row 1 is order 802 whatever the order
        // in which they were queued.
        const db::Rows closing = c.query("SELECT OAK_OR_ID, OAK_KOMMENTAR, OAK_HISTORIKK_TYPE FROM "
                                         "ORDRE_LUMORA_KANSELLERES ORDER BY OAK_OR_ID");
        QCOMPARE(closing.size(), 2);
        QCOMPARE(closing.value(1, "OAK_OR_ID").toInt(), 802);
        QCOMPARE(closing.value(0, "OAK_KOMMENTAR").toString(),
                 QStringLiteral("Utlevert på bong %1, avd. 12, kasse 3").arg(receipt));
        QCOMPARE(closing.value(0, "OAK_HISTORIKK_TYPE").toString(), QStringLiteral("BUTIKKUTLEVERING"));
    }

    // A paid receipt whose save failed keeps what it took on the orders: when it comes back in a later sale
    // and is saved, each order's payment is registered with the back office once.
    void collectedOrdersPaidInAReceiptWhoseSaveFailedAreRegisteredWhenItIsSaved()
    {
        QVERIFY(backOffice_.holdProductOrders(ordersToCollect()));
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ProductOrderHistory/Query"},
                                                 {"body", QStringLiteral("{\"history\":[]}")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0, 1});
        till.prompter.expectQuestion(
            QStringLiteral("Du har valgt mer enn èn ordre (2 stk). Vil du fortsette?"), true);
        OrdersTill::press(*list, "btnUtlevering");
        QTRY_VERIFY_WITH_TIMEOUT(till.openLists().isEmpty(), HangGuardMs);
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        db::Connection& c = till.database.connection();
        // The std::optional lets the blocker end in the middle of the test. in_place builds it
        // here, ahead of the payment, and reset() lifts it before the next sale, whose save then
        // has to succeed.
        std::optional<SaveBlocker> refused(std::in_place, c);
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        till.prompter.expectMessageStartingWith(
            QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: "));
        till.payInCash(*sale, QStringLiteral("400"));
        QCOMPARE(till.prompter.problems(), QString());
        // A keeper of the test's own reads the Log folder and finds the paid receipt that the
        // database refused. The number it gives identifies the receipt through the rest of the
        // test.
        const QList<qint64> kept =
            PaidReceiptKeeper(ProgramFolder::filePath(QStringLiteral("Log"))).Waiting();
        QCOMPARE(kept.size(), 1);
        const qint64 paid = kept.first();
        till.prompter.expectMessageStartingWith(
            QStringLiteral("Bong %1 er betalt, men ikke lagret.").arg(paid));
        // The sale must let itself be closed although its paid receipt is unsaved. Deleting the
        // window afterwards makes sure that the receipt comes back from what was kept and not from
        // the window's memory; if the window is already gone, the QPointer is null and the delete
        // does nothing.
        QVERIFY(sale->close());
        delete sale.data();
        QCOMPARE(till.prompter.problems(), QString());
        // The back office must not hear of a payment before its receipt is saved.
        QVERIFY(registeredPayments(backOffice_, int(paid)).isEmpty());

        refused.reset();
        till.prompter.expectMessageStartingWith(
            QStringLiteral("Bong %1 ble betalt, men er ikke lagret.").arg(paid));
        till.window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(till.openSale(), HangGuardMs);
        sale = till.openSale();
        // The new sale opens with the kept receipt under its old number instead of starting a
        // fresh one.
        QCOMPARE(sale->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id")), paid);
        // No handler for a payment window is set up this time: the receipt is already paid, so the
        // action has only the saving left to do.
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(c.query("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?", {paid}).size(), 1);
        // The ties to both orders have to survive in the kept receipt, for they say which orders
        // the payment is to be registered on.
        QCOMPARE(
            c.query("SELECT OLB_LUMORA_OR_ID FROM ORDRE_LUMORA_BETALING WHERE OLB_OR_ID = ?", {paid}).size(),
            2);
        QTRY_COMPARE_WITH_TIMEOUT(registeredPayments(backOffice_, int(paid)),
                                  (QStringList{"801 receipt 200", "802 receipt 200"}), HangGuardMs);
    }

    // Message 8C01 from a back-office page: one question, the wait closes on the first poll that finds the
    // order, and the order is paid in a sale of its own and registered with the back office.
    void aNewShopInShopOrderIsPaidInASale()
    {
        QVERIFY(backOffice_.holdProductOrders({heldOrder(0, 4711, 3, 100)}));
        QVERIFY(backOffice_.setReply(QJsonObject{{"route", "ProductOrder/GetRelatedOrders"},
                                                 {"body", QStringLiteral("{\"orderRelations\":[]}")}}));
        // The customer is taken from the same order, so a lookup in the customer register agrees
        // with what the order says.
        const QJsonObject customer = heldOrder(0, 4711, 3, 100).value("customer").toObject();
        QVERIFY(backOffice_.setReply(QJsonObject{
            {"route", "Customer/Query"},
            {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"customers", QJsonArray{customer}}})
                                           .toJson(QJsonDocument::Compact))}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.prompter.expectQuestion(QStringLiteral("Ønsker du å registrere ny betaling på ordre 4711"),
                                     true);
        bool waited = false;
        // Nothing is clicked here: the handler notes the title and lets the dialog close by itself
        // when a poll finds the order. If the dialog never appears, waited stays false and the
        // check below fails.
        whenModal<TfrmShopInShopPrepareDlg>([&waited](TfrmShopInShopPrepareDlg* wait) {
            waited = wait->windowTitle() == QLatin1String("Betaling av kundeordre");
            QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), HangGuardMs);
        });
        // The message is handled when the event loop runs, so the question and the dialog's
        // handler are set up before it and the sale is waited for after it. On a timeout the
        // prompter's problems are printed as the explanation.
        ShopInShopOrderReceiver::Post(till.window.get(), 4711);
        QTRY_VERIFY2_WITH_TIMEOUT(till.openSale(), qPrintable(till.prompter.problems()), HangGuardMs);
        QVERIFY(waited);
        QPointer<TfrmOrdre> sale = till.openSale();
        // The sales window can be visible before its line is in, hence another wait. The order's
        // 300,00 less the 100,00 paid ahead gives the 200,00 charged.
        QTRY_COMPARE_WITH_TIMEOUT(sale->screen().ordre().memOrdrelinje.recordCount(), 1, HangGuardMs);
        QCOMPARE(sale->screen().ordre().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")),
                 Money::fromUnits(200));
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        till.payInCash(*sale, QStringLiteral("200"));
        QCOMPARE(till.prompter.problems(), QString());
        const int receipt =
            till.database.connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toInt();
        QTRY_COMPARE_WITH_TIMEOUT(registeredPayments(backOffice_, receipt), QStringList{"4711 receipt 200"},
                                  HangGuardMs);
    }

    // "Kundebest." and "Ny kundebestilling": the sale becomes a new back-office order, an offer named after
    // the receipt while it is open; paid, the offer becomes an order and its payment is registered once,
    // also when the back office was down as the sale completed.
    void aNewCustomerOrderIsTakenAndPaidInASale_data()
    {
        // Both rows sell for 100,00. With 150 handed over, 100 must still be what is registered on
        // the order, as the rest goes back as change. The other row pays the exact amount and puts
        // an outage at the moment of completion.
        QTest::addColumn<bool>("downAtCompletion");
        QTest::addColumn<QString>("given"); // the cash the customer hands over for the 100,00
        QTest::newRow("the back office answers, 50,00 back") << false << "150";
        QTest::newRow("the back office down as the sale completes") << true << "100";
    }
    void aNewCustomerOrderIsTakenAndPaidInASale()
    {
        QFETCH(bool, downAtCompletion);
        QFETCH(QString, given);
        QVERIFY(backOffice_.holdProductOrders({}));
        OrdersTill till(backOffice_, nullptr, true);
        // Cash handed over beyond the amount comes back as change.
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("General"), QStringLiteral("AutoAddCashChange"), QStringLiteral("1"));
        db::Connection& c = till.database.connection();
        c.exec("UPDATE INNSTILLINGER SET IN_VU_ID = NULL");
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (1042, 'OLA NORDMANN')");
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        whenModal<TfrmKundebestillingDlg>([](TfrmKundebestillingDlg* chooser) { chooser->btnNy->click(); });
        till.window->findChild<QAction*>(QStringLiteral("actiLumoraInternetOrderPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(till.openSale(), HangGuardMs);
        QPointer<TfrmOrdre> sale = till.openSale();
        Ordre& receipt = sale->screen().ordre();
        QVERIFY(receipt.LumoraInternetOrderPaymentMode);
        QVERIFY(!receipt.LumoraInternetOrderPaymentOnly);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("4001"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(receipt.memOrdrelinje.recordCount(), 1);
        // The customer and the delivery by post, as the customer choice of the sale leaves them.
        receipt.memOrdre.edit();
        receipt.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), 1042);
        receipt.memOrdre.post();
        // The delivery table may still be closed at this point, and it has to be active before a
        // row can be appended.
        db::MemTable& delivery = receipt.tables.memLevering;
        if (!delivery.active())
            delivery.open();
        delivery.append();
        delivery.setValue(QStringLiteral("Lb_Id"), QStringLiteral("PO"));
        delivery.setValue(QStringLiteral("Navn"), QStringLiteral("Ola Nordmann"));
        delivery.post();
        // Copied now, since receipt is a reference into the sales window, which need not outlast
        // the payment. The order created in the back office is checked against this number.
        const qint64 numbered = receipt.memOrdre.asInteger(QStringLiteral("Or_Id"));

        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        // Stays at -1 if the payment window never opens, which could not be told from a real
        // status if it began at 0.
        int statusWhileOpen = -1;
        whenModal<TfrmBetalingWindow>([&](TfrmBetalingWindow* payment) {
            // The order already exists in the back office while the payment window is open, with
            // status 64. It turns to 0 when the payment has been registered, as checked near the
            // end.
            statusWhileOpen = backOffice_.productOrders().first().toObject().value("statusId").toInt();
            QTest::keyClicks(payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount")), given);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            // The outage has to begin between the enabled button and the click: the order is then
            // created normally, and only what follows the completion meets a back office that
            // refuses.
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            if (downAtCompletion)
                QVERIFY(backOffice_.refuse());
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(statusWhileOpen, 64);
        const int paid = c.query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toInt();
        // 60001 is the number the peer gave the order created in this sale. The link is stored in
        // the till's own database, so it is there also when the back office is down.
        QCOMPARE(c.query("SELECT OLB_LUMORA_OR_ID FROM ORDRE_LUMORA_BETALING WHERE OLB_OR_ID = ?", {paid})
                     .value(0, 0)
                     .toInt(),
                 60001);

        QJsonObject created;
        for (const QJsonValue& request : backOffice_.requests())
            if (request.toObject().value("path").toString().endsWith("ProductOrder/CreateFromPOS"))
                created =
                    QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        QCOMPARE(created.value("shopReference").toString(),
                 QStringLiteral("Salgskvittering nr. %1, avd. 12, kasse 3").arg(numbered));
        QCOMPARE(created.value("statusId").toInt(), 64);
        QCOMPARE(created.value("currencyId").toString(), QStringLiteral("NOK"));
        QCOMPARE(created.value("currencyRate").toDouble(), 1.0);
        QCOMPARE(created.value("employeeId").toString(), QStringLiteral("12"));
        QCOMPARE(created.value("customerId").toInt(), 1042);

        // During the outage no payment has arrived and the order is still an offer. accept() ends
        // the outage, and from there the same waits hold for both rows, the worker sending what
        // was left behind.
        if (downAtCompletion) {
            QVERIFY(registeredPayments(backOffice_, paid).isEmpty());
            QCOMPARE(backOffice_.productOrders().first().toObject().value("statusId").toInt(), 64);
            QVERIFY(backOffice_.accept());
        }
        QTRY_COMPARE_WITH_TIMEOUT(registeredPayments(backOffice_, paid), QStringList{"60001 receipt 100"},
                                  HangGuardMs);
        QCOMPARE(backOffice_.productOrders().first().toObject().value("statusId").toInt(), 0);
        // The reference is the receipt number, a slash and the order number, so this counts the
        // operations of this one payment. One of them, and no more, must reach LOP_STATUS 2.
        QTRY_COMPARE_WITH_TIMEOUT(
            c.query("SELECT COUNT(*) FROM LUMORA_OPERASJON WHERE LOP_TYPE = 'ProductOrder/AddPosPayment' AND "
                    "LOP_REFERANSE = ? AND LOP_STATUS = 2",
                    {QStringLiteral("%1/60001").arg(paid)})
                .value(0, 0)
                .toInt(),
            1, HangGuardMs);
        // The worker passes every second; a confirmed payment is never sent again.
        QTest::qWait(2500);
        // 2500 ms has room for two passes of the worker, and a repeated sending would show up as a
        // second entry in the list.
        QCOMPARE(registeredPayments(backOffice_, paid), QStringList{"60001 receipt 100"});
    }

    // "Mer info..." shows the change history kept in the order's data.
    // "Endre best." edits the customer order in its editor, the clerk logging in for it; the order goes back
    // to the back office with the clerk's change entry, and the new balance is paid in a sale, on the order
    // saved also when the clerk chose another one in the editor.
    void editingACustomerOrderSavesItAndPaysTheNewBalance_data()
    {
        QTest::addColumn<int>("edited");
        QTest::newRow("the order focused") << 4711;
        QTest::newRow("another order chosen in the editor") << 4712;
    }
    void editingACustomerOrderSavesItAndPaysTheNewBalance()
    {
        QFETCH(int, edited);
        // Both orders are paid in full, so the balance starts at 0,00 and what is owed later comes
        // from the added item alone.
        QVERIFY(backOffice_.holdProductOrders(QJsonArray{paidCustomerOrder(4711), paidCustomerOrder(4712)}));
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrderHistory/Query"}, {"body", fixtureText("History.json")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0});
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        QStringList shown;
        whenModal<TfrmKundebestilling>([&](TfrmKundebestilling* editor) {
            // edScan takes an order number after btnFinnOrdre has been clicked, and an item number
            // otherwise. The list behind the editor still has 4711 focused, so this row shows that
            // the payment follows the order edited and not the one focused.
            if (edited != 4711) {
                editor->btnFinnOrdre->click();
                QTest::keyClicks(editor->edScan, QString::number(edited));
                QTest::keyClick(editor->edScan, Qt::Key_Return);
            }
            // The balance is read before and after the scan, 0,00 and then 100,00, since the
            // editor's fields cannot be relied on once it has closed.
            shown << editor->lblOrdrenr->text() << editor->lblKunde->text() << editor->edSaldo->text();
            QTest::keyClicks(editor->edScan, QStringLiteral("4002"));
            QTest::keyClick(editor->edScan, Qt::Key_Return);
            shown << editor->edSaldo->text();
            // The three questions are expected in this order. The second one names the new
            // balance, so a wrong amount is already reported as a problem by the prompter.
            till.prompter.expectQuestion(QStringLiteral("Vil du lagre endringene i kundeordren?"), true)
                .expectQuestion(QStringLiteral("Saldo på ordren er nå 100,00. Vil du fortsette?"), true)
                .expectQuestion(QStringLiteral("Vil du betale/tilbakebetale for å justere saldo?"), true);
            editor->OKBtn->click();
        });
        QString proposed;
        // This dialog follows the yes to the last question. The proposed amount is accepted
        // unchanged, so the price on the sale's line below comes straight from it.
        whenModal<TfrmOrdreBetalingDlg>([&](TfrmOrdreBetalingDlg* amount) {
            proposed = amount->meBelop->text();
            amount->OKBtn->click();
        });
        OrdersTill::press(*list, "btnEndreBest");
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(shown, (QStringList{QString::number(edited), "Kari Nordmann", "0,00", "100,00"}));
        QCOMPARE(proposed, QStringLiteral("100,00"));

        QJsonObject saved;
        for (const QJsonValue& request : backOffice_.requests())
            if (request.toObject().value("path").toString().endsWith("ProductOrder/UpdateFromPOS"))
                saved =
                    QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        const QJsonArray lines = saved.value("orderLines").toArray();
        // The line the order had is still first, and the scanned item comes after it; an update
        // that sent only the new item would fail here.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).toObject().value("itemId").toString(), QStringLiteral("4002"));
        const QJsonArray changes =
            saved.value("data").toObject().value("LumoraPosSiSHistory").toObject().value("Changes").toArray();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().toObject().value("EmployeeId").toString(), QStringLiteral("12"));
        // The change text is laid out in columns with spaces, so the widths of the columns are
        // compared along with the words.
        QVERIFY(changes.first().toObject().value("Change").toString().contains(
            QStringLiteral("Ny:       4002            Paraply                     1,00      100,00")));

        QTRY_VERIFY_WITH_TIMEOUT(till.openLists().isEmpty(), HangGuardMs);
        TfrmOrdre* sale = till.openSale();
        QVERIFY(sale);
        Ordre& receipt = sale->screen().ordre();
        QCOMPARE(receipt.memOrdre.asInteger(QStringLiteral("Or_Lumora_Or_Id")), edited);
        db::MemTable& receiptLines = receipt.memOrdrelinje;
        QCOMPARE(receiptLines.recordCount(), 1);
        receiptLines.first();
        QCOMPARE(receiptLines.asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(100));
        QCOMPARE(receiptLines.asString(QStringLiteral("Ol_Navn")),
                 QStringLiteral("Bet. ordre %1").arg(edited));
    }

    void theChangeHistoryOfAnOrderIsShown()
    {
        QJsonObject reply = QJsonDocument::fromJson(ordersOfOneCustomer(801).toUtf8()).object();
        QJsonArray orders = reply.value("orders").toArray();
        QJsonObject first = orders.at(0).toObject();
        // The entry lies under data, LumoraPosSiSHistory and Changes, the same place where an
        // edited order carries its own entry. Its text ends in CR LF, which the plain text widget
        // gives back as a single line feed in the comparison below.
        first.insert("data",
                     QJsonObject{{"LumoraPosSiSHistory",
                                  QJsonObject{{"Changes",
                                               QJsonArray{QJsonObject{{"Time", "04.03.2026 09:15:00"},
                                                                      {"EmployeeId", "12"},
                                                                      {"Change", "Ny:       4001\r\n"}}}}}}});
        orders.replace(0, first);
        reply.insert("orders", orders);
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrder/Query"},
                        {"body", QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact))}}));
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrderHistory/Query"}, {"body", fixtureText("History.json")}}));
        OrdersTill till(backOffice_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0});
        QString shown;
        // The chooser leads on to the history dialog, so both handlers are set up before
        // btnMerInfo is pressed. The history's text is copied before its OKBtn is clicked.
        whenModal<TfrmLumoraOrdreMerInfoDlg>([](TfrmLumoraOrdreMerInfoDlg* chooser) {
            chooser->findChild<QPushButton*>(QStringLiteral("btnHistorikk"))->click();
        });
        whenModal<TfrmKundeBestillingInfoDlg>([&](TfrmKundeBestillingInfoDlg* history) {
            shown = history->memHistory->toPlainText();
            history->OKBtn->click();
        });
        list->findChild<QPushButton*>(QStringLiteral("btnNesteMeny"))->click();
        OrdersTill::press(*list, "btnMerInfo");
        QCOMPARE(till.prompter.problems(), QString());
        // Time and EmployeeId of the entry make up the heading, and the text of the change follows
        // on the next line.
        QCOMPARE(shown, QStringLiteral("Endret 04.03.2026 09:15:00 av 12\nNy:       4001\n"));
    }

    // "Se tidslinje..." is offered only while the till has the back office's web pages, and opens the focused
    // order's timeline there.
    void theTimelineOfAnOrderOpensItsBackOfficePage_data()
    {
        QTest::addColumn<bool>("withPages");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("with the back office's pages")
            << true
            << QStringList{QStringLiteral(
                   "http://kontor.example/auth/redirect?returnUrl=productorder/801/timeline/&authToken=")};
        QTest::newRow("without them") << false << QStringList{};
    }
    void theTimelineOfAnOrderOpensItsBackOfficePage()
    {
        QFETCH(bool, withPages);
        QFETCH(QStringList, opened);
        QVERIFY(backOffice_.setReply(
            QJsonObject{{"route", "ProductOrder/Query"}, {"body", ordersOfOneCustomer(801)}}));
        // Declared before the till and so destroyed after it, because the engine inside the till
        // holds a reference to this list.
        QStringList pages;
        OrdersTill till(backOffice_, withPages ? std::make_unique<PageKeepingEngine>(pages) : nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        till.pressOrders();
        TfrmLumoraOrdreAPI* list = till.openLists().first();
        OrdersTill::check(*list, {0});
        bool offered = false;
        whenModal<TfrmLumoraOrdreMerInfoDlg>([&offered](TfrmLumoraOrdreMerInfoDlg* chooser) {
            // One of the two buttons has to be clicked, or the modal chooser would stay open.
            // Where the timeline is not offered the chooser is cancelled, and the list of pages
            // must then be empty.
            offered = chooser->btnTidslinje->isEnabled();
            (offered ? chooser->btnTidslinje : chooser->CancelBtn)->click();
        });
        list->findChild<QPushButton*>(QStringLiteral("btnNesteMeny"))->click();
        OrdersTill::press(*list, "btnMerInfo");
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(offered, withPages);
        QCOMPARE(pages, opened);
    }
};

LUMORA_TEST_MAIN(TestDbOrdersProgram)
#include "tst_db_ordersprogram.moc"
