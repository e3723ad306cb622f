/*
 * Works the discount card dialog of a sales window as a clerk would and checks what ends up on the
 * sale. Most tests sell one jacket at 200, queue the actions for the dialog, open it, and read the
 * sale's head and total once it has closed. Dialogs block their opener, so actions are always
 * queued before the click that opens the window, also for a window opened from within another. The
 * database is shared by the tests, while the back office exists for a test only if it puts a data
 * link file in the program folder, which cleanup removes again.
 */
#include "customers/BonusBackOffice.h"
#include "customers/NyttRabattkort.h"
#include "customers/RabattKort.h"
#include "customers/RabattkortSok.h"
#include "fiscal/SigningKey.h"
#include "frame/ui/TastaturFull.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Acts in the modal window of the class once it shows; a window still open afterwards is cancelled.
template <typename Window> void inModal(std::function<void(Window&)> act, bool* seen = nullptr)
{
    // The timer fires when an event loop next runs, which is the one inside the modal window about
    // to open. This must therefore be called before the action that opens it, and whatever act and
    // seen refer to must live until that action returns.
    QTimer::singleShot(0, [act, seen] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        // Without this report a window that never came, or one of another class, would skip act
        // silently and the test could pass without testing anything.
        if (seen)
            *seen = window != nullptr;
        if (!window)
            return;
        act(*window);
        // A window left open would keep its opener waiting, so the test would never go on.
        if (window->isVisible())
            window->reject();
    });
}

// The till's ini with "Rabattkort" on the sale and the further keys of section "General".
QByteArray discountCardIni(const QByteArray& generalKeys = {})
{
    // The further keys land in section General because they follow its header directly, so each
    // has to end its own line.
    return "[General]\r\nEnableDiscountCard=1\r\n" + generalKeys;
}

void click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// "Rabattkort" of the sales window: the card looked up in the shop's cards and employee cards, put on the
// receipt or taken off it, a new card made in the back office and a forgotten card found there.
class TestDbWindowDiscountCard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    SeededKeyboardLayouts layouts_;

    db::Connection& connection() { return database_->connection(); }
    QString programUdl() const { return QDir(database_->folder()).filePath(QStringLiteral("Lumora.UDL")); }
    // The back office's data link in the program folder, as the shop installs it.
    void installBackOffice(const BonusBackOffice& backOffice)
    {
        // QFile::copy does not overwrite an existing file, so an old link has to go first.
        QFile::remove(programUdl());
        QVERIFY(QFile::copy(backOffice.writeDataLinkFile(), programUdl()));
    }
    // Opens "Rabattkort" on a sale of one product and acts in it.
    void openDialog(SaleWindowRig& till, std::function<void(TfrmRabattKort&)> act)
    {
        // Opens the window and sells the jacket, so it is meant for the first visit to the dialog.
        // The trigger returns only after the dialog has closed, and from then on seen and anything
        // act has stored can be read.
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7101"));
        bool seen = false;
        inModal<TfrmRabattKort>(std::move(act), &seen);
        till.action("actiDiscountCard")->trigger();
        QVERIFY(seen);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The keyboard keeps a pointer to layouts_, which is why cleanupTestCase takes it back
        // before this object goes.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7101', 'Jakke', 200.00, 200.00, 25)");
        // The first two numbers differ only by a last digit: 200000000001 is 2000000000017 without
        // its 7. Since both cards exist, the name and the discount found tell which number was
        // looked up. The other two serve the refusals, one inactive and one past its date.
        connection().exec(
            "INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS, "
            "RA_BRUK_BACKOFFICE_REGLER, RA_BONUSPROSENT) VALUES "
            "('200000000001', 'Skannet Kunde', NULL, 10, 1, 0, NULL, 3), "
            "('2000000000017', 'Tastet Kunde', NULL, 5, 1, 0, NULL, 0), "
            "('30000009', 'Sovende Kunde', NULL, 20, 0, 0, NULL, 0), "
            "('30000010', 'Gammel Kunde', '2025-01-31 00:00:00', 20, 1, 0, 1, 0)");
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_RABATT, AN_RABKUNPAAORDPRIS) VALUES "
                          "('7', 'Kari', 30, 1), ('8', 'Per', 25, 0)");
        // The card number is what the clerk enters, A7 or A8, but the sale is to carry the
        // employee's id, 7 or 8.
        connection().exec(
            "INSERT INTO ADGANGSKORT (AK_ID, AK_AN_ID, AK_AKTIV) VALUES ('A7', '7', 1), ('A8', '8', 1)");
    }
    void cleanupTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        database_.reset();
    }
    // Takes the back office link away after every test, so one that installs none really runs
    // without it.
    void cleanup() { QFile::remove(programUdl()); }

    // A scanner's EAN-13 loses its check digit; a number typed is looked up as it stands.
    void theCardIsLookedUpAsScannedOrTyped_data()
    {
        QTest::addColumn<bool>("scanned");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("discount");
        QTest::newRow("scanned 13 characters") << true << "Skannet Kunde"
                                               << "10,00";
        QTest::newRow("typed 13 characters") << false << "Tastet Kunde"
                                             << "5,00";
    }
    void theCardIsLookedUpAsScannedOrTyped()
    {
        QFETCH(bool, scanned);
        QFETCH(QString, name);
        QFETCH(QString, discount);
        SaleWindowRig till(connection(), database_->folder(), discountCardIni());
        QString shownName;
        QString shownDiscount;
        openDialog(till, [&](TfrmRabattKort& dialog) {
            // A scan arrives as one code ending in a carriage return, while typing goes key by key
            // into the field. The same 13 characters are used for both, so only the way in
            // differs.
            if (scanned)
                dialog.BarcodeScanned(QStringLiteral("2000000000017\r"));
            else
                QTest::keyClicks(dialog.meRa_Id, QStringLiteral("2000000000017"));
            // Read before OK closes the dialog.
            shownName = dialog.lblNavn->text();
            shownDiscount = dialog.lblRabatt->text();
            click(dialog.OKBtn);
        });
        QCOMPARE(shownName, name);
        QCOMPARE(shownDiscount, discount);
        QCOMPARE(till.head().asString(QStringLiteral("Or_Ra_Id")),
                 scanned ? "200000000001" : "2000000000017");
        // 200 less 10 percent is 180 for the scanned card, and less 5 percent is 190 for the typed
        // one.
        QCOMPARE(till.total(), Money::fromUnits(scanned ? 180 : 190));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void anInactiveCardCannotBeChosen()
    {
        SaleWindowRig till(connection(), database_->folder(), discountCardIni());
        QString status;
        // Starts as true, so the check can only succeed if the dialog was open and its OK button
        // really was disabled.
        bool okEnabled = true;
        // Nothing is pressed here, so inModal cancels the dialog, and the card must not reach the
        // sale.
        openDialog(till, [&](TfrmRabattKort& dialog) {
            QTest::keyClicks(dialog.meRa_Id, QStringLiteral("30000009"));
            status = dialog.lblStatus->text();
            okEnabled = dialog.OKBtn->isEnabled();
        });
        QCOMPARE(status, QStringLiteral("Inaktiv"));
        QVERIFY(!okEnabled);
        QVERIFY(till.head().isNull(QStringLiteral("Or_Ra_Id")));
    }

    // The clerk's own employee card is refused only where selling to oneself is off.
    void anEmployeeCardGivesItsDiscount_data()
    {
        QTest::addColumn<QByteArray>("iniText");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("employee");
        QTest::newRow("own card, selling to oneself off") << QByteArray("ClerkSellToSelf=0\r\n") << "A7"
                                                          << "Du har ikke lov å selge til deg selv"
                                                          << "";
        QTest::newRow("own card, by default") << QByteArray() << "A7"
                                              << ""
                                              << "7";
        QTest::newRow("another's card, selling to oneself off") << QByteArray("ClerkSellToSelf=0\r\n") << "A8"
                                                                << ""
                                                                << "8";
    }
    void anEmployeeCardGivesItsDiscount()
    {
        QFETCH(QByteArray, iniText);
        QFETCH(QString, card);
        QFETCH(QString, refusal);
        QFETCH(QString, employee);
        SaleWindowRig till(connection(), database_->folder(), discountCardIni(iniText));
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        // Taken right after OK: a refused card keeps the dialog open for another try, an accepted
        // one closes it. inModal then cancels the dialog that stayed.
        bool stayedOpen = false;
        openDialog(till, [&](TfrmRabattKort& dialog) {
            QTest::keyClicks(dialog.meRa_Id, card);
            click(dialog.OKBtn);
            stayedOpen = dialog.isVisible();
        });
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        QCOMPARE(till.head().asString(QStringLiteral("Or_Rabatt_An_Id")), employee);
        // Only checks that something came off the 200; the employee id above tells whose terms
        // were used.
        if (!employee.isEmpty())
            QVERIFY(till.total() < Money::fromUnits(200));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void removingTheCardClearsItsTerms()
    {
        SaleWindowRig till(connection(), database_->folder(), discountCardIni());
        openDialog(till, [&](TfrmRabattKort& dialog) {
            QTest::keyClicks(dialog.meRa_Id, QStringLiteral("200000000001"));
            click(dialog.OKBtn);
        });
        // Makes sure the card's bonus of 3 percent was on the sale, so that finding it at 0 below
        // means it was removed.
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_BonusProsent")), Percent::fromWhole(3));
        // The answer true lets the removal go on.
        till.prompter.expectQuestion(QStringLiteral("Rabattkort rabatt fjernes. Fortsette ?"), true);
        bool seen = false;
        // Uses inModal directly, because openDialog would open the window again and sell a second
        // jacket.
        inModal<TfrmRabattKort>([](TfrmRabattKort& dialog) { click(dialog.btnDoNotUseDiscountCard); }, &seen);
        till.action("actiDiscountCard")->trigger();
        QVERIFY(seen);
        QVERIFY(till.head().isNull(QStringLiteral("Or_Ra_Id")));
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_Rabatt")), Percent());
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_BonusProsent")), Percent());
        // The card had this off, so true shows that the field goes back to its starting value and
        // is not merely left as the card set it.
        QCOMPARE(till.head().asBoolean(QStringLiteral("Or_Ra_KunPaaOrdpris")), true);
        QCOMPARE(till.total(), Money::fromUnits(200));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // A card the sale refuses leaves the back office's discount rules off the sale.
    void aRefusedCardLeavesTheBackOfficeRulesFlag()
    {
        SaleWindowRig till(connection(), database_->folder(), discountCardIni());
        // The card's last day, stored as 2025-01-31, is shown in Norwegian order.
        till.prompter.expectMessage(QStringLiteral("Kortet er utløpt (31.01.2025)."));
        openDialog(till, [&](TfrmRabattKort& dialog) {
            QTest::keyClicks(dialog.meRa_Id, QStringLiteral("30000010"));
            click(dialog.OKBtn);
        });
        // This card has the back office's rules switched on in RABATTKORT. The refusal must come
        // without that flag staying on the sale.
        QCOMPARE(till.head().asBoolean(QStringLiteral("Or_Bruk_BackOffice_Rabatt_Regler")), false);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void theBalanceIsTheBackOfficesBonus()
    {
        BonusBackOffice backOffice;
        backOffice.setBalance(QStringLiteral("200000000001"), Money::fromUnits(250));
        // The link file is put in place before the till is built on the same folder.
        installBackOffice(backOffice);
        SaleWindowRig till(connection(), database_->folder(), discountCardIni());
        till.prompter.expectMessage(QStringLiteral("Saldo er : 250,00"));
        openDialog(till, [&](TfrmRabattKort& dialog) {
            QTest::keyClicks(dialog.meRa_Id, QStringLiteral("200000000001"));
            click(dialog.btnSaldo);
        });
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aNewCardGivesItsOneTimeDiscount()
    {
        BonusBackOffice backOffice;
        // A discount for the first purchase only. It has to be told apart from the 10 percent the
        // card gets for later ones.
        backOffice.setSignOnDiscount(15);
        installBackOffice(backOffice);
        SaleWindowRig till(connection(), database_->folder(),
                           discountCardIni("EnableDiscountCardCreation=1\r\n"));
        QString created;
        openDialog(till, [&](TfrmRabattKort& dialog) {
            // Queued inside the first dialog, before the click on btnNew that opens the second.
            // That click returns only when the new window has closed.
            inModal<TfrmNyttRabattkort>([&](TfrmNyttRabattkort& card) {
                QTest::keyClicks(card.meRa_Id, QStringLiteral("40000001"));
                QTest::keyClicks(card.meTelefon, QStringLiteral("91234567"));
                click(card.OKBtn);
                // Read between OK, which fills the label, and the close button, which ends the
                // window.
                created = card.lblEngangsrabatt->text();
                click(card.CloseBtn);
            });
            click(dialog.btnNew);
        });
        QCOMPARE(created, QStringLiteral("Engangsrabatt på dette kjøp: 15,00"));
        QCOMPARE(till.head().asString(QStringLiteral("Or_Ra_Id")), QStringLiteral("40000001"));
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_Rabatt")), Percent::fromWhole(15));
        // One call, with the number and the phone typed; the fields nobody filled in are null or
        // 0.
        QCOMPARE(backOffice.calls(), QStringList{"OpprettPosRabattkort: 40000001|null|0|null|91234567"});
        const db::Rows shopCard =
            connection().query("SELECT RA_NAVN, RA_RABATT FROM RABATTKORT WHERE RA_ID = '40000001'");
        // The shop's own copy gets a fixed name and the lasting 10 percent, not the 15 that
        // applies to this sale.
        QCOMPARE(shopCard.first("RA_NAVN").toString(), QStringLiteral("FRA LUMORA"));
        QCOMPARE(Percent::fromSqlValue(shopCard.first("RA_RABATT")), Percent::fromWhole(10));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // A card the back office made is not made twice when only its copy into the shop failed.
    void aFailedCopyIsRepeatedWithoutANewCard()
    {
        BonusBackOffice backOffice;
        installBackOffice(backOffice);
        const bool postgres = connection().engine() == db::Engine::PostgreSQL;
        // PostgreSQL triggers run a function, so one is created along with the trigger; the other
        // engine can raise the error in the trigger body itself.
        if (postgres)
            connection().execBatch(
                "CREATE FUNCTION refuse_card() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disken er full'; "
                "END $$ LANGUAGE plpgsql; CREATE TRIGGER refuse_card BEFORE INSERT ON RABATTKORT FOR EACH "
                "ROW "
                "EXECUTE FUNCTION refuse_card();");
        else
            connection().exec("CREATE TRIGGER refuse_card BEFORE INSERT ON RABATTKORT BEGIN "
                              "SELECT RAISE(ABORT, 'disken er full'); END");
        SaleWindowRig till(connection(), database_->folder(),
                           discountCardIni("EnableDiscountCardCreation=1\r\n"));
        // Only the beginning is compared, since the rest is the database's own error text and
        // differs between engines.
        till.prompter.expectMessageStartingWith(
            QStringLiteral("Klarte ikke å opprettet kortet. Følgende feil: "));
        bool closeShown = false;
        openDialog(till, [&](TfrmRabattKort& dialog) {
            inModal<TfrmNyttRabattkort>([&](TfrmNyttRabattkort& card) {
                QTest::keyClicks(card.meRa_Id, QStringLiteral("40000002"));
                click(card.OKBtn);
                // Dropped while the window is still open, so that the same window can try again
                // with the same number.
                connection().exec(postgres ? "DROP TRIGGER refuse_card ON RABATTKORT"
                                           : "DROP TRIGGER refuse_card");
                click(card.OKBtn);
                closeShown = card.CloseBtn->isVisible();
                click(card.CloseBtn);
            });
            click(dialog.btnNew);
        });
        // Possible only now that the trigger using the function is gone. Both must be away before
        // other tests add cards.
        if (postgres)
            connection().exec("DROP FUNCTION refuse_card()");
        QVERIFY(closeShown);
        // A single entry although OK was pressed twice. The last field is empty because no phone
        // number was typed.
        QCOMPARE(backOffice.calls(), QStringList{"OpprettPosRabattkort: 40000002|null|0|null|"});
        QCOMPARE(till.head().asString(QStringLiteral("Or_Ra_Id")), QStringLiteral("40000002"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aNewCardNeedsANumber()
    {
        BonusBackOffice backOffice;
        installBackOffice(backOffice);
        SaleWindowRig till(connection(), database_->folder(),
                           discountCardIni("EnableDiscountCardCreation=1\r\n"));
        till.prompter.expectMessage(QStringLiteral("Du må oppgi rabattkort nummer først"));
        openDialog(till, [&](TfrmRabattKort& dialog) {
            // OK without a number leaves the window without a card made, so the list of back
            // office calls must stay empty.
            inModal<TfrmNyttRabattkort>([](TfrmNyttRabattkort& card) { click(card.OKBtn); });
            click(dialog.btnNew);
        });
        QCOMPARE(backOffice.calls(), QStringList());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The search runs on the third tick of its half-second timer after the last keystroke.
    void aForgottenCardIsFoundByName()
    {
        BonusBackOffice backOffice;
        // The card exists only in the back office and not in RABATTKORT, so finding it proves
        // where the search looks.
        backOffice.connection().exec(
            "INSERT INTO PosRabattkort (Pos_Ra_ID, Pos_Ra_Navn, Pos_Ra_Aktiv, Pos_Ra_Rabatt, "
            "Pos_Ra_KunPaaOrdPris, Pos_Ra_Mobil) VALUES ('50000001', 'Ola Glemsk', 1, 12, 1, '99887766')");
        installBackOffice(backOffice);
        SaleWindowRig till(connection(), database_->folder(), discountCardIni());
        QList<bool> okAfterTicks;
        QString chosen;
        openDialog(till, [&](TfrmRabattKort& dialog) {
            inModal<TfrmRabattkortSok>([&](TfrmRabattkortSok& search) {
                // The real timer is stopped so that only the ticks called below count, and the
                // test does not depend on how fast it runs.
                search.timFind->stop();
                QTest::keyClicks(search.meSearchString, QStringLiteral("Glem"));
                // OK becomes available with the first hit, so the expected row of false, false,
                // true shows that the search waits for the third tick.
                for (int tick = 0; tick < 3; ++tick) {
                    search.timFindTimer();
                    okAfterTicks.append(search.OKBtn->isEnabled());
                }
                click(search.OKBtn);
            });
            click(dialog.btnForgotCard);
            // The number found goes into the first dialog's field, and OK there puts the card on
            // the sale as if it had been typed.
            chosen = dialog.meRa_Id->text();
            click(dialog.OKBtn);
        });
        QCOMPARE(okAfterTicks, (QList<bool>{false, false, true}));
        QCOMPARE(chosen, QStringLiteral("50000001"));
        QCOMPARE(till.head().asString(QStringLiteral("Or_Ra_Id")), QStringLiteral("50000001"));
        // The discount of 12 percent comes from the back office's row, as the shop had no terms
        // for this card.
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_Rabatt")), Percent::fromWhole(12));
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowDiscountCard)
#include "tst_db_windowdiscountcard.moc"
