/*
 * Checks the discount rules on their own and then the windows that use them, for a line, a receipt
 * amount, a subtotal and a total. The rule tests are tables that feed text entries to the rule
 * objects and compare refusals, amounts and percentages. The window tests register a modal
 * handler, call Execute, and let the handler type on the on-screen keypad and press the buttons. A
 * scripted prompter stands in for message boxes: expected messages are queued before the window
 * opens, and its problem list is checked at the end where messages matter.
 */
#include "frame/db/MemTable.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tastatur.h"
#include "sales/dialogs/DiscountEntry.h"
#include "sales/dialogs/Rabatt.h"
#include "sales/dialogs/SubTotalDiscount.h"
#include "sales/dialogs/SubTotalRabatt.h"
#include "sales/ReceiptTables.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Takes hundredths of a krone, so 20000 is 200,00 kr.
Money discountKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// Offers one reason, 41, for whatever kind is asked, and records each kind so that a test can see
// which list the window requested.
class DiscountReasons final : public ReasonSource
{
public:
    QString typeName(int) override { return QStringLiteral("rabatt"); }
    QVector<Reason> reasons(int kind) override
    {
        kinds.append(kind);
        return {{41, QStringLiteral("Skadet vare")}};
    }
    QList<int> kinds;
};

// Answers with a preset group without showing a window and keeps the ids it was asked with. Left
// unset, the answer is empty, as from a cancelled chooser.
class FixedGroupChooser final : public CustomerGroupChooser
{
public:
    std::optional<int> Execute(qint64 Ku_Id, qint64 Kg_Id) override
    {
        askedCustomer = Ku_Id;
        askedGroup = Kg_Id;
        return answer;
    }
    std::optional<int> answer;
    qint64 askedCustomer = 0;
    qint64 askedGroup = 0;
};

// Clicks the on-screen buttons one by one, finding each by its object name: "12,5" presses btn1,
// btn2, btnComma and btn5. The keys go wherever the keypad is bound, so callers first select the
// old text to have it replaced. A minus has no mapping here.
void typeOnKeypad(QWidget* window, const QString& keys)
{
    auto* keypad = window->findChild<TfraTastatur*>();
    for (QChar key : keys) {
        const QString name =
            key == QLatin1Char(',') ? QStringLiteral("btnComma") : QStringLiteral("btn") + key;
        QTest::mouseClick(keypad->findChild<QPushButton*>(name), Qt::LeftButton);
    }
}
} // namespace

class TestDiscountDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limits_data()
    {
        QTest::addColumn<bool>("amountMode");
        QTest::addColumn<qint64>("beforeOre");
        QTest::addColumn<int>("clerkMaximum");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("reset");
        // The upper limit itself is allowed; the next row, 101, is the first whole percent
        // refused.
        QTest::newRow("percent 100 is the limit") << false << 20000LL << 100 << "100"
                                                  << "" << false;
        QTest::newRow("percent 101") << false << 20000LL << 100 << "101"
                                     << "Du kan gi opptil 100,00 prosent i rabatt" << true;
        QTest::newRow("percent -1") << false << 20000LL << 100 << "-1"
                                    << "Du kan ikke gi lavere enn 0,00% i rabatt" << true;
        QTest::newRow("clerk 15 % gives 15") << false << 20000LL << 15 << "15"
                                             << "" << false;
        // Exceeding the clerk's own maximum keeps the entry for correction, whereas breaking the
        // general limit of 0 to 100 percent resets it.
        QTest::newRow("clerk 15 % refuses 20") << false << 20000LL << 15 << "20"
                                               << "Du kan gi opptil 15,00 prosent i rabatt" << false;
        // In amount mode the clerk's percentage is turned into kroner: 15 % of 200,00 is 30,00, so
        // 30 passes and 30,01 does not.
        QTest::newRow("clerk 15 % on 200 kr gives 30") << true << 20000LL << 15 << "30"
                                                       << "" << false;
        QTest::newRow("clerk 15 % on 200 kr refuses 30,01") << true << 20000LL << 15 << "30,01"
                                                            << "Du kan gi opptil kr. 30,00 i rabatt" << false;
        // With a clerk maximum of 100 the general limit decides, so the refusal names the whole
        // amount and resets the entry.
        QTest::newRow("amount above the amount") << true << 20000LL << 100 << "200,01"
                                                 << "Du kan gi opptil kr. 200,00 i rabatt" << true;
        QTest::newRow("negative amount") << true << 20000LL << 100 << "-5"
                                         << "Minste gyldige rabatt er kr. 0,00 i rabatt" << true;
        // For a negative amount the range turns round: a discount on -100,00 must lie from -100,00
        // to 0.
        QTest::newRow("return: down to the amount") << true << -10000LL << 100 << "-100"
                                                    << "" << false;
        QTest::newRow("return: below the amount") << true << -10000LL << 100 << "-100,5"
                                                  << "Minste gyldige rabatt er kr. -100,00 i rabatt" << true;
        QTest::newRow("return: above 0") << true << -10000LL << 100 << "1"
                                         << "Du kan gi opptil kr. 0,00 i rabatt" << true;
        // With nothing to discount, both limits are 0 and an entry of 0 still passes.
        QTest::newRow("nothing to discount") << true << 0LL << 15 << "0"
                                             << "" << false;
        // Entries are checked while they are typed, so a text that may still become a number must
        // pass without a message.
        QTest::newRow("lone minus waits") << false << 20000LL << 100 << "-"
                                          << "" << false;
        QTest::newRow("blank waits") << false << 20000LL << 100 << ""
                                     << "" << false;
        QTest::newRow("decimal on the way") << false << 20000LL << 100 << "12,"
                                            << "" << false;
        // No further typing can make a number of this, so it is refused, but the text stays for
        // the clerk to mend.
        QTest::newRow("not a number") << false << 20000LL << 100 << "1,2,3"
                                      << "Ugyldig verdi oppgitt" << false;
    }
    void limits()
    {
        QFETCH(bool, amountMode);
        QFETCH(qint64, beforeOre);
        QFETCH(int, clerkMaximum);
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        QFETCH(bool, reset);
        DiscountEntry rules;
        rules.FAmountDiscountMode = amountMode;
        // Both flags are set together: one is the mode and the other the state of the button, and
        // the rules read them as separate fields.
        rules.AmountButtonDown = amountMode;
        // -1: an amount excluding VAT with more decimals than the screen shows, 200,00 on it.
        rules.fAmountBeforeDiscount =
            beforeOre == -1 ? Money::fromMicros(199'999'999) : discountKr(beforeOre);
        rules.Current_An_Maks_Rabatt = Percent::fromWhole(clerkMaximum);
        const std::optional<DiscountRefusal> result = rules.validate(entry);
        // An accepted entry gives no refusal, which becomes an empty string and matches the empty
        // texts in the table.
        QCOMPARE(result ? result->message : QString(), refusal);
        if (result)
            QCOMPARE(result->resetEntry, reset);
    }

    void amountsAfterAndSelected_data()
    {
        QTest::addColumn<bool>("amountButton");
        QTest::addColumn<bool>("exclVat");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("afterOre");
        QTest::addColumn<qint64>("selectedHundredths");
        // 250 incl. and 200 excl. VAT.
        QTest::newRow("10 % of 250") << false << false << "10" << 22500LL << 1000LL;
        // The VAT choice picks which amount is the base: 10 % off 200 leaves 180,00, while the row
        // above takes it off 250 and leaves 225,00.
        QTest::newRow("10 % of 200 excl") << false << true << "10" << 18000LL << 1000LL;
        // An amount is turned back into a percentage of the base: 30 / 250 is 12 %, and against
        // 200 in the next row it is 15 %.
        QTest::newRow("30 kr of 250") << true << false << "30" << 22000LL << 1200LL;
        QTest::newRow("30 kr of 200 excl") << true << true << "30" << 17000LL << 1500LL;
        // 1 / 250 is 0,40 %, stored as 40 hundredths, so small amounts need the decimals.
        QTest::newRow("1 kr of 250") << true << false << "1" << 24900LL << 40LL;
    }
    void amountsAfterAndSelected()
    {
        QFETCH(bool, amountButton);
        QFETCH(bool, exclVat);
        QFETCH(QString, entry);
        QFETCH(qint64, afterOre);
        QFETCH(qint64, selectedHundredths);
        DiscountEntry rules;
        rules.FAmountDiscountMode = amountButton;
        rules.AmountButtonDown = amountButton;
        rules.fShowExclVat = exclVat;
        rules.fAmountBeforeDiscount = discountKr(25000);
        rules.fAmountBeforeDiscountExclVat = discountKr(20000);
        // The result is optional, so the expected value is wrapped to make a missing amount fail
        // the comparison.
        QCOMPARE(rules.after(entry), std::optional<Money>(discountKr(afterOre)));
        QCOMPARE(rules.SelectedDiscount(entry), Percent::fromDecimal(selectedHundredths, 2));
    }

    // 0.125 % lies exactly between 0.12 and 0.13. The even last digit wins, giving 0.12, where
    // rounding halves upwards would give 0.13.
    void amountDiscountRoundsHalvesToEven()
    {
        DiscountEntry rules;
        rules.FAmountDiscountMode = true;
        rules.AmountButtonDown = true;
        rules.fAmountBeforeDiscount = discountKr(80000); // 1 kr of 800 is 0.125 %
        QCOMPARE(rules.SelectedDiscount(QStringLiteral("1")), Percent::fromDecimal(12, 2));
    }

    void reasonKindFollowsTheMode()
    {
        DiscountDialogSettings settings;
        settings.RequireReasonOnAmountDiscount = true;
        DiscountEntry rules;
        // The setting covers amount discounts alone, and the rules start in percent mode, so no
        // reason is needed until the mode is switched below.
        QVERIFY(!rules.reasonRequired(settings));
        QCOMPARE(rules.reasonKind(), TGrunnType::gtPercentDiscount);
        rules.FAmountDiscountMode = true;
        QVERIFY(rules.reasonRequired(settings));
        QCOMPARE(rules.reasonKind(), TGrunnType::gtAmountDiscount);
    }

    void subTotalPercent_data()
    {
        QTest::addColumn<bool>("subTotal");
        QTest::addColumn<qint64>("beforeOre");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("hasPercent");
        QTest::addColumn<qint64>("percentHundredths");
        QTest::addColumn<int>("check");
        const int accept = int(SubTotalDiscount::Check::Accept);
        const int askZero = int(SubTotalDiscount::Check::AskZero);
        const int invalid = int(SubTotalDiscount::Check::Invalid);
        // The percentage is the fall divided by the old amount: (200 - 150) / 200 is 25 %, or 2500
        // hundredths.
        QTest::newRow("200 to 150") << true << 20000LL << "150" << true << 2500LL << accept;
        QTest::newRow("unchanged") << true << 20000LL << "200" << true << 0LL << accept;
        // Zero is a valid 100 % discount, but it is easily typed by mistake, so the check answers
        // AskZero instead of accepting it outright.
        QTest::newRow("to 0 asks") << true << 20000LL << "0" << true << 10000LL << askZero;
        // A subtotal may not be raised or go below 0, and such entries give no percentage at all.
        QTest::newRow("subtotal raised") << true << 20000LL << "250" << false << 0LL << invalid;
        QTest::newRow("subtotal below 0") << true << 20000LL << "-1" << false << 0LL << invalid;
        // A total may be raised, which gives a negative discount: (200 - 250) / 200 is -25 %.
        QTest::newRow("total raised") << false << 20000LL << "250" << true << -2500LL << accept;
        // A percentage is still worked out here, (200 - 600) / 200 = -200 %, but the check refuses
        // it. Having a percentage is therefore not the same as being accepted.
        QTest::newRow("total tripled") << false << 20000LL << "600" << true << -20000LL << invalid;
        QTest::newRow("not a number") << true << 20000LL << "abc" << false << 0LL << invalid;
        // With 0 before there is nothing to divide by, so no percentage exists even though the
        // entry equals the old amount.
        QTest::newRow("nothing before") << true << 0LL << "0" << false << 0LL << invalid;
    }
    void subTotalPercent()
    {
        QFETCH(bool, subTotal);
        QFETCH(qint64, beforeOre);
        QFETCH(QString, after);
        QFETCH(bool, hasPercent);
        QFETCH(qint64, percentHundredths);
        QFETCH(int, check);
        const SubTotalDiscount rules;
        const std::optional<Percent> percent = rules.percent(discountKr(beforeOre), after, subTotal);
        QCOMPARE(percent.has_value(), hasPercent);
        if (hasPercent)
            QCOMPARE(*percent, Percent::fromDecimal(percentHundredths, 2));
        QCOMPARE(int(rules.check(discountKr(beforeOre), after, subTotal, false)), check);
    }

    // Opens at 10 % of 200,00, so 180,00 is shown at first. Typing 12,5 takes off 25,00 and leaves
    // 175,00. With no reason asked for, the reason id stays -1, and without an order table or a
    // group chooser the group button is hidden.
    void lineDiscountWindowTakesTheKeypadEntry()
    {
        ScriptedPrompter prompter;
        TfrmRabatt window(DiscountDialogSettings{}, nullptr);
        window.setPrompter(&prompter);
        QString startAfter;
        bool groupButtonShown = true;
        ModalDriver::onNextModal([&](QWidget* shown) {
            groupButtonShown = window.btnKundegrp->isVisible();
            startAfter = window.edAfterDiscount->text();
            window.meRabatt->selectAll();
            typeOnKeypad(shown, QStringLiteral("12,5"));
            ModalDriver::click(shown, "OKBtn");
        });
        // The arguments are the amount with VAT, the starting percentage, the amount without VAT
        // and the clerk's maximum.
        QVERIFY(window.Execute(discountKr(20000), Percent::fromWhole(10), discountKr(16000),
                               Percent::fromWhole(50)));
        QCOMPARE(startAfter, QStringLiteral("180,00"));
        QVERIFY(!groupButtonShown);
        QCOMPARE(window.SelectedDiscount(), Percent::fromDecimal(125, 1));
        QCOMPARE(window.edAfterDiscount->text(), QStringLiteral("175,00"));
        QCOMPARE(window.SelectedGr_Id, -1);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // The clerk's 15 % of 200,00 is 30,00. Typing 31 brings the message at once, before OK is
    // pressed, and leaves the text in place. After 30 has replaced it, OK closes the dialog and
    // the amount comes back as 15 %.
    void clerkMaximumInAmountModeKeepsTheDialogOpen()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Du kan gi opptil kr. 30,00 i rabatt"));
        TfrmRabatt window(DiscountDialogSettings{}, nullptr);
        window.setPrompter(&prompter);
        QString keptEntry;
        ModalDriver::onNextModal([&](QWidget* shown) {
            ModalDriver::click(shown, "btnAmount");
            window.meRabatt->selectAll();
            typeOnKeypad(shown, QStringLiteral("31"));
            keptEntry = window.meRabatt->text();
            window.meRabatt->selectAll();
            typeOnKeypad(shown, QStringLiteral("30"));
            ModalDriver::click(shown, "OKBtn");
        });
        QVERIFY(window.Execute(discountKr(20000), Percent(), discountKr(16000), Percent::fromWhole(15)));
        QCOMPARE(keptEntry, QStringLiteral("31"));
        QCOMPARE(window.SelectedDiscount(), Percent::fromWhole(15));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // The digits 1 and 10 pass on the way; the third makes 101, which breaks the general limit.
    // The message is shown and the field falls back to 0, unlike a breach of the clerk's own
    // maximum.
    void overTheMaximumResetsTheEntry()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Du kan gi opptil 100,00 prosent i rabatt"));
        TfrmRabatt window(DiscountDialogSettings{}, nullptr);
        window.setPrompter(&prompter);
        QString afterRefusal;
        ModalDriver::onNextModal([&](QWidget* shown) {
            window.meRabatt->selectAll();
            typeOnKeypad(shown, QStringLiteral("101"));
            afterRefusal = window.meRabatt->text();
            ModalDriver::click(shown, "CancelBtn");
        });
        // Percent() is the default percentage, used here as a start without a discount.
        QVERIFY(!window.Execute(discountKr(20000), Percent(), discountKr(16000), Percent::fromWhole(100)));
        QCOMPARE(afterRefusal, QStringLiteral("0"));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void requiredReasonIsAskedOfItsKind()
    {
        ScriptedPrompter prompter;
        DiscountReasons reasons;
        DiscountDialogSettings settings;
        settings.RequireReasonOnPercentDiscount = true;
        settings.AllowDiscountOnAllItems = true;
        TfrmRabatt window(settings, &reasons);
        window.setPrompter(&prompter);
        bool allLinesShown = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            // The box is read before the click, since it has to be both visible and enabled for
            // the clerk to use it.
            allLinesShown = window.cbAllOrderLines->isVisible() && window.cbAllOrderLines->isEnabled();
            window.cbAllOrderLines->click();
            window.meRabatt->selectAll();
            typeOnKeypad(shown, QStringLiteral("20"));
            // OK opens the reason picker as a second modal window inside this handler, so its own
            // handler must be in place before the click. The button name ends in the reason id,
            // 41.
            ModalDriver::onNextModal([](QWidget* picker) { ModalDriver::click(picker, "btnGrunn41"); });
            ModalDriver::click(shown, "OKBtn");
        });
        QVERIFY(window.Execute(discountKr(20000), Percent(), discountKr(16000), Percent::fromWhole(100)));
        QVERIFY(allLinesShown);
        QVERIFY(window.fApplyOnAllItems());
        QCOMPARE(window.SelectedGr_Id, 41);
        // The whole list is compared, so asking twice or asking for the wrong kind would both
        // fail.
        QCOMPARE(reasons.kinds, QList<int>{int(TGrunnType::gtPercentDiscount)});
    }

    // A receipt discount is entered as kroner straight away, so the mode button, the VAT box and
    // the minus key are all hidden. Taking 100 from 300 leaves 200,00, and the Return key in the
    // entry field accepts just as OK would.
    void receiptAmountGivesTheAmount()
    {
        ScriptedPrompter prompter;
        TfrmRabatt window(DiscountDialogSettings{}, nullptr);
        window.setPrompter(&prompter);
        QString label;
        bool modeButtonsShown = true;
        bool minusShown = true;
        ModalDriver::onNextModal([&](QWidget* shown) {
            label = window.lblMsg->text();
            modeButtonsShown = window.btnAmount->isVisible() || window.cbShowExclVat->isVisible();
            minusShown = window.fraTastatur1->btnMinus->isVisible();
            window.meRabatt->selectAll();
            typeOnKeypad(shown, QStringLiteral("100"));
            QTest::keyClick(window.meRabatt, Qt::Key_Return);
        });
        QVERIFY(window.ExecuteWithAmount(discountKr(30000)));
        QCOMPARE(label, QStringLiteral("Rabatt kr."));
        QVERIFY(!modeButtonsShown);
        QVERIFY(!minusShown);
        QCOMPARE(window.SelectedAmount(), discountKr(10000));
        QCOMPARE(window.edAfterDiscount->text(), QStringLiteral("200,00"));
    }

    void customerGroupSetsTheReceiptGroup()
    {
        ReceiptTables tables;
        // The row gets a customer but no group, and the chooser is therefore expected to be asked
        // with group -1.
        tables.memOrdre.append();
        tables.memOrdre.setValue(QStringLiteral("Or_Ku_Id"), 7);
        tables.memOrdre.post();
        FixedGroupChooser chooser;
        chooser.answer = 3;
        TfrmRabatt window(DiscountDialogSettings{}, nullptr);
        // The window works directly on the caller's table, which must outlive it, and writes the
        // chosen group into that row.
        window.CurrentFrmOrdre = &tables.memOrdre;
        window.customerGroups = &chooser;
        // No OK click follows: choosing a group closes the dialog and counts as accepted.
        ModalDriver::onNextModal([](QWidget* shown) { ModalDriver::click(shown, "btnKundegrp"); });
        QVERIFY(window.Execute(discountKr(20000), Percent(), discountKr(16000), Percent::fromWhole(100)));
        QVERIFY(window.CustomerGroupMode);
        QCOMPARE(chooser.askedCustomer, 7);
        QCOMPARE(chooser.askedGroup, -1);
        QCOMPARE(tables.memOrdre.asInteger(QStringLiteral("Or_Kg_Id")), 3);
    }

    // Typing 0 shows 100,00 % and OK raises the question. The scripted no keeps the window open,
    // and 150 of 200 then gives 25 %. The total of 500 plays no part, as the subtotal page is the
    // one in use.
    void subTotalWindowAsksBeforeZero()
    {
        ScriptedPrompter prompter;
        prompter.expectQuestion(QStringLiteral("Skal ny subtotal være 0 ?"), false);
        TfrmSubTotalRabatt window;
        window.setPrompter(&prompter);
        QString percentShown;
        bool stayedOpen = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            window.edSubTotalAfter->selectAll();
            typeOnKeypad(shown, QStringLiteral("0"));
            percentShown = window.edSubTotalPercent->text();
            ModalDriver::click(shown, "OKBtn");
            // Read between the two OK clicks, because after the second one the window is closed
            // anyway.
            stayedOpen = shown->isVisible();
            window.edSubTotalAfter->selectAll();
            typeOnKeypad(shown, QStringLiteral("150"));
            ModalDriver::click(shown, "OKBtn");
        });
        QVERIFY(window.Execute(discountKr(20000), discountKr(18000), discountKr(50000)));
        QCOMPARE(percentShown, QStringLiteral("100,00"));
        QVERIFY(stayedOpen);
        QVERIFY(window.SubTotalSelected());
        QCOMPARE(window.SelectedDiscount(), Percent::fromWhole(25));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // On the second page the same keypad must write to the total field. A total of 1200 against
    // 500 is a discount of -140 % and is refused with a message; 400 gives (500 - 400) / 500 = 20
    // %.
    void totalPageBindsTheKeypad()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Ugyldig verdi oppgitt"));
        SubTotalDiscountDialog dialog;
        ModalDriver::onNextModal([&](QWidget* shown) {
            // The window is made inside the dialog's Execute, so the handler is the first place
            // where the test can reach it and give it the prompter.
            auto* window = static_cast<TfrmSubTotalRabatt*>(shown);
            window->setPrompter(&prompter);
            window->pcPages->setCurrentIndex(1);
            window->edTotalAfter->selectAll();
            typeOnKeypad(shown, QStringLiteral("1200"));
            ModalDriver::click(shown, "OKBtn");
            window->edTotalAfter->selectAll();
            typeOnKeypad(shown, QStringLiteral("400"));
            ModalDriver::click(shown, "OKBtn");
        });
        // The total comes first and the subtotal last here, the reverse of the window's own
        // Execute in the test above. All three are Money, so swapping them would still compile.
        const std::optional<SubTotalChoice> choice =
            dialog.Execute(discountKr(50000), discountKr(18000), discountKr(20000));
        QVERIFY(choice);
        QVERIFY(!choice->subTotalTab);
        QCOMPARE(choice->discount, Percent::fromWhole(20));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDiscountDialogs)
#include "tst_discountdialogs.moc"
