/*
 * Checks the dialog that asks for reason, handling and order number of a complaint line. The
 * schema is upgraded once, and database, settings and prompter are shared by the tests, while each
 * test or data row creates a new dialog. Settings are therefore written before the dialog is made
 * and remain for later rows. Where the dialog is run, the clicks are lined up first, because
 * Execute returns only when it is closed.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/ui/ShopReasons.h"
#include "returns/complaints/TfrmReklamasjonAarsak.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The reason dialog of a complaint line over the shop's reasons of kind 12.
class TestDbTfrmReklamasjonAarsak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(shop_);
        // One reason is switched off so that the offer can be told apart from the plain content of
        // the table; nine remain.
        shop_.connection().exec(
            "UPDATE GRUNN SET GR_AKTIV = 0 WHERE GR_GT_ID = 12 AND GR_NAVN = 'REKLAMASJON ÅRSAK 2'");
    }

    void onlyActiveNamedReasonsAreOffered()
    {
        ShopReasons reasons(shop_.connection());
        TfrmReklamasjonAarsak dialog(reasons, ini_, prompter_, QStringLiteral("Butikken"));
        whenModal<TfrmReklamasjonAarsak>([](TfrmReklamasjonAarsak* shown) { shown->CancelBtn->click(); });
        // With -1 no reason is chosen beforehand, which the loop below confirms. Cancel makes
        // Execute return false.
        QVERIFY(!dialog.Execute(-1));
        QCOMPARE(dialog.reasonButtons.size(), 9);
        for (QRadioButton* button : dialog.reasonButtons) {
            QVERIFY(!button->text().startsWith(QLatin1String("REKLAMASJON ÅRSAK 2 ")));
            QVERIFY(!button->isChecked());
        }
    }

    void okWantsAReasonAndAsksForTheOrderNumber_data()
    {
        QTest::addColumn<bool>("chooseReason");
        QTest::addColumn<QString>("askForOrderNo");
        QTest::addColumn<QString>("bestNr");
        QTest::addColumn<bool>("confirmed");
        // An order number is given, so the missing reason alone is what stops OK.
        QTest::newRow("no reason") << false << "1"
                                   << "4711" << false;
        // The question is answered with yes, the number is at hand, so the dialog stays open for
        // it to be typed in.
        QTest::newRow("no order number, asked") << true << "1"
                                                << "" << false;
        // With the setting at 0 the same empty number is accepted without a question.
        QTest::newRow("no order number, not asked") << true << "0"
                                                    << "" << true;
        QTest::newRow("an order number") << true << "1"
                                         << "4711" << true;
    }
    void okWantsAReasonAndAsksForTheOrderNumber()
    {
        QFETCH(bool, chooseReason);
        QFETCH(QString, askForOrderNo);
        QFETCH(QString, bestNr);
        QFETCH(bool, confirmed);
        ini_.WriteString(QStringLiteral("General"), QStringLiteral("AskForOrderNoOnComplaints"),
                         askForOrderNo);
        ShopReasons reasons(shop_.connection());
        TfrmReklamasjonAarsak dialog(reasons, ini_, prompter_, QStringLiteral("Butikken"));
        // The prompt is worked out from the row: a missing reason gives the message, an empty
        // number the question if the setting is 1, and the remaining rows expect none.
        if (!chooseReason)
            prompter_.expectMessage(QStringLiteral("Du må fylle ut en årsakskode"));
        else if (bestNr.isEmpty() && askForOrderNo == QLatin1String("1"))
            prompter_.expectQuestion(QStringLiteral("Har du bestillingsnummer tilgjengelig?"), true);
        whenModal<TfrmReklamasjonAarsak>([chooseReason, bestNr](TfrmReklamasjonAarsak* shown) {
            if (chooseReason)
                shown->reasonButtons.first()->click();
            shown->meBestNr->setText(bestNr);
            shown->OKBtn->click();
            // After a refused OK the dialog is still up and has to be cancelled, or Execute would
            // never return.
            if (shown->isVisible())
                shown->CancelBtn->click();
        });
        QCOMPARE(dialog.Execute(-1), confirmed);
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));
    }

    void theOrderNumberKeepsItsLength_data()
    {
        QTest::addColumn<QString>("longest");
        QTest::addColumn<QString>("kept");
        // Zero stands for no limit, not for a field that takes nothing: all seven digits stay.
        QTest::newRow("no limit") << "0"
                                  << "1234567";
        QTest::newRow("6") << "6"
                           << "123456";
    }
    void theOrderNumberKeepsItsLength()
    {
        QFETCH(QString, longest);
        QFETCH(QString, kept);
        ini_.WriteString(QStringLiteral("General"), QStringLiteral("ComplaintsMaxOrderNoLength"), longest);
        ShopReasons reasons(shop_.connection());
        TfrmReklamasjonAarsak dialog(reasons, ini_, prompter_, QStringLiteral("Butikken"));
        // Typed key by key, so with a limit of 6 the seventh key is dropped. The dialog is not
        // run, so the limit must already be set by its constructor.
        QTest::keyClicks(dialog.meBestNr, QStringLiteral("1234567"));
        QCOMPARE(dialog.meBestNr->text(), kept);
    }

    void theWashingLabelNoteFollowsTheShopsName_data()
    {
        QTest::addColumn<QString>("shopName");
        QTest::addColumn<bool>("shown");
        // The shop's name alone decides: "Zulu Sport" brings the note up, "Butikken" does not.
        QTest::newRow("ZUL") << "Zulu Sport" << true;
        QTest::newRow("other") << "Butikken" << false;
    }
    void theWashingLabelNoteFollowsTheShopsName()
    {
        QFETCH(QString, shopName);
        QFETCH(bool, shown);
        ShopReasons reasons(shop_.connection());
        TfrmReklamasjonAarsak dialog(reasons, ini_, prompter_, shopName);
        // The dialog is never shown, and isVisible() would be false for its children either way.
        // isHidden() tells whether the label itself was hidden.
        QCOMPARE(!dialog.lblVaskelapp->isHidden(), shown);
    }

private:
    // Shared by the tests of this class; the dialogs are locals and so are gone before these
    // members.
    TestDatabase shop_;
    IniDocument ini_;
    ScriptedPrompter prompter_;
};

LUMORA_TEST_MAIN(TestDbTfrmReklamasjonAarsak)
#include "tst_db_tfrmreklamasjonaarsak.moc"
