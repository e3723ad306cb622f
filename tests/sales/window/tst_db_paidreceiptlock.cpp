/*
 * Drives a sales window through payments and cancellations that fail, are refused or are left half
 * done, and checks when a receipt may be changed, left or cancelled and that a retry does not
 * charge the card again. A test queues scripts, each playing the clerk at one opening of the
 * payment screen, triggers the window's actions and compares the open receipt with the database. A
 * blocker makes saves fail while it lives, a simulated terminal counts the charges, and expected
 * messages are queued before the action that shows them. The tests share one database, in which
 * earlier receipts remain.
 */
#include "backoffice/client/ApiWrapper.h"
#include "BaxiTerminalRig.h"
#include "ClerkFakes.h"
#include "documents/PrintJob.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/db/NumberSeries.h"
#include "frame/ProgramFolder.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/GroupSale.h"
#include "sales/LineAmounts.h"
#include "sales/PaidReceiptKeeper.h"
#include "sales/ReceiptLock.h"
#include "sales/SaveFixture.h"
#include "sales/window/SaleFiscalRules.h"
#include "sales/window/TfrmOrdre.h"
#include "sales/window/WidgetTenderWindows.h"
#include "SaleWindowRig.h"
#include "SaveBlocker.h"
#include "ScriptedSalesDialogs.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TenderRows.h"
#include "VoucherWindowTyping.h"

#include <algorithm>
#include <functional>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The reason follows this prefix. Tests that block the save match the beginning only, while the
// voucher test appends the exact reason it expects.
const QString saveFailed =
    QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: ");

// What the clerk does on the payment screen at one opening.
using PaymentScript = std::function<void(TfrmBetaling& rules)>;

// Finds the offered payment item by tender number, puts the amount in as text the way a clerk
// types it, with a decimal comma and a minus for money paid back, and clicks by the item's id,
// which is a different key from the tender number. If no item matches, QFAIL marks the test failed
// but returns from this helper only.
void pressTender(TfrmBetaling& rules, qint64 tender, const QString& amount)
{
    for (const TPaymentItem& item : rules.items())
        if (item.row.Bf_Id == tender) {
            rules.edCurrentAmount = amount;
            rules.runShown([&] { rules.TenderButtonClick(item.id); });
            return;
        }
    QFAIL("the tender is not offered");
}

// Asks the payment rules to finish the sale. Scripts that leave this out go back to a receipt that
// is still open, with whatever payments were registered.
void completeSale(TfrmBetaling& rules)
{
    rules.runShown([&] { rules.PaymentComplete(); });
}

// The payment screen's window running the script of its opening; closed with "Tilbake" unless it completed.
struct LockPaymentView final : IBetalingView
{
    TfrmBetaling& rules;
    PaymentScript script;
    // Empty until Close is called, which ShowModal reads as leaving without completing: it then
    // returns false.
    std::optional<bool> closedWith;
    LockPaymentView(TfrmBetaling& r, PaymentScript s)
        : rules(r)
        , script(std::move(s))
    {}
    // Runs the script to its end in place of an event loop, so when this returns the payments have
    // been entered and any Close from the rules has been recorded.
    bool ShowModal() override
    {
        script(rules);
        return closedWith.value_or(false);
    }
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

// The BAXI terminal of the ini's gateway, approving every purchase or declining them.
struct LockBaxiTerminal : BaxiTerminalRig
{
    // Approval is the rig's own behaviour and needs no set-up; declining replaces the reaction to
    // a Purchase before the terminal is used.
    explicit LockBaxiTerminal(bool approve = true)
    {
        if (!approve)
            sim.on(QStringLiteral("Purchase"),
                   baxiPrintedReaction(QStringLiteral("NETS KVITTERING\n"), QStringLiteral("2")));
    }
};

// A Swedish till: receipts are numbered in separate series, the control unit behind the stand-in back
// office gives each saved receipt its code.
struct SeparateSeriesRules
{
    BackOfficePeer peer;
    std::unique_ptr<TapiWrapper> backOffice;
    ScriptedPrompter unitPrompter;
    std::unique_ptr<SaleFiscalRules> fiscal;

    // Must succeed before fiscal is used, which is null until then. The order matters: the peer is
    // started before its address goes into the settings, and the rules are built only once the
    // back office reports itself available.
    bool start()
    {
        if (!peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")))
            return false;
        TapiWrapperSettings api;
        api.BaseUrl = peer.baseUrl();
        api.DepartmentNumber = QStringLiteral("12");
        api.TillNumber = QStringLiteral("3");
        api.ApiPassword = QStringLiteral("hemmelig");
        backOffice = std::make_unique<TapiWrapper>(api);
        if (!QTest::qWaitFor([this] { return backOffice->Available(); }, HangGuardMs))
            return false;
        CertificationSettings sweden;
        sweden.IN_KASSENR = QStringLiteral("3");
        sweden.IN_AVDNR = QStringLiteral("12");
        sweden.IN_ORGNR = QStringLiteral("556677-8899");
        sweden.IN_LA_ID = QStringLiteral("SE");
        sweden.IN_VU_ID = QStringLiteral("SEK");
        sweden.IN_NAVN = QStringLiteral("Butikken");
        fiscal = std::make_unique<SaleFiscalRules>(sweden, backOffice.get(), nullptr, unitPrompter);
        return true;
    }
    // Takes things down in the reverse order of start: fiscal was given a raw pointer to
    // backOffice, and backOffice talks to the peer. The one-series test row does not call start,
    // and then the first two steps meet empty pointers.
    ~SeparateSeriesRules()
    {
        fiscal.reset();
        backOffice.reset();
        peer.stop();
    }
};

// A till of department 12, till 3, where Kari sells on one screen that serves receipt after receipt; each
// opening of the payment screen runs the next script.
struct LockTill
{
    db::Connection& connection;
    IniDocument ini;
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    // Stands still unless a test moves it, so receipts from different tills can carry the same
    // finishing time.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    QStringList printed;
    QStringList textLog;
    QList<PaymentScript> openings;
    // Counts openings and at the same time picks the next script, so it also goes up when no
    // script was left; tests read it to prove that a retry opened no payment screen.
    int opened = 0;
    std::unique_ptr<WidgetTenderWindows> tenderWindows;
    // Turns null if the window is deleted by someone else, so the control sweep can notice it and
    // the destructor does not delete it twice.
    QPointer<TfrmOrdre> window;

    // The screen asks through other instead of the scripted prompter when one is given.
    LockTill(db::Connection& c, const QString& folder, CardTerminals terminals = {},
             SaleFiscalRules* fiscal = nullptr, Prompter* other = nullptr,
             const QByteArray& iniText = "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n",
             const std::function<void(SalesScreenParts&)>& adjust = {})
        : connection(c)
        , ini(IniDocument::fromBytes(iniText))
    {
        Prompter& asking = other ? *other : prompter;
        ProgramFolder::setPath(folder);
        switchOnTerminalOf(ini, terminals);
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
        // Filled by position, so the order here has to follow the members of SalesScreenParts. The
        // callbacks capture this, which ties them to this LockTill's address and lifetime.
        SalesScreenParts parts{connection,
                               ini,
                               asking,
                               dialogs,
                               login,
                               clock,
                               journal,
                               tillSaleSettings(ini),
                               saveSettings(folder),
                               tillShopTexts(),
                               {},
                               PaymentSettings::read(ini),
                               PaymentFlowSettings::read(ini),
                               [this](TfrmBetaling& rules) -> std::unique_ptr<IBetalingView> {
                                   // With one script queued, the first opening takes index 0; at
                                   // the second, opened is 1, no longer below the size, and the
                                   // empty script is replaced by one that fails the test.
                                   PaymentScript script =
                                       opened < openings.size() ? openings.at(opened) : PaymentScript();
                                   ++opened;
                                   if (!script)
                                       script = [](TfrmBetaling&) { QFAIL("the payment screen opened"); };
                                   return std::make_unique<LockPaymentView>(rules, script);
                               },
                               [this](const PrintJob& job) { printed.append(job.lines().join('\n')); },
                               {},
                               {},
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               terminals,
                               {},
                               nullptr,
                               fiscal};
        parts.links.textLog = [this](const QString& line) { textLog.append(line); };
        tenderWindows =
            std::make_unique<WidgetTenderWindows>(connection, ini, asking, clock, nullptr, nullptr,
                                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        parts.tenderWindows = tenderWindows->windows();
        // Runs last, after links and tenderWindows are set, so a test can override what the
        // fixture chose; once parts is moved into the screen it is too late.
        if (adjust)
            adjust(parts);
        // The window takes over the screen made here. It is shown at once, but the tests still
        // call open() before they sell.
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        window->show();
    }
    // The screen was given the prompter, dialogs, clock and other members, so the window is
    // deleted before those are destroyed.
    ~LockTill() { delete window.data(); }

    SalesScreen& screen() { return window->screen(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    void type(const QString& code) { enterProductCode(*window, code); }
    db::MemTable& head() { return screen().ordre().memOrdre; }
    // The number of the receipt now on the screen. A successful save moves on to a new receipt, so
    // tests keep this value before the save they want to look up.
    qint64 orId() { return head().asInteger(QStringLiteral("Or_Id")); }
    int lineCount() { return screen().ordre().memOrdrelinje.recordCount(); }
    int paymentCount() { return screen().ordre().tables.memBetalingTransaksjon.recordCount(); }
};

// The receipt's saved rows: how many times it was saved, its payments, the sum of its lines.
struct SavedReceipt
{
    int rows = 0;
    // Stays -1 when no row was found, so it cannot be mistaken for 0, a paid sale, or 1, a
    // cancelled one.
    int status = -1;
    QList<std::pair<qint64, Money>> payments;
    Money lineTotal;

    static SavedReceipt of(db::Connection& c, qint64 orId)
    {
        SavedReceipt saved;
        const db::Rows head = c.query("SELECT OR_STATUS FROM ORDRE WHERE OR_ID = ?", {orId});
        saved.rows = head.size();
        if (saved.rows > 0)
            saved.status = head.value(0, "OR_STATUS").toInt();
        const db::Rows paid =
            c.query("SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = ? ORDER BY BT_ID", {orId});
        for (int row = 0; row < paid.size(); ++row)
            saved.payments.append(
                {paid.value(row, "BT_BF_ID").toLongLong(), Money::fromSqlValue(paid.value(row, "BT_BELOP"))});
        const db::Rows lines =
            c.query("SELECT OL_ANTALL, OL_SALGSPRIS FROM ORDRELINJE WHERE OL_OR_ID = ?", {orId});
        // Built from quantity and price alone; a line's discount is not part of this sum, which is
        // why the discounted sale is checked through savedTotal instead.
        for (int row = 0; row < lines.size(); ++row)
            saved.lineTotal +=
                LineAmounts::LinjeSumEksRabatt(Quantity::fromSqlValue(lines.value(row, "OL_ANTALL")),
                                               Money::fromSqlValue(lines.value(row, "OL_SALGSPRIS")));
        return saved;
    }
};

// Takes every message and declines every question, each kept for the test to judge.
struct SweepPrompter final : Prompter
{
    QStringList messages;
    QStringList questions;
    bool showMessage(const QString& text, TMsgDlgType) override
    {
        messages.append(text);
        return true;
    }
    // Answering no means that a control which asks before it acts should go no further; the sweep
    // then reports the question itself as a failure.
    bool confirm(const QString&, const QString& text, TModalResult, TMsgDlgType, bool*) override
    {
        questions.append(text);
        return false;
    }
};

// What the receipt holds: its head, its lines and its payments.
QString receiptDump(SalesScreen& screen)
{
    // Used as a snapshot: two equal dumps mean that the text of head, lines and payments has not
    // changed between them.
    Ordre& ordre = screen.ordre();
    return ordre.memOrdre.textDump() + ordre.memOrdrelinje.textDump() +
           ordre.tables.memBetalingTransaksjon.textDump();
}

// The sales screen with its functions on: every button of its panels stands for a function the shop uses.
const QByteArray everyFunctionOn =
    "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\nSelectCustomerEnabled=1\r\nEnableDiscountCard="
    "1\r\n"
    "EnableDefaultPaymentMethod=1\r\nAskForAdditionalOrderInfo=1\r\nEnableNewCostPrice=1\r\nEnableSubtotal="
    "1\r\n"
    "EnableDiscountButtons=1\r\nEnableShowOrder=2\r\nEnableLoadLumoraOrder=1\r\n[Niu]\r\nEnabled=1\r\n";

// The sum of the receipt's saved lines after their discounts.
Money savedTotal(db::Connection& c, qint64 orId)
{
    return Money::fromSqlValue(
        c.query("SELECT SumInklMva FROM VORDRESUM WHERE vOs_Or_Id = ?", {orId}).value(0, "SumInklMva"));
}

// Sales saved as paid that carry no payment.
qint64 paidSalesWithoutPayments(db::Connection& c)
{
    // Counts over the whole database, so it also catches a sale left behind by an earlier test.
    // Status 0 leaves out the cancelled receipts, which may lack payments.
    return c
        .query("SELECT COUNT(*) FROM ORDRE o WHERE o.OR_STATUS = 0 AND NOT EXISTS (SELECT 1 FROM BETALING b "
               "WHERE b.BT_OR_ID = o.OR_ID)")
        .value(0, 0)
        .toLongLong();
}

} // namespace

// The tests declare the terminal, the fiscal rules and a prompter of their own before the
// LockTill, since it borrows them and locals are destroyed in reverse order.
class TestDbPaidReceiptLock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& c() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        c().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                 "('7001', 'Kaffe', 100, 100, 15), ('7002', 'Te', 50, 50, 15), "
                 "('7003', 'Kakao', 200, 200, 25), ('7004', 'Genser', 199, 199, 25)");
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
        // Tenders 2, 3 and 4 are switched on for these tests; tender 1, which the scripts use for
        // cash, is offered without it.
        activateTender(c(), 2, QStringLiteral("BANKKORT"));
        activateTender(c(), 4, QStringLiteral("GAVEKORT"));
        activateTender(c(), 3, QStringLiteral("TILGODELAPP"));
    }
    void cleanupTestCase() { database_.reset(); }

    void aCardSaleWhoseSaveFailedIsLockedUntilItsRetrySavesIt()
    {
        LockBaxiTerminal terminal;
        QVERIFY(terminal.open());
        LockTill till(c(), database_->folder(), terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.openings.append([](TfrmBetaling& rules) {
            pressTender(rules, 2, QStringLiteral("100"));
            completeSale(rules);
        });
        // Placed after the window has opened and the item is on the receipt, so that the payment
        // goes through and the save alone fails.
        SaveBlocker blocked(c());
        till.prompter.expectMessageStartingWith(saveFailed);
        till.action("actiPayment")->trigger();
        const qint64 paid = till.orId();
        // The card is charged and the payment stands on the screen, but nothing is stored: this is
        // the state the lock protects.
        QCOMPARE(SavedReceipt::of(c(), paid).rows, 0);
        // The failed save left its text-log lines and the payment screen's totals beside the receipt's.
        QVERIFY(std::any_of(till.textLog.cbegin(), till.textLog.cend(), [paid](const QString& line) {
            return line.startsWith(QStringLiteral("Ordre %1 ble ikke lagret: ").arg(paid));
        }));
        QVERIFY(QFile::exists(QDir(saveSettings(database_->folder()).recoveryFolder)
                                  .filePath(QStringLiteral("%1_memBetaling.txt").arg(paid))));

        const QString locked = ReceiptLock::PaidAndUnsavedText();
        // One message for each of the four attempts below: new receipt, log off, typed code and
        // PLU.
        till.prompter.expectMessage(locked).expectMessage(locked).expectMessage(locked).expectMessage(locked);
        till.action("actiNewOrder")->trigger();
        till.action("actiLogoff")->trigger();
        till.type(QStringLiteral("7002"));
        till.screen().FindPluItem(QStringLiteral("7002"), false);
        QCOMPARE(till.orId(), paid);
        QCOMPARE(till.lineCount(), 1);
        QCOMPARE(till.paymentCount(), 1);

        blocked.lift();
        // With the payment already complete, the payment action retries the save alone. The single
        // queued script is used up, so a second opening would fail the test.
        till.action("actiPayment")->trigger();
        QCOMPARE(till.opened, 1); // the card is not charged again
        const SavedReceipt saved = SavedReceipt::of(c(), paid);
        QCOMPARE(saved.rows, 1);
        QCOMPARE(saved.status, 0);
        QCOMPARE(saved.payments, (QList<std::pair<qint64, Money>>{{2, Money::fromUnits(100)}}));
        QCOMPARE(saved.lineTotal, Money::fromUnits(100));
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("Purchase")).size(), 1);

        // The next receipt is paid on its own payment screen.
        QVERIFY(till.orId() != paid);
        till.type(QStringLiteral("7002"));
        till.openings.append([](TfrmBetaling& rules) {
            pressTender(rules, 1, QStringLiteral("50"));
            completeSale(rules);
        });
        const qint64 next = till.orId();
        till.action("actiPayment")->trigger();
        QCOMPARE(till.opened, 2);
        QCOMPARE(SavedReceipt::of(c(), next).payments,
                 (QList<std::pair<qint64, Money>>{{1, Money::fromUnits(50)}}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void noControlOfTheWindowChangesAPaidReceiptWaitingForItsSave()
    {
        // Sales from 150 to 99999 get 10 percent off: 199 minus 19.90 is 179.10, written below as
        // 17910 with two decimals.
        c().exec("INSERT INTO RABATTREGEL (RR_ID, RR_FRABELOP, RR_TILBELOP, RR_RABATT, RR_AKTIV) VALUES "
                 "(1, 150, 99999, 10, 1)");
        // The rule would discount later tests too, for instance their total of 300, so it is
        // removed also when a check fails and returns early.
        const auto levelsGo = qScopeGuard([this] { c().exec("DELETE FROM RABATTREGEL"); });
        LockBaxiTerminal terminal;
        QVERIFY(terminal.open());
        SweepPrompter asked;
        LockTill till(c(), database_->folder(), terminal.terminals, nullptr, &asked, everyFunctionOn,
                      [](SalesScreenParts& parts) {
                          parts.facts.copyPrintVisible = true;
                          parts.facts.secondReceiptPrinter = true;
                          parts.facts.multipleVatRates = true;
                          parts.printCopy = [] {};
                      });
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7004"));
        QCOMPARE(till.head().asMoney(QStringLiteral("Or_TotalInklMva")), Money::fromDecimal(17910, 2));
        till.openings.append([](TfrmBetaling& rules) {
            pressTender(rules, 2, QStringLiteral("179,10"));
            completeSale(rules);
        });
        // Held in an optional so that the test can end the block at a chosen point with reset()
        // while the rest of the scope goes on.
        std::optional<SaveBlocker> blocked(std::in_place, c());
        till.action("actiPayment")->trigger();
        QCOMPARE(asked.messages.size(), 1);
        QVERIFY(asked.messages.first().startsWith(saveFailed));
        asked.messages.clear();
        const qint64 paid = till.orId();
        // Taken after the failed save, since the paid receipt as it then stands is what must not
        // change.
        const QString before = receiptDump(till.screen());

        // A window that opened is closed again and named.
        QStringList opened;
        // A modal window runs its own event loop inside the press, so the press would not return.
        // The timer fires in that loop too, closes the window and lets the sweep go on.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            }
        });
        closer.start(50);
        const QString locked = ReceiptLock::PaidAndUnsavedText();
        // Judges one press: the window still exists, the receipt reads as before, any message is
        // the lock text, and no question or window came up. A failed QVERIFY leaves just this
        // lambda, so the sweep continues. The messages are cleared for the next control.
        const auto judge = [&](const QString& control) {
            QVERIFY2(till.window, qPrintable(control));
            QVERIFY2(receiptDump(till.screen()) == before, qPrintable(control));
            for (const QString& message : std::as_const(asked.messages))
                QVERIFY2(message == locked, qPrintable(control + ": " + message));
            QVERIFY2(asked.questions.isEmpty(), qPrintable(control + ": " + asked.questions.join('|')));
            QVERIFY2(opened.isEmpty(), qPrintable(control + ": " + opened.join('|')));
            asked.messages.clear();
        };
        // The presses that are the save itself come last.
        const auto saves = [](const QAction* action) {
            return action && (action->objectName() == QLatin1String("actiPayment") ||
                              action->objectName().startsWith(QLatin1String("actiDirectPayment")));
        };
        int pressed = 0;
        for (QAction* action : till.window->findChildren<QAction*>()) {
            if (saves(action))
                continue;
            action->trigger();
            judge(action->objectName());
            ++pressed;
        }
        for (QAbstractButton* button : till.window->findChildren<QAbstractButton*>()) {
            // A tool button may stand for a payment action through its default action, so the
            // exclusion has to look there as well.
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && saves(tool->defaultAction()))
                continue;
            if (!till.window || !button->isEnabled())
                continue;
            button->click();
            judge(button->objectName());
            ++pressed;
        }
        for (QAbstractItemView* grid : till.window->findChildren<QAbstractItemView*>()) {
            if (!grid->model() || grid->model()->rowCount() == 0)
                continue;
            const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            judge(grid->objectName());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
            judge(grid->objectName());
            ++pressed;
        }
        // Guards against a sweep that found hardly any controls and so passed without testing
        // anything.
        QVERIFY(pressed > 40);
        closer.stop();

        blocked.reset();
        till.action("actiPayment")->trigger();
        QCOMPARE(asked.messages, QStringList());
        QCOMPARE(till.opened, 1);
        QCOMPARE(SavedReceipt::of(c(), paid).payments,
                 (QList<std::pair<qint64, Money>>{{2, Money::fromDecimal(17910, 2)}}));
        QCOMPARE(savedTotal(c(), paid), Money::fromDecimal(17910, 2));
    }

    void everyWayOutOfAnUnsavedPaidReceiptIsRefused_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Ny kunde", "Logg av", "Avbryt salg", "Slett linje", "Endre antall",
                                "Ny pris", "Velg kunde", "skanne", "skanner", "PLU", "varegruppe", "KJØP"})
            QTest::newRow(way) << QString::fromUtf8(way);
    }
    void everyWayOutOfAnUnsavedPaidReceiptIsRefused()
    {
        QFETCH(QString, way);
        LockBaxiTerminal terminal;
        QVERIFY(terminal.open());
        LockTill till(c(), database_->folder(), terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.openings.append([](TfrmBetaling& rules) {
            pressTender(rules, 2, QStringLiteral("100"));
            completeSale(rules);
        });
        std::optional<SaveBlocker> blocked(std::in_place, c());
        till.prompter.expectMessageStartingWith(saveFailed);
        till.action("actiPayment")->trigger();
        const qint64 paid = till.orId();

        // Ways that are a plain action of the window. The other five get a null action and are
        // told apart by name below.
        const QHash<QString, const char*> actions{
            {"Ny kunde", "actiNewOrder"},        {"Logg av", "actiLogoff"},
            {"Avbryt salg", "actiAbortOrder"},   {"Slett linje", "actiDeleteItem"},
            {"Endre antall", "actiChangeQty"},   {"Ny pris", "actiNewPrice"},
            {"Velg kunde", "actiSelectCustomer"}};
        QAction* action = actions.contains(way) ? till.action(actions.value(way)) : nullptr;
        // A button that is off for a paid receipt refuses without a word.
        if (!action || action->isEnabled())
            till.prompter.expectMessage(ReceiptLock::PaidAndUnsavedText());
        if (action) {
            action->trigger();
        } else if (way == QLatin1String("skanne")) {
            till.type(QStringLiteral("7003"));
        } else if (way == QLatin1String("skanner")) {
            till.window->codeScanned(QStringLiteral("7003"));
        } else if (way == QLatin1String("PLU")) {
            till.screen().FindPluItem(QStringLiteral("7003"), false);
        } else if (way == QLatin1String("varegruppe")) {
            GroupItem button;
            button.Caption = QStringLiteral("Kakao");
            button.Vg_Va_ID = QStringLiteral("7003");
            button.BrukVarePrisen = true;
            till.screen().SellGroupItem(button, QString());
        } else {
            // The remaining way is KJØP: the scripted dialogs are set up with 7003 before the
            // search action runs.
            till.dialogs.bought = QStringLiteral("7003");
            till.action("actiVareSok")->trigger();
        }
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(till.orId(), paid);
        QCOMPARE(till.lineCount(), 1);
        // Checked beside the count, so that a line kept as a record but marked deleted fails too.
        QCOMPARE(till.screen().ordre().memOrdrelinje.asBoolean(QStringLiteral("Ol_Deleted")), false);

        blocked.reset();
        till.action("actiPayment")->trigger();
        const SavedReceipt saved = SavedReceipt::of(c(), paid);
        QCOMPARE(saved.rows, 1);
        QCOMPARE(saved.payments, (QList<std::pair<qint64, Money>>{{2, Money::fromUnits(100)}}));
        QCOMPARE(saved.lineTotal, Money::fromUnits(100));
        QCOMPARE(paidSalesWithoutPayments(c()), qint64(0));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aPaidReceiptLeftByItsWindowComesBackLockedAndIsSavedOnce()
    {
        const QString folder = saveSettings(database_->folder()).recoveryFolder;
        const QString locked = ReceiptLock::PaidAndUnsavedText();
        LockBaxiTerminal terminal;
        QVERIFY(terminal.open());
        // Declared outside the first till's scope, so saving stays blocked while that till closes
        // and the second one opens.
        std::optional<SaveBlocker> blocked;
        qint64 paid = 0;
        {
            LockTill till(c(), database_->folder(), terminal.terminals);
            QVERIFY(till.window->open());
            till.type(QStringLiteral("7001"));
            till.openings.append([](TfrmBetaling& rules) {
                pressTender(rules, 2, QStringLiteral("100"));
                completeSale(rules);
            });
            blocked.emplace(c());
            till.prompter.expectMessageStartingWith(saveFailed);
            till.action("actiPayment")->trigger();
            paid = till.orId();
            // Kept as the save failed: a program that ends now, however it ends, loses nothing.
            QCOMPARE(PaidReceiptKeeper(folder).Waiting(), QList<qint64>{paid});

            // Unlike a receipt with a partial payment, this one does not hold the window open:
            // closing is allowed, because the receipt has already been kept.
            till.prompter.expectMessage(
                QStringLiteral("Bong %1 er betalt, men ikke lagret. Den er tatt vare på "
                               "og kommer opp igjen ved neste salg, så den kan lagres da.")
                    .arg(paid));
            QVERIFY(till.window->close());
            QCOMPARE(till.prompter.problems(), QString());
        }

        // Uses the same terminal, so the count of purchases below covers both tills.
        LockTill again(c(), database_->folder(), terminal.terminals);
        // Queued before open(), because it is open() that picks up the waiting receipt and tells
        // the clerk.
        again.prompter.expectMessage(
            QStringLiteral("Bong %1 ble betalt, men er ikke lagret. %2").arg(paid).arg(locked));
        QVERIFY(again.window->open());
        QCOMPARE(again.orId(), paid);
        QCOMPARE(again.lineCount(), 1);
        QCOMPARE(again.paymentCount(), 1);
        again.prompter.expectMessage(locked);
        again.type(QStringLiteral("7002"));
        QCOMPARE(again.lineCount(), 1);

        blocked.reset();
        again.action("actiPayment")->trigger();
        QCOMPARE(again.opened, 0); // the card is not charged again
        const SavedReceipt saved = SavedReceipt::of(c(), paid);
        QCOMPARE(saved.rows, 1);
        QCOMPARE(saved.payments, (QList<std::pair<qint64, Money>>{{2, Money::fromUnits(100)}}));
        QCOMPARE(saved.lineTotal, Money::fromUnits(100));
        QCOMPARE(terminal.sim.callsOf(QStringLiteral("Purchase")).size(), 1);
        // A fresh keeper looks in the folder again, so this shows that the saved receipt no longer
        // waits there and will not come up at the next sale.
        QVERIFY(PaidReceiptKeeper(folder).Waiting().isEmpty());
        QVERIFY(again.orId() != paid);
        QCOMPARE(again.prompter.problems(), QString());
    }

    void aKeptReceiptThatCannotBeReadIsToldAndStays()
    {
        const QString folder = saveSettings(database_->folder()).recoveryFolder;
        // fileOf gives the name a kept receipt 999999 would have, so the till takes the text
        // written here for a receipt waiting to be saved.
        const QString broken = PaidReceiptKeeper(folder).fileOf(999999);
        QVERIFY(QDir().mkpath(folder));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a receipt");
        file.close();
        // Where the till moves a file it cannot read; the guard below removes it afterwards,
        // because the recovery folder is shared with the other tests.
        const QString aside = broken + QStringLiteral(".feil");
        const auto removeBroken = qScopeGuard([&aside] { QFile::remove(aside); });

        LockTill till(c(), database_->folder());
        till.prompter.expectMessage(
            QStringLiteral("Den betalte bongen 999999 kan ikke leses. Filen %1 er tatt "
                           "vare på; kontakt kundeservice.")
                .arg(QDir::toNativeSeparators(aside)));
        // Opening must still succeed: one unreadable file gives a message and an empty new
        // receipt, not a till that cannot sell.
        QVERIFY(till.window->open());
        QVERIFY(till.orId() != 999999);
        QCOMPARE(till.lineCount(), 0);
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArrayLiteral("not a receipt"));
        // Told once: the next sale starts without the message.
        till.action("actiNewOrder")->trigger();
        QCOMPARE(till.prompter.problems(), QString());
    }

    // For the gift card the typed number equals the row's id and no confirmation is given; for the
    // credit note the row's id is 46, while 12346 is given as both number and confirmation.
    void aVoucherRedeemedMeanwhileReopensThePaymentScreenWithoutIt_data()
    {
        QTest::addColumn<qint64>("tender");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("gift card") << qint64(4) << "GAVEKORT"
                                   << "0001231000777"
                                   << "0001231000777"
                                   << "";
        QTest::newRow("credit note") << qint64(3) << "TILGODELAPP"
                                     << "46"
                                     << "12346"
                                     << "12346";
    }
    void aVoucherRedeemedMeanwhileReopensThePaymentScreenWithoutIt()
    {
        QFETCH(qint64, tender);
        QFETCH(QString, table);
        QFETCH(QString, id);
        QFETCH(QString, number);
        QFETCH(QString, confirmation);
        // Column prefix of the chosen table, GA or TG. Table and column names cannot be bound as
        // parameters, so they go in through arg while the id is bound.
        const QString p = tender == 4 ? "GA" : "TG";
        c().exec(QString("INSERT INTO %1 (%2_ID, %2_AVDNR, %2_KASSENR, %2_AN_ID, %2_BELOP) VALUES (?, '12', "
                         "'3', '7', 100)")
                     .arg(table, p),
                 {id});
        LockTill till(c(), database_->folder());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.type(QStringLiteral("7003"));
        QCOMPARE(till.head().asMoney(QStringLiteral("Or_TotalInklMva")), Money::fromUnits(300));
        till.openings.append([&](TfrmBetaling& rules) {
            // Arranged before the tender is pressed, because the voucher window comes up during
            // that press and needs its input ready.
            typeIntoVoucherWindow(number, confirmation);
            pressTender(rules, tender, QStringLiteral("100"));
            pressTender(rules, 1, QStringLiteral("200"));
            // Another till takes the voucher while this sale completes.
            c().exec(QString("UPDATE %1 SET %2_BT_ID = 424242 WHERE %2_ID = ?").arg(table, p), {id});
            // The payments add up to 300, but the voucher row now belongs to another payment, so
            // the save is refused and the payment screen opens again.
            completeSale(rules);
        });
        int paymentsOffered = -1;
        Money rest;
        // The voucher's 100 is taken off and the cash 200 stays, so one payment is left and 300
        // less 200, that is 100, remains to be collected.
        till.openings.append([&paymentsOffered, &rest, &till](TfrmBetaling& rules) {
            paymentsOffered = till.paymentCount();
            rest = rules.RemainingCollect();
            pressTender(rules, 1, QStringLiteral("100"));
            completeSale(rules);
        });
        till.prompter.expectMessage(
            saveFailed + QStringLiteral("Du kan ikke benytte samme gavekort/tilgodelapp flere ganger"));
        const qint64 paid = till.orId();
        till.action("actiPayment")->trigger();

        // Two openings from one trigger: the payment screen comes up again by itself after the
        // refusal.
        QCOMPARE(till.opened, 2);
        QCOMPARE(paymentsOffered, 1);
        QCOMPARE(rest, Money::fromUnits(100));
        const SavedReceipt saved = SavedReceipt::of(c(), paid);
        QCOMPARE(saved.rows, 1);
        QCOMPARE(saved.payments,
                 (QList<std::pair<qint64, Money>>{{1, Money::fromUnits(200)}, {1, Money::fromUnits(100)}}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aDeclinedCardLeavesANumberThatNyKundeSavesAsCancelled()
    {
        SeparateSeriesRules sweden;
        QVERIFY(sweden.start());
        LockBaxiTerminal terminal(false);
        QVERIFY(terminal.open());
        LockTill till(c(), database_->folder(), terminal.terminals, sweden.fiscal.get());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        const qint64 draft = till.orId();
        // The declined card registers no payment and the script does not complete, so the receipt
        // stays open after this opening.
        till.openings.append([](TfrmBetaling& rules) { pressTender(rules, 2, QStringLiteral("100")); });
        till.prompter.expectMessage(QStringLiteral("Betaling med betalingsterminal ble ikke utført"));
        till.action("actiPayment")->trigger();
        // With separate series the receipt goes from its draft number to a new one when it is
        // taken to payment. The decline does not give that number back, so it has to be accounted
        // for below.
        const qint64 numbered = till.orId();
        QVERIFY(numbered != draft);
        QCOMPARE(till.paymentCount(), 0);

        till.action("actiNewOrder")->trigger();
        // The used number is stored as a cancelled receipt, status 1, without payments, so it does
        // not go missing from the series.
        const SavedReceipt saved = SavedReceipt::of(c(), numbered);
        QCOMPARE(saved.rows, 1);
        QCOMPARE(saved.status, 1);
        QVERIFY(saved.payments.isEmpty());
        QVERIFY(till.orId() != numbered);
        QCOMPARE(till.lineCount(), 0);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aRegisteredCardPaymentKeepsTheReceiptFromNyKunde()
    {
        LockBaxiTerminal terminal;
        QVERIFY(terminal.open());
        LockTill till(c(), database_->folder(), terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // Pays 40 of 100 and leaves without completing, so the receipt goes back to the sales
        // window with a charged card on it.
        till.openings.append([](TfrmBetaling& rules) { pressTender(rules, 2, QStringLiteral("40")); });
        till.action("actiPayment")->trigger();
        const qint64 orId = till.orId();
        QCOMPARE(till.paymentCount(), 1);

        const QString refused = QStringLiteral("Du kan ikke avbryte fordi det er registrert betalinger");
        // One refusal for the new receipt and one for closing the window.
        till.prompter.expectMessage(refused).expectMessage(refused);
        till.action("actiNewOrder")->trigger();
        QVERIFY(!till.window->close());
        QCOMPARE(till.orId(), orId);
        QCOMPARE(till.lineCount(), 1);
        QCOMPARE(till.paymentCount(), 1);
        QCOMPARE(SavedReceipt::of(c(), orId).rows, 0);

        // The clerk completes the sale.
        till.openings.append([](TfrmBetaling& rules) {
            // 40 on the card and 60 here make up the 100, stored as two payments in that order.
            pressTender(rules, 1, QStringLiteral("60"));
            completeSale(rules);
        });
        till.action("actiPayment")->trigger();
        QCOMPARE(SavedReceipt::of(c(), orId).payments,
                 (QList<std::pair<qint64, Money>>{{2, Money::fromUnits(40)}, {1, Money::fromUnits(60)}}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void paymentsBalancedToZeroLetAvbrytSalgCancelTheReceipt()
    {
        LockBaxiTerminal terminal;
        QVERIFY(terminal.open());
        LockTill till(c(), database_->folder(), terminal.terminals);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.openings.append([](TfrmBetaling& rules) { pressTender(rules, 2, QStringLiteral("40")); });
        till.action("actiPayment")->trigger();
        const qint64 orId = till.orId();

        // Every line taken back, the card's share paid back in cash, the payment screen left.
        till.dialogs.avbrytBong = true;
        // The first abort takes the lines back but does not end the receipt, because 40 is still
        // registered on it.
        till.action("actiAbortOrder")->trigger();
        QCOMPARE(till.head().asMoney(QStringLiteral("Or_TotalInklMva")), Money());
        // The total is now 0, so paying back 40 brings the sum of payments to 40 minus 40.
        till.openings.append([](TfrmBetaling& rules) { pressTender(rules, 1, QStringLiteral("-40")); });
        till.action("actiPayment")->trigger();
        QCOMPARE(till.screen().ordre().PaymentTotal(), Money());
        QCOMPARE(SavedReceipt::of(c(), orId).rows, 0);

        // With the payments at zero the same action now saves the receipt as cancelled, and both
        // payments are stored with it.
        till.action("actiAbortOrder")->trigger();
        const SavedReceipt saved = SavedReceipt::of(c(), orId);
        QCOMPARE(saved.rows, 1);
        QCOMPARE(saved.status, 1);
        QCOMPARE(saved.payments,
                 (QList<std::pair<qint64, Money>>{{2, Money::fromUnits(40)}, {1, Money::fromUnits(-40)}}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCancelWhoseSaveFailedLeavesASaleThatIsPaidAsASale_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::newRow("one series") << false;
        QTest::newRow("separate series") << true;
    }
    void aCancelWhoseSaveFailedLeavesASaleThatIsPaidAsASale()
    {
        QFETCH(bool, separate);
        // Declared for both rows because it must outlive the till; without start its fiscal stays
        // null.
        SeparateSeriesRules sweden;
        if (separate)
            QVERIFY(sweden.start());
        LockTill till(c(), database_->folder(), {}, separate ? sweden.fiscal.get() : nullptr);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        const qint64 before = till.orId();
        {
            SaveBlocker blocked(c());
            till.prompter.expectMessageStartingWith(saveFailed);
            till.action("actiAbortOrder")->trigger();
        }
        QVERIFY(till.window);
        // The failed cancel must be undone: with status 1 left on the head, the payment below
        // would be stored on a cancelled receipt.
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Status")), qint64(0));
        QCOMPARE(till.orId(), before);

        till.openings.append([](TfrmBetaling& rules) {
            pressTender(rules, 1, QStringLiteral("100"));
            completeSale(rules);
        });
        till.action("actiPayment")->trigger();
        QCOMPARE(till.opened, 1);
        // With separate series the sale gets a new number when it is paid, so the receipt is found
        // as the newest one with a payment. OR_ID settles the order when finishing times are
        // equal, as they can be under the standing clock.
        const db::Rows saved =
            c().query("SELECT OR_ID, OR_STATUS FROM ORDRE WHERE OR_ID IN (SELECT BT_OR_ID FROM "
                      "BETALING) ORDER BY OR_TIDSPUNKTFERDIG DESC, OR_ID DESC");
        QVERIFY(!saved.isEmpty());
        const qint64 orId = saved.value(0, "OR_ID").toLongLong();
        QCOMPARE(saved.value(0, "OR_STATUS").toInt(), 0);
        // GetID hands out the next number, so the one given to this sale is one below it. With one
        // series the receipt keeps the number it had before the failed cancel.
        if (separate) {
            // The last number the sales series gave.
            QCOMPARE(orId, db::NumberSeries(c()).GetID(QStringLiteral("OR_ID")) - 1);
        } else {
            QCOMPARE(orId, before);
        }
        QCOMPARE(SavedReceipt::of(c(), orId).payments,
                 (QList<std::pair<qint64, Money>>{{1, Money::fromUnits(100)}}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCancelledWebOrderSaleQueuesItsOrderForDeletion()
    {
        LockTill till(c(), database_->folder());
        QVERIFY(till.window->open());
        till.screen().SetLumoraInternetOrderPaymentMode(true);
        till.type(QStringLiteral("7001"));
        // Links the sale to web order 5501 by writing the head directly; the change is made
        // between edit() and post().
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Lumora_Or_Id"), 5501);
        till.head().post();
        // No payment is registered, so the abort can cancel straight away, and the id of the
        // linked order must then be in the deletion table.
        till.action("actiAbortOrder")->trigger();

        QCOMPARE(c().query("SELECT OAS_OR_ID FROM ORDRE_LUMORA_SLETTES WHERE OAS_OR_ID = 5501").size(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbPaidReceiptLock)
#include "tst_db_paidreceiptlock.moc"
