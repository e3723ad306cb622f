#include "ClerkFakes.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/TerminalDriverFactory.h"
#include "documents/PrintJob.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "sales/SaveFixture.h"
#include "sales/window/TfrmOrdre.h"
#include "ScriptedSalesDialogs.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TerminalSimulator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// The payment screen's window as a clerk at the till uses it: one tender for the amount, then completion.
struct TenderPaymentView final : IBetalingView
{
    TfrmBetaling& rules;
    qint64 tender;
    QString amount;
    std::optional<bool> closedWith;
    TenderPaymentView(TfrmBetaling& r, qint64 bfId, QString typed)
        : rules(r)
        , tender(bfId)
        , amount(std::move(typed))
    {}
    bool ShowModal() override
    {
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == tender) {
                if (!amount.isEmpty())
                    rules.edCurrentAmount = amount;
                rules.runShown([&] { rules.OnPaymentBtnClick(item.id); });
                break;
            }
        if (!closedWith)
            rules.runShown([&] { rules.PaymentComplete(); });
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
    IniDocument ini = IniDocument::fromBytes("[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n");
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    QStringList printed;
    QPointer<TfrmOrdre> window;

    // Paid in cash unless another tender and the terminal it pays at are given; with the amount typed, or the
    // rest the payment screen offers.
    WindowTill(db::Connection& c, const QString& f, CardTerminals terminals = {}, qint64 tender = 1,
               QString typed = {})
        : connection(c)
        , folder(f)
    {
        ProgramFolder::setPath(folder);
        if (terminals.BankTerminalType != bttNone)
            ini.WriteString(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                            QStringLiteral("1"));
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
        SaleSettings sale = SaleSettings::read(ini);
        sale.IN_AVDNR = QStringLiteral("12");
        sale.IN_KASSENR = QStringLiteral("3");
        ShopTexts shop;
        shop.IN_NAVN = QStringLiteral("Butikken AS");
        shop.IN_VU_ID = QStringLiteral("NOK");
        shop.IN_AVDNR = QStringLiteral("12");
        shop.IN_KASSENR = QStringLiteral("3");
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
                               [tender, typed](TfrmBetaling& rules) {
                                   return std::make_unique<TenderPaymentView>(rules, tender, typed);
                               },
                               [this](const PrintJob& job) { printed.append(job.lines().join('\n')); },
                               {},
                               {},
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               terminals};
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        window->show();
    }
    ~WindowTill() { delete window.data(); }

    SalesScreen& screen() { return window->screen(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QLineEdit* productField() { return window->findChild<QLineEdit*>(QStringLiteral("edVa_Id")); }
    void type(const QString& code)
    {
        QTest::keyClicks(productField(), code);
        QTest::keyClick(productField(), Qt::Key_Return);
    }
    db::MemTable& lines() { return screen().ordre().memOrdrelinje; }
    Money total() { return screen().ordre().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")); }
    void selectLineOf(const QString& vaId)
    {
        for (int row = 0; row < lines().recordCount(); ++row)
            if (lines().valueAt(row, lines().fieldIndex(QStringLiteral("Ol_Va_Id"))).toString() == vaId) {
                screen().selectLine(row);
                return;
            }
        QFAIL("no such line");
    }
};

// A BAXI terminal's gateway that approves every purchase.
struct ApprovingBaxi
{
    TerminalSimulator sim;
    ApprovingBaxi()
    {
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        sim.on(QStringLiteral("Purchase"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("PrintText"), QStringLiteral("NETS KVITTERING\n")),
                 TerminalSimulator::event(QStringLiteral("PrinterText")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("0"), QStringLiteral("3")})}});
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
        db::Connection& c = database_->connection();
        upgradeToProgramSchema(c);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('7001', 'Kaffe', 100, 100, 15), ('7002', 'Te', 50, 50, 15), ('7003', 'Kakao', 200, 200, 25)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
    }
    void cleanupTestCase() { database_.reset(); }

    void theWindowOpensWithTheActionsOfTheTable()
    {
        WindowTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        QCOMPARE(till.action("actiPayment")->text(), QStringLiteral("Betale"));
        QVERIFY(!till.action("actiPayment")->isEnabled());
        QCOMPARE(till.action("actiNewPrice")->text(), QStringLiteral("Ny pris"));
        QVERIFY(!till.action("actiDeleteItem")->isEnabled());
        QVERIFY(!till.action("actiNiu")->isVisible());
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                 QStringLiteral("Skann vare eller tast varenummer"));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblClerk"))->text(), QStringLiteral("Kari"));
        QTRY_COMPARE(till.window->focusWidget(), till.productField());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aWholeSaleByKeyboardAndScannerEndsReadyForTheNext()
    {
        WindowTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());

        till.type(QStringLiteral("7001"));
        till.window->codeScanned(QStringLiteral("7002"));
        till.type(QStringLiteral("7003"));
        QCOMPARE(till.lines().recordCount(), 3);
        QCOMPARE(till.total(), Money::fromUnits(350));
        QVERIFY(till.action("actiPayment")->isEnabled());

        till.selectLineOf(QStringLiteral("7002"));
        till.dialogs.quantities.enqueue(Quantity::fromUnits(3));
        till.action("actiChangeQty")->trigger();
        QCOMPARE(till.total(), Money::fromUnits(450));

        till.selectLineOf(QStringLiteral("7001"));
        till.dialogs.discounts.enqueue(DiscountAnswer{Percent::fromWhole(10), false, false, -1});
        till.action("actiLineDiscount")->trigger();
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(10));
        QCOMPARE(till.total(), Money::fromUnits(440));

        till.selectLineOf(QStringLiteral("7003"));
        till.dialogs.discounts.enqueue(DiscountAnswer{Percent::fromWhole(20), false, false, -1});
        till.prompter.expectMessage(QStringLiteral("Du kan gi opptil 15,00 prosent i rabatt"));
        till.action("actiLineDiscount")->trigger();
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent());
        QCOMPARE(till.total(), Money::fromUnits(440));

        till.selectLineOf(QStringLiteral("7003"));
        till.action("actiDeleteItem")->trigger();
        QCOMPARE(till.total(), Money::fromUnits(240));
        QCOMPARE(till.lines().recordCount(), 4);

        till.action("actiPayment")->trigger();

        const db::Rows saved = database_->connection().query(
            "SELECT k.OSK_TOTAL_INKL_MVA FROM ORDRE o JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID "
            "WHERE o.OR_KLAR_FOR_LUMORA = 1");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(Money::parse(saved.value(0, 0).toString(), QLocale::c()), Money::fromUnits(240));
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

    void aCardPaymentGoesToTheBaxiTerminalOfTheIni()
    {
        db::Connection& c = database_->connection();
        if (c.query("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = 2").isEmpty())
            c.exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) VALUES (2, 'BANKKORT', 'NOK')");
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID = 2");
        ApprovingBaxi baxi;
        DeviceRig devices;
        devices.setIni(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"),
                       QStringLiteral("1"));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("TerminalType"),
                       QString::number(bttBaxi));
        devices.setIni(QStringLiteral("BankTerminal"), QStringLiteral("GatewayPort"),
                       QString::number(baxi.sim.port()));
        std::unique_ptr<THardware> hardware = devices.hardware();
        hardware->CreateBankTerminal(terminalDriverFactory(QStringLiteral("LumoraPos")));
        const CardTerminals terminals = CardTerminalsOf(hardware.get());
        QVERIFY(terminals.fBaxiBankterminal);
        terminals.fBaxiBankterminal->setResultPause(0);
        terminals.fBaxiBankterminal->setDisplayListFolder(devices.folder());
        QCOMPARE(hardware->OpenBankTerminal(), 1);
        QTRY_VERIFY(terminals.fBaxiBankterminal->Initiated());

        WindowTill till(c, database_->folder(), terminals, 2, QStringLiteral("100"));
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.action("actiPayment")->trigger();

        const QList<QStringList> purchases = baxi.sim.callsOf(QStringLiteral("Purchase"));
        QCOMPARE(purchases.size(), 1);
        QVERIFY(purchases.first().contains(QStringLiteral("10000")));
        const db::Rows paid = c.query("SELECT BT_BELOP FROM BETALING WHERE BT_BF_ID = 2");
        QCOMPARE(paid.size(), 1);
        QCOMPARE(Money::parse(paid.value(0, 0).toString(), QLocale::c()), Money::fromUnits(100));
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbSalesWindow)
#include "tst_db_saleswindow.moc"
