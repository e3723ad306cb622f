/*
 * Clicks the group, PLU and special price buttons of a real sales window, finding them by the
 * caption they show, and checks the lines and prices that end up in the sale. Each test builds its
 * own rig over one shared database whose items, groups and PLU rows are inserted once. The
 * captions are derived from database rows, so a changed name or price in the set-up has to be
 * followed in the tests.
 */
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The group, PLU and special price buttons in the real sales window sell into its sale.
class TestDbLookupPanels : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('DRIKKE', 'Drikke', 0, 0, 25), ('8001', 'Brus', 30, 30, 15), ('8002', 'Bolle', 25, 25, 15)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
        // The row without a parent makes the top level, and 8001 lies under it. The name of 8001
        // is NULL here, and its button shows the item's name and price instead, Brus (30), while
        // the top button shows vg_navn, Drikkevarer, and not the item name Drikke.
        c.exec("INSERT INTO varegruppe (vg_va_id, vg_hoved_vg_va_id, vg_brukvareprisen, vg_aktiv, vg_navn) "
               "VALUES ('DRIKKE', NULL, 0, 1, 'Drikkevarer'), ('8001', 'DRIKKE', 1, 1, NULL)");
        c.exec("INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES (1, 'Bakeri', 1, 1)");
        // Item 8002 on panel 1 gives the button Bolle (25) used by the restaurant test.
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
               "VALUES (1, '8002', 1, 1, 1)");
    }
    void cleanupTestCase() { database_.reset(); }
    // Runs after each test, also a failed one, so the special button that one test adds does not
    // reach noSpecialButtonsWithoutActiveRows.
    void cleanup() { connection().exec("DELETE FROM spesialknapp"); }

    void groupButtonsOpenTheirLevelAndSell()
    {
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        // The item button must be absent before its group is opened; otherwise finding it later
        // would not show that the click changed level.
        QVERIFY(!shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)")));
        QPushButton* drinks = shownButtonWithCaption(rig.window, QStringLiteral("Drikkevarer"));
        QVERIFY(drinks);
        QTest::mouseClick(drinks, Qt::LeftButton);
        QVERIFY(shownButtonWithCaption(rig.window, QStringLiteral("Tilbake")));
        QPushButton* brus = shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)"));
        QVERIFY(brus);
        QTest::mouseClick(brus, Qt::LeftButton);
        // A number typed first becomes the price, and the field is emptied for the next scan.
        QTest::keyClicks(rig.productField(), QStringLiteral("12"));
        // The same button pointer is clicked again, which relies on the panel not rebuilding its
        // buttons when it sells.
        QTest::mouseClick(brus, Qt::LeftButton);
        QCOMPARE(rig.productField()->text(), QString());
        QCOMPARE(rig.lines().recordCount(), 2);
        QCOMPARE(rig.lineValue(0, "Ol_Va_Id").toString(), QStringLiteral("8001"));
        // The table stands on the line sold last, so this reads the second sale at 12; moving to
        // record 0 reads the first at the item's own 30, and together they make 42.
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(12));
        rig.lines().setRecNo(0);
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(30));
        QCOMPARE(rig.total(), Money::fromUnits(42));
        // Selling keeps the level; "Tilbake" goes up.
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Tilbake")), Qt::LeftButton);
        QVERIFY(shownButtonWithCaption(rig.window, QStringLiteral("Drikkevarer")));
        QVERIFY(!shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)")));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void barcodePictureEnlargesTheGroups()
    {
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        auto* groups = rig.window->findChild<QWidget*>(QStringLiteral("pnlGroups"));
        auto* expanded = rig.window->findChild<QWidget*>(QStringLiteral("pnlGroupsExpanded"));
        QVERIFY(groups && expanded && !expanded->isVisible());
        QTest::mouseClick(rig.window->findChild<QToolButton*>(QStringLiteral("imgBarcode")), Qt::LeftButton);
        QVERIFY(expanded->isVisible());
        // The group panel is moved into the overlay, not copied, so the same buttons sell there;
        // closing must hand it back to pnlClient.
        QCOMPARE(groups->parentWidget(), expanded);
        QCOMPARE(expanded->size(), rig.window->size());
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Drikkevarer")), Qt::LeftButton);
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)")), Qt::LeftButton);
        QCOMPARE(rig.lines().recordCount(), 1);
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Lukk")), Qt::LeftButton);
        QVERIFY(!expanded->isVisible());
        QCOMPARE(groups->parentWidget()->objectName(), QStringLiteral("pnlClient"));
        QVERIFY(shownButtonWithCaption(rig.window, QStringLiteral("Drikkevarer")));
    }

    void specialButtonPricesTheNextGroupSale()
    {
        connection().exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_pris, spk_aktiv) "
                          "VALUES (1, 'Ti', 1, 10, 1)");
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        QVERIFY(rig.window->findChild<QWidget*>(QStringLiteral("SpecialOrderButtons")));
        // The button is found by its price, 10,00, and not by its name, Ti.
        QPushButton* special = shownButtonWithCaption(rig.window, QStringLiteral("10,00"));
        QVERIFY(special);
        QTest::mouseClick(special, Qt::LeftButton);
        QVERIFY(special->isChecked());
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Drikkevarer")), Qt::LeftButton);
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)")), Qt::LeftButton);
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(10));
        // The special price covers one sale: the item went in at 10 instead of 30, and that sale
        // released the button.
        QVERIFY(!special->isChecked());
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void noSpecialButtonsWithoutActiveRows()
    {
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        // spesialknapp is empty here, and then not even the container of the buttons is created.
        QVERIFY(!rig.window->findChild<QWidget*>(QStringLiteral("SpecialOrderButtons")));
    }

    void pluButtonSellsInRestaurantMode()
    {
        SalesScreenFacts facts;
        // The facts reach the window through the rig's constructor, so they must be set before the
        // rig is built.
        facts.restaurantMode = true;
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni, {}, facts);
        QVERIFY(rig.window->open());
        // The PLU panel takes the group area.
        QVERIFY(!shownButtonWithCaption(rig.window, QStringLiteral("Drikkevarer")));
        QVERIFY(shownButtonWithCaption(rig.window, QStringLiteral("Bakeri")));
        // The item button is there at once; no level has to be opened first as with the groups.
        QPushButton* bolle = shownButtonWithCaption(rig.window, QStringLiteral("Bolle (25)"));
        QVERIFY(bolle);
        QTest::mouseClick(bolle, Qt::LeftButton);
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.lineValue(0, "Ol_Va_Id").toString(), QStringLiteral("8002"));
        QCOMPARE(rig.total(), Money::fromUnits(25));
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbLookupPanels)
#include "tst_db_lookuppanels.moc"
