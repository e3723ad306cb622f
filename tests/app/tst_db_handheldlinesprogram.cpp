/*
 * Runs the till's main window on a test database and checks where handheld lines end up when the
 * clerk uses them for a sale, a purchase order, a quote or labels. The fixture writes the settings
 * and the fetched file first and opens the window last. The windows are modal, so use() registers
 * its answers before it triggers the action and copies what it saw into fields that the tests
 * compare afterwards. The label test does without use(): it puts its lines in the handheld's own
 * folder.
 */
#include "app/ProgramBinding.h"
#include "customers/BonusBackOffice.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/VelgTekst.h"
#include "ProgramMainWindowRig.h"
#include "reports/FormularUtskrift.h"
#include "sales/quotes/Tilbud.h"
#include "sales/window/TfrmOrdre.h"
#include "stock/handheld/TfrmHaandTerminal.h"
#include "stock/handheld/TfrmHaandTerminalBruk.h"
#include "stock/purchase/TfrmVarebestilling.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The demo shop's till bound as the program binds it, with purchase orders and quotes on, the back office's
// database of Lumora.UDL, and the workbench's last fetched data file in the program folder.
struct HandheldUseTill : ProgramMainWindowRig
{
    explicit HandheldUseTill(const QByteArray& dataFile = {})
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_ORGNR = '987654321'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV, AN_AVDNR) VALUES ('7', 'Kari', 5, 1, "
               "'12')");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        QFile data(ProgramFolder::filePath(QStringLiteral("terminaldata.txt")));
        // qFatal ends the whole run, where a QVERIFY would merely return from the constructor and
        // let the test go on with a half-built till.
        if (!data.open(QIODevice::WriteOnly))
            qFatal("cannot write the data file");
        data.write(dataFile);
        data.close();
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableProductOrder"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableQuotation"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("ActiveSyncMessaging"),
                        QStringLiteral("1"));
        // Folder and file name together point at data.txt at the top of the temporary directory,
        // which is where the label test writes it.
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), device.path());
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("RemoteDataFileName"),
                        QStringLiteral("\\data.txt"));
        MainWindowParts p = parts();
        p.power = std::make_unique<DisabledPowerControl>();
        p.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        // Kari is the current employee from the start, yet opening the workbench still brings up a
        // login window, which use() answers.
        p.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        BindProgram(p, {iniFileName(), prompter, logger, clock});
        open(std::move(p));
    }
    // Windows the uses left open are deleted before close(), while the till behind them still
    // stands. The members follow after this body, and the base with its database goes last.
    ~HandheldUseTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(top) || qobject_cast<TfrmVarebestilling*>(top) ||
                qobject_cast<TfrmTilbud*>(top))
                delete top;
        close();
    }

    // "Håndterminal" with Kari logging in, "Bruk som..." and the use the button names; what the use window
    // leaves on its way out is for the caller to check.
    void use(const char* button)
    {
        // The answers are registered before the trigger, because trigger() does not come back
        // until the workbench has been dealt with.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("7"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        whenModal<TfrmHaandTerminal>([this, button](TfrmHaandTerminal* workbench) {
            shownLines = workbench->Lines().size();
            // Registered from inside the workbench, since this window opens on top of it and the
            // click on btnBrukSom waits until it has closed.
            whenModal<TfrmHaandTerminalBruk>([this, button](TfrmHaandTerminalBruk* use) {
                firstCaption = use->btnOrder->text();
                use->findChild<QPushButton*>(QString::fromLatin1(button))->click();
            });
            workbench->btnBrukSom->click();
            workbenchClosedByUse = !workbench->isVisible();
        });
        window->findChild<QAction*>(QStringLiteral("actiHaandTerminal"))->trigger();
    }

    // Searches the top-level windows of the whole application, so it needs no till. Hidden ones
    // are passed over, and nullptr means none is open.
    template <class Window> static Window* openWindow()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Window*>(top); found && found->isVisible())
                return found;
        return nullptr;
    }

    // Gives one text per row in table order, such as "1001:3"; an empty table gives an empty list.
    // It moves the table's current record, which is left on the last row. The C locale keeps the
    // decimal point, so one and a half reads 1.5 and not 1,5.
    static QStringList linesOf(db::MemTable& lines, const char* product, const char* quantity)
    {
        QStringList out;
        for (int row = 0; row < lines.recordCount(); ++row) {
            lines.setRecNo(row);
            out.append(QStringLiteral("%1:%2").arg(
                lines.asString(QString::fromLatin1(product)).trimmed(),
                lines.asQuantity(QString::fromLatin1(quantity)).toString(QLocale::c())));
        }
        return out;
    }

    // A failed QVERIFY2 returns from this helper only: the test is marked as failed but its next
    // lines still run.
    void verifyPrompts() { QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems())); }

    // The handheld in its cradle.
    QTemporaryDir device;
    BonusBackOffice backOffice;
    // These three are filled in by use(). Their defaults fail the checks made on them, so a window
    // that never opened does not pass unnoticed.
    qsizetype shownLines = 0;
    QString firstCaption;
    bool workbenchClosedByUse = false;
};

} // namespace

// The handheld workbench's "Bruk som..." as the program binds it: the lines become a new sale, purchase-order
// lines or a new quote, and the workbench's data is gone once they are in.
class TestDbHandheldLinesProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first line carries a 13-digit code and the second a product number. The sale must hold
    // product 1001 for the code, with 3 pieces, and 2001 with its 1.5 unrounded.
    void theLinesBecomeANewSale()
    {
        HandheldUseTill till("7038010000010,3\r\n2001,1.5\r\n");
        till.prompter.expectQuestion(QStringLiteral("Vil du opprette en ny bong?"), true);
        till.use("btnOrder");
        till.verifyPrompts();
        QCOMPARE(till.shownLines, 2);
        QCOMPARE(till.firstCaption, QStringLiteral("Lag bong/salg"));
        QVERIFY(till.workbenchClosedByUse);
        TfrmOrdre* sale = HandheldUseTill::openWindow<TfrmOrdre>();
        QVERIFY(sale);
        QCOMPARE(HandheldUseTill::linesOf(sale->screen().ordre().memOrdrelinje, "Ol_Va_Id", "Ol_Antall"),
                 (QStringList{"1001:3", "2001:1.5"}));
        QVERIFY(!QFile::exists(ProgramFolder::filePath(QStringLiteral("terminaldata.txt"))));
    }

    // Three lines go in and two come out: 1002 with quantity 0 is dropped, while 2001 keeps its
    // -1.
    void aPurchaseOrderLeavesOutZeroAndTakesANegativeAsItIs()
    {
        HandheldUseTill till("1001,2\r\n1002,0\r\n2001,-1\r\n");
        till.prompter.expectQuestion(QStringLiteral("Vil du opprette en ny bestilling?"), true);
        // A negative quantity leaves the keypad alone, so the order asks its own question first.
        whenModal<TfrmVelgTekst>([](TfrmVelgTekst* text) {
            // The 4 typed here shows up in neither expected line, so it must not replace a
            // quantity from the file.
            text->edTekst->setText(QStringLiteral("4"));
            QTest::keyClick(text->edTekst, Qt::Key_Return);
        });
        till.use("btnLagVarebestilling");
        till.verifyPrompts();
        QVERIFY(till.workbenchClosedByUse);
        TfrmVarebestilling* order = HandheldUseTill::openWindow<TfrmVarebestilling>();
        QVERIFY(order);
        QCOMPARE(HandheldUseTill::linesOf(order->Order().Tables().memVarebestillingLinje, "VBL_VA_ID",
                                          "VBL_ANTALL"),
                 (QStringList{"1001:2", "2001:-1"}));
        QVERIFY(!order->Order().Tables().BatchMode());
    }

    // The quote editor is modal, unlike the sale and the order, so its lines are read and the
    // window is closed inside the handler.
    void theLinesBecomeANewQuote()
    {
        HandheldUseTill till("1001,2\r\n2001,5\r\n");
        till.prompter.expectQuestion(QStringLiteral("Vil du opprette et nytt tilbud?"), true);
        QStringList quoted;
        bool batchAfter = true;
        whenModal<TfrmTilbud>([&](TfrmTilbud* editor) {
            for (const QuoteLine& line : editor->OpenQuote().lines)
                quoted.append(
                    QStringLiteral("%1:%2").arg(line.Ol_Va_Id, line.Ol_Bestilt.toString(QLocale::c())));
            batchAfter = editor->BatchMode;
            editor->close();
        });
        till.use("btnQuote");
        till.verifyPrompts();
        QCOMPARE(quoted, (QStringList{"1001:2", "2001:5"}));
        QVERIFY(!batchAfter);
        QVERIFY(till.workbenchClosedByUse);
    }

    // "Etiketter" reads the handheld in its cradle into the label list; the device's file is gone after.
    void theLabelWindowReadsTheHandheld()
    {
        HandheldUseTill till;
        QFile data(till.device.filePath(QStringLiteral("data.txt")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("7038010000010,2.5\r\n1001,1\r\n");
        data.close();
        till.window->findChild<QAction*>(QStringLiteral("actiEtiketter"))->trigger();
        auto* labels = HandheldUseTill::openWindow<TfrmFormularUtskrift>();
        QVERIFY(labels);
        QTRY_VERIFY_WITH_TIMEOUT(labels->btnLesTerminal->isEnabled(), HangGuardMs);
        labels->btnLesTerminal->click();
        till.verifyPrompts();
        QCOMPARE(labels->pnlMessage->text(), QStringLiteral("Data hentet fra terminalen (2 linjer)"));
        // Two lines were read but one label results: the 13-digit code stands for product 1001, so
        // its 2.5 is added to the 1 of the second line, giving 3.5.
        QCOMPARE(labels->Lines().size(), 1);
        QCOMPARE(labels->Lines().at(0).label.productId, QStringLiteral("1001"));
        QCOMPARE(labels->Lines().at(0).label.quantity, 3.5);
        QVERIFY(!data.exists());
        // The lines are not lost with the device's file: a numbered copy, here the first, is kept
        // in the program folder.
        QVERIFY(QFile::exists(
            ProgramFolder::filePath(QStringLiteral("TerminalBackup/terminaldata_etikett.001.txt"))));
        till.prompter.expectQuestion(QStringLiteral("Vil du lukke vinduet (dataene slettes)?"), true);
        labels->close();
    }
};

LUMORA_TEST_MAIN(TestDbHandheldLinesProgram)
#include "tst_db_handheldlinesprogram.moc"
