/*
 * Checks that each button of the two print dialogs makes Execute return the right value. A click
 * is queued first and Execute is called after it, so the click arrives while the dialog is waiting
 * for an answer.
 */
#include "documents/TfrmPrintOrder.h"
#include "documents/TfrmReturvareStatus.h"
#include "support/main/TestMain.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestPrintDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printOrderChoice_data();
    void printOrderChoice();
    void returnStatus_data();
    void returnStatus();
};

namespace {

// Execute does not return until the dialog is answered, so the click has to be scheduled
// beforehand. The button name is captured by value because this function has returned by the time
// the timer fires; the dialog is captured by reference and must outlive the wait.
template <typename Dialog> void clickPrintDialogButton(Dialog& dialog, const QString& button)
{
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        // The button is found by its object name, so renaming it in the dialog breaks the test.
        auto* b = dialog.template findChild<QPushButton*>(button);
        QVERIFY(b);
        b->click();
    });
}

} // namespace

void TestPrintDialogs::printOrderChoice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("selection");
    QTest::newRow("new") << "btnNew" << int(pSelNew);
    QTest::newRow("all") << "btnAll" << int(pSelAll);
    QTest::newRow("from the marked line") << "btnCurrent" << int(pSelCurrentPosition);
    QTest::newRow("cancel") << "btnCancel" << int(pAbort);
}

void TestPrintDialogs::printOrderChoice()
{
    QFETCH(QString, button);
    QFETCH(int, selection);
    TfrmPrintOrder dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Utskrift av ordre"));
    clickPrintDialogButton(dialog, button);
    QCOMPARE(int(dialog.Execute()), selection);
}

void TestPrintDialogs::returnStatus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("status");
    QTest::newRow("sellable") << "btnSellable" << 1;
    QTest::newRow("defective") << "btnDefective" << 0;
    // Cancel is -1 because 0 is already a real answer, defective.
    QTest::newRow("cancel") << "btnCancel" << -1;
}

void TestPrintDialogs::returnStatus()
{
    QFETCH(QString, button);
    QFETCH(int, status);
    TfrmReturvareStatus dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Status på returvare"));
    // Without a close button in the title bar, the user is led to answer with one of the dialog's
    // own buttons.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    clickPrintDialogButton(dialog, button);
    QCOMPARE(dialog.Execute(), status);
}

LUMORA_TEST_MAIN(TestPrintDialogs)
#include "tst_printdialogs.moc"
