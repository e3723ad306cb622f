/*
 * Puts the rules of a sales receipt to the test: defaults and reset, questions and refusals on
 * posting a line, level and customer discounts, agreement prices, recalculated prices and the
 * state of the screen's actions. A case builds a SalesFixture, makes an Ordre from it and, where
 * lines are needed, calls NewReceipt first. Many rules run as a side effect of posting a row in
 * the header or line table, so the order of edit, set and post matters. Results are read from
 * those tables and from what the fixture's fakes recorded.
 */
#include "frame/Exception.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariant>

namespace {

Money rulesKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

DiscountLevels rulesLevels()
{
    // 1000.00 to 1999.99 gives 5 % and 2000.00 to 99999.00 gives 10 %. The lower bound belongs to
    // the level: exactly 1000.00 gives 5 %.
    return DiscountLevels({{rulesKr(100000), rulesKr(199999), Percent::fromWhole(5)},
                           {rulesKr(200000), rulesKr(9999900), Percent::fromWhole(10)}});
}

} // namespace

class TestReceiptRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newReceiptDefaults()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        db::MemTable& h = ordre->memOrdre;
        QCOMPARE(h.asInteger("Or_Ku_Id"), 1);
        QCOMPARE(h.asString("Or_Ku_Navn"), QStringLiteral("Kontantkunde"));
        QCOMPARE(h.asPercent("Or_Ra_Rabatt"), Percent());
        QVERIFY(h.asBoolean("Or_Ra_KunPaaOrdpris"));
        QVERIFY(h.asBoolean("Or_CanCancelOrder"));
        QCOMPARE(h.asString("Or_An_Id"), QStringLiteral("7"));
        QCOMPARE(h.asDateTime("Or_Tidspunkt"), f.clock.now());
        QCOMPARE(f.journal.events, QStringList{"NewOrder 7: Ordrenummer: 4567"});
        QVERIFY(f.discounts.calls.isEmpty()); // the cash customer was already there

        f.catalogue.add("A", 100);
        // The quantity is in thousandths and the price in øre: 1000 and 1000 are 1 item at 10.00,
        // as the journal text below shows.
        SalesFixture::addLine(*ordre, "A", 1000, 1000);
        db::MemTable& l = ordre->memOrdrelinje;
        QCOMPARE(l.asInteger("Ol_Id"), 1);
        QCOMPARE(l.asPercent("Ol_MaksRabatt"), Percent::fromWhole(100));
        QCOMPARE(l.asInteger("Ol_Subtotal"), 0);
        QCOMPARE(
            f.journal.events.last(),
            QStringLiteral("Line 7: Varenr: A  , Pris: 10,00  , Antall: 1,00,  Rabatt: 0,00, Mva: 25,00"));
    }

    // Nothing of a previous return (its original payments, delivery, coupons) survives into the next receipt.
    void newReceiptResetsEveryTable()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        f.catalogue.add("A", 1);
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 1000, 100);
        // Gives each remaining table a row; the header, session and line tables have theirs
        // already. A table that NewReceipt does not empty is then caught below without being
        // named.
        for (db::MemTable* table : ordre->tables.all()) {
            if (table == &ordre->memOrdre || table == &ordre->tables.memSesjon ||
                table == &ordre->memOrdrelinje)
                continue;
            table->append();
            table->post();
        }
        db::MemTable& original = ordre->tables.memOpprinneligbetaling;
        original.edit();
        original.setValue("Bf_Id", 1);
        original.setValue("Belop", QVariant::fromValue(rulesKr(-5000)));
        original.post();
        // Shows that the total really comes from this table, so the zero after the second
        // NewReceipt means something.
        QCOMPARE(ordre->GetOriginOrderPaymentTotal(1), rulesKr(-5000));

        ordre->NewReceipt();
        for (db::MemTable* table : ordre->tables.all()) {
            // NewReceipt itself gives the header and session tables one fresh row.
            const int expected = (table == &ordre->memOrdre || table == &ordre->tables.memSesjon) ? 1 : 0;
            QCOMPARE(table->recordCount(), expected);
        }
        QCOMPARE(ordre->GetOriginOrderPaymentTotal(1), Money());
    }

    void customerChangeRunsTheDiscountRulesOnce()
    {
        SalesFixture f;
        f.catalogue.customers.insert(42, " Kari Nordmann ");
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        db::MemTable& h = ordre->memOrdre;
        h.edit();
        h.setValue("Or_Ku_Id", 42);
        // The same customer set twice in one edit must start the rules once, as the single entry
        // in calls shows.
        h.setValue("Or_Ku_Id", 42);
        h.post();
        QCOMPARE(h.asString("Or_Ku_Navn"), QStringLiteral("Kari Nordmann"));
        QCOMPARE(f.discounts.calls, QList<bool>{false});
        QCOMPARE(ordre->Prev_Ku_Id, 42);
    }

    void beforePostQuestions_data()
    {
        // In whole items; 0 means that the shop has set no level, and then 500000 passes while
        // 600000 is questioned.
        QTest::addColumn<qint64>("qtyWarningLevel");
        QTest::addColumn<int>("bulk");
        QTest::addColumn<qint64>("antall");
        QTest::addColumn<QString>("question"); // empty: none
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("600000 keyed")
            << qint64(0) << 0 << qint64(600000) << "Skal antall være: 600000 ?" << true << true;
        // In bulk the general limit asks nothing, but a level set by the shop still does, as the
        // row with 11 shows.
        QTest::newRow("600000 in bulk") << qint64(0) << 1 << qint64(600000) << QString() << false << true;
        QTest::newRow("500000 keyed") << qint64(0) << 0 << qint64(500000) << QString() << false << true;
        QTest::newRow("level 10, 11 in bulk")
            << qint64(10) << 1 << qint64(11) << "Skal antall være: 11 ?" << false << false;
        // The size counts, not the sign, so returns are questioned as well.
        QTest::newRow("level 10, -11")
            << qint64(10) << 0 << qint64(-11) << "Skal antall være: -11 ?" << true << true;
        // The level itself is still allowed; the question comes above it.
        QTest::newRow("level 10, 10") << qint64(10) << 0 << qint64(10) << QString() << false << true;
    }
    void beforePostQuestions()
    {
        QFETCH(qint64, qtyWarningLevel);
        QFETCH(int, bulk);
        QFETCH(qint64, antall);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(bool, kept);
        SalesFixture f;
        f.catalogue.add("A", 1);
        SaleSettings settings = SalesFixture::shopSettings();
        settings.QtyWarningLevel = Quantity::fromUnits(qtyWarningLevel);
        settings.QtyWarningNotificationMode = 2;
        auto ordre = f.makeOrdre(settings);
        ordre->NewReceipt();
        if (!question.isEmpty())
            f.prompter.expectQuestion(question, answer);
        // A Tag of 1 tells the line table that the quantity comes from bulk entry.
        ordre->memOrdrelinje.Tag = bulk;
        if (kept) {
            SalesFixture::addLine(*ordre, "A", antall * 1000, 1);
        } else {
            // A no ends the post with EAbort, with one sound and one clearing of the view. The
            // checks after this show that the new line is gone and the table is back in Browse.
            QVERIFY_THROWS_EXCEPTION(EAbort, SalesFixture::addLine(*ordre, "A", antall * 1000, 1));
            QCOMPARE(f.view.sounds, 1);
            QCOMPARE(f.view.clears, 1);
        }
        QCOMPARE(f.prompter.problems(), QString());
        QCOMPARE(ordre->memOrdrelinje.recordCount(), kept ? 1 : 0);
        QCOMPARE(ordre->memOrdrelinje.state(), db::MemTable::State::Browse);
    }

    void priceWarningRefusalCancelsAnEdit()
    {
        SalesFixture f;
        f.catalogue.add("A", 1);
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 1000, 100);
        db::MemTable& l = ordre->memOrdrelinje;
        l.edit();
        l.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromUnits(6000000)));
        f.prompter.expectQuestion("Totalen på denne linjen blir 6000000,00. Er dette riktig ?", false);
        QVERIFY_THROWS_EXCEPTION(EAbort, l.post());
        QCOMPARE(f.prompter.problems(), QString());
        // Refusing an edit puts the stored price back and keeps the line; unlike a refused
        // quantity it makes no sound.
        QCOMPARE(l.asMoney("Ol_Salgspris"), rulesKr(100));
        QCOMPARE(f.view.sounds, 0);
    }

    void unknownProductAndOrderReturnsAreRefused()
    {
        SalesFixture f;
        f.catalogue.add("A", 1);
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        try {
            SalesFixture::addLine(*ordre, " B ", 1000, 100);
            QFAIL("no refusal");
        } catch (const Exception& e) {
            // The number is trimmed in the text: " B " is reported as B.
            QCOMPARE(e.message(), QStringLiteral("Varenummer B ble ikke funnet"));
        }
        // The refused line is still open for input here and is dropped before the next attempt.
        ordre->memOrdrelinje.cancel();
        ordre->LumoraInternetOrderPaymentMode = true;
        try {
            SalesFixture::addLine(*ordre, "A", -1000, 100);
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Du kan ikke registrere negativt antall på en kundebestilling"));
        }
        QVERIFY(ordre->memOrdrelinje.isEmpty());
        QCOMPARE(f.view.sounds, 1);
    }

    void levelDiscountHint_data()
    {
        QTest::addColumn<qint64>("total"); // øre
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("blinks");
        // 2000.00 less 1990.00 is 10.00. The gap is counted from the price before discount,
        // although the line is itself in the 5 % level.
        QTest::newRow("1990 blinks") << qint64(199000) << "  Handle for 10,00 til, og få 10,00% rabatt"
                                     << true;
        QTest::newRow("1500 does not")
            << qint64(150000) << "  Handle for 500,00 til, og få 10,00% rabatt" << false;
        QTest::newRow("below the levels")
            << qint64(99000) << "  Handle for 10,00 til, og få 5,00% rabatt" << true;
        // No level lies above 2500.00, so both figures are zero and nothing blinks.
        QTest::newRow("at the top") << qint64(250000) << "  Handle for 0,00 til, og få 0,00% rabatt" << false;
    }
    void levelDiscountHint()
    {
        QFETCH(qint64, total);
        SalesFixture f;
        f.catalogue.add("A", 1);
        auto ordre = f.makeOrdre(SalesFixture::shopSettings(), rulesLevels());
        // Set before the line is added, since posting it writes the message.
        ordre->LevelDiscountBoxVisible = true;
        ordre->LevelDiscountBoxChecked = true;
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 1000, total);
        QTEST(ordre->DiscountMessage, "message");
        QTEST(ordre->DiscountMessageBlinking, "blinks");
    }

    void levelDiscountSplitsOrdinaryAndReducedPrices()
    {
        SalesFixture f;
        for (const char* product : {"A", "B", "C", "GAVEKORT"})
            f.catalogue.add(product, 1);
        auto ordre = f.makeOrdre(SalesFixture::shopSettings(), rulesLevels());
        ordre->NewReceipt();
        db::MemTable& h = ordre->memOrdre;
        h.edit();
        // The customer's 20 % goes to ordinary prices only, which NewReceipt sets as the default.
        h.setValue("Or_Ra_Rabatt", QVariant::fromValue(Percent::fromWhole(20)));
        h.post();
        SalesFixture::addLine(*ordre, "GAVEKORT", 1000, 50000);
        SalesFixture::addLine(*ordre, "A", 1000, 100000);
        db::MemTable& l = ordre->memOrdrelinje;
        l.edit(); // B: a reduced price
        l.setValue("Ol_Salgspris", QVariant::fromValue(rulesKr(90000)));
        l.post();
        SalesFixture::addLine(*ordre, "C", 1000, 20000);
        l.edit(); // a manual discount stays
        // Both fields are set, so the 3 % counts as given by the clerk and the level leaves it
        // alone.
        l.setValue("Ol_ManuellRabatt", QVariant::fromValue(Percent::fromWhole(3)));
        l.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(3)));
        l.post();
        SalesFixture::addLine(*ordre, "B", 1000, 10000); // 900 + 200 + 100 = 1200: level 5 %

        l.first();
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent()); // gift cards take no level discount
        l.next();
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(5));
        l.next();
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(3));
        l.next();
        // An ordinary price takes the customer's 20 %, as it is higher than the level's 5 %.
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(20));
        // 500 without discount, 900 less 5 %, 200 less 3 % and 100 less 20 %: 1629.00.
        QCOMPARE(h.asMoney("Or_TotalInklMva"), rulesKr(50000 + 85500 + 19400 + 8000));
    }

    // The level's discount goes with the level; a receipt below every level from the start keeps what its
    // lines were given.
    void levelDiscountFollowsTheTotalDown_data()
    {
        QTest::addColumn<qint64>("firstPrice"); // øre
        QTest::addColumn<qint64>("secondPrice");
        QTest::addColumn<qint64>("discountGiven"); // percent on the second line before the first is changed
        QTest::addColumn<qint64>("lowered");       // the first line's new price
        QTest::addColumn<qint64>("percentAfter");
        QTest::addColumn<qint64>("totalAfter"); // øre
        // 600 + 600 = 1200 gives 5 %. With the first line at 0 the total is 600, below the first
        // level, and the discount is withdrawn.
        QTest::newRow("5 % level, then below")
            << qint64(60000) << qint64(60000) << qint64(5) << qint64(0) << qint64(0) << qint64(60000);
        // 1500 + 600 = 2100 gives 10 %; 600 + 600 = 1200 gives 5 %, so 1140.00 is left.
        QTest::newRow("10 % level, then 5 %")
            << qint64(150000) << qint64(60000) << qint64(10) << qint64(60000) << qint64(5) << qint64(114000);
        // 400 + 600 is exactly 1000.00 and still gets 5 %; one øre less loses it.
        QTest::newRow("at the lowest level's bound")
            << qint64(40000) << qint64(60000) << qint64(5) << qint64(39999) << qint64(0) << qint64(99999);
        // 300 is under the levels, so the 7 % is from elsewhere and stays: 50 + 200 less 7 % =
        // 236.
        QTest::newRow("never at a level")
            << qint64(10000) << qint64(20000) << qint64(7) << qint64(5000) << qint64(7) << qint64(23600);
    }
    void levelDiscountFollowsTheTotalDown()
    {
        QFETCH(qint64, firstPrice);
        QFETCH(qint64, secondPrice);
        QFETCH(qint64, discountGiven);
        QFETCH(qint64, lowered);
        QFETCH(qint64, percentAfter);
        QFETCH(qint64, totalAfter);
        SalesFixture f;
        for (const char* product : {"A", "B"})
            f.catalogue.add(product, 1);
        auto ordre = f.makeOrdre(SalesFixture::shopSettings(), rulesLevels());
        ordre->NewReceipt();
        db::MemTable& l = ordre->memOrdrelinje;
        SalesFixture::addLine(*ordre, "A", 1000, firstPrice);
        SalesFixture::addLine(*ordre, "B", 1000, secondPrice);
        // Adding a line leaves it current, so this looks at the second line.
        if (l.asPercent("Ol_Rabatt").isZero()) { // no level: a discount of another rule
            l.edit();
            l.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(discountGiven)));
            l.post();
        }
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(discountGiven));
        l.first();
        l.edit();
        l.setValue("Ol_Salgspris", QVariant::fromValue(rulesKr(lowered)));
        // The retail price follows, so the line is not taken for a reduced price.
        l.setValue("Ol_VeilPris", QVariant::fromValue(rulesKr(lowered)));
        l.post();
        l.last();
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(percentAfter));
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), rulesKr(totalAfter));
    }

    // Lines that already hold the level's discount are left alone; whatever else changed since the level
    // last ran gets the discount again.
    void levelDiscountReachesEveryChangedLine_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("percent"); // on every line afterwards
        QTest::addColumn<qint64>("total");   // øre
        QTest::newRow("a line's discount set by another rule")
            << "other rule" << qint64(10) << qint64(270000);
        // 3000 less 10 %. A single recalculation has to put right the first and last line, not
        // just the current one.
        QTest::newRow("two lines changed while the totals waited")
            << "suspended" << qint64(10) << qint64(270000);
        // 3 x 1000 + 600 = 3600, less 10 %.
        QTest::newRow("a parked receipt fetched") << "fetched" << qint64(10) << qint64(324000);
        // 20 % is higher than the level's 10 % and wins: 3000 less 20 %.
        QTest::newRow("a card discount above the level") << "card" << qint64(20) << qint64(240000);
    }
    void levelDiscountReachesEveryChangedLine()
    {
        QFETCH(QString, change);
        QFETCH(qint64, percent);
        QFETCH(qint64, total);
        SalesFixture f;
        f.catalogue.add("A", 1);
        auto ordre = f.makeOrdre(SalesFixture::shopSettings(), rulesLevels());
        ordre->NewReceipt();
        db::MemTable& l = ordre->memOrdrelinje;
        for (int i = 0; i < 3; ++i)
            SalesFixture::addLine(*ordre, "A", 1000, 100000); // 3 000 kr: 10 %
        // Rows count from 0. Each post starts a recalculation unless the totals are suspended, so
        // the given discount may be overwritten at once.
        const auto discountLines = [&](std::initializer_list<int> rows, qint64 given) {
            for (const int row : rows) {
                l.setRecNo(row);
                l.edit();
                l.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(given)));
                l.post();
            }
        };
        if (change == "other rule") {
            discountLines({0}, 3);
        } else if (change == "suspended") {
            ordre->SuspendCalcTotals = true;
            discountLines({0, 2}, 3);
            ordre->SuspendCalcTotals = false;
            ordre->CalcTotals();
        } else if (change == "fetched") {
            // A receipt from a shop without levels, so its three lines arrive without discount.
            SalesFixture other;
            other.catalogue.add("A", 1);
            auto parked = other.makeOrdre(); // no levels: the lines carry no discount
            parked->NewReceipt();
            for (int i = 0; i < 3; ++i)
                SalesFixture::addLine(*parked, "A", 1000, 100000);
            // Replaces the receipt's own lines with the parked ones. The line added next starts
            // the recalculation that must reach the loaded lines too.
            l.loadImage(parked->memOrdrelinje.saveImage());
            SalesFixture::addLine(*ordre, "A", 1000, 60000);
        } else {
            ordre->memOrdre.edit();
            ordre->memOrdre.setValue("Or_Ra_Rabatt", QVariant::fromValue(Percent::fromWhole(20)));
            ordre->memOrdre.post();
            // Clearing one line makes the rules run again with the higher customer rate.
            discountLines({1}, 0);
        }
        for (l.first(); !l.eof(); l.next())
            QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(percent));
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), rulesKr(total));
    }

    // A deleted line and its correction keep their price, so they still net to zero.
    void agreementPricesLeaveDeletedLines()
    {
        SalesFixture f;
        f.catalogue.add("A", 1);
        f.catalogue.customers.insert(42, "Kari");
        // 80.00 at 15 % VAT instead of 100.00 at 25 %.
        f.backOffice.reply = {{"A", rulesKr(8000), Percent::fromWhole(15)}};
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 1000, 10000);
        SalesFixture::addLine(*ordre, "A", 1000, 10000);
        db::MemTable& l = ordre->memOrdrelinje;
        l.edit();
        l.setValue("Ol_Deleted", true);
        l.post();
        // Corrects the deleted line with minus one at the same price.
        SalesFixture::addLine(*ordre, "A", -1000, 10000);
        l.edit();
        l.setValue("Ol_Deleted", true);
        l.setValue("Ol_Korreksjon", true);
        l.post();
        ordre->memOrdre.edit();
        ordre->memOrdre.setValue("Or_Ku_Id", 42);
        ordre->memOrdre.post();

        ordre->ApplyAgreementPrices(false);
        // Three lines, one request, and the product is named once.
        QCOMPARE(f.backOffice.requests, QList<QStringList>{QStringList{"A"}});
        l.first();
        QCOMPARE(l.asMoney("Ol_Salgspris"), rulesKr(8000));
        QCOMPARE(l.asPercent("Ol_Mvasats"), Percent::fromWhole(15));
        ordre->CalcTotals();
        // 80.00 for the live line; the other two are 100.00 and -100.00.
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), rulesKr(8000));

        f.backOffice.reply = {{"A", rulesKr(12000), Percent::fromWhole(25)}};
        ordre->ApplyAgreementPrices(false);
        l.first();
        QCOMPARE(l.asMoney("Ol_Salgspris"), rulesKr(10000)); // the ordinary price is lower
        // The agreement price is recorded even when it is not used.
        QCOMPARE(l.asMoney("Ol_CustomerAgreementPrice"), rulesKr(12000));

        ordre->memOrdre.edit();
        ordre->memOrdre.setValue("Or_Ku_Id", 1);
        ordre->memOrdre.post();
        ordre->ApplyAgreementPrices(false);
        // Customer 1 is the cash customer: no third request goes out, and the old agreement price
        // is cleared.
        QCOMPARE(f.backOffice.requests.size(), 2);
        l.first();
        QVERIFY(l.isNull("Ol_CustomerAgreementPrice"));
    }

    void recalculatePriceKeepsManualPrices()
    {
        SalesFixture f;
        f.catalogue.add("A", 5000);
        f.catalogue.add("B", 5000);
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 2000, 9900);
        SalesFixture::addLine(*ordre, "B", 1000, 9900);
        db::MemTable& l = ordre->memOrdrelinje;
        l.edit();
        // Only this line, B, is marked as priced by hand; adding it left it current.
        l.setValue("Ol_ManuellPris", true);
        l.post();
        ordre->RecalculatePrice();
        l.first();
        QCOMPARE(l.asMoney("Ol_Salgspris"), rulesKr(5000));
        QCOMPARE(l.asMoney("Ol_TaMedHjemPris"), Money::fromUnits(-1));
        l.next();
        QCOMPARE(l.asMoney("Ol_Salgspris"), rulesKr(9900));
        // 2 x 50.00 plus the untouched 99.00.
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), rulesKr(19900));
        QCOMPARE(f.discounts.calls, QList<bool>{false});
    }

    void actionStates()
    {
        SalesFixture f;
        f.catalogue.add("A", 1);
        SaleSettings settings = SalesFixture::shopSettings();
        settings.EnableChangeProductSlip = true;
        auto ordre = f.makeOrdre(settings);
        ordre->NewReceipt();
        SaleScreenFacts facts;
        facts.canParkOrder = true;
        SaleActionStates s = ordre->ActionStates(facts);
        // Without lines there is nothing to pay, delete or move between, while parking and the
        // discount card stay open.
        QVERIFY(!s.Betale && !s.SlettLinje && !s.Opp && !s.Ned && s.Parkere && s.Rabattkort && !s.Kuponger);
        SalesFixture::addLine(*ordre, "A", 1000, 100);
        SalesFixture::addLine(*ordre, "A", -1000, 100);
        s = ordre->ActionStates(facts);
        // The last of two lines is current, so only up is possible. Byttelapp is off on a negative
        // quantity although the shop has the slip enabled.
        QVERIFY(s.Betale && s.SlettLinje && s.Opp && !s.Ned && !s.Byttelapp);
        ordre->memOrdrelinje.first();
        facts.inventoryControlMode = true;
        s = ordre->ActionStates(facts);
        // The inventory mode stops discounts but not new prices, and keeps Byttelapp off for a
        // line with positive quantity too.
        QVERIFY(!s.Opp && s.Ned && !s.Rabatt && s.NyPris && !s.Byttelapp);
        facts.betalTilKontoVisible = true;
        QVERIFY(!ordre->ActionStates(facts).ParkereVisible);
    }

    void messageLineKeepsOneText()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        ordre->SetMessage("en");
        ordre->SetMessage("to");
        ordre->SetMessage("tre");
        // Goes back one step, to the text before the last.
        ordre->SetPrevMessage();
        QCOMPARE(ordre->Message(), QStringLiteral("to"));
    }

    void changeProductDays_data()
    {
        QTest::addColumn<QDate>("date"); // invalid: not a date
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("days");
        QTest::newRow("date passed") << QDate(2026, 1, 1) << 0 << 1;
        // The larger of the two counts: the days left to the date, but at least 1, and the
        // minimum.
        QTest::newRow("date passed, minimum larger") << QDate(2026, 1, 1) << 14 << 14;
        QTest::newRow("ten days ahead") << QDate(2026, 3, 15) << 0 << 10;
        // The setting is present but holds no valid date, so the result falls back to 1.
        QTest::newRow("unreadable") << QDate() << 0 << 1;
    }
    void changeProductDays()
    {
        QFETCH(QDate, date);
        QFETCH(int, minimum);
        SalesFixture f; // the clock stands at 5 March 2026, 12:00
        f.catalogue.add("A", 1);
        SaleSettings settings = SalesFixture::shopSettings();
        settings.HasChangeProductDaysDate = true;
        settings.ChangeProductDaysDate = date;
        settings.ChangeProductDays = minimum;
        auto ordre = f.makeOrdre(settings);
        ordre->NewReceipt();
        // Posting the line works out the days from the settings and the clock.
        SalesFixture::addLine(*ordre, "A", 1000, 100);
        QTEST(int(ordre->memOrdrelinje.asInteger("Ol_ChangeProductDays")), "days");
    }
};

LUMORA_GUILESS_TEST_MAIN(TestReceiptRules)
#include "tst_receiptrules.moc"
