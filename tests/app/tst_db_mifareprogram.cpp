/*
 * Runs the till with virtual contactless cards on a private smart-card service and checks which
 * customer, balance and payments follow from them. One service serves all the tests, while each
 * test builds its own till and sells the same sweater for 125,50. A card laid on or taken off
 * reaches the sale with some delay, so the tests wait on one field of the sale's head before
 * comparing others. Payment runs in modal windows whose answers are registered before the click
 * that opens them, and its results are read back from the databases.
 */
#include "app/ProgramBinding.h"
#include "customers/BonusBackOffice.h"
#include "customers/KundeSok.h"
#include "devices/readers/MifareKort.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "PrivatePcscd.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"
#include "VirtualCard.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The till has to arrive at this number from the card's answer below, and the same number is
// entered as Kari's RABATTKORT in the fixture. The two cards differ by one in both places: 04
// against 05 in the first byte, 740008708 against 740008709 in the number.
constexpr const char* kariCard = "740008708";
const QByteArray kariCardAnswer = QByteArray::fromHex("04A31B2C9000");
// Ola's card, 740008709.
const QByteArray olaCardAnswer = QByteArray::fromHex("05A31B2C9000");

// The till program as it is bound to run, with the Mifare account on: the contactless reader is the first
// slot of the test's own smart-card service, and Kari's card stands for her account of 200 kr in the back
// office, where the customer search also finds Per, who has no card.
struct MifareTill : ProgramMainWindowRig
{
    BonusBackOffice backOffice;

    MifareTill()
    {
        db::Connection& c = database.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7501', 'Genser', 125.50, 125.50, 25)");
        // The way from card to customer goes through three tables: RABATTKORT holds the card
        // number, RABATTKORTKUNDE ties it to a customer, and KUNDE is that customer. So 740008708
        // leads to 4711 and 740008709 to 4712.
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET) VALUES (4711, 'Kari Nordmann', 0)");
        c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS) VALUES "
               "('740008708', 'Kari', 0, 1, 0)");
        c.exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('740008708', 4711)");
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET) VALUES (4712, 'Ola Nordmann', 0)");
        c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS) VALUES "
               "('740008709', 'Ola', 0, 1, 0)");
        c.exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('740008709', 4712)");
        // Payment form 15 may already be in the table, so it is added only when absent and there
        // is never a second row with that id.
        if (c.query("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = 15").isEmpty())
            c.exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) VALUES (15, 'Mifare', 'NOK')");
        // Both forms are switched on, as the tests press btnTender1 and btnTender15, which are
        // named by these ids.
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID IN (1, 15)");
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?, IN_ORGNR = ?"),
               {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("987654321")});
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
               {QStringLiteral("7"), QStringLiteral("Kari"), QStringLiteral("12")});
        // This one booking of 200 is what the sale later shows as Or_MifareSaldo. Its id 900 lets
        // the payment test tell it from the booking the till makes.
        backOffice.connection().exec(
            "INSERT INTO MifareTransaksjon (Mift_Id, Mift_Ku_Id, Mift_Belop) VALUES (900, 4711, 200)");
        // Per is entered in the back office only, so choosing him shows that the search looks
        // beyond the shop's own KUNDE table.
        backOffice.connection().exec(
            "INSERT INTO kunde (ku_id, ku_navn, ku_sperret) VALUES (4800, 'Per Kunde', 0)");
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        IniFile ini(iniFileName());
        // The logout time of 600000 ms is ten minutes, which keeps it out of tests that wait on a
        // reader. The first entry spells out std::pair, and the others take their type from it.
        for (const auto& [key, value] : {std::pair{"AutoLogoutMilliSeconds", "600000"},
                                         {"AutoNewOrder", "0"},
                                         {"RequireReasonOnCancelSale", "0"},
                                         {"SelectCustomerEnabled", "1"}})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(key), QString::fromLatin1(value));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Mifare"), QStringLiteral("Enabled"), QStringLiteral("1"));
        // Slot 0 is also the one the tests lay their cards on through cardPort(0).
        ini.WriteString(QStringLiteral("Mifare"), QStringLiteral("Reader1Name"), PrivatePcscd::readerName(0));

        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
    }
    ~MifareTill()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget))
                delete widget;
        close();
    }

    // The sale "Ekspedere" opened, with the sweater on it.
    TfrmOrdre* sellASweater()
    {
        // The sale opens without blocking, so it can be looked up among the top-level windows
        // right after the trigger; nullptr comes back if there is none. The window is not handed
        // over to the caller: a completed payment ends it, and a QPointer is what lets the tests
        // notice.
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(widget)) {
                auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
                QTest::keyClicks(field, QStringLiteral("7501"));
                QTest::keyClick(field, Qt::Key_Return);
                return sale;
            }
        return nullptr;
    }
};

// The reference points into the sale's own table and is valid only as long as the sale window, so
// it must not be used after a completed payment has ended that window.
db::MemTable& headOf(TfrmOrdre& sale)
{
    return sale.screen().ordre().memOrdre;
}

} // namespace

// The Mifare account in the running program: the main window follows the contactless reader, a card laid
// on it makes the card's customer the sale's, and the account pays at the payment screen.
class TestDbMifareProgram : public QObject
{
    Q_OBJECT

private:
    // One service for the whole run, made in initTestCase and released in cleanupTestCase. A test
    // that stops it has to start it again, or the tests after it have no reader.
    std::unique_ptr<PrivatePcscd> service_;

private Q_SLOTS:
    void initTestCase()
    {
        service_ = std::make_unique<PrivatePcscd>();
        QVERIFY2(service_->started(), "the private smart-card service did not start");
    }
    void cleanupTestCase() { service_.reset(); }
    // The card the test before left on the reader must be gone, as the service sees it, before this
    // test's till starts following the reader.
    void init() { QVERIFY2(PrivatePcscd::slotEmptied(0), "the card of the test before is still counted"); }

    // Customer 1 is what the new sale starts with, and it must be back once the card is off.
    void aCardLaidOnAndTakenOffPutsItsCustomerOnTheSaleAndTakesItOff()
    {
        MifareTill till;
        QPointer<TfrmOrdre> sale = till.sellASweater();
        QVERIFY(sale);
        db::MemTable& head = headOf(*sale);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 1);
        VirtualCard card(kariCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        // Only the card number is waited for. Customer and balance are compared right after it, so
        // they must be on the sale by the time the number is.
        QTRY_COMPARE_WITH_TIMEOUT(head.asString("Or_MifareKort"), QString::fromLatin1(kariCard), HangGuardMs);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 4711);
        QCOMPARE(head.asMoney("Or_MifareSaldo"), Money::fromUnits(200));
        card.takeOff();
        QTRY_VERIFY_WITH_TIMEOUT(head.isNull("Or_MifareKort"), HangGuardMs);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The clerk's own choice of customer: the payment screen opening and closing with no card on the
    // reader leaves it, and Kari's card laid on and taken off again puts it back.
    void aCustomerChosenBySearchOutlivesThePaymentScreenAndACard()
    {
        // The customer is 4800 after the search and after the payment screen, 4711 with the card
        // on, and 4800 again without it. Falling back to customer 1, as in the test above, would
        // be wrong here.
        MifareTill till;
        QPointer<TfrmOrdre> sale = till.sellASweater();
        QVERIFY(sale);
        db::MemTable& head = headOf(*sale);
        whenModal<TfrmKundeSok>([](TfrmKundeSok* search) {
            search->meSearchString->setText(QStringLiteral("Per"));
            // The same button first searches and then accepts. The second click must wait until
            // the text has turned to OK, which shows that the search has come back.
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(search->OKBtn->text(), QString("OK"), HangGuardMs);
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiSelectCustomer"))->trigger();
        QCOMPARE(head.asInteger("Or_Ku_Id"), 4800);
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) { payment->reject(); });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(head.asInteger("Or_Ku_Id"), 4800);
        VirtualCard card(kariCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(head.asInteger("Or_Ku_Id"), 4711, HangGuardMs);
        card.takeOff();
        QTRY_VERIFY_WITH_TIMEOUT(head.isNull("Or_MifareKort"), HangGuardMs);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 4800);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The reader unplugged with Kari's card on it (the service stopped), and plugged in again.
    void aReaderThatGoesAwayTakesItsCardsCustomerOffTheSale()
    {
        MifareTill till;
        QPointer<TfrmOrdre> sale = till.sellASweater();
        QVERIFY(sale);
        db::MemTable& head = headOf(*sale);
        VirtualCard card(kariCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(head.asInteger("Or_Ku_Id"), 4711, HangGuardMs);
        // The reader goes away without takeOff() having been called, so the till has to clear the
        // card for the loss of the reader alone.
        service_->stop();
        QTRY_VERIFY_WITH_TIMEOUT(head.isNull("Or_MifareKort"), HangGuardMs);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 1);
        QVERIFY2(service_->start(), "the private smart-card service did not start again");
        // The card is laid on anew, since the service it was connected to has ended. The till must
        // find the reader again without being restarted.
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(head.asString("Or_MifareKort"), QString::fromLatin1(kariCard), HangGuardMs);
        QCOMPARE(head.asInteger("Or_Ku_Id"), 4711);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theAccountPaysTheSaleAtThePaymentScreen()
    {
        MifareTill till;
        QPointer<TfrmOrdre> sale = till.sellASweater();
        QVERIFY(sale);
        VirtualCard card(kariCardAnswer);
        QVERIFY(card.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(headOf(*sale).asInteger("Or_Ku_Id"), 4711, HangGuardMs);
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) {
            whenModal<TfrmMifareKort>([](TfrmMifareKort* account) {
                QVERIFY(account->OkButton()->isEnabled());
                QTest::mouseClick(account->OkButton(), Qt::LeftButton);
            });
            // The till proposes no amount: the clerk keys what the account is to pay.
            QTest::keyClicks(payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount")),
                             QStringLiteral("125,50"));
            auto* tender = payment->findChild<QPushButton*>(QStringLiteral("btnTender15"));
            QVERIFY2(tender, "the Mifare account is not offered");
            QTest::mouseClick(tender, Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            // The display of the paid sale closes with "OK".
            const auto afterPayment = [](TfrmBetalingWindow* window) {
                // The same window class appears twice, first to take the payment and then to
                // display the result. The text of BackBtn tells them apart, so the handler waits
                // for the second.
                return window->findChild<QPushButton*>(QStringLiteral("BackBtn"))->text() ==
                       QLatin1String("OK");
            };
            whenModalWhere<TfrmBetalingWindow>(afterPayment, [](TfrmBetalingWindow* display) {
                QTest::mouseClick(display->findChild<QPushButton*>(QStringLiteral("BackBtn")),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        // The QPointer turns null when the sale window is deleted, which may come after the
        // trigger has returned.
        QTRY_VERIFY_WITH_TIMEOUT(!sale, HangGuardMs);
        db::Connection& c = till.database.connection();
        const db::Rows paid = c.query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 15 AND "
                                      "BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::fromSqlValue(paid.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
        // What the account pays is booked in the back office as a negative amount under the card's
        // number: 200 less 125,50 leaves 74,50. Row 900 is the opening booking and is left out.
        const db::Rows booked =
            till.backOffice.connection().query("SELECT Mift_Kortnummer, Mift_Belop FROM MifareTransaksjon "
                                               "WHERE Mift_Ku_Id = 4711 AND Mift_Id <> 900");
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked.value(0, 0).toString(), QString::fromLatin1(kariCard));
        QCOMPARE(Money::fromSqlValue(booked.value(0, 1)), Money::fromDecimal(-12550, 2));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Another card laid on while the payment screen is open: the cash taken stays, and the amount field
    // shows what is left for the new card's customer.
    void aNewCardAtTheOpenPaymentKeepsWhatWasTaken()
    {
        MifareTill till;
        QPointer<TfrmOrdre> sale = till.sellASweater();
        QVERIFY(sale);
        VirtualCard kari(kariCardAnswer);
        QVERIFY(kari.layOn(service_->cardPort(0)));
        QTRY_COMPARE_WITH_TIMEOUT(headOf(*sale).asInteger("Or_Ku_Id"), 4711, HangGuardMs);
        QString amountAfterNewCard;
        whenModal<TfrmBetalingWindow>([&](TfrmBetalingWindow* payment) {
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            auto* cash = payment->findChild<QPushButton*>(QStringLiteral("btnTender1"));
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("50"));
            QTest::mouseClick(cash, Qt::LeftButton);
            // This 10 is typed but not tendered. It must give way to the amount still due when the
            // new card's customer comes on.
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("10"));
            // Kari's card has to be gone from the sale before Ola's goes into the same slot, so
            // the later wait for 4712 starts from a sale without a card.
            kari.takeOff();
            QTRY_VERIFY_WITH_TIMEOUT(headOf(*sale).isNull("Or_MifareKort"), HangGuardMs);
            VirtualCard ola(olaCardAnswer);
            QVERIFY(ola.layOn(service_->cardPort(0)));
            QTRY_COMPARE_WITH_TIMEOUT(headOf(*sale).asInteger("Or_Ku_Id"), 4712, HangGuardMs);
            amountAfterNewCard = amount->text();
            QTest::mouseClick(cash, Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            const auto afterPayment = [](TfrmBetalingWindow* window) {
                return window->findChild<QPushButton*>(QStringLiteral("BackBtn"))->text() ==
                       QLatin1String("OK");
            };
            whenModalWhere<TfrmBetalingWindow>(afterPayment, [](TfrmBetalingWindow* display) {
                QTest::mouseClick(display->findChild<QPushButton*>(QStringLiteral("BackBtn")),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        // The message carries the prompter's problems and the amount read, as a sale window left
        // open says little about which step failed.
        QTRY_VERIFY2_WITH_TIMEOUT(
            !sale, qPrintable(till.prompter.problems() + QStringLiteral(" / ") + amountAfterNewCard),
            HangGuardMs);
        // What is left, 75,50, rounded for cash.
        QCOMPARE(amountAfterNewCard, QStringLiteral("76,00"));
        db::Connection& c = till.database.connection();
        const db::Rows paid = c.query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 1 AND BT_OR_ID = "
                                      "(SELECT MAX(OR_ID) FROM ORDRE) ORDER BY BT_ID");
        // Ordered by BT_ID, the 50 comes first and the proposed amount second. Together they make
        // 126 against a price of 125,50, the difference of 0,50 being the rounding.
        QCOMPARE(paid.size(), 2);
        QCOMPARE(Money::fromSqlValue(paid.value(0, "BT_BELOP")), Money::fromUnits(50));
        QCOMPARE(Money::fromSqlValue(paid.value(1, "BT_BELOP")), Money::fromUnits(76));
        // The order ends under Ola, the last card's customer, although the first 50 was paid while
        // Kari's card lay on the reader.
        const db::Rows customer =
            c.query("SELECT OR_KU_ID FROM ORDRE WHERE OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(customer.value(0, 0).toInt(), 4712);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbMifareProgram)
#include "tst_db_mifareprogram.moc"
