/*
 * Runs the sales window as a clerk would, from typed and scanned products through discounts,
 * parking, returns and payment, and checks both what the window shows and what reaches the
 * database. WindowTill hands scripted dialogs, prompter, login and clock to the screen; at payment
 * the screen's factory makes a TenderPaymentView, which presses one tender, gives change and
 * completes. Answers must be queued before the action that needs them. The tests share one
 * database and Qt runs them in order of declaration, so some row counts hold only while earlier
 * tests have left no matching rows.
 */
#include "backoffice/client/ApiWrapper.h"
#include "BaxiTerminalRig.h"
#include "ClerkFakes.h"
#include "documents/PrintJob.h"
#include "DotNetTerminalRig.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "payment/OppgiRekvisisjonsnummer.h"
#include "payment/TerminalWait.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/SaveFixture.h"
#include "sales/window/SaleFiscalRules.h"
#include "sales/window/TfrmOrdre.h"
#include "sales/window/WidgetTenderWindows.h"
#include "SaleWindowRig.h"
#include "ScriptedSalesDialogs.h"
#include "SteriaPayTerminalRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TenderRows.h"
#include "VoucherWindowTyping.h"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The payment screen's window as a clerk at the till uses it: one tender for the amount, then completion.
struct TenderPaymentView final : IBetalingView
{
    TfrmBetaling& rules;
    qint64 tender;
    QString amount;
    // Empty while the payment screen is open; Close fills it with the outcome, which ShowModal
    // then returns.
    std::optional<bool> closedWith;
    TenderPaymentView(TfrmBetaling& r, qint64 bfId, QString typed)
        : rules(r)
        , tender(bfId)
        , amount(std::move(typed))
    {}
    // Plays the clerk's whole visit to the payment screen without showing a window. It presses the
    // chosen tender, pays any excess back in cash, and asks for completion unless a press has
    // already closed the screen.
    bool ShowModal() override
    {
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == tender) {
                // An empty text leaves the amount the payment screen itself has offered, which is
                // how a test pays the whole rest.
                if (!amount.isEmpty())
                    rules.edCurrentAmount = amount;
                rules.runShown([&] { rules.TenderButtonClick(item.id); });
                break;
            }
        // What the tender paid above the total goes back in cash.
        if (!rules.FullyPaid() && rules.RemainingCollect().isNegative())
            for (const TPaymentItem& item : rules.items())
                if (item.row.Bf_Id == 1) {
                    // The rest is negative here. If a voucher of 500 pays a sale of 300, -200 is
                    // entered on tender 1. The text is written in the default locale with two
                    // decimals, as if it had been typed.
                    rules.edCurrentAmount = rules.RemainingCollect().toString(QLocale(), 2);
                    rules.runShown([&] { rules.TenderButtonClick(item.id); });
                    break;
                }
        // Skipped when a tender has already closed the screen, so that one payment isn't completed
        // twice.
        if (!closedWith)
            rules.runShown([&] { rules.PaymentComplete(); });
        // If completion was refused, for instance because too little was paid, nothing has closed
        // the screen and the visit counts as given up.
        return closedWith.value_or(false);
    }
    void Close(bool ok) override { closedWith = ok; }
    void Refresh() override {}
};

// A till with its shop database, the clerk Kari (maximum 15 %) logged in, and the window over it.
struct WindowTill
{
    db::Connection& connection;
    QString folder;
    // AutoNewOrder lets the window go on to an empty receipt after a paid sale. Further keys from
    // the constructor are written into this same document.
    IniDocument ini = IniDocument::fromBytes("[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n");
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    QStringList printed;
    // Holds the value of each callback in order, so a test can tell one call from several.
    QList<bool> unParkVisible;
    int newOrderRequests = 0;
    // Lives in the till and is handed to the screen by address, so it keeps its content from one
    // receipt to the next.
    QSet<QString> toldNotClockedIn;
    // Must last as long as the window, whose screen is given windows made by this object. The
    // destructor deletes the window first.
    std::unique_ptr<WidgetTenderWindows> tenderWindows;
    // Parking destroys the window by itself. The pointer then turns null, which the parking tests
    // wait for, and the destructor has nothing left to delete.
    QPointer<TfrmOrdre> window;

    // Paid in cash unless another tender and the terminal it pays at are given, with the amount typed or the
    // rest the payment screen offers; general: further keys of section "General" as key=value.
    WindowTill(db::Connection& c, const QString& f, CardTerminals terminals = {}, qint64 tender = 1,
               QString typed = {}, const QStringList& general = {}, SaleFiscalRules* fiscal = nullptr,
               SalesScreenFacts facts = {})
        : connection(c)
        , folder(f)
    {
        // The test's keys and the terminal's switch have to be in the ini before the settings
        // below are read from it, since those are read once, here in the constructor.
        writeIniKeys(ini, general);
        ProgramFolder::setPath(folder);
        switchOnTerminalOf(ini, terminals);
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
        SaleSettings sale = tillSaleSettings(ini);
        // Makes product 7009 the gift card product, which the test of loaded gift cards sells.
        sale.Gav_Va_Id = QStringLiteral("7009");
        ShopTexts shop = tillShopTexts();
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
                               facts,
                               PaymentSettings::read(ini),
                               PaymentFlowSettings::read(ini),
                               [tender, typed](TfrmBetaling& rules) {
                                   // Tender and amount are captured by value, because this factory
                                   // runs at payment, long after the constructor's parameters are
                                   // gone.
                                   return std::make_unique<TenderPaymentView>(rules, tender, typed);
                               },
                               [this](const PrintJob& job) { printed.append(job.lines().join('\n')); },
                               {},
                               [this] { ++newOrderRequests; },
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               terminals,
                               [this](bool visible) { unParkVisible.append(visible); },
                               &toldNotClockedIn,
                               fiscal};
        tenderWindows =
            std::make_unique<WidgetTenderWindows>(connection, ini, prompter, clock, nullptr, nullptr,
                                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // Has to be set before the next statement, which moves the parts into the screen.
        parts.tenderWindows = tenderWindows->windows();
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        window->show();
    }
    // Deletes the window while the members its screen works with still exist.
    ~WindowTill() { delete window.data(); }

    SalesScreen& screen() { return window->screen(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QLineEdit* productField() { return window->findChild<QLineEdit*>(QStringLiteral("edVa_Id")); }
    QTableView* grid() { return window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje")); }
    bool columnShown(const char* field)
    {
        // The grid's column number is taken to be the field's index in the line table, so the view
        // must keep the fields in the table's order.
        return !grid()->isColumnHidden(lines().fieldIndex(QString::fromLatin1(field)));
    }
    // Asks whether the widget would be seen inside the window, counting hidden parents between the
    // two. A name that isn't found also gives false, so a check that something is not shown passes
    // for a missing widget too.
    bool shown(const char* widget)
    {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(widget));
        return w && w->isVisibleTo(window);
    }
    void type(const QString& code) { enterProductCode(*window, code); }
    db::MemTable& lines() { return screen().ordre().memOrdrelinje; }
    // Reads the total from the receipt head, not by adding up the lines, so it also tests that the
    // head was updated after a change.
    Money total() { return screen().ordre().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")); }
    // Makes the product's line the current one. Quantity, discount and deletion work on the
    // current line, so the tests call this before triggering them.
    void selectLineOf(const QString& vaId) { selectLineOfProduct(screen(), vaId); }
};

// The BAXI terminal of the ini's gateway, approving every purchase and every deposit.
struct OpenBaxiTerminal : BaxiTerminalRig
{
    OpenBaxiTerminal()
    {
        // Gives the simulator an answer with a printed slip for deposits. The slip's text is what
        // the credit note test later looks for among the printed receipts.
        sim.on(QStringLiteral("Deposit"), baxiPrintedReaction(QStringLiteral("NETS INNSKUDD\n")));
    }
};

} // namespace

class TestDbSalesWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The sums in the tests rest on these prices: 7001 costs 100, 7002 costs 50, 7003 costs
        // 200 and the gift card 7009 costs 100.
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('7001', 'Kaffe', 100, 100, 15), ('7002', 'Te', 50, 50, 15), ('7003', 'Kakao', 200, 200, 25), "
            "('7009', 'Gavekort', 100, 100, 0)");
        // The limit of 15 percent is what lets a discount of 10 through and has one of 20 refused.
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
    }
    void cleanupTestCase() { database_.reset(); }

    void theWindowOpensWithTheActionsOfTheTable()
    {
        WindowTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        QCOMPARE(till.action("actiPayment")->text(), QStringLiteral("Betale"));
        // An empty receipt has nothing to pay and no line to delete, so both actions start out
        // disabled.
        QVERIFY(!till.action("actiPayment")->isEnabled());
        QCOMPARE(till.action("actiNewPrice")->text(), QStringLiteral("Ny pris"));
        QVERIFY(!till.action("actiDeleteItem")->isEnabled());
        QVERIFY(!till.action("actiNiu")->isVisible());
        QVERIFY(!till.shown("btnNiu"));
        // Touch first: the whole window fits a till's 1024 x 768 screen.
        const QSize least = till.window->minimumSizeHint();
        QVERIFY2(least.width() <= 1024 && least.height() <= 768,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        QVERIFY(till.shown("btnPayment"));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                 QStringLiteral("Skann vare eller tast varenummer"));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblClerk"))->text(), QStringLiteral("Kari"));
        // Focus may arrive only once events have been handled, so the check waits for it instead
        // of reading it at once.
        QTRY_COMPARE_WITH_TIMEOUT(till.window->focusWidget(), till.productField(), HangGuardMs);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Follows one receipt from the first product to the next customer. The totals go 350, 450,
    // 440, 440 and 240, each step resting on the one before, so a new step in the middle changes
    // the sums after it.
    void aWholeSaleByKeyboardAndScannerEndsReadyForTheNext()
    {
        WindowTill till(database_->connection(), database_->folder(), {}, 1, {},
                        {QStringLiteral("EnableChangeQty=3")});
        QVERIFY(till.window->open());

        till.type(QStringLiteral("7001"));
        // A scanned code enters through its own call and not through the product field, and must
        // sell just as a typed one does.
        till.window->codeScanned(QStringLiteral("7002"));
        till.type(QStringLiteral("7003"));
        QCOMPARE(till.lines().recordCount(), 3);
        QCOMPARE(till.total(), Money::fromUnits(350));
        QVERIFY(till.action("actiPayment")->isEnabled());

        till.selectLineOf(QStringLiteral("7002"));
        till.dialogs.quantities.enqueue(Quantity::fromUnits(3));
        till.action("actiChangeQty")->trigger();
        // Three of 7002 at 50 make 150, and with 100 and 200 from the other lines the total is
        // 450.
        QCOMPARE(till.total(), Money::fromUnits(450));

        till.selectLineOf(QStringLiteral("7001"));
        till.dialogs.discounts.enqueue(DiscountAnswer{Percent::fromWhole(10), false, false, -1});
        till.action("actiLineDiscount")->trigger();
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(10));
        // Ten percent off 7001 takes 10 from 100, so 90 + 150 + 200 = 440.
        QCOMPARE(till.total(), Money::fromUnits(440));

        till.selectLineOf(QStringLiteral("7003"));
        till.dialogs.discounts.enqueue(DiscountAnswer{Percent::fromWhole(20), false, false, -1});
        // Twenty percent is above the clerk's 15, so the answer is refused with this message. The
        // line keeps no discount and the total stays at 440.
        till.prompter.expectMessage(QStringLiteral("Du kan gi opptil 15,00 prosent i rabatt"));
        till.action("actiLineDiscount")->trigger();
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent());
        QCOMPARE(till.total(), Money::fromUnits(440));

        till.selectLineOf(QStringLiteral("7003"));
        till.action("actiDeleteItem")->trigger();
        QCOMPARE(till.total(), Money::fromUnits(240));
        // Deleting takes 200 off the total but leaves the line where it is and adds another, so
        // three lines become four. Code that counts lines can't take the number for that of goods
        // sold.
        QCOMPARE(till.lines().recordCount(), 4);

        till.action("actiPayment")->trigger();

        const db::Rows saved = database_->connection().query(
            "SELECT k.OSK_TOTAL_INKL_MVA FROM ORDRE o JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID "
            "WHERE o.OR_KLAR_FOR_LUMORA = 1");
        // The query isn't narrowed to this receipt. It expects a single finished sale in the whole
        // database, so a test that completes a sale has to be declared after this one.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(Money::parse(saved.value(0, 0).toString(), QLocale::c()), Money::fromUnits(240));
        // The window survives a paid sale and is used again, unlike after parking, where it
        // closes.
        QVERIFY(till.window);
        QCOMPARE(till.lines().recordCount(), 0);
        QCOMPARE(till.total(), Money());
        QVERIFY(!till.action("actiPayment")->isEnabled());
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                 QStringLiteral("Skann vare eller tast varenummer"));
        QCOMPARE(till.prompter.problems(), QString());
        QVERIFY(till.printed.join('\n').contains(QStringLiteral("Kaffe")));

        till.type(QStringLiteral("7002"));
        QCOMPARE(till.total(), Money::fromUnits(50));
    }

    // Covers the limit from three sides: no key at all, a limit of 1 with room left, and a limit
    // of 1 already reached. Reaching the limit is enough to withdraw the offer; it need not be
    // exceeded.
    void parkingIsOfferedOnlyBelowTheLimit_data()
    {
        QTest::addColumn<QString>("maxParkCount");
        QTest::addColumn<int>("alreadyParked");
        QTest::addColumn<bool>("offered");
        QTest::newRow("default 0: never") << QString() << 0 << false;
        QTest::newRow("1 with none parked") << QStringLiteral("1") << 0 << true;
        QTest::newRow("1 with one parked") << QStringLiteral("1") << 1 << false;
    }
    void parkingIsOfferedOnlyBelowTheLimit()
    {
        QFETCH(QString, maxParkCount);
        QFETCH(int, alreadyParked);
        QFETCH(bool, offered);
        db::Connection& c = database_->connection();
        // Parked receipts count for the whole database, so rows from other tests would use up the
        // limit.
        c.exec("DELETE FROM PARKERTORDRE");
        for (int i = 0; i < alreadyParked; ++i)
            c.exec("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_BINOBJEKT, POR_AN_ID) "
                   "VALUES (?, 'memOrdre', ?, '7')",
                   {900 + i, QByteArray("x")});
        // The default case writes no key at all, which tests the built-in value and not a written
        // 0.
        const QStringList general = maxParkCount.isEmpty()
                                        ? QStringList()
                                        : QStringList{QStringLiteral("MaxParkCount=") + maxParkCount};
        WindowTill till(c, database_->folder(), {}, 1, QStringLiteral("500"), general);
        QVERIFY(till.window->open());
        // Before the first product there is nothing to park, so the action is hidden whatever the
        // limit says.
        QVERIFY(!till.action("actiParkOrder")->isVisible());

        till.type(QStringLiteral("7001"));

        QCOMPARE(till.action("actiParkOrder")->isVisible(), offered);
        QCOMPARE(till.action("actiParkOrder")->isEnabled(), offered);
        c.exec("DELETE FROM PARKERTORDRE");
    }

    // Checks everything that parking leaves behind: the stored head with the clerk's text, the
    // journal entry, the signal that something can be fetched again, one request for a new sale,
    // and a closed window.
    void parkingStoresTheReceiptClosesAndOpensTheNextSale()
    {
        db::Connection& c = database_->connection();
        c.exec("DELETE FROM PARKERTORDRE");
        WindowTill till(
            c, database_->folder(), {}, 1, QStringLiteral("500"),
            {QStringLiteral("MaxParkCount=3"), QStringLiteral("AskForInfoOnParkOrderCaption=Bordnummer")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.type(QStringLiteral("7002"));
        // Taken before parking, since the window and its receipt are destroyed by it.
        const qint64 orId = till.screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));
        till.dialogs.texts.enqueue(QStringLiteral("Bord 4"));

        till.action("actiParkOrder")->trigger();

        QCOMPARE(till.dialogs.opened.last(), QStringLiteral("Parkering av bong|Bordnummer|"));
        const db::Rows head =
            c.query("SELECT POR_PARKERINGINFO, POR_BESKRIVELSE, POR_AN_ID FROM PARKERTORDRE "
                    "WHERE POR_OR_ID = ? AND POR_TABELLNAVN = 'memOrdre'",
                    {orId});
        QCOMPARE(head.size(), 1);
        QCOMPARE(head.value(0, 0).toString(), QStringLiteral("Bord 4"));
        // The description is put together from the product names in the order they were typed.
        QCOMPARE(head.value(0, 1).toString(), QStringLiteral("Kaffe, Te"));
        // Trimmed, so that blanks padding the clerk's number in the column don't matter to the
        // comparison.
        QCOMPARE(head.value(0, 2).toString().trimmed(), QStringLiteral("7"));
        QCOMPARE(c.query("SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 2 AND LO_MERKNADER = ?",
                         {QStringLiteral("Ordrenummer: %1").arg(orId)})
                     .value(0, 0)
                     .toInt(),
                 1);
        QCOMPARE(till.unParkVisible, QList<bool>{true});
        QCOMPARE(till.newOrderRequests, 1);
        // The window isn't necessarily gone when trigger returns, so the test lets events run
        // until the pointer is null.
        QTRY_VERIFY_WITH_TIMEOUT(!till.window, HangGuardMs);
        QCOMPARE(till.prompter.problems(), QString());
        c.exec("DELETE FROM PARKERTORDRE");
    }

    // No text is queued for the dialog here, which stands for a clerk who gives it up. Nothing may
    // then be stored, the line must remain, and the head must have no parking time, or the open
    // sale would look parked.
    void aParkingTextGivenUpLeavesTheSaleOpen()
    {
        db::Connection& c = database_->connection();
        c.exec("DELETE FROM PARKERTORDRE");
        WindowTill till(
            c, database_->folder(), {}, 1, QStringLiteral("500"),
            {QStringLiteral("MaxParkCount=3"), QStringLiteral("AskForInfoOnParkOrderCaption=Bordnummer")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiParkOrder")->trigger();

        QVERIFY(c.query("SELECT 1 FROM PARKERTORDRE").isEmpty());
        QVERIFY(till.window && till.window->isVisible());
        QCOMPARE(till.lines().recordCount(), 1);
        QVERIFY(till.screen().ordre().memOrdre.isNull(QStringLiteral("ParkertTidspunkt")));
        QCOMPARE(till.newOrderRequests, 0);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Calls Park directly and not through the action. The receipt is stored and the window closes
    // just the same, but no new sale is asked for: the counter stays at 0, where the action in the
    // test above brought it to 1.
    void theMainWindowParksTheSaleWithoutANewOne()
    {
        db::Connection& c = database_->connection();
        c.exec("DELETE FROM PARKERTORDRE");
        WindowTill till(c, database_->folder(), {}, 1, QStringLiteral("500"),
                        {QStringLiteral("MaxParkCount=3")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7003"));

        till.screen().Park();

        QCOMPARE(c.query("SELECT COUNT(*) FROM PARKERTORDRE WHERE POR_TABELLNAVN = 'memOrdre'")
                     .value(0, 0)
                     .toInt(),
                 1);
        QCOMPARE(till.newOrderRequests, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!till.window, HangGuardMs);
        c.exec("DELETE FROM PARKERTORDRE");
    }

    // Pays a sale on a till with Swedish rules, against a back office peer that runs inside the
    // test. The control code and the unit's id have to come back from there and be stored on the
    // order.
    void aSwedishTillSavesWithTheControlUnitsCode()
    {
        BackOfficePeer peer;
        QVERIFY(peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        TapiWrapperSettings api;
        api.BaseUrl = peer.baseUrl();
        // Department 12 and till 3 together make the "12_3" the peer was started with, and the
        // password must match as well.
        api.DepartmentNumber = QStringLiteral("12");
        api.TillNumber = QStringLiteral("3");
        api.ApiPassword = QStringLiteral("hemmelig");
        TapiWrapper backOffice(api);
        // The wrapper becomes available some time after it is made, so the test waits before it
        // lets a sale depend on it.
        QTRY_VERIFY_WITH_TIMEOUT(backOffice.Available(), HangGuardMs);
        CertificationSettings sweden;
        sweden.IN_KASSENR = QStringLiteral("3");
        sweden.IN_AVDNR = QStringLiteral("12");
        sweden.IN_ORGNR = QStringLiteral("556677-8899");
        sweden.IN_LA_ID = QStringLiteral("SE");
        sweden.IN_VU_ID = QStringLiteral("SEK");
        sweden.IN_NAVN = QStringLiteral("Butikken");
        // The fiscal rules get a prompter of their own, so a message from them isn't mixed up with
        // the window's. Both are checked for problems at the end.
        ScriptedPrompter unitPrompter;
        SaleFiscalRules fiscal(sweden, &backOffice, nullptr, unitPrompter);
        db::Connection& c = database_->connection();
        WindowTill till(c, database_->folder(), {}, 1, {}, {}, &fiscal);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7002"));

        till.action("actiPayment")->trigger();

        // Finds the order by its control code. Neither the code nor the unit's id is set in this
        // test; both are expected from the peer.
        const db::Rows saved = c.query("SELECT OR_SE_TAX_UNIT_ID FROM ORDRE WHERE OR_SE_TAX_CONTROL_CODE = ?",
                                       {QStringLiteral("ABCD1234")});
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.value(0, 0).toString(), QStringLiteral("UNIT1"));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(unitPrompter.problems(), QString());
        peer.stop();
    }

    void theBackOfficeOrderModesHideWhatWouldChangeTheReceipt_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("returnShown");
        QTest::addColumn<bool>("keypadShown");
        QTest::newRow("payment") << 0
                                 << QStringList{"actiShowStockItem", "actiDepositReason",
                                                "actiOppgiTilleggsinfo", "actiSagioAmountLimit",
                                                "actiTaxFree"}
                                 << false << true;
        QTest::newRow("payment only") << 1
                                      << QStringList{"actiParkOrder", "actiSelectCustomer",
                                                     "actiSelectVatRate", "actiVareSok", "actiDiscountCard"}
                                      << false << false;
        QTest::newRow("resume") << 2 << QStringList{"actiParkOrder"} << true << true;
    }
    // Each mode hides its own set of actions while payment stays visible. The test first sees
    // parking and product search visible, so their absence afterwards is the work of the mode.
    void theBackOfficeOrderModesHideWhatWouldChangeTheReceipt()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, hidden);
        QFETCH(bool, returnShown);
        QFETCH(bool, keypadShown);
        // Parking and deposit reason are switched on here, so that the ini doesn't already rule
        // them out before the mode is set.
        WindowTill till(database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"),
                        {QStringLiteral("MaxParkCount=3"), QStringLiteral("EnableDepositReason=1")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        QVERIFY(till.action("actiParkOrder")->isVisible());
        QVERIFY(till.action("actiVareSok")->isVisible());

        // The mode numbers belong to this test's table alone: 0 is payment mode, 1 is payment only
        // and 2 is resume.
        if (mode == 0)
            till.screen().SetLumoraInternetOrderPaymentMode(true);
        else if (mode == 1)
            till.screen().SetLumoraInternetOrderPaymentOnly(true);
        else
            till.screen().SetLumoraInternetOrderResume(true);
        // Typed after the mode is set, so that the actions are brought up to date once more and a
        // hidden one can't come back with the next line.
        till.type(QStringLiteral("7002"));

        for (const QString& name : hidden)
            QVERIFY2(!till.action(qPrintable(name))->isVisible(), qPrintable(name));
        QVERIFY(till.action("actiPayment")->isVisible());
        QCOMPARE(till.shown("sBtnReturn"), returnShown);
        QCOMPARE(till.shown("fraTastatur"), keypadShown);
        // Creating a receipt from an order is blocked in payment mode alone; the two other modes
        // leave it enabled.
        QCOMPARE(till.screen().actions()[QStringLiteral("actiOpprettBongFraLumoraOrdre")].enabled, mode != 0);
    }

    void aClerkNotClockedInIsToldOnce_data()
    {
        QTest::addColumn<bool>("timeRegistration");
        QTest::addColumn<bool>("clockedIn");
        QTest::addColumn<bool>("told");
        QTest::newRow("not clocked in") << true << false << true;
        QTest::newRow("clocked in") << true << true << false;
        QTest::newRow("no time registration") << false << false << false;
    }
    // Opens the window, starts another order, and allows the notice just once. Only an active time
    // registration together with a clerk who isn't clocked in leads to it.
    void aClerkNotClockedInIsToldOnce()
    {
        QFETCH(bool, timeRegistration);
        QFETCH(bool, clockedIn);
        QFETCH(bool, told);
        db::Connection& c = database_->connection();
        c.exec("DELETE FROM TIMER");
        // Clocks the clerk in at 08:00 on the day the till's clock shows, which stands at 14:30.
        if (clockedIn)
            c.exec("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_INNMETODE) VALUES (1, '7', ?, 1)",
                   {QDateTime(QDate(2026, 3, 5), QTime(8, 0))});
        SalesScreenFacts facts;
        facts.timeRegistrationActive = timeRegistration;
        WindowTill till(c, database_->folder(), {}, 1, QStringLiteral("500"), {}, nullptr, facts);
        if (told)
            till.prompter.expectMessage(QStringLiteral("Til orientering, så er du ikke stemplet inn."));
        QVERIFY(till.window->open());
        // The clerk's number is remembered in the set that the screen was given by address.
        QCOMPARE(till.toldNotClockedIn.contains(QStringLiteral("7")), told);

        // A second order for the same clerk. One message was expected at most, so a repeated
        // notice would turn up among the prompter's problems.
        till.screen().InitNewOrder();

        QCOMPARE(till.prompter.problems(), QString());
        c.exec("DELETE FROM TIMER");
    }

    void theProfitColumnShowsForAClerkOfTheLevel_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("shown");
        QTest::newRow("default") << QStringList{} << false;
        QTest::newRow("ShowProfit") << QStringList{QStringLiteral("ShowProfit=1")} << true;
        QTest::newRow("level above the clerk's")
            << QStringList{QStringLiteral("ShowProfit=1"), QStringLiteral("Security/ShowProfitLevel=5")}
            << false;
    }
    // The column needs both the ini key and a clerk of sufficient level. The third row switches
    // the key on but sets a level above the clerk's, so the column stays hidden.
    void theProfitColumnShowsForAClerkOfTheLevel()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, shown);
        WindowTill till(database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"), keys);
        QVERIFY(till.window->open());
        QCOMPARE(till.columnShown("Ol_Dekningsbidrag"), shown);
        // A control: if the grid hid all its columns, the check above would prove nothing for the
        // hidden cases.
        QVERIFY(till.columnShown("Ol_Antall"));
    }

    void theDirectButtonsOfTheIniStandInTheirOwnPanel()
    {
        // Without the key the panel must be absent, which shows that it is the ini that brings it
        // out in the second till.
        WindowTill plain(database_->connection(), database_->folder());
        QVERIFY(plain.window->open());
        QVERIFY(!plain.shown("pnlDirectButtons"));

        // The list has a leading blank and a name that fits no button. Neither may keep the two
        // real buttons from reaching the panel.
        WindowTill till(database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"),
                        {QStringLiteral("OrderDirectButtons/ButtonNames= sBtnReturn,btnPayment,nothing")});
        QVERIFY(till.window->open());

        QVERIFY(till.shown("pnlDirectButtons"));
        // Looks at the parent of each button, so it proves that the button itself was moved into
        // the panel and not merely shown somewhere.
        for (const char* name : {"sBtnReturn", "btnPayment"})
            QCOMPARE(
                till.window->findChild<QWidget*>(QString::fromLatin1(name))->parentWidget()->objectName(),
                QStringLiteral("pnlDirectButtons"));
    }

    void theRestaurantLayoutHidesThePriceColumnsAndTheScanField_data()
    {
        QTest::addColumn<bool>("scanFieldVisible");
        QTest::newRow("scan field hidden") << false;
        QTest::newRow("ScanFieldInRestaurantModeVisible") << true;
    }
    // The layout hides quantity and price columns and the grid's header but keeps the line sum.
    // The scan field follows its own key, and its label is hidden in both cases.
    void theRestaurantLayoutHidesThePriceColumnsAndTheScanField()
    {
        QFETCH(bool, scanFieldVisible);
        SalesScreenFacts facts;
        facts.restaurantMode = true;
        WindowTill till(database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"),
                        {QStringLiteral("ScanFieldInRestaurantModeVisible=%1").arg(int(scanFieldVisible)),
                         QStringLiteral("MaxParkCount=3")},
                        nullptr, facts);
        QVERIFY(till.window->open());

        for (const char* field : {"Ol_Antall", "Ol_Salgspris", "Ol_PrisEksMva", "Ol_Rabatt"})
            QVERIFY2(!till.columnShown(field), field);
        QVERIFY(till.columnShown("Ol_Linjesum"));
        QVERIFY(till.grid()->horizontalHeader()->isHidden());
        QCOMPARE(till.shown("edVa_Id"), scanFieldVisible);
        QVERIFY(!till.shown("lblScan"));
        QVERIFY(till.window->findChild<QToolButton*>(QStringLiteral("bbtnPark2")));
        QCOMPARE(till.window->findChild<QWidget*>(QStringLiteral("fraTastatur"))->width(), 250);

        // A scan doesn't go through the field, so it must sell even when the field is hidden. The
        // first line also brings out the parking button of this layout.
        till.window->codeScanned(QStringLiteral("7001"));
        QCOMPARE(till.lines().recordCount(), 1);
        QVERIFY(till.action("actiParkOrder")->isVisible());
        QVERIFY(till.shown("bbtnPark2"));
    }

    void theMemberButtonTakesTheIconOfTheIni_data()
    {
        QTest::addColumn<bool>("iconFile");
        QTest::newRow("icon") << true;
        QTest::newRow("no such file") << false;
    }
    void theMemberButtonTakesTheIconOfTheIni()
    {
        QFETCH(bool, iconFile);
        const QString file = database_->folder() + QStringLiteral("/medlem.png");
        // The first data row leaves its file in the shared folder, so it is removed here, or the
        // row without a file would find it.
        QFile::remove(file);
        if (iconFile) {
            QImage icon(40, 30, QImage::Format_RGB32);
            icon.fill(Qt::blue);
            QVERIFY(icon.save(file));
        }
        // The member key is on in both rows, so the button is shown either way. What changes is
        // whether its icon can be loaded.
        WindowTill till(
            database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"),
            {QStringLiteral("Oculos/Enabled=1"), QStringLiteral("Oculos/MainIconFileName=") + file});
        QVERIFY(till.window->open());

        auto* member = till.window->findChild<QToolButton*>(QStringLiteral("bbtnMedlem"));
        QVERIFY(till.shown("bbtnMedlem"));
        QVERIFY(till.shown("btnKuponger"));
        // The icon takes the place of the text. If the file can't be read, the button falls back
        // to its caption.
        QCOMPARE(member->text(), iconFile ? QString() : QStringLiteral("Medlem"));
        QCOMPARE(member->icon().isNull(), !iconFile);
        // The picture is 40 wide and the button becomes 44, so the width follows the icon with 4
        // to spare.
        if (iconFile)
            QCOMPARE(member->width(), 44);
    }

    void theExchangeSlipPrintsForTheLine()
    {
        WindowTill till(
            database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"),
            {QStringLiteral("EnableChangeProductSlip=1"), QStringLiteral("ChangeProductDays=30")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));

        till.action("actiChangeProductSlip")->trigger();

        QCOMPARE(till.dialogs.opened.last(), QStringLiteral("Byttelapp"));
        // Checked first because the loop below would pass without a single comparison if nothing
        // had been printed.
        QVERIFY(!till.printed.isEmpty());
        // as_const keeps the loop from detaching the shared list, which a plain range loop over a
        // non-const Qt container may do.
        for (const QString& slip : std::as_const(till.printed))
            QVERIFY(slip.contains(QStringLiteral("B Y T T E L A P P")));
        QTRY_COMPARE_WITH_TIMEOUT(till.window->focusWidget(), till.productField(), HangGuardMs);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void productSearchBuysTheChosenProduct_data()
    {
        QTest::addColumn<QString>("bought");
        QTest::addColumn<int>("lines");
        QTest::newRow("KJØP") << QStringLiteral("7003") << 1;
        QTest::newRow("closed") << QString() << 0;
    }
    // Opens the search with buying switched off in the ini, and either picks a product or closes
    // the window. A pick gives one line and a closed search gives none, and the return button is
    // up afterwards in both cases.
    void productSearchBuysTheChosenProduct()
    {
        QFETCH(QString, bought);
        QFETCH(int, lines);
        WindowTill till(database_->connection(), database_->folder(), {}, 1, QStringLiteral("500"),
                        {QStringLiteral("EnableBuyFromProductSearch=0")});
        QVERIFY(till.window->open());
        // The row without a purchase presses the return button before the search, so that the
        // later check on returnDown shows a button being released and not one that was never down.
        if (!bought.isEmpty())
            till.dialogs.bought = bought;
        else
            till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"))->setChecked(true);

        till.action("actiVareSok")->trigger();

        QCOMPARE(till.dialogs.searches.size(), 1);
        QCOMPARE(till.dialogs.searches.first().Or_Ku_Id, 1);
        QVERIFY(!till.dialogs.searches.first().buyVisible);
        QVERIFY(!till.dialogs.searches.first().backOffice);
        QCOMPARE(till.lines().recordCount(), lines);
        QVERIFY(!till.screen().returnDown);
        QTRY_COMPARE_WITH_TIMEOUT(till.window->focusWidget(), till.productField(), HangGuardMs);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Pays 100 by card and follows the amount to the terminal and into the payment table.
    void aCardPaymentGoesToTheBaxiTerminalOfTheIni()
    {
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        OpenBaxiTerminal terminal;
        QVERIFY(terminal.open());

        WindowTill till(c, database_->folder(), terminal.terminals, 2, QStringLiteral("100"));
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.action("actiPayment")->trigger();

        const QList<QStringList> purchases = terminal.sim.callsOf(QStringLiteral("Purchase"));
        QCOMPARE(purchases.size(), 1);
        // The terminal is sent the amount in hundredths, so 100,00 goes as 10000.
        QVERIFY(purchases.first().contains(QStringLiteral("10000")));
        // Reads all card payments in the database, so an earlier test must not have booked one.
        // The rounding test, which does, stands further down.
        const db::Rows paid = c.query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 2");
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::parse(paid.value(0, 0).toString(), QLocale::c()), Money::fromUnits(100));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aVoucherOfTheChainPaysTheSaleWithItsWholeValue_data()
    {
        QTest::addColumn<qint64>("tender");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("gift card, its number alone") << qint64(4) << "GAVEKORT"
                                                     << "0001231000456"
                                                     << "";
        QTest::newRow("credit note, department, till and number") << qint64(3) << "TILGODELAPP"
                                                                  << "12345"
                                                                  << "12345";
    }
    // A voucher can't be split: 300 is typed for a sale of 300, yet the whole 500 is booked on the
    // tender and the payment view pays the excess back in cash.
    void aVoucherOfTheChainPaysTheSaleWithItsWholeValue()
    {
        QFETCH(qint64, tender);
        QFETCH(QString, table);
        QFETCH(QString, number);
        QFETCH(QString, confirmation);
        db::Connection& c = database_->connection();
        activateTender(c, tender, QStringLiteral("VERDIBEVIS"));
        // The two voucher tables are built alike apart from the prefix of their columns, GA for
        // gift cards and TG for credit notes, so one set of queries serves both.
        const QString p = tender == 4 ? "GA" : "TG";
        // A gift card is stored under the number that is typed. The credit note's 12345 is made up
        // of department 12, till 3 and id 45, and the row holds just the 45.
        const QString id = tender == 4 ? number : "45";
        c.exec(QString("INSERT INTO %1 (%2_ID, %2_AVDNR, %2_KASSENR, %2_AN_ID, %2_BELOP) VALUES (?, '12', "
                       "'3', '7', 500)")
                   .arg(table, p),
               {id});

        WindowTill till(c, database_->folder(), {}, tender, QStringLiteral("300"));
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.type(QStringLiteral("7003"));
        QCOMPARE(till.total(), Money::fromUnits(300));
        // Arranged before payment starts, because the voucher window comes up while trigger is
        // still running.
        typeIntoVoucherWindow(number, confirmation);
        till.action("actiPayment")->trigger();

        const db::Rows paid = c.query("SELECT BT_ID, BT_BELOP FROM BETALING WHERE BT_BF_ID = ?", {tender});
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::parse(paid.value(0, "BT_BELOP").toString(), QLocale::c()), Money::fromUnits(500));
        const db::Rows voucher =
            c.query(QString("SELECT %1_BT_ID FROM %2 WHERE %1_ID = ?").arg(p, table), {id});
        // The voucher must point to the payment that used it. That link is what marks it as spent,
        // so its value alone would not be enough to check.
        QCOMPARE(voucher.value(0, 0).toLongLong(), paid.value(0, "BT_ID").toLongLong());
        QCOMPARE(till.lines().recordCount(), 0);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCreditSaleTakesTheRequisitionAndPutsTheWholeSaleOnTheAccount()
    {
        db::Connection& c = database_->connection();
        activateTender(c, 6, QStringLiteral("KREDITT"));
        // Inserted only if missing, as the customer's number can't be taken twice in the shared
        // database.
        if (c.query("SELECT KU_ID FROM KUNDE WHERE KU_ID = 60").isEmpty())
            c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (60, 'Bedrift AS')");
        // No amount is given, so the payment view leaves the one on offer and the whole 100 goes
        // on the account.
        WindowTill till(c, database_->folder(), {}, 6, QString());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        db::MemTable& head = till.screen().ordre().memOrdre;
        // Puts the customer on the receipt head directly, between edit and post, in place of the
        // customer search. The question further down quotes this name.
        head.edit();
        head.setValue(QStringLiteral("Or_Ku_Id"), 60);
        head.setValue(QStringLiteral("Or_Ku_Navn"), QStringLiteral("Bedrift AS"));
        head.post();
        // A timer of zero fires as soon as events are handled again, which happens inside the
        // modal window that payment opens. Started after trigger, it would come too late, since
        // trigger waits for that window to close.
        QTimer::singleShot(0, [] {
            auto* window = qobject_cast<TfrmOppgiRekvisisjonsnummer*>(QApplication::activeModalWidget());
            QVERIFY(window);
            window->findChild<QLineEdit*>(QStringLiteral("meRekvisisjonsnummer"))
                ->setText(QStringLiteral("R-17"));
            window->findChild<QLineEdit*>(QStringLiteral("meKundenavn"))
                ->setText(QStringLiteral("Ola Hansen"));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        // Quotes customer and amount, so the test also fails if the question is asked for another
        // sum.
        till.prompter.expectQuestion(
            QStringLiteral("Vil du fullføre kredittsalg til kunde Bedrift AS på kroner 100,00 ?"), true);
        till.action("actiPayment")->trigger();

        const db::Rows paid = c.query(
            "SELECT b.BT_BELOP, o.OR_KU_ID, o.OR_REKVISISJONSNUMMER, o.OR_REKVISISJONSNAVN FROM BETALING b "
            "JOIN ORDRE o ON o.OR_ID = b.BT_OR_ID WHERE b.BT_BF_ID = 6");
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::fromSqlValue(paid.value(0, "BT_BELOP")), Money::fromUnits(100));
        QCOMPARE(paid.value(0, "OR_KU_ID").toLongLong(), qint64(60));
        QCOMPARE(paid.value(0, "OR_REKVISISJONSNUMMER").toString(), QStringLiteral("R-17"));
        QCOMPARE(paid.value(0, "OR_REKVISISJONSNAVN").toString(), QStringLiteral("Ola Hansen"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Returns a product of 50 and has the value loaded on a card in place of a printed credit
    // note. The terminal gets one deposit, the payment is booked as -50, and no new row may appear
    // in TILGODELAPP.
    void anElectronicCreditNoteIsLoadedAtTheBaxiTerminal()
    {
        db::Connection& c = database_->connection();
        activateTender(c, 3, QStringLiteral("TILGODELAPP"));
        OpenBaxiTerminal terminal;
        QVERIFY(terminal.open());

        const qint64 notesBefore = c.query("SELECT COUNT(*) FROM TILGODELAPP").value(0, 0).toLongLong();
        WindowTill till(c, database_->folder(), terminal.terminals, 3, QStringLiteral("-50"),
                        {QStringLiteral("Bankterminal/EnableElectronicCreditSlipDeposit=1")});
        QVERIFY(till.window->open());
        // Pressing return or typing the product can ask for a reason, so the answer has to be
        // ready before either.
        till.dialogs.reasons.enqueue(1);
        till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"))->click();
        till.type(QStringLiteral("7002"));
        till.prompter.expectMessage(QStringLiteral("Sett inn tilgodelapp kort som skal lades med kr. 50,00"));
        till.action("actiPayment")->trigger();

        const QList<QStringList> deposits = terminal.sim.callsOf(QStringLiteral("Deposit"));
        QCOMPARE(deposits.size(), 1);
        // The return is -50 on the receipt, but the terminal is sent a plain 5000, in hundredths
        // and without the sign.
        QVERIFY(deposits.first().contains(QStringLiteral("5000")));
        const db::Rows paid = c.query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 3 AND BT_BELOP = -50");
        // Expects the first payment of -50 on this tender. The next test adds more of them, and
        // for that reason compares counts from before and after.
        QCOMPARE(paid.size(), 1);
        QCOMPARE(c.query("SELECT COUNT(*) FROM TILGODELAPP").value(0, 0).toLongLong(), notesBefore);
        QVERIFY(till.printed.join('\n').contains(QStringLiteral("NETS INNSKUDD")));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void anElectronicCreditNoteIsLoadedAtTheOtherTerminals_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("method");
        // Amounts are in hundredths, so 50,00 stands as 5000. The .NET call has one more argument
        // in front than the other two.
        QTest::addColumn<QStringList>("sent"); // the call's type and amount
        QTest::addColumn<QString>("slip");
        QTest::newRow("BAXI .NET") << int(bttBaxiDotNet) << QStringLiteral("TransferAmount")
                                   << QStringList{"0000", "56", "5000"} << QStringLiteral("NETS KVITTERING");
        QTest::newRow("SteriaPAY") << int(bttSteriaPAY) << QStringLiteral("startTransaction")
                                   << QStringList{"56", "5000"} << QStringLiteral("STERIA KVITTERING");
        QTest::newRow("PayPoint") << int(bttPayPoint) << QStringLiteral("startTransaction")
                                  << QStringList{"56", "5000"} << QStringLiteral("STERIA KVITTERING");
    }
    // Repeats the deposit for three terminal families. The last two share one rig and one method
    // name and differ in the type the rig is opened with.
    void anElectronicCreditNoteIsLoadedAtTheOtherTerminals()
    {
        QFETCH(int, family);
        QFETCH(QString, method);
        QFETCH(QStringList, sent);
        QFETCH(QString, slip);
        db::Connection& c = database_->connection();
        activateTender(c, 3, QStringLiteral("TILGODELAPP"));
        // Both rigs are built, but just the one for the row's family is opened and passed on to
        // the till.
        DotNetTerminalRig dotNet;
        SteriaPayTerminalRig steriaPay;
        const bool isDotNet = family == bttBaxiDotNet;
        QVERIFY(isDotNet ? dotNet.open(bttBaxiDotNet) : steriaPay.open(TBankTerminalType(family)));
        // Bound as a reference to the chosen rig's simulator, so the calls made later are seen
        // here.
        TerminalSimulator& sim = isDotNet ? dotNet.sim : steriaPay.sim;

        const qint64 notesBefore = c.query("SELECT COUNT(*) FROM TILGODELAPP").value(0, 0).toLongLong();
        // Counted before, because each data row adds a payment of the same amount to the same
        // tender.
        const qint64 paidBefore =
            c.query("SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 3 AND BT_BELOP = -50")
                .value(0, 0)
                .toLongLong();
        WindowTill till(c, database_->folder(), isDotNet ? dotNet.terminals : steriaPay.terminals, 3,
                        QStringLiteral("-50"),
                        {QStringLiteral("Bankterminal/EnableElectronicCreditSlipDeposit=1")});
        QVERIFY(till.window->open());
        till.dialogs.reasons.enqueue(1);
        till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"))->click();
        till.type(QStringLiteral("7002"));
        till.prompter.expectMessage(QStringLiteral("Sett inn tilgodelapp kort som skal lades med kr. 50,00"));
        till.action("actiPayment")->trigger();

        const QList<QStringList> deposits = sim.callsOf(method);
        QCOMPARE(deposits.size(), 1);
        // Skips the first recorded argument and compares as many as the row lists, so anything
        // after the amount is left open.
        QCOMPARE(deposits.first().mid(1, sent.size()), sent);
        QCOMPARE(c.query("SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 3 AND BT_BELOP = -50")
                     .value(0, 0)
                     .toLongLong(),
                 paidBefore + 1);
        QCOMPARE(c.query("SELECT COUNT(*) FROM TILGODELAPP").value(0, 0).toLongLong(), notesBefore);
        QVERIFY(till.printed.join('\n').contains(slip));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Sells two gift cards of 100 as separate lines and expects one deposit for each, with a pause
    // between them. The pause follows the till's clock, which stands still unless the test moves
    // it.
    void giftCardsSoldAreLoadedAtTheTerminalOneByOne()
    {
        db::Connection& c = database_->connection();
        OpenBaxiTerminal terminal;
        QVERIFY(terminal.open());

        WindowTill till(c, database_->folder(), terminal.terminals, 1, QStringLiteral("200"),
                        {QStringLiteral("BankTerminal/EnableElectronicGiftCardDeposit=1"),
                         QStringLiteral("BankTerminal/SecondsBetweenMultipleCardPayments=5")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7009"));
        till.type(QStringLiteral("7009"));
        QCOMPARE(till.total(), Money::fromUnits(200));
        // The same text twice: the numbering runs within a line, and each line has one card, so
        // neither message says 2.
        till.prompter.expectMessage(QStringLiteral("Sett inn gavekort 1 av 1 som skal lades med kr. 100,00"));
        till.prompter.expectMessage(QStringLiteral("Sett inn gavekort 1 av 1 som skal lades med kr. 100,00"));
        // The terminal's pause between the cards passes while its window is up.
        QSet<QObject*> pauses;
        QTimer clockWhileWaiting;
        clockWhileWaiting.setInterval(10);
        // Moves the clock on by the whole pause of 5 seconds whenever the wait window is in front.
        // Without this the payment would wait on a clock that never moves.
        QObject::connect(&clockWhileWaiting, &QTimer::timeout, [&] {
            if (auto* wait = qobject_cast<TfrmTerminalWait*>(QApplication::activeModalWidget())) {
                // The timer can fire several times for one window, so a set is used, in which the
                // same window counts once.
                pauses.insert(wait);
                till.clock.advanceSecs(5);
            }
        });
        clockWhileWaiting.start();
        till.action("actiPayment")->trigger();

        QCOMPARE(terminal.sim.callsOf(QStringLiteral("Deposit")).size(), 2);
        QVERIFY(terminal.sim.callsOf(QStringLiteral("Deposit")).last().contains(QStringLiteral("10000")));
        // Two cards need one pause, the one between them; there must be none after the last card.
        QCOMPARE(pauses.size(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Returns a product of 100 with no terminal involved, so the credit note is stored as a row of
    // its own and printed. It must carry department, till, clerk and the order it came from.
    void aReturnPaidWithACreditNoteStoresItWithTheSaleAndPrintsItsSlip()
    {
        db::Connection& c = database_->connection();
        activateTender(c, 3, QStringLiteral("TILGODELAPP"));
        WindowTill till(c, database_->folder(), {}, 3, QStringLiteral("-100"));
        QVERIFY(till.window->open());
        till.dialogs.reasons.enqueue(1);
        till.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn"))->click();
        till.type(QStringLiteral("7001"));
        QCOMPARE(till.total(), Money::fromUnits(-100));
        till.action("actiPayment")->trigger();

        // Joined through the order, so only notes issued for a refund on this tender are found.
        // The electronic refunds above have no row in TILGODELAPP and drop out.
        const db::Rows notes =
            c.query("SELECT t.TG_ID, t.TG_AVDNR, t.TG_KASSENR, t.TG_AN_ID, t.TG_BELOP, t.TG_OR_ID "
                    "FROM TILGODELAPP t JOIN BETALING b ON b.BT_OR_ID = t.TG_OR_ID "
                    "WHERE b.BT_BF_ID = 3 AND b.BT_BELOP < 0");
        QCOMPARE(notes.size(), 1);
        // Without EAN-13 the printed number is department, till and series id; the row keeps the id.
        QCOMPARE(notes.value(0, "TG_AVDNR").toString(), QStringLiteral("12"));
        QCOMPARE(notes.value(0, "TG_KASSENR").toString(), QStringLiteral("3"));
        const QString seriesId = notes.value(0, "TG_ID").toString();
        QCOMPARE(notes.value(0, "TG_AN_ID").toString(), QStringLiteral("7"));
        // The note is worth +100 although the payment it belongs to is negative.
        QCOMPARE(Money::fromSqlValue(notes.value(0, "TG_BELOP")), Money::fromUnits(100));
        const QString slips = till.printed.join('\n');
        // Department 12 and till 3 come first in the printed number, so a note with id 7 would
        // read 1237.
        QVERIFY(slips.contains(QStringLiteral("Tilgodelapp nr. 123%1").arg(seriesId)));
        QVERIFY(slips.contains(QStringLiteral("KASSEKOPI")));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The rounding tender books no more than the total's own rounding, give or take 0,04: cash meets the
    // rounded amount, a card the total.
    void onlyTheTotalsOwnRoundingIsBookedOnTheRoundingTender_data()
    {
        // Price, charged and rounding are written with a point for SQL and the C locale; typed has
        // a comma, as the clerk enters it.
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("tender");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("rounding");
        // In steps of 0,50 the total 99,74 becomes 99,50 in cash, so 99,25 is 0,25 short. That is
        // a missing payment and not a rounding.
        QTest::newRow("99,74 paid 99,25 in cash") << "99.74" << qint64(1) << "99,25" << false << "99.25"
                                                  << "0";
        // A card has to meet the unrounded total, so here 0,49 is missing.
        QTest::newRow("99,74 paid 99,25 by card") << "99.74" << qint64(2) << "99,25" << false << "99.25"
                                                  << "0";
        // The total is already a round amount and has no rounding of its own, so the missing 0,25
        // can't be booked as one.
        QTest::newRow("100,00 charged 99,75 by card") << "100" << qint64(2) << "99,75" << false << "99.75"
                                                      << "0";
        // The cash amount is 99,50, which is exactly what is paid, and the difference of 0,10 goes
        // on the rounding tender.
        QTest::newRow("99,60 paid 99,50 in cash") << "99.60" << qint64(1) << "99,50" << true << "99.50"
                                                  << "0.10";
        // The clerk types the rounded 99,50, but the card is charged the full 99,60 and nothing is
        // left to round.
        QTest::newRow("99,60 by card: the total") << "99.60" << qint64(2) << "99,50" << true << "99.60"
                                                  << "0";
    }
    // Pays one product at the row's price and then takes one of two paths. A short payment leaves
    // nothing saved and the receipt open; a full one is saved with the rounding on its own tender.
    void onlyTheTotalsOwnRoundingIsBookedOnTheRoundingTender()
    {
        QFETCH(QString, price);
        QFETCH(qint64, tender);
        QFETCH(QString, typed);
        QFETCH(bool, completes);
        QFETCH(QString, charged);
        QFETCH(QString, rounding);
        db::Connection& c = database_->connection();
        activateTender(c, 2, QStringLiteral("BANKKORT"));
        // Makes sure that the rounding tender 100 is active, since otherwise its absence from the
        // payments would prove nothing.
        QVERIFY(!c.query("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = 100 AND BF_AKTIV = 1").isEmpty());
        // Each data row sells the same number at its own price, so the product of the row before
        // is removed first.
        c.exec("DELETE FROM VARE WHERE VA_ID = '7020'");
        c.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                              "('7020', 'Brus', %1, %1, 15)")
                   .arg(price));
        OpenBaxiTerminal terminal;
        QVERIFY(terminal.open());
        WindowTill till(c, database_->folder(), terminal.terminals, tender, typed,
                        {QStringLiteral("RoundMethod=50")});
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7020"));
        // Kept from before the payment, because a completed sale leaves the window with a new
        // receipt.
        const qint64 orId = till.screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Id"));

        till.action("actiPayment")->trigger();

        const auto money = [](const QString& text) { return Money::parse(text, QLocale::c()); };
        if (tender == 2) {
            const QList<QStringList> purchases = terminal.sim.callsOf(QStringLiteral("Purchase"));
            QCOMPARE(purchases.size(), 1);
            // Turns millionths into hundredths: 99.25 is 99250000 micros, and divided by 10000
            // that gives the 9925 sent to the terminal.
            QVERIFY(purchases.first().contains(QString::number(money(charged).micros() / 10000)));
        }
        const db::Rows saved = c.query("SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = ?", {orId});
        if (!completes) {
            // Neither payment nor order may reach the database while the receipt is short, even
            // when the card has already been charged.
            QVERIFY(saved.isEmpty());
            QVERIFY(c.query("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?", {orId}).isEmpty());
            // The money taken stays on the open receipt, and no rounding covers the rest.
            const db::MemTable& rows = till.screen().ordre().tables.memBetalingTransaksjon;
            QCOMPARE(rows.recordCount(), 1);
            QCOMPARE(rows.valueAt(0, rows.fieldIndex(QStringLiteral("Belop"))).value<Money>(),
                     money(charged));
        } else {
            // Added up per tender, so the checks hold whether a tender was booked in one row or in
            // several.
            QMap<qint64, Money> byTender;
            for (int row = 0; row < saved.size(); ++row)
                byTender[saved.value(row, "BT_BF_ID").toLongLong()] +=
                    Money::fromSqlValue(saved.value(row, "BT_BELOP"));
            QCOMPARE(byTender.value(tender), money(charged));
            // Where no rounding is expected the tender must be absent altogether, so a row of zero
            // would fail too. The next line reads a missing tender as a default amount, which
            // equals zero.
            QCOMPARE(byTender.contains(100), !money(rounding).isZero());
            QCOMPARE(byTender.value(100), money(rounding));
        }
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbSalesWindow)
#include "tst_db_saleswindow.moc"
