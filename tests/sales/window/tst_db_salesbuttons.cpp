/*
 * Sells through the two calls behind the button panels, SellGroupItem and FindPluItem, and checks
 * the lines that land on the open sale. ButtonsTill builds a complete sales window from scripted
 * dialogs, prompter, login and a fixed clock, and each test has its own. The calls go straight to
 * the window's screen object, so no button is clicked here. The class shares one database, in
 * which the products and the clerk must be in place before a window opens.
 */
#include "ClerkFakes.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/ProgramFolder.h"
#include "sales/GroupSale.h"
#include "sales/SaveFixture.h"
#include "sales/window/TfrmOrdre.h"
#include "ScriptedSalesDialogs.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QPointer>
#include <QTest>

namespace {

// A sales window with the clerk Kari logged in, for the button panels.
struct ButtonsTill
{
    // Declared first because journal is initialised from it; the order of these members is also
    // the order in which they are built.
    db::Connection& connection;
    IniDocument ini = IniDocument::fromBytes("[General]\r\nUseSameOrderInstance=1\r\n");
    ScriptedPrompter prompter;
    ScriptedSalesDialogs dialogs;
    ScriptedSaleLogin login;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    TLogg journal{connection};
    // A QPointer turns null when the window is destroyed elsewhere, so the destructor below then
    // deletes null, which does nothing.
    QPointer<TfrmOrdre> window;

    ButtonsTill(db::Connection& c, const QString& folder)
        : connection(c)
    {
        // Set through a static call, not on this object, so a new till replaces the folder of the
        // one before it.
        ProgramFolder::setPath(folder);
        login.employee = clerkWith("7", "Kari", 100);
        login.lastLogout = clock.now();
        SaleSettings sale = SaleSettings::read(ini);
        sale.IN_AVDNR = QStringLiteral("12");
        sale.IN_KASSENR = QStringLiteral("3");
        ShopTexts shop;
        shop.IN_VU_ID = QStringLiteral("NOK");
        // The values are given by position, so their order has to follow the declaration of
        // SalesScreenParts. An empty pair of braces leaves that part at its default.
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
                               {},
                               {},
                               {},
                               {},
                               QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                               {},
                               {}};
        // The parts move into the screen and the screen into the window. Prompter, dialogs, login
        // and clock stay members of this struct, so the till must outlive its window.
        window = new TfrmOrdre(std::make_unique<SalesScreen>(std::move(parts)));
        window->show();
    }
    // The body of a destructor runs before the members are destroyed, so the window goes while the
    // dialogs, clock and journal are still there.
    ~ButtonsTill() { delete window.data(); }

    db::MemTable& lines() { return window->screen().ordre().memOrdrelinje; }
};

} // namespace

// The group and PLU buttons sell into the sale on the sales screen.
class TestDbSalesButtons : public QObject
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
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('8001', 'Brus', 30, 30, 15), ('8002', 'Bolle', 25, 25, 15)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
    }
    void cleanupTestCase() { database_.reset(); }

    // Sells the same group item twice. With no typed text the line costs 30; with "12" typed that
    // price wins and the line is marked as priced by hand.
    void groupButtonSellsAtTheTypedPrice()
    {
        ButtonsTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        GroupItem brus;
        brus.Vg_Va_ID = QStringLiteral("8001");
        brus.Caption = QStringLiteral("Brus (30)");
        brus.BrukVarePrisen = true;
        // The same 30 as the product's own price in the database, so the first line comes to 30
        // whichever of the two is used.
        brus.Pris = Money::fromUnits(30);
        till.window->screen().SellGroupItem(brus, QString());
        till.window->screen().SellGroupItem(brus, QStringLiteral("12"));
        QCOMPARE(till.lines().recordCount(), 2);
        // Record numbers start at 0, and the field readers work on the current record, so the line
        // must be chosen before its price is read.
        till.lines().setRecNo(0);
        QCOMPARE(till.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(30));
        till.lines().setRecNo(1);
        QCOMPARE(till.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(12));
        // Still reads the second line, the one sold at the typed price.
        QVERIFY(till.lines().asBoolean(QStringLiteral("Ol_ManuellPris")));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void pluButtonFindsTheProduct()
    {
        ButtonsTill till(database_->connection(), database_->folder());
        QVERIFY(till.window->open());
        // Takes the product number as its text and must give exactly one line with that product.
        till.window->screen().FindPluItem(QStringLiteral("8002"), false);
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.lines().asString(QStringLiteral("Ol_Va_Id")), QStringLiteral("8002"));
        // An unknown group product is refused with its message; nothing is added.
        till.prompter.expectMessage(QStringLiteral("Varegruppe 9999 ble ikke funnet"));
        GroupItem unknown;
        unknown.Vg_Va_ID = QStringLiteral("9999");
        unknown.BrukVarePrisen = true;
        till.window->screen().SellGroupItem(unknown, QString());
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbSalesButtons)
#include "tst_db_salesbuttons.moc"
