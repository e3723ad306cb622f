/*
 * Checks the payment screen's logic with fakes around it and no real window. A test adds tenders,
 * sets the sale total, builds the screen with its settings, mostly through make(), and leaves a
 * script on the fake view; Execute then runs that script in the cashier's place. Tests that go on
 * to the after-payment display swap the script before calling DisplayPayment, which needs a
 * completed payment. Results are read from the order's payment rows, the screen's fields and the
 * recording fakes. Amounts in kr() are hundredths, so kr(9950) is what the screen writes as 99,50.
 */
#include "PaymentFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Stands in for the handler behind a tender button, such as the bank terminal. It notes what the
// screen asks it to pay and fills in the receipt text and bank id that the screen must copy to the
// payment row.
struct RecordingTender final : PaymentTender
{
    TenderResult result = TenderResult::done();
    QList<Money> amounts;
    // Gets two entries per call: the amount owed after rounding, then the one before it.
    QList<Money> toCollect;
    TenderResult pay(TenderPayment& payment) override
    {
        amounts.append(payment.CollectedAmount);
        toCollect << payment.ToCollect << payment.ToCollectBeforeRound;
        payment.ReceiptText = "TERMINAL OK";
        // BankInfo has to hold a value before its fields can be reached through the arrow.
        payment.BankInfo = BankInformation{};
        payment.BankInfo->BBI_ID = 31;
        return result;
    }
};

// Cash, card, a gift voucher asking for information, payout and the rounding tender.
void betalingShop(PaymentFakeTenders& tenders)
{
    // The third argument of add() decides when a tender is offered: 1 means sales only, 2 is given
    // to the payout tender used on negative totals, 3 to tenders meant for refunds as well.
    tenders.add(1, "KONTANT").Bf_Skuff = 1;
    tenders.add(2, "BANKKORT", 1);
    tenders.add(7, "EKSTERNT GAVEKORT").Bf_Oppgi_Info1 = true;
    tenders.add(13, "UTBETALING", 2);
    // Having this tender in the till is what switches rounding on: a total of 99,60 is then
    // collected as 99,50.
    tenders.add(100, "ØREAVRUNDING", 0);
}

PaymentSettings betalingSettings()
{
    PaymentSettings s;
    // Half of what the card button needs; a test that presses it must also set
    // surroundings.terminal.
    s.BankTerminalIsActive = true;
    return s;
}

// The shop's number series, refusing the next draw of one series as a database that stopped answering does.
struct RefusingNumbers final : IReceiptNumberSeries
{
    // Held by reference, so the wrapped series must outlive this object.
    IReceiptNumberSeries& to;
    QString refused;
    explicit RefusingNumbers(IReceiptNumberSeries& numbers)
        : to(numbers)
    {}
    qint64 GetID(const QString& series) override
    {
        // The exchange empties refused as it compares, which makes the refusal a single one. Any
        // draw uses it up, whatever its series, so set the name right before the draw that is to
        // fail.
        if (!refused.isEmpty() && series == std::exchange(refused, QString()))
            throw Exception(QStringLiteral("Databaseserveren svarer ikke. Prøv igjen om litt."));
        return to.GetID(series);
    }
};

} // namespace

class TestBetaling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 99,60 is collected as 99,50. The cash row holds 9950 and the rounding tender gets a row of
    // 10, so that the rows still add up to the sale total of 9960.
    void cashOfTheRoundedAmountBooksTheRounding()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(9960);
        f.make(betalingSettings());
        f.view.script = [&] {
            QCOMPARE(f.screen->ToCollect(), kr(9950));
            // The rounding is signed from the customer's side, 9950 - 9960 = -10, while the row
            // booked for it below has the opposite sign.
            QCOMPARE(f.screen->Rounding(), kr(-10));
            QCOMPARE(f.screen->edCurrentAmount, QString("99,50"));
            // press() hands back the refusal message; an empty string means the payment was
            // accepted.
            QCOMPARE(f.press(1, "99,50"), QString());
            QVERIFY(f.screen->btnCompleteEnabled);
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(9960)));
        const QList<QPair<qint64, Money>> expected{{1, kr(9950)}, {100, kr(10)}};
        QCOMPARE(f.payments(), expected);
        // The customer display shows the rounded amount, the one that can be paid in cash.
        QCOMPARE(f.surroundings.display, QStringList({"TOTALT", "KR. 99,50"}));
        QCOMPARE(f.ordre->memOrdre.asInteger("Or_Id"), qint64(4567));
        QVERIFY(f.sale.prompter.problems().isEmpty());
    }

    // An exception halfway through completion must leave the screen as it was before the press:
    // not completed, button enabled, view open. Otherwise the cashier would be stuck with money
    // taken and a sale that cannot be finished.
    void aCompletionWhoseNumberIsRefusedCanBePressedAgain()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(9960);
        RefusingNumbers numbers(f.sale.numbers);
        // The screen is put together by hand here because make() would use the fixture's own
        // number series instead of the refusing one. The fake tenders fill two of the services.
        BetalingServices services{f.tenders,  f.tenders,      numbers,         f.surroundings,
                                  f.info,     f.payoutDialog, f.sale.prompter, f.sale.clock,
                                  f.handlers, f.cardBalance};
        f.screen = std::make_unique<TfrmBetaling>(services, betalingSettings(),
                                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // Needed because make() is bypassed; without the view the script below would not be run.
        f.screen->setView(&f.view);
        f.view.script = [&] {
            // Pressed before the refusal is armed, so the cash row is written normally and the
            // next number is drawn by the completion.
            QCOMPARE(f.press(1, "99,50"), QString());
            // The rounding's row cannot get its number.
            numbers.refused = QStringLiteral("BT_ID");
            QVERIFY_THROWS_EXCEPTION(Exception, f.screen->PaymentComplete());
            QVERIFY(!f.screen->PaymentCompleted);
            QVERIFY(f.screen->btnCompleteEnabled);
            QVERIFY(f.screen->lblCompletePaymentInformationVisible);
            // closedWith is empty until the view is closed, so this shows that the failure did not
            // shut the screen.
            QVERIFY(!f.view.closedWith);
            // The refusal was used up by the first attempt, so the same press now goes through.
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(9960)));
        // A single rounding row: the failed attempt left neither a half-written nor a duplicate
        // one behind.
        const QList<QPair<qint64, Money>> expected{{1, kr(9950)}, {100, kr(10)}};
        QCOMPARE(f.payments(), expected);
        QVERIFY(f.sale.prompter.problems().isEmpty());
    }

    // Rounding is for cash. The cashier presses with the suggested 99,50, yet the card is charged
    // the exact 99,60 and no rounding row is written.
    void cardPaysTheUnroundedRest()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        RecordingTender card;
        // The table stores a plain pointer under the tender's number, so the handler must live
        // until Execute has returned.
        f.handlers.insert(2, &card);
        f.total(9960);
        f.surroundings.terminal = true;
        f.make(betalingSettings());
        f.view.script = [&] {
            QCOMPARE(f.press(2, "99,50"), QString());
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(9960)));
        QCOMPARE(card.amounts, QList<Money>{kr(9960)});
        // One row for the full total, so nothing is left for the rounding tender to cover.
        const QList<QPair<qint64, Money>> expected{{2, kr(9960)}};
        QCOMPARE(f.payments(), expected);
        // The receipt text and BBI_ID were set by RecordingTender::pay and must have reached the
        // row. Bt_Id is not touched by the handler; the screen fills it itself.
        db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
        t.first();
        QCOMPARE(t.asString("KvitteringTekst"), QString("TERMINAL OK"));
        QCOMPARE(t.asInteger("BBI_ID"), qint64(31));
        QCOMPARE(t.asInteger("Bt_Id"), qint64(900));
    }

    // The total needs no rounding, so 99,50 leaves 0,50 due. That is a full step of the rounding
    // and not a remainder below it, so it has to be paid.
    void aWholeStepShortIsNotPaid()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(10000);
        f.make(betalingSettings());
        f.view.script = [&] {
            QCOMPARE(f.press(1, "99,50"), QString());
            QVERIFY(!f.screen->btnCompleteEnabled);
            QCOMPARE(f.screen->edCurrentAmount, QString("0,50"));
            f.screen->PaymentComplete(); // not offered, and no rounding may cover the rest
            QVERIFY(!f.screen->PaymentCompleted);
            // Leaves the screen without completing, which makes Execute return false.
            f.screen->BackBtnClick();
        };
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
        QCOMPARE(f.payments().size(), 1); // the cash stays on the sale, without a rounding row
    }

    // With no rounding tender the total stays at 99,60. 99,56 leaves 0,04 due, which is enough to
    // hold back completion until a second cash row of 0,04 brings the sum to 99,60.
    void withoutRoundingTenderEveryOreCounts()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(9960);
        f.make(betalingSettings());
        f.view.script = [&] {
            QCOMPARE(f.screen->ToCollect(), kr(9960));
            QCOMPARE(f.press(1, "99,56"), QString());
            QVERIFY(!f.screen->btnCompleteEnabled);
            QCOMPARE(f.press(1, "0,04"), QString());
            QVERIFY(f.screen->btnCompleteEnabled);
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(9960)));
        QCOMPARE(f.payments().size(), 2);
    }

    // 200,00 paid on 100,00 gives two cash rows, 20000 and -10000, whose sum is the sale total.
    // The change row is added by the press itself, so the sale can be completed straight away.
    void changeIsAddedAsNegativeCash()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(10000);
        PaymentSettings settings = betalingSettings();
        settings.AutoAddCashChange = true;
        f.make(settings);
        f.view.script = [&] {
            QCOMPARE(f.press(1, "200"), QString());
            QVERIFY(f.screen->btnCompleteEnabled);
            QVERIFY(f.screen->AutoAddCashChangeAdded);
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(10000)));
        const QList<QPair<qint64, Money>> expected{{1, kr(20000)}, {1, kr(-10000)}};
        QCOMPARE(f.payments(), expected);
        db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
        // The change row is written after the cash row, hence the last one.
        t.last();
        QCOMPARE(t.asString("MeldingTilBruker"), QString("Vekslepenger til kunde"));
        // The cash tender was added with Bf_Skuff = 1, and its change has to come out of the
        // drawer.
        QVERIFY(t.asBoolean("KasseSkuffKreves"));
    }

    // The same overpayment as above, but without AutoAddCashChange no change row balances it. The
    // remaining amount turns negative and completion stays closed.
    void withoutAutoChangeOverpaymentIsNotPaid()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(10000);
        f.make(betalingSettings());
        f.view.script = [&] {
            QCOMPARE(f.press(1, "200"), QString());
            QVERIFY(!f.screen->btnCompleteEnabled);
            QCOMPARE(f.screen->RemainingCollect(), kr(-10000));
        };
        // The script ends without completing the payment, so Execute reports false.
        QVERIFY(!f.screen->Execute(*f.ordre, {}, kr(10000)));
    }

    // The cashier types the amount in the foreign currency and the row is booked in the sale's
    // own. At 95,00 for 100 SEK, the 190,00 due is 200 SEK, and a press of 100 SEK is booked as
    // 95,00.
    void foreignCurrencyIsConverted()
    {
        PaymentFixture f;
        TenderRow& sek = f.tenders.add(5, "SEK");
        sek.Bf_Vu_Id = "SEK";
        sek.Bf_Vu_Kurs = kr(9500);
        sek.Bf_Vu_Enhet = 100;
        f.tenders.add(1, "KONTANT");
        f.total(19000);
        f.make(betalingSettings());
        f.view.script = [&] {
            QVERIFY(f.screen->ForeignCurrencyPresent);
            // 19000 * 100 / 9500 gives 200 units, written as kr(20000). SEK was added first, so it
            // is item 0.
            QCOMPARE(f.screen->RemainingInCurrency(f.screen->items().at(0)), kr(20000));
            QCOMPARE(f.press(5, "100"), QString());
        };
        f.screen->Execute(*f.ordre, {}, kr(19000));
        const QList<QPair<qint64, Money>> expected{{5, kr(9500)}};
        QCOMPARE(f.payments(), expected);
    }

    // The two bound cases lie one hundredth outside the limits of 5,00 and 500,00 that the test
    // sets on cash. The last two are refused because of the tender, whatever the amount.
    void refusalsOfAPress_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("tender");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "abc" << qint64(1) << "Du må først taste inn et gyldig beløp";
        QTest::newRow("below the lowest") << "4,99" << qint64(1) << "Laveste beløp som er tillatt er 5,00";
        QTest::newRow("above the highest")
            << "500,01" << qint64(1) << "Høyeste beløp som er tillatt er 500,00";
        QTest::newRow("a tender not in this till")
            << "50" << qint64(4) << "Denne funksjonen er ikke tilgjengelig";
        QTest::newRow("payout not configured")
            << "-50" << qint64(13) << "Automatisk utbetaling er ikke konfigurert";
    }
    // A refused press must leave no trace: no payment row, and no collected amount on the button's
    // item.
    void refusalsOfAPress()
    {
        QFETCH(QString, amount);
        QFETCH(qint64, tender);
        QFETCH(QString, message);
        PaymentFixture f;
        TenderRow& cash = f.tenders.add(1, "KONTANT");
        cash.MinAmount = kr(500);
        cash.MaxAmount = kr(50000);
        f.tenders.add(4, "GAVEKORT");
        f.tenders.add(13, "UTBETALING");
        f.total(10000);
        f.make();
        // A negative amount on a positive total makes the screen ask first. Answering yes lets the
        // press go on to the refusal under test; the other cases meet no question.
        if (amount.startsWith('-'))
            f.sale.prompter.expectQuestion("Du forsøker å registrere en betaling på -50,00, men kunden skal "
                                           "betale 100,00. Stemmer virkelig det?",
                                           true);
        f.view.script = [&] { QCOMPARE(f.press(tender, amount), message); };
        f.screen->Execute(*f.ordre, {}, kr(10000));
        QVERIFY(f.payments().isEmpty());
        // Item 0 is the cash tender, whose collected amount would otherwise count towards the
        // sale.
        QCOMPARE(f.screen->items().at(0).CollectedAmount, Money());
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    // For a voucher the amount that counts is the one given in the information dialog, not the 100
    // typed before the press. The bounds are therefore checked on the dialog's answer.
    void informationDialogAmountMeetsTheBounds()
    {
        PaymentFixture f;
        TenderRow& voucher = f.tenders.add(7, "EKSTERNT GAVEKORT");
        voucher.Bf_Oppgi_Info1 = true;
        voucher.MaxAmount = kr(20000);
        f.total(50000);
        f.make();
        // One answer per press. 300,00 exceeds the maximum of 200,00; 150,00 is taken; " GK1 " is
        // the same voucher once trimmed; nullopt stands for a cancelled dialog.
        f.info.answers = {PaymentInfoAnswer{"GK1", kr(30000), ""}, PaymentInfoAnswer{"GK1", kr(15000), "x"},
                          PaymentInfoAnswer{" GK1 ", kr(1000), ""}, std::nullopt};
        f.view.script = [&] {
            QCOMPARE(f.press(7, "100"), QString("Høyeste beløp som er tillatt er 200,00"));
            // GK1 is accepted here although it was given in the refused press before: a number
            // counts as used once its payment is booked.
            QCOMPARE(f.press(7, "100"), QString());
            QCOMPARE(f.press(7, "100"),
                     QString("Du kan ikke benytte samme gavekort/tilgodelapp flere ganger"));
            QCOMPARE(f.press(7, "100"), QString("Inntasting av betalingsinformasjon ble avbrutt "));
        };
        f.screen->Execute(*f.ordre, {}, kr(50000));
        // The booked amount is the dialog's 150,00, and the three refused presses add no rows.
        const QList<QPair<qint64, Money>> expected{{7, kr(15000)}};
        QCOMPARE(f.payments(), expected);
        db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
        t.first();
        QCOMPARE(t.asString("BT_EKSTERNT_GAVEKORT_NR"), QString("GK1"));
        QCOMPARE(t.asString("Bf_Info1"), QString("x"));
    }

    // A payout sends the money to an account, so the name and account number from the dialog have
    // to end up on the payment row. The order's fReimbursementUb_Bt_Id is passed on to the dialog
    // as its default.
    void payoutCarriesTheAccount()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(-12000);
        f.ordre->fReimbursementUb_Bt_Id = 77;
        PaymentSettings settings = betalingSettings();
        // Without this setting the payout tender refuses the press, as refusalsOfAPress shows.
        settings.EnableAutomaticReimbursement = true;
        f.make(settings);
        f.payoutDialog.answer = TReimbursementInfo{
            "Kari Nordmann med et svært langt navn", "86011117947", "99887766", "", "", ""};
        f.view.script = [&] {
            QCOMPARE(f.press(13, "-120"), QString());
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(-12000)));
        QCOMPARE(f.payoutDialog.requests.size(), 1);
        QCOMPARE(f.payoutDialog.requests[0].Default_Ub_Bt_Id, qint64(77));
        QVERIFY(f.payoutDialog.requests[0].warning.isEmpty());
        db::MemTable& t = f.ordre->tables.memBetalingTransaksjon;
        t.first();
        // The name is cut to its first 25 characters, without regard to word ends.
        QCOMPARE(t.asString("UtbetalingNavn"), QString("Kari Nordmann med et svær"));
        QCOMPARE(t.asString("UtbetalingKonto"), QString("86011117947"));
    }

    // The fake dialog is given no answer here, which counts as a cancel. The press is refused with
    // its own message and no row is written.
    void cancelledPayoutWritesNothing()
    {
        PaymentFixture f;
        betalingShop(f.tenders);
        f.total(-12000);
        PaymentSettings settings = betalingSettings();
        settings.EnableAutomaticReimbursement = true;
        f.make(settings);
        f.view.script = [&] { QCOMPARE(f.press(13, "-120"), QString("Utbetaling til konto ble avbrutt")); };
        f.screen->Execute(*f.ordre, {}, kr(-12000));
        QVERIFY(f.payments().isEmpty());
    }

    // Two ways of not being offered are kept apart: the sale-only tender gets no item at all,
    // while the other three have items that are hidden. Code that walks items() on a refund must
    // therefore look at visible.
    void refundOffersRefundTenders()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT", 3);
        f.tenders.add(3, "TILGODELAPP", 3);
        f.tenders.add(4, "GAVEKORT", 3);
        f.tenders.add(5, "SJEKK", 1);
        f.total(-5000);
        f.make();
        // Set after make(), which creates the screen, and before Execute, which decides on the
        // buttons.
        f.screen->CanReturnCash = false;
        f.view.script = [&] {
            QStringList visible;
            for (const TPaymentItem& item : f.screen->items())
                if (item.visible)
                    visible.append(item.caption);
            // no cash back, credit note hidden below MaxCashOnReturns, no gift card, sale-only hidden
            QCOMPARE(visible, QStringList());
            QCOMPARE(f.screen->items().size(), 3);
        };
        f.screen->Execute(*f.ordre, {}, kr(-5000));
    }

    // Money paid through Swish (22) or Klarna (21) has to go back through the same service. A sale
    // paid in cash carries no such demand. The Klarna case needs no Klarna tender in the till,
    // since the original payment's number alone decides the message.
    void refundOfAMobilePaymentGoesBackTheSameWay_data()
    {
        QTest::addColumn<qint64>("paidWith");
        QTest::addColumn<qint64>("tender");
        QTest::addColumn<QString>("message");
        QTest::newRow("Swish-paid, refunded in cash")
            << qint64(22) << qint64(1) << "Tilbakebetaling må gjøres med Swish";
        QTest::newRow("Klarna-paid, refunded with Swish")
            << qint64(21) << qint64(22) << "Tilbakebetaling må gjøres med Klarna";
        QTest::newRow("Swish-paid, refunded with Swish") << qint64(22) << qint64(22) << "";
        QTest::newRow("cash-paid, refunded in cash") << qint64(1) << qint64(1) << "";
    }
    void refundOfAMobilePaymentGoesBackTheSameWay()
    {
        QFETCH(qint64, paidWith);
        QFETCH(qint64, tender);
        QFETCH(QString, message);
        PaymentFixture f;
        f.tenders.add(1, "KONTANT", 3);
        f.tenders.add(22, "SWISH", 3);
        RecordingTender swish;
        // Swish is paid through a handler, so the accepted case needs one to answer for it.
        f.handlers.insert(22, &swish);
        f.total(-10000);
        // The original payment is read from this table. The row must be posted before Execute, or
        // the screen has nothing to compare the pressed tender with.
        db::MemTable& original = f.ordre->tables.memOpprinneligbetaling;
        original.open();
        original.append();
        original.setValue("Bf_Id", paidWith);
        original.setValue("Belop", QVariant::fromValue(kr(10000)));
        original.post();
        f.make();
        f.view.script = [&] { QCOMPARE(f.press(tender, "-100"), message); };
        f.screen->Execute(*f.ordre, {}, kr(-10000));
        // An empty message means the refund was accepted and booked; a refused one leaves the
        // table empty.
        QCOMPARE(f.payments().size(), message.isEmpty() ? 1 : 0);
        // The tender is told what is owed, after and before the rounding.
        if (tender == 22 && message.isEmpty())
            QCOMPARE(swish.toCollect, QList<Money>({kr(-10000), kr(-10000)}));
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    // The setting says that the till should use a terminal and the driver says that one is there.
    // Both are required, and the shopping centre gift card follows the same rule as the bank card.
    void cardButtonsNeedAnActiveTerminal_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("driver");
        QTest::addColumn<bool>("offered");
        QTest::newRow("both") << true << true << true;
        QTest::newRow("driver without setting") << false << true << false;
        QTest::newRow("setting without driver") << true << false << false;
    }
    void cardButtonsNeedAnActiveTerminal()
    {
        QFETCH(bool, setting);
        QFETCH(bool, driver);
        QFETCH(bool, offered);
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.tenders.add(2, "BANKKORT");
        f.tenders.add(10, "SENTERGAVEKORT");
        f.surroundings.terminal = driver;
        PaymentSettings settings;
        settings.BankTerminalIsActive = setting;
        f.total(1000);
        f.make(settings);
        f.screen->Execute(*f.ordre, {}, kr(1000));
        // Without a terminal both card tenders are left out of the items, leaving just cash.
        QCOMPARE(f.screen->items().size(), offered ? 3 : 1);
    }

    // Eleven tenders ask for side 3, which is page index 2. At two buttons a page they run on over
    // indexes 2 to 7, so the count is 8 with the two empty pages in front included.
    void buttonsFindTheirPage()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT").Bf_Side = 3;
        for (int id = 20; id < 30; ++id)
            f.tenders.add(id, QString("T%1").arg(id)).Bf_Side = 3;
        std::sort(f.tenders.rows.begin(), f.tenders.rows.end(),
                  [](const TenderRow& a, const TenderRow& b) { return a.Bf_Id < b.Bf_Id; });
        f.total(1000);
        f.make();
        // Must be set before Execute, which places the buttons.
        f.screen->geometry = {200, 50, 6}; // two buttons a page
        f.screen->Execute(*f.ordre, {}, kr(1000));
        QList<int> pages;
        for (const TPaymentItem& item : f.screen->items())
            pages.append(item.page);
        QCOMPARE(pages, QList<int>({2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7}));
        QCOMPARE(f.screen->pageCount(), 8);
        // The second button on a page starts below the first one's height and the gap: 50 + 6 =
        // 56.
        QCOMPARE(f.screen->items().at(1).top, 56);
    }

    // The first press pays the sale in full. The second meets two questions in this order, first
    // about the amount and then about adding to a paid sale; a no to the latter stops it.
    void secondPressOnAPaidSaleAsks()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(1000);
        f.make();
        f.sale.prompter
            .expectQuestion(
                "Du forsøker å registrere en betaling på 10,00, men kunden skal betale 0,00. Stemmer "
                "virkelig det?",
                true)
            .expectQuestion("Denne bongen har komplett betaling. Vil du likevel legge til flere betalinger?",
                            false);
        f.view.script = [&] {
            QCOMPARE(f.press(1, "10"), QString());
            // "abort" is the screen's quiet stop after the cashier's own no, as opposed to a
            // message to be shown.
            QCOMPARE(f.press(1, "10"), QString("abort"));
        };
        f.screen->Execute(*f.ordre, {}, kr(1000));
        QCOMPARE(f.payments().size(), 1);
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    // With both settings on, the press that pays in full goes straight to the confirmation.
    // Declining it must leave the sale open and clearable, so that completion can be asked for
    // again later.
    void confirmationBeforeCompletion()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(1000);
        PaymentSettings settings;
        settings.RequireConfimOnPaymentComplete = true;
        settings.AutoCompleteOnFullPayment = true;
        f.make(settings);
        // Three questions in the order they come: the automatic completion, the press on a paid
        // sale, and the manual completion that finally gets a yes.
        f.sale.prompter.expectQuestion("Skal transaksjonen fullføres ?", false)
            .expectQuestion("Denne bongen har komplett betaling. Vil du likevel legge til flere betalinger?",
                            false)
            .expectQuestion("Skal transaksjonen fullføres ?", true);
        f.view.script = [&] {
            QCOMPARE(f.press(1, "10"), QString("abort"));
            QVERIFY(!f.screen->PaymentCompleted);
            QVERIFY(f.screen->btnClearEnabled);
            // Zero matches the 0,00 still due, so the question about an odd amount is skipped and
            // the one about a paid sale comes at once.
            QCOMPARE(f.press(1, "0"), QString("abort"));
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(1000)));
        QCOMPARE(f.sale.prompter.problems(), QString());
        // The Mifare window leaves the sale alone while it completes, and takes it again after a refusal;
        // after the completion the next sale enables it.
        QCOMPARE(f.surroundings.mifareWindowEnabled, (QList<bool>{false, true, false}));
    }

    // With 99,53 in cash the rounding row has to be 7 to reach 9960, which leaves 10 - 7 = 3 as
    // real change. With 99,50 it is 10, and nothing is given back.
    void afterPaymentChangeLeavesTheRoundingOut_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<qint64>("change");
        QTest::newRow("the rounded amount") << "99,50" << qint64(0);
        QTest::newRow("within the tolerance") << "99,53" << qint64(3);
    }
    void afterPaymentChangeLeavesTheRoundingOut()
    {
        QFETCH(QString, cash);
        QFETCH(qint64, change);
        PaymentFixture f;
        betalingShop(f.tenders);
        f.tenders.others = {{"SEK", kr(9500), 100}};
        TenderRow& sek = f.tenders.add(30, "SEK", 1);
        sek.Bf_Vu_Id = "SEK";
        f.total(9960);
        f.make(betalingSettings());
        f.view.script = [&] {
            QCOMPARE(f.press(1, cash), QString());
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(9960)));
        // Replaces the script that pays, so that DisplayPayment does not run it a second time.
        f.view.script = [] {};
        f.screen->DisplayPayment();
        QCOMPARE(f.screen->GiveBack(), kr(10)); // the payments add up to the sale total
        QCOMPARE(f.screen->ChangeToGiveBack(), kr(change));
        // 95,00 buys 100 SEK, hence the factor 100 / 95. The division is in whole hundredths: 3 *
        // 100 / 95 gives 3. value(0) yields an empty pair instead of failing hard if the list is
        // empty.
        QCOMPARE(f.screen->giveBackCurrencies.value(0).second, f.screen->formatted(kr(change * 100 / 95)));
    }

    // The countdown is driven by calling the timer's slot by hand against the fake clock, so the
    // test takes no real seconds. At 5 seconds and steps of 2 it shows 5, 3 and 1, then closes.
    void afterPaymentDisplayClosesItself()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(1000);
        PaymentSettings settings;
        settings.PaymentAutoCloseSeconds = 5;
        f.make(settings);
        // Nothing has been paid yet, and the display refuses to open on an uncompleted payment.
        QVERIFY_THROWS_EXCEPTION(Exception, f.screen->DisplayPayment());
        f.view.script = [&] {
            QCOMPARE(f.press(1, "10"), QString());
            f.screen->PaymentComplete();
        };
        QVERIFY(f.screen->Execute(*f.ordre, {}, kr(1000)));
        QStringList texts;
        f.view.script = [&] {
            QCOMPARE(f.screen->BackBtnCaption, QString("OK"));
            QCOMPARE(f.screen->autoCloseMaximum, 500);
            // The slot returns true as long as the display stays open; the call that closes it
            // returns false and ends the loop without adding a text.
            while (f.screen->timAutoCloseTimer()) {
                texts.append(f.screen->autoCloseText);
                f.sale.clock.advanceSecs(2);
            }
        };
        f.screen->DisplayPayment();
        QCOMPARE(texts,
                 QStringList({"Lukker om 5 sekunder", "Lukker om 3 sekunder", "Lukker om 1 sekunder"}));
        QCOMPARE(f.view.closedWith, std::optional<bool>(true));
    }

    // The next customer's first item may be scanned while the change is still on display. The
    // barcode closes the display and is kept in the scan buffer instead of being lost.
    void scanOnTheAfterPaymentDisplayStartsTheNextSale()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.total(1000);
        PaymentSettings settings;
        settings.KeepBarcodeBuffer = true;
        f.make(settings);
        f.view.script = [&] {
            QCOMPARE(f.press(1, "10"), QString());
            f.screen->PaymentComplete();
        };
        f.screen->Execute(*f.ordre, {}, kr(1000));
        f.view.script = [&] { f.screen->scanFieldKey(true, "7040000000001"); };
        f.screen->DisplayPayment();
        QCOMPARE(f.surroundings.scanBuffer, QStringList({"", "7040000000001"}));
    }

    // When a sale is reversed, its payments are handed to Execute and the last of them is pressed
    // automatically. Tender 5 took 20,00 of the 30,00, so -20,00 is booked on it and not the whole
    // -30,00.
    void reversalPressesTheLastPayment()
    {
        PaymentFixture f;
        f.tenders.add(1, "KONTANT");
        f.tenders.add(5, "SJEKK");
        f.total(-3000);
        f.make();
        f.view.script = [&] {
            QCOMPARE(f.screen->AutoClickOnExecute, 5);
            // Called directly in place of waiting for the timer.
            f.screen->timAutoClickTimer();
        };
        f.screen->Execute(*f.ordre, {{1, kr(1000)}, {5, kr(2000)}}, kr(-3000));
        const QList<QPair<qint64, Money>> expected{{5, kr(-2000)}};
        QCOMPARE(f.payments(), expected);
    }
};

// No widgets are created here, so a main without a GUI will do. The class has Q_OBJECT in a .cpp,
// which is why the moc file is included after it.
LUMORA_GUILESS_TEST_MAIN(TestBetaling)
#include "tst_betaling.moc"
