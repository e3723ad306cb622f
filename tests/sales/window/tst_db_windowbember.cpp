/*
 * Plays a member's visit at a sales window, with a back office peer and a simulated card terminal
 * scripted at either end. Pressing the member button makes the terminal hand over a card token,
 * the window sends the receipt to Bember/ApplyCoupons and puts the prices of the reply on its
 * lines, and payment sends Bember/ConfirmPurchase. The database, the peer and the API wrapper are
 * built once and shared, while each test has its own terminal and till. A reply names lines by id,
 * so a test types the sale first, then sets the reply, then presses the button. What the window
 * sent is read back from the peer's request log.
 */
#include "backoffice/client/ApiWrapper.h"
#include "BaxiTerminalRig.h"
#include "devices/terminals/BaxiJsonRequest.h"
#include "fiscal/SigningKey.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/window/SaleOffers.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The terminal's answer to either question: the member's card token and the phone number typed.
QString bemberTerminalAnswer(const QString& phone)
{
    // The token sits at da.dam2ra.getprimarykey.asset.keys[0].memberid. It is tok-1 in every
    // answer, and the tests look for that value again as customerToken and as the token of the
    // confirmation.
    QJsonObject da{
        {"statustext", "OK"},
        {"dam2ra",
         QJsonObject{
             {"getprimarykey", QJsonObject{{"asset", QJsonObject{{"keys", QJsonArray{QJsonObject{
                                                                              {"memberid", "tok-1"}}}}}}}}}}};
    // With no phone number the t2ra part is left out altogether, not sent with an empty value.
    if (!phone.isEmpty())
        da.insert("t2ra", QJsonObject{{"results", QJsonArray{QJsonObject{{"id", 7}, {"value", phone}}}}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"da", da}}).toJson(QJsonDocument::Compact));
}

// The coupon id C1 ties the line to the appliedCoupons entry in bemberReply, where the text "Halv
// pris" expected on the receipt line comes from.
QJsonObject bemberUpdatedLine(const QString& id, double price)
{
    return {{"orderLineId", id}, {"updatedUnitPrice", price}, {"appliedCouponId", "C1"}};
}

// An apply reply with the lines' new unit prices.
QJsonObject bemberReply(const QJsonArray& updatedLines, bool askForEnrolment)
{
    // O-9 has to come back in the confirmation. The total stays 0 whatever the lines hold, because
    // the sums the tests expect follow from the unit prices alone.
    return {{"offerId", "O-9"},
            {"updatedBasket",
             QJsonObject{{"total", 0},
                         {"updatedOrderLines", updatedLines},
                         {"appliedCoupons",
                          QJsonArray{QJsonObject{{"couponId", "C1"}, {"couponDescription", "Halv pris"}}}}}},
            {"enrollmentStatus", QJsonObject{{"shouldBeAskedForEnrollment", askForEnrolment}}}};
}

} // namespace

// "Medlem" of the sales window with "Bember"/"Enabled": the member's card at the BAXI terminal, the
// coupons of the back office on the receipt lines, and the purchase confirmed after payment.
class TestDbWindowBember : public QObject
{
    Q_OBJECT

private:
    // Built in initTestCase and released in cleanupTestCase, so rows written by one test are still
    // there for the next.
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    // Holds the peer's address, so it is made after the peer has started and goes before the peer
    // stops.
    std::unique_ptr<TapiWrapper> api_;

    db::Connection& connection() { return database_->connection(); }
    // Settings and facade come from the same wrapper. The facade is passed as a plain pointer, so
    // api_ must outlive the till; the tills are locals of the tests and api_ lasts until
    // cleanupTestCase.
    SalesScreenLinks links() const
    {
        SalesScreenLinks l;
        l.api = api_->ClientSettings();
        l.apiFacade = api_.get();
        return l;
    }
    // The body travels as text inside the peer's own JSON, so it is serialised here and parsed
    // back only by the receiver.
    void answer(const QString& route, const QJsonObject& body)
    {
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", route}, {"status", 200}, {"body", QString::fromUtf8(QJsonDocument(body).toJson())}}));
    }
    // Compares the end of the path, so whatever the base address puts in front does not matter. A
    // body that is not a JSON object is still counted, as an empty object, so the size of the
    // result is the number of requests.
    QJsonArray bodiesSentTo(const QString& path)
    {
        QJsonArray bodies;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith(path))
                bodies.append(
                    QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object());
        return bodies;
    }
    // A cup at 100, a plate at 40 and a bowl returned.
    static void sellThreeLines(SaleWindowRig& till)
    {
        till.type(QStringLiteral("8301"));
        till.type(QStringLiteral("8302"));
        till.type(QStringLiteral("8303"));
        db::MemTable& lines = till.lines();
        // Record numbers start at 0, so 2 is the bowl typed last. Its quantity becomes -1, which
        // makes it a return that the basket for the coupons must leave out.
        lines.setRecNo(2);
        lines.edit();
        lines.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(-1)));
        lines.post();
    }
    // Moves the current record of the lines table to the row and leaves it there, as discountOf
    // and totalOf do. The id is a number in the table but text in the messages, hence the
    // conversion.
    static QString lineId(SaleWindowRig& till, int row)
    {
        till.lines().setRecNo(row);
        return QString::number(till.lines().asInteger(QStringLiteral("Ol_Id")));
    }
    static Percent discountOf(SaleWindowRig& till, int row)
    {
        till.lines().setRecNo(row);
        return till.lines().asPercent(QStringLiteral("Ol_Rabatt"));
    }
    static Money totalOf(SaleWindowRig& till, int row)
    {
        till.lines().setRecNo(row);
        return till.lines().asMoney(QStringLiteral("Ol_Linjesum"));
    }
    static void pressMember(SaleWindowRig& till)
    {
        // The tests check the receipt right after this click without waiting, so the question at
        // the terminal and the call to the back office have to finish inside it.
        QTest::mouseClick(till.window->findChild<QToolButton*>(QStringLiteral("bbtnMedlem")), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The wrapper below gets "12", "3" and "hemmelig", matching the "12_3" and "hemmelig"
        // given here, so the two places change together. The peer starts first because its base
        // address goes into the wrapper's settings.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The key file goes where the save settings of the database folder point, and the tills
        // are given that same folder.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The groups go in before the products that refer to them. The cup's group 7 is expected
        // later as the category id of its order line.
        connection().exec("INSERT INTO VAREGRP (VGR_ID) VALUES ('7'), ('9')");
        connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS, VA_VGR_ID) VALUES "
            "('8301', 'Kopp', 100, 100, 25, '7'), ('8302', 'Fat', 40, 40, 25, '9'), "
            "('8303', 'Skål', 30, 30, 25, '9')");
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    // Runs before every test and every data row, so replies and logged requests of one row do not
    // reach the next.
    void init()
    {
        QVERIFY(peer_.reset());
        api_->StartCheckAvailable();
        // The check runs in the background. Available() alone could still be true from the row
        // before, so the wait also needs the count of running checks to be back at 0.
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
    }
    // Taken down from the user to the used: the wrapper before the peer it calls, then the
    // database.
    void cleanupTestCase()
    {
        api_.reset();
        peer_.stop();
        database_.reset();
    }

    // Each row varies only the plate's part of the reply, while the cup is always offered at 50 of
    // its 100. The discounts are whole percent, and a refused row expects 0 on both lines.
    void theReplyAppliesWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("plateLine"); // empty: the plate's own line
        QTest::addColumn<double>("platePrice");
        QTest::addColumn<QString>("refusal"); // "%1" is the plate's line
        QTest::addColumn<int>("cupDiscount");
        QTest::addColumn<int>("plateDiscount");
        // The line number is left open because ids exist only once the sale is typed; the test
        // fills in %1.
        const QString outside = "Bember ga ordrelinje %1 en ny pris utenfor 0 til linjens pris";
        // The plate costs 40, so a new price of 20 is 50 percent off.
        QTest::newRow("half price") << "" << 20.0 << "" << 50 << 50;
        // The upper limit is itself allowed: 40 of 40 gives 0 percent, and the cup still gets its
        // 50.
        QTest::newRow("the line's own price") << "" << 40.0 << "" << 50 << 0;
        QTest::newRow("free") << "" << 0.0 << "" << 50 << 100;
        // A hundredth over the limit is enough to refuse the reply, and the cup's valid price must
        // fall with it.
        QTest::newRow("above the line's price") << "" << 40.01 << outside << 0 << 0;
        QTest::newRow("below 0") << "" << -0.01 << outside << 0 << 0;
        // Here the price of 20 would do for the plate, but the id matches no line, and that too
        // refuses the whole reply.
        QTest::newRow("no such line") << "999" << 20.0 << "Finner ikke ordreline %1" << 0 << 0;
    }
    void theReplyAppliesWholeOrNotAtAll()
    {
        QFETCH(QString, plateLine);
        QFETCH(double, platePrice);
        QFETCH(QString, refusal);
        QFETCH(int, cupDiscount);
        QFETCH(int, plateDiscount);
        BaxiTerminalRig terminal;
        QVERIFY(terminal.open());
        // Must be in place before the member button is pressed, since the window asks the terminal
        // during that click.
        terminal.sim.on(
            QStringLiteral("SendJson"),
            {1,
             {TerminalSimulator::event(QStringLiteral("JsonReceived"), {bemberTerminalAnswer(QString())})}});
        // The ini names no MerchantId, which is why the request is expected to carry "Kavel".
        SaleWindowRig till(connection(), database_->folder(), "[Bember]\r\nEnabled=1\r\n", links(), {},
                           nullptr, {}, nullptr, terminal.terminals);
        QVERIFY(till.window->open());
        sellThreeLines(till);
        if (plateLine.isEmpty())
            plateLine = lineId(till, 1);
        // The cup's good price comes first in the reply. Applying line by line would already have
        // changed the cup when the plate is refused, and the checks on row 0 would show it.
        answer("Bember/ApplyCoupons",
               bemberReply({bemberUpdatedLine(lineId(till, 0), 50), bemberUpdatedLine(plateLine, platePrice)},
                           false));
        // Announced before the click, because the message appears while the click is still
        // running.
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal.arg(plateLine));
        pressMember(till);
        QCOMPARE(discountOf(till, 0), Percent::fromWhole(cupDiscount));
        QCOMPARE(discountOf(till, 1), Percent::fromWhole(plateDiscount));
        QCOMPARE(till.lineValue(0, "Ol_EkstraBongLinjer").toString(),
                 refusal.isEmpty() ? QStringLiteral("Halv pris") : QString());
        // The cup at 100 with 50 percent off comes to 50; after a refusal it stays at 100.
        QCOMPARE(totalOf(till, 0), Money::fromUnits(refusal.isEmpty() ? 50 : 100));
        // The coupons are kept for the confirmation after payment, so a refused reply must leave
        // none behind.
        QCOMPARE(till.screen().offers().members().BemberCoupons().has_value(), refusal.isEmpty());
        QCOMPARE(till.prompter.problems(), QString());

        // The sale as a final basket: the lines sold, totalled, in the till's names.
        const QJsonArray applied = bodiesSentTo("Bember/ApplyCoupons");
        // The basket goes out once in every row, because the refusal comes only after the reply
        // has been read.
        QCOMPARE(applied.size(), 1);
        const QJsonObject request = applied.first().toObject();
        QCOMPARE(request.value("sessionId").toString(), till.head().asString(QStringLiteral("Or_Id")));
        QCOMPARE(request.value("isFinalBasket").toBool(), true);
        QCOMPARE(request.value("merchantId").toString(), QStringLiteral("Kavel"));
        QCOMPARE(request.value("currency").toString(), QStringLiteral("NOK"));
        QCOMPARE(request.value("shopId").toString(), QStringLiteral("5012"));
        QCOMPARE(request.value("customerToken").toString(), QStringLiteral("tok-1"));
        QCOMPARE(request.value("operatorName").toString(), QStringLiteral("Kari"));
        const QJsonObject basket = request.value("basket").toObject();
        // 100 for the cup plus 40 for the plate, at the prices before the coupon. Counting the
        // returned bowl at 30 would give 110 and a third order line.
        QCOMPARE(basket.value("total").toDouble(), 140.0);
        const QJsonArray sent = basket.value("orderLines").toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().value("orderLineId").toString(), lineId(till, 0));
        QCOMPARE(
            sent.at(0).toObject().value("categories").toArray().first().toObject().value("id").toString(),
            QStringLiteral("7"));
        QCOMPARE(sent.at(1).toObject().value("orderLineId").toString(), lineId(till, 1));
    }

    // The terminal sends a da object without a token and then a LocalMode event. With no token
    // there is nothing to ask the back office, so no reply is prepared at the peer.
    void aCancelAtTheTerminalChangesNothing()
    {
        BaxiTerminalRig terminal;
        QVERIFY(terminal.open());
        // The customer presses cancel on the terminal.
        terminal.sim.on(QStringLiteral("SendJson"),
                        {1,
                         {TerminalSimulator::event(QStringLiteral("JsonReceived"), {R"({"da":{}})"}),
                          TerminalSimulator::event(QStringLiteral("LocalMode"),
                                                   {QStringLiteral("2"), QStringLiteral("0")})}});
        SaleWindowRig till(connection(), database_->folder(), "[Bember]\r\nEnabled=1\r\n", links(), {},
                           nullptr, {}, nullptr, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8301"));
        pressMember(till);
        QCOMPARE(discountOf(till, 0), Percent());
        QCOMPARE(bodiesSentTo("Bember/ApplyCoupons").size(), 0);
        QVERIFY(!till.screen().offers().members().BemberCoupons().has_value());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void thePurchaseIsConfirmedWithTheEnrolmentAsked_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("phone");    // typed at the terminal
        QTest::addColumn<QString>("merchant"); // "Bember"/"MerchantId"; empty: not set
        // The terminal would give a number here too, so the row shows that it is not used unless
        // the reply asks for enrolment.
        QTest::newRow("not asked") << false << "99887766"
                                   << "";
        // Also the one row that sets MerchantId, which must then replace "Kavel" in the request.
        QTest::newRow("asked, a phone number given") << true << "99887766"
                                                     << "Kjeden";
        QTest::newRow("asked, cancelled at the terminal") << true << ""
                                                          << "";
    }
    // Follows one sale from the card to the payment. The same scripted terminal answer serves both
    // the card question and the phone question, and the enrolment flag in the apply reply decides
    // whether the second is put at all.
    void thePurchaseIsConfirmedWithTheEnrolmentAsked()
    {
        QFETCH(bool, asked);
        QFETCH(QString, phone);
        QFETCH(QString, merchant);
        BaxiTerminalRig terminal;
        QVERIFY(terminal.open());
        terminal.sim.on(
            QStringLiteral("SendJson"),
            {1, {TerminalSimulator::event(QStringLiteral("JsonReceived"), {bemberTerminalAnswer(phone)})}});
        // Without a number the customer has cancelled; the clerk's "Avbryt" ends the terminal's question.
        terminal.sim.on(QStringLiteral("Administration"),
                        {1,
                         {TerminalSimulator::event(QStringLiteral("LocalMode"),
                                                   {QStringLiteral("2"), QStringLiteral("0")})}});
        QTimer cancelling;
        // The question is modal and blocks the click that opened it, so the clerk's part is played
        // by a timer firing in the dialog's event loop. It looks every 50 ms and presses cancel
        // only once the status shows the customer's own cancellation, leaving any other window
        // alone.
        connect(&cancelling, &QTimer::timeout, this, [] {
            auto* question = qobject_cast<TfrmBaxiJsonRequest*>(QApplication::activeModalWidget());
            if (question && question->lblStatus->text() == QStringLiteral("Avbrutt av kunde"))
                question->btnCancel->click();
        });
        if (phone.isEmpty())
            cancelling.start(50);
        QByteArray ini = "[Bember]\r\nEnabled=1\r\n";
        if (!merchant.isEmpty())
            ini += "MerchantId=" + merchant.toUtf8() + "\r\n";
        SaleWindowRig till(connection(), database_->folder(), ini, links(), {}, nullptr, {}, nullptr,
                           terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8301"));
        // A number already on the sale shows whether the terminal's number replaces it, which may
        // happen only on enrolment.
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Telefon"), QStringLiteral("40404040"));
        till.head().post();
        answer("Bember/ApplyCoupons", bemberReply({bemberUpdatedLine(lineId(till, 0), 50)}, asked));
        // Prepared with the customer id M-77 in every row, so the member id is expected even where
        // nobody was enrolled.
        answer("Bember/ConfirmPurchase",
               QJsonObject{{"purchaseStatus", "Confirmed"},
                           {"enrollCustomerResponse", QJsonObject{{"customerId", "M-77"}}}});
        pressMember(till);
        // Both are needed: the reply must ask for enrolment and the customer must have typed a
        // number.
        const bool enrolled = asked && !phone.isEmpty();
        QCOMPARE(till.head().asString(QStringLiteral("Or_Telefon")),
                 enrolled ? phone : QStringLiteral("40404040"));
        // One call for the card, and a second for the phone number only where enrolment is asked.
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("SendJson")).size(), asked ? 2 : 1);
        till.action("actiPayment")->trigger();

        const QJsonArray applied = bodiesSentTo("Bember/ApplyCoupons");
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.first().toObject().value("merchantId").toString(),
                 merchant.isEmpty() ? QStringLiteral("Kavel") : merchant);
        const QJsonArray confirmed = bodiesSentTo("Bember/ConfirmPurchase");
        QCOMPARE(confirmed.size(), 1);
        const QJsonObject request = confirmed.first().toObject();
        QCOMPARE(request.value("offerId").toString(), QStringLiteral("O-9"));
        QCOMPARE(request.value("token").toString(), QStringLiteral("tok-1"));
        QCOMPARE(request.value("shopId").toString(), QStringLiteral("5012"));
        // Without enrolment the key has to be absent from the request, not present with an empty
        // value.
        QCOMPARE(request.contains("acceptEnrollment"), enrolled);
        if (enrolled)
            QCOMPARE(request.value("acceptEnrollment").toObject(),
                     (QJsonObject{{"phoneNumber", phone}, {"token", "tok-1"}, {"shopId", "5012"}}));
        QCOMPARE(till.screen().offers().members().BemberMemberId(), QStringLiteral("M-77"));
        // Once confirmed, the coupons are gone from the window, so they cannot follow into the
        // next sale.
        QVERIFY(!till.screen().offers().members().BemberCoupons().has_value());
        QCOMPARE(till.prompter.problems(), QString());
    }
    // The coupons belong to the sale they were fetched for. Starting a new order drops them, so
    // paying for the plate afterwards must not confirm the offer made on the cup.
    void anOfferOfAGivenUpSaleIsNotConfirmedWithTheNext()
    {
        BaxiTerminalRig terminal;
        QVERIFY(terminal.open());
        terminal.sim.on(
            QStringLiteral("SendJson"),
            {1,
             {TerminalSimulator::event(QStringLiteral("JsonReceived"), {bemberTerminalAnswer(QString())})}});
        SaleWindowRig till(connection(), database_->folder(), "[Bember]\r\nEnabled=1\r\n", links(), {},
                           nullptr, {}, nullptr, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8301"));
        answer("Bember/ApplyCoupons", bemberReply({bemberUpdatedLine(lineId(till, 0), 50)}, false));
        pressMember(till);
        QVERIFY(till.screen().offers().members().BemberCoupons().has_value());

        // Gives up the first sale unpaid, with its offer still open.
        till.action("actiNewOrder")->trigger();
        QVERIFY(!till.screen().offers().members().BemberCoupons().has_value());
        till.type(QStringLiteral("8302"));
        till.action("actiPayment")->trigger();
        QCOMPARE(bodiesSentTo("Bember/ConfirmPurchase").size(), 0);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included here,
// after the declaration.
LUMORA_TEST_MAIN(TestDbWindowBember)
#include "tst_db_windowbember.moc"
