#include "DeviceRig.h"
#include "devices/AdvertScreen.h"
#include "devices/CustomerDisplay.h"
#include "devices/Hardware.h"
#include "fiscal/SigningKey.h"
#include "PtyDevice.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

// The payment screen of a clerk who pays the rest in cash and, on the after-payment display, scans the
// next sale's first code.
struct ScanAfterPaymentView final : IBetalingView
{
    // A reference to the rules that the view was made for, which therefore have to outlive it.
    TfrmBetaling& rules;
    QString scanned;
    // Tells the first showing from the next, so the same view object has to serve both.
    bool paid = false;
    ScanAfterPaymentView(TfrmBetaling& r, QString code)
        : rules(r)
        , scanned(std::move(code))
    {}
    bool ShowModal() override
    {
        // The exchange sets the flag and returns its old value: false on the first call, which
        // goes on to pay, and true on the second, which scans the code and is done.
        if (std::exchange(paid, true)) {
            rules.scanFieldKey(true, scanned);
            return true;
        }
        // Finds the cash item by its tender number but presses it by its own id, which is what the
        // rules take. The loop stops after one press, so the rest is paid once.
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == 1) {
                rules.runShown([&] { rules.OnPaymentBtnClick(item.id); });
                break;
            }
        // Completed as a separate step after the payment, in the way a clerk presses two buttons.
        rules.runShown([&] { rules.PaymentComplete(); });
        return true;
    }
    // There is no window behind this view, so closing and repainting have nothing to do.
    void Close(bool) override {}
    void Refresh() override {}
};

// The advert screen's window with its own rules, keeping the pages it opened in place of a browser.
class PageRecordingAdvertWindow final : public IAdvertWindow
{
public:
    PageRecordingAdvertWindow(const IniAccess& ini, const Clock& clock)
        : screen_(ini, clock)
    {}
    QStringList pages;
    // The sale's lines go to the same screen object that decides on the pages below, so its rules
    // see both.
    IAdvertLines& Lines() override { return screen_; }
    QString DefaultURL() const override { return screen_.DefaultURL(); }
    void ShowOnCustomerScreen() override {}
    void DisplayAdvert(const QString& SaleURL) override
    {
        // Navigate decides whether the page may be shown. A page it turns down is not noted, which
        // lets a test see the minimum display time at work.
        if (screen_.Navigate(SaleURL))
            pages.append(SaleURL);
    }

private:
    AdvertScreen screen_;
};

SalesScreenFacts restaurantFacts()
{
    SalesScreenFacts facts;
    facts.restaurantMode = true;
    return facts;
}

} // namespace

// What the sales window does beyond the receipt's own rules: the discount buttons, take-away, the
// customer display through the sale, the stock movements of a saved sale, the main window's last receipt
// and a code scanned on the after-payment display.
class TestDbWindowSaleSteps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    // Ordered by line id, so that row 0 is the line saved first and the rows can be compared with
    // the order of typing.
    db::Rows savedLines()
    {
        return connection().query(
            "SELECT OL_VA_ID, OL_ANTALL, OL_RABATT, OL_MVASATS, OL_SALGSPRIS FROM ORDRELINJE "
            "WHERE OL_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE) ORDER BY OL_ID");
    }
    // Gives null when the window has no such button, so the callers check the result before they
    // click.
    static QToolButton* button(SaleWindowRig& till, const char* name)
    {
        return till.window->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // Sends the focus event straight to the field. It is handled before the call returns and does
    // not depend on the window being the active one on the desktop.
    static void enterProductField(SaleWindowRig& till)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(till.productField(), &in);
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The products differ in what the tests need. 7001 may be discounted by 100 % and 7002 by
        // 20 %. 8101 has a take-away rate but no take-away price, 8102 has both, and 8103 has
        // neither.
        connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS, VA_MVASATS2, "
            "VA_TAMEDHJEMPRIS, "
            "VA_MAKSRABATT) VALUES "
            "('7001', 'Kaffe', 100, 100, 25, NULL, NULL, 100), ('7002', 'Te', 40, 40, 25, NULL, NULL, 20), "
            "('8101', 'Burger', 112, 112, 12, 25, NULL, NULL), ('8102', 'Pizza', 150, 150, 25, 15, 99, "
            "NULL), "
            "('8103', 'Cola', 30, 30, 25, NULL, NULL, NULL)");
    }
    void cleanupTestCase() { database_.reset(); }

    // Each button of the panel "Rabatt" discounts the current line by its own percentage; the products
    // that take no discount refuse it with their text and keep their price.
    void theDiscountButtonsDiscountTheCurrentLine_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<qint64>("sold");
        QTest::addColumn<qint64>("quantity"); // after the press
        QTest::addColumn<qint64>("discount"); // %
        QTest::addColumn<qint64>("total");    // kr
        // Five at 100 make 500, so 30 % off leaves 350; the next two rows leave 250 and 150 in the
        // same way.
        QTest::newRow("30%") << "7001"
                             << "btnDiscount1"
                             << "" << 5LL << 5LL << 30LL << 350LL;
        QTest::newRow("50%") << "7001"
                             << "btnDiscount2"
                             << "" << 5LL << 5LL << 50LL << 250LL;
        QTest::newRow("70%") << "7001"
                             << "btnDiscount3"
                             << "" << 5LL << 5LL << 70LL << 150LL;
        // The button sets the quantity to two whatever was sold before, here five, and takes 50 %
        // off: 2 x 100 at half price is 100.
        QTest::newRow("2 for 1 of five") << "7001"
                                         << "btnTwoForOne"
                                         << "" << 5LL << 2LL << 50LL << 100LL;
        // The gift card is not among the products of the shared database; the test adds it and
        // removes it again.
        QTest::newRow("a gift card") << "7501"
                                     << "btnDiscount1"
                                     << "Du kan ikke gi rabatt på gavekort" << 1LL << 1LL << 0LL << 100LL;
        // The button asks for 30 % where the product allows 20. The discount is refused as a whole
        // and not cut down to 20, so the total stays 5 x 40 = 200.
        QTest::newRow("beyond the product's 20 %")
            << "7002"
            << "btnDiscount1"
            << "Denne varen har en maksimumsrabatt på 20,00 %" << 5LL << 5LL << 0LL << 200LL;
    }
    void theDiscountButtonsDiscountTheCurrentLine()
    {
        QFETCH(QString, product);
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        QFETCH(qint64, sold);
        QFETCH(qint64, quantity);
        QFETCH(qint64, discount);
        QFETCH(qint64, total);
        connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('7501', 'Gavekort', "
            "100, 0)");
        connection().exec("INSERT INTO GavekortVare (GAV_VA_ID, GAV_AKTIV) VALUES ('7501', 1)");
        // Runs however the test ends, also after a failed check or the early return for refusals;
        // otherwise the next row would insert product 7501 a second time. It is declared before
        // the till, so the till is gone when the rows are deleted.
        const auto giftCardGoes = qScopeGuard([this] {
            connection().exec("DELETE FROM GavekortVare");
            connection().exec("DELETE FROM VARE WHERE VA_ID = '7501'");
        });
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nEnableDiscountButtons=1\r\n");
        QVERIFY(till.window->open());
        QVERIFY(till.window->findChild<QWidget*>(QStringLiteral("pnlDiscount"))->isVisible());
        // The keypad quantity is set before the product is typed and goes to that product's line.
        till.screen().keypadQuantity = Quantity::fromUnits(sold);
        till.type(product);
        // Announced after the product is typed and before the button is pressed, since the refusal
        // belongs to the press.
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        // The fetched text of the same name hides the helper function, hence the explicit this.
        QToolButton* pressed = this->button(till, button.toLatin1().constData());
        QVERIFY(pressed && pressed->isEnabled());
        // The scan field takes the focus back, also after a refusal.
        pressed->setFocus();
        QTest::mouseClick(pressed, Qt::LeftButton);

        QCOMPARE(till.lines().asQuantity(QStringLiteral("Ol_Antall")), Quantity::fromUnits(quantity));
        QCOMPARE(till.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(discount));
        QCOMPARE(till.total(), Money::fromUnits(total));
        // The focus may return through the event loop, after the click has been handled, so the
        // check waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(till.window->focusWidget(), till.productField(), HangGuardMs);
        QCOMPARE(till.prompter.problems(), QString());
        // A refused discount has been checked in full by now; the rows below concern a discount
        // that is saved with its line.
        if (!refusal.isEmpty())
            return;
        till.action("actiPayment")->trigger();
        const db::Rows saved = savedLines();
        QCOMPARE(saved.size(), 1);
        // The column holds a percentage. Money serves here as a reader of decimal values, so 30 %
        // compares equal to 30 units.
        QCOMPARE(Money::fromSqlValue(saved.value(0, "OL_RABATT")), Money::fromUnits(discount));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Without "General"/"EnableDiscountButtons" the panel is not there to press.
    void theDiscountButtonsHideWithoutTheirSetting()
    {
        SaleWindowRig till(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(till.window->open());
        // The panel is hidden rather than left out: it can still be found in the window.
        QVERIFY(!till.window->findChild<QWidget*>(QStringLiteral("pnlDiscount"))->isVisible());
    }

    // "TakeAway" in the restaurant layout moves every line to its take-away rate and price and back; the
    // button shows "checked" while it is on, a line sold meanwhile takes the take-away rate, and the sale is
    // saved at the take-away VAT.
    void takeAwayRepricesEveryLineAndTheSaleKeepsTheTakeAwayVat()
    {
        // The restaurant layout is combined with the setting that shows the scan field, as the
        // products are entered through it.
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nScanFieldInRestaurantModeVisible=1\r\n",
                           {}, restaurantFacts());
        QVERIFY(till.window->open());
        for (const char* product : {"8101", "8102", "8103"})
            till.type(QString::fromLatin1(product));
        // 112 + 150 + 30 at the ordinary prices.
        QCOMPARE(till.total(), Money::fromUnits(292));
        // In this layout the button named for parking is the one that switches take-away.
        QToolButton* takeAway = button(till, "bbtnPark");
        QVERIFY(takeAway && takeAway->isVisible());
        QVERIFY(takeAway->icon().isNull());

        // Reads a line as its rate and price, with the C locale so that the expected texts do not
        // depend on the language of the machine.
        const auto line = [&](int row) {
            return QStringLiteral("%1 %2").arg(
                till.lineValue(row, "Ol_Mvasats").value<Percent>().toString(QLocale::c(), 0),
                till.lineValue(row, "Ol_Salgspris").value<Money>().toString(QLocale::c(), 2));
        };
        QTest::mouseClick(takeAway, Qt::LeftButton);
        // Without a take-away price of its own the burger keeps its price before VAT: 112 at 12 %
        // is 100 net, and 25 % on top gives 125.
        QCOMPARE(line(0), QStringLiteral("25 125.00"));
        // The pizza has a take-away price, so 99 is used as it stands and nothing is worked out
        // from 150.
        QCOMPARE(line(1), QStringLiteral("15 99.00"));
        // The cola has no take-away rate or price and stays as it was, which makes the total 125 +
        // 99 + 30 = 254.
        QCOMPARE(line(2), QStringLiteral("25 30.00"));
        QCOMPARE(till.total(), Money::fromUnits(254));
        QVERIFY(!takeAway->icon().isNull());
        // Icons cannot be compared directly, so the drawn images are.
        QCOMPARE(takeAway->icon().pixmap(32).toImage(),
                 QPixmap(QStringLiteral(":/BITMAP/checked")).toImage());

        QTest::mouseClick(takeAway, Qt::LeftButton);
        // Back to the exact starting values. Here a rounding left over from the conversion would
        // show.
        QCOMPARE(line(0), QStringLiteral("12 112.00"));
        QCOMPARE(line(1), QStringLiteral("25 150.00"));
        QCOMPARE(line(2), QStringLiteral("25 30.00"));
        QCOMPARE(till.total(), Money::fromUnits(292));
        QVERIFY(takeAway->icon().isNull());

        QTest::mouseClick(takeAway, Qt::LeftButton);
        // Sold while take-away is on, so the line starts at 125 without a further press.
        till.type(QStringLiteral("8101"));
        QCOMPARE(line(3), QStringLiteral("25 125.00"));
        till.action("actiPayment")->trigger();
        const db::Rows saved = savedLines();
        QCOMPARE(saved.size(), 4);
        // Rates are read as decimal values through Money, as the discount is above. The saved
        // lines keep the take-away rate and price, not those of the product.
        QCOMPARE(Money::fromSqlValue(saved.value(0, "OL_MVASATS")), Money::fromUnits(25));
        QCOMPARE(Money::fromSqlValue(saved.value(1, "OL_MVASATS")), Money::fromUnits(15));
        QCOMPARE(Money::fromSqlValue(saved.value(1, "OL_SALGSPRIS")), Money::fromUnits(99));
        const db::Rows vat = connection().query(
            "SELECT ORMS_SATS, ORMS_GRUNNLAG FROM ORDRE_MVA_SATS WHERE ORMS_OR_ID = (SELECT MAX(OR_ID) FROM "
            "ORDRE) ORDER BY ORMS_SATS");
        // Four lines fall into two rates. The 15 % row holds the pizza at 99; the 25 % row holds
        // 125 + 30 + 125 = 280, so the basis is summed from prices with VAT included.
        QCOMPARE(vat.size(), 2);
        QCOMPARE(Money::fromSqlValue(vat.value(0, "ORMS_GRUNNLAG")), Money::fromUnits(99));
        QCOMPARE(Money::fromSqlValue(vat.value(1, "ORMS_GRUNNLAG")), Money::fromUnits(280));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The customer display follows the sale: the welcome to the shop on a new receipt, each line with the
    // total, the payment screen's total, and the welcome text once the sale is done, with nothing left
    // queued behind either.
    void theCustomerDisplayFollowsTheSale()
    {
        DeviceRig rig;
        // Plugged in before the hardware is created, with the number that the port name COM2 below
        // refers to.
        PtyDevice& line = rig.plug(2);
        std::unique_ptr<THardware> hardware = rig.hardware();
        TCustomerDisplay* display = hardware->CustomerDisplay();
        // The port is named first, then the hardware is told of the change, and then the serial
        // lines are opened.
        display->SetPort(QStringLiteral("COM2"));
        hardware->PortChanged();
        hardware->OpenSerials();
        SaleWindowRig till(connection(), database_->folder(), sameOrderInstanceIni);
        // The display belongs to the hardware object, which is declared before the till and so
        // outlives it.
        till.display = [display] { return display; };
        // A message of the previous sale that is to stand for another 60 seconds. The test never
        // moves this clock, so the welcome can appear in time only if the new receipt pushes the
        // old message aside.
        display->DisplayText(QStringLiteral("Forrige"), QStringLiteral("salg"), rig.clock.now().addSecs(60));
        QVERIFY(till.window->open());
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Velkommen til"), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Butikken AS"), HangGuardMs);
        QVERIFY(display->Queue().isEmpty());

        till.type(QStringLiteral("7001"));
        // Builds the expected line with the display's own layout function, so the test does not
        // repeat how the two texts are spaced on the line.
        const auto shows = [&](const char* left, const char* right) {
            return line.Received().contains(
                TCustomerDisplay::LineOf(QString::fromLatin1(left), QString::fromLatin1(right)).toLatin1());
        };
        QTRY_VERIFY_WITH_TIMEOUT(shows("Kaffe", "100,00"), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(shows("Totalt", "100,00"), HangGuardMs);
        // The received bytes pile up. They are cleared so that the matches below come from the
        // second product.
        line.ClearReceived();
        till.type(QStringLiteral("7002"));
        QTRY_VERIFY_WITH_TIMEOUT(shows("Te", "40,00"), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(shows("Totalt", "140,00"), HangGuardMs);

        // Another long-lasting message, this time in the way of the payment: the total has to
        // replace it rather than wait behind it.
        display->DisplayText(QStringLiteral("Gammel"), QStringLiteral("melding"),
                             rig.clock.now().addSecs(60));
        line.ClearReceived();
        till.action("actiPayment")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("KR. 140,00"), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Velkommen til"), HangGuardMs);
        // The last welcome is the one that counts: it has to come after the total that the payment
        // screen showed.
        QVERIFY(line.Received().indexOf("KR. 140,00") < line.Received().lastIndexOf("Velkommen til"));
        QVERIFY(display->Queue().isEmpty());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // An unknown product number sounds as "General"/"ProductNotFoundNotificationMode" says, bit 2.
    void anUnknownProductSoundsWhereTheModeSaysSo_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sounds");
        // The mode is a sum of bits. 2 is the sound alone, 6 is 4 + 2 and still sounds, and 1
        // lacks the bit and stays silent.
        QTest::newRow("sound") << 2 << 1;
        QTest::newRow("sound and the list") << 6 << 1;
        QTest::newRow("the message only") << 1 << 0;
    }
    void anUnknownProductSoundsWhereTheModeSaysSo()
    {
        QFETCH(int, mode);
        QFETCH(int, sounds);
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nProductNotFoundNotificationMode=" +
                               QByteArray::number(mode) + "\r\n");
        QVERIFY(till.window->open());
        // Bit 1 asks for the message. In the other modes none is announced, so a message there
        // would be reported by the prompter at the end.
        if (mode & 1)
            till.prompter.expectMessage(QStringLiteral("Varenummer 4242 ble ikke funnet"));
        till.type(QStringLiteral("4242"));
        QCOMPARE(till.soundsPlayed, sounds);
        // The unknown number must not leave an empty line behind in the sale.
        QVERIFY(till.lines().isEmpty());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // Each product sold shows its page on the advert screen, no sooner than its minimum time after the last
    // one, and the shop's own page follows when the sale's window closes.
    void theAdvertScreenShowsTheProductsSold()
    {
        SaleWindowRig till(
            connection(), database_->folder(),
            "[General]\r\nUseSameOrderInstance=1\r\n[AdvertDisplay]\r\nSaleURL=http://reklame/"
            "%s/%s\r\nDefaultURL=http://reklame/butikk/%s\r\nMinimumAdvertDisplaySeconds=5\r\n");
        // Built on the till's own settings and clock, so moving that clock also moves the minimum
        // display time.
        PageRecordingAdvertWindow advert(till.ini, till.clock);
        till.advert = &advert;
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // One millisecond short of the 5 seconds, so the first 7002 is sold without its page.
        till.clock.advanceMSecs(4999);
        till.type(QStringLiteral("7002"));
        // Now the full 5000 ms have passed since the page of 7001, and the second 7002 gets its
        // page. That is why 7002 appears once in the list although it was sold twice.
        till.clock.advanceMSecs(1);
        till.type(QStringLiteral("7002"));
        // Lets the minimum time of the last page run out before the shop's page is due.
        till.clock.advanceMSecs(5000);
        till.action("actiPayment")->trigger();
        // The shop's page belongs to the closing of the window, so the list is read after the
        // window is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!till.window, HangGuardMs);
        QCOMPARE(advert.pages, (QStringList{QStringLiteral("http://reklame/7001/12"),
                                            QStringLiteral("http://reklame/7002/12"),
                                            QStringLiteral("http://reklame/butikk/12")}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // An advert screen told to show the change ("CustomerDisplayDisplayChangeBack") shows it on the display
    // after the payment, before the welcome text.
    void theChangeShowsWhereTheAdvertScreenAsksForIt_data()
    {
        QTest::addColumn<bool>("changeBack");
        QTest::newRow("CustomerDisplayDisplayChangeBack") << true;
        QTest::newRow("without it") << false;
    }
    void theChangeShowsWhereTheAdvertScreenAsksForIt()
    {
        QFETCH(bool, changeBack);
        DeviceRig rig;
        PtyDevice& line = rig.plug(2);
        std::unique_ptr<THardware> hardware = rig.hardware();
        TCustomerDisplay* display = hardware->CustomerDisplay();
        display->SetPort(QStringLiteral("COM2"));
        hardware->PortChanged();
        hardware->OpenSerials();
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\n[AdvertDisplay]\r\n"
                           "CustomerDisplayDisplayChangeBack=" +
                               QByteArray::number(int(changeBack)) + "\r\n");
        PageRecordingAdvertWindow advert(till.ini, till.clock);
        till.advert = &advert;
        till.display = [display] { return display; };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // Waits for the total of the product, so the opening welcome is already in what is cleared
        // next. The welcome awaited after the payment is then the new one.
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Totalt"), HangGuardMs);
        line.ClearReceived();
        till.action("actiPayment")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(line.Received().contains("Velkommen til"), HangGuardMs);
        // Looked for after the welcome has arrived: the change would come before it, so a missing
        // line at this point is missing for good. The sale is paid exactly, which makes the change
        // 0,00.
        const qsizetype change = line.Received().indexOf(
            TCustomerDisplay::LineOf(QStringLiteral("Tilbake"), QStringLiteral("0,00")).toLatin1());
        // Covers both rows: without the setting the search gives -1 and the line must not be
        // there.
        QCOMPARE(change >= 0, changeBack);
        if (changeBack)
            QVERIFY(change < line.Received().lastIndexOf("Velkommen til"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    // With "General"/"LiveStockUpdate" a saved sale leaves one stock movement per line at the database's
    // time, the deleted line and its correction included; a line of a product the shop does not keep moves
    // no stock and costs the others nothing. The main window learns the receipt it saved last.
    void aSavedSaleMovesStockAndIsTheMainWindowsLastReceipt_data()
    {
        QTest::addColumn<bool>("liveStock");
        QTest::newRow("LiveStockUpdate") << true;
        QTest::newRow("without it") << false;
    }
    void aSavedSaleMovesStockAndIsTheMainWindowsLastReceipt()
    {
        QFETCH(bool, liveStock);
        // The other tests share this table, so it is emptied for the list below to hold the
        // movements of this sale alone.
        connection().exec("DELETE FROM BEHOLDNINGSTRANSAKSJONER");
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nUseSameOrderInstance=1\r\nLiveStockUpdate=" +
                               QByteArray::number(int(liveStock)) + "\r\n");
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        // Applies to the next product only: 7002 gets three, and the 7001 typed after it is back
        // to one.
        till.screen().keypadQuantity = Quantity::fromUnits(3);
        till.type(QStringLiteral("7002"));
        till.type(QStringLiteral("7001"));
        // The last line typed is the current one, so the line to delete has to be selected first.
        selectLineOfProduct(till.screen(), QStringLiteral("7002"));
        till.action("actiDeleteItem")->trigger();
        till.action("actiPayment")->trigger();

        const qint64 saved =
            connection().query("SELECT MAX(OR_ID) AS ID FROM ORDRE").first(QStringLiteral("ID")).toLongLong();
        // Holds in both rows: the main window learns the receipt number whether or not stock is
        // moved.
        QCOMPARE(till.recentOrId, saved);
        const db::Rows moved = connection().query(
            "SELECT BHT_VA_ID, BHT_ANTALL, BHT_TIDSPUNKT FROM BEHOLDNINGSTRANSAKSJONER ORDER BY BHT_ID");
        QStringList movements;
        for (int row = 0; row < moved.size(); ++row) {
            // Trimmed so that padding around the stored number does not count, and written through
            // a double so that a quantity reads as 3 or -3 without decimals.
            movements.append(
                QStringLiteral("%1 %2").arg(moved.value(row, "BHT_VA_ID").toString().trimmed(),
                                            QString::number(moved.value(row, "BHT_ANTALL").toDouble())));
            QVERIFY(!moved.value(row, "BHT_TIDSPUNKT").isNull());
        }
        // The deletion does not take back the movement of three; it adds one of -3 at the end, so
        // the two cancel out and four movements remain.
        const QStringList expected =
            liveStock ? QStringList{"7001 1", "7002 3", "7001 1", "7002 -3"} : QStringList{};
        QCOMPARE(movements, expected);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // A code scanned on the after-payment display (with "KeepBarcodeBuffer") waits in the main window's
    // buffer and is the first line of the next sale.
    void aCodeScannedAfterPaymentStartsTheNextSale_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("KeepBarcodeBuffer") << true;
        QTest::newRow("without it") << false;
    }
    void aCodeScannedAfterPaymentStartsTheNextSale()
    {
        QFETCH(bool, keep);
        // The after-payment display gives the view its second showing, and the automatic new order
        // provides the sale that the kept code can start.
        SaleWindowRig till(
            connection(), database_->folder(),
            "[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\nDisplayAfterPaymentComplete="
            "1\r\nKeepBarcodeBuffer=" +
                QByteArray::number(int(keep)) + "\r\n");
        // The code comes with blanks around it, and the product still has to be found.
        till.paymentView = [](TfrmBetaling& rules) {
            return std::make_unique<ScanAfterPaymentView>(rules, QStringLiteral(" 7002 "));
        };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7001"));
        till.action("actiPayment")->trigger();

        // The same screen serves the next receipt, which starts with the scanned product.
        QCOMPARE(till.lines().recordCount(), keep ? 1 : 0);
        if (keep)
            QCOMPARE(till.lines().asString(QStringLiteral("Ol_Va_Id")).trimmed(), QStringLiteral("7002"));
        // Empty in both rows: a kept code has been used up by the new sale, and without the
        // setting none may be left waiting.
        QCOMPARE(till.scanBuffer, QString());
        // Entering the field once more must not sell the scanned product a second time, so the
        // count stays the same.
        enterProductField(till);
        QCOMPARE(till.lines().recordCount(), keep ? 1 : 0);
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowSaleSteps)
#include "tst_db_windowsalesteps.moc"
