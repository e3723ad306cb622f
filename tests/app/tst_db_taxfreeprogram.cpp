/*
 * Runs tax-free refunds through the whole till program, from the sale and payment screens to the
 * printed bytes, the stored rows and the nightly upload. TaxFreeTill seeds the shop, the refund
 * table and the settings, links a pseudo-terminal as printer and opens the main window; its
 * helpers sell goods, collect print and start the settlement. The tests steer modal dialogs with
 * whenModal or timers, then compare the printer's bytes, the database, the text log and the
 * simulated servers with what is expected. Printer bytes pile up across steps, so a test drains
 * them with printed() and clears them before the output it wants to examine.
 */
#include "app/ProgramBinding.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "FtpsServerPeer.h"
#include "I1Simulator.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "returns/taxfree/TfrmTaxFreeDlg.h"
#include "returns/taxfree/TfrmTaxFreeGlobalBlueDlg.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A file that cannot be opened reads as empty, so a missing fixture shows up as a failed
// comparison or an empty copy and not as an error here.
QByteArray taxFreeFileContents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder when needed and aborts the whole test program if the bytes cannot be written
// in full.
void writeTaxFreeFile(const QString& fileName, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("a test file cannot be written");
}

// Whether a modal window of the class showed while it watched; one that does is closed.
template <typename Window> struct ModalWatch
{
    QTimer timer;
    bool seen = false;
    ModalWatch()
    {
        // Looks every 5 ms at the active modal window, since a modal window blocks the code that
        // opened it. The timer is a member, so the connection that captures this ends together
        // with the watch.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
                seen = true;
                window->reject();
            }
        });
        timer.start(5);
    }
};

// The till program on the demo shop with every subsystem bound in as the program binds it, its receipt
// printer on COM1 on a pseudo-terminal, tax-free switched on for the provider, and Kari logged in.
struct TaxFreeTill : ProgramMainWindowRig
{
    explicit TaxFreeTill(const QString& provider, const QStringList& keys = {})
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        // 1000 gives round amounts on the form; 315 and 315.01 lie on either side of the limit
        // above which a Global Blue cheque is offered.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('TF1000', 'Kåpe', 1000, 25), "
               "('TF315', 'Skjerf', 315, 25), ('TF31501', 'Hanske', 315.01, 25)");
        db::NumberSeries(c).SetNumberSeries(QStringLiteral("TF_ID"), 17);
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // The link is named com0 because the SerialDevice pattern below, /com%d, is filled with a
        // number one lower than the port's: COM1 opens com0 in the database folder.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // Scripts the printer's one-byte reply to this request, so that the program gets an answer
        // from the pseudo-terminal.
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        // The refund table is copied afresh for each till, because one of the fault cases deletes
        // the copy in the program folder.
        writeTaxFreeFile(
            ProgramFolder::filePath(QStringLiteral("TaxFree/REF_NOR_00489.xml")),
            taxFreeFileContents(qEnvironmentVariable("LUMORA_SOURCE_DIR") +
                                QStringLiteral("/tests/returns/taxfree/fixtures/REF_NOR_00489.xml")));
        writeTaxFreeFile(ProgramFolder::filePath(QStringLiteral("Report/TaxFree.txt")),
                         "[REPORTHEADER]\r\nDemobutikken\r\nStorgata 1\r\n[REPORTFOOTER]\r\n");

        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        // Ten minutes, well beyond the waits in these tests, so that Kari is not logged out
        // halfway.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoLogoutMilliSeconds"),
                        QStringLiteral("600000"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        // settleAtNight() sets the clock just past this time; the two have to be changed together.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutomaticReconciliationTime"),
                        QStringLiteral("23:00"));
        ini.WriteString(QStringLiteral("TaxFree"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TaxFree"), QStringLiteral("Provider"), provider);
        // Written last so that a test can override the values above: "Enabled=2" replaces the 1.
        // The key is the text before the first equals sign and the value is the rest, so a value
        // may itself contain equals signs.
        for (const QString& key : keys)
            ini.WriteString(QStringLiteral("TaxFree"), key.section('=', 0, 0), key.section('=', 1));

        // The identity is filled in before BindProgram and open(), so the till starts with an
        // employee present and the tests need no login dialog.
        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("1");
        kari.An_Navn = QStringLiteral("Kari Nordmann");
        kari.Partial_An_Id = kari.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
        window->show();
    }
    ~TaxFreeTill()
    {
        // Sales windows are deleted first, while the main window and the subsystems bound to it
        // are still there.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(top))
                delete top;
        close();
    }

    // Returns the first visible sales window after the action has run, or null if there is none.
    // Hidden ones are passed over, as an earlier sale's window may still exist.
    TfrmOrdre* openSale()
    {
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return sale;
        return nullptr;
    }
    // The product sold in a new sale and paid in cash at the payment screen; then runs what the clerk does
    // in the tax-free window that opens after the payment.
    template <typename Dialog>
    void sellForCash(const QString& product, const QString& paid, std::function<void(Dialog*)> taxFree,
                     std::function<void()> expectAfterPayment = {})
    {
        // A failed QVERIFY in this helper returns from the helper only; the calling test goes on
        // and meets the failure in its own checks.
        QPointer<TfrmOrdre> sale = openSale();
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, product);
        QTest::keyClick(field, Qt::Key_Return);
        prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        // Runs after the completion question has been queued, so that the prompts it adds come
        // behind that question, in the order the clerk meets them.
        if (expectAfterPayment)
            expectAfterPayment();
        // An empty callback arms nothing, which is how a test sells without expecting a tax-free
        // window. This handler may be armed before the one for the payment window, though its
        // dialog shows later, because each is tied to its own window class.
        if (taxFree)
            whenModal<Dialog>(taxFree);
        whenModal<TfrmBetalingWindow>([paid](TfrmBetalingWindow* payment) {
            auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
            amount->clear();
            QTest::keyClicks(amount, paid);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnComplete")),
                              Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
    }
    // The bytes the printer received once they stop arriving.
    QByteArray printed()
    {
        // Starting at -1 makes the loop wait at least once even when nothing has arrived: -1
        // differs from 0, size becomes 0, 100 ms pass, and 0 equals 0 ends it. After that it goes
        // on until 100 ms bring no new bytes. qWait keeps events running meanwhile. The printer's
        // own buffer is left as it is, so a later call returns the same bytes again unless
        // ClearReceived was called.
        qsizetype size = -1;
        while (size != printer.Received().size()) {
            size = printer.Received().size();
            QTest::qWait(100);
        }
        // The printer is selected before each write.
        return QByteArray(printer.Received()).replace(QByteArrayLiteral("\x1b=\x01"), "");
    }
    // Reads the first cell of the first row, so the query has to yield a single number.
    qint64 count(const QString& sql) { return database.connection().query(sql).value(0, 0).toLongLong(); }
    // A form stored before the settlement and not exported yet.
    void addForm(int id)
    {
        // TF_SENT is left out, which marks the form as waiting. The id is put at the end of the
        // referral code: id 1 gives NI00000000001, which the upload test searches for.
        database.connection().exec(
            "INSERT INTO TAXFREE (TF_ID, TF_TIME, TF_REFERRALCODE, TF_DATACODE, TF_DATEOFSALE, TF_CURRENCY, "
            "TF_TOTALGROSSAMOUNT, TF_TOTALREFUNDAMOUNT, TF_IDENTIFIER1, TF_IDENTIFIER2) VALUES (?, ?, ?, "
            "'24001000004065', ?, 'NOK', 1000, 120, 'MANUAL', 'Y1')",
            {id, clock.now(), QStringLiteral("NI0000000000%1").arg(id), clock.now()});
    }
    // The automatic settlement of 23:00 runs from the main window's timer.
    void settleAtNight()
    {
        // Three seconds past the configured 23:00 on the clock's current date. The timer's method
        // is called directly, so no real time has to pass; a second settlement needs the date
        // moved forward first.
        clock.set(QDateTime(clock.now().date(), QTime(23, 0, 3)));
        window->timMainTimer();
    }
    // What the main window's text log holds today.
    QString textLog()
    {
        // Reads the files anew on each call, which lets a test poll it until an entry appears.
        QString text;
        const QDir folder(ProgramFolder::filePath(QStringLiteral("Log")));
        for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files))
            text += QString::fromLocal8Bit(taxFreeFileContents(folder.filePath(name)));
        return text;
    }

    // Destroyed after the destructor body, so the printer still answers while the till closes, and
    // before the rig's database, whose folder holds its link.
    PtyDevice printer;
};

} // namespace

// Tax-free refunds as the clerk reaches them in the program: the sale's "TaxFree" and the window after a
// paid sale open the provider's dialog, whose form or cheque prints on the receipt printer.
class TestDbTaxFreeProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPaidSaleOfAThousandPrintsTheOperatorsForm()
    {
        // The provider is given in lower case here and in capitals in other tests; both have to
        // lead to the same dialog.
        TaxFreeTill till(QStringLiteral("tfw"));
        // The form is compared byte for byte, so the clock is pinned to keep any date or time in
        // it the same from run to run.
        till.clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        till.sellForCash<TfrmTaxFreeDlg>(
            QStringLiteral("TF1000"), QStringLiteral("1000,00"),
            [&till](TfrmTaxFreeDlg* dialog) {
                QCOMPARE(dialog->findChild<QLineEdit*>("edTotalFromReceipt")->text(),
                         QStringLiteral("1000,00"));
                // Waits for the sale's own receipt to finish and throws it away, so that what is
                // read after OK is the form alone.
                till.printed();
                till.printer.ClearReceived();
                QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            },
            [&till] {
                till.prompter.expectQuestion(QStringLiteral("Ble Taxfree-skjemaet skrevet ut OK?"), true);
            });
        QTRY_VERIFY2_WITH_TIMEOUT(till.prompter.problems().isEmpty() &&
                                      till.count("SELECT COUNT(*) FROM TAXFREE") == 1,
                                  qPrintable(till.prompter.problems()), HangGuardMs);
        const QByteArray form = till.printed();
        const QString golden = qEnvironmentVariable("LUMORA_SOURCE_DIR") +
                               QStringLiteral("/tests/returns/taxfree/fixtures/TaxFreeForm1000.bin");
        // When this variable is set the fixture is rewritten from the current output, and the
        // comparison below then reads back what was just written. Only the checks after it test
        // the form in such a run.
        if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN"))
            writeTaxFreeFile(golden, form);
        QCOMPARE(form, taxFreeFileContents(golden));
        // A price of 1000 with 25 % VAT holds 1000 * 25 / 125 = 200 in VAT, which is split into
        // the refund of 120 and the fee of 80.
        QVERIFY(form.contains(" Refund amount                 NOK              120,00"));
        QVERIFY(form.contains(" Admin fee                     NOK               80,00"));
        QCOMPARE(till.database.connection()
                     .query("SELECT TF_DATACODE, TF_OR_ID FROM TAXFREE")
                     .first(QStringLiteral("TF_DATACODE"))
                     .toString(),
                 QStringLiteral("24001000004065"));
        // The join counts the form only if its order number belongs to an order that was really
        // stored.
        QCOMPARE(till.count("SELECT COUNT(*) FROM TAXFREE t JOIN ORDRE o ON o.OR_ID = t.TF_OR_ID"), 1);
    }

    void theSalesTaxFreeMakesAManualFormAndPrintsItAgainUntilItCameOut()
    {
        TaxFreeTill till(QStringLiteral("TFW"));
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        till.printed();
        till.printer.ClearReceived();
        // The first message answers the amount in letters. The two questions belong to one form:
        // No makes it print again, Yes ends it.
        till.prompter.expectMessage(QStringLiteral("Du må oppgi et gyldig beløp det er handlet for"))
            .expectQuestion(QStringLiteral("Ble Taxfree-skjemaet skrevet ut OK?"), false)
            .expectQuestion(QStringLiteral("Ble Taxfree-skjemaet skrevet ut OK?"), true);
        whenModal<TfrmTaxFreeDlg>([](TfrmTaxFreeDlg* dialog) {
            auto* amount = dialog->findChild<QLineEdit*>("edManualAmount");
            // Text that is no amount must leave the dialog open, so the same dialog can be
            // corrected to 500 and accepted.
            QTest::keyClicks(amount, QStringLiteral("femhundre"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("500"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiTaxFree"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        const QByteArray printed = till.printed();
        // One for each of the two prints of the same form.
        QCOMPARE(printed.count("CUSTOMS"), 2);
        // Five dotted lines for each print, ten in all. The leading space matters: count() also
        // finds overlapping matches, and without it a single long row of dots could be counted
        // several times.
        QCOMPARE(printed.count(" ......................................................"), 2 * 3 + 2 * 2);
        QCOMPARE(till.database.connection()
                     .query("SELECT TF_IDENTIFIER1 FROM TAXFREE")
                     .first(QStringLiteral("TF_IDENTIFIER1"))
                     .toString(),
                 QStringLiteral("MANUAL"));
    }

    void aGlobalBlueChequeOpensOnlyAboveTheMinimumAndPrintsTheComponentsFile()
    {
        // Declared before the till so that it outlives it, as the till talks to it for as long as
        // it runs.
        I1Simulator component;
        // The process id keeps test programs running at the same time from writing to each other's
        // print file, since the temp folder is shared.
        const QString printFile =
            QDir::temp().filePath(QStringLiteral("gb-print-%1.txt").arg(QCoreApplication::applicationPid()));
        component.writesPrintFile(printFile, "<CENTER>Global Blue</CENTER>\r\nCheque <BOLD>GB-1</BOLD>\r\n");
        component.answer(QStringLiteral("IssueCheque"),
                         I1Reply(QStringLiteral("ChequeResponse"), "0", "OK", "GB-1"));
        TaxFreeTill till(QStringLiteral("GlobalBlue"), {QStringLiteral("I1Host=") + component.host(),
                                                        QStringLiteral("PrintFileName=") + printFile});
        {
            // The watch lives in its own block so that it is gone before the second sale;
            // otherwise it would close the cheque dialog that sale is meant to open.
            ModalWatch<TfrmTaxFreeGlobalBlueDlg> watch;
            till.sellForCash<TfrmTaxFreeGlobalBlueDlg>(QStringLiteral("TF315"), QStringLiteral("315,00"), {});
            QTRY_VERIFY_WITH_TIMEOUT(till.prompter.problems().isEmpty() &&
                                         till.count("SELECT COUNT(*) FROM ORDRE") > 0,
                                     HangGuardMs);
            // Gives a late dialog time to show: 200 ms leaves room for about 40 looks by the
            // watch.
            QTest::qWait(200);
            QVERIFY(!watch.seen);
        }
        // At exactly 315,00 the component must not even have been asked.
        QVERIFY(component.calls.isEmpty());
        till.printed();
        till.printer.ClearReceived();
        // One øre more, 315,01, is enough for the dialog to open and the cheque to be issued.
        till.sellForCash<TfrmTaxFreeGlobalBlueDlg>(
            QStringLiteral("TF31501"), QStringLiteral("315,01"), [](TfrmTaxFreeGlobalBlueDlg* dialog) {
                QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            });
        QTRY_COMPARE_WITH_TIMEOUT(
            till.count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE WHERE TFGB_DOCID = 'GB-1'"), 1, HangGuardMs);
        QCOMPARE(component.calls.size(), 1);
        QCOMPARE(component.calls[0].first, QStringLiteral("IssueCheque"));
        QVERIFY(component.calls[0].second.contains(QStringLiteral("<GrossAmount>315,01</GrossAmount>")));
        // The component's tags become printer codes: CENTER turns into a1 and, after the line's
        // end, a0, while BOLD turns into G1 and G0. The literal is split after \x1b because the
        // letter a is a hex digit and would otherwise be read as part of the escape.
        QVERIFY(till.printed().contains("\x1b"
                                        "a1Global Blue\n\x1b"
                                        "a0Cheque \x1bG1GB-1\x1bG0\n"));
        QVERIFY(QFile::exists(ProgramFolder::filePath(QStringLiteral("GlobalBluePrint.txt"))));
        // The file lies in the shared temp folder, outside the program folder, and so has to be
        // removed by the test.
        QFile::remove(printFile);
    }

    void thePaymentScreensTaxfreeMakesTheFormOfThePaidSale()
    {
        // Tax-free in use but not offered after each sale: the clerk asks for it on the display of the
        // change.
        TaxFreeTill till(QStringLiteral("TFW"), {QStringLiteral("Enabled=2")});
        // Changed after the till has opened, to replace the 0 its constructor wrote; the setting
        // has to be in place before the payment is completed.
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                         QStringLiteral("1"));
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        auto* field = sale->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("TF1000"));
        QTest::keyClick(field, Qt::Key_Return);
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true)
            .expectQuestion(QStringLiteral("Ble Taxfree-skjemaet skrevet ut OK?"), true);
        bool pressed = false;
        QTimer clerk;
        // A timer is used here because the same payment window is met twice, first to take the
        // money and then to show the change, and the clerk does something different each time.
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            auto* payment = qobject_cast<TfrmBetalingWindow*>(QApplication::activeModalWidget());
            if (!payment)
                return;
            const auto button = [payment](const char* name) {
                return payment->findChild<QPushButton*>(QString::fromLatin1(name));
            };
            // The text of BackBtn tells the two stages apart: until it reads OK the sale is not
            // paid yet. After paying, the callback returns and a later tick finds the change
            // display.
            if (button("BackBtn")->text() != QLatin1String("OK")) {
                auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"));
                amount->clear();
                QTest::keyClicks(amount, QStringLiteral("1000,00"));
                QTest::mouseClick(button("btnTender1"), Qt::LeftButton);
                QTest::mouseClick(button("btnComplete"), Qt::LeftButton);
                return;
            }
            // Stopped before the tax-free dialog opens, so that no further tick acts on the
            // payment window while this one is still at work.
            clerk.stop();
            QVERIFY(button("btnTaxFree")->isVisible());
            whenModal<TfrmTaxFreeDlg>([](TfrmTaxFreeDlg* dialog) {
                QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            });
            QTest::mouseClick(button("btnTaxFree"), Qt::LeftButton);
            pressed = true;
            // Closes the change display, which lets the trigger() call that opened the payment
            // window return.
            QTest::mouseClick(button("BackBtn"), Qt::LeftButton);
        });
        clerk.start(5);
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        // Checks inside the timer's callback only leave the callback, so this flag is what proves
        // that the second stage ran to its end.
        QVERIFY(pressed);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(till.count("SELECT COUNT(*) FROM TAXFREE t JOIN ORDRE o ON o.OR_ID = t.TF_OR_ID"), 1);
        QVERIFY(till.printed().contains("CUSTOMS"));
    }

    void aFormThatCannotBeMadeStoresNothing_data()
    {
        // fault names what is broken, shown lists the messages the clerk must get, and logged
        // tells whether the first of them must also reach the text log. %1 stands for the path of
        // the refund table, and a message ending in an opening parenthesis is matched by its start
        // only, as the database's own error text follows.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("logged");
        QTest::newRow("no refund table")
            << "table" << QStringList{QStringLiteral("Kan ikke bruke Taxfree fordi filen %1 mangler")}
            << true;
        // For the 500 typed below, the VAT at 12 % is 500 * 12 / 112 = 53.57, while 15 % of the
        // price is 75.
        QTest::newRow("a refund above the VAT")
            << "rate"
            << QStringList{QStringLiteral("Refusjonen er større enn momsen. Sjekk refusjonstabellen")}
            << true;
        QTest::newRow("the database refuses the form")
            << "database"
            << QStringList{QStringLiteral("TaxFree data ble ikke lagret. Lag manuell TaxFree ("),
                           QStringLiteral(
                               "Det var ingenting å refundere. Det blir ikke skrevet ut Taxfree kvittering")}
            << false;
    }
    void aFormThatCannotBeMadeStoresNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, shown);
        QFETCH(bool, logged);
        // At 12 % VAT the table refunds 15 % of the price, more than the VAT in it.
        TaxFreeTill till(QStringLiteral("TFW"),
                         fault == "rate" ? QStringList{QStringLiteral("StdVatRate=12")} : QStringList{});
        const QString table = ProgramFolder::filePath(QStringLiteral("TaxFree/REF_NOR_00489.xml"));
        // The faults are made after the till has opened, because its constructor writes the refund
        // table and needs a complete setup.
        if (fault == "table")
            QFile::remove(table);
        // Only the item table is renamed, so TAXFREE itself can still be written to; the count at
        // the end shows that no form is left behind without its items.
        if (fault == "database")
            till.database.connection().exec("ALTER TABLE TAXFREEITEM RENAME TO TAXFREEITEM_BORTE");
        // arg() leaves a message without %1 as it is, so the same call serves both kinds of text.
        for (const QString& message : shown)
            if (message.endsWith('('))
                till.prompter.expectMessageStartingWith(message);
            else
                till.prompter.expectMessage(message.arg(table));
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        // Clears what was printed before the dialog, so that the last check sees only what the
        // refused form sent.
        till.printed();
        till.printer.ClearReceived();
        whenModal<TfrmTaxFreeDlg>([](TfrmTaxFreeDlg* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("edManualAmount"), QStringLiteral("500"));
            QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiTaxFree"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        if (logged)
            QTRY_VERIFY_WITH_TIMEOUT(
                till.textLog().contains(QStringLiteral("TaxFree feil (%1)").arg(shown.first().arg(table))),
                HangGuardMs);
        // Put back ahead of the remaining checks, since a failing one returns at once.
        if (fault == "database")
            till.database.connection().exec("ALTER TABLE TAXFREEITEM_BORTE RENAME TO TAXFREEITEM");
        QCOMPARE(till.count("SELECT COUNT(*) FROM TAXFREE"), 0);
        QVERIFY(!till.printed().contains("CUSTOMS"));
    }

    void theSettlementUploadsTheWaitingFormsAndKeepsAFileTheServerDidNotTake()
    {
        FtpsServerPeer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // No CACertFile is set yet, which is what makes the first upload fail while the server
        // itself is running.
        TaxFreeTill till(QStringLiteral("TFW"),
                         {QStringLiteral("Host=") + server.host(), QStringLiteral("User=anonymous"),
                          QStringLiteral("Password=hemmelig-passord"), QStringLiteral("MerchantId=489")});
        till.addForm(1);
        // The server's certificate is not trusted yet: the file waits in TaxFree/Out.
        till.settleAtNight();
        // The settlement is stored even though the upload fails: an unreachable tax-free server
        // must not hold up the day's closing.
        QTRY_COMPARE_WITH_TIMEOUT(till.count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"), 1,
                                  HangGuardMs);
        const QDir out(ProgramFolder::filePath(QStringLiteral("TaxFree/Out")));
        QCOMPARE(out.entryList(QDir::Files).size(), 1);
        // The form already counts as sent once it is written to a file, so it will not be exported
        // again. The file in TaxFree/Out is then what carries it to the next attempt and must not
        // be lost.
        QCOMPARE(till.count("SELECT COUNT(*) FROM TAXFREE WHERE TF_SENT IS NULL"), 0);
        QVERIFY(server.uploadedNames().isEmpty());
        QVERIFY(till.textLog().contains(QStringLiteral("Feil ved sending av TaxFree (")));
        // The upload error is logged, but the password from the settings must not appear with it.
        QVERIFY(!till.textLog().contains(QStringLiteral("hemmelig")));

        // Written while the till is running; the next upload has to pick it up without a restart.
        IniFile(till.iniFileName())
            .WriteString(QStringLiteral("TaxFree"), QStringLiteral("CACertFile"), server.caFile());
        till.addForm(2);
        // Moves to the next day so that the settlement is due again; settleAtNight() alone would
        // only set the same evening once more.
        till.clock.set(till.clock.now().addDays(1));
        till.settleAtNight();
        QTRY_COMPARE_WITH_TIMEOUT(till.count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_TYPE = 'NORMAL'"), 2,
                                  HangGuardMs);
        // Two files: the one left from the first night and the one made for form 2. Both must then
        // have moved from Out to Sent.
        QCOMPARE(server.uploadedNames().size(), 2);
        QVERIFY(out.entryList(QDir::Files).isEmpty());
        QCOMPARE(QDir(ProgramFolder::filePath(QStringLiteral("TaxFree/Sent"))).entryList(QDir::Files).size(),
                 2);
        // Each form went up once: the first in the file that waited, the second in the new one.
        const QString uploaded = QString::fromUtf8(server.uploaded(server.uploadedNames()[0]) +
                                                   server.uploaded(server.uploadedNames()[1]));
        // The closing < ties the match to the end of the value, so a longer code that begins the
        // same way is not counted.
        QCOMPARE(uploaded.count(QStringLiteral("NI00000000001<")), 1);
        QCOMPARE(uploaded.count(QStringLiteral("NI00000000002<")), 1);
    }
};

LUMORA_TEST_MAIN(TestDbTaxFreeProgram)
#include "tst_db_taxfreeprogram.moc"
