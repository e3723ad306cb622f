/*
 * Runs whole sales through the real order rules, product lookup, saving, documents and receipt
 * printer, with fakes for the screens and dialogs. A till object wires these parts together around
 * one receipt; scanning adds lines, and the payment flow then saves, prints and marks the receipt
 * for upload. Results are read back from the database and from the bytes that arrive at a
 * pseudo-terminal or a local socket. The cases share one database, so each one looks up its own
 * receipt by id. Besides plain sales they cover returns, cancelling and a printer that goes away
 * between two sales.
 */
#include "DeviceRig.h"
#include "devices/ByteTransport.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "documents/ReceiptDocuments.h"
#include "documents/SalePrintPlan.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "PtyDevice.h"
#include "sales/DiscountRules.h"
#include "sales/FindItem.h"
#include "sales/LineAmounts.h"
#include "sales/PaymentFlowFakes.h"
#include "sales/ReceiptCancellation.h"
#include "sales/SalesReturns.h"
#include "sales/SaveFixture.h"
#include "sales/ShopCatalogue.h"
#include "sales/Sound.h"
#include "sales/UploadMark.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

struct PayFlowSound final : Sound
{
    void PlayItemNotFound() override {}
};

// Recognises no code as a customer card, so each scanned code goes on to the product lookup.
struct PayFlowCards final : ICustomerCards
{
    std::optional<QString> RecognizeCard(const QString&) override { return std::nullopt; }
    void AssignCustomerCard(const QString&, bool, bool, int) override {}
};

// Gives fixed answers in place of the user: the first product row is chosen, and questions for a
// price or a weight get no value.
struct PayFlowLookupDialogs final : IFindItemDialogs
{
    std::optional<int> ChooseProductRow(const QList<ProductRecord>&) override { return 0; }
    bool ShowProductInfo(const QString&, const QString&, bool) override { return true; }
    std::optional<Money> AskPrice(const QString&) override { return std::nullopt; }
    std::optional<Quantity> AskWeight(Quantity) override { return std::nullopt; }
    qint64 AskReturnReason() override { return 0; }
    std::optional<int> AskReturnItemStatus() override { return 0; }
    bool RegisterComplaint(const QString&, qint64, Quantity) override { return true; }
};

// Holds the keypad quantity and the return button as plain values. The lookup reads them here and
// the sales screen fake writes to the same object, which is how a pressed return button reaches
// the next scan.
struct PayFlowLookupScreen final : IFindItemScreen
{
    Quantity keypad = Quantity::fromUnits(1);
    bool returnDown = false;
    Quantity KeypadQuantity() const override { return keypad; }
    void SetKeypadQuantity(Quantity qty) override { keypad = qty; }
    bool ReturnButtonDown() const override { return returnDown; }
    void ReleaseReturnButton() override { returnDown = false; }
    void ClearProductField() override {}
    void FocusProductField() override {}
    void ShowOnDisplays(const QString&, const QString&, const QString&, const QString&) override {}
    void AddToNotFoundList(const QString&) override {}
};

struct PayFlowDiscountJournal final : IDiscountJournal
{
    void LineDiscountApplied(const QString&, const QString&) override {}
};

// The save of the receipt in one transaction; a Norwegian till asks no control unit.
struct PayFlowSave final : ReceiptSavePort
{
    OrderSaver& saver;
    ReceiptTables& tables;
    // A reference to the order's own clerk id, so a save uses the clerk set at that moment. The
    // order must outlive this object.
    const QString& anId;
    PayFlowSave(OrderSaver& s, ReceiptTables& t, const QString& a)
        : saver(s)
        , tables(t)
        , anId(a)
    {}
    bool SaveOrder() override { return saver.SaveOrder(tables, anId, true); }
};

// The receipt's documents played on the printer of a pseudo-terminal through the print plan.
struct PayFlowPrinting final : SalePrintPort
{
    ReceiptDocuments& documents;
    TReceiptPrinter& printer;
    Prompter& prompter;
    PayFlowPrinting(ReceiptDocuments& d, TReceiptPrinter& p, Prompter& q)
        : documents(d)
        , printer(p)
        , prompter(q)
    {}
    bool PrinterDisabled() const override { return printer.Disabled(); }
    void SetPrinterDisabled(bool on) override { printer.SetDisabled(on); }
    // Collects the facts about the receipt, lets the plan decide which documents to print, and
    // returns the file of the receipt itself. If the plan skips the receipt the result is empty,
    // and a copy does not change it.
    QString PrintSaleDocuments() override
    {
        ReceiptTables& t = documents.tables();
        PrintPlanFacts facts;
        // Read from the order table, so the receipt has to be saved before this is called or the
        // plan sees it as unsaved.
        facts.saved = t.memOrdre.asBoolean("Or_IsCommited");
        facts.Or_Status = int(t.memOrdre.asInteger("Or_Status"));
        facts.hasReturnLines = documents.HasReturnLines();
        facts.readPayments(t.memBetalingTransaksjon);
        const SalePrintPlan plan = SalePrintPlan::make(facts, prompter);
        // Must come before the plan runs, because the documents are played on this same printer.
        printer.SetDisabled(plan.printerDisabled);
        QString file;
        // The steps write to the local file variable by reference, so they have to run before this
        // method returns.
        plan.run(
            {{SaleDocument::Receipt, [&](int) { file = documents.PrintReceipt(true, true, false, false); }},
             {SaleDocument::Copy, [&](int) { documents.PrintReceipt(false, false, false, true); }}},
            t.memOrdre.asInteger("Or_Id"), nullptr, prompter);
        return file;
    }
};

// The sales screen for cancelling and returns, over the same till.
struct PayFlowScreen final : ReceiptCancelHost, SalesReturnHost
{
    // These are filled at the end of the till's constructor. Calling one that is still empty
    // throws std::bad_function_call.
    std::function<bool()> save;
    std::function<void()> print;
    std::function<void()> markUpload;
    std::function<void(const QString&)> journal;
    std::function<void(const QString&)> find;
    PayFlowLookupScreen& lookup;
    int closed = 0;
    explicit PayFlowScreen(PayFlowLookupScreen& l)
        : lookup(l)
    {}
    // The screen's own flag, separate from the state of the real printer, so a test can see
    // whether cancelling switched it back.
    bool printerDisabled = false;

    bool AvbrytBong() override { return true; }
    std::optional<qint64> AskReason(TGrunnType) override { return std::nullopt; }
    void RefreshLines() override {}
    void FocusProductField() override {}
    void SetScreenEnabled(bool) override {}
    bool PrinterDisabled() const override { return printerDisabled; }
    void SetPrinterDisabled(bool on) override { printerDisabled = on; }
    void PrintReceipt() override { print(); }
    bool SaveOrder() override { return save(); }
    void OrderCancelled(const QString& remark) override { journal(remark); }
    bool AutoLogoutConfigured() const override { return true; }
    void TouchClerkActivity() override {}
    void Logout() override {}
    void SetLastLogoutTimeNow() override {}
    void CancelComplaint() override {}
    void HandLineToComplaint(qint64, Quantity) override {}
    void QueueLumoraOrderDelete(qint64) override {}
    void MarkReadyForUpload() override { markUpload(); }
    void CloseScreen() override { ++closed; }
    // Starting a new order does nothing here, so the cancelled receipt stays in the tables and a
    // test can still look it up by its id.
    void InitNewOrder() override {}
    void RequestNewOrder() override {}
    void ResetCouponUse() override {}
    void ApplyOffersAgain() override {}
    void ShowLineOnDisplay(const QString&, Money, Money) override {}

    bool CanSellAndReturnOnSameOrder() const override { return true; }
    // Passed on to the lookup screen, where the product lookup asks for the button when the next
    // code is scanned.
    void SetReturnButtonDown(bool down) override { lookup.returnDown = down; }
    // Takes the manual way, so a return needs no original receipt from a dialog.
    TReturnMethod ChooseReturnMethod(bool, bool) override { return rmManual; }
    std::optional<OriginalSale> ReturnFromReceiptDialog() override { return std::nullopt; }
    std::optional<ProductOrderReturn> ProductOrderReturnDialog() override { return std::nullopt; }
    bool LumoraApiConfigured() const override { return false; }
    bool LumoraApiAvailable() const override { return false; }
    void SetKeypadQuantity(Quantity q) override { lookup.keypad = q; }
    void FindItem(const QString& vaId, qint64) override { find(vaId); }
    qint64 LastUsedReturnReason() const override { return -1; }
};

// One till: the shop database, the real receipt rules and lookup, the save path, the documents and a
// printer on a pseudo-terminal.
struct PayFlowTill
{
    db::Connection& connection;
    SaveNumberSeries numbers;
    ShopCatalogue catalogue;
    SalesFakeFiscal numbering;
    SalesFakeJournal journal;
    SalesFakeView view;
    ScriptedPrompter prompter;
    // One fixed time shared by the order rules and the documents.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))};
    PayFlowSound sound;
    PayFlowCards cards;
    PayFlowLookupDialogs lookupDialogs;
    PayFlowLookupScreen lookupScreen;
    PayFlowDiscountJournal discountJournal;
    // Declared before the order, which takes it as a service, and given the order afterwards
    // through attach.
    DiscountRules discounts;
    SalesFakeParts components;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<FindItem> find;

    DeviceRig rig;
    // Plugged in while the members are initialised, so rig must stay declared above it. It stands
    // for the first device; after a new plug the test has to read from the device that plug
    // returns.
    PtyDevice& line = rig.plug(1);
    std::unique_ptr<THardware> hardware;
    // Borrowed from hardware, and null until the constructor body has asked for it.
    TReceiptPrinter* printer = nullptr;

    ShopIdentity shop;
    DocumentSettings documentSettings;
    SaleFacts facts;
    std::unique_ptr<ReceiptDocuments> documents;
    std::unique_ptr<PayFlowPrinting> printing;

    OrderSaver saver;
    UploadMark upload{connection};
    TLogg logg{connection};

    FlowRecorder recorder;
    FlowFakeHost host{recorder};
    ScriptedPaymentScreen paymentScreen;
    FlowFakeCheckDialogs checkDialogs;
    std::unique_ptr<PaymentChecks> checks;
    std::unique_ptr<PayFlowSave> save;
    std::unique_ptr<PaymentFlow> flow;
    // Keeps a reference to lookupScreen, which therefore has to be declared earlier.
    PayFlowScreen screen{lookupScreen};

    // The order of the steps matters: the receipt rules come first, then the printer on its port,
    // then the documents that play on that printer, and last the payment flow that uses them all.
    // Many lambdas capture this, so the till must stay at its address for as long as they can be
    // called.
    PayFlowTill(db::Connection& c, const QString& folder)
        : connection(c)
        , numbers(c)
        , catalogue(c)
        , discounts(DiscountServices{catalogue, lookupScreen, discountJournal, prompter}, LookupSettings{})
        , saver(c, numbers, prompter, saveSettings(folder))
    {
        ProgramFolder::setPath(rig.folder());

        OrdreServices services{numbers,   numbering, journal, catalogue, components,
                               discounts, nullptr,   view,    prompter,  clock};
        ordre = std::make_unique<Ordre>(services, SalesFixture::shopSettings(), DiscountLevels{},
                                        QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        ordre->An_Id = QStringLiteral("7");
        // The order and the discount rules need each other, so the link back is made once both
        // exist, and before the first receipt.
        discounts.attach(*ordre);
        find = std::make_unique<FindItem>(FindItemServices{*ordre, catalogue, discounts, cards, lookupDialogs,
                                                           lookupScreen, sound, prompter},
                                          LookupSettings{});
        // Opens the first receipt. A test that makes a second sale has to call this again itself.
        ordre->NewReceipt();

        hardware = rig.hardware();
        printer = hardware->ReceiptPrinter();
        printer->SetPort(QStringLiteral("COM1"));
        // Makes the hardware take over the new port setting, which OpenSerials then opens.
        hardware->PortChanged();
        hardware->OpenSerials();
        // Lets the pending events of the opening run, so that what the printer is sent at the
        // start can be thrown away. The drawer and text checks then see bytes from the sale alone.
        QCoreApplication::processEvents();
        line.ClearReceived();

        shop.IN_NAVN = QStringLiteral("Butikken AS");
        shop.IN_VU_ID = QStringLiteral("NOK");
        shop.IN_AVDNR = QStringLiteral("12");
        shop.IN_KASSENR = QStringLiteral("3");
        facts.An_Navn = QStringLiteral("Kari");
        DocumentServices ds;
        ds.clock = &clock;
        ds.locale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
        // Sends each document to the printer as it is played, so the bytes on the line are the
        // real output and not a recorded job.
        ds.play = [this](const PrintJob& job, bool) { job.playOn(*printer); };
        documents = std::make_unique<ReceiptDocuments>(ordre->tables, shop, documentSettings, ds, facts);
        printing = std::make_unique<PayFlowPrinting>(*documents, *printer, prompter);

        checks = std::make_unique<PaymentChecks>(
            PaymentCheckServices{*ordre, checkDialogs, prompter, nullptr, {}, false});
        save = std::make_unique<PayFlowSave>(saver, ordre->tables, ordre->An_Id);
        // Payment ids come from the same database series as the other numbers, so they do not
        // collide between the cases that share the database.
        paymentScreen.newBtId = [this] { return numbers.GetID(QStringLiteral("BT_ID")); };
        // The id is read when the call comes, not here, so after NewReceipt the mark lands on the
        // second receipt.
        host.onMarkReadyForUpload = [this] { upload.MarkReadyForUpload(orId()); };
        flow = std::make_unique<PaymentFlow>(
            PaymentFlowServices{*ordre, *checks, paymentScreen, *save, *printing, host, prompter, nullptr},
            PaymentFlowSettings{});

        // Cancelling saves through the same port as the payment flow, so both ways end in the same
        // tables.
        screen.save = [this] { return save->SaveOrder(); };
        screen.print = [this] { documents->PrintReceipt(true, true, false, false); };
        screen.markUpload = [this] { upload.MarkReadyForUpload(orId()); };
        // The remark is set first, because the log entry written next carries it.
        screen.journal = [this](const QString& remark) {
            logg.setMerknader(remark);
            logg.OrderCancelled(ordre->An_Id);
        };
        screen.find = [this](const QString& vaId) { find->Find(vaId); };
    }

    qint64 orId() const { return ordre->memOrdre.asInteger("Or_Id"); }
    // The keypad is set back to one piece first, so a quantity left from an earlier scan does not
    // carry over. The totals are worked out after the line is added, as the payment reads them
    // from the order.
    void scan(const QString& code)
    {
        lookupScreen.keypad = Quantity::fromUnits(1);
        find->Find(code);
        ordre->CalcTotals();
    }
    // Counts the ESC/POS drawer pulse, ESC p 0, on the first device. The length is given because
    // the pattern is raw bytes.
    int drawerKicks() const { return int(line.Received().count(QByteArray("\x1b\x70\x30", 3))); }
    // Gives status, signed total and upload mark for the current receipt. The inner join means a
    // row comes back just when both the receipt and its signature record are stored, so an empty
    // result means the sale is not saved.
    db::Rows saved()
    {
        return connection.query("SELECT o.OR_STATUS, k.OSK_TOTAL_INKL_MVA, o.OR_KLAR_FOR_LUMORA FROM ORDRE o "
                                "JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID WHERE o.OR_ID = ?",
                                {orId()});
    }
};

} // namespace

class TestDbSalePaymentFlow : public QObject
{
    Q_OBJECT

private:
    // Shared by all cases in this class; receipts of earlier cases stay in it.
    std::unique_ptr<TestDatabase> database_;
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The key has to lie where the save settings point before the first receipt is saved,
        // since saving signs it.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // Each product costs 159, so scanning the three gives 477, with two different VAT rates in
        // the sale.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7001', 'Kaffe', 159, 159, 15), ('7002', 'Te', 159, 159, 15), "
                          "('7003', 'Kakao', 159, 159, 25)");
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')");
    }
    void cleanupTestCase() { database_.reset(); }

    void aWholeCashSaleWithChange()
    {
        PayFlowTill till(connection(), database_->folder());
        for (const QString code : {"7001", "7002", "7003"})
            till.scan(code);
        QCOMPARE(till.ordre->memOrdre.asMoney("Or_TotalInklMva"), Money::fromUnits(477));

        till.flow->actiPaymentExecute();

        QVERIFY(till.flow->Completed());
        const db::Rows row = till.saved();
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.value(0, 0).toInt(), 0);
        QCOMPARE(Money::parse(row.value(0, 1).toString(), QLocale::c()), Money::fromUnits(477));
        QCOMPARE(row.value(0, 2).toInt(), 1);
        // 477 is paid with 500, which leaves 23 to hand back.
        QCOMPARE(till.paymentScreen.totals.GiveBack, Money::fromUnits(23));
        // The bytes arrive through the event loop after the flow has returned, so the test waits
        // for them instead of looking once.
        QTRY_VERIFY_WITH_TIMEOUT(till.line.Received().contains("Salgskvittering nr."), HangGuardMs);
        QCOMPARE(till.drawerKicks(), 1);
        QCOMPARE(till.recorder.calls.count("CloseScreen"), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aPrinterUnpluggedBetweenTwoSalesPrintsBoth()
    {
        PayFlowTill till(connection(), database_->folder());
        till.scan("7001");
        till.flow->actiPaymentExecute();
        QVERIFY(till.flow->Completed());
        QTRY_VERIFY_WITH_TIMEOUT(till.line.Received().contains("Salgskvittering nr."), HangGuardMs);

        // From here the till writes to a line with nobody at the other end.
        till.line.Close();
        // While the line is gone the till leaves its port alone: one fault closes it, however long it waits.
        const ByteTransport& port = *till.printer->Serial();
        // Gives the till a hundred chances to try the port again. Each failed try would raise the
        // fault count, which may reach 1 at most.
        for (int pass = 0; pass < 100; ++pass)
            QCoreApplication::processEvents();
        QVERIFY2(port.PortFaults() <= 1, qPrintable(QString::number(port.PortFaults())));
        // Plugged in under the same number, so the port name is unchanged and the till has to find
        // the printer again without new settings.
        PtyDevice& again = till.rig.plug(1);
        till.ordre->NewReceipt();
        till.scan("7002");
        till.flow->actiPaymentExecute();

        QVERIFY(till.flow->Completed());
        QCOMPARE(till.saved().size(), 1);
        // Looks for the number of this receipt, so that a late copy of the first one could not
        // pass for it.
        QTRY_VERIFY_WITH_TIMEOUT(
            again.Received().contains(QStringLiteral("Salgskvittering nr. %1").arg(till.orId()).toLatin1()),
            HangGuardMs);
        QCOMPARE(till.prompter.problems(), QString());
        // The clerk is not bothered with a message about the short break either.
        QCOMPARE(till.rig.prompter.seen(), QStringList());
    }

    void aNetworkPrinterRestartedBetweenTwoSalesPrintsBoth()
    {
        PayFlowTill till(connection(), database_->folder());
        QTcpServer printer;
        // Listens on a free port chosen by the system, which the port setting below then names.
        QVERIFY(printer.listen(QHostAddress::LocalHost));
        till.printer->SetPort(QStringLiteral("TCP:127.0.0.1:%1").arg(printer.serverPort()));
        till.hardware->PortChanged();
        // Takes the next connection and reads until the receipt with this number has come,
        // collecting the pieces as they arrive. The socket belongs to the lambda and is closed
        // when it returns, which is how the printer's restart is played. It gives false if no
        // connection or no receipt comes in time.
        const auto printedOnNextConnection = [&printer](qint64 orId) {
            if (!QTest::qWaitFor([&printer] { return printer.hasPendingConnections(); }, HangGuardMs))
                return false;
            std::unique_ptr<QTcpSocket> connection(printer.nextPendingConnection());
            QByteArray received;
            const QByteArray receipt = QStringLiteral("Salgskvittering nr. %1").arg(orId).toLatin1();
            return QTest::qWaitFor([&] { return (received += connection->readAll()).contains(receipt); },
                                   HangGuardMs);
        };
        till.scan("7001");
        till.flow->actiPaymentExecute();
        QVERIFY(till.flow->Completed());
        // The printer restarts: its connection is gone when it has printed.
        QVERIFY(printedOnNextConnection(till.orId()));
        // The till must have noticed the lost connection before the next sale. Otherwise the
        // second receipt could be written to the dead socket and be lost.
        QTRY_VERIFY_WITH_TIMEOUT(!till.printer->Serial()->Connected(), HangGuardMs);

        till.ordre->NewReceipt();
        till.scan("7002");
        till.flow->actiPaymentExecute();

        QVERIFY(till.flow->Completed());
        QCOMPARE(till.saved().size(), 1);
        // Succeeds just when the till has opened a new connection, since the first one is closed.
        QVERIFY(printedOnNextConnection(till.orId()));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(till.rig.prompter.seen(), QStringList());
    }

    void aCancelAfterAPaymentIsTakenBackAndPaidToZero()
    {
        PayFlowTill till(connection(), database_->folder());
        for (const QString code : {"7001", "7002", "7003"})
            till.scan(code);
        // The customer gives 200 of 477 and the payment is left unfinished, so the sale stays open
        // with a payment on it and nothing is saved.
        till.paymentScreen.complete = false;
        till.paymentScreen.tendered = Money::fromUnits(200);
        till.flow->actiPaymentExecute();
        QVERIFY(till.saved().isEmpty());

        ReceiptCancellation cancel(*till.ordre, till.screen, till.prompter, ReceiptCancelSettings{});
        cancel.actiAbortOrderExecute(); // "Avbryt bong" takes every line back
        till.ordre->CalcTotals();
        QCOMPARE(till.ordre->memOrdre.asMoney("Or_TotalInklMva"), Money());
        // Taking back the lines adds a counter line for each of the three instead of removing
        // them, which makes six lines with a total of zero.
        QCOMPARE(till.ordre->memOrdrelinje.recordCount(), 6);
        try {
            // The lines are already taken back, but 200 is still registered as paid, so a second
            // cancel is refused with a message.
            cancel.actiAbortOrderExecute();
            QFAIL("cancelled");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Du kan ikke avbryte fordi det er registrert betalinger. Registrer "
                                    "betalinger slik at sum betalt blir 0"));
        }

        // The total is now zero, so this round has to bring the payments back to zero and can then
        // complete the sale.
        till.paymentScreen.complete = true;
        till.flow->actiPaymentExecute();
        QVERIFY(till.flow->Completed());
        const db::Rows row = till.saved();
        QCOMPARE(row.size(), 1);
        QCOMPARE(Money::parse(row.value(0, 1).toString(), QLocale::c()), Money());
        QCOMPARE(row.value(0, 2).toInt(), 1);
        // The three lines and their counter lines are all stored, so the saved receipt shows what
        // happened.
        QCOMPARE(connection().query("SELECT 1 FROM ORDRELINJE WHERE OL_OR_ID = ?", {till.orId()}).size(), 6);
        QTRY_VERIFY_WITH_TIMEOUT(till.line.Received().contains("Salgskvittering nr."), HangGuardMs);
        // One pulse for the whole case, so the unfinished payment did not open the drawer.
        QCOMPARE(till.drawerKicks(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aReturnPaysMoneyBack()
    {
        PayFlowTill till(connection(), database_->folder());
        SalesReturns returns(*till.ordre, till.screen, till.prompter, SalesReturnSettings{});
        // Goes through the sales screen fake to the lookup screen, which the next line checks
        // before anything is scanned.
        returns.sBtnReturnClick(true);
        QVERIFY(till.lookupScreen.returnDown);
        // The scan itself sets the keypad to plus one; the pressed button is what turns the line
        // into a return.
        till.scan("7001");
        QVERIFY(returns.HasReturnLines());
        QVERIFY(!returns.HasSaleLines());

        till.flow->actiPaymentExecute();

        const db::Rows row = till.saved();
        QCOMPARE(row.size(), 1);
        // The total is stored with its sign, so one returned coffee gives -159.
        QCOMPARE(Money::parse(row.value(0, 1).toString(), QLocale::c()), Money::fromUnits(-159));
        QCOMPARE(row.value(0, 2).toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(till.line.Received().contains("Kaffe"), HangGuardMs);
        // The drawer opens here too, since money has to be paid out.
        QCOMPARE(till.drawerKicks(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCancelledReceiptIsSavedAndJournalledAlsoWhenItStartsTheNextSale()
    {
        PayFlowTill till(connection(), database_->folder());
        till.scan("7002");
        ReceiptCancelSettings settings;
        // A cancel that goes straight on to the next sale, with no receipt printed, must still
        // save and log the cancelled one.
        settings.AbortOrderStartsNewOrder = true;
        settings.PrintReceiptOnCancelledSale = false;
        ReceiptCancellation cancel(*till.ordre, till.screen, till.prompter, settings);
        // Allows the receipt to be cancelled as a whole. The flag is written to the order row, so
        // the row has to be in edit mode and posted before the cancel reads it.
        till.ordre->memOrdre.edit();
        till.ordre->memOrdre.setValue("Or_CanCancelOrder", true);
        till.ordre->memOrdre.post();

        cancel.actiAbortOrderExecute();

        const db::Rows row = till.saved();
        QCOMPARE(row.size(), 1);
        // Status 1 marks the cancelled receipt, where the completed cash sale has 0.
        QCOMPARE(row.value(0, 0).toInt(), 1);
        QCOMPARE(row.value(0, 2).toInt(), 1);
        // The log must hold exactly one entry for this receipt. The remark with the order number
        // keeps entries of other cases out of the count.
        QCOMPARE(connection()
                     .query("SELECT LO_MERKNADER FROM LOGG WHERE LO_LT_ID = 5 AND LO_MERKNADER = ?",
                            {QStringLiteral("Ordrenummer: %1").arg(till.orId())})
                     .size(),
                 1);
        // The screen's printer flag must be off again after the cancel, or the next sale would
        // start with printing switched off.
        QVERIFY(!till.screen.printerDisabled);
        QCOMPARE(till.screen.closed, 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbSalePaymentFlow)
#include "tst_db_salepaymentflow.moc"
