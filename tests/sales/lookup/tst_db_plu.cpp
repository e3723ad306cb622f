/*
 * Fills a shop database once with products, PLU groups, their members and special buttons, then
 * checks the widgets that read it. PluPanel is asked for its items and button places, TPlu is
 * clicked and reports each sale through AfrmOrdre, and TSpecialOrderButtons is checked for
 * captions and for which button is down. The slots share the one connection, so a changed row in
 * initTestCase shifts the expected lists and button numbers in several of them.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/lookup/Plu.h"
#include "sales/lookup/SpecialOrderButtons.h"
#include "sales/PluPanel.h"
#include "sales/SpecialButtons.h"
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "frame/config/Registry.h"

#include <memory>

// The PLU panel and the special price buttons read from the shop database.
class TestDbPlu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        // The prices pick the two caption forms: a whole price shows without decimals, Bolle (25),
        // and 24.9 shows with two, Kake (24,90).
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('P1', 'Bolle', 25)");
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('P2', 'Kake', 24.9)");
        c.exec("INSERT INTO vare (va_id, va_navn, va_pris) VALUES ('P3', 'Brød', 40)");
        c.exec("INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES (1, 'Bakeri', 1, 1)");
        c.exec("INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES (2, 'Gammelt', 0, 2)");
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
               "VALUES (1, 'P1', 1, 1, 1)");
        // The member's own name ends in a space, yet the expected caption has a single space
        // before the price, so the name must be trimmed before the price is added.
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering, "
               "plm_navn) "
               "VALUES (2, 'P2', 1, 1, 2, 'Kake ')");
        // With plm_brukvareprisen 0 the product price is not used: the caption stays plain Brød,
        // and pressing the button reports P3 with askPrice true.
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
               "VALUES (3, 'P3', 1, 0, 3)");
        // This member belongs to group 2, which is inactive, so P1 must not turn up a second time
        // among the items.
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen) VALUES (4, 'P1', "
               "2, 1)");
        // A NULL group makes P3 a direct button. The product is then listed twice, here and as a
        // member of group 1, and both items must load.
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen) VALUES (5, 'P3', "
               "NULL, 0)");
        // No spk_tekst is given, so the caption is built from quantity and price, 3,00 for 100,00,
        // and the name Tre is not shown. The next row has a text, which wins after trimming.
        c.exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_pris, spk_antall, spk_aktiv) "
               "VALUES (1, 'Tre', 3, 100, 3, 1)");
        c.exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_tekst, spk_type, spk_pris, spk_aktiv) "
               "VALUES (2, 'Fast', ' Kr 10 ', 1, 10, 1)");
        c.exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_rabatt, spk_aktiv) "
               "VALUES (3, 'Rabatt', 2, 15, 1)");
        // Inactive, so three of the four rows become buttons.
        c.exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_pris, spk_aktiv) "
               "VALUES (4, 'Av', 1, 5, 0)");
    }
    void cleanupTestCase() { database_.reset(); }

    void loadsGroupsMembersAndDirectButtons()
    {
        PluPanel panel;
        panel.LoadInitialData(database_->connection(), QStringLiteral("0.00"));
        QStringList captions;
        for (const TPluItem& item : panel.Items())
            captions.append(item.Caption);
        // The direct button (no group) sorts first; the inactive group is not loaded.
        QCOMPARE(captions, (QStringList{"Brød", "Bakeri", "Bolle (25)", "Kake (24,90)", "Brød"}));
        QCOMPARE(panel.Items().at(0).PLU_TYPE, TPluType::tpluDirect);
        QCOMPARE(panel.Items().at(1).PLU_TYPE, TPluType::tpluGroup);
        QCOMPARE(panel.DefaultPluItem(), 1);
        QVERIFY_THROWS_EXCEPTION(Exception, panel.ItemByTag(99));

        // Buttons are 49 wide and high with a gap of 5. The step down is 59, which is 49 plus two
        // gaps, while the step sideways is 54, which is 49 plus one gap.
        const auto places = panel.ButtonPlaces(49, 5);
        QCOMPARE(places.at(0).second, QRect(0, 59, 49, 49));
        QCOMPARE(places.at(1).second, QRect(0, 0, 49, 49));
        // Two members fit a row of 200: the third starts a new row.
        const auto members = panel.MemberPlaces(1, 49, 5, 200);
        // The members begin at x 54 and 108. A third in the same row would begin at 162 and end at
        // 211, past the width of 200, so it goes back to 54 one step down, at 118.
        QCOMPARE(members.size(), 3);
        QCOMPARE(members.at(0).second.topLeft(), QPoint(54, 59));
        QCOMPARE(members.at(1).second.topLeft(), QPoint(108, 59));
        QCOMPARE(members.at(2).second.topLeft(), QPoint(54, 118));
    }

    void pressingButtonsSells()
    {
        QTemporaryDir folder;
        Registry registry(folder.filePath(QStringLiteral("registry.ini")));
        QWidget parent;
        parent.resize(400, 300);
        TPlu plu(nullptr, &parent, &registry);
        plu.SetADOConnection(&database_->connection());
        QStringList log;
        plu.AddToLogFile = [&](const QString& line) { log.append(line); };
        QStringList sold;
        // A sale is logged as the product number, with a suffix when the price must be asked for,
        // so one list comparison checks both arguments and the order of the clicks.
        plu.AfrmOrdre = [&](const QString& id, bool askPrice) {
            sold.append(id + (askPrice ? QStringLiteral(" ask") : QString()));
        };
        plu.Execute();
        QCOMPARE(log.size(), 3);
        // The line starts with a duration that varies from run to run, so its end alone is
        // compared.
        QVERIFY(log.at(0).endsWith(QStringLiteral(" ms tok det: TPlu.LoadInitialData")));
        // The parent is never shown, so isVisible would be false here. isVisibleTo asks whether
        // the button would show together with its parent. Button 2 is Bolle, counted as in the
        // captions of the test above.
        QVERIFY(plu.ButtonOf(2)->isVisibleTo(&parent));
        plu.ButtonOf(2)->click();
        plu.ButtonOf(4)->click();
        QCOMPARE(sold, (QStringList{"P1", "P3 ask"}));
        // Without a receiver a click must pass quietly, and the list keeps its two sales.
        plu.AfrmOrdre = nullptr;
        plu.ButtonOf(2)->click();
        QCOMPARE(sold.size(), 2);
    }

    void specialButtons()
    {
        QWidget parent;
        TSpecialOrderButtons buttons(&parent, database_->connection());
        buttons.resize(215, 300);
        buttons.Execute();
        QCOMPARE(buttons.Buttons().Items().size(), 3);
        QCOMPARE(buttons.ButtonAt(0)->text(), QStringLiteral("3,00 for 100,00"));
        QCOMPARE(buttons.ButtonAt(1)->text(), QStringLiteral("Kr 10"));
        QCOMPARE(buttons.ButtonAt(2)->text(), QStringLiteral("15,00 % rabatt"));
        buttons.ButtonAt(0)->click();
        QVERIFY(buttons.ButtonAt(0)->isChecked());
        // 100 for 3 items is 33.333 each, written as 33333 with three decimals.
        QCOMPARE(buttons.GetActiveItem()->PricePerItem(), Money::fromDecimal(33333, 3));
        buttons.ButtonAt(2)->click();
        QVERIFY2(!buttons.ButtonAt(0)->isChecked(), "one group: at most one down");
        QCOMPARE(buttons.GetActiveItem()->Discount, Percent::fromWhole(15));
        // A discount comes up at once. A fixed price for several items would stay down while some
        // of them remain.
        buttons.AllButtonsUp();
        QVERIFY(!buttons.GetActiveItem());
    }

private:
    std::unique_ptr<UpgradedDatabase> database_;
};

LUMORA_TEST_MAIN(TestDbPlu)
#include "tst_db_plu.moc"
