/*
 * Opens the chooser for customer orders as a modal window, presses its buttons from a callback and
 * compares what Execute returns. The callback has to be set up before Execute, which holds the
 * test until the window closes.
 */
#include "orders/KundebestillingDlg.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QPushButton>
#include <QTest>

// Lets the enum be stored in a QVariant, which the data column of the test needs.
Q_DECLARE_METATYPE(TSelectedCustomerOrderOption)

// "Kundebestillinger": each button's answer, and "Hjelp", which leaves the choice open.
class TestKundebestillingDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachButtonGivesItsChoice_data()
    {
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<TSelectedCustomerOrderOption>("choice");
        QTest::newRow("Ny kundebestilling") << QStringList{"btnNy"} << TSelectedCustomerOrderOption::soptNew;
        QTest::newRow("Vis kundebestillinger")
            << QStringList{"btnVis"} << TSelectedCustomerOrderOption::soptList;
        QTest::newRow("Avbryt") << QStringList{"CancelBtn"} << TSelectedCustomerOrderOption::soptNone;
        QTest::newRow("Hjelp, then Ny kundebestilling")
            << QStringList{"HelpBtn", "btnNy"} << TSelectedCustomerOrderOption::soptNew;
    }
    void eachButtonGivesItsChoice()
    {
        QFETCH(QStringList, pressed);
        QFETCH(TSelectedCustomerOrderOption, choice);
        TfrmKundebestillingDlg chooser;
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Kundebestillinger"));
        bool stayedOpen = true;
        whenModal<TfrmKundebestillingDlg>([&](TfrmKundebestillingDlg* shown) {
            for (const QString& button : pressed) {
                // Visibility is read before each click, so for "HelpBtn" followed by "btnNy" the
                // second reading shows that help did not close the window. Once false, the flag
                // stays false.
                stayedOpen = stayedOpen && shown->isVisible();
                shown->findChild<QPushButton*>(button)->click();
            }
        });
        QCOMPARE(chooser.Execute(), choice);
        QVERIFY(stayedOpen);
    }

    // A second use starts without the last choice.
    void aClosedWindowChoosesNothing()
    {
        TfrmKundebestillingDlg chooser;
        whenModal<TfrmKundebestillingDlg>([](TfrmKundebestillingDlg* shown) { shown->btnNy->click(); });
        QCOMPARE(chooser.Execute(), TSelectedCustomerOrderOption::soptNew);
        // The same window object is used again and closed without a button, so soptNew from the
        // first round must not come back.
        whenModal<TfrmKundebestillingDlg>([](TfrmKundebestillingDlg* shown) { shown->close(); });
        QCOMPARE(chooser.Execute(), TSelectedCustomerOrderOption::soptNone);
    }
};

LUMORA_TEST_MAIN(TestKundebestillingDlg)
#include "tst_kundebestillingdlg.moc"
