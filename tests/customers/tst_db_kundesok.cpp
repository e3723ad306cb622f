/*
 * Drives the customer search window as a clerk would, from typing and searching to choosing,
 * creating or naming a customer. A rig supplies the shop database, the back office, the settings,
 * a scripted prompter and the list of search threads. Searches run on worker threads, so a test
 * waits for that list to empty before it reads the grid. Settings, expected prompts and handlers
 * for modal windows have to be in place before the step that uses them. Choosing a found customer
 * is checked both in the window's result and in the shop's KUNDE table.
 */
#include "BonusBackOffice.h"
#include "customers/CustomerLoyalty.h"
#include "customers/KundeSok.h"
#include "customers/LojaleKunderDlg.h"
#include "customers/NyKunde.h"
#include "frame/config/IniDocument.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/VelgTekst.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <algorithm>
#include <memory>
#include <QCheckBox>
#include <QHttpServer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// The customer search over a shop database and the stand-in back office, with the main window's thread
// list and its end-of-thread handler.
struct KundeSokRig
{
    // With false the back office lacks the search procedure, and the window has to search the
    // table itself.
    explicit KundeSokRig(bool procedure = true)
        : backOffice(procedure)
    {
        // The schema must be in place before a window reads from or copies into the shop's tables.
        upgradeToProgramSchema(shop);
        db::Connection& c = backOffice.connection();
        // These three rows live in the back office, not in the shop, so a row with such a number
        // found in the shop later was copied there by the window. Only 124 is blocked, and "abe"
        // occurs in both 123 and 124.
        c.exec("INSERT INTO kunde (ku_id, ku_navn, ku_sperret, ku_saldo, ku_adresse1, ku_po_id, ku_po_navn, "
               "ku_telefon, ku_epost) VALUES (123, 'Abel Hansen', 0, 10.5, 'Storgata 1', '0150', 'Oslo', "
               "'22334455', 'abel@x.no')");
        c.exec("INSERT INTO kunde (ku_id, ku_navn, ku_sperret) VALUES (124, 'Kabelfirma AS', 1)");
        c.exec("INSERT INTO kunde (ku_id, ku_navn, ku_sperret) VALUES (125, 'Olsen', 0)");
        udl = backOffice.writeDataLinkFile();
        // The member initialisers run before this body, so newCustomer was built while udl was
        // still empty and needs the path now.
        newCustomer.backOfficeFile = udl;
    }

    // With false the window gets an empty data link path, which sends the search to the shop's
    // database.
    std::unique_ptr<TfrmKundeSok> window(bool backOfficeDatabase = true)
    {
        // The window works on the rig's own members, so the rig must outlive it; the tests declare
        // the rig first for that reason. The handler captures the rig and not the window, so a
        // thread can be signed off after its window is gone.
        auto made = std::make_unique<TfrmKundeSok>(KundeSokServices{
            shop.connection(), ini, prompter, nullptr, backOfficeDatabase ? udl : QString(), &threads,
            [this](IWorkerThread& thread) { threads.SyncThreadDone(thread, textLog); }, loyalty, &newCustomer,
            "7"});
        made->show();
        return made;
    }

    // Types the text and presses "SØK"; waits until every search thread has ended.
    void search(TfrmKundeSok& w, const QString& text, bool mustBeginWith = true)
    {
        // The checkbox and the text are set before the click, because the click starts the search
        // with what they hold then.
        w.cbBegynneMed->setChecked(mustBeginWith);
        w.meSearchString->setText(text);
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
        // Waiting this way keeps the event loop running, which a finished thread needs to be
        // signed off in the main thread; a plain blocking wait would never see the list empty.
        QTRY_VERIFY_WITH_TIMEOUT(threads.IsEmpty(), HangGuardMs);
    }

    // The names in grid order, read from column 1; the tests compare the whole list, so order and
    // extra rows count too.
    static QStringList names(const TfrmKundeSok& w)
    {
        QStringList shown;
        for (int row = 0; row < w.viewKunde->rowCount(); ++row)
            shown.append(w.viewKunde->item(row, 1)->text());
        return shown;
    }

    // The order of these members matters: logFolder comes before textLog, which opens on its path,
    // and newCustomer comes last because its initialiser uses shop, ini, prompter, udl and
    // loyalty.
    TestDatabase shop;
    BonusBackOffice backOffice;
    QString udl;
    IniDocument ini;
    ScriptedPrompter prompter;
    QTemporaryDir logFolder;
    TextLog textLog{logFolder.path()};
    TThreadList threads;
    NoCustomerLoyalty loyalty;
    NyKundeServices newCustomer{shop.connection(),
                                ini,
                                prompter,
                                nullptr,
                                udl,
                                "12",
                                "3",
                                "NO",
                                [](int, const QString&) {
                                    return std::optional(QPair<QString, QString>{"7", "Kari"});
                                },
                                {},
                                loyalty};
};

} // namespace

// "Søk etter kunde" on the database route: a search thread on the back office's database, or on the shop's
// without Lumora.UDL.
class TestDbKundeSok : public QObject
{
    Q_OBJECT

    SeededKeyboardLayouts layouts_;

private Q_SLOTS:
    void initTestCase()
    {
        // The keyboard's services are static, so they are set once for the whole run and not per
        // rig.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        // The member dialog's browser engine refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // The static setting holds a pointer to layouts_, so it is withdrawn before that member is
    // destroyed.
    void cleanupTestCase() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }
    void theBackOfficeProcedureGetsNumberAndPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mustBeginWith");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("shown");
        // Text that is no number goes as 0, and without the "begin with" choice the pattern has a
        // percent sign on both sides: "ab" gives 0 and %ab%. The blocked customer is listed here,
        // because the procedure's answer is shown with blocked rows in it.
        QTest::newRow("ab anywhere") << "ab" << false << "KasseKunde: 0|%ab%"
                                     << QStringList{"Abel Hansen", "Kabelfirma AS"};
        // Digits are sent twice, as the number 123 and as the pattern 123%, so one call can match
        // either a customer number or a text.
        QTest::newRow("123 from the start")
            << "123" << true << "KasseKunde: 123|123%" << QStringList{"Abel Hansen"};
    }
    void theBackOfficeProcedureGetsNumberAndPattern()
    {
        QFETCH(QString, text);
        KundeSokRig rig;
        // Only the two-character row may expect the question; for "123" an expected question that
        // never comes would be reported by problems().
        if (text.size() < 3)
            rig.prompter.expectQuestion(
                "Det kan ta lang tid å søke på bare 2 tegn. Vil du likevel fortsette ?", true);
        auto window = rig.window();
        QFETCH(bool, mustBeginWith);
        rig.search(*window, text, mustBeginWith);
        QFETCH(QString, call);
        QCOMPARE(rig.backOffice.calls(), QStringList{call});
        QTEST(KundeSokRig::names(*window), "shown");
        // A hit turns the search button into the button that chooses, which is why later tests
        // click the same OKBtn twice.
        QCOMPARE(window->OKBtn->text(), QString("OK"));
        QVERIFY(window->OKBtn->isEnabled());
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // Answering no must stop before the back office is called. The button then stays disabled
    // until the text changes, and a third character is enough to enable it again.
    void twoCharactersAskFirst()
    {
        KundeSokRig rig;
        rig.prompter.expectQuestion("Det kan ta lang tid å søke på bare 2 tegn. Vil du likevel fortsette ?",
                                    false);
        auto window = rig.window();
        rig.search(*window, "ab");
        QVERIFY(rig.backOffice.calls().isEmpty());
        QVERIFY(!window->OKBtn->isEnabled());
        QCOMPARE(window->OKBtn->text(), QString("SØK"));
        window->meSearchString->setText("abe");
        QVERIFY(window->OKBtn->isEnabled());
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aBlockedCustomerIsChosenOnlyWhenLockedOnesMayBe_data()
    {
        QTest::addColumn<bool>("lockedToo");
        QTest::newRow("the defaults") << false;
        QTest::newRow("CanSelectLockedCustomers") << true;
    }
    void aBlockedCustomerIsChosenOnlyWhenLockedOnesMayBe()
    {
        QFETCH(bool, lockedToo);
        KundeSokRig rig;
        // The message belongs to the default case alone; the prompter would report it as missing
        // in the other.
        if (!lockedToo)
            rig.prompter.expectMessage("Denne kunden har status SPERRET, og kan ikke velges");
        auto window = rig.window();
        // Needed before the click that chooses, since the same blocked row is refused or accepted
        // by this setting.
        window->CanSelectLockedCustomers = lockedToo;
        rig.search(*window, "Kabel");
        QCOMPARE(KundeSokRig::names(*window), QStringList{"Kabelfirma AS"});
        // The search has already made this button "OK", so the click chooses the focused row.
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        QCOMPARE(window->result() == QDialog::Accepted, lockedToo);
        QCOMPARE(window->isVisible(), !lockedToo);
        // Choosing copies the customer to the shop. A refused customer must leave no row behind,
        // so the count is 0 or 1 and goes with the result.
        const db::Rows copied = rig.shop.connection().query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 124");
        QCOMPARE(copied.size(), lockedToo ? 1 : 0);
        if (lockedToo) {
            QCOMPARE(window->SelectedCustomerID, 124);
            QCOMPARE(copied.first("KU_NAVN").toString(), QString("Kabelfirma AS"));
        }
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void theChosenCustomerIsCopiedToTheShop()
    {
        KundeSokRig rig;
        auto window = rig.window();
        rig.search(*window, "123");
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(window->SelectedCustomerID, 123);
        // The names are compared without regard to case, so the test does not depend on how the
        // database spells its columns.
        const QVariantMap row = window->FocusedRow();
        const auto email = std::find_if(row.keyValueBegin(), row.keyValueEnd(), [](const auto& column) {
            return column.first.compare("Ku_Epost", Qt::CaseInsensitive) == 0;
        });
        // Keeps the next line from reading through an end iterator if the column is missing.
        QVERIFY(email != row.keyValueEnd());
        QCOMPARE(email->second.toString(), QString("abel@x.no"));
        const db::Rows copied =
            rig.shop.connection().query("SELECT KU_NAVN, KU_TELEFON, KU_EPOST FROM KUNDE WHERE KU_ID = 123");
        QCOMPARE(copied.first("KU_NAVN").toString(), QString("Abel Hansen"));
        QCOMPARE(copied.first("KU_TELEFON").toString(), QString("22334455"));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // The copy to the shop has to succeed before the window may close as accepted. A trigger makes
    // each insert into KUNDE fail, and the window must then stay open without a result.
    void aCustomerTheShopRefusesIsNotChosen()
    {
        KundeSokRig rig;
        db::Connection& shop = rig.shop.connection();
        // PostgreSQL needs a trigger function created first; the other branch raises the error
        // inside the trigger, in SQLite's syntax.
        if (shop.engine() == db::Engine::PostgreSQL) {
            shop.exec("CREATE FUNCTION test_refuse_customer() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "RAISE EXCEPTION 'kunden er sperret her'; END $$");
            shop.exec(
                "CREATE TRIGGER TR_REFUSE_CUSTOMER BEFORE INSERT ON KUNDE FOR EACH ROW EXECUTE FUNCTION "
                "test_refuse_customer()");
        } else
            shop.exec("CREATE TRIGGER TR_REFUSE_CUSTOMER BEFORE INSERT ON KUNDE BEGIN SELECT RAISE(ABORT, "
                      "'kunden er sperret her'); END");
        auto window = rig.window();
        rig.search(*window, "123");
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QVERIFY(window->result() != QDialog::Accepted);
    }

    // On the table route blocked customers are left out of the list unless they may be chosen.
    // With the procedure they are listed and refused only when chosen.
    void withoutTheProcedureTheTableIsSearched_data()
    {
        QTest::addColumn<bool>("lockedToo");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("blocked ones left out") << false << QStringList{"Abel Hansen"};
        QTest::newRow("blocked ones too") << true << QStringList{"Abel Hansen", "Kabelfirma AS"};
    }
    void withoutTheProcedureTheTableIsSearched()
    {
        QFETCH(bool, lockedToo);
        KundeSokRig rig(false);
        auto window = rig.window();
        // Must precede the search here, because it decides which rows the query brings and not
        // just what a click may choose.
        window->CanSelectLockedCustomers = lockedToo;
        // The pattern is open at both ends, so "abe" finds the start of Abel and the middle of
        // Kabelfirma.
        rig.search(*window, "abe", false);
        QTEST(KundeSokRig::names(*window), "shown");
        QVERIFY(rig.backOffice.calls().isEmpty());
        // The table has no status: the column is hidden.
        QVERIFY(window->viewKunde->isColumnHidden(2));
    }

    void withoutLumoraUdlTheShopIsSearched()
    {
        KundeSokRig rig;
        // Customer 77 exists in the shop alone, so finding it proves which database was searched.
        // It is blocked, and is listed even with the default setting.
        rig.shop.connection().exec(
            "INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET) VALUES (77, 'Butikkunde', 1)");
        auto window = rig.window(false);
        rig.search(*window, "Butikk");
        QCOMPARE(KundeSokRig::names(*window), QStringList{"Butikkunde"});
        QVERIFY(rig.backOffice.calls().isEmpty());
    }

    // The second search starts without waiting for the first, so the two may finish in either
    // order. Whichever ends last, the grid must show the answer to "Olsen" and not rows from
    // "Abel".
    void onlyTheNewestSearchFillsTheGrid()
    {
        KundeSokRig rig;
        auto window = rig.window();
        window->meSearchString->setText("Abel");
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        window->meSearchString->setText("Olsen");
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.threads.IsEmpty(), HangGuardMs);
        QCOMPARE(KundeSokRig::names(*window), QStringList{"Olsen"});
        // Both searches did reach the back office, so the older answer was dropped on return and
        // not merely never asked for.
        QCOMPARE(rig.backOffice.calls().size(), 2);
    }

    void aSearchThatEndsAfterTheWindowClosedLeavesTheList()
    {
        KundeSokRig rig;
        auto window = rig.window();
        window->meSearchString->setText("Abel");
        QTest::mouseClick(window->OKBtn, Qt::LeftButton);
        // Destroys the window without waiting for its search. The thread must neither touch the
        // window afterwards nor stay in the list, which would then never empty.
        window.reset();
        QTRY_VERIFY_WITH_TIMEOUT(rig.threads.IsEmpty(), HangGuardMs);
    }

    // An empty answer leaves nothing to choose: the grid stays visible without rows, and the
    // button keeps its search text but is disabled until the search text changes.
    void aSearchWithoutHitsStaysAtSearch()
    {
        KundeSokRig rig;
        auto window = rig.window();
        rig.search(*window, "Ingen slik");
        QCOMPARE(window->viewKunde->rowCount(), 0);
        QVERIFY(window->viewKunde->isVisible());
        QVERIFY(!window->OKBtn->isEnabled());
        QCOMPARE(window->OKBtn->text(), QString("SØK"));
    }

    void aNewCustomerOfTheShopIsChosenAtOnce()
    {
        KundeSokRig rig;
        // Written before window(), as the button's visibility is checked on the window straight
        // after it is made.
        rig.ini.WriteString("General", "EnableCustomerCreation", "1");
        // Customer 1 is the cash customer and stays. With the others gone the shop's next number
        // is 2, which the test expects.
        rig.shop.connection().exec("DELETE FROM KUNDE WHERE KU_ID > 1");
        auto window = rig.window(false);
        QVERIFY(window->btnNewCustomer->isVisible());
        // Registered before the click, because the click does not return until the modal window
        // has closed.
        whenModal<TfrmNyKunde>([](TfrmNyKunde* shown) {
            shown->meCustomerName->setText("Per Ny");
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(window->btnNewCustomer, Qt::LeftButton);
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(window->SelectedCustomerID, 2);
    }

    // Unlike a customer made in the shop, one made in the back office is not chosen at once: the
    // window puts the new number in the search field, searches for it and stays open.
    void aNewCustomerOfTheBackOfficeIsSearchedAndShown()
    {
        KundeSokRig rig;
        rig.ini.WriteString("General", "EnableCustomerCreation", "1");
        rig.ini.WriteString("General", "EnableLumoraCustomerCreation", "1");
        // The creation answers with 125, the number of a customer already stored as Olsen, so the
        // search that follows has a row to find.
        rig.backOffice.setCreationAnswer(0, "", 125);
        // The new-customer window keeps OK disabled until the postcode has a known place, so 0150
        // must exist.
        rig.backOffice.connection().exec(
            "INSERT INTO poststed (po_id, po_la_id, po_navn) VALUES ('0150', 'NO', 'OSLO')");
        auto window = rig.window();
        // The text typed for the search is carried over as the mobile number, so the clerk need
        // not type it again.
        window->meSearchString->setText("91234567");
        QString mobile;
        whenModal<TfrmNyKunde>([&mobile](TfrmNyKunde* shown) {
            mobile = shown->meMobile->text();
            shown->meCustomerName->setText("Olsen");
            shown->meKu_Po_Id->setText("0150");
            QTest::mouseClick(shown->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(window->btnNewCustomer, Qt::LeftButton);
        QCOMPARE(mobile, QString("91234567"));
        // The search is started by the window itself, so the test has to wait for its thread as it
        // does after a click.
        QTRY_VERIFY_WITH_TIMEOUT(rig.threads.IsEmpty(), HangGuardMs);
        QCOMPARE(window->meSearchString->text(), QString("125"));
        QCOMPARE(KundeSokRig::names(*window), QStringList{"Olsen"});
        QVERIFY(window->isVisible());
    }

    void aNameOnlyIsTheCashCustomersName_data()
    {
        QTest::addColumn<QString>("typed"); // empty: cancelled
        QTest::addColumn<bool>("closed");
        QTest::newRow("a name") << "Per Hansen" << true;
        // Leaving the suggested text as it is counts as giving no name, and the window stays open
        // just as after a cancel.
        QTest::newRow("the placeholder kept") << "Kundens navn" << false;
        QTest::newRow("cancelled") << "" << false;
    }
    void aNameOnlyIsTheCashCustomersName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, closed);
        KundeSokRig rig;
        rig.ini.WriteString("General", "EnableCustomerNameOnly", "1");
        auto window = rig.window();
        QVERIFY(window->btnCustomerNameOnly->isVisible());
        whenModal<TfrmVelgTekst>([typed](TfrmVelgTekst* ask) {
            // An empty row stands for the cancel button, so no case here enters an empty name.
            if (typed.isEmpty()) {
                QTest::mouseClick(ask->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
                return;
            }
            ask->edTekst->setText(typed);
            QTest::mouseClick(ask->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(window->btnCustomerNameOnly, Qt::LeftButton);
        QCOMPARE(window->isVisible(), !closed);
        QCOMPARE(window->ManuallyCustomerName, closed ? typed : QString());
        // The name is kept beside customer 1; no customer of that name is looked up or created.
        if (closed)
            QCOMPARE(window->SelectedCustomerID, 1);
    }

    // The cash customer needs no search: one click closes the window with customer 1 and no typed
    // name.
    void cashCustomerIsOne()
    {
        KundeSokRig rig;
        auto window = rig.window();
        QTest::mouseClick(window->btnCashCustomer, Qt::LeftButton);
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(window->SelectedCustomerID, 1);
        QVERIFY(window->ManuallyCustomerName.isEmpty());
    }

    void fordelShowsTheCouponClubsMemberPage_data()
    {
        QTest::addColumn<QByteArray>("services");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the coupon service")
            << QByteArray("[Oculos]\r\nEnabled=1\r\nParseMethod=2\r\n") << true;
        // Both services are enabled here, and the loyalty service wins, so the coupon club's
        // button stays hidden.
        QTest::newRow("the loyalty service first")
            << QByteArray("[Oculos]\r\nEnabled=1\r\n[StickyStreet]\r\nEnabled=1\r\n") << false;
        QTest::newRow("neither") << QByteArray() << false;
    }
    void fordelShowsTheCouponClubsMemberPage()
    {
        QFETCH(QByteArray, services);
        QFETCH(bool, shown);
        QHttpServer pages;
        QStringList requested;
        // The page records each query it receives and answers with a member number in the tag the
        // dialog reads.
        pages.route("/medlem", [&requested](const QHttpServerRequest& request) {
            requested << request.url().query();
            return QHttpServerResponse("text/html", QByteArray("<MEMBERSHIPNUMBER>M-17</MEMBERSHIPNUMBER>"));
        });
        // No port is given, so the system picks a free one and parallel runs do not collide.
        const quint16 port = pages.listen(QHostAddress::LocalHost);
        KundeSokRig rig;
        // Replaces the whole document, so the URL must be written after it or it would be lost.
        rig.ini = IniDocument::fromBytes(services);
        // The %1 is filled here with the port, while %s stays in the setting for the program to
        // replace with the department.
        rig.ini.WriteString(QStringLiteral("Oculos"), QStringLiteral("URL"),
                            QStringLiteral("http://127.0.0.1:%1/medlem?avd=%s").arg(port));
        // The blanks around 12 must be trimmed on the way to the URL; the request is expected as
        // avd=12.
        rig.shop.connection().exec("UPDATE INNSTILLINGER SET IN_AVDNR = ' 12 '");
        const auto w = rig.window();
        auto* fordel = w->findChild<QPushButton*>(QStringLiteral("btnOculos"));
        QCOMPARE(fordel->isVisible(), shown);
        if (!shown)
            return;
        QCOMPARE(fordel->text(), QStringLiteral("Medlem"));
        // The dialog is accepted only once the member number has been read from the page.
        // Accepting earlier would close it before the page had loaded.
        whenModalWhere<TfrmLojaleKunderDlg>(
            [](TfrmLojaleKunderDlg* dialog) { return !dialog->OculosKundenr().isEmpty(); },
            [](TfrmLojaleKunderDlg* dialog) { dialog->accept(); });
        QTest::mouseClick(fordel, Qt::LeftButton);
        // Comparing the whole list also proves that the page was fetched exactly once.
        QCOMPARE(requested, QStringList{"avd=12"});
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbKundeSok)
#include "tst_db_kundesok.moc"
