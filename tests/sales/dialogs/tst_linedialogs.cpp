/*
 * Checks the dialogs that change one receipt line: quantity, weight, price and item text. Tables
 * test the rules behind the first three without a window, with refusals arriving as exceptions or
 * empty results. The window tests then confirm that a refusal shows its message and keeps the
 * dialog open, and that leaving it gives the right answer. Each window is driven by a handler
 * registered before Execute, which presses the on-screen keys, while small fakes play the scale
 * and the reason source.
 */
#include "frame/Exception.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "sales/dialogs/EndreAntall.h"
#include "sales/dialogs/NewPriceEntry.h"
#include "sales/dialogs/NyPris.h"
#include "sales/dialogs/NyVaretekst.h"
#include "sales/dialogs/OppgiVekt.h"
#include "sales/dialogs/WeightEntry.h"
#include "sales/LineEditing.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Takes hundredths of a krone, so 12500 is 125,00 kr.
Money lineKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// A scale that answers at once with a preset weight and counts the calls. The default of -1 means
// no answer, so a test that sets nothing has a silent scale.
class AnsweringScale final : public WeighingScale
{
public:
    double PerformWeight() override
    {
        ++asked;
        return answer;
    }
    void Cancel() override { ++cancels; }
    double answer = -1;
    int asked = 0;
    int cancels = 0;
};

// Offers the single reason 12 and records the kind at each request, so the length of the list also
// tells how often the picker was filled.
class PriceReasons final : public ReasonSource
{
public:
    QString typeName(int) override { return QStringLiteral("ny pris"); }
    QVector<Reason> reasons(int kind) override
    {
        kinds.append(kind);
        return {{12, QStringLiteral("Prismatch")}};
    }
    QList<int> kinds;
};

// Finds each on-screen key by its object name and clicks it; comma and minus have names of their
// own, and digits use btn plus the digit. Nothing is selected first, so the text is replaced only
// where the dialog has already selected it.
void pressKeys(QWidget* window, const QString& keys)
{
    auto* keypad = window->findChild<TfraTastatur*>();
    for (QChar key : keys) {
        const QString name = key == QLatin1Char(',')   ? QStringLiteral("btnComma")
                             : key == QLatin1Char('-') ? QStringLiteral("btnMinus")
                                                       : QStringLiteral("btn") + key;
        QTest::mouseClick(keypad->findChild<QPushButton*>(name), Qt::LeftButton);
    }
}
} // namespace

class TestLineDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The full keyboard takes its layouts from these defaults, so they must be set before an item
    // text window is built.
    void initTestCase() { TfraTastaturFull::setDefaultServices(nullptr, &layouts_); }

    void quantityChecks_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<qint64>("oldThousandths");
        QTest::addColumn<bool>("signChangeAllowed");
        QTest::addColumn<bool>("zeroAllowed");
        QTest::addColumn<QString>("refusal");
        const QString sign =
            QStringLiteral("Du kan ikke endre fra negativt til positivt antall eller omvendt");
        // Eight characters is the longest entry allowed; the ninth in the next row is refused,
        // although it is a proper number.
        QTest::newRow("eight characters") << "12345678" << 1000LL << true << false << "";
        QTest::newRow("nine characters")
            << "123456789" << 1000LL << true << false << "Ugyldig antall oppgitt";
        // Going from 5 to 0 counts as a change of sign, so allowing zero is not enough while sign
        // changes are barred.
        QTest::newRow("5 to 0, zero allowed, no sign change") << "0" << 5000LL << false << true << sign;
        QTest::newRow("5 to 0, zero allowed") << "0" << 5000LL << true << true << "";
        QTest::newRow("5 to 0") << "0" << 5000LL << true << false << "Antall kan ikke være 0";
        // From -2 to -3 the sign stays the same, so the bar on sign changes does not apply.
        QTest::newRow("-2 to -3, no sign change") << "-3" << -2000LL << false << false << "";
        QTest::newRow("-2 to 3, no sign change") << "3" << -2000LL << false << false << sign;
        QTest::newRow("2 to -3, sign change allowed") << "-3" << 2000LL << true << false << "";
        // This entry breaks two rules, being nine characters long and changing the sign. The sign
        // message must win, which fixes the order of the checks.
        QTest::newRow("sign before length") << "-12345678" << 1000LL << false << false << sign;
        QTest::newRow("not a number") << "to" << 1000LL << true << false << "Ugyldig antall oppgitt";
    }
    void quantityChecks()
    {
        QFETCH(QString, entered);
        QFETCH(qint64, oldThousandths);
        QFETCH(bool, signChangeAllowed);
        QFETCH(bool, zeroAllowed);
        QFETCH(QString, refusal);
        QuantityEntry rules;
        rules.SignChangeAllowed = signChangeAllowed;
        rules.ZeroAllowed = zeroAllowed;
        QString message;
        // A refusal is thrown with its message. If nothing is thrown the message stays empty,
        // which is how the table marks an accepted entry.
        try {
            rules.accept(entered, Quantity::fromThousandths(oldThousandths), QLocale());
        } catch (const Exception& e) {
            message = e.message();
        }
        QCOMPARE(message, refusal);
    }

    // The old quantity is selected on opening, so the first key replaces it. After the refusal the
    // rejected text is selected again, which lets the second number be typed without clearing the
    // first. With a quantity of 2 the minus key is hidden.
    void quantityWindowRefusesAndStaysOpen()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Ugyldig antall oppgitt"));
        TfrmEndreAntall window;
        window.setPrompter(&prompter);
        QString shownAtStart;
        QString selectedAtStart;
        bool minusShown = true;
        QString selectedAfterRefusal;
        ModalDriver::onNextModal([&](QWidget* shown) {
            shownAtStart = window.edAntall->text();
            selectedAtStart = window.edAntall->selectedText();
            minusShown = window.fraTastatur1->btnMinus->isVisible();
            pressKeys(shown, QStringLiteral("123456789"));
            ModalDriver::click(shown, "OKBtn");
            selectedAfterRefusal = window.edAntall->selectedText();
            pressKeys(shown, QStringLiteral("12345678"));
            // Return in the field must accept the entry just as the OK button does.
            QTest::keyClick(window.edAntall, Qt::Key_Return);
        });
        QVERIFY(window.Execute(Quantity::fromUnits(2)));
        QCOMPARE(shownAtStart, QStringLiteral("2"));
        QCOMPARE(selectedAtStart, QStringLiteral("2"));
        QVERIFY(!minusShown);
        QCOMPARE(selectedAfterRefusal, QStringLiteral("123456789"));
        QCOMPARE(window.NewQty, Quantity::fromUnits(12345678));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // A line of -1 shows the minus key, since a negative number may be needed. Entering 4 would
    // turn the line positive, so OK brings the message, and the dialog must be closed with Cancel.
    void quantityWindowRefusesTheSignChange()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(
            QStringLiteral("Du kan ikke endre fra negativt til positivt antall eller omvendt"));
        TfrmEndreAntall window;
        window.setPrompter(&prompter);
        window.SignChangeAllowed = false;
        bool minusShown = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            minusShown = window.fraTastatur1->btnMinus->isVisible();
            pressKeys(shown, QStringLiteral("4"));
            ModalDriver::click(shown, "OKBtn");
            // Still needed after the refused OK, or the dialog would stay open and Execute would
            // not return.
            ModalDriver::click(shown, "CancelBtn");
        });
        QVERIFY(!window.Execute(Quantity::fromUnits(-1)));
        QVERIFY(minusShown);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void weightChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("scale");
        QTest::addColumn<double>("scaleAnswer");
        QTest::addColumn<qint64>("grams");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no scale, nothing typed")
            << "" << false << 0.0 << 0LL << "Du må taste vekt manuelt, fordi ingen vekt er koblet til.";
        // The scale answers in whole units with decimals, and 1.25 becomes 1250 thousandths.
        QTest::newRow("scale answers") << "" << true << 1.25 << 1250LL << "";
        // A lone blank counts as nothing typed, so the scale is asked; its -1 is reported as
        // silence, apart from the 0 in the next row, which is an answer but not a usable weight.
        QTest::newRow("scale silent") << " " << true << -1.0 << 0LL << "Fikk ikke svar fra vekten.";
        QTest::newRow("scale shows nothing")
            << "" << true << 0.0 << 0LL << "Du må taste en vekt som er større enn 0.";
        // A typed weight is used without asking the scale at all.
        QTest::newRow("typed beats the scale") << "0,4" << true << 1.25 << 400LL << "";
        QTest::newRow("typed without scale") << "2" << false << 0.0 << 2000LL << "";
        QTest::newRow("typed letters") << "ab" << false << 0.0 << 0LL << "Du må taste en gyldig vekt";
        // A typed 0 is refused and does not fall back to the scale, even though the scale would
        // have answered 1.0.
        QTest::newRow("typed 0") << "0" << true << 1.0 << 0LL << "Du må taste en vekt som er større enn 0.";
        QTest::newRow("typed negative")
            << "-1" << false << 0.0 << 0LL << "Du må taste en vekt som er større enn 0.";
    }
    void weightChecks()
    {
        QFETCH(QString, typed);
        QFETCH(bool, scale);
        QFETCH(double, scaleAnswer);
        QFETCH(qint64, grams);
        QFETCH(QString, refusal);
        AnsweringScale device;
        device.answer = scaleAnswer;
        QList<bool> waiting;
        QString message;
        Quantity weight;
        try {
            // The callback switches the waiting notice on and off around the question to the
            // scale.
            weight =
                WeightEntry().accept(typed, scale ? &device : nullptr, [&](bool on) { waiting.append(on); });
        } catch (const Exception& e) {
            message = e.message();
        }
        QCOMPARE(message, refusal);
        if (refusal.isEmpty())
            QCOMPARE(weight, Quantity::fromThousandths(grams));
        const bool asked = scale && typed.trimmed().isEmpty();
        QCOMPARE(device.asked, asked ? 1 : 0);
        // The notice must go off again even when the silent scale ends in an exception, so the
        // rows with a refusal expect true and then false as well. Without a question it is not
        // touched.
        QCOMPARE(waiting, (asked ? QList<bool>{true, false} : QList<bool>{}));
    }

    // The notice warns that the weight will be multiplied by the quantity, which matters for 2 but
    // not for 1. The window itself does not multiply: a scale answer of 0.5 returns 500
    // thousandths in both rows.
    void weightNoticeOnlyForAQuantity_data()
    {
        QTest::addColumn<qint64>("thousandths");
        QTest::addColumn<QString>("notice");
        QTest::newRow("1") << 1000LL << "";
        QTest::newRow("2") << 2000LL << "Antall er satt til 2, og vil bli multiplisert med vekten";
    }
    void weightNoticeOnlyForAQuantity()
    {
        QFETCH(qint64, thousandths);
        QFETCH(QString, notice);
        ScriptedPrompter prompter;
        AnsweringScale scale;
        scale.answer = 0.5;
        TfrmOppgiVekt window(&scale);
        window.setPrompter(&prompter);
        QString shownNotice;
        bool noticeVisible = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            shownNotice = window.lblAntall->text();
            noticeVisible = window.lblAntall->isVisible();
            ModalDriver::click(shown, "OKBtn");
        });
        QCOMPARE(window.Execute(Quantity::fromThousandths(thousandths)), Quantity::fromThousandths(500));
        QCOMPARE(shownNotice, notice);
        QCOMPARE(noticeVisible, !notice.isEmpty());
        QVERIFY(!window.lblVenter->isVisible());
    }

    // The scale keeps its default of -1. OK then shows the message and must leave both the window
    // and its OK button ready for another try. Cancelling gives -1 as the weight, and the scale is
    // told to cancel once over the whole visit.
    void silentScaleLeavesTheWeightDialogOpen()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Fikk ikke svar fra vekten."));
        AnsweringScale scale;
        TfrmOppgiVekt window(&scale);
        window.setPrompter(&prompter);
        bool stayedOpen = false;
        ModalDriver::onNextModal([&](QWidget* shown) {
            ModalDriver::click(shown, "OKBtn");
            stayedOpen = shown->isVisible() && window.OKBtn->isEnabled();
            ModalDriver::click(shown, "CancelBtn");
        });
        QCOMPARE(window.Execute(Quantity::fromUnits(1)), Quantity::fromUnits(-1));
        QVERIFY(stayedOpen);
        QCOMPARE(scale.cancels, 1);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void newPriceWithVat_data()
    {
        QTest::addColumn<bool>("exclVat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("priceOre");
        // 100 without VAT at 25 % becomes 100 * 1.25 = 125,00.
        QTest::newRow("100 excl. VAT at 25 %") << true << "100" << 12500LL;
        QTest::newRow("100 as typed") << false << "100" << 10000LL;
        // 99,99 * 1.25 is 124,9875, which gives 124,99 to two decimals.
        QTest::newRow("99,99 excl. VAT") << true << "99,99" << 12499LL;
    }
    void newPriceWithVat()
    {
        QFETCH(bool, exclVat);
        QFETCH(QString, typed);
        QFETCH(qint64, priceOre);
        NewPriceEntry rules;
        rules.VatRate = Percent::fromWhole(25);
        rules.OldPrice = lineKr(25000);
        rules.ShowExclVat = exclVat;
        // The old price of 250 includes VAT, so without VAT it is shown as 250 / 1.25 = 200.
        QCOMPARE(rules.shownPrice(), exclVat ? lineKr(20000) : lineKr(25000));
        // Rounding is done here in the comparison; the test does not require the rule to return a
        // rounded price.
        QCOMPARE(rules.NewPrice(typed)->roundedTo(2), lineKr(priceOre));
        // A text that is no number gives an empty result, not an exception as in the quantity and
        // weight rules.
        QVERIFY(!rules.NewPrice(QStringLiteral("tolv")));
    }

    // Ticking the box turns 150,00 into 150 / 1.25 = 120,00 in the field. The keys then replace
    // that text, so it must be selected after the tick. The typed 100 is without VAT, but the
    // price handed back includes it, 125,00.
    void newPriceWindowTicksTheVatBox()
    {
        ScriptedPrompter prompter;
        TfrmNyPris window(false, nullptr);
        window.setPrompter(&prompter);
        QString exclVatShown;
        ModalDriver::onNextModal([&](QWidget* shown) {
            window.cbShowExclVat->click();
            exclVatShown = window.edPris->text();
            pressKeys(shown, QStringLiteral("100"));
            ModalDriver::click(shown, "OKBtn");
        });
        QVERIFY(window.Execute(Percent::fromWhole(25), lineKr(15000)));
        QCOMPARE(exclVatShown, QStringLiteral("120,00"));
        QCOMPARE(window.NewPrice(), lineKr(12500));
        QVERIFY(!window.PriceRemoved);
    }

    void cancelledReasonKeepsThePriceDialogOpen()
    {
        ScriptedPrompter prompter;
        PriceReasons reasons;
        TfrmNyPris window(true, &reasons);
        window.setPrompter(&prompter);
        bool stayedOpen = false;
        QString prompt;
        ModalDriver::onNextModal([&](QWidget* shown) {
            prompt = window.lblPris->text();
            pressKeys(shown, QStringLiteral("49"));
            // Each picker needs its own handler, registered just before the OK click that opens
            // it.
            ModalDriver::onNextModal([](QWidget* picker) { ModalDriver::click(picker, "CancelBtn"); });
            ModalDriver::click(shown, "OKBtn");
            stayedOpen = shown->isVisible();
            // The price is not typed again: 49 must have survived the cancelled picker.
            ModalDriver::onNextModal([](QWidget* picker) { ModalDriver::click(picker, "btnGrunn12"); });
            ModalDriver::click(shown, "OKBtn");
        });
        QVERIFY(window.Execute(QStringLiteral("Oppgi pris for plu 7")));
        QCOMPARE(prompt, QStringLiteral("Oppgi pris for plu 7"));
        QVERIFY(stayedOpen);
        QCOMPARE(window.NewPrice(), lineKr(4900));
        QCOMPARE(window.SelectedGr_Id, 12);
        // Two entries show that the second OK asks for the reason afresh.
        QCOMPARE(reasons.kinds, (QList<int>{int(TGrunnType::gtNewPrice), int(TGrunnType::gtNewPrice)}));
    }

    // The button closes the dialog as accepted without any price being typed, so a caller has to
    // look at PriceRemoved to tell this from a new price.
    void removePriceAnswersOk()
    {
        TfrmNyPris window(false, nullptr);
        window.ShowRemovePrice(true);
        ModalDriver::onNextModal([](QWidget* shown) { ModalDriver::click(shown, "btnFjernPris"); });
        QVERIFY(window.Execute(lineKr(1000)));
        QVERIFY(window.PriceRemoved);
    }

    // Lines are trimmed, and those with nothing left are dropped, so the remaining ones move up
    // and lose their original position.
    void extraLinesLeaveBlanksOut()
    {
        QCOMPARE(ItemTextLines::extraLines(
                     {QStringLiteral(" Gave "), QStringLiteral("  "), QStringLiteral("Rød")}),
                 (QStringList{QStringLiteral("Gave"), QStringLiteral("Rød")}));
    }

    // The extra list is both input and output: the old line is replaced by what the fields hold on
    // OK, without the blank third one. The item name comes back as the return value instead. OK is
    // disabled while the name is empty.
    void itemTextWindowRefillsTheExtraLines()
    {
        QStringList extra{QStringLiteral("gammel")};
        bool okWhileBlank = true;
        ModalDriver::onNextModal([&](QWidget* shown) {
            // The function builds the window itself, so the handler can reach it only through the
            // widget it is given.
            auto* window = static_cast<TfrmNyVaretekst*>(shown);
            window->edLinje[0]->clear();
            okWhileBlank = window->OKBtn->isEnabled();
            // The on-screen keyboard writes to the focused field, so focus is put on the name
            // before the key is clicked.
            window->edLinje[0]->setFocus();
            QTest::mouseClick(window->fraTastaturFull1->keyButton(21), Qt::LeftButton); // "A"
            window->edLinje[1]->setText(QStringLiteral("Linje to"));
            window->edLinje[2]->setText(QStringLiteral("   "));
            window->edLinje[3]->setText(QStringLiteral("Linje fire"));
            ModalDriver::click(shown, "OKBtn");
        });
        const QString text = Functions::NyVaretekst(QStringLiteral("Genser"), extra, true, 40, QString());
        QCOMPARE(text, QStringLiteral("A"));
        QVERIFY(!okWhileBlank);
        QCOMPARE(extra, (QStringList{QStringLiteral("Linje to"), QStringLiteral("Linje fire")}));
    }

    // With the name locked, its field is disabled, the reason is shown and typing starts on the
    // first extra line. Cancel must hand back the old name and leave the caller's list as it was.
    void lockedItemNameStartsOnLineTwo()
    {
        QStringList extra{QStringLiteral("beholdes")};
        bool nameEnabled = true;
        bool lineTwoFocused = false;
        QString certification;
        int maxLength = 0;
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* window = static_cast<TfrmNyVaretekst*>(shown);
            nameEnabled = window->edLinje[0]->isEnabled();
            // Asks the window for its own focus widget, which holds even if the window is not the
            // active one on the desktop.
            lineTwoFocused = window->focusWidget() == window->edLinje[1];
            certification = window->lblCertification->text();
            maxLength = window->edLinje[1]->maxLength();
            ModalDriver::click(shown, "CancelBtn");
        });
        const QString text = Functions::NyVaretekst(QStringLiteral("Genser"), extra, false, 30,
                                                    QStringLiteral("Varenavn kan ikke endres"));
        QCOMPARE(text, QStringLiteral("Genser"));
        QCOMPARE(extra, QStringList{QStringLiteral("beholdes")});
        QVERIFY(!nameEnabled);
        QVERIFY(lineTwoFocused);
        QCOMPARE(certification, QStringLiteral("Varenavn kan ikke endres"));
        QCOMPARE(maxLength, 30);
    }

private:
    // Handed to the keyboard by address, so it is a member and lives as long as the test object.
    SeededKeyboardLayouts layouts_;
};

LUMORA_TEST_MAIN(TestLineDialogs)
#include "tst_linedialogs.moc"
