/*
 * Opens the product search in the ways the till uses it and checks what comes back: a bought sale
 * line, a plain lookup, a stock figure from the back office or a product page. Searches that open
 * modally are driven by a callback registered beforehand, because the opening call does not return
 * until the search closes. The product page tests instead build the search window directly and
 * show it without a modal loop. Database, keyboard layouts and back office peer are shared by the
 * class, and the peer is reset before each test.
 */
#include "backoffice/client/ApiWaitDialog.h"
#include "backoffice/client/ApiWrapper.h"
#include "BindingMainWindow.h"
#include "frame/config/IniDocument.h"
#include "frame/data/Logg.h"
#include "frame/login/AccessCardLookup.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/lookup/VareSok.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "sales/window/TillProductSearch.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Presses the bought product's row: the search text, the first row, then Enter on the grid.
void buyFirstFound(TfrmVareSok* search, const QString& text)
{
    // SearchNow() runs the search at once, so the helper need not wait for the typed text to take
    // effect.
    search->edSok->setText(text);
    search->SearchNow();
    // Down goes from the search field to the first row. The buy button becoming enabled is the
    // sign that a product is selected, so Return is sent to the grid only after that.
    QTest::keyClick(search->edSok, Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(search->OKBtn->isEnabled(), HangGuardMs);
    QTest::keyClick(search->grdVare, Qt::Key_Return);
}

// Whether the wait dialog came into sight while a wait ran.
class WaitDialogSighting : public QObject
{
public:
    // The opening call blocks the test while the back office is awaited, so a timer looks through
    // the top-level windows every 20 ms. A dialog that merely exists does not count; it must have
    // been visible.
    WaitDialogSighting()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<TfrmApiWaitDialog*>(window);
                    dialog && dialog->HasBeenVisible())
                    seen = true;
        });
        timer_.start(20);
    }
    bool seen = false;

private:
    QTimer timer_;
};

} // namespace

// The product search as the till binds it: the sales window's "Vareoppslag" buys into the sale, and the back
// office's stock is awaited behind the wait dialog.
class TestDbProductSearchBinding : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    SeededKeyboardLayouts layouts_;
    BackOfficePeer peer_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The keyboard keeps a pointer to this object's layouts, so cleanupTestCase() sets it back
        // to null before the object goes.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        // The stock test logs on with the same identity in parts, department 12 and till 3, and
        // the same password.
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        ProgramFolder::setPath(database_->folder());
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('8101', 'Kopp hvit', 100, 100, 25), ('8102', 'Kaffe mørk', 49.9, 49.9, 15)");
    }
    void init() { QVERIFY(peer_.reset()); }
    void cleanupTestCase()
    {
        database_.reset();
        ProgramFolder::setPath({});
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }

    void theSalesWindowsVareoppslagBuysTheFoundProduct()
    {
        BindingMainWindow main(connection());
        SalesWindowHost host([&main] { return main.context(); }, {});
        auto* window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        QString caption;
        // Registered before the action is triggered, as the search blocks inside trigger(). The
        // caption is copied out because the search window may be gone when it is compared.
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* search = qobject_cast<TfrmVareSok*>(shown);
            QVERIFY(search);
            // No back office connection is set on main here, so the plain search must open and not
            // the one that asks for stock.
            QVERIFY(!qobject_cast<TfrmVareSokAPI*>(shown));
            caption = search->OKBtn->text();
            // Lower-case "kopp" must find "Kopp hvit", the first of the two products, which is why
            // 8101 is expected in the sale.
            buyFirstFound(search, QStringLiteral("kopp"));
        });
        window->findChild<QAction*>(QStringLiteral("actiVareSok"))->trigger();
        db::MemTable& lines = window->screen().ordre().memOrdrelinje;
        // The line is awaited, since it may be added only after the search has closed and further
        // events have run.
        QTRY_COMPARE_WITH_TIMEOUT(lines.recordCount(), 1, HangGuardMs);
        QCOMPARE(caption, QStringLiteral("KJØP"));
        QCOMPARE(lines.valueAt(0, lines.fieldIndex(QStringLiteral("Ol_Va_Id"))).toString().trimmed(),
                 QStringLiteral("8101"));
        // The search is a price lookup of the till's journal.
        QVERIFY(connection()
                    .query("SELECT LO_MERKNADER FROM LOGG WHERE LO_LT_ID = 32")
                    .first(QStringLiteral("LO_MERKNADER"))
                    .toString()
                    .contains(QStringLiteral("Utvalg: kopp%")));
        QCOMPARE(main.prompter.problems(), QString());
        delete window;
    }

    void withoutBuyingTheSearchOnlyLooksUp()
    {
        BindingMainWindow main(connection(), "EnableBuyFromProductSearch=0\r\n");
        SalesWindowHost host([&main] { return main.context(); }, {});
        auto* window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        // Starts as true so that the test fails if the callback never runs.
        bool buyShown = true;
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* search = qobject_cast<TfrmVareSok*>(shown);
            QVERIFY(search);
            buyShown = search->OKBtn->isVisible();
            search->edSok->setText(QStringLiteral("kopp"));
            search->SearchNow();
            QTest::keyClick(search->edSok, Qt::Key_Down);
            QTest::keyClick(search->grdVare, Qt::Key_Return);
            // Return may or may not close the search when buying is off. If it is still open it
            // must be cancelled, or trigger() would never return.
            if (search->isVisible())
                ModalDriver::click(search, "CancelBtn");
        });
        window->findChild<QAction*>(QStringLiteral("actiVareSok"))->trigger();
        QVERIFY(!buyShown);
        QCOMPARE(window->screen().ordre().memOrdrelinje.recordCount(), 0);
        QCOMPARE(main.prompter.problems(), QString());
        delete window;
    }

    void theBackOfficesStockIsAwaitedBehindTheWaitDialog()
    {
        const QJsonObject item{
            {"id", "8101"}, {"name", "Kopp hvit"}, {"availableInternetStock", 7}, {"dtoVersion", 0}};
        // Slower than the three seconds the wait dialog stays out of sight.
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "Product/GetProductItems"},
            {"status", 200},
            {"delayMs", 3500},
            {"body", QString::fromUtf8(
                         QJsonDocument(QJsonObject{{"success", true}, {"productItems", QJsonArray{item}}})
                             .toJson())}}));
        // Address, department, till and password must fit the peer started in initTestCase().
        TapiWrapperSettings settings;
        settings.BaseUrl = peer_.baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = QStringLiteral("hemmelig");
        TapiWrapper api(settings);
        BindingMainWindow main(connection());
        // Set before context() is called for the search, so that the search is given the back
        // office connection. The connection is declared before main and outlives it.
        main.api = &api;
        TillProductSearch search(main.context(), nullptr);
        WaitDialogSighting sighting;
        QString stock;
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* window = qobject_cast<TfrmVareSokAPI*>(shown);
            QVERIFY(window);
            window->edSok->setText(QStringLiteral("kopp"));
            window->SearchNow();
            // Read straight after SearchNow(), with no waiting, so the search must itself have
            // held on through the 3.5 second reply. Column 3 of the first row holds the stock,
            // here the 7 from the reply.
            stock = window->grdVare->model()->index(0, 3).data().toString();
            // The wait dialog has gone; the search window takes the keys again.
            QApplication::setActiveWindow(window);
            QTest::keyClick(window->edSok, Qt::Key_Down);
            QTRY_VERIFY_WITH_TIMEOUT(window->OKBtn->isEnabled(), HangGuardMs);
            QTest::keyClick(window->grdVare, Qt::Key_Return);
        });
        // Returns once the callback has bought the row, with the product number as its result; no
        // sales window takes part.
        QCOMPARE(search.OpenForSale(ProductSearchOpening{true, 1, true}, nullptr),
                 std::optional<QString>(QStringLiteral("8101")));
        QVERIFY(sighting.seen);
        QCOMPARE(stock, Quantity::fromUnits(7).toString(QLocale()));
        // One matching request among those the peer received is enough, so other calls to the back
        // office do not disturb the check.
        bool asked = false;
        for (const QJsonValue& request : peer_.requests())
            asked = asked || request.toObject().value("path").toString().contains("Product/GetProductItems");
        QVERIFY(asked);
    }

    void aProductPageTellsItIsNotAvailable()
    {
        BindingMainWindow main(connection(), "[WebBrowser]\r\nProductInfoURL=https://info.example/%s/%s\r\n");
        QStringList logged;
        SalesScreenContext context = main.context();
        // Replaces the text log with a list, so the test can check that the message shown to the
        // clerk is also logged, exactly once.
        context.textLog = [&logged](const QString& line) { logged.append(line); };
        TillProductSearch search(context, nullptr);
        // Shown without a modal loop, so the test can click and compare line by line. It is
        // declared after the search whose services it uses and is therefore destroyed first.
        TfrmVareSok window(search.Services());
        window.show();
        window.edSok->setText(QStringLiteral("kopp"));
        window.SearchNow();
        main.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        window.btnMerInfo->click();
        QCOMPARE(main.prompter.problems(), QString());
        QCOMPARE(logged, QStringList{QStringLiteral("Denne funksjonen er ikke tilgjengelig")});
        // The search must remain usable after the message.
        QVERIFY(window.edSok->isEnabled());
    }

    // With the main window's browsers the product page opens there, its product and department encoded.
    void aProductPageOpensInTheMainWindowsBrowser()
    {
        BindingMainWindow main(connection(), "[WebBrowser]\r\nProductInfoURL=https://info.example/%s/%s\r\n");
        QStringList opened;
        SalesScreenContext context = main.context();
        // This callback is the only difference in setup that matters from the test above: with it
        // the page address is handed over and no message is expected.
        context.openProductPage = [&opened](const QString& address) { opened.append(address); };
        TillProductSearch search(context, nullptr);
        TfrmVareSok window(search.Services());
        window.show();
        window.edSok->setText(QStringLiteral("kopp"));
        window.SearchNow();
        // An empty product number would make the comparison below match the bare start of the
        // address, so a selected product is required first.
        QVERIFY(!window.SelectedVa_Id().isEmpty());
        window.btnMerInfo->click();
        QCOMPARE(opened.size(), 1);
        // The address is compared up to and including the encoded product number, which fills the
        // first placeholder of the setting.
        QVERIFY(
            opened.first().startsWith(QStringLiteral("https://info.example/") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(window.SelectedVa_Id()))));
        QCOMPARE(main.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbProductSearchBinding)
#include "tst_db_productsearchbinding.moc"
