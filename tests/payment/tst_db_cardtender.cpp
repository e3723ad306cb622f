/*
 * Pays a sale by card on the payment screen, saves it and reads the payment back from the shop
 * database. CardSale prepares the order and pays it through the tender of a CardBaxiRig; save()
 * then writes the order's tables, and the tests query BETALING and BETALINGBANKINFO by receipt
 * number. The database is made once for the whole class, so sales pile up in it and need number
 * ranges of their own. Paying has to come before saving, and saving before the queries.
 */
#include "CardReceiptPrint.h"
#include "CardTenderRig.h"
#include "frame/ProgramFolder.h"
#include "sales/SaveFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {
// A sale of 249,90 paid by card on the payment screen, its receipt numbers from the given start.
struct CardSale
{
    // The four series start at the same number, so a sale from 7100 is looked up as receipt 7100
    // and its first bank row is 7100 too. Starts lie 100 apart between the sales, which keeps
    // their rows from colliding in the shared database. They are set before NewReceipt(), which
    // begins the receipt that uses them.
    explicit CardSale(qint64 orId)
    {
        f.sale.numbers.next.insert("OR_ID", orId);
        f.sale.numbers.next.insert("BT_ID", orId);
        f.sale.numbers.next.insert("BBI_ID", orId);
        f.sale.numbers.next.insert("OL_ID", orId);
        f.ordre = f.sale.makeOrdre();
        f.ordre->NewReceipt();
        f.tenders.add(1, "KONTANT").Bf_Skuff = 1;
        f.tenders.add(2, "BANKKORT", 3);
        f.total(24990);
        db::MemTable& line = f.ordre->memOrdrelinje;
        line.first();
        line.edit();
        line.setValue("Ol_Navn", "Kaffe");
        line.post();
        f.surroundings.terminal = true;
    }
    // Registers the tender before the screen is made, then opens the screen and returns its
    // answer. The tender is borrowed, so its rig has to live until the payment is over.
    bool pay(CardTender& tender)
    {
        tender.registerIn(f.handlers);
        PaymentSettings settings;
        settings.BankTerminalIsActive = true;
        f.make(settings);
        // Set before Execute(), as the script plays the cashier while the screen is open. The
        // payment is completed only if the press gave no refusal.
        f.view.script = [this] {
            if (f.press(2, "249,90").isEmpty())
                f.screen->PaymentComplete();
        };
        return f.screen->Execute(*f.ordre, {}, kr(24990));
    }
    PaymentFixture f;
};
} // namespace

// A card sale through the BAXI terminal up to the shop database and the printed receipt.
class TestDbCardTender : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<SaveNumberSeries> numbers_;
    QTemporaryDir programFolder_;

    db::Connection& connection() { return database_->connection(); }
    // Returns whether the save succeeded, so callers have to check it before they trust the rows
    // they query.
    bool save(Ordre& ordre, ScriptedPrompter& prompter)
    {
        OrderSaver saver(connection(), *numbers_, prompter, saveSettings(database_->folder()));
        // Sends the saver's log to the test output, where it can explain a failed save.
        saver.TextLog = [](const QString& text) { qWarning("%s", qPrintable(text)); };
        return saver.SaveOrder(ordre.tables, ordre.An_Id, true);
    }
private Q_SLOTS:
    void initTestCase()
    {
        ProgramFolder::setPath(programFolder_.path());
        database_ = std::make_unique<TestDatabase>();
        // Has to run before the first save, which needs the program's tables.
        upgradeToProgramSchema(*database_);
        numbers_ = std::make_unique<SaveNumberSeries>(connection());
        // The key goes to the path that saveSettings() gives for this folder, the same settings
        // that save() hands to the saver.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
    }
    void cleanupTestCase()
    {
        // The series was built on the database's connection, so it goes first.
        numbers_.reset();
        database_.reset();
    }

    void aWholeCardSale()
    {
        CardSale sale(7100);
        CardBaxiRig rig(sale.f.sale.prompter, sale.f.sale.numbers);
        QVERIFY(rig.ready);
        QVERIFY(sale.pay(*rig.tender));
        // The terminal gets the amount in øre as plain digits: 249,90 is sent as 24990.
        QCOMPARE(rig.sim.callsOf(QStringLiteral("Purchase")).value(0).value(1), QStringLiteral("24990"));
        QVERIFY(save(*sale.f.ordre, sale.f.sale.prompter));

        const db::Rows bank = connection().query(
            "SELECT i.BBI_ID, i.BBI_KO_ID, i.BBI_KORTDATA, i.BBI_TIDSSTEMPEL, b.BT_BF_ID, b.BT_BELOP "
            "FROM BETALINGBANKINFO i JOIN BETALING b ON b.BT_ID = i.BBI_BT_ID WHERE b.BT_OR_ID = ?",
            {qint64(7100)});
        QCOMPARE(bank.size(), 1);
        QCOMPARE(bank.value(0, 0).toLongLong(), qint64(7100));
        QCOMPARE(bank.value(0, 1).toLongLong(), qint64(3));
        QCOMPARE(bank.value(0, 2).toString(), QStringLiteral("492500******5678"));
        QCOMPARE(bank.value(0, 3).toString(), QStringLiteral("20260305143015"));
        QCOMPARE(bank.value(0, 4).toLongLong(), qint64(2));
        // The amount is compared as Money and not as text, so it does not matter how the database
        // writes its decimals.
        QCOMPARE(Money::parse(bank.value(0, 5).toString(), QLocale::c()), kr(24990));

        // The callback empties the print text on the terminal. The receipt must still hold that
        // text, and the terminal must have none left afterwards.
        const QString receipt =
            printedCardReceipt(sale.f.ordre->tables, [&rig] { rig.baxi->setStrPrintText(QString()); });
        QVERIFY2(receipt.contains(QStringLiteral("NETS KVITTERING")), qPrintable(receipt));
        QCOMPARE(rig.baxi->strPrintText(), QString());
        QCOMPARE(sale.f.sale.prompter.problems(), QString());
    }

    void aFailedNumberSeriesAfterTheApprovalKeepsThePayment()
    {
        CardSale sale(7200);
        // Only the rig gets the failing series; the sale keeps its own numbers. That way the bank
        // row's number fails while the receipt and the payment still get theirs.
        FailingSeries failing(sale.f.sale.numbers, QStringLiteral("BBI_ID"));
        CardBaxiRig rig(sale.f.sale.prompter, failing);
        QVERIFY(rig.ready);
        sale.f.sale.prompter.expectMessage(QStringLiteral("Klarte ikke å hente nytt nummer for BBI_ID"));
        // The card is already charged when the number fails, so the payment has to stand. Dropping
        // it would leave a charged customer with an unpaid sale.
        QVERIFY(sale.pay(*rig.tender));
        QVERIFY(save(*sale.f.ordre, sale.f.sale.prompter));

        const db::Rows paid =
            connection().query("SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = ?", {qint64(7200)});
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid.value(0, 0).toLongLong(), qint64(2));
        QCOMPARE(Money::parse(paid.value(0, 1).toString(), QLocale::c()), kr(24990));
        // The bank row is what gets lost: the payment is there, but nothing joins to it.
        QCOMPARE(connection()
                     .query("SELECT 1 FROM BETALINGBANKINFO i JOIN BETALING b ON b.BT_ID = i.BBI_BT_ID "
                            "WHERE b.BT_OR_ID = ?",
                            {qint64(7200)})
                     .size(),
                 0);
        // The terminal's receipt does not depend on the bank row and is printed all the same.
        QVERIFY(printedCardReceipt(sale.f.ordre->tables, {}).contains(QStringLiteral("NETS KVITTERING")));
        QCOMPARE(sale.f.sale.prompter.problems(), QString());
    }

    void aBackupProcedurePaymentKeepsItsMarkThroughTheSave()
    {
        CardSale sale(7300);
        CardBaxiRig rig(sale.f.sale.prompter, sale.f.sale.numbers);
        QVERIFY(rig.ready);
        // Makes the terminal answer the purchase with the backup procedure, which the cashier has
        // to accept in the question below.
        rig.answer(QStringLiteral("Purchase"), 1, QStringLiteral("RESERVELØSNING"));
        sale.f.sale.prompter.expectQuestion(
            QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?"), true);
        QVERIFY(sale.pay(*rig.tender));
        QVERIFY(save(*sale.f.ordre, sale.f.sale.prompter));

        // The LEFT JOIN keeps the payment in the result even without a bank row, so a missing one
        // would show up as empty card data and not as a missing payment.
        const db::Rows paid =
            connection().query("SELECT b.BT_BF_ID, b.BT_BELOP, b.BT_INFO1, i.BBI_KORTDATA FROM BETALING b "
                               "LEFT JOIN BETALINGBANKINFO i ON i.BBI_BT_ID = b.BT_ID WHERE b.BT_OR_ID = ?",
                               {qint64(7300)});
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid.value(0, 0).toLongLong(), qint64(2));
        QCOMPARE(Money::parse(paid.value(0, 1).toString(), QLocale::c()), kr(24990));
        QCOMPARE(paid.value(0, 2).toString(), QStringLiteral("Reserveløsning"));
        QCOMPARE(paid.value(0, 3).toString(), QStringLiteral("492500******5678"));
        // An approved card payment carries no mark.
        CardSale approved(7400);
        // A rig of its own, so the backup answer scripted above does not reach this sale.
        CardBaxiRig approving(approved.f.sale.prompter, approved.f.sale.numbers);
        QVERIFY(approving.ready);
        QVERIFY(approved.pay(*approving.tender));
        QVERIFY(save(*approved.f.ordre, approved.f.sale.prompter));
        QVERIFY(connection()
                    .query("SELECT BT_INFO1 FROM BETALING WHERE BT_OR_ID = ?", {qint64(7400)})
                    .value(0, 0)
                    .isNull());
        QCOMPARE(sale.f.sale.prompter.problems(), QString());
        QCOMPARE(approved.f.sale.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbCardTender)
#include "tst_db_cardtender.moc"
