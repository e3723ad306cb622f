/*
 * Drives the real sales dialogs through a real sales window, backed by a test database, and checks
 * what each dialog leaves on the receipt. A test builds a till, registers a callback for the next
 * modal dialog and then triggers the action; the callback types and clicks while the dialog is
 * open, so it must be registered before the dialog appears. After the trigger returns, the test
 * reads the receipt tables, the printed jobs or the dialog's return value. The database is filled
 * once and shared by the test functions, while each run builds its own till, settings and scripted
 * prompter.
 */
#include "ClerkFakes.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/SerialScanner.h"
#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "PtyDevice.h"
#include "sales/SaveFixture.h"
#include "sales/window/TfrmOrdre.h"
#include "sales/window/WidgetSalesDialogs.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

namespace {

// The payment screen is not reached here.
struct UnusedPaymentView final : IBetalingView
{
    bool ShowModal() override { return false; }
    void Close(bool) override {}
    void Refresh() override {}
};

// The sales window over the real dialogs, with Kaffe (100 kr) on the receipt.
struct DialogTill
{
    // Held by reference, so the database must outlive the till. The members below are initialised
    // in declaration order: the journal needs the connection, and the dialogs take the ini,
    // prompter and clock, so these have to stay above them.
    db::Connection& connection;
    IniDocument ini;
    ScriptedPrompter prompter;
    ScriptedSaleLogin login;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    // One entry per print job, its lines joined by line breaks, so a test can search the whole
    // printout as one string.
    QStringList printed;
    WidgetSalesDialogs dialogs{connection, ini, prompter, clock,
                               [this](const PrintJob& job) { printed.append(job.lines().join('\n')); }};
    // Becomes null by itself if the window is destroyed elsewhere, which keeps the delete in the
    // destructor from running twice on the same window.
    QPointer<TfrmOrdre> window;

    // Extra settings are appended as raw text to the [General] section, so each must be a complete
    // line ending in \r\n, such as "AskForProductStatusOnReturns=1\r\n". The default adds nothing.
    DialogTill(db::Connection& c, const QString& folder, const QByteArray& general = QByteArray())
        : connection(c)
        , ini(IniDocument::fromBytes("[General]\r\nUseSameOrderInstance=1\r\nEnableChangeQty=3\r\n" +
                                     general))
    {
        ProgramFolder::setPath(folder);
        // The same id, name and limit of 15 percent as the ANSATT row inserted in initTestCase.
        // Price cuts up to 15 percent therefore pass on this clerk's own login.
        login.employee = clerkWith("7", "Kari", 15);
        login.lastLogout = clock.now();
        SaleSettings sale = SaleSettings::read(ini);
        sale.IN_AVDNR = QStringLiteral("12");
        // This till number comes back in the not-found printout as "Kasse nr. 3".
        sale.IN_KASSENR = QStringLiteral("3");
        ShopTexts shop;
        shop.IN_NAVN = QStringLiteral("Butikken AS");
        shop.IN_VU_ID = QStringLiteral("NOK");
        SalesScreenParts parts{connection,
                               ini,
                               prompter,
                               dialogs,
                               login,
                               clock,
                               journal,
                               sale,
                               saveSettings(folder),
                               shop,
                               SalesScreenFacts{},
                               PaymentSettings::read(ini),
                               PaymentFlowSettings::read(ini),
                               [](TfrmBetaling&) { return std::make_unique<UnusedPaymentView>(); },
                               {},
                               {},
                               {},
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               {},
                               {},
                               nullptr,
                               nullptr};
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        // The dialogs exist before the window does, so their parent is handed over afterwards.
        // Tests compare a dialog's parentWidget() with this window.
        dialogs.setParentWindow(window);
        window->show();
    }
    // The destructor body runs before the members are destroyed, so the window goes first, while
    // the dialogs, prompter, login and journal it was built with still exist.
    ~DialogTill() { delete window.data(); }

    db::MemTable& lines() { return window->screen().ordre().memOrdrelinje; }
    Money total() { return window->screen().ordre().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")); }
    // The name must be the object name of an existing action. A modal dialog opened by the action
    // runs inside this call, so the call returns only when the dialog has closed.
    void trigger(const QString& action) { window->findChild<QAction*>(action)->trigger(); }
    // Enters a product number in the window's own field; Return is what submits it.
    void type(const QString& code)
    {
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The code is the Kaffe row from initTestCase: 100 kr, 15 percent VAT.
    void sellKaffe() { type(QStringLiteral("7001")); }
};

// Replaces the dialog field's text as a clerk does: all of it selected, then typed over.
void typeInto(QWidget* dialog, const QString& field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(field);
    QVERIFY2(edit, qPrintable(field));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Shared by the test that accepts the dialog and the one that cancels it; the latter fetches
// neither title nor total. All rows start from one Kaffe at 100 kr: three of them give 300, a new
// price of 90 gives 90, and 10 percent off gives 90. Both reductions are 10 percent, inside the
// clerk's 15, so no approval or reason picker follows the dialog.
void lineDialogRows()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // Qt Test checks that streamed values have the column's exact type, hence the LL suffix on the
    // totals: a plain int would not match qint64.
    QTest::addColumn<qint64>("totalKr");
    QTest::newRow("Endre antall") << "actiChangeQty"
                                  << "Endre antall"
                                  << "edAntall"
                                  << "3" << 300LL;
    QTest::newRow("Ny pris") << "actiNewPrice"
                             << "Ny pris"
                             << "edPris"
                             << "90" << 90LL;
    QTest::newRow("Rabatt") << "actiLineDiscount"
                            << "Rabatt"
                            << "meRabatt"
                            << "10" << 90LL;
}

} // namespace

class TestDbWidgetSalesDialogs : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase rather than with the object, and released in cleanupTestCase.
    std::unique_ptr<TestDatabase> database_;
    // The keyboard services hold a pointer to this member, so they are reset in cleanupTestCase
    // before the object goes away.
    SeededKeyboardLayouts layouts_;

private Q_SLOTS:
    // Runs once before the first test. The rows inserted here are the fixed facts the tests
    // calculate from, so a changed price, VAT rate or limit changes expected values further down.
    void initTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        // Genser is priced so that both views of it are round: 125 kr with 25 percent VAT is 100
        // kr without.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7001', 'Kaffe', 100, 100, 15), ('7125', 'Genser', 125, 125, 25)");
        // The schema upgrade may already have put in reason type 3, so it is inserted only when
        // absent. The reason on the next line refers to it.
        if (c.query("SELECT GT_ID FROM GRUNNTYPE WHERE GT_ID = 3").size() == 0)
            c.exec("INSERT INTO GRUNNTYPE (GT_ID, GT_NAVN) VALUES (3, 'ny pris')");
        c.exec("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN, GR_AKTIV) VALUES (9031, 3, 'Prismatch', 1)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
    }
    void cleanupTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        database_.reset();
    }

    void theDialogChangesTheLine_data() { lineDialogRows(); }
    // Accepts each dialog with OK and checks its title, its parent window and the new receipt
    // total.
    void theDialogChangesTheLine()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(qint64, totalKr);
        DialogTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        till.sellKaffe();
        QCOMPARE(till.total(), Money::fromUnits(100));

        QString shownTitle;
        QWidget* shownOver = nullptr;
        // The callback captures locals by reference, which works because it runs inside trigger()
        // below, while this function is still on the stack. Title and parent are copied out here
        // since the dialog need not exist once trigger() has returned.
        ModalDriver::onNextModal([&](QWidget* shown) {
            shownTitle = shown->windowTitle();
            shownOver = shown->parentWidget();
            typeInto(shown, field, typed);
            ModalDriver::click(shown, "OKBtn");
        });
        till.trigger(action);
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownOver, till.window.data());
        QCOMPARE(till.total(), Money::fromUnits(totalKr));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theReturnedProductsStatusIsAskedInItsWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("status");
        QTest::newRow("Varen er OK og kan selges igjen") << "btnSellable" << 1 << 1;
        QTest::newRow("Varen er defekt og kan ikke selges igjen") << "btnDefective" << 1 << 0;
        // Cancelling adds no line, so there is no status to read; -1 is a filler that is not
        // compared.
        QTest::newRow("Avbryt") << "btnCancel" << 0 << -1;
    }
    void theReturnedProductsStatusIsAskedInItsWindow()
    {
        QFETCH(QString, button);
        QFETCH(int, lines);
        QFETCH(int, status);
        DialogTill till(database_->connection(), database_->folder(), "AskForProductStatusOnReturns=1\r\n");
        QVERIFY(till.window->open());
        // Return mode must be on before the product is entered, because it is the entry of a
        // returned product that brings up the status question.
        QTest::mouseClick(till.window->findChild<QAbstractButton*>(QStringLiteral("sBtnReturn")),
                          Qt::LeftButton);
        QString title;
        ModalDriver::onNextModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            ModalDriver::click(dialog, qPrintable(button));
        });
        till.sellKaffe();
        QCOMPARE(title, QStringLiteral("Status på returvare"));
        QCOMPARE(till.lines().recordCount(), lines);
        // With no line on the receipt there is no current row to take a status from.
        if (lines)
            QCOMPARE(till.lines().asInteger(QStringLiteral("Ol_Status")), status);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void cancellingTheDialogLeavesTheLine_data() { lineDialogRows(); }
    // Types a valid new value and then cancels, so anything written before OK would show up.
    // Quantity, discount and total are all checked because each row edits a different one of them,
    // the total covering the price.
    void cancellingTheDialogLeavesTheLine()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        DialogTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        till.sellKaffe();

        bool shown = false;
        ModalDriver::onNextModal([&](QWidget* dialog) {
            shown = true;
            typeInto(dialog, field, typed);
            ModalDriver::click(dialog, "CancelBtn");
        });
        till.trigger(action);
        // Without this the test would also pass if no dialog had opened, since an untouched line
        // looks the same as a cancelled one.
        QVERIFY(shown);
        QCOMPARE(till.lines().asQuantity(QStringLiteral("Ol_Antall")), Quantity::fromUnits(1));
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent());
        QCOMPARE(till.total(), Money::fromUnits(100));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // "kr. rabatt" takes the amount off the unit price before any discount, with or without VAT.
    void anAmountOffIsAShareOfTheUnitPrice_data()
    {
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<bool>("exclVat");
        QTest::addColumn<QString>("typed");
        QTest::newRow("excl. VAT") << 1LL << true << "10";
        QTest::newRow("incl. VAT") << 1LL << false << "12,50";
        QTest::newRow("three, excl. VAT") << 3LL << true << "10";
    }
    void anAmountOffIsAShareOfTheUnitPrice()
    {
        QFETCH(qint64, quantity);
        QFETCH(bool, exclVat);
        QFETCH(QString, typed);
        DialogTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7125"));
        // A line that has a discount already.
        till.lines().edit();
        // The 5 percent already on the line must not affect the base. Counted from the discounted
        // 95 kr, 10 kr would be about 10.5 percent instead of 10.
        till.lines().setValue(QStringLiteral("Ol_Antall"),
                              QVariant::fromValue(Quantity::fromUnits(quantity)));
        till.lines().setValue(QStringLiteral("Ol_Rabatt"), QVariant::fromValue(Percent::fromWhole(5)));
        till.lines().post();

        QString before;
        ModalDriver::onNextModal([&](QWidget* shown) {
            ModalDriver::click(shown, "btnAmount");
            shown->findChild<QCheckBox*>(QStringLiteral("cbShowExclVat"))->setChecked(exclVat);
            // Read after the VAT box is set, because the price shown depends on it: 100,00 without
            // VAT and 125,00 with.
            before = shown->findChild<QLineEdit*>(QStringLiteral("edBeforeDiscount"))->text();
            typeInto(shown, QStringLiteral("meRabatt"), typed);
            ModalDriver::click(shown, "OKBtn");
        });
        till.trigger(QStringLiteral("actiLineDiscount"));
        QCOMPARE(before, exclVat ? QStringLiteral("100,00") : QStringLiteral("125,00"));
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(10));
        // 125 kr less 10 percent is 112.50, written as 11250 with two decimals. For three items
        // the total is 337.50.
        QCOMPARE(till.total(), Money::fromDecimal(11250, 2).multipliedBy(Quantity::fromUnits(quantity)));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // One callback covers both attempts, as the dialog stays open between them: 123456789 is
    // refused with a message, then 12 is accepted and gives 12 x 100 = 1200 kr.
    void aQuantityTooLargeIsRefusedAndTheDialogStays()
    {
        DialogTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        till.sellKaffe();
        // The message goes through the scripted prompter and not a modal dialog, so it is
        // announced in advance here instead of being answered by the callback.
        till.prompter.expectMessage(QStringLiteral("Ugyldig antall oppgitt"));

        bool stayedOpen = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            typeInto(shown, QStringLiteral("edAntall"), QStringLiteral("123456789"));
            ModalDriver::click(shown, "OKBtn");
            // Checked right after the click, before the second entry closes the dialog for good.
            stayedOpen = shown->isVisible();
            // The refused entry stays selected, so the next keys replace it.
            auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("edAntall"));
            QTest::keyClicks(edit, QStringLiteral("12"));
            // Return in the field accepts the dialog, just as OK does.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        till.trigger(QStringLiteral("actiChangeQty"));
        QVERIFY(stayedOpen);
        QCOMPARE(till.lines().asQuantity(QStringLiteral("Ol_Antall")), Quantity::fromUnits(12));
        QCOMPARE(till.total(), Money::fromUnits(1200));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // Going from 100 to 80 kr is 20 percent off, above Kari's 15, so the sale needs another
    // clerk's login and then a reason.
    void aPriceBelowTheClerksMaximumAsksTheShopsReason()
    {
        DialogTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        till.sellKaffe();
        // Queued before the price is changed, so that the login request finds Sjef, whose limit of
        // 100 percent covers the cut.
        till.login.logins.enqueue(clerkWith("1", "Sjef", 100));

        QString pickerTitle;
        QWidget* pickerOver = nullptr;
        ModalDriver::onNextModal([&](QWidget* price) {
            typeInto(price, QStringLiteral("edPris"), QStringLiteral("80"));
            ModalDriver::click(price, "OKBtn");
            // The picker opens only after the price dialog has been accepted, so its callback can
            // be registered after the OK click. It still runs within the same trigger() call.
            ModalDriver::onNextModal([&](QWidget* picker) {
                pickerTitle = picker->windowTitle();
                pickerOver = picker->parentWidget();
                QAbstractButton* reason = ModalDriver::buttonWithText(picker, QStringLiteral("Prismatch"));
                // Returns from the callback only, not from the test function.
                QVERIFY(reason);
                QTest::mouseClick(reason, Qt::LeftButton);
            });
        });
        till.trigger(QStringLiteral("actiNewPrice"));
        QCOMPARE(pickerTitle, QStringLiteral("Årsak"));
        // The picker belongs to the sales window and not to the price dialog, which is finished by
        // then.
        QCOMPARE(pickerOver, till.window.data());
        QCOMPARE(till.total(), Money::fromUnits(80));
        db::MemTable& reasons = till.window->screen().ordre().tables.memOrdrelinjeGrunn;
        QCOMPARE(reasons.recordCount(), 1);
        // The id of Prismatch as inserted in initTestCase.
        QCOMPARE(reasons.asInteger(QStringLiteral("Olg_Gr_Id")), 9031);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // No modal callback is needed: the unknown number goes into a list that is a child of the
    // sales window, and the test works on it directly.
    void anUnknownNumberLandsInTheWindowsNotFoundList()
    {
        DialogTill till(database_->connection(), database_->folder(),
                        "ProductNotFoundNotificationMode=4\r\n");
        QVERIFY(till.window->open());
        till.type(QStringLiteral("999"));
        QCOMPARE(till.dialogs.NotFoundCount(), 1);
        auto* list = till.window->findChild<TfrmVareIkkeFunnetListe*>();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QVERIFY(list->lbVarer->item(0)->text().endsWith(QStringLiteral(" 999")));

        // The printout reaches the test through the print callback given to the dialogs, which
        // adds the job to till.printed.
        ModalDriver::click(list, "btnUtskrift");
        QCOMPARE(till.printed.size(), 1);
        QVERIFY(till.printed.constFirst().contains(QStringLiteral("* * * VARER SOM IKKE BLE FUNNET * * *")));
        QVERIFY(till.printed.constFirst().contains(QStringLiteral("Kasse nr. 3")));

        // Clearing empties the count and also hides the list again.
        till.dialogs.ClearNotFoundList();
        QCOMPARE(till.dialogs.NotFoundCount(), 0);
        QVERIFY(!list->isVisible());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The cancelled row edits the same field as the accepted one, but must return no value at all.
    void theItemTextKeepsItsExtraLinesOneALine_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "OKBtn" << true;
        QTest::newRow("Avbryt") << "CancelBtn" << false;
    }
    // Calls the dialog directly instead of through a sale, so the window is never opened with
    // open().
    void theItemTextKeepsItsExtraLinesOneALine()
    {
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        DialogTill till(database_->connection(), database_->folder());
        QStringList shownLines;
        ModalDriver::onNextModal([&](QWidget* shown) {
            // The first field holds the item text and the next three the extra lines. The input
            // ends in a line break, which must not count as a line of its own, so the fourth field
            // is empty.
            for (int line = 1; line <= 4; ++line)
                shownLines.append(
                    shown->findChild<QLineEdit*>(QStringLiteral("edLinje%1").arg(line))->text());
            typeInto(shown, QStringLiteral("edLinje4"), QStringLiteral("Stor"));
            ModalDriver::click(shown, button.toLatin1().constData());
        });
        const std::optional<ItemText> edited = till.dialogs.EditItemText(
            ItemText{QStringLiteral("Kaffe"), QStringLiteral("Sterk\r\nFersk\r\n")}, 40, true, QString());
        QCOMPARE(shownLines, QStringList({"Kaffe", "Sterk", "Fersk", ""}));
        QCOMPARE(edited.has_value(), accepted);
        if (accepted) {
            QCOMPARE(edited->text, QStringLiteral("Kaffe"));
            // The typed line joins the others with \r\n between them and none at the end, although
            // the input had a trailing one.
            QCOMPARE(edited->extraLines, QStringLiteral("Sterk\r\nFersk\r\nStor"));
        }
    }

    // The scanner and scale are pseudo-terminals, so bytes sent here travel through the real
    // device classes. First the quantity dialog must keep scans away from the till while it is
    // open, then the weight dialog must fetch its value from the scale.
    void theQuantityDialogHoldsTheTillsScannerBackAndTheWeightDialogAsksItsScale()
    {
        DeviceRig rig;
        PtyDevice& scannerLine = rig.plug(2);
        PtyDevice& scaleLine = rig.plug(3);
        rig.setIni(QStringLiteral("Scanner"), QStringLiteral("SerialScanner"), QStringLiteral("1"));
        // The first pair is spelled out because the list's element type is deduced from it; the
        // bare braces that follow are converted to that type.
        for (const auto& [key, value] : {std::pair{"Enabled", "1"},
                                         {"Port", "3"},
                                         {"Baudrate", "9600"},
                                         {"Parity", "0"},
                                         {"Databits", "8"},
                                         {"Stopbits", "0"}})
            rig.setIni(QStringLiteral("Scale"), QString::fromLatin1(key), QString::fromLatin1(value));
        // Created after the settings are written, and before the till, so the devices outlive the
        // dialogs that reach them through the callback below.
        const std::unique_ptr<THardware> hardware = rig.hardware();
        TSerialScanner* scanner = hardware->SerialScanner();
        int announced = 0;
        scanner->SetBarcodeScanned([&announced] { ++announced; });
        DialogTill till(database_->connection(), database_->folder());
        till.dialogs.setDevices([&hardware] { return hardware.get(); });

        bool heldWhileOpen = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            // An empty callback while the dialog is up means that a scan cannot reach the till's
            // own handler.
            heldWhileOpen = !scanner->BarcodeScanned();
            scannerLine.Send(QByteArray("F5701234567892\r"));
            QTRY_VERIFY_WITH_TIMEOUT(scanner->HasBarcodes(), HangGuardMs);
            ModalDriver::click(shown, "CancelBtn");
        });
        // A cancelled dialog gives no quantity, not the suggested 1.
        QCOMPARE(till.dialogs.AskQuantity(Quantity::fromUnits(1), true, false), std::nullopt);
        QVERIFY(heldWhileOpen);
        // The scan was received by the scanner during the dialog, yet it was not announced. The
        // same code sent again afterwards is, which shows that the till's callback has been put
        // back.
        QCOMPARE(announced, 0);
        scannerLine.Send(QByteArray("F5701234567892\r"));
        QTRY_COMPARE_WITH_TIMEOUT(announced, 1, HangGuardMs);

        // The scale line answers a single byte of value 5 with the digits 1250, read as
        // thousandths, that is 1.250. The dialog is opened with 1, so the result cannot be just
        // the suggested value handed back.
        scaleLine.AnswerOn(QByteArray(1, 5), QByteArray("1250\x1e"));
        ModalDriver::onNextModal([](QWidget* shown) { ModalDriver::click(shown, "OKBtn"); });
        QCOMPARE(till.dialogs.AskWeight(Quantity::fromUnits(1)), Quantity::fromThousandths(1250));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // A customer group chosen from within the discount dialog belongs on the receipt head and
    // leaves the line's own discount at zero.
    void kundegrpPutsTheChosenGroupOnTheReceipt()
    {
        db::Connection& c = database_->connection();
        // Leaves Skoler as the only group, so that row 0, the preselected one, is known to be
        // group 6.
        c.exec("DELETE FROM KUNDEGRUPPE");
        c.exec("INSERT INTO KUNDEGRUPPE (KG_ID, KG_NAVN) VALUES (6, 'Skoler')");
        DialogTill till(c, database_->folder());
        // Gives the dialogs the receipt head, the table in which the chosen group is checked
        // below.
        till.dialogs.setReceiptHead(&till.window->screen().ordre().memOrdre);
        QVERIFY(till.window->open());
        till.sellKaffe();

        QString chooserTitle;
        ModalDriver::onNextModal([&](QWidget* discount) {
            // Registered before the click, because the group chooser opens inside the handling of
            // that click, on top of the discount dialog. Neither callback presses OK or Cancel in
            // the discount dialog itself.
            ModalDriver::onNextModal([&](QWidget* groups) {
                chooserTitle = groups->windowTitle();
                QCOMPARE(groups->findChild<QTableWidget*>(QStringLiteral("grdKundegruppe"))->currentRow(), 0);
                ModalDriver::click(groups, "OKBtn");
            });
            ModalDriver::click(discount, "btnKundegrp");
        });
        till.trigger(QStringLiteral("actiLineDiscount"));

        QCOMPARE(chooserTitle, QStringLiteral("Velg kundegruppe"));
        QCOMPARE(till.window->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Kg_Id")), 6);
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // The database is shared with the other tests, so the group is taken out again.
        c.exec("DELETE FROM KUNDEGRUPPE");
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
LUMORA_TEST_MAIN(TestDbWidgetSalesDialogs)
#include "tst_db_widgetsalesdialogs.moc"
