/*
 * Runs the product search, currency, extra sale, product info and group button windows against a
 * shop database, and checks both their size on the till screen and what they do when used. The
 * products and currencies are inserted once; services() and search() then build the search windows
 * over that shared connection. Text is either typed, which leaves the search to start after a
 * pause, or set and searched at once through SearchNow(). Windows that block while open are driven
 * by a ModalDriver callback, which has to be registered before the call that opens them. Outside
 * services are replaced by callbacks that record what they were given.
 */
#include "DeviceRig.h"
#include "devices/AdvertScreen.h"
#include "devices/Opos.h"
#include "frame/config/IniDocument.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ui/ExceptionHandler.h"
#include "frame/ui/TastaturFull.h"
#include "PtyDevice.h"
#include "sales/lookup/MersalgVare.h"
#include "sales/lookup/PrisIValuta.h"
#include "sales/lookup/ProductSearchOpener.h"
#include "sales/lookup/Varegruppesalg.h"
#include "sales/lookup/Vareinfo.h"
#include "sales/lookup/VareSok.h"
#include "sales/PriceInCurrency.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/UpgradedDatabase.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "frame/config/Registry.h"

#include <functional>
#include <memory>

namespace {

// Accepts any login and leaves both output strings untouched, which is enough for a window that is
// just built and measured.
struct WindowLogin final : IExtraSaleLogin
{
    bool Login(int, QString*, QString*) override { return true; }
};

using MakeLookupWindow = std::function<std::unique_ptr<QWidget>()>;

} // namespace

// Lets a test data column hold the factory, since Qt Test stores column values by meta type.
Q_DECLARE_METATYPE(MakeLookupWindow)

// The windows over the shop database: finger-sized on the 1024 × 768 screen, and their behaviour offscreen.
class TestDbLookupWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any window is built, because the on-screen keyboards inside them take their
        // layouts from these defaults.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('K1', 'Kaffe mørk', 49.9)");
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('K2', 'Kaffe lys', 39.9)");
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('T1', 'Te', 29.9)");
        // Only the test's own currencies have active tenders.
        c.exec("UPDATE betalingform SET bf_aktiv = 0");
        // The rate is for 100 units: one ZZE costs 98.5 / 100 = 0.985 kroner, so 197 kroner make
        // exactly 200 ZZE. The currency tests below rest on these numbers.
        c.exec(
            "INSERT INTO valuta (vu_id, vu_navn, vu_kurs, vu_enhet) VALUES ('ZZE', 'Testeuro', 98.5, 100)");
        c.exec("INSERT INTO valuta (vu_id, vu_navn, vu_kurs, vu_enhet) VALUES ('ZZU', 'Testdollar', 10, 1)");
        // The upgraded database may already hold NOK, and then its own row is kept.
        if (c.query("SELECT vu_id FROM valuta WHERE vu_id = 'NOK'").isEmpty())
            c.exec("INSERT INTO valuta (vu_id, vu_navn) VALUES ('NOK', 'Norske kroner')");
        c.exec("UPDATE innstillinger SET in_vu_id = 'NOK'");
        const QString local = c.query("SELECT in_vu_id FROM innstillinger").first("in_vu_id").toString();
        // Takes the first free tender number. COALESCE makes it 1 when the table is empty, where
        // MAX alone would give null.
        const int tender =
            c.query("SELECT COALESCE(MAX(bf_id), 0) + 1 AS next FROM betalingform").first("next").toInt();
        c.exec("INSERT INTO betalingform (bf_id, bf_navn, bf_aktiv, bf_vu_id) VALUES (?, 'Euro', 1, 'ZZE')",
               {tender});
        // An inactive tender, so ZZU has a valid rate and must still be left out of the currency
        // lists.
        c.exec("INSERT INTO betalingform (bf_id, bf_navn, bf_aktiv, bf_vu_id) VALUES (?, 'Dollar', 0, 'ZZU')",
               {tender + 1});
        // The update above changes nothing if the settings table has no row, so this confirms that
        // a local currency is really in place.
        QVERIFY(!local.isEmpty());
    }
    void cleanupTestCase() { database_.reset(); }

    // The rows carry factories and not finished windows, so each window is built when its own row
    // runs and is gone before the next.
    void windowsFitTheScreen_data()
    {
        QTest::addColumn<MakeLookupWindow>("make");
        QTest::newRow("TfrmVareSok") << MakeLookupWindow(
            [this] { return std::unique_ptr<QWidget>(search()); });
        QTest::newRow("TfrmVareSokAPI") << MakeLookupWindow(
            [this] { return std::unique_ptr<QWidget>(std::make_unique<TfrmVareSokAPI>(services())); });
        QTest::newRow("TfrmPrisIValuta") << MakeLookupWindow([this] {
            return std::unique_ptr<QWidget>(
                std::make_unique<TfrmPrisIValuta>(database_->connection(), QStringLiteral("0.00")));
        });
        QTest::newRow("TfrmMersalgVare") << MakeLookupWindow([this] {
            return std::unique_ptr<QWidget>(std::make_unique<TfrmMersalgVare>(
                database_->connection(), prompter_, login_, 2, [] { return std::optional<QString>(); }));
        });
        // This window shows a finished result, so a hand-made stock row stands in for a database
        // read.
        QTest::newRow("TfrmVareinfo") << MakeLookupWindow([] {
            VareInfoResult result;
            result.stock = db::Rows({"ik_avdelingsnummer", "ku_adresse1", "bh_antall", "VA_NAVN"},
                                    {{"101", "Butikk", 2.0, "Sykkel"}});
            return std::unique_ptr<QWidget>(
                std::make_unique<TfrmVareinfo>(result, QStringLiteral("101"), QStringLiteral("0.00")));
        });
    }
    void windowsFitTheScreen()
    {
        QFETCH(MakeLookupWindow, make);
        const std::unique_ptr<QWidget> window = make();
        // The keyboards are set up before the window is shown, so they are part of the size and
        // the buttons measured below.
        for (auto* keyboard : window->findChildren<TfraTastaturFull*>())
            keyboard->Initialize();
        window->show();
        // Sizes are read only once the window is exposed, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), HangGuardMs));
        QVERIFY2(window->width() <= 1024 && window->height() <= 768,
                 qPrintable(QStringLiteral("%1 × %2").arg(window->width()).arg(window->height())));
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Check boxes, the tab bar's own buttons and the corner button of a table are not
            // finger targets here. Buttons on a tab page that is not in front are not visible to
            // the window either, so they are passed over.
            if (!button->isVisibleTo(window.get()) || button->inherits("QCheckBox") ||
                button->parent()->inherits("QTabBar") || button->inherits("QTableCornerButton"))
                continue;
            QVERIFY2(button->height() >= 40,
                     qPrintable(button->objectName() + QStringLiteral(" is %1 high").arg(button->height())));
        }
    }

    // Right after the keys the search is still pending and the count is blank. The pause can run
    // out only while events are processed, which happens inside the timed compare.
    void searchWaitsForAPause()
    {
        std::unique_ptr<TfrmVareSok> window = search();
        window->show();
        QTest::keyClicks(window->edSok, QStringLiteral("kaffe"));
        QVERIFY(window->SearchPending());
        QCOMPARE(window->lblAntall->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(window->lblAntall->text(), QStringLiteral("Søket viser 2 varer."),
                                  HangGuardMs);
        QVERIFY(!window->SearchPending());
        QCOMPARE(window->grdVare->model()->rowCount(), 2);
        QCOMPARE(window->SelectedVa_Id(), QStringLiteral("K1"));

        // An empty search text gives no rows and no count, not the whole product list.
        window->edSok->clear();
        window->SearchNow();
        QCOMPARE(window->grdVare->model()->rowCount(), 0);
        QCOMPARE(window->lblAntall->text(), QString());
    }

    void enterBuysOnlyWithThePurchaseCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("KJØP") << "KJØP" << true;
        QTest::newRow("other caption") << "OK" << false;
    }
    // Return in the grid accepts the window only when the OK button's caption equals
    // fPurchaseCaption. Otherwise the dialog keeps its initial result, which is Rejected.
    void enterBuysOnlyWithThePurchaseCaption()
    {
        QFETCH(QString, caption);
        QFETCH(bool, accepted);
        std::unique_ptr<TfrmVareSok> window = search();
        window->fPurchaseCaption = QStringLiteral("KJØP");
        window->OKBtn->setText(caption);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), HangGuardMs));
        window->edSok->setText(QStringLiteral("te"));
        window->SearchNow();
        // Down moves from the search field into the results; the wait lets the chosen row enable
        // the OK button before Return is pressed.
        QTest::keyClick(window->edSok, Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(window->OKBtn->isEnabled(), HangGuardMs);
        QTest::keyClick(window->grdVare, Qt::Key_Return);
        QCOMPARE(window->result() == QDialog::Accepted, accepted);
    }

    // A sale needs both a back office and payment mode to get the API window, while a plain lookup
    // needs just the back office. The middle row is where the two differ.
    void whichSearchWindow_data()
    {
        QTest::addColumn<bool>("backOffice");
        QTest::addColumn<bool>("paymentMode");
        QTest::addColumn<bool>("saleGetsApi");
        QTest::addColumn<bool>("lookupGetsApi");
        QTest::newRow("no back office") << false << true << false << false;
        QTest::newRow("back office, ordinary sale") << true << false << false << true;
        QTest::newRow("back office, order payment") << true << true << true << true;
    }
    void whichSearchWindow()
    {
        QFETCH(bool, backOffice);
        QFETCH(bool, paymentMode);
        QFETCH(bool, saleGetsApi);
        QFETCH(bool, lookupGetsApi);
        QCOMPARE(ProductSearchOpener::KindForSale(backOffice, paymentMode) == ProductSearchKind::BackOffice,
                 saleGetsApi);
        QCOMPARE(ProductSearchOpener::KindForLookup(backOffice) == ProductSearchKind::BackOffice,
                 lookupGetsApi);
    }

    void theSaleBuysTheChosenProduct()
    {
        ProductSearchOpener opener([this] { return services(); }, [] { return false; });
        qint64 customer = 0;
        // Registered first because OpenForSale() does not return until the window closes. The
        // customer number is copied out, as the window cannot be asked afterwards.
        ModalDriver::onNextModal([&](QWidget* window) {
            auto* search = qobject_cast<TfrmVareSok*>(window);
            QVERIFY(search);
            customer = search->CurrentKu_Id;
            QCOMPARE(search->OKBtn->text(), QStringLiteral("KJØP"));
            search->edSok->setText(QStringLiteral("te"));
            search->SearchNow();
            QTest::keyClick(search->edSok, Qt::Key_Down);
            QTRY_VERIFY_WITH_TIMEOUT(search->OKBtn->isEnabled(), HangGuardMs);
            QTest::keyClick(search->grdVare, Qt::Key_Return);
        });
        QCOMPARE(opener.OpenForSale(5, false, nullptr), std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(customer, qint64(5));

        // Cancelling gives an empty optional, which a caller can tell apart from an id.
        ModalDriver::onNextModal([](QWidget* window) { ModalDriver::click(window, "CancelBtn"); });
        QCOMPARE(opener.OpenForSale(1, false, nullptr), std::optional<QString>());
    }

    // Two settings work together here: the stock filter decides which rows are listed, and stock
    // control decides whether a listed row may be chosen.
    void stockOnlyAndStockControl()
    {
        ProductSearchServices s = services();
        s.settings.DisplayWithStockOnly = true;
        s.LumoraInternetOrderStockControl = true;
        QList<QStringList> asked;
        // Stands in for the API: notes the ids of each request and answers with three of K1 in
        // internet stock and none of K2.
        s.productItems = [&](const IapiProductItemRequestDto& request) {
            QStringList ids;
            for (const TNullable<QString>& id : *request->ProductItemIds)
                ids.append(id.GetValueOrDefault());
            asked.append(ids);
            auto reply = std::make_shared<TapiProductItemResponseDto>();
            reply->Success = true;
            auto dark = std::make_shared<TapiProductItemDto>();
            dark->Id = QStringLiteral("K1");
            dark->AvailableInternetStock = Quantity::fromUnits(3);
            auto light = std::make_shared<TapiProductItemDto>();
            light->Id = QStringLiteral("K2");
            light->AvailableInternetStock = Quantity();
            reply->ProductItems = QList<IapiProductItemDto>{dark, light};
            return reply;
        };
        TfrmVareSokAPI window(s);
        QVERIFY(window.lblKunBeholdning->isVisibleTo(&window));
        window.show();
        window.edSok->setText(QStringLiteral("kaffe"));
        window.SearchNow();
        // Both hits are asked for in a single request, and K2 is then dropped for having no stock.
        QCOMPARE(asked, QList<QStringList>{(QStringList{"K1", "K2"})});
        QCOMPARE(window.grdVare->model()->rowCount(), 1);
        QCOMPARE(window.SelectedVa_Id(), QStringLiteral("K1"));

        // Ordering for replenishment switches the stock filter off, so products that are out of
        // stock can be found again and both rows return.
        window.SetReplenishmentOrdering(true);
        QVERIFY(!window.DisplayWithStockOnly());
        window.SearchNow();
        QCOMPARE(window.grdVare->model()->rowCount(), 2);
        window.grdVare->setFocus();
        // Row 1 is K2 with no internet stock, so it is listed but cannot be chosen; going back to
        // K1 enables the button again. The waits allow for the button being updated through
        // events.
        window.grdVare->setCurrentIndex(window.grdVare->model()->index(1, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!window.OKBtn->isEnabled(), HangGuardMs);
        window.grdVare->setCurrentIndex(window.grdVare->model()->index(0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(window.OKBtn->isEnabled(), HangGuardMs);
    }

    void aFailedStockRequestLeavesTheWindowOpen()
    {
        ProductSearchServices s = services();
        s.productItems = [](const IapiProductItemRequestDto&) -> IapiProductItemResponseDto {
            throw Exception(QStringLiteral("Lumora API svarer ikke"));
        };
        TfrmVareSokAPI window(s);
        window.show();
        QString shown;
        // The error is itself a modal window. Its message is copied before reject() closes it,
        // since the waiting below goes on only after that.
        ModalDriver::onNextModal([&](QWidget* error) {
            auto* handler = qobject_cast<TfraExceptionHandler*>(error);
            QVERIFY(handler);
            shown = handler->Message();
            handler->reject();
        });
        // Typing lets the pause start the search, so the exception is raised while events are
        // processed and ends in the error window instead of in the test function.
        QTest::keyClicks(window.edSok, QStringLiteral("kaffe"));
        QTRY_COMPARE_WITH_TIMEOUT(shown, QStringLiteral("Lumora API svarer ikke"), HangGuardMs);
        QVERIFY(window.isVisible());
        // The failed search must not stay pending, or the window would seem to be searching still.
        QVERIFY(!window.SearchPending());
    }

    void currencyPage()
    {
        TfrmPrisIValuta window(database_->connection(), QStringLiteral("0.00"));
        // ZZU is left out for its inactive tender and NOK is not listed, which leaves ZZE alone.
        QCOMPARE(window.grdValuta->rowCount(), 1);
        QCOMPARE(window.grdValuta->item(0, 0)->text(), QStringLiteral("ZZE"));
        // 197 × 100 / 98.5 = 200, worked out as the text changes without any button. Text that is
        // not a number gives N/A.
        window.edPris->setText(QStringLiteral("197"));
        QCOMPARE(window.edOmregnet->text(), QStringLiteral("200,00"));
        window.edPris->setText(QStringLiteral("tolv"));
        QCOMPARE(window.edOmregnet->text(), QStringLiteral("N/A"));
    }

    void priceOnTheAdvertScreen()
    {
        const IniDocument ini = IniDocument::fromBytes("[AdvertDisplay]\r\n");
        ManualClock clock;
        AdvertScreen advert(ini, clock);
        QStringList shown;
        // Collects each text sent to the overlay, since the converted price is looked for there
        // and not in the two lines.
        advert.SetOverlay([&](AdvertScreen::Label, const QString& text) { shown.append(text); });
        // These two lines are what the customer saw before the window opened, and they must be
        // back when it closes.
        advert.SetLine1(QStringLiteral("Kaffe"));
        advert.SetLine2(QStringLiteral("Totalt"));
        TfrmPrisIValuta window(database_->connection(), QStringLiteral("0.00"));
        window.SetPrompter(&prompter_);
        window.SetAdvert(&advert, QString());
        window.DefaultTabSheet = window.tsOppgiPris;
        ModalDriver::onNextModal([&](QWidget*) {
            window.edPris->setText(QStringLiteral("197"));
            window.btnVisPris->click();
            QCOMPARE(advert.Line1(), QStringLiteral("Unit price NOK :"));
            QCOMPARE(advert.Line2(), QStringLiteral("Unit price ZZE :"));
            QVERIFY(shown.contains(QStringLiteral("200,00")));
            // The expected message is announced before the click that brings it up, as the
            // prompter answers from its script.
            prompter_.expectMessage(
                QStringLiteral("Klarte ikke å vise prisen til kunden. Sjekk tallet du har tastet inn."));
            window.edPris->setText(QStringLiteral("x"));
            window.btnVisPris->click();
            // A price that cannot be read leaves the earlier price lines standing on the
            // customer's screen.
            QCOMPARE(advert.Line2(), QStringLiteral("Unit price ZZE :"));
            window.btnLukk->click();
        });
        // Blocks until the callback above clicks btnLukk; the checks after it see the advert
        // screen as the closed window left it.
        window.Execute(QStringLiteral("K1"), Money(), Money::fromUnits(197), Quantity::fromUnits(1));
        QCOMPARE(advert.Line1(), QStringLiteral("Kaffe"));
        QCOMPARE(advert.Line2(), QStringLiteral("Totalt"));
        // Reports whether the prompter's script and the messages actually shown agreed.
        QCOMPARE(prompter_.problems(), QString());
    }

    void shelfLabelOfTheChosenRow()
    {
        // Gives K2 the number that the label must carry as a bar code. The row stays in the shared
        // database for the tests that follow.
        database_->connection().exec(
            "INSERT INTO varealias (vr_va_id, vr_id, vr_navn) VALUES ('K2', '7040000000024', 'EAN13')");
        DeviceRig rig;
        rig.setIni(QStringLiteral("OPOS"), QStringLiteral("Hylle"), QStringLiteral("COM6"));
        PtyDevice& printer = rig.plug(6);
        const IniFile ini(rig.iniFileName());
        // The search window gets pointers to this directory and to the devices below, so both are
        // declared before it and outlive it.
        OposDirectory directory(ini, PortMapping::fromIni(ini));
        const DeviceServices devices = rig.services();
        ProductSearchServices s = services();
        s.settings.LabelPrinterOPOSLogicalName = QStringLiteral("Hylle");
        s.opos = &directory;
        s.devices = &devices;
        TfrmVareSok window(s);
        window.show();
        QVERIFY(window.btnPrislapp->isVisibleTo(&window));
        // The fuller text leaves K2 as the selected product, the one with the bar code.
        window.edSok->setText(QStringLiteral("kaffe lys"));
        window.SearchNow();
        QCOMPARE(window.SelectedVa_Id(), QStringLiteral("K2"));
        window.btnPrislapp->click();
        // The literal is split because a hex escape takes in the hex digits that follow it, so the
        // 7 of the number would join \x02. The length of 16 is three leading bytes and thirteen
        // digits, without the closing zero.
        QTRY_VERIFY_WITH_TIMEOUT(printer.Received().contains(QByteArray("\x1dk\x02"
                                                                        "7040000000024",
                                                                        16)),
                                 HangGuardMs);
        QVERIFY(printer.Received().contains("Kaffe lys"));
        QVERIFY(printer.Received().contains("KR. 39,90"));
    }

    // One unit of 197 kroner is 200 ZZE, so two are 400. The total of 394 kroner converts to the
    // same 400, which shows that line and total agree. The product name comes back through the
    // last argument.
    void lineAndTotalInCurrency()
    {
        db::Connection& c = database_->connection();
        const QList<CurrencyRate> currencies = PriceInCurrency::Currencies(c);
        QString name;
        const QList<CurrencyAmounts> line = PriceInCurrency::Line(
            c, currencies, QStringLiteral("K1"), Quantity::fromUnits(2), Money::fromUnits(197), &name);
        QCOMPARE(name, QStringLiteral("Kaffe mørk"));
        QCOMPARE(line.size(), 1);
        QCOMPARE(line.first().Enhetspris, Money::fromUnits(200));
        QCOMPARE(line.first().LinjeSum, Money::fromUnits(400));
        QCOMPARE(PriceInCurrency::Total(currencies, Money::fromUnits(394)).first().LinjeSum,
                 Money::fromUnits(400));
    }

    void moreInfoOpensTheProductPage()
    {
        ProductSearchServices s = services();
        // The first %s takes the product id and the second the department number, whose
        // surrounding spaces are trimmed.
        s.settings.ProductInfoURL = QStringLiteral("http://127.0.0.1/vare?nr=%s&avd=%s");
        s.avdNr = QStringLiteral(" 12 ");
        QStringList opened;
        s.openPage = [&](const QString& url) { opened.append(url); };
        TfrmVareSok window(s);
        QVERIFY(window.VareInfoExists());
        window.edSok->setText(QStringLiteral("te"));
        window.SearchNow();
        QVERIFY(window.btnMerInfo->isEnabled());
        window.btnMerInfo->click();
        QCOMPARE(opened, QStringList{"http://127.0.0.1/vare?nr=T1&avd=12"});
        QVERIFY2(window.edSok->isEnabled(), "the searching state ended");
        // The id is percent-encoded, so its & and = cannot split the query. The %20 already in the
        // template is left alone, as only %s is a placeholder.
        QCOMPARE(TfrmVareSok::ProductInfoUrl(QStringLiteral("http://127.0.0.1/v/%s?a=%s&x=%20"),
                                             QStringLiteral("A&B=1"), QStringLiteral("12")),
                 QStringLiteral("http://127.0.0.1/v/A%26B%3D1?a=12&x=%20"));
    }

    // K1 is a top group with K2 beneath it. Clicking K1 opens the next level instead of selling,
    // although it uses the product's price; K2 has no children and is sold.
    void groupPanel()
    {
        db::Connection& c = database_->connection();
        c.exec("INSERT INTO varegruppe (vg_va_id, vg_brukvareprisen) VALUES ('K1', 1)");
        c.exec(
            "INSERT INTO varegruppe (vg_va_id, vg_hoved_vg_va_id, vg_brukvareprisen) VALUES ('K2', 'K1', 1)");
        QTemporaryDir folder;
        // The registry is kept in a file in a temporary folder, so the test reads and writes no
        // settings of the machine.
        Registry registry(folder.filePath(QStringLiteral("registry.ini")));
        registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\TfrmVaregruppesalg"), true);
        registry.WriteString(QStringLiteral("ButtonHeight"), QStringLiteral("50"));
        registry.CloseKey();
        QWidget panel;
        panel.resize(300, 190);
        TfrmVaregruppesalg groups(nullptr, &panel, 40, 5, 5, &registry);
        // The stored height of 50 wins over the 40 given to the constructor.
        QCOMPARE(groups.ButtonHeight, 50);
        groups.SetAdoConnection(&c);
        QList<QString> sold;
        groups.SellGroupItem = [&](const GroupItem& item) { sold.append(item.Vg_Va_ID); };
        groups.LoadData();
        // -1 opens the top level, the same value that top groups have as their parent.
        groups.GroupButtonClick(-1);
        QPushButton* top = groups.ButtonOf(0);
        // The panel itself is not shown, so isVisible() would be false for its buttons;
        // isVisibleTo() tells what would be seen within it.
        QVERIFY(top->isVisibleTo(&panel));
        // The width is the panel's 300 less a margin of 5 on both sides, which is 290.
        QCOMPARE(top->geometry(), QRect(5, 5, 290, 50));
        top->click();
        // Changing level hides the buttons and does not delete them, so this pointer can be used
        // again after the return.
        QVERIFY(!top->isVisibleTo(&panel));
        QVERIFY(groups.ReturnButton->isVisibleTo(&panel));
        // The return button comes below K2's button: 5 of margin, 50 of height and a gap of 5 put
        // its top at 60.
        QCOMPARE(groups.ReturnButton->geometry().top(), 60);
        groups.ButtonOf(1)->click();
        QCOMPARE(sold, QList<QString>{"K2"});
        groups.ReturnButton->click();
        QVERIFY(top->isVisibleTo(&panel));
        QVERIFY(!groups.ReturnButton->isVisibleTo(&panel));
    }

private:
    // Each caller gets its own bundle over the shared connection and prompter, and can change
    // settings or callbacks for one window alone.
    ProductSearchServices services()
    {
        ProductSearchServices s{database_->connection(), ProductSearchSettings()};
        s.prompter = &prompter_;
        return s;
    }
    std::unique_ptr<TfrmVareSok> search() { return std::make_unique<TfrmVareSok>(services()); }

    // Handed out by address as the keyboards' default, so it has to live as long as the windows of
    // this test do.
    SeededKeyboardLayouts layouts_;
    std::unique_ptr<UpgradedDatabase> database_;
    ScriptedPrompter prompter_;
    WindowLogin login_;
};

// Real widgets are shown here, so this main is not the one for tests without a GUI.
LUMORA_TEST_MAIN(TestDbLookupWindows)
#include "tst_db_lookupwindows.moc"
