/*
 * Runs sales with a customer card on a simulated reader and checks the receipt, the shop's
 * payments and the account rows in the back office. MifareTill joins a fake reader, a back office
 * with a starting balance, the card window and a sales window rig, and a test lays or takes a card
 * between the steps of a sale. Payment goes through the real payment window, driven by whenModal
 * callbacks set up before the action is triggered. The shop database is shared by the tests, while
 * each till has its own back office object.
 */
#include "customers/BonusBackOffice.h"
#include "devices/readers/FakeCardReaderWatcher.h"
#include "devices/readers/MifareKort.h"
#include "fiscal/SigningKey.h"
#include "payment/BetalingWindow.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The same number is seeded as text in RABATTKORT and RABATTKORTKUNDE below; the two must agree or
// the card leads to no customer.
constexpr quint32 kariCard = 740008708;

// The till with the Mifare window over a reader the test lays cards on, and Kari's account in the back
// office.
struct MifareTill
{
    // The card window is given the back office's connections, the watcher and the prompter, and
    // the rig gets a pointer to the card window. Declaring them in this order makes the rig go
    // first on destruction and the card window second, before what they use.
    BonusBackOffice backOffice;
    FakeCardReaderWatcher watcher;
    // The back office can be out of reach when a sale is saved.
    bool backOfficeReachable = true;
    // Messages from the card window are collected here, apart from those of the sale in the rig's
    // own prompter, so a test can check both.
    ScriptedPrompter windowPrompter;
    std::unique_ptr<TfrmMifareKort> mifare;
    std::unique_ptr<SaleWindowRig> till;

    MifareTill(db::Connection& shop, const QString& folder, const QByteArray& ini = "[General]\r\n")
    {
        // The account is a list of amounts, and this row starts it at 200. Its id 900 is what the
        // later queries leave out to see only what a test has booked.
        backOffice.connection().exec(
            "INSERT INTO MifareTransaksjon (Mift_Id, Mift_Ku_Id, Mift_Belop) VALUES (900, 4711, 200)");
        TfrmMifareKort::Settings settings;
        // Tests must lay cards on a reader of exactly this name.
        settings.Reader1Name = QStringLiteral("Venstre");
        // The card window has to exist before the rig, which takes a pointer to it, yet it needs
        // the rig's receipt. The callback solves this by looking the receipt up when asked and
        // giving null until the rig is built.
        mifare = std::make_unique<TfrmMifareKort>(
            TfrmMifareKort::Parts{watcher, shop, backOffice.connections(), windowPrompter,
                                  [this]() -> db::MemTable* { return till ? &till->head() : nullptr; }},
            settings);
        SalesScreenLinks links;
        // Only this link, used by the sales screen, obeys backOfficeReachable. The card window was
        // given the connection factory itself and is not cut off by the flag.
        links.backOfficeDatabase = [this]() -> std::unique_ptr<db::Connection> {
            return backOfficeReachable ? backOffice.connections()() : nullptr;
        };
        TenderWindows windows;
        windows.mifare = mifare.get();
        till = std::make_unique<SaleWindowRig>(shop, folder, ini, std::move(links), SalesScreenFacts{},
                                               nullptr, windows);
        till->paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
    }
    // The clerk keys the customer's cash for the whole sale and completes.
    void payCash(const QString& cash)
    {
        // The amount field is cleared first so that the typed cash replaces what it holds and is
        // not added to it.
        whenModal<TfrmBetalingWindow>([cash](TfrmBetalingWindow* window) {
            auto* amount = window->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            amount->clear();
            QTest::keyClicks(amount, cash);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnComplete")), Qt::LeftButton);
        });
        till->action("actiPayment")->trigger();
    }
    // Sums what has been booked since the starting balance. With no such rows SUM gives NULL,
    // which the tests expect to read as Money().
    Money toppedUp()
    {
        return Money::fromSqlValue(
            backOffice.connection()
                .query("SELECT SUM(Mift_Belop) FROM MifareTransaksjon WHERE Mift_Ku_Id = "
                       "4711 AND Mift_Id <> 900")
                .value(0, 0));
    }
    // Adding the line may take a turn of the event loop, so the total is waited for: 12550 with
    // two decimals is 125.50. A failed check returns from this helper only, not from the test.
    void sell()
    {
        QVERIFY(till->window->open());
        till->type(QStringLiteral("7501"));
        QVERIFY(
            QTest::qWaitFor([this] { return till->total() == Money::fromDecimal(12550, 2); }, HangGuardMs));
    }
};

} // namespace

// The Mifare account at the payment screen: a card on the reader puts its customer on the sale, tender 15
// pays from the account, and a customer chosen before the card is the sale's again when it comes off.
class TestDbWindowMifareCard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The item MIFARE is the top-up: selling it for 300 kr without VAT is what puts 300 on the
        // account.
        connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('7501', 'Genser', 125.50, 125.50, 25), ('MIFARE', 'Mifare påfylling', 300, 300, 0)");
        connection().exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET) VALUES (4711, 'Kari Nordmann', 0), "
                          "(900, 'Ola Nordmann', 0)");
        // The card reaches its customer in two steps: the card number is a discount card with 0 %
        // discount, and RABATTKORTKUNDE ties that card to customer 4711.
        connection().exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS) "
                          "VALUES ('740008708', 'Kari', 0, 1, 0)");
        connection().exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('740008708', 4711)");
        activateTender(connection(), 1, QStringLiteral("Kontant"));
        activateTender(connection(), 15, QStringLiteral("Mifare"));
    }
    void cleanupTestCase() { database_.reset(); }

    void aSalePaidFromTheAccountIsSavedAndBooked()
    {
        MifareTill t(connection(), database_->folder());
        t.sell();
        t.watcher.lay(QStringLiteral("Venstre"), kariCard);
        QCOMPARE(t.till->head().asInteger("Or_Ku_Id"), 4711);
        // The card window opens on top of the payment window when tender 15 is clicked, so its
        // callback is set up inside the outer one, before that click.
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* window) {
            whenModal<TfrmMifareKort>([](TfrmMifareKort* card) {
                QVERIFY(card->OkButton()->isEnabled());
                QTest::mouseClick(card->OkButton(), Qt::LeftButton);
            });
            auto* tender = window->findChild<QPushButton*>(QStringLiteral("btnTender15"));
            QVERIFY(tender);
            QTest::mouseClick(tender, Qt::LeftButton);
            auto* complete = window->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            // The account pays the whole 125.50 out of its 200, so nothing is left to pay and the
            // sale can be completed.
            QVERIFY(complete->isEnabled());
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        t.till->action("actiPayment")->trigger();
        QCOMPARE(t.till->prompter.problems(), QString());
        QCOMPARE(t.windowPrompter.problems(), QString());
        // Earlier tests may have left receipts in the shared database, so the payment is looked up
        // on the newest one.
        const db::Rows paid = connection().query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 15 AND "
                                                 "BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::fromSqlValue(paid.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
        const db::Rows booked =
            t.backOffice.connection().query("SELECT Mift_Kortnummer, Mift_Belop FROM MifareTransaksjon WHERE "
                                            "Mift_Ku_Id = 4711 AND Mift_Id <> 900");
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked.value(0, 0).toString(), QStringLiteral("740008708"));
        // A purchase is booked as a negative amount, which leaves 200 - 125.50 = 74.50 on the
        // account.
        QCOMPARE(Money::fromSqlValue(booked.value(0, 1)), Money::fromDecimal(-12550, 2));
    }

    void aTopUpPaidForIsBookedOnTheAccount()
    {
        MifareTill t(connection(), database_->folder());
        QVERIFY(t.till->window->open());
        // The card is laid before the top-up is sold, so the receipt already has the customer
        // whose account the money goes to.
        t.watcher.lay(QStringLiteral("Venstre"), kariCard);
        t.till->type(QStringLiteral("MIFARE"));
        QVERIFY(QTest::qWaitFor([&t] { return t.till->total() == Money::fromUnits(300); }, HangGuardMs));
        t.payCash(QStringLiteral("300"));
        QCOMPARE(t.till->prompter.problems(), QString());
        QCOMPARE(t.toppedUp(), Money::fromUnits(300));
    }

    void aTopUpSavedWhileTheBackOfficeIsAwayReachesTheAccountLater()
    {
        // These settings let the same window go on to a new sale after payment, which the second
        // half of the test depends on.
        MifareTill t(connection(), database_->folder(),
                     "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n");
        QVERIFY(t.till->window->open());
        t.watcher.lay(QStringLiteral("Venstre"), kariCard);
        t.till->type(QStringLiteral("MIFARE"));
        QVERIFY(QTest::qWaitFor([&t] { return t.till->total() == Money::fromUnits(300); }, HangGuardMs));
        // The connection is cut only after the top-up is on the receipt, so it is the saving of
        // the sale that meets the missing back office. The sale must still complete, with the
        // message and nothing booked.
        t.backOfficeReachable = false;
        t.till->prompter.expectMessage(
            QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
        t.payCash(QStringLiteral("300"));
        QCOMPARE(t.till->prompter.problems(), QString());
        QCOMPARE(t.toppedUp(), Money());
        // The next sale that books sends what the one before it still owes; the card still on the reader is
        // that sale's customer card.
        t.backOfficeReachable = true;
        QVERIFY(QTest::qWaitFor(
            [&t] { return t.till->head().asString("Or_MifareKort") == QLatin1String("740008708"); },
            HangGuardMs));
        t.till->type(QStringLiteral("MIFARE"));
        QVERIFY(QTest::qWaitFor([&t] { return t.till->total() == Money::fromUnits(300); }, HangGuardMs));
        t.payCash(QStringLiteral("300"));
        QCOMPARE(t.till->prompter.problems(), QString());
        // 300 from the waiting top-up and 300 from this sale. A total of 300 would mean that the
        // first was lost, and 900 that it was sent twice.
        QCOMPARE(t.toppedUp(), Money::fromUnits(600));
    }

    void aChosenCustomerOutlivesThePaymentScreenAndTheCard()
    {
        MifareTill t(connection(), database_->folder());
        t.sell();
        db::MemTable& h = t.till->head();
        h.edit();
        // Customer 900 and the discount card R900 are set by hand, as if chosen before a Mifare
        // card came into play.
        h.setValue("Or_Ku_Id", 900);
        h.setValue("Or_Ra_Id", "R900");
        h.setValue("Or_Ra_Rabatt", 10);
        h.post();
        // Leaving the payment window without paying must not touch the chosen customer, although
        // the window can work with the card account.
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* window) { window->reject(); });
        t.till->action("actiPayment")->trigger();
        QCOMPARE(h.asInteger("Or_Ku_Id"), 900);
        t.watcher.lay(QStringLiteral("Venstre"), kariCard);
        QCOMPARE(h.asInteger("Or_Ku_Id"), 4711);
        // Taking the card off brings back both the customer and the discount card from before it
        // was laid, and clears the Mifare card number from the receipt.
        t.watcher.take(QStringLiteral("Venstre"));
        QCOMPARE(h.asInteger("Or_Ku_Id"), 900);
        QCOMPARE(h.asString("Or_Ra_Id"), QStringLiteral("R900"));
        QVERIFY(h.isNull("Or_MifareKort"));
    }
};

LUMORA_TEST_MAIN(TestDbWindowMifareCard)
#include "tst_db_windowmifarecard.moc"
