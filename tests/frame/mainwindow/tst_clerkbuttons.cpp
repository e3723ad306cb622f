/*
 * Checks the arithmetic that stacks clerk buttons in a column: how many whole buttons fit a given
 * height, and where each one starts.
 */
#include "frame/mainwindow/ClerkButtons.h"
#include "support/main/TestMain.h"

#include <QTest>

class TestClerkButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asManyWholeButtonsAsFitTheInnerHeightLessTen_data()
    {
        QTest::addColumn<int>("innerHeight");
        QTest::addColumn<int>("buttonHeight");
        QTest::addColumn<int>("vertSpace");
        QTest::addColumn<int>("fit");
        // Ten pixels are held back and each button takes its height plus its space: 736 - 10 =
        // 726, and 726 / 65 gives 11 whole buttons.
        QTest::newRow("a 768 window's column") << 736 << 60 << 5 << 11;
        QTest::newRow("just one") << 75 << 60 << 5 << 1;
        QTest::newRow("one pixel short") << 74 << 60 << 5 << 0;
        // Here 4 - 10 is negative, and the answer must be 0, not a negative count.
        QTest::newRow("no room at all") << 4 << 60 << 5 << 0;
        // Height and space are both 0, so a plain division by their sum would divide by zero.
        QTest::newRow("no button height") << 736 << 0 << 0 << 0;
    }
    void asManyWholeButtonsAsFitTheInnerHeightLessTen()
    {
        QFETCH(int, innerHeight);
        QFETCH(int, buttonHeight);
        QFETCH(int, vertSpace);
        QFETCH(int, fit);
        QCOMPARE(ClerkButtons::Fit(innerHeight, buttonHeight, vertSpace), fit);
    }

    void eachButtonStartsBelowThePreviousOneAndItsSpace()
    {
        QCOMPARE(ClerkButtons::Top(0, 60, 5), 5);
        // Two buttons of 60 + 5 lie above, and the space comes before the button: 2 * 65 + 5 =
        // 135.
        QCOMPARE(ClerkButtons::Top(2, 60, 5), 135);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestClerkButtons)
#include "tst_clerkbuttons.moc"
