/*
 * Saves a receipt through the real saver, then reverses it into a new open sale and checks lines,
 * customer and payment. The original is saved once in initTestCase(), and each test opens its own
 * ReverseShop on the same database. The reversal reads the saved receipt, enters its products
 * through the item lookup, and hands the original payments to the payment action. That action is
 * replaced by a recorder, so no payment is carried out.
 */
#include "frame/db/Connection.h"
#include "LookupFakes.h"
#include "sales/ReverseOrder.h"
#include "sales/ShopCatalogue.h"
#include "SaveFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// An open sale over the shop database with the real catalogue and lookup.
struct ReverseShop
{
    ShopCatalogue catalogue;
    SalesFakeNumberSeries numbers;
    SalesFakeFiscal fiscal;
    SalesFakeJournal journal;
    SalesFakeView view;
    ScriptedPrompter prompter;
    ManualClock clock;
    LookupSoundRecorder sound;
    LookupFakeCards cards;
    LookupFakeDialogs dialogs;
    LookupFakeScreen screen;
    LookupFakeJournal discountJournal;
    DiscountRules discounts;
    ComponentProducts components;
    // The receipt and the lookup are declared last because they refer to the members above and
    // must be destroyed before them.
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<FindItem> find;

    explicit ReverseShop(db::Connection& connection)
        : catalogue(connection)
        , discounts(DiscountServices{catalogue, screen, discountJournal, prompter}, LookupSettings())
        , components(catalogue)
    {
        OrdreServices services{numbers,   fiscal,  journal, catalogue, components,
                               discounts, nullptr, view,    prompter,  clock};
        ordre = std::make_unique<Ordre>(services, SalesFixture::shopSettings(), DiscountLevels{},
                                        QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // The discount rules and the receipt need each other. The rules are built first and passed
        // to the receipt, and are then told about it here, before any line is entered.
        discounts.attach(*ordre);
        find = std::make_unique<FindItem>(
            FindItemServices{*ordre, catalogue, discounts, cards, dialogs, screen, sound, prompter},
            LookupSettings());
        // The reversal writes into an open receipt, so one is started here.
        ordre->NewReceipt();
    }
};

// Counts the calls and keeps the tender id of each payment row, which tells a payment started with
// no rows from one that was never started.
struct PaymentStarted final : IReversePayment
{
    int calls = 0;
    QList<qint64> tenders;
    void actiPaymentExecute(const db::Rows& paymentsToReverse) override
    {
        ++calls;
        for (int row = 0; row < paymentsToReverse.size(); ++row)
            tenders.append(paymentsToReverse.value(row, "BT_BF_ID").toLongLong());
    }
};

} // namespace

// A saved receipt reversed by a new one with opposite quantities, paid back with the original tenders.
class TestReverseOrder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

    // Receipt 900: 2 × P1 at 50.00 with 10 %, a cancelled line of P1 and a line of a product since removed.
    void saveOriginal()
    {
        ReceiptTables t;
        fillReceipt(t, 900, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), Money::fromUnits(90),
                    Money::fromUnits(72), 3, 2);
        t.memOrdre.edit();
        t.memOrdre.setValue("Or_Ku_Id", 5);
        t.memOrdre.setValue("Or_Ku_Navn", "Ola");
        t.memOrdre.setValue("Or_Telefon", "12345678");
        t.memOrdre.post();
        const char* products[] = {"P1", "P1", "GONE"};
        // Row 0 is a normal sale, row 1 the cancelled line and row 2 the product that is removed
        // later. Quantity, price and discount are the same for all: 2 × 50.00 less 10 % is 90.00,
        // the total of the receipt.
        for (int row = 0; row < 3; ++row) {
            t.memOrdrelinje.setRecNo(row);
            t.memOrdrelinje.edit();
            t.memOrdrelinje.setValue("Ol_Va_Id", products[row]);
            t.memOrdrelinje.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(2)));
            t.memOrdrelinje.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromUnits(50)));
            t.memOrdrelinje.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(10)));
            t.memOrdrelinje.setValue("Ol_Deleted", row == 1);
            t.memOrdrelinje.post();
        }
        SaveNumberSeries numbers(connection());
        ScriptedPrompter prompter;
        OrderSaver saver(connection(), numbers, prompter, saveSettings(database_->folder()));
        // On failure the prompter's messages are printed, since they tell why the save was
        // refused.
        QVERIFY2(saver.SaveOrder(t, "7", false), qPrintable(prompter.seen().join('\n')));
        // Removed after saving, so the stored line points at a product that the lookup can no
        // longer find.
        connection().exec("DELETE FROM VARE WHERE VA_ID = 'GONE'");
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The signing key has to be in place before saveOriginal(), which saves with the same
        // settings.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (5, 'Ola')");
        // P1 costs 100 in the catalogue but was sold at 50. A reversed line at 50 thus proves that
        // the saved price was used.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('P1', 'Pute', 100, 100, 25), ('GONE', 'Borte', 10, 10, 25)");
        saveOriginal();
    }
    void cleanupTestCase() { database_.reset(); }

    void linesComeBackNegatedAtTheirSavedPricesAndPaymentStarts()
    {
        ReverseShop shop(connection());
        // A missing product is reported to the clerk and skipped; the reversal carries on with the
        // rest.
        shop.prompter.expectMessage("Varenummer GONE ble ikke funnet");
        PaymentStarted payment;
        TReverseOrder reverse(connection(), *shop.ordre, *shop.find, payment);

        reverse.MakeReverseOrder(900);

        db::MemTable& h = shop.ordre->memOrdre;
        QCOMPARE(h.asInteger("Or_Ku_Id"), 5);
        QCOMPARE(h.asString("Or_Telefon"), QStringLiteral("12345678"));
        db::MemTable& l = shop.ordre->memOrdrelinje;
        QCOMPARE(l.recordCount(), 2); // the removed product is left out
        for (int row = 0; row < 2; ++row) {
            l.setRecNo(row);
            QCOMPARE(l.asString("Ol_Va_Id"), QStringLiteral("P1"));
            // The sold quantity of 2 comes back as -2, while price and discount keep their sign.
            QCOMPARE(l.asQuantity("Ol_Antall"), Quantity::fromUnits(-2));
            QCOMPARE(l.asMoney("Ol_Salgspris"), Money::fromUnits(50));
            QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(10));
            // The cancelled line is taken over too and stays cancelled, so it must not count in
            // the new receipt.
            QCOMPARE(l.asBoolean("Ol_Deleted"), row == 1);
        }
        // The last line must be posted, or it would still be pending when payment starts.
        QVERIFY(!l.editing());
        QCOMPARE(payment.calls, 1);
        // The original had two payments with tender 1, and both are passed on.
        QCOMPARE(payment.tenders, (QList<qint64>{1, 1}));
    }

    void aReceiptWithoutLinesStillStartsThePayment()
    {
        ReverseShop shop(connection());
        PaymentStarted payment;
        // No receipt 12345 was saved, so there are neither lines nor payments to find. The payment
        // action is still called, with an empty set.
        TReverseOrder(connection(), *shop.ordre, *shop.find, payment).MakeReverseOrder(12345);
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 0);
        QCOMPARE(payment.calls, 1);
        QVERIFY(payment.tenders.isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestReverseOrder)
#include "tst_db_reverseorder.moc"
