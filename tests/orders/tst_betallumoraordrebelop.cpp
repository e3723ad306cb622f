/*
 * Opens the payment dialog modally and drives it from within: a zero-delay timer is queued before
 * Execute, so its lambda runs once the dialog's event loop does. The lambda types, moves the focus
 * and presses the buttons, and Execute returns when one of them has closed the dialog. What can be
 * seen only while it is open is captured by reference and compared afterwards; the amount and the
 * reference are read from the dialog object, which outlives its window.
 */
#include "frame/ui/TastaturFull.h"
#include "orders/BetalLumoraOrdreBelop.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The amount paid on an account or an invoice: taken only above 0, whatever the balance proposed.
class TestBetalLumoraOrdreBelop : public QObject
{
    Q_OBJECT

private:
    SeededKeyboardLayouts layouts_;

private Q_SLOTS:
    // The pointer goes to a member of this object, so it is set before a dialog is built and taken
    // back in cleanupTestCase.
    void initTestCase() { TfraTastaturFull::setDefaultServices(nullptr, &layouts_); }
    void cleanupTestCase() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }

    // The keypad types the amount; the full keyboard comes for the reference only.
    void theFullKeyboardShowsWhileTheReferenceHasTheFocus()
    {
        ScriptedPrompter prompter;
        TfrmBetalLumoraOrdreBelop dialog(prompter);
        QList<bool> shown;
        QTimer::singleShot(0, &dialog, [&] {
            // Focus moves only within the active window.
            shown << QTest::qWaitForWindowActive(&dialog, HangGuardMs) << dialog.fraTastaturFull->isVisible();
            dialog.edDeresRef->setFocus();
            shown << dialog.fraTastaturFull->isVisible();
            dialog.meBelop->setFocus();
            shown << dialog.fraTastaturFull->isVisible();
            dialog.CancelBtn->click();
        });
        dialog.Execute(QStringLiteral("Betal til konto"), QStringLiteral("Oppgi beløpet"),
                       Money::fromUnits(200));
        QCOMPARE(shown, (QList<bool>{true, false, true, false}));
        QCOMPARE(prompter.problems(), QString());
    }

    void onlyAnAmountAbove0IsTaken_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-50") << "-50" << false;
        QTest::newRow("0,01") << "0,01" << true;
        QTest::newRow("250 on a balance of 200") << "250" << true;
    }
    void onlyAnAmountAbove0IsTaken()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        ScriptedPrompter prompter;
        if (!taken)
            prompter.expectMessage(QStringLiteral("Beløpet må være større enn 0"));
        TfrmBetalLumoraOrdreBelop dialog(prompter);
        QString proposed;
        QTimer::singleShot(0, &dialog, [&] {
            proposed = dialog.meBelop->text();
            dialog.meBelop->setText(typed);
            dialog.edDeresRef->setText(QStringLiteral("  Prosjekt Nord, Tromsø og omegn  "));
            dialog.OKBtn->click();
            // A refused amount leaves the dialog open, and without this Cancel Execute would not
            // return. After an accepted one the dialog is already gone and the click is skipped.
            if (dialog.isVisible())
                dialog.CancelBtn->click();
        });
        QCOMPARE(dialog.Execute(QStringLiteral("Betal mot faktura"), QStringLiteral("Oppgi beløpet"),
                                Money::fromUnits(200)),
                 taken);
        QCOMPARE(proposed, QStringLiteral("200,00"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Betal mot faktura"));
        if (taken)
            QCOMPARE(dialog.Amount(), Money::parse(typed, QLocale()));
        // The text typed is 34 characters long, 30 without its outer blanks, so 20 shows that the
        // reference is cut. It holds for a refused amount too.
        QCOMPARE(dialog.YourRef().size(), 20);
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestBetalLumoraOrdreBelop)
#include "tst_betallumoraordrebelop.moc"
