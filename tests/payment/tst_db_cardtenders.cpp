/*
 * Pays with a chain card and a Mifare card and follows the resulting bookings from the sale to the
 * back office. Cards holds two databases: the shop's, where a sale's bookings are saved, and the
 * back office's, which can be made unreachable. The order is press, save(), then SendPending(),
 * which returns one text for each booking it could not send. The tests repeat SendPending()
 * through failures and successes to see that a booking waits until it gets through and is not sent
 * twice.
 */
#include "frame/db/Connection.h"
#include "payment/BonusBookings.h"
#include "payment/ChainCardTender.h"
#include "payment/MifareCardTender.h"
#include "PaymentFakes.h"
#include "sales/LumoraBookings.h"
#include "sales/SaveOrderBatch.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

struct CardKeyboard final : ICardKeyboard
{
    QString data;
    QStringList shown;
    // Returns the prepared card data whatever it is asked, so a test has to set data before the
    // press.
    QString Execute(int, Money) override { return data; }
    void DisplayText(const QString& text) override { shown.append(text); }
};

// Plays the Mifare reader. Amounts are noted even when approve is false, so charged holds what was
// asked for and not what was paid.
struct MifareReaderWindow final : IMifareWindow
{
    bool approve = true;
    QList<Money> charged;
    bool Execute(Money amount) override
    {
        charged.append(amount);
        return approve;
    }
    // The limit for the low balance message: 100 less a payment of 60 leaves 40, which is below
    // 50.
    Money WarningAmount() const override { return Money::fromUnits(50); }
    Money MaxBalance() const override { return Money::fromUnits(1000); }
    void Enable() override {}
    void Disable() override {}
    void RefreshOrdre() override {}
};

struct BonusProcedures final : ILumoraBonusProcedures
{
    QStringList calls;
    bool fail = false;
    void BrukRabattkortBonus(db::Connection&, const QString& raId, qint64 orId, const QString& avdNr,
                             const QString& kasseNr, Money bonus) override
    {
        // Thrown before the call is noted, so calls holds just the successful bookings and a retry
        // does not show up twice.
        if (fail)
            throw Exception("Tidsavbrudd");
        calls.append(
            QString("bruk %1 %2 %3 %4 %5").arg(raId).arg(orId).arg(avdNr, kasseNr, bonus.toPlainString(2)));
    }
    void LagreRabattkortTransaksjon(db::Connection&, const QString& raId, Money earned) override
    {
        if (fail)
            throw Exception("Tidsavbrudd");
        calls.append(QString("opptjent %1 %2").arg(raId, earned.toPlainString(2)));
    }
};

struct BookingNumbers final : IReceiptNumberSeries
{
    qint64 next = 1;
    // One counter serves whatever series is asked for, so the numbers are unique across series but
    // not consecutive within one.
    qint64 GetID(const QString&) override { return next++; }
};

void backOfficeAccounts(db::Connection& c)
{
    upgradeToProgramSchema(c);
    c.exec("CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL)");
    c.exec("CREATE TABLE MifareTransaksjon (Mift_Id INTEGER NOT NULL PRIMARY KEY, Mift_Ku_Id INTEGER, "
           "Mift_Kortnummer varchar(50), Mift_Tidspunkt timestamp(3), Mift_Ik_Ku_Id INTEGER, Mift_Kassenr "
           "varchar(20), Mift_Or_Id INTEGER, Mift_Belop numeric(18,2), Mift_Status INTEGER)");
    // Department 12 belongs to internal customer 900012; the bookings in Cards are set up for " 12
    // ", with blanks.
    c.exec("INSERT INTO internkunde (ik_ku_id, ik_avdelingsnummer) VALUES (900012, '12')");
}

} // namespace

// The card tenders that reach the shop and back-office databases: the chain card on the card keyboard and the
// Mifare account, whose booking is kept with the sale and sent after its save.
class TestDbCardTenders : public QObject
{
    Q_OBJECT

    struct Cards
    {
        TestDatabase shop;
        TestDatabase backOffice;
        PaymentFixture f;
        CardKeyboard keyboard;
        MifareReaderWindow mifare;
        BonusProcedures bonus;
        BookingNumbers numbers;
        bool reachable = true;
        std::unique_ptr<LumoraBookings> bookings;
        std::unique_ptr<ChainCardTender> chain;
        std::unique_ptr<MifareCardTender> mifareTender;

        Cards()
        {
            f.sale.catalogue.customers.insert(4711, "Kari Nordmann");
            upgradeToProgramSchema(shop);
            backOfficeAccounts(backOffice.connection());
            // Card number 7012345 is what the settings below cut out of the known card's data.
            shop.connection().exec(
                "INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_KORTNR) VALUES (4711, 'Kari Nordmann', 7012345)");
            bookings = std::make_unique<LumoraBookings>(
                shop.connection(), numbers,
                [this]() -> std::unique_ptr<db::Connection> {
                    // Read at the time of the call, so a test can switch reachable between two
                    // sends. A null connection stands for a back office that can't be reached.
                    return reachable ? backOffice.connect() : nullptr;
                },
                bonus, " 12 ", "3", "C:/Lumora/Lumora.UDL");
            ChainCardSettings settings;
            // The card number starts at the pattern and is seven characters long: in
            // ";99701234500?" the first "70" comes after ";99", which gives 7012345.
            settings.ExtractPattern = "70";
            settings.ExtractLength = 7;
            const QLocale nb(QLocale::NorwegianBokmal, QLocale::Norway);
            chain = std::make_unique<ChainCardTender>(*f.ordre, shop.connection(), keyboard, f.sale.prompter,
                                                      settings, nb);
            mifareTender =
                std::make_unique<MifareCardTender>(*f.ordre, &mifare, f.sale.prompter, *bookings, nb);
            f.tenders.add(1, "KONTANT");
            f.tenders.add(9, "SELVO");
            f.tenders.add(15, "MIFARE");
            f.handlers.insert(9, chain.get());
            f.handlers.insert(15, mifareTender.get());
            f.total(10000);
            f.make();
            // The screen opens and stays on the sale; each press then runs as from its buttons.
            f.screen->Execute(*f.ordre, {}, f.ordre->memOrdre.asMoney("Or_TotalInklMva"));
        }
        // Puts a customer and a Mifare card with the given balance, in whole kroner, on the order.
        // It has to be called before the press on tender 15, which reads them.
        void mifareCard(qint64 balance)
        {
            db::MemTable& h = f.ordre->memOrdre;
            h.edit();
            h.setValue("Or_Ku_Id", 4711);
            h.setValue("Or_MifareKort", "04A1B2C3");
            h.setValue("Or_MifareSaldo", QVariant::fromValue(Money::fromUnits(balance)));
            h.post();
        }
        // The bookings as the sale's save writes them.
        void save()
        {
            SaveOrderBatch batch;
            bookings->AddToSave(batch);
            batch.run(shop.connection());
            // The list is emptied once it is written, so what SendPending() handles afterwards has
            // to come from the shop database.
            bookings->clear();
        }
        int accountRows()
        {
            return backOffice.connection()
                .query("SELECT COUNT(*) FROM MifareTransaksjon")
                .value(0, 0)
                .toInt();
        }
    };

private Q_SLOTS:
    void chainCardNamesTheCustomer_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<qint64>("customer");
        QTest::newRow("known card") << ";99701234500?" << true << QString() << qint64(4711);
        // The customer is already on the order when the question comes up and stays there after a
        // no.
        QTest::newRow("declined") << ";99701234500?" << false << "Betaling med spesialkort (Preh) ble avbrutt"
                                  << qint64(4711);
        // Contains the pattern and is cut to 7099999, which no customer has, so the order keeps
        // customer 1.
        QTest::newRow("unknown card") << "7099999" << false << "Kort nr 7099999 ble ikke funnet" << qint64(1);
        // Without "70" in the data there is no card number to look up, and the press ends with no
        // text at all.
        QTest::newRow("no pattern") << "1234" << false << QString() << qint64(1);
    }
    void chainCardNamesTheCustomer()
    {
        QFETCH(QString, data);
        QFETCH(bool, answer);
        QFETCH(qint64, customer);
        Cards c;
        c.keyboard.data = data;
        // Rows that end with customer 1 do not get as far as the question, so none is scripted for
        // them.
        if (customer != 1)
            c.f.sale.prompter.expectQuestion(
                "Vil du fullføre kortsalg til kunde Kari Nordmann på kroner 100,00 ?", answer);
        QTEST(c.f.press(9, "100"), "refusal");
        QCOMPARE(c.f.sale.prompter.problems(), QString());
        QCOMPARE(c.f.ordre->memOrdre.asInteger("Or_Ku_Id"), customer);
    }

    void lowBalanceIsShownAndBookedAfterTheSave()
    {
        Cards c;
        c.mifareCard(100);
        c.f.sale.prompter.expectMessage("Ny saldo etter denne transaksjon er: 40,00");
        QCOMPARE(c.f.press(15, "60"), QString());
        QCOMPARE(c.f.sale.prompter.problems(), QString());
        QVERIFY(c.f.ordre->fOverridePrintReceiptMode);
        QCOMPARE(c.mifare.charged, QList<Money>{Money::fromUnits(60)});
        // Nothing goes to the back office during the payment itself; the booking waits for the
        // sale to be saved.
        QCOMPARE(c.accountRows(), 0);

        c.save();
        c.reachable = false;
        // One booking could not be sent and gives one text. It must stay pending, or the
        // customer's account would not be charged.
        QCOMPARE(c.bookings->SendPending().size(), 1);
        QCOMPARE(c.accountRows(), 0);
        c.reachable = true;
        QCOMPARE(c.bookings->SendPending(), QStringList());
        // The second send finds nothing left to do; without that the account would be charged
        // twice.
        QCOMPARE(c.bookings->SendPending(), QStringList());
        const db::Rows rows =
            c.backOffice.connection().query("SELECT Mift_Belop, Mift_Or_Id FROM MifareTransaksjon");
        QCOMPARE(rows.size(), 1);
        // A payment is booked as a negative amount, here -60 for the 60 charged.
        QCOMPARE(Money::fromSqlValue(rows.value(0, "Mift_Belop")), Money::fromUnits(-60));
    }

    void mifareRefusals()
    {
        Cards empty;
        empty.mifareCard(0);
        QCOMPARE(empty.f.press(15, "60"),
                 QString("Mifare kortet kan ikke benyttes, fordi saldo etter påfylling på konto er 0,00"));
        Cards declined;
        declined.mifareCard(500);
        declined.mifare.approve = false;
        QCOMPARE(declined.f.press(15, "60"), QString("Betaling med Mifare-kort ble ikke gjennomført"));
        // With no approval there must be no booking, since the sale's save would otherwise carry
        // it to the account.
        QVERIFY(declined.bookings->pending().isEmpty());
        Cards topUp;
        topUp.mifareCard(500);
        topUp.f.sale.catalogue.add("MIFARE", 20000);
        SalesFixture::addLine(*topUp.f.ordre, "MIFARE", 1000, 20000, 0);
        // The line is added while the screen is open, so the new total has to be given to it
        // before the press.
        topUp.f.screen->SetAndDisplayTotals(false, topUp.f.ordre->memOrdre.asMoney("Or_TotalInklMva"));
        topUp.f.sale.prompter.expectMessage(
            "Du kan ikke bruke Mifare kort som betaling i samme transaksjon som kort påfyll");
        // The cashier has already been told in a message, so the press ends as an abort and not
        // with a second text.
        QCOMPARE(topUp.f.press(15, "60"), QString("abort"));
        QCOMPARE(topUp.f.sale.prompter.problems(), QString());
    }

    void bonusIsBookedOnceAfterTheSave()
    {
        Cards c;
        c.f.ordre->memOrdre.edit();
        // The trailing blank has to be gone in the recorded calls, which read "RK-55".
        c.f.ordre->memOrdre.setValue("Or_Ra_Id", "RK-55 ");
        c.f.ordre->memOrdre.post();
        QCOMPARE(c.f.press(1, "120"), QString());
        // 120 in cash on a sale of 100 gives 20 back, which is passed along: the earned amount
        // becomes 100.00 and not 120.00.
        BonusBookings::Record(*c.bookings, *c.f.ordre, true, Money::fromUnits(15), c.f.screen->GiveBack());
        c.save();
        c.reachable = false;
        // The used and the earned bonus are separate bookings, so an unreachable back office gives
        // two texts.
        QCOMPARE(
            c.bookings->SendPending(),
            (QStringList{"Filen C:/Lumora/Lumora.UDL finnes ikke. Kan ikke oppdatere bruk av bonus!",
                         "Filen C:/Lumora/Lumora.UDL finnes ikke. Kan ikke oppdatere opptjening av bonus!"}));
        c.reachable = true;
        c.bonus.fail = true;
        // Two texts again: a failure in the first booking does not stop the second from being
        // tried, and both stay pending.
        QCOMPARE(c.bookings->SendPending(), (QStringList{"Tidsavbrudd", "Tidsavbrudd"}));
        c.bonus.fail = false;
        QCOMPARE(c.bookings->SendPending(), QStringList());
        QCOMPARE(c.bookings->SendPending(), QStringList());
        const qint64 orId = c.f.ordre->memOrdre.asInteger("Or_Id");
        // After two failed rounds, one good one and one with nothing to send, each booking has got
        // through exactly once, the used bonus before the earned.
        QCOMPARE(c.bonus.calls,
                 (QStringList{QString("bruk RK-55 %1 12 3 15.00").arg(orId), "opptjent RK-55 100.00"}));
    }

    void noBonusWithoutDiscountCard()
    {
        Cards c;
        QCOMPARE(c.f.press(1, "100"), QString());
        BonusBookings::Record(*c.bookings, *c.f.ordre, true, Money::fromUnits(15), c.f.screen->GiveBack());
        // Or_Ra_Id is not set here, so nothing is recorded although a used bonus of 15 is passed
        // in.
        QVERIFY(c.bookings->pending().isEmpty());
    }
};

LUMORA_TEST_MAIN(TestDbCardTenders)
#include "tst_db_cardtenders.moc"
