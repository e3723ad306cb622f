/*
 * Runs the card payment window against test databases, a fake card reader and a sale row held in
 * memory. MifareShop sets all of this up; a test then lays, takes or swaps cards on the reader and
 * looks at what the window wrote to the sale, what its OK button allows and which messages it
 * showed. Execute blocks in the dialog's own event loop, so whatever the clerk does meanwhile is
 * queued with a zero timer before the call. Expected messages are likewise given to the prompter
 * before the step that shows them.
 */
#include "customers/BonusBackOffice.h"
#include "devices/readers/MifareKort.h"
#include "FakeCardReaderWatcher.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "sales/ReceiptTables.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The reader tells a card as a number, while the RABATTKORT rows hold the same digits as text;
// that text leads on to the customer, here 4711.
constexpr quint32 kariCard = 740008708;
constexpr quint32 blockedCard = 740008709;
// Has no row in RABATTKORT, so it leads to no customer.
constexpr quint32 strangerCard = 12345;

// A shop with Kari's card and a blocked customer's, the back office holding their accounts, and an open sale.
struct MifareShop
{
    TestDatabase shop;
    BonusBackOffice backOffice;
    FakeCardReaderWatcher watcher;
    ScriptedPrompter prompter;
    ReceiptTables sale;
    // Declared after the databases, the reader, the prompter and the sale it is built on, so it is
    // destroyed before them.
    std::unique_ptr<TfrmMifareKort> window;
    // What the window told its card callback, in order; an empty text means that the card was
    // taken off.
    QStringList customerCards;
    // The payment screen open on the sale, and how often it took the sale's new total.
    bool paymentOpen = false;
    int paymentResets = 0;

    explicit MifareShop(TfrmMifareKort::Settings settings = {})
    {
        // The tables must exist before the rows below are put in.
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET) VALUES (4711, 'Kari Nordmann', 0), "
               "(4712, 'Per Sperret', 1)");
        c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS) VALUES "
               "('740008708', 'Kari', 0, 1, 0), ('740008709', 'Per', 0, 1, 0)");
        c.exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('740008708', 4711), "
               "('740008709', 4712)");
        // The blocked customer has 500 on the account, so a refusal cannot come from a low
        // balance. Kari has no transaction until setBalance is called.
        backOffice.connection().exec(
            "INSERT INTO MifareTransaksjon (Mift_Id, Mift_Ku_Id, Mift_Belop) VALUES (1, 4712, 500)");
        sale.memOrdre.append();
        sale.memOrdre.setValue("Or_Id", 81);
        // Customer 1 is the cash customer that a card without an owner puts on the sale.
        sale.memOrdre.setValue("Or_Ku_Id", 1);
        sale.memOrdre.post();
        // Replaces whatever name the caller gave reader 1, so every test can lay its card on
        // "Venstre". A test with two readers sets only the second name.
        settings.Reader1Name = "Venstre";
        // The callbacks capture this, so the shop has to stay at the address it was built at.
        window = std::make_unique<TfrmMifareKort>(
            TfrmMifareKort::Parts{watcher, c, backOffice.connections(), prompter,
                                  [this] { return &sale.memOrdre; },
                                  [this](const QString& card) { customerCards.append(card); },
                                  [this] {
                                      // Calls made while no payment screen is open are answered
                                      // with false and not counted, so the count holds only resets
                                      // of an open screen.
                                      paymentResets += paymentOpen ? 1 : 0;
                                      return paymentOpen;
                                  }},
            settings);
    }
    // Adds one transaction under the fixed id 2. It is Kari's only one, so the amount, which may
    // be negative, is her whole balance.
    void setBalance(const QString& amount)
    {
        backOffice.connection().exec("INSERT INTO MifareTransaksjon (Mift_Id, Mift_Ku_Id, Mift_Belop) VALUES "
                                     "(2, 4711, ?)",
                                     {Money::parse(amount, QLocale::c()).toSqlValue()});
    }
    // The sale's customer as search, discount card or purse card left it.
    void chooseCustomer()
    {
        // Each value differs from what a card without an owner leaves behind, so a field that is
        // not put back shows up. Or_Ra_KunPaaOrdpris is false for that reason: the cleared sale
        // has true.
        db::MemTable& h = sale.memOrdre;
        h.edit();
        h.setValue("Or_Ku_Id", 900);
        h.setValue("Or_Ku_Saldo", QVariant::fromValue(Money::fromUnits(75)));
        h.setValue("Or_Ra_Id", "R900");
        h.setValue("Or_Ra_Rabatt", QVariant::fromValue(Percent::fromWhole(10)));
        h.setValue("Or_Ra_KunPaaOrdpris", false);
        h.setValue("Or_Standard_Bf_Id", 6);
        h.setValue("Or_SagioSaldo", QVariant::fromValue(Money::fromUnits(20)));
        h.post();
    }
    // The customer's fields as text in a fixed order, to be compared in one go. After
    // chooseCustomer they are 900, 75, R900, 10, false, 6, 20 and an empty card number. Only
    // Or_Ku_Saldo tells null from zero here; a test that needs this for other fields asks isNull
    // itself.
    QStringList customerFields() const
    {
        const db::MemTable& h = sale.memOrdre;
        return {h.value("Or_Ku_Id").toString(),
                h.isNull("Or_Ku_Saldo") ? "null" : h.asMoney("Or_Ku_Saldo").toPlainString(),
                h.asString("Or_Ra_Id"),
                h.asPercent("Or_Ra_Rabatt").toPlainString(),
                h.asBoolean("Or_Ra_KunPaaOrdpris") ? "true" : "false",
                h.value("Or_Standard_Bf_Id").toString(),
                h.asMoney("Or_SagioSaldo").toPlainString(),
                h.asString("Or_MifareKort")};
    }
};

} // namespace

// Tests that need the window build their own MifareShop, so no card, balance or sale carries over
// from one to the next.
class TestDbMifareKort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsComeFromTheMifareSection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("readers");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("maxBalance");
        // Names left out stay empty, but the descriptions, the warning amount and the highest
        // balance have defaults, and the credit limit is zero.
        QTest::newRow("nothing set") << QByteArray("[Mifare]\r\nEnabled=1\r\n")
                                     << QStringList({"", "Venstre side", "", "Høyre side"}) << 0 << "50"
                                     << "1000";
        // Reader 1 has no description here and keeps its default, though reader 2 is given one.
        // The amounts use a decimal point whatever the locale.
        QTest::newRow("two readers")
            << QByteArray("[Mifare]\r\nReader1Name=ACS 0\r\nReader2Name=ACS 1\r\nReader2Description=Kafé\r\n"
                          "CreditLimitExceedValue=100\r\nWarningAmount=75.5\r\nMaxBalance=2500\r\n")
            << QStringList({"ACS 0", "Venstre side", "ACS 1", "Kafé"}) << 100 << "75.5"
            << "2500";
    }
    void settingsComeFromTheMifareSection()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, readers);
        QFETCH(int, limit);
        QFETCH(QString, warning);
        QFETCH(QString, maxBalance);
        const auto settings = TfrmMifareKort::Settings::fromIni(IniDocument::fromBytes(ini));
        QCOMPARE(QStringList({settings.Reader1Name, settings.Reader1Description, settings.Reader2Name,
                              settings.Reader2Description}),
                 readers);
        QCOMPARE(settings.CreditLimitExceedValue, Money::fromUnits(limit));
        QCOMPARE(settings.WarningAmount, Money::parse(warning, QLocale::c()));
        QCOMPARE(settings.MaxBalance, Money::parse(maxBalance, QLocale::c()));
    }

    void creditLimitDecidesThePurchase_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("allowed");
        // The limit is how far below zero the account may go: -50 less 50 is -100, just within a
        // limit of 100, while 51 in the next row would leave -101.
        QTest::newRow("limit 100, balance -50, 50") << 100 << "-50"
                                                    << "50" << true;
        QTest::newRow("limit 100, balance -50, 51") << 100 << "-50"
                                                    << "51" << false;
        // Without a limit the balance may reach zero but not pass it: 49.99 less 49.99 is allowed,
        // and 49.99 less 50 leaves -0.01 and is refused.
        QTest::newRow("no limit, balance covers to the øre") << 0 << "49.99"
                                                             << "49.99" << true;
        QTest::newRow("no limit, one øre short") << 0 << "49.99"
                                                 << "50" << false;
    }
    void creditLimitDecidesThePurchase()
    {
        QFETCH(int, limit);
        QFETCH(QString, balance);
        QFETCH(QString, amount);
        QFETCH(bool, allowed);
        TfrmMifareKort::Settings settings;
        settings.CreditLimitExceedValue = Money::fromUnits(limit);
        MifareShop shop(settings);
        shop.setBalance(balance);
        // Closes the dialog from inside its event loop; without it Execute would go on waiting.
        QTimer::singleShot(0, shop.window.get(), [&shop] { shop.window->reject(); });
        // False because the dialog was rejected, whatever the limit says. The call is made for its
        // amount, which the window still holds when the card is laid below.
        QVERIFY(!shop.window->Execute(Money::parse(amount, QLocale::c())));
        shop.watcher.lay("Venstre", kariCard);
        QCOMPARE(shop.window->OkButton()->isEnabled(), allowed);
        QCOMPARE(shop.window->WarningText(),
                 allowed ? QString() : QStringLiteral("Saldo er for lav til å fullføre kjøpet"));
        // The sale gets the card's customer and balance even when the purchase is refused.
        QCOMPARE(shop.sale.memOrdre.asInteger("Or_Ku_Id"), 4711);
        QCOMPARE(shop.sale.memOrdre.asMoney("Or_MifareSaldo"), Money::parse(balance, QLocale::c()));
        QCOMPARE(shop.prompter.problems(), QString());
    }

    // No Execute comes first, so no amount has been asked for, and the account holds 500. The
    // block alone disables OK, and the clerk sees the same text as for a low balance.
    void blockedCustomerCannotPayWhateverTheBalance()
    {
        MifareShop shop;
        shop.watcher.lay("Venstre", blockedCard);
        QVERIFY(!shop.window->OkButton()->isEnabled());
        QCOMPARE(shop.window->WarningText(), QStringLiteral("Saldo er for lav til å fullføre kjøpet"));
    }

    void cardWithoutDiscountCardLeavesTheCashCustomer()
    {
        MifareShop shop;
        // A customer is chosen first, so the checks below show fields being emptied and not merely
        // fields that were never set.
        shop.chooseCustomer();
        shop.watcher.lay("Venstre", strangerCard);
        QVERIFY(!shop.window->OkButton()->isEnabled());
        QCOMPARE(shop.window->WarningText(), QString());
        const db::MemTable& h = shop.sale.memOrdre;
        QCOMPARE(h.asInteger("Or_Ku_Id"), 1);
        // These three must be null and not zero, while the discount is zero and the flag below it
        // true.
        QVERIFY(h.isNull("Or_Ku_Saldo") && h.isNull("Or_Ra_Id") && h.isNull("Or_Standard_Bf_Id"));
        QVERIFY(h.asPercent("Or_Ra_Rabatt").isZero());
        QVERIFY(h.asBoolean("Or_Ra_KunPaaOrdpris"));
        QVERIFY(h.asMoney("Or_SagioSaldo").isZero());
        QCOMPARE(h.asString("Or_MifareKort"), QStringLiteral("12345"));
        // The card number goes, and the customer from before the card comes back with all fields,
        // though the unknown card had emptied them.
        shop.watcher.take("Venstre");
        QCOMPARE(shop.customerFields(), QStringList({"900", "75", "R900", "10", "false", "6", "20", ""}));
    }

    // The customer chosen before the card follows the card on and off; a sale no card was put on keeps its
    // own.
    void takingTheCardOffPutsBackTheSalesCustomer()
    {
        MifareShop shop;
        shop.chooseCustomer();
        const QStringList chosen = shop.customerFields();
        // With no card laid, none of these three calls may reset the chosen customer to the cash
        // customer.
        shop.window->Disable();
        shop.window->Enable();
        shop.window->RefreshOrdre();
        QCOMPARE(shop.customerFields(), chosen);
        shop.watcher.lay("Venstre", kariCard);
        QCOMPARE(shop.sale.memOrdre.asInteger("Or_Ku_Id"), 4711);
        QCOMPARE(shop.sale.memOrdre.asString("Or_MifareKort"), QStringLiteral("740008708"));
        shop.watcher.take("Venstre");
        QCOMPARE(shop.customerFields(), chosen);
        // The card's balance is not among customerFields, so it is checked by itself.
        QVERIFY(shop.sale.memOrdre.isNull("Or_MifareSaldo"));
        // One call for laying the card and one for taking it off. The Disable, Enable and
        // RefreshOrdre before them made none.
        QCOMPARE(shop.customerCards, QStringList({"740008708", ""}));
    }

    void cardTakenOffAfterANewSaleLeavesTheNewSale()
    {
        MifareShop shop;
        shop.watcher.lay("Venstre", kariCard);
        db::MemTable& h = shop.sale.memOrdre;
        // The same row is reused for sale 82 with no card on it. What the window kept from sale 81
        // must not be written over the new customer when the card comes off.
        h.edit();
        h.setValue("Or_Id", 82);
        h.setValue("Or_Ku_Id", 900);
        h.setNull("Or_MifareKort");
        h.post();
        shop.watcher.take("Venstre");
        QCOMPARE(h.asInteger("Or_Ku_Id"), 900);
    }

    void disabledWindowLeavesTheSale()
    {
        MifareShop shop;
        shop.window->Disable();
        // The reader still signals the card; it is the window that must ignore it.
        shop.watcher.lay("Venstre", kariCard);
        QCOMPARE(shop.sale.memOrdre.asInteger("Or_Ku_Id"), 1);
        QVERIFY(shop.sale.memOrdre.isNull("Or_MifareKort"));
    }

    void anEnabledWindowTakesTheCardLaidWhileItWasDisabled()
    {
        MifareShop shop;
        shop.window->Disable();
        // The reader keeps the card, and no second signal follows Enable, so the window has to
        // find the card without one.
        shop.watcher.lay("Venstre", kariCard);
        shop.window->Enable();
        QCOMPARE(shop.sale.memOrdre.asString("Or_MifareKort"), QStringLiteral("740008708"));
        QCOMPARE(shop.sale.memOrdre.asInteger("Or_Ku_Id"), 4711);
    }

    void theStatusTellsTheReadersState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << int(TSCCardState::sccsUnknown) << "Ukjent";
        // Exclusive and shared both mean a usable card to the clerk and share one text; the other
        // states have their own.
        QTest::newRow("exclusive") << int(TSCCardState::sccsExclusive) << "OK";
        QTest::newRow("shared") << int(TSCCardState::sccsShared) << "OK";
        QTest::newRow("available") << int(TSCCardState::sccsAvailable) << "Tilgjengelig";
        QTest::newRow("bad card") << int(TSCCardState::sccsBadCard) << "Ugyldig kort";
        QTest::newRow("no card") << int(TSCCardState::sccsNoCard) << "Kort mangler";
    }
    void theStatusTellsTheReadersState()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        MifareShop shop;
        shop.watcher.report("Venstre", TSCCardState(state));
        // Found by its object name, so renaming the label breaks the test; the pointer is null
        // then, and is checked before use.
        auto* status = shop.window->findChild<QLabel*>(QStringLiteral("lblStatus"));
        QVERIFY(status);
        QCOMPARE(status->text(), text);
    }

    void aCardThatCannotBeReadIsToBeLaidOnAgain()
    {
        MifareShop shop;
        // The text in brackets is the reader's own message, passed on as it came.
        shop.prompter.expectMessage(
            "Be kunden fjerne og legge kortet på kortleseren på nytt. (Ingen data returnert)");
        shop.watcher.cannotRead("Venstre", "Ingen data returnert");
        QCOMPARE(shop.prompter.problems(), QString());
        QVERIFY(shop.sale.memOrdre.isNull("Or_MifareKort"));
    }

    void okWithoutACardOnTheSaleIsRefused()
    {
        MifareShop shop;
        // Covers the 10 asked for below, so the refusal can only come from the missing card
        // number.
        shop.setBalance("100");
        shop.prompter.expectMessage("Kan ikke gjennomføre Mifare transaksjon, fordi kortnummer mangler");
        shop.watcher.lay("Venstre", kariCard);
        QTimer::singleShot(0, shop.window.get(), [&shop] {
            shop.watcher.take("Venstre");
            // Clicking a disabled button does nothing in Qt, so it is enabled by hand to reach the
            // check that OK makes itself.
            shop.window->OkButton()->setEnabled(true);
            shop.window->OkButton()->click();
            // Ends Execute, which would otherwise go on waiting after the refused OK.
            shop.window->reject();
        });
        QVERIFY(!shop.window->Execute(Money::fromUnits(10)));
        QCOMPARE(shop.prompter.problems(), QString());
    }

    // Another card found by OK's own read: with the payment screen open it takes the new total and the
    // clerk presses the account's button again; without one the new card pays.
    void aNewCardFoundByOkGoesToTheSale_data()
    {
        QTest::addColumn<bool>("paymentOpen");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("message");
        QTest::newRow("payment screen open")
            << true << false
            << "Et nytt kort er satt inn, og beløpet er endret. Trykk på Mifare knappen en gang til";
        QTest::newRow("no payment screen") << false << true << "";
    }
    void aNewCardFoundByOkGoesToTheSale()
    {
        QFETCH(bool, paymentOpen);
        QFETCH(bool, paid);
        QFETCH(QString, message);
        MifareShop shop;
        shop.setBalance("100");
        // Laid before the payment screen is marked open, so this card is not counted as a reset.
        shop.watcher.lay("Venstre", kariCard);
        shop.paymentOpen = paymentOpen;
        if (!message.isEmpty())
            shop.prompter.expectMessage(message);
        QTimer::singleShot(0, shop.window.get(), [&shop] {
            // No signal is sent, so the window still shows Kari's card when OK is clicked, and
            // only OK's own read can find the other one.
            shop.watcher.swapUnannounced("Venstre", blockedCard);
            shop.window->OkButton()->click();
            // Where OK has paid, the dialog is closed already, and only the row that must press
            // again needs rejecting.
            if (shop.window->isVisible())
                shop.window->reject();
        });
        QCOMPARE(shop.window->Execute(Money::fromUnits(100)), paid);
        // The new card is on the sale in both rows, paid or not.
        QCOMPARE(shop.sale.memOrdre.asString("Or_MifareKort"), QString::number(blockedCard));
        QCOMPARE(shop.paymentResets, paymentOpen ? 1 : 0);
        QCOMPARE(shop.prompter.problems(), QString());
    }

    // While the dialog waits for OK a new card only shows on it; once OK was pressed a new card resets the
    // open payment screen again.
    void theOpenPaymentFollowsANewCardOnlyAfterOk()
    {
        MifareShop shop;
        shop.setBalance("100");
        // OK is disabled for the blocked card, so the click further down works only if the window
        // has followed the change to Kari's.
        shop.watcher.lay("Venstre", blockedCard);
        shop.paymentOpen = true;
        QTimer::singleShot(0, shop.window.get(), [&shop] {
            shop.watcher.take("Venstre");
            shop.watcher.lay("Venstre", kariCard);
            shop.window->OkButton()->click();
        });
        QVERIFY(shop.window->Execute(Money::fromUnits(100)));
        // The payment screen was open while the cards changed in the dialog, and still it was not
        // reset.
        QCOMPARE(shop.paymentResets, 0);
        shop.watcher.take("Venstre");
        // After OK the same kind of change does count: taking the card off resets the screen once.
        QCOMPARE(shop.paymentResets, 1);
        QVERIFY(shop.sale.memOrdre.isNull("Or_MifareKort"));
        QCOMPARE(shop.prompter.problems(), QString());
    }

    void okPaysWithTheCardOnTheReader()
    {
        MifareShop shop;
        // Just covers the purchase of 100 when there is no credit limit.
        shop.setBalance("100");
        shop.watcher.lay("Venstre", kariCard);
        QTimer::singleShot(0, shop.window.get(), [&shop] { shop.window->OkButton()->click(); });
        QVERIFY(shop.window->Execute(Money::fromUnits(100)));
        QCOMPARE(shop.sale.memOrdre.asString("Or_MifareKort"), QStringLiteral("740008708"));
    }

    void twoCardsAskWhichReaderAndCancelSelectsTheFirst_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("customer");
        // Cancelling is not the same as choosing no card: the first reader's card, Kari's, is
        // used.
        QTest::newRow("cancelled: reader 1") << true << 4711;
        QTest::newRow("right side chosen") << false << 4712;
    }
    void twoCardsAskWhichReaderAndCancelSelectsTheFirst()
    {
        QFETCH(bool, cancelled);
        QFETCH(int, customer);
        TfrmMifareKort::Settings settings;
        settings.Reader2Name = "Høyre";
        MifareShop shop(settings);
        int asked = 0;
        // Takes the place of the question to the clerk and counts how often it is put. The answer
        // is an index from zero, so 1 is the second reader; no value means cancelled.
        shop.window->AskReader = [&]() -> std::optional<int> {
            ++asked;
            return cancelled ? std::nullopt : std::optional<int>(1);
        };
        shop.watcher.lay("Venstre", kariCard);
        // A single card is taken without a question; the second one brings exactly one.
        QCOMPARE(asked, 0);
        shop.watcher.lay("Høyre", blockedCard);
        QCOMPARE(asked, 1);
        QCOMPARE(shop.sale.memOrdre.asInteger("Or_Ku_Id"), customer);
    }
};

LUMORA_TEST_MAIN(TestDbMifareKort)
#include "tst_db_mifarekort.moc"
