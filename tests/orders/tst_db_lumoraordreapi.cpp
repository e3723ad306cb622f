/*
 * Puts replies on a local peer, opens the order list's window through real API clients, clicks its
 * buttons and checks what is left behind: the window's tables, the requests the peer recorded, the
 * dialogs shown and the pages printed. The peer, database, clients and SMS object are built once
 * in initTestCase and shared by the tests, while init clears the recorded state before each data
 * row. Replies have to be set before the window opens, because opening already loads a list, and
 * expected dialogs before the click that brings them up. The test that opens a window also deletes
 * it.
 */
#include "customers/NySMSDlg.h"
#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "orders/LumoraOrdreAPI.h"
#include "orders/ShopCurrencyUnits.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "peers/notify/NotifyPeer.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// A file that does not open and one that holds no JSON object both give an empty object, without a
// message of their own.
QJsonObject orderFixture(const QString& name)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The fixture with one key of one order set (a null value: set to null; none: removed).
QJsonObject withOrderKey(QJsonObject reply, int orderId, const QString& key,
                         const std::optional<QJsonValue>& value)
{
    QJsonArray orders = reply.value("orders").toArray();
    for (int i = 0; i < orders.size(); ++i) {
        QJsonObject order = orders.at(i).toObject();
        // An order without an id counts as id 0 here and so does not match the ids the tests ask
        // for.
        if (order.value("id").toInt() != orderId)
            continue;
        if (value)
            order.insert(key, *value);
        else
            order.remove(key);
        // Values taken out of a QJsonArray or QJsonObject are copies. The changed order has to go
        // back into the array, and the array into the reply, or the change is lost.
        orders.replace(i, order);
    }
    reply.insert("orders", orders);
    return reply;
}

// Order 901 as the list's rules see it: not effected (status 1), nothing delivered, the sub-type given, with
// the amount paid and the customer's e-mail address.
QJsonObject orderToNotify(int typeExId, double paid, const QString& email)
{
    QJsonObject order = orderFixture("InvoiceOrder.json").value("orders").toArray().first().toObject();
    order.insert("statusId", 1);
    order.insert("typeExId", typeExId);
    QJsonArray lines = order.value("orderLines").toArray();
    for (int i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        // Set on every line, since a single delivered line would make the order count as partly
        // handed out.
        line.insert("deliverCount", 0.0);
        lines.replace(i, line);
    }
    order.insert("orderLines", lines);
    // A missing address travels as JSON null with the key still present, not as an empty string.
    order.insert("contactEmail", email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(email));
    QJsonArray payments = order.value("payments").toArray();
    QJsonObject payment = payments.at(0).toObject();
    payment.insert("amount", paid);
    // Only the first payment gets the amount. Any further payment in the fixture would still count
    // towards what is paid.
    payments.replace(0, payment);
    order.insert("payments", payments);
    return order;
}

// The ids keep the order of the window's table, so comparing the result checks both which orders
// are listed and their sequence.
QStringList orderIds(const TfrmLumoraOrdreAPI& window)
{
    QStringList ids;
    for (const ListedOrder& order : window.tables().orders)
        ids << QString::number(order.Or_Id);
    return ids;
}

} // namespace

// The order list's window offscreen against the stand-in back office: what each list type shows of the
// back office's replies, the refusals of a reply that cannot be read, and the hand-out button's rule.
class TestDbLumoraOrdreAPI : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    std::unique_ptr<IniDocument> ini_;
    // The handed-out orders' age is counted from this date, so the rows with 31 and 32 days depend
    // on it: 31 days before 5 March 2026 is 2 February, 32 days is 1 February.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    ScriptedPrompter prompter_;
    std::unique_ptr<TapiProductOrderClient> orders_;
    std::unique_ptr<TapiProductOrderHistoryClient> history_;
    std::unique_ptr<TapiProductOrderDeliveryClient> deliveries_;
    std::unique_ptr<ShopCurrencyUnits> units_;
    // Counts the calls of the window's callback for functions that are not available. Tests expect
    // 0 to show that a click reached a real action.
    int unavailable_ = 0;
    // One entry per print job with its lines joined, so the size counts jobs and a search covers a
    // job's whole text.
    QStringList printed_;
    NotifyPeer notify_;
    std::unique_ptr<TLumoraSMS> sms_;

    void answer(const QString& route, const QJsonObject& body)
    {
        // QVERIFY returns from this helper only. A reply the peer turns down marks the test as
        // failed, but the calling test runs on.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", route}, {"status", 200}, {"body", QString::fromUtf8(QJsonDocument(body).toJson())}}));
    }
    // Repeated requests are kept, which lets tests count reloads. The recorded paths start with a
    // slash, unlike the routes given to answer: "ProductOrder/Query" is set, "/ProductOrder/Query"
    // is asked.
    QStringList routesAsked()
    {
        QStringList paths;
        for (const QJsonValue& request : peer_.requests())
            paths.append(request.toObject().value("path").toString());
        return paths;
    }
    // Gives the first request to the path, or an empty object when there was none. Tests use
    // isEmpty on the result to tell whether a call was made at all.
    QJsonObject requestTo(const QString& path)
    {
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == path)
                return request.toObject();
        return {};
    }
    // For replies whose body is not built as an object, such as the bare true or false the event
    // routes answer with.
    void answerRaw(const QString& route, const QString& body)
    {
        QVERIFY(peer_.setReply(QJsonObject{{"route", route}, {"status", 200}, {"body", body}}));
    }
    // The list of type 0 holding only the order, focused and checked, on its second panel.
    QPointer<TfrmLumoraOrdreAPI> openWith(const QJsonObject& order,
                                          const QByteArray& iniText = "[General]\r\n")
    {
        // QVERIFY expands to a plain return, which a function returning a QPointer cannot contain;
        // the lambda gives it a void function to return from.
        [&] { QVERIFY(peer_.holdProductOrders(QJsonArray{order})); }();
        answer("ProductOrderHistory/Query", QJsonObject{{"history", QJsonArray()}});
        QPointer<TfrmLumoraOrdreAPI> window = open(0, iniText);
        // Needs the order to be listed: with no row in the grid, item gives null.
        window->grdOrdre->item(0, 0)->setCheckState(Qt::Checked);
        return window;
    }
    void press(TfrmLumoraOrdreAPI& window, const char* name)
    {
        auto* pressed = window.findChild<QPushButton*>(name);
        // A hidden button is taken to be on the other panel, and the menu button is clicked once
        // to bring it forward.
        if (!pressed->isVisible())
            QTest::mouseClick(window.findChild<QPushButton*>("btnNesteMeny"), Qt::LeftButton);
        // A disabled button would swallow the click, and the test would then fail later on a
        // missing request or dialog instead of here.
        QVERIFY(pressed->isEnabled());
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // The peer records a body as text, so it is parsed here. Like requestTo it takes the first
    // match; no request and a body that is not a JSON object both give an empty object.
    QJsonObject bodyOf(const QString& path)
    {
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == path)
                return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return {};
    }
    // The list opened for Kari, the list type then chosen as the clerk clicks it.
    QPointer<TfrmLumoraOrdreAPI> open(int type, const QByteArray& iniText = "[General]\r\n")
    {
        // Held in a member so the document outlives this call together with the window that is
        // returned. The next open replaces it.
        ini_ = std::make_unique<IniDocument>(IniDocument::fromBytes(iniText));
        LumoraOrdreAPIParts parts{*orders_,
                                  *history_,
                                  *ini_,
                                  clock_,
                                  prompter_,
                                  QStringLiteral("12"),
                                  QStringLiteral("3"),
                                  [] { return TNullable<int>(5014); },
                                  [] {
                                      auto settings = std::make_shared<TapiLumoraSettingsDto>();
                                      settings->TransitInternalCustomerId = 5099;
                                      return settings;
                                  },
                                  [this](const QString& currencyId) { return units_->UnitOf(currencyId); },
                                  [](int, const QString&, QString& id, QString& name) {
                                      // Answers as Kari with id 7 whatever is passed in. The tests
                                      // look for this id as departmentEmployeeId in the SMS and
                                      // delivery requests.
                                      id = QStringLiteral("7");
                                      name = QStringLiteral("Kari");
                                      return true;
                                  },
                                  [this] { ++unavailable_; },
                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                  OrderSlipParts{},
                                  [this](const PrintJob& job) { printed_.append(job.lines().join('\n')); }};
        // Looked up when the window asks for it, not when the parts are built.
        parts.lumoraSMS = [this]() -> TLumoraSMS& { return *sms_; };
        // A plain pointer: the client stays owned by this class and has to outlive the window.
        parts.deliveries = deliveries_.get();
        // The list opens on its first type; none of those orders is looked at here.
        if (type != 0)
            answer("ProductOrder/Query", QJsonObject{{"orders", QJsonArray()}});
        // The caller deletes the window. QPointer turns null if the window goes away earlier, and
        // deleting null does nothing, so the closing delete holds in both cases.
        QPointer<TfrmLumoraOrdreAPI> window = new TfrmLumoraOrdreAPI(std::move(parts));
        // The window is still open when Execute returns, which is what lets the tests click on
        // after it.
        window->Execute(QStringLiteral("7"), nullptr);
        // The button's id in the group equals the list type. Type 0 is what the window opens on,
        // so it needs no click.
        if (type != 0)
            QTest::mouseClick(window->rgTypeOrdre->button(type), Qt::LeftButton);
        return window;
    }
    void answerCustomerOrders(const QJsonObject& reply)
    {
        // The window asks for the history of the orders it has just received, so the two replies
        // go together.
        answer("ProductOrder/CustomerOrderQuery", reply);
        answer("ProductOrderHistory/Query", orderFixture("History.json"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The clients below sign in with the same user name and password that the peer is started
        // with.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        database_->connection().exec("INSERT INTO VALUTA (VU_ID, VU_NAVN, VU_KURS, VU_ENHET) VALUES ('DKK', "
                                     "'Danske kroner', 150, 100)");
        TapiClientSettings api;
        // The address is taken once the peer runs; the three order clients and the SMS object then
        // share these settings.
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        orders_ = std::make_unique<TapiProductOrderClient>(api);
        history_ = std::make_unique<TapiProductOrderHistoryClient>(api);
        deliveries_ = std::make_unique<TapiProductOrderDeliveryClient>(api);
        units_ = std::make_unique<ShopCurrencyUnits>(database_->connection());
        sms_ = std::make_unique<TLumoraSMS>(api, QStringLiteral("12"), QStringLiteral("3"));
        QVERIFY(notify_.start());
    }
    // Qt Test runs this before each data row as well as before each test function. Without it the
    // invoice request of the row "settled, agreed" would still be recorded when "settled, not
    // agreed" checks that none was sent.
    void init()
    {
        QVERIFY(peer_.reset());
        // Assigned in place, which drops both the dialogs seen and any expectation an earlier row
        // left unmet, while the object the windows are given stays the same.
        prompter_ = ScriptedPrompter();
        unavailable_ = 0;
        printed_.clear();
        notify_.forget();
    }
    void cleanupTestCase() { database_.reset(); }

    // Customer orders: the price of a line without a currency price, the payments counted, the SMS times
    // in history order, and a handed-out order listed while it is younger than the days kept.
    void customerOrdersAreListedWithTheirStateAndHistory()
    {
        answerCustomerOrders(orderFixture("CustomerOrderQuery.json"));
        QPointer<TfrmLumoraOrdreAPI> window = open(2);
        // No dialog at all may appear during a normal load.
        QCOMPARE(prompter_.seen(), QStringList());
        QCOMPARE(orderIds(*window), QStringList({"701", "702"}));
        const ListedOrder& order = window->tables().orders.first();
        const QList<ListedOrderLine> lines = window->tables().linesOf(701);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).Ol_Pris, Money::fromUnits(125));
        QCOMPARE(lines.at(1).Ol_Linjesum, Money::fromUnits(180));
        QCOMPARE(order.OrdreSum, Money::fromUnits(430));
        QCOMPARE(order.Or_BetaltBelop, Money::fromUnits(20));
        // The balance is the order's sum less what is paid: 430 - 20 = 410.
        QCOMPARE(order.Saldo(), Money::fromUnits(410));
        QVERIFY(order.NoeErLevert);
        // Two messages share one text, separated by a comma, and the e-mail time is kept apart
        // from them.
        QCOMPARE(order.SMSSendt, QStringLiteral("01.03.26 10:05, 02.03.26 16:45"));
        QCOMPARE(order.MailSendt, QStringLiteral("02.03.26 09:00"));
        QCOMPARE(order.Ku_Navn, QStringLiteral("Kari Nordmann"));
        QCOMPARE(order.Or_AntKolli, 2);
        QCOMPARE(window->grdOrdre->item(0, 5)->text(), order.SMSSendt);
        // The decimal comma comes from the Norwegian locale that open hands to the window.
        QCOMPARE(window->grdLinjer->item(0, 5)->text(), QStringLiteral("125,00"));

        const QJsonObject asked = bodyOf("/ProductOrder/CustomerOrderQuery");
        QCOMPARE(asked.value("departmentNumber").toString(), QStringLiteral("12"));
        QCOMPARE(asked.value("cashpointNumber").toString(), QStringLiteral("3"));
        // The history is asked for all four orders of the reply, although 703 and 704 are not
        // listed afterwards.
        QCOMPARE(bodyOf("/ProductOrderHistory/Query").value("productOrderIds").toArray(),
                 QJsonArray({701, 702, 703, 704}));
        delete window.data();
    }

    // The days a handed-out customer order stays listed, counted from its date in the shop's time.
    void handedOutOrdersStayListedForTheDaysGiven_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("listed");
        // The first customer order test sets no number of days and lists the same two orders as
        // this row. Order 701 stays in each row that has customer orders switched on, so the days
        // do not apply to it, and 704 is in none.
        QTest::newRow("31 days: 31 days before today listed, 32 not")
            << QByteArray("[General]\r\nShowCustomerOrdersDays=31\r\n") << QStringList({"701", "702"});
        // One day more than the row above reaches back to 1 February and brings in 703.
        QTest::newRow("32 days") << QByteArray("[General]\r\nShowCustomerOrdersDays=32\r\n")
                                 << QStringList({"701", "702", "703"});
        QTest::newRow("0: none handed out")
            << QByteArray("[General]\r\nShowCustomerOrdersDays=0\r\n") << QStringList({"701"});
        // The peer still holds a full reply here, so the empty list comes from the setting and not
        // from a lack of orders.
        QTest::newRow("customer orders off")
            << QByteArray("[General]\r\nShowCustomerOrders=0\r\n") << QStringList();
    }
    void handedOutOrdersStayListedForTheDaysGiven()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, listed);
        answerCustomerOrders(orderFixture("CustomerOrderQuery.json"));
        QPointer<TfrmLumoraOrdreAPI> window = open(2, ini);
        QCOMPARE(orderIds(*window), listed);
        delete window.data();
    }

    // A reply the message layer refuses lists nothing and says why; the window can be used again.
    void aReplyThatCannotBeReadListsNothing_data()
    {
        // The column holds a QJsonValue, not a string, so that a JSON null can be put into the
        // reply as it is.
        QTest::addColumn<QJsonValue>("orderDate");
        QTest::newRow("date null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("date not ISO 8601") << QJsonValue("05.03.2026 10:00");
    }
    void aReplyThatCannotBeReadListsNothing()
    {
        QFETCH(QJsonValue, orderDate);
        answerCustomerOrders(
            withOrderKey(orderFixture("CustomerOrderQuery.json"), 702, "orderDate", orderDate));
        QPointer<TfrmLumoraOrdreAPI> window = open(2);
        // One message for the whole reply, not one for each order. Its wording is left open.
        QCOMPARE(prompter_.seen().size(), 1);
        QVERIFY2(!prompter_.seen().first().isEmpty(), "the request's error is shown");
        // Only 702 has a bad date, yet 701 is missing too: the reply is refused as a whole. A
        // missing currency, in the next test, is found order by order instead.
        QVERIFY(window->tables().orders.isEmpty());
        QCOMPARE(window->grdOrdre->rowCount(), 0);
        QVERIFY(window->isEnabled());
        // With no orders read there is nothing to ask the history for.
        QVERIFY(!routesAsked().contains("/ProductOrderHistory/Query"));
        delete window.data();
    }

    // An order without its currency ends the load where it stands: the orders before it stay listed.
    void anOrderWithoutCurrencyEndsTheLoad()
    {
        answerCustomerOrders(
            withOrderKey(orderFixture("CustomerOrderQuery.json"), 703, "currencyId", std::nullopt));
        QPointer<TfrmLumoraOrdreAPI> window = open(2);
        // Reading the absent currency throws, and the text of that error is what the clerk sees.
        QCOMPARE(prompter_.seen(),
                 QStringList{QStringLiteral("Invalid operation, TNullable type has no value")});
        // An undisturbed load lists 701 and 702 as well, so it is the message above that shows the
        // load stopped at 703.
        QCOMPARE(orderIds(*window), QStringList({"701", "702"}));
        QVERIFY(window->isEnabled());
        delete window.data();
    }

    // A click-and-collect order owing a whole unit or more is collected into a sale; less is handed out.
    // The collection needs the payment product for what was paid ahead; the hand-out of web orders is not in
    // the till yet and says so.
    void theHandOutButtonFollowsTheBalance()
    {
        answer("ProductOrder/ClickAndCollectOrderQuery", orderFixture("ClickAndCollectOrderQuery.json"));
        answer("ProductOrderHistory/Query", orderFixture("History.json"));
        QPointer<TfrmLumoraOrdreAPI> window = open(1);
        QCOMPARE(orderIds(*window), QStringList({"801", "802"}));
        QVERIFY(window->tables().orders.first().ErPlukket);
        window->grdOrdre->item(0, 0)->setCheckState(Qt::Checked);
        // The text follows the checked order: 801 owes enough to be collected into a sale, 802
        // further down does not.
        QCOMPARE(window->btnUtlevering->text(), QStringLiteral("Hent"));
        QVERIFY(window->btnUtlevering->isEnabled());
        QVERIFY(window->findChild<QPushButton*>("btnKlarForHent")->isEnabled());
        // Set before the click, because the dialog comes up and is answered while the click is
        // being handled.
        prompter_.expectMessage(QStringLiteral(
            "Denne funksjonen kan ikke brukes, fordi det ikke er definert varenummer for betaling"));
        QTest::mouseClick(window->btnUtlevering, Qt::LeftButton);
        QCOMPARE(prompter_.problems(), QString());
        QCOMPARE(unavailable_, 0);

        // 801 is unchecked before 802 is focused and checked, so that 802 alone decides the state
        // of the buttons.
        window->grdOrdre->item(0, 0)->setCheckState(Qt::Unchecked);
        window->grdOrdre->setCurrentCell(1, 1);
        window->grdOrdre->item(1, 0)->setCheckState(Qt::Checked);
        QCOMPARE(window->btnUtlevering->text(), QStringLiteral("Utlevering"));
        QVERIFY(window->btnUtlevering->isEnabled());
        QVERIFY(!window->findChild<QPushButton*>("btnKlarForHent")->isEnabled());
        const QJsonObject asked = bodyOf("/ProductOrder/ClickAndCollectOrderQuery");
        // The default of true makes a missing key fail: the request has to carry unPaidOnly as an
        // explicit false. For includeShippingPackages below, a missing key reads as false and
        // fails too.
        QCOMPARE(asked.value("unPaidOnly").toBool(true), false);
        QVERIFY(asked.value("includeShippingPackages").toBool());
        delete window.data();
    }

    // "Skriv faktura" of a settled order invoices it once the clerk agrees, then prints it; an unsettled
    // balance gives no right to invoice.
    void theInvoiceIsMadeAndPrintedFromTheList_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("invoiced");
        // The order comes to 800.00, so this payment leaves a balance of 0, while 799.50 in the
        // last row leaves 0.50 owed.
        QTest::newRow("settled, agreed") << 800.0 << true << QString() << true;
        QTest::newRow("settled, not agreed") << 800.0 << false << QString() << false;
        // The agreement has no effect in this row, since the refusal comes instead of the
        // question.
        QTest::newRow("0.50 owed") << 799.5 << true << "Du har ikke rettigheter til å utstede faktura"
                                   << false;
    }
    void theInvoiceIsMadeAndPrintedFromTheList()
    {
        QFETCH(double, paid);
        QFETCH(bool, agrees);
        QFETCH(QString, refusal);
        QFETCH(bool, invoiced);
        QJsonObject order = orderFixture("InvoiceOrder.json").value("orders").toArray().first().toObject();
        QJsonArray payments = order.value("payments").toArray();
        QJsonObject payment = payments.at(0).toObject();
        payment.insert("amount", paid);
        payments.replace(0, payment);
        order.insert("payments", payments);
        QVERIFY(peer_.holdProductOrders(QJsonArray{order}));
        answer("ProductOrderHistory/Query", QJsonObject{{"history", QJsonArray()}});
        // The setting goes with the invoice button; the other tests on list type 0 open without
        // it.
        QPointer<TfrmLumoraOrdreAPI> window = open(0, "[General]\r\nEnablePrintInvoice=1\r\n");
        QCOMPARE(orderIds(*window), QStringList{"901"});
        window->grdOrdre->item(0, 0)->setCheckState(Qt::Checked);
        QTest::mouseClick(window->findChild<QPushButton*>("btnNesteMeny"), Qt::LeftButton);
        // A settled order brings the question and an unsettled one the refusal. Only one of the
        // two dialogs is expected per row.
        if (refusal.isEmpty())
            prompter_.expectQuestion(QStringLiteral("Vil du fakturere ordren?"), agrees);
        else
            prompter_.expectMessage(refusal);
        QTest::mouseClick(window->findChild<QPushButton*>("btnSkrivFaktura"), Qt::LeftButton);
        QCOMPARE(prompter_.problems(), QString());
        // Declining has to stop both steps: no invoice request reaches the back office and nothing
        // is printed.
        QCOMPARE(routesAsked().contains("/ProductOrder/Invoice"), invoiced);
        QCOMPARE(printed_.size(), invoiced ? 1 : 0);
        if (invoiced) {
            QVERIFY(printed_.first().contains("KVITTERING"));
            QVERIFY(printed_.first().contains("Fakturanr...: 90901"));
        }
        delete window.data();
    }

    // "Kanseller": allowed below 1.00 paid only, cancelled with its history type, then the pick-up cancel
    // told; a refusal by the back office sends no event.
    void cancelTellsTheBackOfficeOnce_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<QString>("cancelReply");
        QTest::addColumn<QString>("message");
        // True when the cancel request was sent, not when it was accepted. In the row "refused" it
        // goes out, is answered with false, and only the event is held back.
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("eventSent");
        QTest::newRow("0.99 paid") << 0.99 << true << "true" << QString() << true << true;
        // At exactly 1.00 the limit already applies: the clerk gets the message without being
        // asked, and no request is sent.
        QTest::newRow("1.00 paid") << 1.0 << true << "true"
                                   << "Du kan ikke kansellere denne ordren" << false << false;
        QTest::newRow("not agreed") << 0.0 << false << "true" << QString() << false << false;
        QTest::newRow("refused") << 0.0 << true << "false"
                                 << "Klarte ikke å kansellere ordre 901 i Lumora." << true << false;
    }
    void cancelTellsTheBackOfficeOnce()
    {
        QFETCH(double, paid);
        QFETCH(bool, agrees);
        QFETCH(QString, cancelReply);
        QFETCH(QString, message);
        QFETCH(bool, cancelled);
        QFETCH(bool, eventSent);
        // Both routes answer with a bare JSON true or false. The event's reply is set in each row,
        // so a missing event is the window's decision and not a failed call.
        answerRaw("ProductOrder/CancelOrder", cancelReply);
        answerRaw("ProductOrder/TriggerOrderPickupCancelEvent", "true");
        QPointer<TfrmLumoraOrdreAPI> window = openWith(orderToNotify(9, paid, QString()));
        // The question is expected in every row except the one refused for its payment, where the
        // message takes its place.
        if (message != QStringLiteral("Du kan ikke kansellere denne ordren"))
            prompter_.expectQuestion(QStringLiteral("Vil du kansellere ordre 901"), agrees);
        if (!message.isEmpty())
            prompter_.expectMessage(message);
        press(*window, "btnKanseller");
        QCOMPARE(prompter_.problems(), QString());
        const QJsonObject cancel = requestTo("/ProductOrder/CancelOrder");
        // An empty object means the route was not called, so this compares "was sent" with the
        // row's expectation.
        QCOMPARE(!cancel.isEmpty(), cancelled);
        if (cancelled) {
            QCOMPARE(cancel.value("method").toString(), QStringLiteral("PUT"));
            // The cancel call carries its values in the query string, so they are read from there
            // and not from a body.
            const QUrlQuery query(cancel.value("query").toString());
            QCOMPARE(query.queryItemValue("productOrderId"), QStringLiteral("901"));
            QCOMPARE(query.queryItemValue("comment"), QStringLiteral("Kansellert"));
            QCOMPARE(query.queryItemValue("historytype"), QStringLiteral("KANSELLERT"));
        }
        const QJsonObject event = requestTo("/ProductOrder/TriggerOrderPickupCancelEvent");
        QCOMPARE(!event.isEmpty(), eventSent);
        if (eventSent)
            QCOMPARE(QUrlQuery(event.value("query").toString()).queryItemValue("productOrderId"),
                     QStringLiteral("901"));
        delete window.data();
    }

    // In "not agreed" a good reply is waiting but no request may go out. In "refused" the request
    // is sent and the answer false brings up the message.
    void readyForPickupTellsTheBackOffice_data()
    {
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("told") << true << "true" << QString();
        QTest::newRow("not agreed") << false << "true" << QString();
        QTest::newRow("refused") << true << "false"
                                 << "Klarte ikke å sende melding til Lumora om at ordren er klar for henting";
    }
    // A yes sends one POST with the order id in its query string. The agreement alone decides
    // whether the request goes out, so even the refused row finds it recorded.
    void readyForPickupTellsTheBackOffice()
    {
        QFETCH(bool, agrees);
        QFETCH(QString, reply);
        QFETCH(QString, message);
        answerRaw("ProductOrder/TriggerOrderReadyForPickupEvent", reply);
        QPointer<TfrmLumoraOrdreAPI> window = openWith(orderToNotify(8, 0, QString()));
        prompter_.expectQuestion(QStringLiteral("Er ordren klar for henting?"), agrees);
        if (!message.isEmpty())
            prompter_.expectMessage(message);
        press(*window, "btnKlarForHent");
        QCOMPARE(prompter_.problems(), QString());
        const QJsonObject told = requestTo("/ProductOrder/TriggerOrderReadyForPickupEvent");
        QCOMPARE(!told.isEmpty(), agrees);
        if (agrees) {
            QCOMPARE(told.value("method").toString(), QStringLiteral("POST"));
            QCOMPARE(QUrlQuery(told.value("query").toString()).queryItemValue("productOrderId"),
                     QStringLiteral("901"));
        }
        delete window.data();
    }

    // "Send e-post": the address called once with the order id in its hole; success is told only when the
    // address answered 2xx, and the order's history is read again either way.
    void theEmailAddressIsCalledForTheOrder_data()
    {
        // The HTTP status the called address answers with. It is built into the address itself: a
        // status of 500 is seen by the peer as "/500/epost?ordre=901".
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("message");
        QTest::newRow("answered 200") << 200 << true << "Fullført sending av Epost";
        QTest::newRow("answered 500")
            << 500 << true << "Kunne ikke sende E-post.\n(Adressen svarte med feil (HTTP-status 500))\n";
        QTest::newRow("no address set")
            << 200 << false
            << "For å bruke Epost funksjon må Epost url oppgis i EmailToCustomerUrl i WebBrowser i ini filen";
    }
    void theEmailAddressIsCalledForTheOrder()
    {
        QFETCH(int, status);
        QFETCH(bool, configured);
        QFETCH(QString, message);
        // The value has a space before and after it, and the recorded request has neither, so the
        // spaces must be trimmed before the call. The %d is replaced by the order's id, 901.
        const QByteArray ini =
            configured ? "[WebBrowser]\r\nEmailToCustomerUrl= " + notify_.baseUrl(status).toUtf8() +
                             "epost?ordre=%d \r\n"
                       : QByteArray("[General]\r\n");
        QPointer<TfrmLumoraOrdreAPI> window = openWith(orderToNotify(9, 0, "kari@example.no"), ini);
        // Opening the window has already read the history, so later reads are counted from here.
        const int historyReads = int(routesAsked().count("/ProductOrderHistory/Query"));
        // Asked even when no address is set: the missing setting is reported only after the clerk
        // has said yes.
        prompter_.expectQuestion(QStringLiteral("Vil du sende e-post og varsle at pakke er klar for henting"),
                                 true);
        prompter_.expectMessage(message);
        press(*window, "btnSendEpost");
        QCOMPARE(prompter_.problems(), QString());
        QCOMPARE(notify_.requests(),
                 configured ? QStringList{QStringLiteral("/%1/epost?ordre=901").arg(status)} : QStringList());
        // One more read after a 500 as after a 200, and none when there was no address to call.
        QCOMPARE(int(routesAsked().count("/ProductOrderHistory/Query")), historyReads + (configured ? 1 : 0));
        QVERIFY(window->isEnabled());
        delete window.data();
    }

    // The order and list type match those of the test above, and the address to call is set. The
    // customer's missing e-mail address is what keeps the button disabled.
    void anEmailIsNotSentToACustomerWithoutAnAddress()
    {
        QPointer<TfrmLumoraOrdreAPI> window = openWith(
            orderToNotify(9, 0, QString()),
            "[WebBrowser]\r\nEmailToCustomerUrl=" + notify_.baseUrl(200).toUtf8() + "epost?ordre=%d\r\n");
        // The button waits for an address; pressed all the same, nothing is called.
        QVERIFY(!window->findChild<QPushButton*>("btnSendEpost")->isEnabled());
        QVERIFY(notify_.requests().isEmpty());
        delete window.data();
    }

    // "Varsle kunde": the composer opens on the order's number; the message it sends reaches the back office
    // whole, with the clerk and the order, and the list is read again.
    void theCustomerIsToldBySms()
    {
        QPointer<TfrmLumoraOrdreAPI> window = openWith(orderToNotify(9, 0, QString()));
        // Counted after the opening load, so the check at the end sees only the reload that
        // follows the message.
        const int listReads = int(routesAsked().count("/ProductOrder/Query"));
        QString numberShown;
        // The composer loads its templates before it shows: it is filled in once it is on the screen.
        QTimer driver;
        driver.setInterval(20);
        // Ticks while the composer is open and does nothing until it is visible. The window is the
        // context object, so the connection ends with it.
        QObject::connect(&driver, &QTimer::timeout, window.data(), [&] {
            auto* composer = window->findChild<TfrmNySMSDlg*>();
            if (!composer || !composer->isVisible())
                return;
            // Stopped before the click, so that a further tick cannot fill in and send the
            // composer a second time.
            driver.stop();
            numberShown = composer->edTelefon->text();
            composer->meTekst->setPlainText(QStringLiteral("Åse & Co: ordren er klar"));
            QTest::mouseClick(composer->OKBtn, Qt::LeftButton);
        });
        // Has to run before the button is pressed: press comes back only when the composer is
        // done, and nothing after it could fill the composer in.
        driver.start();
        press(*window, "btnVarsleKunde");
        QCOMPARE(prompter_.problems(), QString());
        QVERIFY(numberShown.contains(QStringLiteral("90000000")));
        const QJsonObject sent = bodyOf("/Sms/SendSms");
        // The Å and the & show that the text arrives with its encoding intact and is not cut at a
        // character that has a meaning in a query string.
        QCOMPARE(sent.value("message").toString(), QStringLiteral("Åse & Co: ordren er klar"));
        QCOMPARE(sent.value("orderId").toInt(), 901);
        QCOMPARE(sent.value("departmentEmployeeId").toString(), QStringLiteral("7"));
        QCOMPARE(int(routesAsked().count("/ProductOrder/Query")), listReads + 1);
        QVERIFY(window->isEnabled());
        delete window.data();
    }

    // The hand-out of a paid click-and-collect order: the slip with the signature section and the one without
    // are printed before the clerk is asked whether they printed well; only a yes marks it delivered.
    void aWebOrderIsHandedOutAgainstItsSlips_data()
    {
        QTest::addColumn<int>("statusId");
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<bool>("printedWell");
        // The number of print jobs expected, counted whether or not the delivery goes through.
        QTest::addColumn<int>("slips");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("handed out") << 1 << true << true << 2 << QString() << true;
        // Both slips are already printed when the clerk answers no, so the count stays 2 while the
        // order is not marked delivered.
        QTest::newRow("slips not printed well")
            << 1 << true << false << 2 << "Utlevering er avbrutt" << false;
        QTest::newRow("not agreed") << 1 << false << false << 0 << QString() << false;
        // No question comes for a cancelled order, so agrees is false here only to keep the second
        // question from being expected.
        QTest::newRow("cancelled") << 124 << false << false << 0
                                   << "Du kan ikke utlevere denne ordren, fordi den er kansellert" << false;
    }
    void aWebOrderIsHandedOutAgainstItsSlips()
    {
        QFETCH(int, statusId);
        QFETCH(bool, agrees);
        QFETCH(bool, printedWell);
        QFETCH(int, slips);
        QFETCH(QString, message);
        QFETCH(bool, delivered);
        QJsonObject order = orderToNotify(8, 800, QString());
        // Replaces the status 1 that orderToNotify sets. For the row "cancelled" it becomes 124.
        order.insert("statusId", statusId);
        answerRaw("ProductOrderDelivery/SetDelivered", "{}");
        QPointer<TfrmLumoraOrdreAPI> window = openWith(order);
        // With 800 paid nothing is owed, so the button offers the hand-out and not the collection
        // into a sale.
        QCOMPARE(window->btnUtlevering->text(), QStringLiteral("Utlevering"));
        const int listReads = int(routesAsked().count("/ProductOrder/Query"));
        // The two questions come in sequence: the second is expected only where the first was
        // answered with yes.
        if (statusId < 124)
            prompter_.expectQuestion(QStringLiteral("Vil du utlevere ordren?"), agrees);
        if (agrees)
            prompter_.expectQuestion(QStringLiteral("Er utleveringsseddel utskrevet OK?"), printedWell);
        if (!message.isEmpty())
            prompter_.expectMessage(message);
        QVERIFY(window->btnUtlevering->isEnabled());
        QTest::mouseClick(window->btnUtlevering, Qt::LeftButton);
        QCOMPARE(prompter_.problems(), QString());
        QCOMPARE(printed_.size(), slips);
        const QJsonObject marked = bodyOf("/ProductOrderDelivery/SetDelivered");
        // The request may be recorded only after both answers were yes. A declined or cancelled
        // hand-out leaves this object empty.
        QCOMPARE(!marked.isEmpty(), delivered);
        if (delivered) {
            QCOMPARE(marked.value("productOrderId").toInt(), 901);
            QCOMPARE(marked.value("departmentEmployeeId").toString(), QStringLiteral("7"));
            // The list is loaded again exactly once after the delivery is marked.
            QCOMPARE(int(routesAsked().count("/ProductOrder/Query")), listReads + 1);
        }
        QCOMPARE(unavailable_, 0);
        delete window.data();
    }
};

LUMORA_TEST_MAIN(TestDbLumoraOrdreAPI)
#include "tst_db_lumoraordreapi.moc"
