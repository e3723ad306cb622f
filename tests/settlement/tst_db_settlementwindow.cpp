/*
 * Drives the settlement dialog offscreen against a real database, from the change float page
 * through the count page to the summary page, and checks both the widgets and the stored rows. One
 * database serves the whole class, and init() puts its rows back to a known small shop before a
 * test runs. A window test sets up ini values and expected prompts on a SettlementRig, opens the
 * settlement through openSettlement(), then builds the window over it and calls Prepare() before
 * show(). Modal dialogs are driven by clicks queued on a zero timer. Smaller tests check the
 * keypad routing table and the copy of the bank terminal report without the settlement window.
 */
#include "frame/db/Connection.h"
#include "frame/login/SerialScanner.h"
#include "frame/ui/Tastatur.h"
#include "settlement/BankterminalOppgjorBelop.h"
#include "settlement/KasseoppgjorWindow.h"
#include "SettlementRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Collects what the amount dialog prints.
struct SettlementWindowPrinter final : ISettlementPrinter
{
    // Printed lines in order, blank ones included, so a test can compare the whole slip as one
    // list.
    QStringList lines;
    // Counted rather than flagged, so that a slip cut twice would show.
    int cuts = 0;
    void Print(const QString& line) override { lines.append(line); }
    void FlushBuffer() override {}
    void CutPaper() override { ++cuts; }
    void ClearJob() override {}
    void OpenDrawer() override {}
};

// Clicks the real buttons, found by object name, so "12,5" becomes btn1, btn2, btnComma and btn5.
// What the keys act on is up to the keypad's window, so the caller must select the target cell or
// field first. A missing button fails the test, but QVERIFY2 returns just from this helper and the
// caller runs on.
void pressKeys(TfraTastatur* keypad, const QString& keys)
{
    for (QChar key : keys) {
        const QString name = key == ',' ? QStringLiteral("btnComma") : QStringLiteral("btn%1").arg(key);
        auto* button = keypad->findChild<QPushButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// The till's serial scanner: whether codes get through, each switch recorded.
struct SettlementWindowScanner final : ISerialScanner
{
    // The full history of switches in call order. The current state is its last entry, and an
    // empty list counts as enabled, so a scanner nobody has touched is on.
    QList<bool> switched;
    Handler BarcodeScanned() const override { return {}; }
    void SetBarcodeScanned(Handler) override {}
    bool HasBarcodes() const override { return false; }
    QString GetNextBarcode() override { return {}; }
    bool Enabled() const override { return switched.isEmpty() || switched.last(); }
    void SetEnabled(bool enabled) override { switched.append(enabled); }
};

// Finds the denomination by its face value, so the tests don't depend on the order of the list.
// The index equals the grid row while the grid is ungrouped; with a currency group row on top,
// callers add 1. Gives -1 if no denomination has that value.
int rowOfValue(const QList<SettlementDenomination>& units, int value)
{
    for (int r = 0; r < units.size(); ++r)
        if (units[r].Pe_Verdi == Money::fromUnits(value))
            return r;
    return -1;
}

} // namespace

// The settlement dialog offscreen over the shop database: pages, keypad, questions and the amount dialog.
class TestDbSettlementWindow : public QObject
{
    Q_OBJECT

private:
    // Created once for the class because the schema upgrade is done there; the tests share it and
    // rely on init() for clean rows.
    std::unique_ptr<TestDatabase> database_;
    db::Connection& c() { return database_->connection(); }

    // Makes the settlement in the rig and opens it for employee K1, whom init() has inserted. The
    // rig keeps the settlement, so the reference is good just as long as the rig lives and its
    // settlement is not reset or made again. Ini values and the scanner are put on the rig before
    // this call. It stops with qFatal because QVERIFY can't be used in a function that returns a
    // value.
    TfrmKasseoppgjor& openSettlement(SettlementRig& rig)
    {
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        if (!s.Open("K1", "Kari", false))
            qFatal("no employee");
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    // Qt Test runs this before each test function and again for each data row. It leaves
    // department 12, till 1, employee K1 and one order with a payment of 100 NOK on tender 1,
    // which is what the expected differences are worked out from.
    void init()
    {
        // Settlement payments and lines go before OPPGJOR, and payments before ORDRE, so that rows
        // which refer to others are gone before the rows they refer to.
        for (const char* table : {"OPPGJORBETALING", "OPPGJORLINJE", "VEDLEGG", "LOGG", "BETALING", "ORDRE",
                                  "OPPGJOR_KONTANTRAPPORT", "OPPGJOR", "INNSTILLINGER"})
            c().exec(QStringLiteral("DELETE FROM %1").arg(table));
        c().exec("INSERT INTO INNSTILLINGER (IN_AVDNR, IN_KASSENR, IN_VU_ID) VALUES ('12', '1', 'NOK')");
        // Tender 50 is the one the foreign currency test adds. Just that row is removed, as the
        // other payment forms are needed by the tests. BETALING has been emptied by then, so no
        // payment still uses it.
        c().exec("DELETE FROM BETALINGFORM WHERE BF_ID = 50");
        c().exec("DELETE FROM ANSATT WHERE AN_ID = 'K1'");
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K1', 'Kari')");
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (1, 0)");
        c().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES "
                 "(1, 1, 1, "
                 "100, 'NOK', 1)");
    }

    // Walks the three pages in order with one denomination: 2 notes of 100 as change float and 3
    // as counted, then approves and reads the stored line back.
    void countingThroughThePagesApproves()
    {
        SettlementRig rig;
        // Both questions must be scripted before the OK click, since the answers are needed while
        // that click is still being handled. Answering yes to both lets the dialog be accepted.
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        rig.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        TfrmKasseoppgjor& s = openSettlement(rig);
        // Looked up first because the same row index is used in both the change float grid and the
        // count grid. No foreign tender exists here, so the grid has no group row and the index
        // fits as it is.
        const int hundred = rowOfValue(s.denominations(), 100);
        QVERIFY(hundred >= 0);
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        window.Prepare();
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Kasseoppgjør"));
        QCOMPARE(window.pcOppgjor->currentIndex(), 0);
        // On the first page neither OK nor the summary button can be used. The summary button
        // opens up with the count page and OK with the summary page, so a till can't be approved
        // uncounted.
        QVERIFY(!window.OKBtn->isEnabled());
        QVERIFY(!window.btnOppgjor->isEnabled());

        // Column 1 takes the count. The cell has to be current before the keys are pressed, as the
        // keypad types into it: 2 notes of 100 give the sum 200,00.
        window.dbgOppgjor->setCurrentCell(hundred, 1);
        pressKeys(window.fraTastatur, "2");
        QCOMPARE(s.denominations()[hundred].OPL_VEKSLEPENGER, 2);
        QCOMPARE(window.lblSumVekslepenger->text(), QStringLiteral("200,00"));

        QTest::mouseClick(window.btnOpptalt, Qt::LeftButton);
        QCOMPARE(window.pcOppgjor->currentIndex(), 1);
        QVERIFY(window.btnOppgjor->isEnabled());
        // The count page offers the minus key, in line with the "count grid" row of
        // keypadRoutes_data().
        QVERIFY(window.fraTastatur->btnMinus->isVisible());
        window.dbgOpptalt->setCurrentCell(hundred, 1);
        pressKeys(window.fraTastatur, "3");
        QCOMPARE(s.denominations()[hundred].OPL_OPPTALT, 3);

        QTest::mouseClick(window.btnOppgjor, Qt::LeftButton);
        QCOMPARE(window.pcOppgjor->currentIndex(), 2);
        QVERIFY(!window.fraTastatur->isVisible());
        QVERIFY(window.OKBtn->isEnabled());
        // 3 counted notes make 300 against the registered payment of 100 from init(), so the
        // difference is 200,00. The total of 400,00 agrees with that 200,00 plus the change float
        // of 200,00.
        QCOMPARE(window.findChild<QLineEdit*>("edDifferanse")->text(), QStringLiteral("200,00"));
        QCOMPARE(window.findChild<QLineEdit*>("edTotalDifferanse")->text(), QStringLiteral("400,00"));

        QTest::mouseClick(window.OKBtn, Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        // Reads the database rather than the settlement object, to prove that OK stored the
        // counts. No settlement id is needed in the query, because init() emptied OPPGJORLINJE and
        // this test makes one settlement.
        const db::Rows line = c().query(
            "SELECT l.OPL_VEKSLEPENGER, l.OPL_OPPTALT FROM OPPGJORLINJE l JOIN PENGEENHET p ON p.PE_ID = "
            "l.OPL_PE_ID WHERE p.PE_ID = ?",
            {s.denominations()[hundred].PE_ID});
        QCOMPARE(line.first("OPL_VEKSLEPENGER").toInt(), 2);
        QCOMPARE(line.first("OPL_OPPTALT").toInt(), 3);
    }

    // An active tender in another currency makes the grids show a group row per currency, which
    // shifts the data rows and takes part in folding, typing and sums.
    void aForeignTenderGroupsTheGridsByCurrency()
    {
        c().exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID, BF_AKTIV, BF_PAAVIRKERSALG) VALUES "
                 "(50, 'EURO', 'EUR', 1, 1)");
        // A payment of 50 on tender 2 in NOK. Nothing is typed for it later, yet it is the 50 in
        // the footer sum of 62,50.
        c().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES "
                 "(2, 1, 2, 50, 'NOK', 1)");
        SettlementRig rig;
        TfrmKasseoppgjor& s = openSettlement(rig);
        QVERIFY(s.ForeignCurrencyInUse());
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        window.Prepare();
        window.show();
        // The denominations are the shop currency's: one group, its sum of the change float.
        QCOMPARE(window.dbgOppgjor->item(0, 0)->text(), QStringLiteral("Valuta: NOK"));
        // One group row stands above the denominations, so the grid has one row more than the
        // list. The selection starts on row 1, the first row that can take a count.
        QCOMPARE(window.dbgOppgjor->rowCount(), int(s.denominations().size()) + 1);
        QCOMPARE(window.dbgOppgjor->currentRow(), 1);
        // From here the variable is a grid row, one higher than the list index. That is why the
        // checks on denominations() use hundred - 1.
        const int hundred = rowOfValue(s.denominations(), 100) + 1;
        window.dbgOppgjor->setCurrentCell(hundred, 1);
        pressKeys(window.fraTastatur, "2");
        QCOMPARE(s.denominations()[hundred - 1].OPL_VEKSLEPENGER, 2);
        QCOMPARE(window.dbgOppgjor->item(hundred, 1)->text(), QStringLiteral("2"));
        QCOMPARE(window.dbgOppgjor->item(0, 1)->text(), QStringLiteral("200,00"));
        // A header click folds the current row's group, a second unfolds it.
        QTest::mouseClick(window.dbgOppgjor->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(5, window.dbgOppgjor->horizontalHeader()->height() / 2));
        // Folding hides the row that was current, so the selection moves up to the group row. The
        // 7 typed there must not reach the hidden denomination, whose count stays 2.
        QVERIFY(window.dbgOppgjor->isRowHidden(hundred));
        QCOMPARE(window.dbgOppgjor->currentRow(), 0);
        pressKeys(window.fraTastatur, "7"); // the group row takes no count
        QCOMPARE(s.denominations()[hundred - 1].OPL_VEKSLEPENGER, 2);
        QTest::mouseClick(window.dbgOppgjor->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(5, window.dbgOppgjor->horizontalHeader()->height() / 2));
        QVERIFY(!window.dbgOppgjor->isRowHidden(hundred));

        QTest::mouseClick(window.btnOpptalt, Qt::LeftButton);
        // Collects the first column, where group rows and tender names are mixed. EUR comes before
        // NOK, and the filter on the "Valuta: " prefix proves that no currency has a second group
        // further down.
        QStringList tenders;
        for (int r = 0; r < window.dbgOpptalt2->rowCount(); ++r)
            tenders.append(window.dbgOpptalt2->item(r, 0)->text());
        QCOMPARE(tenders.value(0), QStringLiteral("Valuta: EUR"));
        QCOMPARE(tenders.value(1), QStringLiteral("EURO"));
        QCOMPARE(tenders.value(2), QStringLiteral("Valuta: NOK"));
        QCOMPARE(tenders.filter(QStringLiteral("Valuta: ")).size(), 2);
        // A total typed on the foreign tender counts in its group.
        QApplication::setActiveWindow(&window);
        // A widget gets keyboard focus just when its window is active, and activation comes
        // through the event loop. Both are therefore waited for, with the hang guard as limit,
        // before the cell is chosen.
        QVERIFY(QTest::qWaitForWindowActive(&window, HangGuardMs));
        window.dbgOpptalt2->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(window.dbgOpptalt2->hasFocus(), HangGuardMs);
        // Row 0 is the EUR group and row 1 the EURO tender itself. Its total is zero at first, so
        // the amount checked below can only come from the text set here.
        window.dbgOpptalt2->setCurrentCell(1, 1);
        QCOMPARE(s.tender(50)->OB_OPPTALT, Money());
        window.meOpptaltEdit->setText(QStringLiteral("12,5"));
        // fromDecimal(125, 1) is 125 with one decimal, that is 12,5. The group row shows 12,50, as
        // EURO is the sole tender in its group.
        QCOMPARE(s.tender(50)->OB_OPPTALT, Money::fromDecimal(125, 1));
        QCOMPARE(window.dbgOpptalt2->item(0, 1)->text(), QStringLiteral("12,50"));
        // The footer sums every total: 50 on the card and 12,50 in euro.
        QCOMPARE(window.findChild<QLabel*>("lblSumOpptalt2")->text(), QStringLiteral("62,50"));

        QTest::mouseClick(window.btnOppgjor, Qt::LeftButton);
        // The summary page groups its tenders the same way and carries over the total entered on
        // the count page.
        QCOMPARE(window.dbgOppgjorBetaling->item(0, 0)->text(), QStringLiteral("Valuta: EUR"));
        QCOMPARE(window.dbgOppgjorBetaling->item(0, 1)->text(), QStringLiteral("12,50"));
        QCOMPARE(window.dbgOppgjorBetaling->item(1, 0)->text(), QStringLiteral("EURO"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // With the warning switched on in the ini, the two bag number fields must match before the
    // count page opens.
    void differingBagNumbersKeepTheChangeFloatPage()
    {
        SettlementRig rig;
        rig.ini.WriteString("General", "BankBagWarning", "1");
        rig.prompter.expectMessage("Du må skrive samme nummer i begge innkastnr. feltene");
        TfrmKasseoppgjor& s = openSettlement(rig);
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        window.Prepare();
        window.show();
        // The numbers differ in the last digit alone, so the confirming button stays hidden. The
        // click then gives the scripted message, keeps page 0 and leaves the change float button
        // checked, so button and page still agree.
        window.meNattsafeInnkastnummer->setText("12345678");
        window.meNattsafeInnkastnummer2->setText("12345679");
        QVERIFY(!window.btnBankBagOK->isVisible());
        QTest::mouseClick(window.btnOpptalt, Qt::LeftButton);
        QCOMPARE(window.pcOppgjor->currentIndex(), 0);
        QVERIFY(window.btnVekslepenger->isChecked());
        // Correcting the second field is enough; the same click now goes through without a further
        // message.
        window.meNattsafeInnkastnummer2->setText("12345678");
        QVERIFY(window.btnBankBagOK->isVisible());
        QTest::mouseClick(window.btnOpptalt, Qt::LeftButton);
        QCOMPARE(window.pcOppgjor->currentIndex(), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // With AutoCash enabled in the ini, the text of the first bag field decides the mode while it
    // is being edited, and the window follows in both directions.
    void autoCashBarcodeHidesTheGrids()
    {
        SettlementRig rig;
        rig.ini.WriteString("General", "EnableAutoCash", "1");
        TfrmKasseoppgjor& s = openSettlement(rig);
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        window.Prepare();
        window.show();
        // These 15 digits turn the mode on: the second number field and the grid give way to the
        // logo and a new prompt text.
        window.meNattsafeInnkastnummer->setText("123456789012345");
        QVERIFY(s.AutoCashMode());
        QVERIFY(!window.meNattsafeInnkastnummer2->isVisible());
        QVERIFY(window.AutoCashLogo->isVisible());
        QVERIFY(!window.dbgOppgjor->isVisible());
        QCOMPARE(window.lblNattsafe->text(),
                 QStringLiteral("Tast eller skann strekkode på innskuddsklippen fra AutoCash"));
        // The same number one digit shorter, 14 digits, turns the mode off again and brings the
        // hidden widgets back.
        window.meNattsafeInnkastnummer->setText("12345678901234");
        QVERIFY(!s.AutoCashMode());
        QVERIFY(window.dbgOppgjor->isVisible());
        QVERIFY(window.meNattsafeInnkastnummer2->isVisible());
    }

    // Follows the scanner through a whole settlement: off when it opens, on while the first bag
    // number field has the focus, and on again when the settlement is destroyed.
    void theScannerRestsWhileTheTillIsSettledButForTheBagNumber()
    {
        // Declared before the rig so that it is destroyed after it. The settlement switches the
        // scanner when it goes away, also if a failed check ends the test early.
        SettlementWindowScanner scanner;
        SettlementRig rig;
        rig.scanner = &scanner;
        rig.make(c(), database_->folder());
        QVERIFY(!rig.settlement->Execute(QString(), [] { return true; })); // the login was refused
        // A settlement that never opened must leave the scanner alone; otherwise a refused login
        // would add a switch here.
        QVERIFY(scanner.switched.isEmpty());

        TfrmKasseoppgjor& s = openSettlement(rig);
        QCOMPARE(scanner.switched, QList<bool>{false});
        {
            // The inner scope destroys the window before the settlement it refers to is reset
            // below.
            TfrmKasseoppgjorWindow window(s, rig.prompter);
            window.Prepare();
            window.show();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window, HangGuardMs));
            window.meNattsafeInnkastnummer->setFocus();
            // Focus changes arrive through the event loop, so the state is polled. Moving to the
            // second bag field switches the scanner off, which shows that just the first field
            // accepts a scanned number.
            QTRY_VERIFY_WITH_TIMEOUT(scanner.Enabled(), HangGuardMs);
            window.meNattsafeInnkastnummer2->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(!scanner.Enabled(), HangGuardMs);
            window.meNattsafeInnkastnummer->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(scanner.Enabled(), HangGuardMs);
            window.meAntKunder->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(!scanner.Enabled(), HangGuardMs);
        }
        rig.settlement.reset();
        // In order: opening gives false, the first bag field true, the second false, the first
        // again true, the customer counter false, and destroying the settlement true. An extra or
        // repeated switch would also fail here.
        QCOMPARE(scanner.switched, (QList<bool>{false, true, false, true, false, true}));
    }

    // The same question is scripted twice, first answered no and then yes, so one run covers both
    // outcomes.
    void cancelClosesOnlyWhenConfirmed()
    {
        SettlementRig rig;
        rig.prompter.expectQuestion("Vil du AVBRYTE oppgjøret ?", false);
        rig.prompter.expectQuestion("Vil du AVBRYTE oppgjøret ?", true);
        TfrmKasseoppgjor& s = openSettlement(rig);
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        bool stayed = false;
        // ShowModal() doesn't return until the window closes, so the clicks are queued to run
        // inside its event loop. The window's visibility must be noted between the two clicks, as
        // the second one closes it.
        QTimer::singleShot(0, &window, [&] {
            QTest::mouseClick(window.CancelBtn, Qt::LeftButton);
            stayed = window.isVisible();
            QTest::mouseClick(window.CancelBtn, Qt::LeftButton);
        });
        QVERIFY(!window.ShowModal());
        QVERIFY(stayed);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void keypadRoutes_data()
    {
        // The enum is carried as an int and cast back in the test, and QFETCH must name the same
        // type as the column.
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("comma");
        // Stands for an optional flag: 0 hides the minus key, 1 shows it and -1 expects no value
        // at all, leaving the key as it was.
        QTest::addColumn<int>("minus"); // -1 unchanged
        QTest::addColumn<bool>("hiddenEntry");
        QTest::addColumn<bool>("clearEmpty");
        QTest::newRow("change float")
            << int(SettlementKeypadFocus::ChangeFloatGrid) << false << 0 << false << false;
        QTest::newRow("count grid") << int(SettlementKeypadFocus::CountGrid) << false << 1 << true << false;
        QTest::newRow("tender grid") << int(SettlementKeypadFocus::TenderGrid) << true << 1 << true << false;
        QTest::newRow("customer counter")
            << int(SettlementKeypadFocus::CustomerCounter) << false << -1 << false << true;
        QTest::newRow("bag number") << int(SettlementKeypadFocus::BankBag) << false << -1 << false << true;
    }
    void keypadRoutes()
    {
        QFETCH(int, focus);
        QFETCH(bool, comma);
        QFETCH(int, minus);
        QFETCH(bool, hiddenEntry);
        QFETCH(bool, clearEmpty);
        // The route is worked out from the focus alone, so no window or database row is needed.
        const SettlementKeypadRoute route = KeypadRouteFor(SettlementKeypadFocus(focus));
        QCOMPARE(route.commaKey, comma);
        // For "customer counter", -1 requires an empty optional. It is dereferenced below just
        // when a value is expected and has been found.
        QCOMPARE(route.minusKey.has_value(), minus >= 0);
        if (minus >= 0)
            QCOMPARE(*route.minusKey, minus == 1);
        QCOMPARE(route.hiddenEntry, hiddenEntry);
        // True just for a clear value that exists and is empty. The rows with false accept either
        // no clear value or one with text.
        QCOMPARE(route.clearValue.has_value() && route.clearValue->isEmpty(), clearEmpty);
    }

    // Covers a refused OK, a printed copy and an accepted amount in one run of the dialog.
    void amountDialogRequiresAnAmount()
    {
        SettlementWindowPrinter printer;
        ScriptedPrompter prompter;
        prompter.expectMessage("Du må taste inn et beløp");
        TfrmBankterminalOppgjorBelop dialog(&printer, prompter);
        const QString file = QDir(database_->folder()).filePath("bankkopi.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("INNSAMLET\nTOTAL :  12,50\n");
        // Closed before the dialog runs, so that the text is flushed to disk when the copy button
        // reads the file.
        out.close();
        bool stayed = false;
        // Queued because Execute() blocks until the dialog is done. The first OK comes with no
        // amount typed, gives the scripted message and must leave the dialog open; the last one
        // follows 12,5 and ends it.
        QTimer::singleShot(0, &dialog, [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Oppgi beløp innsamlet på bankterminal"));
            QCOMPARE(dialog.lblMsg->text(), QStringLiteral("Tast beløpet"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            stayed = dialog.isVisible();
            QTest::mouseClick(dialog.btnCopy, Qt::LeftButton);
            pressKeys(dialog.fraTastatur, "12,5");
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QVERIFY(dialog.Execute("Tast beløpet", file));
        QVERIFY(stayed);
        QCOMPARE(dialog.Amount(), Money::fromDecimal(125, 1));
        // The two lines of the file are followed by four blank ones, and then the paper is cut
        // once.
        QCOMPARE(printer.lines, (QStringList{"INNSAMLET", "TOTAL :  12,50", "", "", "", ""}));
        QCOMPARE(printer.cuts, 1);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void copyOfTheTerminalReportReadsTheAnsiCodePage()
    {
        const QString file = QDir(database_->folder()).filePath("bankkopi-ansi.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The byte D8 is Ø in the Windows-1252 code page, but followed by P it is not valid UTF-8,
        // so reading the file as UTF-8 would lose the letter. The P also ends the hex escape,
        // since it is no hex digit.
        out.write("KJ\xD8P NOK\n");
        out.close();
        SettlementWindowPrinter printer;
        BankterminalOppgjorBelopRules(&printer).PrintCopy(file);
        QCOMPARE(printer.lines.value(0), QStringLiteral("KJØP NOK"));
    }

    void copyOfAMissingFilePrintsNothing()
    {
        SettlementWindowPrinter printer;
        BankterminalOppgjorBelopRules rules(&printer);
        rules.PrintCopy(QDir(database_->folder()).filePath("finnes-ikke.txt"));
        // A report that isn't there must give neither blank lines nor a cut, so no empty slip
        // comes out.
        QVERIFY(printer.lines.isEmpty());
        QCOMPARE(printer.cuts, 0);
    }

    void theIniHidesTheCustomerCounterAndTheNightSafeFields_data()
    {
        QTest::addColumn<QString>("customerCountVisible");
        QTest::addColumn<QString>("bankBagVisible");
        // Empty values mean that the key is not written to the ini, so this row tests the built-in
        // defaults.
        QTest::newRow("defaults") << QString() << QString();
        QTest::newRow("no customer counter") << "0"
                                             << "1";
        QTest::newRow("no night safe") << "1"
                                       << "0";
        QTest::newRow("neither") << "0"
                                 << "0";
    }
    void theIniHidesTheCustomerCounterAndTheNightSafeFields()
    {
        QFETCH(QString, customerCountVisible);
        QFETCH(QString, bankBagVisible);
        SettlementRig rig;
        if (!customerCountVisible.isEmpty())
            rig.ini.WriteString("General", "CustomerCountVisible", customerCountVisible);
        if (!bankBagVisible.isEmpty())
            rig.ini.WriteString("General", "BankBagVisible", bankBagVisible);
        TfrmKasseoppgjor& s = openSettlement(rig);
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        window.Prepare();
        window.show();
        // Just "0" hides the fields; an unset key and "1" both show them. The row "no customer
        // counter" thus expects customers false and bags true.
        const bool customers = customerCountVisible != QLatin1String("0");
        const bool bags = bankBagVisible != QLatin1String("0");
        QCOMPARE(window.meAntKunder->isVisible(), customers);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblAntKunder"))->isVisible(), customers);
        QCOMPARE(window.lblNattsafe->isVisible(), bags);
        QCOMPARE(window.meNattsafeInnkastnummer->isVisible(), bags);
        QCOMPARE(window.meNattsafeInnkastnummer2->isVisible(), bags);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theReportButtonsSayTheReportsAreNotInTheTill_data()
    {
        QTest::addColumn<QString>("button");
        // The row is named after the report, while the data is the object name that findChild()
        // looks up.
        QTest::newRow("Sladrerull") << "btnSladrerull";
        QTest::newRow("Gavekort/tilgodelapp info.") << "btnGavekortInfo";
    }
    void theReportButtonsSayTheReportsAreNotInTheTill()
    {
        QFETCH(QString, button);
        SettlementRig rig;
        rig.prompter.expectMessage("Denne funksjonen er ikke tilgjengelig");
        TfrmKasseoppgjor& s = openSettlement(rig);
        TfrmKasseoppgjorWindow window(s, rig.prompter);
        window.Prepare();
        window.show();
        // The buttons are checked on the count page, so it has to be opened before they can be
        // seen and clicked.
        QTest::mouseClick(window.btnOpptalt, Qt::LeftButton);
        auto* pressed = window.findChild<QPushButton*>(button);
        QVERIFY(pressed && pressed->isVisible());
        QTest::mouseClick(pressed, Qt::LeftButton);
        // The message must not end the settlement; the window stays open behind it.
        QVERIFY(window.isVisible());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc file has to be included after it.
LUMORA_TEST_MAIN(TestDbSettlementWindow)
#include "tst_db_settlementwindow.moc"
