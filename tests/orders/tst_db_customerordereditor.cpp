#include "orders/CustomerOrderEditor.h"
#include "orders/CustomerOrderEditorDialogs.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/ShopCatalogue.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Answers the editor's small windows from a script; a window opened without an answer counts as cancelled.
class ScriptedEditorDialogs final : public CustomerOrderEditorDialogs
{
public:
    // Answers are used from the front, one for each window opened, so a test lists them in the
    // order its calls will ask.
    QList<Quantity> quantities;
    QList<Money> prices;
    QList<CustomerOrderDiscountChoice> discounts;
    // Keeps the limit handed to the latest discount window, so a test can tell what the clerk was
    // shown apart from what was then accepted.
    Percent shownMaximum;
    int soundsPlayed = 0;

    std::optional<Quantity> AskQuantity(Quantity) override { return next(quantities); }
    std::optional<Money> AskPrice(Percent, Money) override { return next(prices); }
    std::optional<CustomerOrderDiscountChoice> AskDiscount(Money, Percent, Money, Percent maximum) override
    {
        shownMaximum = maximum;
        return next(discounts);
    }
    // Product choice and search have no script: they count as cancelled whatever the editor asks.
    std::optional<int> ChooseProduct(const QList<ProductRecord>&) override { return std::nullopt; }
    std::optional<QString> SearchProduct(int) override { return std::nullopt; }
    void PlayItemNotFound() override { ++soundsPlayed; }

private:
    // An empty script gives no value, the same as a clerk closing the window, so a forgotten
    // answer shows as a change that did not happen.
    template <typename T> static std::optional<T> next(QList<T>& script)
    {
        if (script.isEmpty())
            return std::nullopt;
        return script.takeFirst();
    }
};

// Gives an empty object when the file cannot be opened; value() and toObject() on missing members
// then yield empty values, not a crash.
QJsonObject editorFixtureOrder()
{
    QFile file(TestEnvironment::sourceDir() +
               QStringLiteral("/tests/fixtures/orders/CustomerOrderQuery.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("orders").toArray().first().toObject();
}

// The price is given without VAT: 100 is loaded as 125,00 and 80 as 100,00. Members not set here
// keep the fixture's values, which the editor gets as the back office would send them.
QJsonObject editorOrderLine(int id, const QString& itemId, const QString& name, double price, double count,
                            double delivered)
{
    QJsonObject line = editorFixtureOrder().value("orderLines").toArray().first().toObject();
    line.insert("id", id);
    line.insert("orderId", 4711);
    line.insert("itemId", itemId);
    line.insert("itemName", name);
    line.insert("price", price);
    line.insert("orderCount", count);
    line.insert("deliverCount", delivered);
    line.insert("discountPercent", 0);
    return line;
}

// Customer order 4711 of Kari Nordmann: two Regnjakke of 125,00 incl. VAT (one delivered) and one Paraply of
// 100,00, 350,00 in all; 100,00 paid, and 50,00 paid and voided.
QJsonObject editorCustomerOrder(double total = 350, double paid = 100, int status = 1, int typeExId = 9)
{
    QJsonObject order = editorFixtureOrder();
    order.insert("id", 4711);
    order.insert("statusId", status);
    order.insert("typeExId", typeExId);
    order.insert("currencyId", "NOK");
    // A default QJsonValue is JSON null, so the order has no invoice date.
    order.insert("invoiceDate", QJsonValue());
    // A member foreign to the editor, used to show that saving keeps the data it did not write.
    order.insert("data", QJsonObject{{"Kilde", "nettbutikk"}});
    // The total is given, not summed from the lines, so a test that passes another one has to keep
    // the two in step. The default 350 is 2 x 125 + 100.
    order.insert("orderCurrencyTotalOrderedIncDiscountIncVat", total);
    order.insert("orderLines", QJsonArray{editorOrderLine(7011, "4001", "Regnjakke", 100, 2, 1),
                                          editorOrderLine(7012, "4002", "Paraply", 80, 1, 0)});
    // Only the first payment counts. With 100 paid the balance is 350 - 100 = 250; counting the
    // voided 50 as well would make it 200.
    order.insert("payments", QJsonArray{QJsonObject{{"id", 9701},
                                                    {"orderId", 4711},
                                                    {"status", 1},
                                                    {"amount", paid},
                                                    {"confirmedAmount", paid},
                                                    {"inserted", "2026-03-01T10:00:00Z"},
                                                    {"notes", QJsonValue()}},
                                        QJsonObject{{"id", 9702},
                                                    {"orderId", 4711},
                                                    {"status", 5},
                                                    {"amount", 50},
                                                    {"confirmedAmount", 50},
                                                    {"inserted", "2026-03-01T10:05:00Z"},
                                                    {"notes", QJsonValue()}}});
    return order;
}

// Starts the change text in the history entry that a save adds.
const QString editorHeading =
    QStringLiteral("          Varenummer      Varenavn                  Antall        Pris      "
                   "Rabatt   Sum inkl. mva");

} // namespace

// The customer-order editor's rules on the shop database's products and against the stand-in back office:
// what an editing sends back, and what it refuses.
class TestDbCustomerOrderEditor : public QObject
{
    Q_OBJECT

private:
    // The catalogue works on the database's connection. Members are destroyed in reverse order, so
    // the database is declared first and outlives it.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ShopCatalogue> catalogue_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiProductOrderClient> orders_;
    // The clock stands still at this time, which is therefore the Time expected in a history
    // entry.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    ScriptedPrompter prompter_;
    ScriptedEditorDialogs dialogs_;
    CustomerOrderEditorSettings settings_;

    // The editor uses the test's own prompter and windows, so answers can still be scripted after
    // it is made. The clerk may give 100 %, so the clerk's limit stops no discount until a test
    // calls SetClerk again.
    std::unique_ptr<CustomerOrderEditor> editor()
    {
        auto editor = std::make_unique<CustomerOrderEditor>(CustomerOrderEditorParts{
            *orders_, *catalogue_, settings_, dialogs_, prompter_, clock_,
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway), [] { return true; }});
        editor->SetClerk(QStringLiteral("12"), QStringLiteral("Per Leder"), Percent::fromWhole(100));
        return editor;
    }
    // The editor with order 4711 loaded.
    std::unique_ptr<CustomerOrderEditor> editing(const QJsonObject& order = editorCustomerOrder())
    {
        // QVERIFY returns without a value, which a function returning a pointer does not allow,
        // hence the lambda. A failure is recorded, but the lines after it still run.
        [&] { QVERIFY(peer_.holdProductOrders(QJsonArray{order})); }();
        auto opened = editor();
        opened->FindOrder(QStringLiteral("4711"));
        return opened;
    }
    // The bodies of the orders sent back, oldest first.
    QList<QJsonObject> sentOrders()
    {
        // The peer records the queries too, so requests are picked by path. Each body is kept as
        // text and parsed here. A save the peer answered with an error is included, since it was
        // sent all the same.
        QList<QJsonObject> sent;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString().endsWith("ProductOrder/UpdateFromPOS"))
                sent
                    << QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return sent;
    }
    // A missing level gives an empty object or array, so an order without history yields no
    // changes.
    static QJsonArray changesOf(const QJsonObject& order)
    {
        return order.value("data")
            .toObject()
            .value("LumoraPosSiSHistory")
            .toObject()
            .value("Changes")
            .toArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The peer has to be started before baseUrl() is read for the client further down.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        // The products can be inserted only after the upgrade has brought the tables to the
        // program's schema.
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        // Each product serves a case: 4003 has a maximum discount of 5 %, 123456789 a nine-digit
        // number, 004004 is sold by weight, and 8001 is the gift card named in init().
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS, VA_MAKSRABATT) VALUES "
               "('4003', 'Lue', 150, 25, 5), ('123456789', 'Votter', 80, 25, NULL), "
               "('004004', 'Epler', 40, 15, NULL), ('8001', 'Gavekort', 0, 0, NULL)");
        catalogue_ = std::make_unique<ShopCatalogue>(c);
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        orders_ = std::make_unique<TapiProductOrderClient>(api);
    }
    void init()
    {
        // Clears what the test or row before left with the peer; sentOrders() would otherwise
        // count its requests as well.
        QVERIFY(peer_.reset());
        prompter_ = ScriptedPrompter();
        dialogs_ = ScriptedEditorDialogs();
        settings_ = CustomerOrderEditorSettings();
        settings_.giftCards = {QStringLiteral("8001")};
    }
    // Runs after each row, so the tests need no check of their own that the scripted prompts were
    // the ones asked.
    void cleanup() { QCOMPARE(prompter_.problems(), QString()); }
    void cleanupTestCase()
    {
        // The catalogue goes before the database whose connection it was given.
        catalogue_.reset();
        database_.reset();
    }

    void anOrderLoadsWithItsPricesInclVatAndItsPaymentsLessTheVoidedOnes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("modifiable");
        QTest::newRow("open") << 1 << true;
        // 3 and 4 lie on either side of the limit: an order can be changed up to status 3.
        QTest::newRow("below effected") << 3 << true;
        QTest::newRow("effected") << 4 << false;
    }
    void anOrderLoadsWithItsPricesInclVatAndItsPaymentsLessTheVoidedOnes()
    {
        QFETCH(int, status);
        QFETCH(bool, modifiable);
        const auto opened = editing(editorCustomerOrder(350, 100, status));
        QVERIFY(opened->HasOrder());
        QCOMPARE(opened->head().Ku_Navn, QStringLiteral("Kari Nordmann"));
        QCOMPARE(opened->head().Or_BetaltBelop, Money::fromUnits(100));
        QCOMPARE(opened->head().Or_Saldo(), Money::fromUnits(250));
        QCOMPARE(opened->lines().size(), 2);
        QCOMPARE(opened->lines().at(0).Ol_Pris, Money::fromUnits(125));
        QCOMPARE(opened->lines().at(1).Ol_Linjesum(), Money::fromUnits(100));
        const CustomerOrderEditorStates states = opened->States(QString());
        QCOMPARE(states.changeLine, modifiable);
        QCOMPARE(states.productSearch, modifiable);
        // Holds for the effected order as well, which can no longer be changed but still has
        // 250,00 to settle.
        QVERIFY(states.complete); // the balance is not 0
        // Comes last, because on a changeable order it adds a line. An effected order answers
        // false and does not throw.
        QCOMPARE(opened->AddScannedProduct(QStringLiteral("4003"), Quantity::fromUnits(1)), modifiable);
    }

    void onlyACustomerOrderOfTheNumberIsEdited_data()
    {
        QTest::addColumn<QJsonArray>("held");
        QTest::addColumn<QString>("refusal");
        // The 8 is the typeExId; the editor takes the helper's default, 9.
        QTest::newRow("click and collect") << QJsonArray{editorCustomerOrder(350, 100, 1, 8)}
                                           << "Ordre av denne typen kan ikke retur-registreres her";
        QTest::newRow("none") << QJsonArray{} << "Ordren ble ikke funnet";
        QJsonObject incomplete = editorCustomerOrder();
        QJsonArray lines = incomplete.value("orderLines").toArray();
        QJsonObject line = lines.at(1).toObject();
        // The count is null here, not 0: an order with an unknown delivered count is refused,
        // where 0 would be a valid value.
        line.insert("deliverCount", QJsonValue());
        lines.replace(1, line);
        incomplete.insert("orderLines", lines);
        QTest::newRow("a line without its delivered count")
            << QJsonArray{incomplete} << "Ordre 4711 mangler opplysninger og kan ikke endres her";
        QTest::newRow("two") << QJsonArray{editorCustomerOrder(), editorCustomerOrder()}
                             << "Mer enn en ordre funnet med ordrenummer 4711";
    }
    void onlyACustomerOrderOfTheNumberIsEdited()
    {
        QFETCH(QJsonArray, held);
        QFETCH(QString, refusal);
        // The query's answer is fixed to the row's orders, so none and two can be given for the
        // same number.
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "ProductOrder/Query"},
                        {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"orders", held}}).toJson())}}));
        // Uses editor() and not editing(), so that FindOrder throws inside the try below.
        const auto opened = editor();
        try {
            opened->FindOrder(QStringLiteral("4711"));
            QFAIL("not refused");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), refusal);
        }
        // A refused order leaves the editor empty, with -1 as the order number.
        QVERIFY(!opened->HasOrder());
        QCOMPARE(opened->Origin_Or_Id(), -1);
    }

    // Above 0,50 either way the clerk confirms the balance and says whether to settle it.
    void saveAsksAboutABalanceAboveHalfACrown_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("asked");
        // The balance is 350 less the amount paid: 349,60 leaves 0,40 and 350,60 leaves -0,60.
        // Exactly 0,50 is not asked about, so the limit itself is still accepted.
        QTest::newRow("0,40") << 349.60 << false;
        QTest::newRow("0,50") << 349.50 << false;
        QTest::newRow("0,60") << 349.40 << true;
        QTest::newRow("-0,60") << 350.60 << true;
    }
    void saveAsksAboutABalanceAboveHalfACrown()
    {
        QFETCH(double, paid);
        QFETCH(bool, asked);
        const auto opened = editing(editorCustomerOrder(350, paid));
        // This question comes for any save here; the two about the balance follow it, in this
        // order.
        prompter_.expectQuestion("Vil du lagre endringene i kundeordren?", true);
        if (asked) {
            const QString balance = opened->head().Or_Saldo().toString(QLocale(QLocale::NorwegianBokmal));
            prompter_
                .expectQuestion(QStringLiteral("Saldo på ordren er nå %1. Vil du fortsette?").arg(balance),
                                true)
                .expectQuestion("Vil du betale/tilbakebetale for å justere saldo?", true);
        }
        QVERIFY(opened->Save());
        // Carries the answer to the last question, yes in the rows that ask it. Without the
        // question it is false.
        QCOMPARE(opened->InitiatePaymentOnClose(), asked);
        const QList<QJsonObject> sent = sentOrders();
        // The order is sent even though no line was changed.
        QCOMPARE(sent.size(), 1);
        // Nothing changed: no entry, the data as it was.
        QCOMPARE(sent.first().value("data").toObject(), (QJsonObject{{"Kilde", "nettbutikk"}}));
        QCOMPARE(sent.first().value("orderLines").toArray().size(), 2);
    }

    void oneEditingGivesOneChangeEntry()
    {
        const auto opened = editing();
        // Row 1, Paraply, has nothing delivered and can be deleted. The row is then set again, as
        // ChangeQuantity works on the current one.
        opened->setCurrentRow(1);
        prompter_.expectQuestion("Vil du virkelig slette denne varen fra ordren?", true);
        opened->DeleteLine();
        opened->setCurrentRow(0);
        dialogs_.quantities = {Quantity::fromUnits(3)};
        opened->ChangeQuantity();
        QVERIFY(opened->AddScannedProduct(QStringLiteral("4003"), Quantity::fromUnits(1)));
        // 3 x 125 for Regnjakke and 150 for Lue make 525; less the 100 paid, the balance asked
        // about below is 425,00.
        QCOMPARE(opened->head().Or_OrdresumInklMva, Money::fromUnits(525));
        prompter_.expectQuestion("Vil du lagre endringene i kundeordren?", true)
            .expectQuestion("Saldo på ordren er nå 425,00. Vil du fortsette?", true)
            .expectQuestion("Vil du betale/tilbakebetale for å justere saldo?", false);
        QVERIFY(opened->Save());

        const QList<QJsonObject> sent = sentOrders();
        QCOMPARE(sent.size(), 1);
        const QJsonArray lines = sent.first().value("orderLines").toArray();
        QCOMPARE(lines.size(), 2);
        // The line kept returns under its own id, while the new one, -1 in the editor, is sent
        // with id 0. Prices go back without VAT: 125 as 100, and 150 / 1,25 as 120.
        QCOMPARE(lines.at(0).toObject().value("id").toInt(), 7011);
        QCOMPARE(lines.at(0).toObject().value("orderCount").toDouble(), 3.0);
        QCOMPARE(lines.at(0).toObject().value("price").toDouble(), 100.0);
        QCOMPARE(lines.at(1).toObject().value("id").toInt(), 0);
        QCOMPARE(lines.at(1).toObject().value("itemId").toString(), QStringLiteral("4003"));
        QCOMPARE(lines.at(1).toObject().value("price").toDouble(), 120.0);
        QCOMPARE(sent.first().value("data").toObject().value("Kilde").toString(),
                 QStringLiteral("nettbutikk"));
        const QJsonArray changes = changesOf(sent.first());
        // The deletion, the new quantity and the added product were three steps, but the save
        // writes them as one entry comparing the order loaded with the order sent.
        QCOMPARE(changes.size(), 1);
        const QString change =
            QStringList{
                editorHeading,
                "Fra:      4001            Regnjakke                   2,00      125,00        0,00     "
                "     250,00",
                "Til:      4001            Regnjakke                   3,00      125,00        0,00     "
                "     375,00",
                "",
                "Slettet: 4002            Paraply                     1,00      100,00        0,00      "
                "    100,00",
                "Ny:       4003            Lue                         1,00      150,00        0,00     "
                "     150,00"}
                .join("\r\n") +
            "\r\n";
        QCOMPARE(changes.first().toObject(),
                 (QJsonObject{{"Time", "05.03.2026 14:30:00"}, {"EmployeeId", "12"}, {"Change", change}}));
    }

    void aSaveThatFailedLeavesNoEntryAndTheRetryAddsTheChangeOnce()
    {
        const auto opened = editing();
        // Paraply goes from 100 to 90, so the total is 340 and the balance 240,00.
        dialogs_.prices = {Money::fromUnits(90)};
        opened->setCurrentRow(1);
        opened->NewPrice();
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ProductOrder/UpdateFromPOS"},
                                           {"status", 500},
                                           {"body", "{\"message\":\"Ordren er låst\"}"}}));
        prompter_.expectQuestion("Vil du lagre endringene i kundeordren?", true)
            .expectQuestion("Saldo på ordren er nå 240,00. Vil du fortsette?", true)
            .expectQuestion("Vil du betale/tilbakebetale for å justere saldo?", false);
        QVERIFY_THROWS_EXCEPTION(Exception, opened->Save());
        // The refused order had its entry when it was sent, but the editor still counts as changed
        // and can save again.
        QCOMPARE(sentOrders().size(), 1);
        QCOMPARE(changesOf(sentOrders().first()).size(), 1);
        QVERIFY(opened->OrderHasChanged());

        // Takes away the error reply and the recorded requests, so the counts below concern the
        // retry alone. The order is then held again, as the reset precedes it.
        QVERIFY(peer_.reset());
        QVERIFY(peer_.holdProductOrders(QJsonArray{editorCustomerOrder()}));
        prompter_.expectQuestion("Vil du lagre endringene i kundeordren?", true)
            .expectQuestion("Saldo på ordren er nå 240,00. Vil du fortsette?", true)
            .expectQuestion("Vil du betale/tilbakebetale for å justere saldo?", false);
        QVERIFY(opened->Save());
        QCOMPARE(sentOrders().size(), 1);
        // An entry left over from the failed save would make this 2.
        QCOMPARE(changesOf(sentOrders().first()).size(), 1);
    }

    // As every discount of the till: within the clerk's maximum, and the line's own where it has one (the
    // product added, Lue, takes at most 5 %).
    void theDiscountStaysWithinTheClerksAndTheLinesMaximum_data()
    {
        QTest::addColumn<int>("clerkMaximum");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("discount");
        QTest::addColumn<bool>("allLines");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QList<int>>("discounts");
        // Rows 0 and 1 are the order's own lines and row 2 is the Lue added by the test. The list
        // at the end gives the discount on each of the three afterwards.
        QTest::newRow("at the clerk's maximum")
            << 10 << 0 << 10 << false << QString() << QList<int>{10, 0, 0};
        QTest::newRow("above the clerk's maximum")
            << 10 << 0 << 11 << false << "Du kan gi opptil 10,00 prosent i rabatt" << QList<int>{0, 0, 0};
        QTest::newRow("at the line's maximum") << 20 << 2 << 5 << false << QString() << QList<int>{0, 0, 5};
        QTest::newRow("above the line's maximum")
            << 20 << 2 << 6 << false << "Denne varen har en maksimumsrabatt på 5,00 %" << QList<int>{0, 0, 0};
        // 8 % is above Lue's 5 %, so that line is passed over: it keeps 0 and is not cut to 5, and
        // there is no refusal.
        QTest::newRow("all lines, each within its own")
            << 20 << 0 << 8 << true << QString() << QList<int>{8, 8, 0};
    }
    void theDiscountStaysWithinTheClerksAndTheLinesMaximum()
    {
        QFETCH(int, clerkMaximum);
        QFETCH(int, row);
        QFETCH(int, discount);
        QFETCH(bool, allLines);
        QFETCH(QString, refusal);
        QFETCH(QList<int>, discounts);
        const auto opened = editing();
        // Replaces the 100 % that editor() gave the clerk.
        opened->SetClerk(QStringLiteral("12"), QStringLiteral("Per Leder"), Percent::fromWhole(clerkMaximum));
        QVERIFY(opened->AddScannedProduct(QStringLiteral("4003"), Quantity::fromUnits(1)));
        opened->setCurrentRow(row);
        dialogs_.discounts = {{Percent::fromWhole(discount), allLines}};
        try {
            opened->ChangeDiscount();
            // Reached when nothing was thrown, which is right only for a row without a refusal. A
            // failed QCOMPARE returns and does not land in the catch.
            QCOMPARE(QString(), refusal);
        } catch (const Exception& error) {
            QCOMPARE(error.message(), refusal);
        }
        // The window is given the clerk's limit even where the line's own is lower; the line's
        // limit is applied to the answer.
        QCOMPARE(dialogs_.shownMaximum, Percent::fromWhole(clerkMaximum));
        QList<int> given;
        // Turns the stored fraction back into whole percent, so 10 % is compared as 10.
        for (const CustomerOrderEditLine& line : opened->lines())
            given << int(line.Ol_Rabatt.micros() / Percent::MicrosPerPercent);
        QCOMPARE(given, discounts);
    }

    void theOrderedQuantityStaysAtLeastTheDeliveredOne_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("ordered");
        const QString reduced = QStringLiteral(
            "Når du fjerner varer fra en kundebestilling må du selv evt. avbestille hos leverandør");
        // Regnjakke is ordered 2 with 1 delivered. Even after a yes to deleting the line, 0 is
        // refused for being below 1, and the ordered quantity stays at 2.
        QTest::newRow("0, after the question")
            << 0
            << QStringList{"?Antall er mindre enn 0 og vil medføre at "
                           "varen slettes fra ordren. Er du sikker ?"}
            << "Du kan ikke endre bestilt antall til mindre enn levert antall" << 2;
        // 1 equals the delivered quantity and is taken, but as it is less than the 2 ordered, the
        // clerk is reminded about the supplier. Going up to 4 gives no message.
        QTest::newRow("the delivered quantity") << 1 << QStringList{reduced} << QString() << 1;
        QTest::newRow("more") << 4 << QStringList{} << QString() << 4;
    }
    void theOrderedQuantityStaysAtLeastTheDeliveredOne()
    {
        QFETCH(int, quantity);
        QFETCH(QStringList, prompts);
        QFETCH(QString, refusal);
        QFETCH(int, ordered);
        const auto opened = editing();
        // A leading question mark in the data marks a question, which is answered yes; other texts
        // are plain messages.
        for (const QString& prompt : prompts)
            if (prompt.startsWith('?'))
                prompter_.expectQuestion(prompt.mid(1), true);
            else
                prompter_.expectMessage(prompt);
        dialogs_.quantities = {Quantity::fromUnits(quantity)};
        try {
            opened->ChangeQuantity();
            QCOMPARE(QString(), refusal);
        } catch (const Exception& error) {
            QCOMPARE(error.message(), refusal);
        }
        QCOMPARE(opened->lines().first().Ol_Bestilt, Quantity::fromUnits(ordered));
    }

    void aScannedCodeAddsItsProduct_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("Va_Id");
        QTest::addColumn<QString>("ordered");
        QTest::newRow("product number") << "4003"
                                        << "4003"
                                        << "2";
        // The prefix is taken in lower case too and dropped, and the nine digits after it are the
        // product number. The quantity is the 2 passed in.
        QTest::newRow("A10 and nine digits") << "a10123456789"
                                             << "123456789"
                                             << "2";
        // After 23 come the product number 004004 and then 1250, read as 1,25. This weight
        // replaces the 2 passed in.
        QTest::newRow("weight code") << "2300400412505"
                                     << "004004"
                                     << "1.25";
    }
    void aScannedCodeAddsItsProduct()
    {
        QFETCH(QString, scanned);
        QFETCH(QString, Va_Id);
        QFETCH(QString, ordered);
        const auto opened = editing();
        QVERIFY(opened->AddScannedProduct(scanned, Quantity::fromUnits(2)));
        const CustomerOrderEditLine& added = opened->lines().last();
        QCOMPARE(added.Ol_Va_Id, Va_Id);
        QCOMPARE(added.Ol_Id, -1);
        QCOMPARE(added.Ol_Bestilt, Quantity::parse(ordered, QLocale::c()));
        // The added line becomes the current one: it is the third, so its row is 2.
        QCOMPARE(opened->currentRow(), 2);
    }

    void aCodeThatAddsNothingIsTold_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sounds");
        // Mode 1 shows the message, 2 plays the sound and 3 does both. A text starting with an
        // exclamation mark is an exception's and not a prompt's.
        QTest::newRow("unknown, told") << "9999" << 1 << "Varenummer 9999 ble ikke funnet" << 0;
        QTest::newRow("unknown, sound") << "9999" << 2 << QString() << 1;
        QTest::newRow("unknown, both") << "9999" << 3 << "Varenummer 9999 ble ikke funnet" << 1;
        QTest::newRow("gift card") << "8001" << 1 << "!Gavekort kan ikke selges her" << 0;
    }
    void aCodeThatAddsNothingIsTold()
    {
        QFETCH(QString, scanned);
        QFETCH(int, mode);
        QFETCH(QString, message);
        QFETCH(int, sounds);
        // Set before the editor is built, since the settings are handed over there.
        settings_.ProductNotFoundNotificationMode = mode;
        const auto opened = editing();
        if (!message.isEmpty() && !message.startsWith('!'))
            prompter_.expectMessage(message);
        try {
            QVERIFY(!opened->AddScannedProduct(scanned, Quantity::fromUnits(1)));
            // A row whose text is an exception's must not get this far; it should have thrown in
            // the call above.
            QVERIFY(!message.startsWith('!'));
        } catch (const Exception& error) {
            QCOMPARE(error.message(), message.mid(1));
        }
        QCOMPARE(dialogs_.soundsPlayed, sounds);
        // Neither an unknown code nor a refused gift card leaves a trace: the two loaded lines
        // remain and there is nothing to save.
        QCOMPARE(opened->lines().size(), 2);
        QVERIFY(!opened->OrderHasChanged());
    }
};

LUMORA_TEST_MAIN(TestDbCustomerOrderEditor)
#include "tst_db_customerordereditor.moc"
