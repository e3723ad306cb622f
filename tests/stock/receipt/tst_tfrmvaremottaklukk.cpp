/*
 * Checks which number the close dialog answers for each of its buttons, and when it asks first.
 * Each data row names a button, says whether the receipt has lines, and gives the expected
 * question with the reply to it. theAnswers() scripts that reply in the prompter, runs the dialog
 * through answer() and compares the result: 1 for save, 2 for drop, 3 for delete and 0 when
 * nothing is to be done.
 */
#include "stock/receipt/GoodsReceiptTables.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

// The close dialog of the goods receipt: its answers and the questions before dropping or deleting.
class TestTfrmVaremottakLukk : public QObject
{
    Q_OBJECT

private:
    // Clicks the button once the dialog runs, and gives the dialog's answer.
    static int answer(TfrmVaremottakLukk& dialog, const GoodsReceiptTables& tables, QPushButton* button)
    {
        // Execute() does not return before the dialog is answered, so the click is queued first
        // and happens once the dialog's event loop runs.
        QTimer::singleShot(0, button, [button, &dialog] {
            button->click();
            // After a question answered with no, the dialog stays open. Rejecting it ends
            // Execute() with 0; otherwise the test would hang.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.Execute(tables);
    }

private Q_SLOTS:
    void theAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("result");
        QTest::newRow("save") << "btnSave" << true << "" << false << 1;
        // A receipt without lines has nothing to lose, so dropping it asks nothing.
        QTest::newRow("drop without lines") << "btnCloseDoNotSave" << false << "" << false << 2;
        QTest::newRow("drop lines: yes")
            << "btnCloseDoNotSave" << true << "Du vil miste endringene som er lagt inn. Avbryte likevel?"
            << true << 2;
        QTest::newRow("drop lines: no")
            << "btnCloseDoNotSave" << true << "Du vil miste endringene som er lagt inn. Avbryte likevel?"
            << false << 0;
        // Deleting asks even when there are no lines, unlike dropping.
        QTest::newRow("delete without lines")
            << "btnCloseAndDelete" << false
            << "Du vil miste dataene som er lagt inn (varemottaket slettes). Avbryte likevel?" << true << 3;
        QTest::newRow("delete: no")
            << "btnCloseAndDelete" << true
            << "Du vil miste dataene som er lagt inn (varemottaket slettes). Avbryte likevel?" << false << 0;
        QTest::newRow("cancel") << "CancelBtn" << true << "" << false << 0;
    }
    void theAnswers()
    {
        QFETCH(QString, button);
        QFETCH(bool, lines);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        QFETCH(int, result);
        GoodsReceiptTables tables;
        tables.NewHeader(QStringLiteral("7"), QDateTime::currentDateTime());
        if (lines)
            tables.AddQuantity(QStringLiteral("1001"), QStringLiteral("Melk"), Quantity::fromUnits(1));
        ScriptedPrompter prompter;
        // Rows without a question script none; the check of problems() at the end covers the
        // prompter's side.
        if (!question.isEmpty())
            prompter.expectQuestion(question, yes);
        TfrmVaremottakLukk dialog(prompter);
        QCOMPARE(dialog.windowTitle(), QString("Lukk varemottak"));
        QCOMPARE(dialog.lblGrunn->text(), QString("Hva vil du gjøre med varemottaket?"));
        // The row's button text is the object name of the dialog's button.
        QCOMPARE(answer(dialog, tables, dialog.findChild<QPushButton*>(button)), result);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestTfrmVaremottakLukk)
#include "tst_tfrmvaremottaklukk.moc"
