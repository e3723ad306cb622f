/*
 * Drives the voucher windows through their real widgets, and the back-office fetch against a
 * second database. Each window test first queues the clerk's actions with onVoucherWindow and then
 * calls Execute, which blocks until those actions have closed the window; the result and the
 * voucher found are checked afterwards. The fixture renews database, prompter and chooser before
 * each test and checks the prompter after it. The last three tests use no window: they start a
 * BackOfficeVoucherFetch and follow its signal and its log.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/ProgramFolder.h"
#include "payment/BackOfficeVoucherFetch.h"
#include "payment/HentVoucher.h"
#include "payment/VelgVoucher.h"
#include "payment/VoucherLookupWindows.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <functional>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Runs act on the modal window of that class once it shows; a failed check closes it.
template <class Window> void onVoucherWindow(const std::function<void(Window*)>& act)
{
    // The timer fires once an event loop runs, which is the one inside the window's own Execute.
    // The action is captured by value because the parameter is gone by then.
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        QVERIFY(window);
        // A failed QVERIFY only returns from the action. Without this guard the window would stay
        // open and Execute would not come back. The window object must still exist when the action
        // ends, so an action may close it but not delete it.
        const auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        act(window);
    });
}

// Touch first: the window fits the till's screen and every button takes a finger.
void fitsTheTouchScreen(QWidget* window)
{
    QVERIFY(window->width() <= 1024);
    QVERIFY(window->height() <= 768);
    // Hidden buttons are left out; the name of a button that is too low appears in the failure.
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible())
            QVERIFY2(button->height() >= 40, qPrintable(button->objectName()));
}

// Gift card 0001231000456 worth 500, a used one 0001231000463; credit notes 12/3/45 and 123/4/5 for the
// short number 12345, the first one used.
void windowVouchers(db::Connection& c)
{
    const QString gift = "INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_BELOP, GA_BT_ID) "
                         "VALUES (?, '12', '3', '7', ?, ?)";
    // Both ids carry a right check digit, so the look-up gets as far as the row. For the first the
    // weighted sum is 3 + 2 + 9 + 1 + 4 + 15 = 34, which gives 6.
    c.exec(gift, {"0001231000456", 500, QVariant()});
    c.exec(gift, {"0001231000463", 200, 4711});
    const QString note =
        "INSERT INTO TILGODELAPP (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_BELOP, TG_BT_ID) "
        "VALUES (?, ?, ?, '7', ?, ?)";
    // Both notes join to the same number, 12345. Only department, till and amount tell them apart,
    // which is what forces the choice between them.
    c.exec(note, {"45", "12", "3", 120, 4712});
    c.exec(note, {"5", "123", "4", 80, QVariant()});
}

// Reports nothing as running and only records the number, so the window tests need no back office.
struct VoucherWindowFetch final : IVoucherFetch
{
    QStringList started;
    bool IsRunning(VoucherKind, const QString&) const override { return false; }
    void Start(VoucherKind, const QString& number, const QString&) override { started.append(number); }
};

} // namespace

// The look-up windows of the gift-card and credit-note tenders, driven as a clerk does.
class TestDbVoucherWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> database_;
    IniDocument ini_ = IniDocument::fromBytes("[General]\r\n");
    ScriptedPrompter prompter_;
    VoucherWindowFetch fetch_;
    std::unique_ptr<VoucherChooserWindow> chooser_;

    // Dereferences database_ and chooser_, so it may be called only after init has made them.
    VoucherWindowServices services()
    {
        return {database_->connection(),
                prompter_,
                *chooser_,
                fetch_,
                ini_,
                {},
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                nullptr};
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, so vouchers and expected prompts do not carry
    // over from one test to the next.
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        windowVouchers(database_->connection());
        // The program folder is shared by the whole process and has to follow the new database.
        ProgramFolder::setPath(database_->folder());
        prompter_ = ScriptedPrompter();
        chooser_ = std::make_unique<VoucherChooserWindow>(QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                                          nullptr);
    }
    void cleanup()
    {
        // Checked here for all the tests, so a test that expects a message or a question needs no
        // check of its own.
        QCOMPARE(prompter_.problems(), QString());
        database_.reset();
    }

    void aGiftCardNumberOfThirteenDigitsIsLookedUpAlone()
    {
        GiftCardLookupWindow lookup(services());
        onVoucherWindow<TfrmHentGavekort>([](TfrmHentGavekort* dlg) {
            fitsTheTouchScreen(dlg);
            QCOMPARE(dlg->windowTitle(), QString("Oppgi gavekort nummer"));
            auto* ok = dlg->findChild<QPushButton*>("OKBtn");
            QVERIFY(!ok->isEnabled());
            auto* number = dlg->findChild<QLineEdit*>("ed_Ga_ID");
            QTest::keyClicks(number, "0001231000456");
            // Return ends the entry; thirteen digits need no confirmation, so the second field is
            // hidden and the voucher is filled in at once.
            QTest::keyClick(number, Qt::Key_Return);
            QVERIFY(dlg->findChild<QLineEdit*>("ed_Ga_ID2")->isHidden());
            // The amount is written in the Norwegian locale passed in by services, hence the
            // decimal comma.
            QCOMPARE(dlg->findChild<QLineEdit*>("edBelop")->text(), QString("500,00"));
            QCOMPARE(dlg->findChild<QLineEdit*>("edAvdNr")->text(), QString("12"));
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QCOMPARE(lookup.Execute({}), gkrUseNew);
        QVERIFY(lookup.Found());
        // Id is the stored id alone, whereas ID(), used for the credit note further down, joins
        // department, till and id.
        QCOMPARE(lookup.Found()->Id, QString("0001231000456"));
        QVERIFY(lookup.KeyIsIdOnly());
    }

    void aUsedGiftCardIsRefusedAndTheWindowStays()
    {
        prompter_.expectMessage("Dette gavekortet er brukt. Sjekk nummeret.");
        GiftCardLookupWindow lookup(services());
        onVoucherWindow<TfrmHentGavekort>([](TfrmHentGavekort* dlg) {
            auto* number = dlg->findChild<QLineEdit*>("ed_Ga_ID");
            QTest::keyClicks(number, "0001231000463");
            QTest::keyClick(number, Qt::Key_Return);
            QVERIFY(dlg->isVisible());
            QVERIFY(!dlg->findChild<QPushButton*>("OKBtn")->isEnabled());
            // The refusal leaves the window open for another number, so the test has to close it
            // itself; otherwise Execute would not return.
            QTest::mouseClick(dlg->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        });
        QCOMPARE(lookup.Execute({}), gkrCancel);
        QVERIFY(!lookup.Found());
    }

    void aWrongCheckDigitShowsTheHint()
    {
        GiftCardLookupWindow lookup(services());
        onVoucherWindow<TfrmHentGavekort>([](TfrmHentGavekort* dlg) {
            auto* number = dlg->findChild<QLineEdit*>("ed_Ga_ID");
            // One more than the stored 0001231000456, so only the check digit is wrong.
            QTest::keyClicks(number, "0001231000457");
            QTest::keyClick(number, Qt::Key_Return);
            QVERIFY(dlg->findChild<QLabel*>("lblCheckDigitMsg")->isVisible());
            QVERIFY(!dlg->findChild<QPushButton*>("OKBtn")->isEnabled());
            dlg->reject();
        });
        QCOMPARE(lookup.Execute({}), gkrCancel);
    }

    void theOldTypeIsConfirmedFirst()
    {
        // The answers are given in this order: the no keeps the window open, and the yes at the
        // second click closes it with gkrUseOld.
        prompter_.expectQuestion("Betaler kunden med gammel gavekorttype ?", false);
        prompter_.expectQuestion("Betaler kunden med gammel gavekorttype ?", true);
        GiftCardLookupWindow lookup(services());
        onVoucherWindow<TfrmHentGavekort>([](TfrmHentGavekort* dlg) {
            auto* oldType = dlg->findChild<QPushButton*>("btnOldGift");
            QCOMPARE(oldType->text(), QString("Gammelt gavekort type"));
            QTest::mouseClick(oldType, Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            QTest::mouseClick(oldType, Qt::LeftButton);
        });
        QCOMPARE(lookup.Execute({}), gkrUseOld);
    }

    void aShortCreditNoteNumberIsConfirmedAndChosen()
    {
        CreditNoteLookupWindow lookup(services());
        onVoucherWindow<TfrmHentTilgodelapp>([](TfrmHentTilgodelapp* dlg) {
            fitsTheTouchScreen(dlg);
            auto* number = dlg->findChild<QLineEdit*>("ed_Tg_ID");
            auto* confirmation = dlg->findChild<QLineEdit*>("ed_Tg_ID2");
            // The keypad types into the field that has the focus.
            number->setFocus();
            for (const char* key : {"btn1", "btn2", "btn3", "btn4", "btn5"})
                QTest::mouseClick(dlg->findChild<QPushButton*>(key), Qt::LeftButton);
            QCOMPARE(number->text(), QString("12345"));
            QVERIFY(confirmation->isVisible());
            // Queued before the confirmation is typed, because the last digit completes the match
            // and opens the chooser from within keyClicks. That call returns only when the chooser
            // has closed, so the amount can be read right after it.
            onVoucherWindow<TfrmVelgVoucher>([](TfrmVelgVoucher* chooser) {
                fitsTheTouchScreen(chooser);
                QCOMPARE(chooser->windowTitle(), QString("Velg tilgodelapp"));
                auto* grid = chooser->findChild<QTableWidget*>("grdVouchers");
                auto* choose = chooser->findChild<QPushButton*>("btnVelg");
                QCOMPARE(grid->rowCount(), 2);
                QCOMPARE(grid->item(0, 0)->text(), QString("12345"));
                // The first row is 12/3/45, the used note: it is listed with a warning but cannot
                // be chosen. Moving to row 1, 123/4/5, enables the button and removes the warning.
                QVERIFY(!choose->isEnabled());
                QVERIFY(chooser->findChild<QLabel*>("lblUsedWarning")->isVisible());
                grid->setCurrentCell(1, 0);
                QVERIFY(choose->isEnabled());
                QVERIFY(!chooser->findChild<QLabel*>("lblUsedWarning")->isVisible());
                QTest::mouseClick(choose, Qt::LeftButton);
            });
            QTest::keyClicks(confirmation, "12345");
            QCOMPARE(dlg->findChild<QLineEdit*>("edBelop")->text(), QString("80,00"));
            QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        QCOMPARE(lookup.Execute({}), tgrUseNew);
        QCOMPARE(lookup.Found()->ID(), QString("12345"));
        // The joined number is 12345 for both notes, so it is till 4 that proves the second was
        // taken.
        QCOMPARE(lookup.Found()->Kassenr, QString("4"));
        QVERIFY(!lookup.KeyIsIdOnly());
    }

    void theBackOfficeIsAskedForEachInternalCustomer()
    {
        // This second database plays the back office, while database_ remains the shop's own.
        TestDatabase backOffice;
        db::Connection& b = backOffice.connection();
        b.exec(
            "CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL)");
        b.exec("CREATE TABLE InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID INTEGER, Ikkk_Ikk_Kassenummer "
               "varchar(10), "
               "Ikkk_Kommando varchar(50), Ikkk_Id1 varchar(50))");
        // Two customers share department 12 with the shop and one belongs to 99, so two commands
        // are expected and 900099 gets none.
        b.exec("INSERT INTO internkunde VALUES (900012, '12'), (900013, '12'), (900099, '99')");
        // The blanks around the till number must not reach the command, which is expected to hold
        // plain 3.
        database_->connection().exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = ' 3 '");
        const QString udl = backOffice.writeDataLinkFile("Lumora.UDL");
        QStringList log;
        BackOfficeVoucherFetch fetch(nullptr, {}, database_->dataLink(), udl,
                                     [&log](const QString& line) { log.append(line); });
        // The spy has to exist before Start, or it could miss the signal.
        QSignalSpy done(&fetch, &BackOfficeVoucherFetch::finished);
        fetch.Start(VoucherKind::GiftCard, " 12345 ", "Spør etter gavekort ID 12345");
        // The number was passed with blanks but is known without them, and the same number of the
        // other kind does not count as running.
        QVERIFY(fetch.IsRunning(VoucherKind::GiftCard, "12345"));
        QVERIFY(!fetch.IsRunning(VoucherKind::CreditNote, "12345"));
        // The work goes on after Start has returned, so the test waits for the signal before it
        // reads the back office.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, HangGuardMs);
        QVERIFY(!fetch.IsRunning(VoucherKind::GiftCard, "12345"));
        QCOMPARE(log, QStringList{"Fullført: Spør etter gavekort ID 12345"});
        const db::Rows rows =
            b.query("SELECT Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer, Ikkk_Kommando, Ikkk_Id1 "
                    "FROM InternkundeKasseKommando ORDER BY Ikkk_Ikk_Ik_Ku_ID");
        QCOMPARE(rows.size(), 2);
        // Rows are sorted by customer: 900012 is row 0 and 900013 row 1.
        QCOMPARE(rows.value(1, "Ikkk_Ikk_Ik_Ku_ID").toLongLong(), qint64(900013));
        QCOMPARE(rows.value(0, "Ikkk_Ikk_Kassenummer").toString(), QString("3"));
        QCOMPARE(rows.value(0, "Ikkk_Kommando").toString(), QString("SEND_GAVEKORT"));
        QCOMPARE(rows.value(0, "Ikkk_Id1").toString(), QString("12345"));
    }

    void anUnreachableBackOfficeIsLogged()
    {
        QStringList log;
        // Has none of the tables that the test above creates for its back office, so the request
        // cannot be carried out there.
        TestDatabase unreachable;
        const QString udl = unreachable.writeDataLinkFile("Lumora.UDL");
        BackOfficeVoucherFetch fetch(nullptr, {}, database_->dataLink(), udl,
                                     [&log](const QString& line) { log.append(line); });
        QSignalSpy done(&fetch, &BackOfficeVoucherFetch::finished);
        fetch.Start(VoucherKind::CreditNote, "45", "Spør etter tilgodelapp ID 45");
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, HangGuardMs);
        // The failure adds a line of its own, but the request still ends with the signal and the
        // usual closing line, so that line alone does not mean success.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.last(), QString("Fullført: Spør etter tilgodelapp ID 45"));
    }

    void aMissingDataLinkFileIsLoggedAndNothingStarts()
    {
        QStringList log;
        // No file is written at this path. Start finds that out before it returns, so no waiting
        // is needed: nothing is running, and the single log line names the file with native
        // separators.
        const QString udl = database_->folder() + "/Lumora.UDL";
        BackOfficeVoucherFetch fetch(nullptr, {}, database_->dataLink(), udl,
                                     [&log](const QString& line) { log.append(line); });
        fetch.Start(VoucherKind::GiftCard, "12345", "Spør etter gavekort ID 12345");
        QVERIFY(!fetch.IsRunning(VoucherKind::GiftCard, "12345"));
        QCOMPARE(log,
                 QStringList{QString("Ikke fullført. Filen %1 mangler").arg(QDir::toNativeSeparators(udl))});
    }
};

LUMORA_TEST_MAIN(TestDbVoucherWindows)
#include "tst_db_voucherwindows.moc"
