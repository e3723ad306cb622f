/*
 * Takes the main window's stock count through its normal run, a printer failure, a signature on
 * the pad, and a pre-count with keypad and search. A recording printer replaces the hardware, so
 * slips can be compared line by line. Every test opens a rig through openTill(), registers the
 * login, the window handlers and the expected prompts, and then triggers the action, which returns
 * when the count window has closed. Only then are the till's mode, the tables and the printed
 * lines checked.
 */
#include "app/StockBinding.h"
#include "devices/FrmSigPlus.h"
#include "devices/SigPlus.h"
#include "frame/actions/ReceiptPrinter.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/Tastatur.h"
#include "ProgramMainWindowRig.h"
#include "stock/count/TfrmSone.h"
#include "stock/count/TfrmVaretelling.h"
#include "stock/count/TfrmVaretelling2.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The receipt printer of the till under test: keeps what it prints, and fails at the cut when told to.
class CountSlipPrinter final : public IReceiptPrinter
{
public:
    // Holds one entry per call, text and pictures in the same list. contains() on it matches whole
    // entries, spaces included, and an index gives the place on the slip.
    QStringList lines;
    bool failAtCut = false;

    void Print(const QString& text) override { lines.append(text); }
    void PrintAndFeed() override {}
    void PrintBitMap(const QString& fileName, int width) override
    {
        // A picture is kept as a text entry with its file name and width, so a test can check
        // where on the slip it was printed.
        lines.append(QStringLiteral("<bitmap %1 %2>").arg(fileName).arg(width));
    }
    void FlushBuffer() override {}
    // The failure comes after the slip's text has been handed over, so it strikes when printing is
    // nearly done. The exception's text is what the prompter is expected to show.
    void CutPaper() override
    {
        if (failAtCut)
            throw Exception(QStringLiteral("Skriveren svarer ikke"));
    }
    void OpenDrawer(int) override {}
};

// Provides a receipt printer and leaves the rest as NoHardware has it. It holds only a reference,
// so the printer must outlive the window that owns this object.
class CountSlipHardware final : public NoHardware
{
public:
    explicit CountSlipHardware(CountSlipPrinter& printer)
        : printer_(printer)
    {}
    IReceiptPrinter* ReceiptPrinter() override { return &printer_; }

private:
    CountSlipPrinter& printer_;
};

} // namespace

// The main window's "Varetelling" as the program binds it: after the login the normal count locks the till,
// the products scanned in the line window become count lines, and "Fullfør varetelling" completes the count
// into its settlement with the count list and the slip printed and the till unlocked; a slip that fails
// leaves the count running.
class TestDbStockCountProgram : public QObject
{
    Q_OBJECT

private:
    // A member of the test class, so it outlives the till each test creates locally and can still
    // be read after the windows have closed.
    CountSlipPrinter printer_;
    // Not owned. Points to the local till of the running test, so it is valid only after
    // openTill() and until that test method returns.
    ProgramMainWindowRig* till_ = nullptr;

    // The till with its signature pad on when told: the pad keeps its signatures on the main connection.
    void openTill(ProgramMainWindowRig& till, bool signaturePad = false)
    {
        till_ = &till;
        db::Connection& c = till.database.connection();
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Melk', 21.5, 15)");
        c.exec("UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken', IN_ORGNR = '987654321', IN_KASSENR = '3'");
        IniFile ini(till.iniFileName());
        // A scan without a keyed quantity counts as 1. Two scans of the same product therefore
        // give a line with quantity 2.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("StockTakingDefaultQty"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("SignaturePad"), QStringLiteral("Enabled"),
                        signaturePad ? QStringLiteral("1") : QStringLiteral("0"));
        // The same 380 is expected again in the recorded bitmap entry of the signature test.
        ini.WriteString(QStringLiteral("Printer"), QStringLiteral("SignaturePrintWidth"),
                        QStringLiteral("380"));
        MainWindowParts parts = till.parts();
        parts.hardware = std::make_unique<CountSlipHardware>(printer_);
        // The pad is created when it is first needed, not here. By then the rig has its data
        // module, whose main connection the pad stores signatures on.
        parts.signaturePad = [&till]() -> std::unique_ptr<ISignaturePad> {
            return std::make_unique<TfrmSigPlus>(till.dataModule->adoMain(), nullptr, ProgramFolder::path(),
                                                 [](int) {});
        };
        // The printer and the pad are placed in the parts before the binding, and the parts are
        // then moved into the rig, so they cannot be changed after open().
        BindStock(parts);
        till.open(std::move(parts));
    }
    // Only registers the handler and returns. It has to be called before the action is triggered,
    // because the login opens inside that call.
    void login()
    {
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
    }
    // Starts the normal count and scans the product twice in the line window.
    void startAndScan(TfrmVaretelling* count, int* modeDuringCount)
    {
        // The mode is read inside the line window, while the normal count is running; after the
        // window has closed and the count is completed it would no longer show the locked till.
        whenModal<TfrmVaretelling2>([this, modeDuringCount](TfrmVaretelling2* lines) {
            *modeDuringCount = till_->window->InventoryControlMode();
            lines->RegisterNumber(QStringLiteral("1001"));
            // The spaces around the number are ignored, so both calls reach the same line and it
            // ends with quantity 2.
            lines->RegisterNumber(QStringLiteral(" 1001 "));
            lines->btnTilbake->click();
        });
        count->btnStart->click();
    }
    // The query must name its result column N, and the value is taken from the first row.
    int countOf(const char* sql) { return till_->database.connection().query(sql).first("N").toInt(); }

private Q_SLOTS:
    // Clears the recorded lines and also resets failAtCut, which would otherwise stay set after
    // the failure test.
    void init() { printer_ = CountSlipPrinter(); }

    void theCountIsCompletedIntoItsSettlementAndTheTillUnlocked()
    {
        ProgramMainWindowRig till;
        openTill(till);
        int modeDuringCount = 0;
        QString state;
        bool completeEnabled = false;
        login();
        whenModal<TfrmVaretelling>([&](TfrmVaretelling* count) {
            startAndScan(count, &modeDuringCount);
            // Read before the click on complete, as that click ends the count and the state can
            // change.
            completeEnabled = count->btnComplete->isEnabled();
            count->btnComplete->click();
            state = count->StateText();
            count->btnBack->click();
        });
        // The prompts are chained in the order they come up: start, complete, print the list, then
        // the closing message. They must be set before trigger(), which runs the whole count.
        till.prompter.expectQuestion(QStringLiteral("Vil du starte varetellingen?"), true)
            .expectQuestion(QStringLiteral("Vil du fullføre varetellingen?"), true)
            .expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over tellingen?"), true)
            .expectMessage(
                QStringLiteral("Varetelling er avsluttet. Du kan foreta korrigeringer når varetelling er "
                               "hentet til Lumora"));
        till.window->findChild<QAction*>(QStringLiteral("actiVaretelling"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(modeDuringCount, 1);
        QVERIFY(completeEnabled);
        QVERIFY2(state.startsWith(QStringLiteral("Varetelling avsluttet ")), qPrintable(state));
        QCOMPARE(till.window->InventoryControlMode(), 0);
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM OPPGJOR WHERE OP_TYPE = 'VARETELLING'"), 1);
        // The count line turns into an order line with the counted quantity 2 under the new
        // settlement, and the count table is emptied.
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM ORDRELINJE WHERE OL_ANTALL = 2"), 1);
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM VARETELLINGLINJE"), 0);
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM INNSTILLINGER WHERE IN_VARETELLING_MODUS = 0"), 1);
        QVERIFY(printer_.lines.contains(QStringLiteral("V A R E T E L L I N G S O V E R S I K T")));
        QVERIFY(printer_.lines.contains(QStringLiteral("Totalt: 2,00 enheter. 1 varelinjer")));
        QVERIFY(printer_.lines.contains(QStringLiteral("* * *         VARETELLING         * * *")));
        QVERIFY(printer_.lines.contains(QStringLiteral("Utført av   : Per Leder")));
        // The value of the count at sales price: 2 x 21.50 = 43.00.
        QVERIFY(printer_.lines.contains(QStringLiteral("OMSETNING            :    43,00")));
        QVERIFY(printer_.lines.contains(QStringLiteral("ANTALL EKSPEDERINGER :        1")));
        // Without a signature pad the slip has a line to sign by hand.
        QVERIFY(printer_.lines.contains(QStringLiteral("       EKSPEDITØRENS SIGNATUR")));
    }

    void aFailedSlipLeavesTheCountRunningWithItsLines()
    {
        ProgramMainWindowRig till;
        openTill(till);
        printer_.failAtCut = true;
        int modeDuringCount = 0;
        QString state;
        login();
        whenModal<TfrmVaretelling>([&](TfrmVaretelling* count) {
            startAndScan(count, &modeDuringCount);
            count->btnComplete->click();
            state = count->StateText();
            count->btnBack->click();
        });
        till.prompter.expectQuestion(QStringLiteral("Vil du starte varetellingen?"), true)
            .expectQuestion(QStringLiteral("Vil du fullføre varetellingen?"), true)
            .expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over tellingen?"), false)
            .expectMessage(QStringLiteral("Skriveren svarer ikke"));
        till.window->findChild<QAction*>(QStringLiteral("actiVaretelling"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The failure must undo nothing the clerk has counted and settle nothing: the count is
        // still running, the till stays locked in mode 1, no settlement exists and the line keeps
        // its quantity 2.
        QCOMPARE(state, QStringLiteral("Normal varetelling pågår"));
        QCOMPARE(till.window->InventoryControlMode(), 1);
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM OPPGJOR"), 0);
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM VARETELLINGLINJE WHERE VL_ANTALL = 2"), 1);
    }

    // With the pad on, the counting employee signs once the figures are printed: the slip carries the
    // signature's picture at the printer's signature width and the signature is linked to the count's
    // settlement.
    void theSignatureTakenOnThePadIsPrintedOnTheSlip()
    {
        ProgramMainWindowRig till;
        openTill(till, true);
        int modeDuringCount = 0;
        bool padAsked = false;
        login();
        whenModal<TfrmVaretelling>([&](TfrmVaretelling* count) {
            startAndScan(count, &modeDuringCount);
            // The pad opens during the click on complete, so its handler is registered after the
            // scanning and before that click.
            whenModal<TfrmSigPlus>([&padAsked](TfrmSigPlus* pad) {
                padAsked = true;
                TSigPlus& tablet = pad->SigPlus1();
                // Two strokes are drawn: one through three points, and one with pen down and up at
                // the same spot, which gives a dot.
                tablet.PenDown(QPoint(40, 40));
                tablet.PenMove(QPoint(90, 55));
                tablet.PenMove(QPoint(150, 30));
                tablet.PenUp();
                tablet.PenDown(QPoint(200, 10));
                tablet.PenUp();
            });
            count->btnComplete->click();
            count->btnBack->click();
        });
        till.prompter.expectQuestion(QStringLiteral("Vil du starte varetellingen?"), true)
            .expectQuestion(QStringLiteral("Vil du fullføre varetellingen?"), true)
            .expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over tellingen?"), false)
            .expectMessage(
                QStringLiteral("Varetelling er avsluttet. Du kan foreta korrigeringer når varetelling er "
                               "hentet til Lumora"));
        till.window->findChild<QAction*>(QStringLiteral("actiVaretelling"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(padAsked);
        const QString picture = QDir(ProgramFolder::path()).filePath(QStringLiteral("signature.jpg"));
        const int figures = int(printer_.lines.indexOf(QStringLiteral("ANTALL EKSPEDERINGER :        1")));
        QVERIFY(figures > 0);
        // The picture is the fourth entry after the last figure, so three entries stand between
        // them. A missing picture gives index -1, which cannot equal figures + 4.
        QCOMPARE(printer_.lines.indexOf(QStringLiteral("<bitmap %1 380>").arg(picture)), figures + 4);
        QVERIFY(!printer_.lines.contains(QStringLiteral("       EKSPEDITØRENS SIGNATUR")));
        // The join finds the signature only if OPSI_OP_ID refers to a settlement of type
        // VARETELLING, so an unlinked signature gives 0.
        QCOMPARE(countOf("SELECT COUNT(*) AS N FROM OPPGJORSIGNATUR JOIN OPPGJOR ON OP_ID = OPSI_OP_ID "
                         "WHERE OP_TYPE = 'VARETELLING' AND OPSI_SIT_ID = 2"),
                 1);
        QCOMPARE(till.window->InventoryControlMode(), 0);
    }

    // In the line window the clerk keys a quantity on the keypad before scanning, finds the line again
    // through the search, and prints the count list of one zone from the second menu.
    void theLineWindowsKeypadSearchAndSecondMenuReachTheCount()
    {
        ProgramMainWindowRig till;
        openTill(till);
        // Added after the till has been opened, so the product is looked up when it is scanned and
        // not from a list read at start.
        till.database.connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('2002', 'Brød', 39.9, 15)");
        int shownWhileSearching = -1;
        QString currentAfterSearch;
        login();
        whenModal<TfrmVaretelling>([&](TfrmVaretelling* count) {
            whenModal<TfrmVaretelling2>([&](TfrmVaretelling2* lines) {
                // The number field also takes the quantity: "5" followed by btnAntall sets 5 for
                // the next scan. It is used up by product 2002, so product 1001 after it gets the
                // default 1.
                lines->edVa_Id->setText(QStringLiteral("5"));
                lines->fraTastatur->btnAntall->click();
                lines->edVa_Id->setText(QStringLiteral("2002"));
                QTest::keyClick(lines->edVa_Id, Qt::Key_Return);
                lines->edVa_Id->setText(QStringLiteral("1001"));
                QTest::keyClick(lines->edVa_Id, Qt::Key_Return);
                lines->btnVisSok->click();
                // The search ignores case, as "brød" finds "Brød", and narrows the grid to that
                // one of the two lines.
                lines->edSearch->setText(QStringLiteral("brød"));
                shownWhileSearching = lines->dbgData->rowCount();
                lines->btnLukkSok->click();
                // After the search is closed all lines are back, yet the line found must still be
                // the current one. Column 1 holds the product number.
                currentAfterSearch = lines->dbgData->item(lines->dbgData->currentRow(), 1)->text();
                lines->btnNesteMeny->click();
                // The template till counts in zones: the list of the lines without a zone.
                whenModal<TfrmSone>([](TfrmSone* zone) { zone->OKBtn->click(); });
                lines->btnUtskrift->click();
                // Leaves the second menu first; btnTilbake then closes the line window.
                lines->btnTilbake2->click();
                lines->btnTilbake->click();
            });
            count->btnForhaandsTelling->click();
            count->btnBack->click();
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaretelling"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(shownWhileSearching, 1);
        QCOMPARE(currentAfterSearch, QStringLiteral("2002"));
        QCOMPARE(
            countOf("SELECT COUNT(*) AS N FROM VARETELLINGLINJE WHERE VL_VA_ID = '2002' AND VL_ANTALL = 5"),
            1);
        QCOMPARE(
            countOf("SELECT COUNT(*) AS N FROM VARETELLINGLINJE WHERE VL_VA_ID = '1001' AND VL_ANTALL = 1"),
            1);
        // The list adds up both lines: 5 + 1 = 6 units on 2 lines.
        QVERIFY(printer_.lines.contains(QStringLiteral("Totalt: 6,00 enheter. 2 varelinjer")));
        // A pre-count leaves the till in mode 0, and unlike the normal count it is started here
        // without any expected question.
        QCOMPARE(till.window->InventoryControlMode(), 0);
    }
};

// Stands after the class, with the generated moc code included below it, because a Q_OBJECT class
// declared in a .cpp file needs that code in the same translation unit.
LUMORA_TEST_MAIN(TestDbStockCountProgram)
#include "tst_db_stockcountprogram.moc"
