/*
 * Checks how the sale window loads, pays and refuses orders held by a back office, with a local
 * peer answering the requests from JSON prepared by each test. A test first sets the replies, then
 * opens a sale window linked to the peer, resumes or builds an order and triggers payment. Some
 * tests change the replies between those steps to imitate an order that changes during the sale.
 * The outcome is read from the receipt, the booked payments, the database and the list of paths
 * the peer was asked for. Database and peer are shared by the whole class, so what one data row
 * saves is still in the database for the next.
 */
#include "backoffice/client/ApiWrapper.h"
#include "fiscal/SigningKey.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/window/SaleBackOfficeOrders.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The first entry of a reply fixture of the stand-in back office.
QJsonObject windowFixtureEntry(const QString& file, const QString& list)
{
    // A fixture that cannot be opened gives an empty object, and so does a missing or empty list,
    // because each step of the JSON chain falls back to an empty value. Callers then add their own
    // fields to that empty object.
    QFile fixture(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/") + file);
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(fixture.readAll()).object().value(list).toArray().first().toObject();
}

// Order 500 of customer 42 as the back office answers it: its status, total and what was confirmed paid.
QJsonObject windowApiOrder(int status, double total, double paid)
{
    QJsonObject order = windowFixtureEntry("ProductOrder/Query.json", "orders");
    order.insert("id", 500);
    order.insert("customerId", 42);
    order.insert("statusId", status);
    order.insert("orderCurrencyTotalOrderedIncDiscountIncVat", total);
    // The fixture's first payment serves as a template and the array is rebuilt with it alone, so
    // the confirmed sum is exactly the amount passed in, whatever other payments the fixture has.
    QJsonObject payment = order.value("payments").toArray().first().toObject();
    payment.insert("orderId", 500);
    payment.insert("confirmedAmount", paid);
    order.insert("payments", QJsonArray{payment});
    order.remove("contactPhone");
    return order;
}

} // namespace

class TestDbWindowBackOfficeOrders : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;

    db::Connection& connection() { return database_->connection(); }
    void answer(const QString& route, const QJsonObject& body)
    {
        // The body is carried as serialized text within the reply object, not as nested JSON.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", route}, {"status", 200}, {"body", QString::fromUtf8(QJsonDocument(body).toJson())}}));
    }
    // The order as the back office holds it now, without related orders.
    void backOfficeHolds(int status, double total, double paid)
    {
        // Tests call this again in the middle of a sale to change what the next query is told; the
        // total and the paid amount together decide what is still owed, as in 120 - 20 = 100.
        answer("ProductOrder/Query",
               QJsonObject{{"orders", QJsonArray{windowApiOrder(status, total, paid)}}});
        answer("ProductOrder/GetRelatedOrders", QJsonObject{{"orderRelations", QJsonArray{}}});
        QJsonObject customer = windowFixtureEntry("Customer/Query.json", "customers");
        // Has to equal the customerId that windowApiOrder puts in the order, so that the order's
        // customer is the one returned.
        customer.insert("id", 42);
        answer("Customer/Query", QJsonObject{{"customers", QJsonArray{customer}}});
    }
    SalesScreenLinks links() const
    {
        SalesScreenLinks l;
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        // User name and password must be the ones the peer was started with in initTestCase.
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        l.api = api;
        return l;
    }
    int savedPaymentLines()
    {
        // Counts over all orders in the shared database, so the number grows as tests save sales;
        // compare it with a count taken earlier, not with a fixed value.
        return connection().query("SELECT OL_ANTALL FROM ORDRELINJE WHERE OL_VA_ID = 'BETALING'").size();
    }
    QStringList pathsAsked()
    {
        // Callers join the paths and search for a route within the text, so a prefix in front of
        // the route does not matter.
        QStringList paths;
        for (const QJsonValue& request : peer_.requests())
            paths.append(request.toObject().value("path").toString());
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The peer has to run before links() is called, since the base address is read from it
        // there.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // BETALING is the product a back-office order is put on the receipt as, and the setting
        // below points to it. 8101 is an ordinary product for sales typed in at the till.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('BETALING', 'Betaling', 0, 0, 0), ('8101', 'Kopp', 100, 100, 25)");
        connection().exec("UPDATE INNSTILLINGER SET IN_BETALING_VA_ID = 'BETALING'");
    }
    // Qt Test runs this before each data row as well as each test. The rows depend on it: the
    // 100.50 row expects no UpdateFromPOS request although the row before it made one.
    void init() { QVERIFY(peer_.reset()); }
    void cleanupTestCase() { database_.reset(); }

    // An empty refusal means the order is expected to load. Statuses 4 and 63 are refused, while
    // their neighbours 3 and 64 are accepted.
    void aResumedOrderIsLoadedUnlessEffected_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("status 3") << 3 << "";
        QTest::newRow("status 4") << 4 << "Denne ordren er effektuert og kan ikke betales i kassen";
        QTest::newRow("status 63") << 63 << "Denne ordren er effektuert og kan ikke betales i kassen";
        QTest::newRow("status 64") << 64 << "";
    }
    void aResumedOrderIsLoadedUnlessEffected()
    {
        QFETCH(int, status);
        QFETCH(QString, refusal);
        backOfficeHolds(status, 120.0, 20.0);
        SaleWindowRig till(connection(), database_->folder(), "", links());
        QVERIFY(till.window->open());
        QString refused;
        // The exception is caught here so that its text can be compared. When nothing is thrown,
        // refused stays empty, which matches the rows that expect the order to load.
        try {
            till.screen().ResumeShopInShopOrder(500);
        } catch (const Exception& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        // Holds for both outcomes: a refused resume must not leave the window disabled.
        QVERIFY(till.window->isEnabled());
        QCOMPARE(till.lines().recordCount(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            QCOMPARE(till.lineValue(0, "Ol_Navn").toString(), QStringLiteral("Betaling for ordre 500"));
            // Only the unpaid part goes on the receipt: 120 ordered less 20 confirmed paid is 100.
            QCOMPARE(till.total(), Money::fromUnits(100));
            QVERIFY(till.action("actiPayment")->isEnabled());
        }
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aResumedOrderNeedsAnEmptyReceipt()
    {
        backOfficeHolds(3, 120.0, 0.0);
        SaleWindowRig till(connection(), database_->folder(), "", links());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8101"));
        QVERIFY_THROWS_EXCEPTION(Exception, till.screen().ResumeShopInShopOrder(500));
        // The one line left is the product typed before; the refused resume neither added to the
        // receipt nor cleared it.
        QCOMPARE(till.lines().recordCount(), 1);
        QVERIFY(till.window->isEnabled());
    }

    // The first row leaves 500.00 - 499.60 = 0.40 to pay, which counts as nothing. The other two
    // raise the total after loading: a difference of 0.49 is still accepted, and 0.50 is refused.
    void theOutstandingAmountIsCheckedAtPayment_data()
    {
        QTest::addColumn<double>("totalAtLoad");
        QTest::addColumn<double>("totalAtPayment");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("0.40 left") << 500.0 << 500.0 << 499.60 << "Det er ingenting å betale på denne ordren";
        QTest::newRow("100.00 against 100.49") << 100.0 << 100.49 << 0.0 << "";
        QTest::newRow("100.00 against 100.50")
            << 100.0 << 100.50 << 0.0
            << "Det er stor forskjell på ordrebeløp og det beløpet som skal betales";
    }
    void theOutstandingAmountIsCheckedAtPayment()
    {
        QFETCH(double, totalAtLoad);
        QFETCH(double, totalAtPayment);
        QFETCH(double, paid);
        QFETCH(QString, refusal);
        backOfficeHolds(3, totalAtLoad, paid);
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n", links());
        QVERIFY(till.window->open());
        till.screen().ResumeShopInShopOrder(500);
        // Changed after the resume, so the receipt keeps the amount from loading while the check
        // at payment sees the new one.
        backOfficeHolds(3, totalAtPayment, paid);
        // The message has to be announced before the action is triggered, because it appears while
        // the action runs.
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        till.action("actiPayment")->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        const QList<SaleOrderPayments::Payment>& booked =
            till.screen().backOfficeOrders().orderPayments().payments();
        const QStringList paths = pathsAsked();
        if (refusal.isEmpty()) {
            QCOMPARE(booked.size(), 1);
            QCOMPARE(booked.first().orderId, 500);
            // The accepted row books what the back office reports at payment, 100.49, and not the
            // 100.00 the order was loaded with.
            QCOMPARE(booked.first().amount, Money::fromDecimal(10049, 2));
            QVERIFY(paths.join(' ').contains(QStringLiteral("ProductOrder/UpdateFromPOS")));
            QCOMPARE(till.lines().recordCount(), 0);
        } else {
            QVERIFY(booked.isEmpty());
            QVERIFY(!paths.join(' ').contains(QStringLiteral("ProductOrder/UpdateFromPOS")));
            // Refused before the payment screen opened: no money taken, the receipt as it was.
            QVERIFY(till.screen().ordre().tables.memBetalingTransaksjon.isEmpty());
            // The order was loaded even when only 0.40 was left; it is the payment that is
            // refused, so its line is still there and payment can be tried again.
            QCOMPARE(till.lines().recordCount(), 1);
            QVERIFY(till.action("actiPayment")->isEnabled());
        }
    }

    // What the order owed when the payment began is booked, whatever the back office says after the money
    // was taken, so that the paid receipt is saved.
    void aPaidOrderIsSavedWhenTheBackOfficeChangedMeanwhile()
    {
        backOfficeHolds(3, 120.0, 20.0);
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n", links());
        QVERIFY(till.window->open());
        till.screen().ResumeShopInShopOrder(500);
        // Read before paying, because the receipt is emptied afterwards and the saved order has to
        // be found by this id.
        const qint64 orId = till.head().asInteger(QStringLiteral("Or_Id"));
        // The view is created after the amount has been checked, which makes this the place to
        // change the order during payment. 120.00 - 119.60 leaves 0.40, an amount that would have
        // been refused had it been reported before the check.
        till.paymentView = [this](TfrmBetaling& rules) {
            // Another till took the rest while this customer paid.
            backOfficeHolds(3, 120.0, 119.60);
            return std::make_unique<RigCashView>(rules);
        };

        till.action("actiPayment")->trigger();

        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(connection().query("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?", {orId}).size(), 1);
        const db::Rows paid = connection().query("SELECT BT_BELOP FROM BETALING WHERE BT_OR_ID = ?", {orId});
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::fromSqlValue(paid.value(0, 0)), Money::fromUnits(100));
        const QList<SaleOrderPayments::Payment>& booked =
            till.screen().backOfficeOrders().orderPayments().payments();
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked.first().orderId, 500);
        // Still the 100 owed when payment began, equal to the cash row in the database, and not
        // the 0.40 reported since.
        QCOMPARE(booked.first().amount, Money::fromUnits(100));
        QCOMPARE(till.lines().recordCount(), 0);
    }

    // The sale below has two pieces of 8101. A stock of 1 is therefore one short and 2 is exactly
    // enough, while 8102 is refused despite its stock of 5 because no line of the sale has that
    // product.
    void anInternetOrderNeedsTheStockOfItsLines_data()
    {
        QTest::addColumn<QString>("itemId"); // the product the back office reports the stock of
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one short")
            << "8101" << 1.0
            << "Kan ikke fortsette: Kan ikke fortsette, fordi det er ikke nok beholdning av varenummer 8101";
        QTest::newRow("a product on no line")
            << "8102" << 5.0
            << "Kan ikke fortsette: Kan ikke fortsette, fordi linje med varenummer 8102 ikke ble funnet";
        QTest::newRow("enough") << "8101" << 2.0 << "";
    }
    void anInternetOrderNeedsTheStockOfItsLines()
    {
        QFETCH(QString, itemId);
        QFETCH(double, stock);
        QFETCH(QString, refusal);
        const QJsonObject item{
            {"id", itemId}, {"name", "Kopp"}, {"availableInternetStock", stock}, {"dtoVersion", 0}};
        answer("Product/GetProductItems", QJsonObject{{"success", true}, {"productItems", QJsonArray{item}}});
        // The back office as the program knows it, with the till's own customer there.
        TapiWrapperSettings facadeSettings;
        facadeSettings.BaseUrl = peer_.baseUrl();
        // Department 12 and till 3 are the two halves of the user name 12_3 that the peer was
        // started with.
        facadeSettings.DepartmentNumber = QStringLiteral("12");
        facadeSettings.TillNumber = QStringLiteral("3");
        facadeSettings.ApiPassword = QStringLiteral("hemmelig");
        TapiWrapper facade(facadeSettings);
        // The facade does not have to be available right after construction, so the test waits for
        // it before opening the sale.
        QTRY_VERIFY_WITH_TIMEOUT(facade.Available(), HangGuardMs);
        SalesScreenLinks withFacade = links();
        // Only the address is handed over. The facade stays owned by this function and is declared
        // before the rig, so it is destroyed after it.
        withFacade.apiFacade = &facade;
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nLumoraInternetOrderStockControl=1\r\nUseSameOrderInstance=1\r\n"
                           "AutoNewOrder=1\r\nEnableChangeQty=3\r\n",
                           withFacade);
        QVERIFY(till.window->open());
        // A customer order of customer 1042 sent by post, which becomes a back-office order before the
        // payment.
        connection().exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) SELECT 1042, 'OLA NORDMANN' WHERE NOT EXISTS "
                          "(SELECT 1 FROM KUNDE WHERE KU_ID = 1042)");
        Ordre& sale = till.screen().ordre();
        sale.LumoraInternetOrderPaymentMode = true;
        sale.memOrdre.edit();
        sale.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), 1042);
        sale.memOrdre.post();
        db::MemTable& delivery = sale.tables.memLevering;
        // The delivery table has to be open before a row can be appended, and it may already be
        // open at this point.
        if (!delivery.active())
            delivery.open();
        delivery.append();
        delivery.setValue(QStringLiteral("Lb_Id"), QStringLiteral("PO"));
        delivery.post();
        till.type(QStringLiteral("8101"));
        // The answer is queued first because the action asks for the quantity while it runs; this
        // makes the line two pieces.
        till.dialogs.quantities.enqueue(Quantity::fromUnits(2));
        till.action("actiChangeQty")->trigger();
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        // Taken just before payment, so that lines saved by earlier tests and rows drop out of the
        // comparison at the end.
        const int paymentLinesBefore = savedPaymentLines();
        till.action("actiPayment")->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        // The stock is asked for in every row, refused or not, whereas the order is created in the
        // back office only when the stock check passes.
        QVERIFY(pathsAsked().join(' ').contains(QStringLiteral("Product/GetProductItems")));
        QCOMPARE(pathsAsked().join(' ').contains(QStringLiteral("ProductOrder/CreateFromPOS")),
                 refusal.isEmpty());
        // Refused, the sale stays as it was; paid, its lines became the one payment line and the next sale
        // began.
        QCOMPARE(till.lines().recordCount(), refusal.isEmpty() ? 0 : 1);
        QCOMPARE(savedPaymentLines(), paymentLinesBefore + (refusal.isEmpty() ? 1 : 0));
    }

    void withoutABackOfficeAResumeIsRefused()
    {
        SaleWindowRig till(connection(), database_->folder(), "");
        QVERIFY(till.window->open());
        // The rig is built without links here, so there is no back office to fetch the order from;
        // the resume must throw and leave an empty, usable window.
        QVERIFY_THROWS_EXCEPTION(Exception, till.screen().ResumeShopInShopOrder(500));
        QVERIFY(till.window->isEnabled());
        QCOMPARE(till.lines().recordCount(), 0);
    }
};

LUMORA_TEST_MAIN(TestDbWindowBackOfficeOrders)
#include "tst_db_windowbackofficeorders.moc"
