/*
 * Sells products through scans and PLU buttons and checks how special buttons, discount limits and
 * the shared PLU panel affect the sale lines. Tests that need a special button insert its row
 * before building a window rig, find the button by its caption, click it and then read price or
 * discount from the current line. Products and PLU groups are set up once for the class, while
 * special buttons are deleted after each test. The later tests follow the panel as it moves
 * between its home widget and two windows, and compare a masked product number with the stored
 * one.
 */
#include "sales/window/ProgramPluPanel.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace {

// Restaurant mode is switched on for the tests that work with the PLU panel and its buttons.
SalesScreenFacts pluSpecialRestaurant()
{
    SalesScreenFacts facts;
    facts.restaurantMode = true;
    return facts;
}

} // namespace

// The program's PLU panel lent to the window that shows it, and the special buttons on every way a line
// comes in.
class TestDbPluSpecial : public QObject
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
        // The last column is the product's highest discount: 50 for the first two, 10 for 8003 and
        // 100 for 8009. The discount test relies on these figures. 8009 is an ordinary product
        // here until that test adds it to the gift card table.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS, VA_MAKSRABATT) VALUES "
               "('8001', 'Brus', 30, 30, 15, 50), ('8002', 'Bolle', 25, 25, 15, 50), "
               "('8003', 'Avis', 40, 40, 0, 10), ('8009', 'Gavekort', 100, 100, 0, 100)");
        c.exec("INSERT INTO plu (plu_id, plu_tekst, plu_aktiv, plu_rangering) VALUES "
               "(1, 'Bakeri', 1, 1), (2, 'Drikke', 1, 2)");
        // Each group holds one product, 8002 in the first and 8001 in the second. A visible "Bolle
        // (25)" therefore tells that the first group is showing, and "Brus (30)" the second.
        c.exec("INSERT INTO plumedlem (plm_id, plm_va_id, plm_plu_id, plm_brukvareprisen, plm_rangering) "
               "VALUES (1, '8002', 1, 1, 1), (2, '8001', 2, 1, 1)");
    }
    void cleanupTestCase() { database_.reset(); }
    // Lets each test insert its own button under number 1 without meeting a row from the test
    // before.
    void cleanup() { connection().exec("DELETE FROM spesialknapp"); }

    // The button sells one piece for 10, while the product's own price is 30. The first scan must
    // take 10 and release the button, the second must fall back to 30, which makes a total of 40.
    void specialButtonPricesTheNextScanOnly()
    {
        connection().exec(
            "INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_pris, spk_antall, spk_aktiv) "
            "VALUES (1, 'En for ti', 3, 10, 1, 1)");
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        QPushButton* special = shownButtonWithCaption(rig.window, QStringLiteral("1,00 for 10,00"));
        QVERIFY(special);
        QTest::mouseClick(special, Qt::LeftButton);
        rig.type(QStringLiteral("8001"));
        // The line may arrive only after more events have run, so the count is awaited instead of
        // compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 1, HangGuardMs);
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(10));
        QVERIFY(!special->isChecked());
        rig.type(QStringLiteral("8001"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 2, HangGuardMs);
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(30));
        QCOMPARE(rig.total(), Money::fromUnits(40));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // The order head gives the customer 10 percent and the button 20. The button's figure replaces
    // the customer's on the next line, giving 20 and not a sum of 30, and the line after it is
    // back at 10.
    void discountButtonStandsAgainstTheCustomerDiscount()
    {
        connection().exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_rabatt, spk_aktiv) "
                          "VALUES (1, 'Tjue', 2, 20, 1)");
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        // The head must be put in edit state before the value is set, and post() stores it before
        // the first scan reads it.
        rig.head().edit();
        rig.head().setValue(QStringLiteral("Or_Ra_Rabatt"), QVariant::fromValue(Percent::fromWhole(10)));
        rig.head().post();
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("20,00 % rabatt")),
                          Qt::LeftButton);
        rig.type(QStringLiteral("8001"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 1, HangGuardMs);
        QCOMPARE(rig.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(20));
        rig.type(QStringLiteral("8001"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 2, HangGuardMs);
        QCOMPARE(rig.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(10));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // A discount button gives what the clerk and the product allow, and nothing on a gift card.
    void discountButtonKeepsToTheMaximaOfEveryDiscount_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<qint64>("buttonPercent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("givenPercent");
        // The clerk's maximum is 15 and that of 8003 is 10. A discount of 15 on 8001 just reaches
        // the clerk's limit and is given. Past a limit the discount is refused whole and not cut
        // down: 20 on 8001 gives 0, not 15. The gift card also gets 0, but without a message.
        QTest::newRow("within both maxima") << "8001" << 15LL << QString() << 15LL;
        QTest::newRow("over the clerk's maximum")
            << "8001" << 20LL << "Du kan gi opptil 15,00 prosent i rabatt" << 0LL;
        QTest::newRow("over the product's maximum")
            << "8003" << 15LL << "Denne varen har en maksimumsrabatt på 10,00 %" << 0LL;
        QTest::newRow("gift card") << "8009" << 15LL << QString() << 0LL;
    }
    void discountButtonKeepsToTheMaximaOfEveryDiscount()
    {
        QFETCH(QString, product);
        QFETCH(qint64, buttonPercent);
        QFETCH(QString, message);
        QFETCH(qint64, givenPercent);
        db::Connection& c = connection();
        c.exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_rabatt, spk_aktiv) VALUES (1, "
               "'Knapp', 2, "
               "?, 1)",
               {buttonPercent});
        c.exec("INSERT INTO GavekortVare (GAV_VA_ID, GAV_AKTIV) VALUES ('8009', 1)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_MAKS_RABATT) VALUES ('7', 'Kari', 15)");
        // A failing check returns from the test early, and the guard removes the extra rows then
        // too. It is declared before the rig, so the window is gone by the time the rows are
        // deleted.
        const auto shopAsBefore = qScopeGuard([&c] {
            c.exec("DELETE FROM GavekortVare");
            c.exec("DELETE FROM ANSATT");
        });
        SaleWindowRig rig(c, database_->folder(), sameOrderInstanceIni);
        QVERIFY(rig.window->open());
        // The caption is built from a whole percentage with fixed decimals, so 15 looks for "15,00
        // % rabatt".
        QPushButton* button =
            shownButtonWithCaption(rig.window, QStringLiteral("%1,00 % rabatt").arg(buttonPercent));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        if (!message.isEmpty())
            rig.prompter.expectMessage(message);
        rig.type(product);
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 1, HangGuardMs);
        QCOMPARE(rig.lines().asPercent(QStringLiteral("Ol_Rabatt")), Percent::fromWhole(givenPercent));
        // With 15 percent on a price of 30 the total is 30 × 85 / 100 = 25.50. Where nothing is
        // given the ratio is 100 / 100 and the total equals the sales price.
        QCOMPARE(
            rig.total(),
            rig.lines().asMoney(QStringLiteral("Ol_Salgspris")).multipliedByRatio(100 - givenPercent, 100));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // The same one-time rule as for scans, on a line that comes from a product button: 10 for the
    // first click on "Bolle", then its own 25.
    void pluLineAfterSpecialButton()
    {
        connection().exec("INSERT INTO spesialknapp (spk_id, spk_navn, spk_type, spk_pris, spk_aktiv) "
                          "VALUES (1, 'Ti', 1, 10, 1)");
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni, {},
                          pluSpecialRestaurant());
        QVERIFY(rig.window->open());
        QPushButton* special = shownButtonWithCaption(rig.window, QStringLiteral("10,00"));
        QVERIFY(special);
        QTest::mouseClick(special, Qt::LeftButton);
        QPushButton* bolle = shownButtonWithCaption(rig.window, QStringLiteral("Bolle (25)"));
        QVERIFY(bolle);
        QTest::mouseClick(bolle, Qt::LeftButton);
        // Compared without waiting, since a click on a product button must have added its line by
        // the time it returns.
        QCOMPARE(rig.lines().recordCount(), 1);
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(10));
        QVERIFY(!special->isChecked());
        QTest::mouseClick(bolle, Qt::LeftButton);
        QCOMPARE(rig.lines().recordCount(), 2);
        QCOMPARE(rig.lines().asMoney(QStringLiteral("Ol_Salgspris")), Money::fromUnits(25));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void newSaleShowsTheDefaultPluGroup_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("defaultShown");
        // Leaving the setting out must act like the value 1, so only an explicit 0 keeps the group
        // the clerk had chosen.
        QTest::newRow("missing: on") << QByteArray() << true;
        QTest::newRow("on") << QByteArray("DisplayDefaultPlu=1\r\n") << true;
        QTest::newRow("off") << QByteArray("DisplayDefaultPlu=0\r\n") << false;
    }
    void newSaleShowsTheDefaultPluGroup()
    {
        QFETCH(QByteArray, setting);
        QFETCH(bool, defaultShown);
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni + setting, {},
                          pluSpecialRestaurant());
        QVERIFY(rig.window->open());
        // The load shows the first group whatever the setting.
        QVERIFY(shownButtonWithCaption(rig.window, QStringLiteral("Bolle (25)")));
        // Moves the panel away from the first group. Without this step, finding "Bolle" after the
        // new order would prove nothing, as it was already there.
        QTest::mouseClick(shownButtonWithCaption(rig.window, QStringLiteral("Drikke")), Qt::LeftButton);
        QVERIFY(shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)")));
        rig.screen().execute(QStringLiteral("actiNewOrder"));
        // The two checks are opposites, so exactly one group may show: "Bolle" when the default is
        // on, "Brus" when it is off.
        QCOMPARE(shownButtonWithCaption(rig.window, QStringLiteral("Bolle (25)")) != nullptr, defaultShown);
        QCOMPARE(shownButtonWithCaption(rig.window, QStringLiteral("Brus (30)")) != nullptr, !defaultShown);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void pluPanelIsLoadedOnceAndLentToTheWindowShowingIt()
    {
        QWidget home;
        QStringList textLog;
        // The panel starts out under the home widget and writes its timing lines to the list. Both
        // are declared before it and so outlive it.
        ProgramPluPanel shared(&home, [&textLog](const QString& line) { textLog.append(line); });
        // Held by pointer so that the first window can be destroyed midway, while the second still
        // uses the panel.
        auto first = std::make_unique<SaleWindowRig>(connection(), database_->folder(), sameOrderInstanceIni,
                                                     SalesScreenLinks{}, pluSpecialRestaurant(), &shared);
        QVERIFY(first->window->open());
        QCOMPARE(textLog.size(), 3);
        const QStringList steps{QStringLiteral("LoadInitialData"), QStringLiteral("Showbuttons"),
                                QStringLiteral("DisplayDefaultPlu")};
        // The milliseconds vary from run to run, so only digits are asked for there, while the
        // step names must match in this order. For the first line the pattern ends in
        // "TPlu\.LoadInitialData$".
        for (int i = 0; i < steps.size(); ++i)
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ ms tok det: TPlu\\.%1$").arg(steps.at(i)))
                         .match(textLog.at(i))
                         .hasMatch(),
                     qPrintable(textLog.at(i)));
        // The panel is moved, not copied: once the window shows it, the home widget no longer has
        // it.
        QVERIFY(!home.findChild<QWidget*>(QStringLiteral("pnlPlu")));
        auto* panel = first->window->findChild<QWidget*>(QStringLiteral("pnlPlu"));
        QVERIFY(panel);

        // A window made hidden leaves the panel where it is until it shows.
        SaleWindowRig second(connection(), database_->folder(), sameOrderInstanceIni, {},
                             pluSpecialRestaurant(), &shared);
        second.window->hide();
        QVERIFY(second.window->open());
        QVERIFY(first->window->isAncestorOf(panel));
        // Showing the second window is what fetches the panel. The log still holds three lines, so
        // the move did not load it again.
        second.window->show();
        QCOMPARE(textLog.size(), 3);
        QVERIFY(second.window->isAncestorOf(panel));
        // The older window going leaves the newer its panel.
        first.reset();
        QVERIFY(second.window->isAncestorOf(panel));
        QTest::mouseClick(shownButtonWithCaption(second.window, QStringLiteral("Bolle (25)")),
                          Qt::LeftButton);
        QCOMPARE(second.lines().recordCount(), 1);
        // The window is deleted by hand while the home widget and the shared panel still live, so
        // that the panel's return can be observed.
        delete second.window.data();
        QCOMPARE(panel->parentWidget(), &home);
        // The home widget is never shown in this test, so isVisible() would be false in either
        // case. isVisibleTo() tells whether the panel itself was hidden.
        QVERIFY(!panel->isVisibleTo(&home));
    }

    void lineGridShowsTheProductNumberMask()
    {
        SalesScreenFacts facts;
        // The mask splits the four digits in two pairs, so 8001 reads 80-01 in the grid. Only the
        // display changes.
        facts.Va_Id_Mask = QStringLiteral("00-00;0;_");
        SaleWindowRig rig(connection(), database_->folder(), sameOrderInstanceIni, {}, facts);
        QVERIFY(rig.window->open());
        rig.type(QStringLiteral("8001"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.lines().recordCount(), 1, HangGuardMs);
        // The grid's model is asked for the column at the field's index, so its columns must keep
        // the order of the line table's fields.
        auto* grid = rig.window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
        const int column = rig.lines().fieldIndex(QStringLiteral("Ol_Va_Id"));
        QCOMPARE(grid->model()->index(0, column).data().toString(), QStringLiteral("80-01"));
        // The receipt keeps the number as stored.
        QCOMPARE(rig.lineValue(0, "Ol_Va_Id").toString(), QStringLiteral("8001"));
    }
};

LUMORA_TEST_MAIN(TestDbPluSpecial)
#include "tst_db_pluspecial.moc"
