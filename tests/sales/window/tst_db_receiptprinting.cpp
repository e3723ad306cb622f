/*
 * Drives whole sales through the real sales window against a test database and checks which
 * documents come out, in what order, and which rows the sale leaves behind. A test builds a
 * PrintingTill, opens its window, enters products, scripts the answers the dialogs will want and
 * triggers the action under test. In most payment tests PressesView plays the clerk's presses,
 * while the print callbacks collect the documents as text. Answers, terminal reactions and queued
 * window helpers have to be ready before that trigger, because the sale runs inside it. The tests
 * share one database, so active tenders, gift cards and receipt numbers carry over from one test
 * to the next.
 */
#include "BabsTerminalRig.h"
#include "BaxiTerminalRig.h"
#include "ClerkFakes.h"
#include "documents/A4SaleForms.h"
#include "documents/PrintJob.h"
#include "documents/TfrmPakkseddelQR.h"
#include "DotNetTerminalRig.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/mainwindow/ThreadList.h"
#include "frame/ProgramFolder.h"
#include "payment/BetalingWindow.h"
#include "payment/HentVoucher.h"
#include "payment/OppgiRekvisisjonsnummer.h"
#include "PointTerminalRig.h"
#include "sales/PaidReceiptKeeper.h"
#include "sales/SaveFixture.h"
#include "sales/window/TfrmOrdre.h"
#include "sales/window/WidgetTenderWindows.h"
#include "SaleWindowRig.h"
#include "ScriptedSalesDialogs.h"
#include "services/SyncThread.h"
#include "SteriaPayTerminalRig.h"
#include "support/FileSizeLimit.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TenderRows.h"
#include "TerminalSimulator.h"
#include "VerifoneTerminalRig.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// One press on the payment screen: the tender and the amount typed before it (empty: the rest offered).
struct TenderPress
{
    // The number is matched against Bf_Id of the tenders on offer; in these tests 1 is cash, 2
    // bank card, 4 gift card and 6 credit.
    qint64 tender = 1;
    QString amount;
};

// The payment screen as the clerk uses it: the presses in order, what was paid above the total back in cash,
// then completion.
struct PressesView final : IBetalingView
{
    // Held by reference, so the rules object has to outlive the view.
    TfrmBetaling& rules;
    QList<TenderPress> presses;
    // Empty while the screen counts as open. This keeps "not closed yet" apart from "closed with
    // false", and ShowModal tests it before each further step.
    std::optional<bool> closedWith;
    PressesView(TfrmBetaling& r, QList<TenderPress> p)
        : rules(r)
        , presses(std::move(p))
    {}
    // Looks the tender up by its Bf_Id but clicks by the item's own id, as the two are different
    // keys. A tender that is not offered marks the test as failed and leaves this method only;
    // ShowModal then goes on with the next press.
    void press(qint64 tender, const QString& amount)
    {
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == tender) {
                // An empty amount leaves the field as the rules have filled it, which is how a
                // press takes the rest.
                if (!amount.isEmpty())
                    rules.edCurrentAmount = amount;
                // The return right after the click means the loop does not touch the item list
                // again once the click has run.
                rules.runShown([&] { rules.TenderButtonClick(item.id); });
                return;
            }
        QFAIL(qPrintable(QStringLiteral("tender %1 is not offered").arg(tender)));
    }
    // Plays the whole visit to the screen in one call instead of waiting for a user. The answer is
    // what Close was given, or false when nothing closed the screen.
    bool ShowModal() override
    {
        // A press may itself close the screen; the presses after it are then skipped.
        for (const TenderPress& p : std::as_const(presses))
            if (!closedWith)
                press(p.tender, p.amount);
        // Overpaying leaves a negative rest. With 150 paid on a sale of 100 the rest is -50, and a
        // cash press of that negative amount records the change. The text is made with the default
        // locale and two decimals, as a clerk would type it.
        if (!closedWith && !rules.FullyPaid() && rules.RemainingCollect().isNegative())
            press(1, rules.RemainingCollect().toString(QLocale(), 2));
        // Skipped when a press has closed the screen already, so that a sale is not completed
        // twice.
        if (!closedWith)
            rules.runShown([&] { rules.PaymentComplete(); });
        return closedWith.value_or(false);
    }
    // There is no window to close, so the answer is just kept for ShowModal to return.
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

// The BAXI terminal of the ini's gateway, approving every purchase or taking it in its backup procedure.
struct ApprovingTerminal : BaxiTerminalRig
{
    // Hides the rig's own open() to add the backup case. The reaction is registered before the rig
    // opens, so the first purchase already meets it.
    bool open(bool backup = false)
    {
        // The purchase first sets the display text, then raises the event that announces it, and
        // last reports local mode. Setting the property before its event lets a handler that reads
        // DisplayText find the new text.
        if (backup)
            sim.on(QStringLiteral("Purchase"),
                   {1,
                    {TerminalSimulator::prop(QStringLiteral("DisplayText"), QStringLiteral("RESERVELØSNING")),
                     TerminalSimulator::event(QStringLiteral("DisplayText")),
                     TerminalSimulator::event(QStringLiteral("LocalMode"),
                                              {QStringLiteral("1"), QStringLiteral("3")})}});
        return BaxiTerminalRig::open();
    }
};

// The form templates as the sales screen reaches them: one template in every folder, each print kept.
class SaleFormRecorder final : public IFormPrinter
{
public:
    // Answering one for any folder makes a form named in the ini count as present without template
    // files on disk.
    int FormCount(const QString&) override { return 1; }
    // Keeps one line per print: the last part of the folder, the form, the query and whether a PDF
    // name was given, for example "PickList Plukkliste <query> pdf=0". The PDF name itself is left
    // out, so tests compare just the choice. All four values go into one arg() call, so a percent
    // sign inside the query is not taken for a placeholder.
    void Execute(const QString& query, const QString& formName, const QString& formFolder, const QString&,
                 bool, const QString& pdfFileName) override
    {
        prints.append(
            QStringLiteral("%1 %2 %3 pdf=%4")
                .arg(QDir(formFolder).dirName(), formName, query, QString::number(!pdfFileName.isEmpty())));
    }
    QStringList prints;
};

// Forwards to the script, running the test's hook as each message shows.
struct HookedPrompter final : Prompter
{
    explicit HookedPrompter(ScriptedPrompter& to)
        : script(to)
    {}
    // Held by reference: the script has to be declared before this object and outlive it.
    ScriptedPrompter& script;
    // Empty unless a test sets it. Questions asked through confirm() do not run it.
    std::function<void(const QString& text)> onMessage;
    // The hook comes before the script, so whatever it changes is in place before the message is
    // answered and before the caller continues.
    bool showMessage(const QString& text, TMsgDlgType type) override
    {
        if (onMessage)
            onMessage(text);
        return script.showMessage(text, type);
    }
    bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult, TMsgDlgType type,
                 bool* timedOut) override
    {
        return script.confirm(caption, text, timeoutResult, type, timedOut);
    }
};

// A till of department 12, till 3, with the clerk Kari logged in and every document it prints kept: the
// receipt printer's jobs, the A4 packing slips as their texts and the text log.
struct PrintingTill
{
    // Members are destroyed in reverse order, so those that refer to others, such as the journal
    // to the connection and the hooked prompter to the script, stand after them.
    db::Connection& connection;
    IniDocument ini = IniDocument::fromBytes("[General]\r\n");
    ScriptedPrompter prompter;
    // The screen is given this wrapper, while tests set their expectations on prompter behind it;
    // both see the same messages.
    HookedPrompter asking{prompter};
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    // Set to a fixed moment, so results do not depend on when the test runs.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    // One entry per job that came out, its lines joined by line breaks. A job refused by
    // printerFails is not in it.
    QStringList printed;
    // One list per A4 slip, holding the text of each item in its layout. These do not pass through
    // the receipt printer and so do not show up in printed.
    QList<QStringList> packingSlips;
    QStringList textLog;
    // Makes the receipt printer throw for each job while it is set. It can be switched on in the
    // middle of a test, as it is read when a job arrives.
    bool printerFails = false;
    // Runs as each document reaches the printer.
    std::function<void()> onPrint;
    // Has to live as long as the window, which uses the tender windows made from it.
    std::unique_ptr<WidgetTenderWindows> tenderWindows;
    // A QPointer because the window may close and delete itself after a sale. It then turns null,
    // which a test can wait for and which makes the delete in the destructor harmless.
    QPointer<TfrmOrdre> window;

    // keys: "Key=value" of section "General", or "Section/Key=value".
    // views: the payment screen's window; none: the presses on a stand-in of it.
    // hostSync: the back office asked for the till's new gift cards and credit notes; none: not asked.
    PrintingTill(db::Connection& c, const QString& folder, QList<TenderPress> presses,
                 const QStringList& keys = {}, CardTerminals terminals = {}, SalesScreenFacts facts = {},
                 BetalingScreenPort::ViewFactory views = {},
                 std::function<void(TSyncAction send)> hostSync = {}, IFormPrinter* formPrinter = nullptr)
        : connection(c)
    {
        // The test's keys go in before any settings are read from the ini further down; a key
        // written later would not reach the settings objects built here.
        writeIniKeys(ini, keys);
        // Comes after the test's own keys, so what it writes for the given terminal wins over the
        // same key set by the test.
        switchOnTerminalOf(ini, terminals);
        // The path is static and so holds for the whole process; each new till sets it again. The
        // print files of receipts are kept under this folder.
        ProgramFolder::setPath(folder);
        // The same clerk number as the ANSATT row made in initTestCase, and the one expected on
        // issued gift cards.
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
        SaleSettings sale = tillSaleSettings(ini);
        // Must be the product that initTestCase puts in both VARE and GAVEKORTVARE, or the gift
        // card tests would sell an ordinary product.
        sale.Gav_Va_Id = QStringLiteral("7009");
        SalesScreenLinks links;
        // This callback and the print callbacks below capture this, so a till has to stay at the
        // address where it was built and must not be copied or moved.
        links.textLog = [this](const QString& line) { textLog.append(line); };
        const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
        SalesScreenParts parts{connection,
                               ini,
                               asking,
                               dialogs,
                               login,
                               clock,
                               journal,
                               sale,
                               saveSettings(folder),
                               tillShopTexts(),
                               facts,
                               PaymentSettings::read(ini),
                               PaymentFlowSettings::read(ini),
                               [presses, views](TfrmBetaling& rules) -> std::unique_ptr<IBetalingView> {
                                   // A real payment window takes the place of the scripted
                                   // presses, which are then not used.
                                   if (views)
                                       return views(rules);
                                   // The view gets its own copy of the presses each time the
                                   // payment screen opens. Two sales in the same window therefore
                                   // both play the list from its start.
                                   return std::make_unique<PressesView>(rules, presses);
                               },
                               [this](const PrintJob& job) {
                                   // The order counts: the hook runs as the job arrives, then a
                                   // failing printer throws, and the job is recorded last. A hook
                                   // therefore runs even for a job that fails.
                                   if (onPrint)
                                       onPrint();
                                   if (printerFails)
                                       throw Exception(QStringLiteral("Skriveren svarer ikke"));
                                   printed.append(job.lines().join('\n'));
                               },
                               {},
                               {},
                               norwegian,
                               terminals,
                               {},
                               nullptr,
                               nullptr,
                               links};
        // Built with the same prompter wrapper and clock as the screen, so messages from the
        // tender windows land in the same script.
        tenderWindows = std::make_unique<WidgetTenderWindows>(connection, ini, asking, clock, nullptr,
                                                              nullptr, norwegian);
        parts.tenderWindows = tenderWindows->windows();
        // An empty function stays empty here, which stands for a till that does not ask the back
        // office.
        parts.startHostSync = std::move(hostSync);
        parts.formPrinter = formPrinter;
        // Lays the slip out for real but collects its texts instead of printing it, so the tests
        // can look at the contents without a printer.
        parts.printPackingSlipA4 = [this](const TfrmPakkseddelQR& form, const PackingListData& data) {
            QStringList texts;
            for (const PageText& item : form.layout(data))
                texts.append(item.text);
            packingSlips.append(texts);
        };
        // The parts are moved into the screen, so nothing may be read from them after this line.
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        window->show();
    }
    // The window has to go first, while the members its callbacks and tender windows use are still
    // alive; members are destroyed after this body has run.
    ~PrintingTill() { delete window.data(); }

    SalesScreen& screen() { return window->screen(); }
    // The name is the object name of an action in the window. It has to exist, as callers use the
    // result directly and findChild gives null for an unknown name.
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    void type(const QString& code) { enterProductCode(*window, code); }
    db::MemTable& lines() { return screen().ordre().memOrdrelinje; }
    void selectLineOf(const QString& vaId) { selectLineOfProduct(screen(), vaId); }
    // Puts the customer straight into the head row of the open sale, without the customer search.
    // The edit() and post() around the two values make them one change.
    void customer(qint64 kuId, const QString& name)
    {
        db::MemTable& head = screen().ordre().memOrdre;
        head.edit();
        head.setValue(QStringLiteral("Or_Ku_Id"), kuId);
        head.setValue(QStringLiteral("Or_Ku_Navn"), name);
        head.post();
    }
    // Each printed document by what it is.
    QStringList documents() const
    {
        // The first marker that fits decides, so the special documents are tried before the
        // receipt number, which a copy may carry as well. "KOPI" must be a whole line of its own,
        // so a longer line containing the word does not make a job a copy.
        QStringList kinds;
        // A job with "Salgskvittering nr." and "Totalt " counts as "receipt"; the same heading
        // without "Totalt " counts as "receipt in advance". A job that fits no marker is given by
        // its first four lines, so a failed comparison shows what was printed.
        for (const QString& job : printed) {
            if (job.contains(QStringLiteral("U T L E V E R I N G S S E D D E L")))
                kinds << QStringLiteral("hand-out slip");
            else if (job.contains(QStringLiteral("R E T U R   A V   V A R E R")))
                kinds << QStringLiteral("return receipt");
            else if (job.contains(QStringLiteral("UTLEVERINGSKVITTERING")))
                kinds << QStringLiteral("hand-out receipt");
            else if (job.contains(QStringLiteral("* * *          GAVEKORT           * * *")))
                kinds << QStringLiteral("gift card");
            else if (job.contains(QStringLiteral("KANSELLERT")))
                kinds << QStringLiteral("cancelled receipt");
            else if (job.split('\n').contains(QStringLiteral("KOPI")))
                kinds << QStringLiteral("copy");
            else if (job.contains(QRegularExpression(
                         QStringLiteral("(Salgs|Retur)kvittering nr\\.|Kvitteringsnr\\."))))
                kinds << (job.contains(QStringLiteral("Totalt ")) ? QStringLiteral("receipt")
                                                                  : QStringLiteral("receipt in advance"));
            else
                kinds << job.section('\n', 0, 3).simplified();
        }
        return kinds;
    }
};

// Types the gift card's number into the look-up window once it shows, and confirms it.
void onGiftCardWindow(const QString& number)
{
    // The zero timer fires when an event loop next runs, which is meant to be that of the modal
    // look-up window. Call this right before the payment: an event loop run in between would fire
    // it while no such window is there.
    QTimer::singleShot(0, [number] {
        auto* window = qobject_cast<TfrmHentVoucher*>(QApplication::activeModalWidget());
        // A failed check inside the lambda leaves the lambda only. The failure is still recorded,
        // and the payment goes on without this help.
        QVERIFY(window);
        // Without this guard a failed check would leave the modal window open and the test waiting
        // in it. After a successful click on OK the window is no longer visible and the guard does
        // nothing.
        const auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        QLineEdit* field = window->findChild<QLineEdit*>(QStringLiteral("ed_Ga_ID"));
        QVERIFY(field);
        QTest::keyClicks(field, number);
        // Return hands the number in; the button is then checked to be enabled, since a click on a
        // disabled button would do nothing and the window would stay open.
        QTest::keyClick(field, Qt::Key_Return);
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

// Gives the requisition of a credit sale once its window shows.
void onRequisitionWindow()
{
    // Fires inside the modal loop as the gift card helper does, so it too has to be queued right
    // before the payment.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfrmOppgiRekvisisjonsnummer*>(QApplication::activeModalWidget());
        QVERIFY(window);
        window->findChild<QLineEdit*>(QStringLiteral("meRekvisisjonsnummer"))
            ->setText(QStringLiteral("R-17"));
        window->findChild<QLineEdit*>(QStringLiteral("meKundenavn"))->setText(QStringLiteral("Ola Hansen"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
}

// Picks the goods and preparations for a row of theDocumentsOfACompletedSale. The tender presses
// are a column of their own and have to suit the case: CoffeeOnCredit and CoffeeByGiftCard also
// queue help for a window that their tender opens.
enum class Sale
{
    Coffee,           // one coffee of 100,00
    CoffeeOnCredit,   // coffee and a deleted tea, on the account of Bedrift AS
    CoffeeReturned,   // one coffee taken back
    CoffeeByGiftCard, // paid with the gift card 0001231000562 of 100,00
};

} // namespace

// Lets QTest carry the enum in a data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Sale)

class TestDbReceiptPrinting : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and used by every test, so a test that changes shared rows or
    // tables has to put them back or allow for what earlier tests left.
    std::unique_ptr<TestDatabase> database_;

    qint64 lastReceipt()
    {
        // Takes the highest number as the sale just saved, which holds because the tests save one
        // sale at a time under rising numbers. An empty table gives a null maximum, which turns
        // into 0.
        return database_->connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        // The program's tables and columns have to be there before the inserts below.
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        // Written to the path that saveSettings gives for this folder, the same settings each till
        // is built with, so the key is in place before the first sale is saved.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The prices carry through the tests: one coffee at 100 is what the receipts show as
        // 100,00 and most terminals get as 10000. Product 7009 is the gift card.
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('7001', 'Kaffe', 100, 100, 15), ('7002', 'Te', 50, 50, 15), ('7009', 'Gavekort', 100, 100, 0)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
        c.exec("INSERT INTO GAVEKORTVARE (GAV_VA_ID, GAV_AKTIV) VALUES ('7009', 1)");
        // The customer whose number and name the credit sale puts on its head row.
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (60, 'Bedrift AS')");
        // Gift card and credit are made available once for all tests. The bank card tender is
        // switched on by the tests that use it, and cash needs no such step.
        activateTender(c, 4, QStringLiteral("GAVEKORT"));
        activateTender(c, 6, QStringLiteral("KREDITT"));
    }
    void cleanupTestCase() { database_.reset(); }

    // The documents column lists the receipt printer's jobs in order. A4 packing slips take
    // another way out, so they are counted in a column of their own.
    void theDocumentsOfACompletedSale_data()
    {
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QList<TenderPress>>("presses");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<int>("packingSlips");
        const QList<TenderPress> cash{{1, {}}};
        QTest::newRow("cash") << Sale::Coffee << cash << QStringList() << QStringList{"receipt"} << 0;
        // The card takes 50 and the empty cash press takes the remaining 50. Mode 2 prints nothing
        // for a sale paid by card alone, as the receipt mode test shows, so it is the cash part
        // that brings out the receipt.
        QTest::newRow("partly cash with no receipt asked: the cash forces it")
            << Sale::Coffee << QList<TenderPress>{{2, "50"}, {1, {}}} << QStringList{"PrintReceiptMode=2"}
            << QStringList{"receipt"} << 0;
        QTest::newRow("a gift card pays: the receipt and one copy")
            << Sale::CoffeeByGiftCard << QList<TenderPress>{{4, {}}} << QStringList()
            << QStringList{"receipt", "copy"} << 0;
        // Format 0 sends the two copies to the receipt printer, so they appear among the documents
        // and no A4 slip is counted.
        QTest::newRow("credit, two hand-out receipts")
            << Sale::CoffeeOnCredit << QList<TenderPress>{{6, {}}}
            << QStringList{"PackinglistCopies=2", "PackinglistFormat=0"}
            << QStringList{"receipt", "hand-out receipt", "hand-out receipt"} << 0;
        // The same two copies in format 1 move to A4: the receipt stands alone in the documents
        // and the slip count is 2.
        QTest::newRow("credit, two A4 packing slips")
            << Sale::CoffeeOnCredit << QList<TenderPress>{{6, {}}}
            << QStringList{"PackinglistCopies=2", "PackinglistFormat=1"} << QStringList{"receipt"} << 2;
        // Without a PackinglistCopies key no slip is made in either form.
        QTest::newRow("credit without copies: the receipt alone")
            << Sale::CoffeeOnCredit << QList<TenderPress>{{6, {}}} << QStringList{"PackinglistFormat=0"}
            << QStringList{"receipt"} << 0;
        // Format 2 gives a slip for a plain cash sale too, where formats 0 and 1 are used here
        // with credit.
        QTest::newRow("an A4 packing slip after every sale")
            << Sale::Coffee << cash << QStringList{"PackinglistCopies=1", "PackinglistFormat=2"}
            << QStringList{"receipt"} << 1;
        QTest::newRow("a return: the receipt, its copy and the signed return receipt")
            << Sale::CoffeeReturned << cash << QStringList()
            << QStringList{"receipt", "copy", "return receipt"} << 0;
    }
    void theDocumentsOfACompletedSale()
    {
        QFETCH(Sale, sale);
        QFETCH(QList<TenderPress>, presses);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, documents);
        QFETCH(int, packingSlips);
        db::Connection& c = database_->connection();
        // Declared before the till so that it is destroyed after it; the window may use the
        // terminal until it is gone.
        ApprovingTerminal terminal;
        // The terminal is opened just for rows with a press of tender 2; the others run with it
        // unopened.
        const bool card =
            std::any_of(presses.begin(), presses.end(), [](const TenderPress& p) { return p.tender == 2; });
        if (card) {
            activateTender(c, 2, QStringLiteral("BANKKORT"));
            QVERIFY(terminal.open());
        }
        PrintingTill till(c, database_->folder(), presses, keys, terminal.terminals);
        QVERIFY(till.window->open());
        switch (sale) {
        case Sale::Coffee:
            till.type(QStringLiteral("7001"));
            break;
        case Sale::CoffeeOnCredit:
            till.type(QStringLiteral("7001"));
            till.type(QStringLiteral("7002"));
            // The delete action works on the selected line, so the tea has to be selected first.
            // What is left is 150 - 50 = 100, the amount in the question below.
            till.selectLineOf(QStringLiteral("7002"));
            till.action("actiDeleteItem")->trigger();
            till.customer(60, QStringLiteral("Bedrift AS"));
            // Queued after the last product and the deletion, because those steps may run the
            // event loop and fire the helper too early.
            onRequisitionWindow();
            till.prompter.expectQuestion(
                QStringLiteral("Vil du fullføre kredittsalg til kunde Bedrift AS på kroner 100,00 ?"), true);
            break;
        case Sale::CoffeeReturned:
            // The reason for the return is queued before the button is pressed, and the button
            // before the product, so the coffee is entered as a return.
            till.dialogs.reasons.enqueue(1);
            till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"))->click();
            till.type(QStringLiteral("7001"));
            break;
        case Sale::CoffeeByGiftCard:
            // Clears the number first, so the insert cannot collide with a card already there. The
            // value of 100 covers the coffee exactly and leaves no rest to pay.
            c.exec("DELETE FROM GAVEKORT WHERE GA_ID = '0001231000562'");
            c.exec("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_BELOP) "
                   "VALUES ('0001231000562', '12', '3', '7', 100)");
            till.type(QStringLiteral("7001"));
            // Comes after the product code, as typing may run the event loop and fire the helper
            // before the look-up window exists.
            onGiftCardWindow(QStringLiteral("0001231000562"));
            break;
        }

        till.action("actiPayment")->trigger();

        // Checked before the documents, since an unexpected or missing prompt often explains why
        // the list of documents is wrong.
        QCOMPARE(till.prompter.problems(), QString());
        // A completed sale has status 0; the cancelled sale further down is saved with 1.
        QCOMPARE(c.query("SELECT OR_STATUS FROM ORDRE WHERE OR_ID = ?", {lastReceipt()}).value(0, 0).toInt(),
                 0);
        QCOMPARE(till.documents(), documents);
        QCOMPARE(till.packingSlips.size(), packingSlips);
        for (const QStringList& slip : std::as_const(till.packingSlips)) {
            // The list is searched for a text equal to the name, so "Te" would not be found inside
            // a longer word.
            QVERIFY(slip.contains(QStringLiteral("Kaffe")));
            // The deleted tea and its correction left the sale.
            QVERIFY(!slip.contains(QStringLiteral("Te")));
        }
    }

    // The sale is paid by card alone, because a cash part would bring out the receipt whatever the
    // mode says.
    void aCardSalePrintsAsTheReceiptModeSays_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("answer"); // to "Skal kvittering skrives ?"; -1 not asked
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("0: printed") << "0" << -1 << QStringList{"receipt"};
        QTest::newRow("1 answered yes") << "1" << 1 << QStringList{"receipt"};
        QTest::newRow("1 answered no: nothing") << "1" << 0 << QStringList();
        QTest::newRow("2: nothing") << "2" << -1 << QStringList();
    }
    void aCardSalePrintsAsTheReceiptModeSays()
    {
        QFETCH(QString, mode);
        QFETCH(int, answer);
        QFETCH(QStringList, documents);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        ApprovingTerminal terminal;
        QVERIFY(terminal.open());
        PrintingTill till(c, database_->folder(), {{2, {}}}, {QStringLiteral("PrintReceiptMode=") + mode},
                          terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // With -1 nothing is scripted, so the question turns up in problems() if the till asks it
        // after all.
        if (answer >= 0)
            till.prompter.expectQuestion(QStringLiteral("Skal kvittering skrives ?"), answer == 1);

        till.action("actiPayment")->trigger();

        // One purchase in each mode: leaving out the receipt must neither skip the charge nor
        // repeat it.
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("Purchase")).size(), 1);
        // The card payment is saved whether or not a receipt is printed.
        QCOMPARE(c.query("SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID = ? AND BT_BF_ID = 2", {lastReceipt()})
                     .value(0, 0)
                     .toInt(),
                 1);
        QCOMPARE(till.documents(), documents);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The terminal family travels as an int and is cast back in the test, so the enum needs no
    // metatype of its own.
    void aCardSaleOnBaxiDotNet_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("BAXI .NET") << int(bttBaxiDotNet);
        QTest::newRow("BAXI .NET 1.13") << int(bttBaxiDotNet_1_13);
    }
    void aCardSaleOnBaxiDotNet()
    {
        QFETCH(int, family);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        DotNetTerminalRig terminal;
        QVERIFY(terminal.open(TBankTerminalType(family)));
        PrintingTill till(c, database_->folder(), {{2, {}}}, {}, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiPayment")->trigger();

        const QList<QStringList> calls = terminal.sim.callsOf(QStringLiteral("TransferAmount"));
        QCOMPARE(calls.size(), 1);
        // Looks at the third and fourth entries of the recorded call. The amount goes in
        // hundredths: 100,00 becomes 10000.
        QCOMPARE(calls[0].mid(2, 2), (QStringList{QStringLiteral("48"), QStringLiteral("10000")}));
        // The join narrows the bank information to the card payment of this receipt, so rows from
        // earlier card tests do not disturb the count.
        const db::Rows bank = c.query(
            "SELECT BBI_KO_ID, BBI_KORTDATA, BBI_TIDSSTEMPEL FROM BETALINGBANKINFO I JOIN BETALING B ON "
            "B.BT_ID = I.BBI_BT_ID WHERE B.BT_OR_ID = ? AND B.BT_BF_ID = 2",
            {lastReceipt()});
        QCOMPARE(bank.size(), 1);
        QCOMPARE(bank.value(0, 0).toInt(), 3);
        // The card number is stored masked, with the first six and last four digits readable.
        // Texts are trimmed before comparing, as a column may pad them.
        QCOMPARE(bank.value(0, 1).toString().trimmed(), QStringLiteral("492500******5678"));
        // The time stored ends in 15 seconds, while the till's clock was set to a full minute: the
        // terminal's time is kept, not the till's.
        QCOMPARE(bank.value(0, 2).toString().trimmed(), QStringLiteral("20260305143015"));
        QCOMPARE(till.documents(), QStringList{"receipt"});
        // The terminal's own text is part of the till's receipt and not a print job of its own, so
        // one document is expected above.
        QVERIFY(till.printed.value(0).contains(QStringLiteral("NETS KVITTERING")));
        // The terminal asks through a prompter of its own, so both scripts have to be checked.
        QCOMPARE(terminal.devices.prompter.problems(), QString());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCardSaleOnSteriaPayOrPayPoint_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("SteriaPAY") << int(bttSteriaPAY);
        QTest::newRow("PayPoint") << int(bttPayPoint);
    }
    void aCardSaleOnSteriaPayOrPayPoint()
    {
        QFETCH(int, family);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        SteriaPayTerminalRig terminal;
        QVERIFY(terminal.open(TBankTerminalType(family)));
        PrintingTill till(c, database_->folder(), {{2, {}}}, {}, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiPayment")->trigger();

        // value() gives an empty entry when no call was recorded, so a missing transaction fails
        // the comparison instead of reading past the list.
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("startTransaction")).value(0).value(2),
                 QStringLiteral("10000"));
        const db::Rows bank = c.query(
            "SELECT BBI_KO_ID, BBI_KORTDATA, BBI_TRANID, BBI_AUTH FROM BETALINGBANKINFO I JOIN BETALING B ON "
            "B.BT_ID = I.BBI_BT_ID WHERE B.BT_OR_ID = ? AND B.BT_BF_ID = 2",
            {lastReceipt()});
        QCOMPARE(bank.size(), 1);
        QCOMPARE(bank.value(0, 0).toInt(), 4);
        QCOMPARE(bank.value(0, 1).toString().trimmed(), QStringLiteral("492500******5678"));
        // The terminal's transaction and authorisation references are kept with the payment beside
        // the masked card number.
        QCOMPARE(bank.value(0, 2).toString().trimmed(), QStringLiteral("TR1"));
        QCOMPARE(bank.value(0, 3).toString().trimmed(), QStringLiteral("AU1"));
        QCOMPARE(till.documents(), QStringList{"receipt"});
        QVERIFY(till.printed.value(0).contains(QStringLiteral("STERIA KVITTERING")));
        QCOMPARE(terminal.devices.prompter.problems(), QString());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The second row makes the saving of the extra bank information fail. The card has been
    // charged by then, so the sale must still be completed and printed.
    void aCardSaleOnPoint_data()
    {
        QTest::addColumn<bool>("bankInfoSaved");
        QTest::newRow("bank information saved") << true;
        QTest::newRow("bank information refused by the database") << false;
    }
    void aCardSaleOnPoint()
    {
        QFETCH(bool, bankInfoSaved);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        // Emptied first, so that the count at the end speaks of this sale alone.
        c.exec("DELETE FROM TEMPBANKINFO");
        PointTerminalRig terminal;
        QVERIFY(terminal.open(c));
        PrintingTill till(c, database_->folder(), {{2, {}}}, {}, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        if (!bankInfoSaved) {
            // Renaming the table makes the save fail with a real database error while the rest of
            // the sale works. Just the start of the message is expected, as the rest is the
            // database's own text.
            c.exec("ALTER TABLE TEMPBANKINFO RENAME TO TEMPBANKINFO_BORTE");
            till.prompter.expectMessageStartingWith(QStringLiteral("Bankinformasjonen ble ikke lagret: "));
        }

        till.action("actiPayment")->trigger();
        // The name is put back before the first comparison: a failed one leaves the test at once,
        // and the shared database would stay without the table.
        if (!bankInfoSaved)
            c.exec("ALTER TABLE TEMPBANKINFO_BORTE RENAME TO TEMPBANKINFO");

        const db::Rows bank = c.query(
            "SELECT BBI_KO_ID, BBI_KORTDATA FROM BETALINGBANKINFO I JOIN BETALING B ON B.BT_ID = I.BBI_BT_ID "
            "WHERE B.BT_OR_ID = ? AND B.BT_BF_ID = 2",
            {lastReceipt()});
        // The bank information tied to the payment itself is stored in both rows; what the refusal
        // costs is the row in TEMPBANKINFO.
        QCOMPARE(bank.size(), 1);
        QCOMPARE(bank.value(0, 0).toInt(), 50);
        QCOMPARE(bank.value(0, 1).toString().trimmed(), QStringLiteral("492500******5678"));
        const db::Rows saved = c.query("SELECT TBI_OR_ID, TBI_REF FROM TEMPBANKINFO");
        // With the table renamed during the payment there is nothing in it: 0 rows. Otherwise
        // there is one, pointing to this receipt.
        QCOMPARE(saved.size(), bankInfoSaved ? 1 : 0);
        if (bankInfoSaved) {
            QCOMPARE(saved.value(0, 0).toLongLong(), lastReceipt());
            QCOMPARE(saved.value(0, 1).toString().trimmed(), QStringLiteral("333333333333"));
        }
        QCOMPARE(till.documents(), QStringList{"receipt"});
        QVERIFY(till.printed.value(0).contains(QStringLiteral("POINT KVITTERING")));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCardSaleOnVerifone_data()
    {
        QTest::addColumn<bool>("knownIssuer");
        QTest::newRow("issuer known to the shop") << true;
        QTest::newRow("issuer unknown") << false;
    }
    void aCardSaleOnVerifone()
    {
        QFETCH(bool, knownIssuer);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        // The list of issuers is emptied, so the unknown case is really unknown whatever the
        // schema or an earlier row put there.
        c.exec("DELETE FROM KORTUTSTEDER_VERIFONE");
        if (knownIssuer)
            c.exec("INSERT INTO KORTUTSTEDER_VERIFONE (KOV_NAVN, KOV_KO_ID) VALUES ('VISA', 3)");
        VerifoneTerminalRig terminal;
        QVERIFY(terminal.open(c));
        PrintingTill till(c, database_->folder(), {{2, {}}}, {}, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiPayment")->trigger();

        // This terminal gets the amount in ten-thousandths: 100,00 x 10000 = 1000000, a hundred
        // times the figure sent to the other terminals. Comparing the whole list also proves that
        // there was one purchase.
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("Purchase")),
                 (QList<QStringList>{{QStringLiteral("Purchase"), QStringLiteral("1000000")}}));
        const db::Rows bank = c.query(
            "SELECT BBI_KO_ID, BBI_KORTDATA, BBI_TIDSSTEMPEL, BBI_TRANID, BBI_AUTH FROM BETALINGBANKINFO I "
            "JOIN BETALING B ON B.BT_ID = I.BBI_BT_ID WHERE B.BT_OR_ID = ? AND B.BT_BF_ID = 2",
            {lastReceipt()});
        QCOMPARE(bank.size(), 1);
        // The issuer name VISA reported by the terminal is looked up in the shop's list: found, it
        // gives 3 from the row above; not found, the payment gets 99 and is still saved.
        QCOMPARE(bank.value(0, 0).toInt(), knownIssuer ? 3 : 99);
        QCOMPARE(bank.value(0, 1).toString().trimmed(), QStringLiteral("492500******5678"));
        QCOMPARE(bank.value(0, 2).toString().trimmed(), QStringLiteral("20260305143015"));
        QCOMPARE(bank.value(0, 3).toString().trimmed(), QStringLiteral("VF-77"));
        QCOMPARE(bank.value(0, 4).toString().trimmed(), QStringLiteral("VISA"));
        QCOMPARE(till.documents(), QStringList{"receipt"});
        // The customer's and the shop's texts come out in the same job, so both are looked for in
        // the first and only document.
        QVERIFY(till.printed.value(0).contains(QStringLiteral("VERIFONE KUNDE")));
        QVERIFY(till.printed.value(0).contains(QStringLiteral("VERIFONE BRUKERSTED")));
        QCOMPARE(terminal.devices.prompter.problems(), QString());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The customer's and the shop's terminal receipts both go into the one sale receipt, so a
    // single document is expected and searched twice.
    void aCardSaleOnBabsPaylinkPrintsBothReceipts()
    {
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        BabsTerminalRig terminal;
        QVERIFY(terminal.open());
        PrintingTill till(c, database_->folder(), {{2, {}}}, {}, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiPayment")->trigger();

        // The amount is the second entry of the recorded call, in hundredths; a missing call would
        // give an empty text and fail here.
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("sendAmounts")).value(0).value(1),
                 QStringLiteral("10000"));
        QCOMPARE(c.query("SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID = ? AND BT_BF_ID = 2", {lastReceipt()})
                     .value(0, 0)
                     .toInt(),
                 1);
        QCOMPARE(till.documents(), QStringList{"receipt"});
        QVERIFY(till.printed.value(0).contains(QStringLiteral("BABS KUNDE")));
        QVERIFY(till.printed.value(0).contains(QStringLiteral("BABS BRUKERSTED")));
        QCOMPARE(terminal.devices.prompter.problems(), QString());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The extra copy is on unless the key is set to 0; the receipt itself comes in both rows.
    void aCardTakenInBackupModeGetsAnExtraCopy_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("by default") << QStringList() << QStringList{"receipt", "copy"};
        QTest::newRow("AdditionalCopyIfBankOffline 0")
            << QStringList{"AdditionalCopyIfBankOffline=0"} << QStringList{"receipt"};
    }
    void aCardTakenInBackupModeGetsAnExtraCopy()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, documents);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        ApprovingTerminal terminal;
        // With true the purchase answers in local mode, which is what leads to the question about
        // the backup procedure.
        QVERIFY(terminal.open(true));
        PrintingTill till(c, database_->folder(), {{2, {}}}, keys, terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // Expected on the terminal's prompter, as it is the terminal that asks and not the sales
        // screen. Yes lets the purchase go on.
        terminal.devices.prompter.expectQuestion(
            QStringLiteral("Ingen kontakt med BBS. Vil du bruke reserveløsning ?"), true);

        till.action("actiPayment")->trigger();

        QCOMPARE(terminal.devices.prompter.problems(), QString());
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(till.documents(), documents);
        // The next sale on the till is not in backup mode.
        QVERIFY(!terminal.terminals.fBaxiBankterminal->UseBackupSolution());
    }

    void aCancelledSalePrintsItsReceiptUnlessTheIniSaysNo_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("by default") << QStringList() << QStringList{"cancelled receipt"};
        QTest::newRow("PrintReceiptOnCancelledSale 0")
            << QStringList{"PrintReceiptOnCancelledSale=0"} << QStringList();
    }
    void aCancelledSalePrintsItsReceiptUnlessTheIniSaysNo()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, documents);
        db::Connection& c = database_->connection();
        // No presses are given, since this sale is broken off before any payment screen opens.
        PrintingTill till(c, database_->folder(), {}, keys);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // Answers yes to breaking off the sale; it has to be set before the action, which asks
        // while it runs.
        till.dialogs.avbrytBong = true;

        till.action("actiAbortOrder")->trigger();

        // The cancelled sale is saved as well, with status 1. The ini key decides about the paper,
        // not about the row.
        QCOMPARE(c.query("SELECT OR_STATUS FROM ORDRE WHERE OR_ID = ?", {lastReceipt()}).value(0, 0).toInt(),
                 1);
        QCOMPARE(till.documents(), documents);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aNamedA4FormIsToldInTheTextLog()
    {
        // Two forms are named in the ini but the till gets no form printer. The sale must go
        // through regardless and say in the log which forms did not come out.
        PrintingTill till(database_->connection(), database_->folder(), {{1, {}}},
                          {QStringLiteral("PickList/FormName=Plukkliste"),
                           QStringLiteral("Receipt/FormName=KvitteringA4")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiPayment")->trigger();

        const qint64 orId = lastReceipt();
        // The whole log is compared, so the pick list has to come before the receipt form and
        // nothing else may be logged.
        QCOMPARE(till.textLog,
                 (QStringList{QStringLiteral("A4-skjemaet Plukkliste ble ikke skrevet ut for ordre %1: "
                                             "skjemautskrift er ikke tilgjengelig")
                                  .arg(orId),
                              QStringLiteral("A4-skjemaet KvitteringA4 ble ikke skrevet ut for ordre %1: "
                                             "skjemautskrift er ikke tilgjengelig")
                                  .arg(orId)}));
        QCOMPARE(till.documents(), QStringList{"receipt"});
        QCOMPARE(till.prompter.problems(), QString());
    }

    void theA4FormsPrintThroughTheTemplates()
    {
        // Declared before the till, which keeps a plain pointer to it and does not own it.
        SaleFormRecorder forms;
        PrintingTill till(database_->connection(), database_->folder(), {{1, {}}},
                          {QStringLiteral("PickList/FormName=Plukkliste"),
                           QStringLiteral("Receipt/FormName=KvitteringA4"),
                           QStringLiteral("Receipt/SaveToPdf=1")},
                          {}, {}, {}, {}, &forms);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiPayment")->trigger();

        // SaveToPdf is set for the receipt form alone, so the pick list is recorded with pdf=0 and
        // the receipt form with pdf=1.
        QCOMPARE(forms.prints, (QStringList{"PickList Plukkliste " + A4SaleForms::query + " pdf=0",
                                            "ReceiptA4 KvitteringA4 " + A4SaleForms::query + " pdf=1"}));
        QCOMPARE(till.textLog, QStringList());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aGiftCardSoldIsIssuedWithTheSaleAndPrintedAfterIt()
    {
        db::Connection& c = database_->connection();
        PrintingTill till(c, database_->folder(), {{1, {}}});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));

        till.action("actiPayment")->trigger();

        const qint64 orId = lastReceipt();
        // The card is found through the sale line it was issued for, which proves the link between
        // them as well as the card's values.
        const db::Rows cards = c.query("SELECT g.GA_ID, g.GA_AVDNR, g.GA_KASSENR, g.GA_AN_ID, g.GA_BELOP, "
                                       "g.GA_GYLDIGTIL FROM GAVEKORT g "
                                       "JOIN ORDRELINJE l ON l.OL_ID = g.GA_OL_ID WHERE l.OL_OR_ID = ?",
                                       {orId});
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.value(0, "GA_AVDNR").toString(), QStringLiteral("12"));
        QCOMPARE(cards.value(0, "GA_KASSENR").toString(), QStringLiteral("3"));
        QCOMPARE(cards.value(0, "GA_AN_ID").toString().trimmed(), QStringLiteral("7"));
        QCOMPARE(Money::fromSqlValue(cards.value(0, "GA_BELOP")), Money::fromUnits(100));
        QVERIFY(cards.value(0, "GA_GYLDIGTIL").isNull());
        QCOMPARE(till.documents(), (QStringList{"receipt", "gift card"}));
        // The gift card follows the receipt, so it is the last job.
        const QString card = till.printed.last();
        // The printed number is department 12 and till 3 put before the stored number: a card
        // stored as 45 prints as 12345.
        QVERIFY2(card.contains(QStringLiteral("Gavekort nr. 123%1").arg(cards.value(0, "GA_ID").toString())),
                 qPrintable(card));
        QVERIFY(card.contains(QStringLiteral("Verdi på dette gavekort: 100,00")));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The shipped ini's terminal section: BAXI with electronic gift-card deposit, the terminal off.
    void aGiftCardPaidForIsIssuedUnlessTheTerminalLoadsIt_data()
    {
        QTest::addColumn<bool>("baxi");
        QTest::newRow("no terminal") << false;
        QTest::newRow("BAXI") << true;
    }
    void aGiftCardPaidForIsIssuedUnlessTheTerminalLoadsIt()
    {
        QFETCH(bool, baxi);
        db::Connection& c = database_->connection();
        ApprovingTerminal terminal;
        // The reaction is set before the terminal opens, so a deposit finds an answer with a
        // printed text.
        terminal.sim.on(QStringLiteral("Deposit"), baxiPrintedReaction(QStringLiteral("NETS INNSKUDD\n")));
        if (baxi)
            QVERIFY(terminal.open());
        // Both rows share these keys. The terminal key set to off here is written before
        // switchOnTerminalOf runs, so the BAXI row can still work with an active terminal.
        PrintingTill till(c, database_->folder(), {{1, {}}},
                          {QStringLiteral("BankTerminal/TerminalType=6"),
                           QStringLiteral("BankTerminal/EnableElectronicGiftCardDeposit=1"),
                           QStringLiteral("BankTerminalIsActive=0")},
                          baxi ? terminal.terminals : CardTerminals{});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));
        // Appears before the card is loaded, and the row without a terminal must not show it:
        // there it would be reported as a problem.
        if (baxi)
            till.prompter.expectMessage(
                QStringLiteral("Sett inn gavekort 1 av 1 som skal lades med kr. 100,00"));

        till.action("actiPayment")->trigger();

        // A card loaded by the terminal carries its value itself, so no GAVEKORT row may exist for
        // the sale. Without a terminal the till issues one.
        QCOMPARE(c.query("SELECT COUNT(*) FROM GAVEKORT g JOIN ORDRELINJE l ON l.OL_ID = g.GA_OL_ID "
                         "WHERE l.OL_OR_ID = ?",
                         {lastReceipt()})
                     .value(0, 0)
                     .toInt(),
                 baxi ? 0 : 1);
        QCOMPARE(till.documents().contains(QStringLiteral("gift card")), !baxi);
        // Tells that the value really went to the terminal once and was not merely left out of the
        // database.
        QCOMPARE(baxi ? terminal.sim.callsOf(QStringLiteral("Deposit")).size() : 0, baxi ? 1 : 0);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aGiftCardWithoutAPriceAsksItsValue()
    {
        db::Connection& c = database_->connection();
        c.exec("UPDATE VARE SET VA_PRIS = 0 WHERE VA_ID = '7009'");
        // The price goes back to 100 even when a check fails halfway, as later tests sell the same
        // product at that price.
        const auto priced =
            qScopeGuard([&c] { c.exec("UPDATE VARE SET VA_PRIS = 100 WHERE VA_ID = '7009'"); });
        PrintingTill till(c, database_->folder(), {{1, {}}});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));
        // No price is queued for the first try, which the scripted dialog treats as a cancelled
        // question.
        QCOMPARE(till.dialogs.opened, QStringList{QStringLiteral("Oppgi pris for plu 7009")});
        // Cancelled: no card.
        QCOMPARE(till.lines().recordCount(), 0);

        // The answer has to be in the queue before the code is typed, because the question is
        // asked during the typing.
        NewPriceAnswer value;
        value.NewPrice = Money::fromUnits(250);
        till.dialogs.prices.enqueue(value);
        till.type(QStringLiteral("7009"));
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(250));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The sale's end asks the back office, through its database, to fetch the gift card just sold.
    void aGiftCardSoldAsksTheBackOfficeToFetchTheNewCards()
    {
        // A second database plays the back office, so what is sent can be read there apart from
        // the till's own data.
        TestDatabase backOffice;
        db::Connection& b = backOffice.connection();
        b.exec(
            "CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL)");
        b.exec("CREATE TABLE InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID INTEGER, Ikkk_Ikk_Kassenummer "
               "varchar(10), Ikkk_Kommando varchar(50), Ikkk_Id1 varchar(50))");
        // Two departments, so that a sender which picked the wrong customer would be seen: 12 has
        // to lead to 900012 and not to 900099.
        b.exec("INSERT INTO internkunde VALUES (900012, '12'), (900099, '99')");
        const QString udl = backOffice.writeDataLinkFile("Lumora.UDL");
        db::Connection& c = database_->connection();
        // The sender gets data links and not the till's settings, so the department and till
        // number have to be in the database where it can look them up.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3'");
        TThreadList threads;
        // Written when the worker reports its end. Like the thread list it is declared before the
        // till, whose callback refers to both.
        QString ended;
        PrintingTill till(c, database_->folder(), {{1, {}}}, {}, {}, {}, {}, [&](TSyncAction send) {
            TSyncThread::StartSend(
                threads, [&ended](IWorkerThread& thread) { ended = thread.Description(); }, c.dataLink(), udl,
                send);
        });
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));
        till.action("actiPayment")->trigger();
        // The sending goes on in a worker after the payment has returned. The rows may be read
        // only when it has reported its end; the wait is limited so a stuck worker fails the test.
        QTRY_COMPARE_WITH_TIMEOUT(ended, QStringLiteral("Send alle nye gavekort til HOST"), HangGuardMs);
        const db::Rows rows =
            b.query("SELECT Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer, Ikkk_Kommando, Ikkk_Id1 "
                    "FROM InternkundeKasseKommando");
        // One command row for one card sold, addressed to the customer of department 12 and to
        // till 3.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "Ikkk_Ikk_Ik_Ku_ID").toInt(), 900012);
        QCOMPARE(rows.value(0, "Ikkk_Ikk_Kassenummer").toString(), QStringLiteral("3"));
        QCOMPARE(rows.value(0, "Ikkk_Kommando").toString(), QStringLiteral("HENT_GAVEKORT"));
        QCOMPARE(rows.value(0, "Ikkk_Id1").toString(), QStringLiteral("0"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aPrinterThatFailsLeavesTheSaleSavedAndTheScreenClosed()
    {
        db::Connection& c = database_->connection();
        // Remembered first, so a receipt left by an earlier test is not mistaken for this one.
        const qint64 before = lastReceipt();
        PrintingTill till(c, database_->folder(), {{1, {}}});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));
        till.printerFails = true;
        // The receipt and the gift card each say so; the card stays issued with the sale.
        till.prompter.expectMessage(QStringLiteral("Skriveren svarer ikke"));
        // Expected twice because a printer failure at the receipt does not stop the gift card from
        // being tried; one message answers one expectation.
        till.prompter.expectMessage(QStringLiteral("Skriveren svarer ikke"));

        till.action("actiPayment")->trigger();

        // The sale is committed before anything is printed, so a failing printer cannot undo it.
        QVERIFY(lastReceipt() > before);
        QCOMPARE(c.query("SELECT COUNT(*) FROM GAVEKORT g JOIN ORDRELINJE l ON l.OL_ID = g.GA_OL_ID "
                         "WHERE l.OL_OR_ID = ?",
                         {lastReceipt()})
                     .value(0, 0)
                     .toInt(),
                 1);
        // The print file is kept for a copy once the printer is back.
        QVERIFY(QFileInfo(Functions::GetReceiptFileName(int(lastReceipt()))).size() > 0);
        QCOMPARE(till.prompter.problems(), QString());
        // The window is deleted later from the event loop and not inside the payment, so the test
        // waits for the pointer to become null.
        QTRY_VERIFY_WITH_TIMEOUT(!till.window, HangGuardMs);
    }

    void aPrintFileThatCannotBeWrittenLeavesTheSavedReceiptForTheNext()
    {
        db::Connection& c = database_->connection();
        // A file where the print files' folder belongs: no folder of print files can be made under it.
        QDir program(database_->folder());
        // Moves an existing folder aside; when there is none, the first half of the condition is
        // already true and nothing is renamed.
        QVERIFY(!program.exists(QStringLiteral("Receipt")) ||
                program.rename(QStringLiteral("Receipt"), QStringLiteral("Receipt.kept")));
        // The blocking file has to go before the folder can take its name back. When no folder was
        // moved aside, the second step finds nothing and changes nothing.
        const auto restore = qScopeGuard([&program] {
            program.remove(QStringLiteral("Receipt"));
            program.rename(QStringLiteral("Receipt.kept"), QStringLiteral("Receipt"));
        });
        // Creating and closing the file is enough: a plain file in that place keeps a folder of
        // the same name from being made.
        QFile blocker(program.filePath(QStringLiteral("Receipt")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The two keys keep the window open and start a new sale in it, which the second round of
        // the loop depends on.
        PrintingTill till(c, database_->folder(), {{1, {}}},
                          {QStringLiteral("UseSameOrderInstance=1"), QStringLiteral("AutoNewOrder=1")});
        QVERIFY(till.window->open());
        const QString refused = QStringLiteral("Kan ikke opprette PrintJob fil. Katalogen ");
        till.prompter.expectMessageStartingWith(refused);
        // One message for each of the two sales.
        till.prompter.expectMessageStartingWith(refused);

        QList<qint64> receipts;
        // The second round shows that the first failure left nothing behind that spoils the next
        // sale. The cash press is played again from the start for it.
        for (int sale = 0; sale < 2; ++sale) {
            till.type(QStringLiteral("7001"));
            till.action("actiPayment")->trigger();
            receipts << lastReceipt();
            // The same window serves the next customer on an empty receipt of its own.
            QVERIFY(till.window);
            QCOMPARE(till.lines().recordCount(), 0);
        }

        // The second customer has to get a higher number of their own, not the first receipt
        // again.
        QVERIFY(receipts.at(1) > receipts.at(0));
        for (const qint64 orId : std::as_const(receipts)) {
            // Exactly one row each: a failed print file must neither lose the receipt nor have it
            // saved a second time.
            QCOMPARE(c.query("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = ?", {orId}).value(0, 0).toInt(), 1);
            QCOMPARE(
                c.query("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = ?", {orId}).value(0, 0).toInt(), 1);
        }
        // The customer got the paper receipt all the same; the clerk was told in the till's own words.
        QCOMPARE(till.documents(), (QStringList{"receipt", "receipt"}));
        QCOMPARE(till.prompter.problems(), QString());
        // Print files are spread over folders numbered by the receipt number divided by 255,
        // rounded down: receipt 100 belongs in Receipt/0 and receipt 300 in Receipt/1. The message
        // has to end with that folder.
        QVERIFY2(till.prompter.seen().first().endsWith(
                     QStringLiteral("Receipt/%1 finnes ikke").arg(receipts.at(0) / 255)),
                 qPrintable(till.prompter.seen().join('\n')));
    }

    // The disk takes the sale but not its print file: the receipt is saved once and printed, the clerk is
    // told, and no empty print file is left for a copy.
    void aPrintFileTheDiskRefusesIsToldAndNotLeftEmpty()
    {
        db::Connection& c = database_->connection();
        const qint64 before = lastReceipt();
        PrintingTill till(c, database_->folder(), {{1, {}}});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        std::optional<FileSizeLimit> full;
        // The disk fills once the sale is committed, and has room again once the clerk is told.
        till.onPrint = [&full] {
            // The limit is set at the first document and not again. The object stays in the
            // optional after it is lifted, so a later document does not bring it back.
            if (!full)
                full.emplace(64);
        };
        // Lifted before the script sees the message, so the limit is gone for whatever the till
        // does after it.
        till.asking.onMessage = [&full](const QString&) {
            if (full)
                full->lift();
        };
        till.prompter.expectMessageStartingWith(QStringLiteral("Kan ikke skrive PrintJob filen "));

        till.action("actiPayment")->trigger();

        const qint64 orId = lastReceipt();
        QVERIFY(orId > before);
        QCOMPARE(c.query("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = ?", {orId}).value(0, 0).toInt(), 1);
        // The paper still comes out, as the limit begins when the document has already reached the
        // printer.
        QCOMPARE(till.documents(), QStringList{QStringLiteral("receipt")});
        const QString printFile = Functions::GetReceiptFileName(orId);
        QVERIFY(!QFile::exists(printFile));
        // Searches the folder for any file with the receipt number in its name, so a half-written
        // file under another name would be found too.
        QVERIFY(
            QDir(QFileInfo(printFile).path()).entryList(QDir::Files).filter(QString::number(orId)).isEmpty());
        // The message has to name the very file, followed by the reason in brackets.
        QVERIFY2(till.prompter.seen().first().startsWith(
                     QStringLiteral("Kan ikke skrive PrintJob filen %1 (").arg(printFile)),
                 qPrintable(till.prompter.seen().join('\n')));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aGiftCardThatCannotBeStoredLeavesTheWholeSaleUnsaved()
    {
        db::Connection& c = database_->connection();
        // Sets the series so that the number drawn for the new card is one already taken by the
        // row inserted below. Storing the card then fails in the middle of the save.
        db::NumberSeries(c).SetNumberSeries(QStringLiteral("GA_ID"), 900);
        c.exec("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_BELOP) "
               "VALUES ('900', '12', '3', '7', 50)");
        const qint64 before = lastReceipt();
        const int cardsBefore = c.query("SELECT COUNT(*) FROM GAVEKORT").value(0, 0).toInt();
        PrintingTill till(c, database_->folder(), {{1, {}}});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));

        till.action("actiPayment")->trigger();

        // The receipt, the card and the print all have to be absent: the card belongs to the same
        // transaction as the sale, and printing waits until that has succeeded.
        QCOMPARE(lastReceipt(), before);
        QCOMPARE(c.query("SELECT COUNT(*) FROM GAVEKORT").value(0, 0).toInt(), cardsBefore);
        QCOMPARE(till.printed, QStringList());
        // This message is not scripted beforehand, so the test reads it from seen() and does not
        // ask for an empty problems().
        QVERIFY(!till.prompter.seen().isEmpty());
        QVERIFY2(till.prompter.seen().first().contains(
                     QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført")),
                 qPrintable(till.prompter.seen().join('\n')));
        // The sale paid in cash waits for its save; the next test's sale must not take it up.
        PaidReceiptKeeper kept(saveSettings(database_->folder()).recoveryFolder);
        // The number comes from the sale still open in the window, because no ORDRE row was saved
        // to read it from.
        const qint64 paid = till.window->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        // Exactly this one sale may be waiting; forgetting it afterwards leaves the recovery
        // folder as the next test expects it.
        QCOMPARE(kept.Waiting(), QList<qint64>{paid});
        kept.Forget(paid);
    }

    // Three coffees make 300,00 and 10 percent off is 30,00. Layout 0 shows the full sum and the
    // deduction on a line of its own; layout 2 shows the product number with the reduced price, 3
    // x 90,00 = 270,00.
    void aDiscountedLinePrintsItsPercentage_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("layout 0") << "0"
                                  << QStringList{QStringLiteral("    3,00 Kaffe                     300,00"),
                                                 QStringLiteral("       10,00% av     300,00        -30,00")};
        QTest::newRow("layout 2") << "2"
                                  << QStringList{QStringLiteral("    3,00 7001              90,00   270,00")};
    }
    void aDiscountedLinePrintsItsPercentage()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, expected);
        // The quantity is changed through an action that has an ini key of its own, so that key is
        // set along with the two for the receipt.
        PrintingTill till(database_->connection(), database_->folder(), {{1, {}}},
                          {QStringLiteral("DisplayDiscountOnReceipt=1"),
                           QStringLiteral("ReceiptLayout=") + layout, QStringLiteral("EnableChangeQty=1")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // Each answer is queued before its action, which asks for it while it runs. The quantity
        // comes first, so the discount is taken from all three.
        till.dialogs.quantities.enqueue(Quantity::fromUnits(3));
        till.action("actiChangeQty")->trigger();
        till.dialogs.discounts.enqueue(DiscountAnswer{Percent::fromWhole(10), false, false, -1});
        till.action("actiLineDiscount")->trigger();

        till.action("actiPayment")->trigger();

        QCOMPARE(till.printed.size(), 1);
        const QStringList receipt = till.printed.first().split('\n');
        // Whole lines are compared, spaces included, so a shifted column fails as well as a wrong
        // sum. The full receipt is shown when a line is missing.
        for (const QString& line : expected)
            QVERIFY2(receipt.contains(line), qPrintable(line + QLatin1Char('\n') + receipt.join('\n')));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void thePaymentScreensPrintButtonsPrintTheSalesDocuments()
    {
        SalesScreenFacts restaurant;
        restaurant.restaurantMode = true;
        // No presses are passed, because the factory gives a real payment window that is clicked
        // by the timer below. The second key keeps a display open after the payment, where the
        // hand-out slips are printed.
        PrintingTill till(
            database_->connection(), database_->folder(), {},
            {QStringLiteral("DeliveryListCopies=2"), QStringLiteral("DisplayAfterPaymentComplete=1")}, {},
            restaurant, [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); });
        QVERIFY(till.window->open());
        till.window->codeScanned(QStringLiteral("7001"));
        // The clerk prints the receipt in advance, pays in cash and completes; on the display after the
        // payment the hand-out slips, then "OK".
        bool printedInAdvance = false;
        // The payment blocks in the window's modal loop, so the clerk's clicks come from a timer
        // that looks at the window every 20 ms and takes the step that fits its state.
        QTimer clerk;
        clerk.setInterval(20);
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            auto* window = qobject_cast<TfrmBetalingWindow*>(QApplication::activeModalWidget());
            // Ticks before the window shows, or while another one is on top, are passed over.
            if (!window)
                return;
            auto button = [window](const char* name) {
                return window->findChild<QPushButton*>(QString::fromLatin1(name));
            };
            // The back button reads "OK" once the sale is paid and complete. This is tested first,
            // so the steps before the payment are not tried again on that display.
            if (button("BackBtn")->text() == QStringLiteral("OK")) {
                // Stopped before the clicks, which may run the event loop; another tick would
                // otherwise print the slips a second time.
                clerk.stop();
                QVERIFY(button("btnPrintDeliveryList")->isVisible());
                QTest::mouseClick(button("btnPrintDeliveryList"), Qt::LeftButton);
                QTest::mouseClick(button("BackBtn"), Qt::LeftButton);
                return;
            }
            if (!printedInAdvance) {
                QVERIFY(button("btnPrint")->isVisible());
                QTest::mouseClick(button("btnPrint"), Qt::LeftButton);
                // Set before the tender is pressed, so a tick that comes in during the payment
                // does not print and pay again.
                printedInAdvance = true;
                QTest::mouseClick(button("btnTender1"), Qt::LeftButton);
            } else if (button("btnComplete")->isEnabled()) {
                // Reached on a later tick, once the cash has been taken and the button is enabled.
                QTest::mouseClick(button("btnComplete"), Qt::LeftButton);
            }
        });
        // Has to run before the payment is triggered, as that call does not return until the
        // window has closed.
        clerk.start();

        till.action("actiPayment")->trigger();

        // One press of the hand-out button gives two slips, as DeliveryListCopies asks.
        QCOMPARE(till.documents(),
                 (QStringList{"receipt in advance", "receipt", "hand-out slip", "hand-out slip"}));
        // The two slips are not alike: the first shows the payment received, while the second
        // carries the line about being kept with the customer's requisition.
        QVERIFY(till.printed.at(2).contains(QStringLiteral("Mottatt  KONTANT                   100,00")));
        QVERIFY(till.printed.at(3).contains(QStringLiteral("STIFTES SAMMEN MED KUNDENS REKVISISJON")));
        QCOMPARE(till.prompter.problems(), QString());
    }
};

// The test class is declared in this source file, so its generated moc code has to be included at
// the end, after the class.
LUMORA_TEST_MAIN(TestDbReceiptPrinting)
#include "tst_db_receiptprinting.moc"
