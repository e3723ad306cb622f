/*
 * Opens the sales window on a test database with two products in one PLU group, then checks where
 * its widgets stand, which of them show and whether the Enter key works. The database is built
 * once and shared, while each test or data row makes its own window from an ini text and a set of
 * facts. The mode comes from the facts and the scan field's visibility from the ini text, so the
 * two can be varied apart. A window must be opened before its widgets are looked up by object name
 * and measured.
 */
#include "frame/ui/Tastatur.h"
#include "sales/lookup/WrappedCaptionButton.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

SalesScreenFacts restaurantLayoutFacts(bool restaurant)
{
    SalesScreenFacts facts;
    facts.restaurantMode = restaurant;
    facts.copyPrintVisible = true;
    return facts;
}

// The cast turns the flag into a digit: true gives ScanFieldInRestaurantModeVisible=1 and false
// gives 0.
QByteArray restaurantLayoutIni(bool scanFieldVisible)
{
    return "[General]\r\nScanFieldInRestaurantModeVisible=" + QByteArray::number(int(scanFieldVisible)) +
           "\r\n";
}

} // namespace

// The sales window's restaurant layout: the keypad beside the lines, its Enter key by a visible scan
// field, the top panel's height and the PLU buttons, against the ordinary layout.
class TestDbRestaurantLayout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    // Valid only between initTestCase and cleanupTestCase, since it dereferences the pointer they
    // fill and reset.
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('9001', 'Kaffe latte', 45, 45, 15), ('9002', 'Sjokoladekake', 55, 55, 15)");
        // One group with both products as members: the group's name and the two products give the
        // three captions that pluButtonsAreSquaresThatWrapTheirCaptions expects.
        c.exec("INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES (1, 'Kaker og kaffe', "
               "1, 1)");
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
               "VALUES (1, '9001', 1, 1, 1), (2, '9002', 1, 1, 2)");
    }
    void cleanupTestCase() { database_.reset(); }

    void theKeypadAndItsEnterKeyStandWhereTheModeSays_data()
    {
        QTest::addColumn<bool>("restaurant");
        QTest::addColumn<bool>("scanFieldVisible");
        QTest::newRow("ordinary layout") << false << false;
        QTest::newRow("restaurant, scan field hidden") << true << false;
        QTest::newRow("restaurant, ScanFieldInRestaurantModeVisible") << true << true;
    }
    void theKeypadAndItsEnterKeyStandWhereTheModeSays()
    {
        QFETCH(bool, restaurant);
        QFETCH(bool, scanFieldVisible);
        SaleWindowRig rig(connection(), database_->folder(), restaurantLayoutIni(scanFieldVisible), {},
                          restaurantLayoutFacts(restaurant));
        QVERIFY(rig.window->open());
        // Handles pending layout and resize events first, so that the geometry read below is the
        // settled one.
        QApplication::processEvents();
        auto* keypad = rig.window->findChild<TfraTastatur*>(QStringLiteral("fraTastatur"));
        auto* top = rig.window->findChild<QWidget*>(QStringLiteral("pnlTop"));
        auto* enter = rig.window->findChild<QPushButton*>(QStringLiteral("btnEnter"));
        QLineEdit* field = rig.productField();
        QVERIFY(keypad && top && enter);

        QCOMPARE(top->isAncestorOf(keypad), restaurant);
        // Enter is hidden in one row only, restaurant mode without the scan field. isVisibleTo
        // asks about the state relative to the window, so it does not depend on the window itself
        // being on screen.
        QCOMPARE(enter->isVisibleTo(rig.window), !restaurant || scanFieldVisible);
        // With the scan field hidden, Enter is hidden too but stays a descendant of the keypad;
        // only the visible scan field moves it out.
        QCOMPARE(keypad->isAncestorOf(enter), !(restaurant && scanFieldVisible));
        if (!restaurant)
            return;
        QCOMPARE(keypad->width(), 250);
        auto* third = keypad->findChild<QPushButton*>(QStringLiteral("btn3"));
        // QRect::right() is x + width - 1, so the 1 gives the true edge and the 5 is the margin:
        // in a keypad 250 wide, right() must be 244.
        QCOMPARE(third->geometry().right() + 1 + 5, keypad->width());
        for (const char* key : {"bBtnBackSpace", "btnMinus"})
            QVERIFY2(!keypad->findChild<QWidget*>(QString::fromLatin1(key))->isVisibleTo(rig.window), key);
        if (scanFieldVisible) {
            // x() and y() are relative to the parent widget, so these comparisons rely on Enter
            // and the field sharing the same origin.
            QCOMPARE(enter->x() - (field->x() + field->width()), 5);
            QCOMPARE(enter->y(), field->y());
            QCOMPARE(enter->height(), field->height());
        }
    }

    void theTopPanelHoldsTheKeypadAndTheButtonsBelowTheLines()
    {
        SaleWindowRig rig(connection(), database_->folder(), restaurantLayoutIni(false), {},
                          restaurantLayoutFacts(true));
        QVERIFY(rig.window->open());
        QApplication::processEvents();
        auto* keypad = rig.window->findChild<TfraTastatur*>(QStringLiteral("fraTastatur"));
        auto* top = rig.window->findChild<QWidget*>(QStringLiteral("pnlTop"));
        auto* grid = rig.window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
        auto* buttons = rig.window->findChild<QWidget*>(QStringLiteral("pnlRestaurantButtons"));
        QVERIFY(buttons && top->isAncestorOf(buttons));

        // bottom() is the last row inside the grid: a grid at y 0 with height 100 has bottom 99,
        // so buttons starting at 100 pass.
        QVERIFY(buttons->y() > grid->geometry().bottom());
        QCOMPARE(buttons->x(), grid->x());
        QVERIFY(top->height() >= keypad->height() + buttons->height());
        // The minimum is checked as well as the present height, so that a smaller window cannot
        // squeeze the panel below what the keypad and buttons ask for.
        QVERIFY(top->minimumHeight() >= keypad->sizeHint().height() + buttons->sizeHint().height());
        QVERIFY(keypad->geometry().bottom() < top->height());
    }

    void theEnterKeyBesideTheScanFieldFindsTheProduct()
    {
        SaleWindowRig rig(connection(), database_->folder(), restaurantLayoutIni(true), {},
                          restaurantLayoutFacts(true));
        QVERIFY(rig.window->open());
        // No Return is typed, which leaves the click on Enter as the step that submits the product
        // number.
        QTest::keyClicks(rig.productField(), QStringLiteral("9001"));

        QTest::mouseClick(rig.window->findChild<QPushButton*>(QStringLiteral("btnEnter")), Qt::LeftButton);

        // Keeps processing events until the line appears or HangGuardMs runs out, so the product
        // may be added after the click has returned.
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 1, HangGuardMs);
        QCOMPARE(rig.lineValue(0, "Ol_Va_Id").toString().trimmed(), QStringLiteral("9001"));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void theEnterKeyGoesWithTheKeypadWhenOnlyPaymentIsAllowed()
    {
        SaleWindowRig rig(connection(), database_->folder(), restaurantLayoutIni(true), {},
                          restaurantLayoutFacts(true));
        QVERIFY(rig.window->open());
        auto* enter = rig.window->findChild<QPushButton*>(QStringLiteral("btnEnter"));
        // Shows that Enter starts out visible, so that its absence at the end is a real change. In
        // this layout it is no descendant of the keypad, so hiding the keypad alone would leave it
        // standing.
        QVERIFY(enter->isVisibleTo(rig.window));

        rig.screen().SetLumoraInternetOrderPaymentOnly(true);
        rig.window->Refresh();

        QVERIFY(!rig.window->findChild<QWidget*>(QStringLiteral("fraTastatur"))->isVisibleTo(rig.window));
        QVERIFY(!enter->isVisibleTo(rig.window));
    }

    void pluButtonsAreSquaresThatWrapTheirCaptions()
    {
        SaleWindowRig rig(connection(), database_->folder(), restaurantLayoutIni(false), {},
                          restaurantLayoutFacts(true));
        QVERIFY(rig.window->open());
        QApplication::processEvents();
        QStringList captions;
        for (auto* button : rig.window->findChildren<WrappedCaptionButton*>()) {
            if (!button->isVisibleTo(rig.window))
                continue;
            captions.append(button->text());
            QCOMPARE(button->size(), QSize(49, 49));
        }
        // Sorting makes the comparison independent of the order in which findChildren meets the
        // buttons; the expected list is therefore written in sorted order too. Products carry
        // their price in brackets, the group only its name.
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("Kaffe latte (45)"), QStringLiteral("Kaker og kaffe"),
                                        QStringLiteral("Sjokoladekake (55)")}));
    }
};

LUMORA_TEST_MAIN(TestDbRestaurantLayout)
#include "tst_db_restaurantlayout.moc"
