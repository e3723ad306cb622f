/*
 * Checks the four buttons that move the current row of a grid by one row or by one page. Each data
 * row sets a start row, clicks one button, and compares the new row and which buttons are enabled.
 * A move past either end stops at the first or last row, where both buttons for that direction are
 * disabled.
 */
#include "orders/GridNavigationButtons.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

// The buttons under a grid of 30 rows that shows about ten at once.
class TestGridNavigationButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theButtonsMoveWithinTheGrid_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        // The length of a page depends on the style's header and frame, so it is known only once
        // the grid is on screen.
        QTest::addColumn<QString>("expected"); // a row, or "page" rows on from the start
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("Ned from the first row") << 0 << "Ned"
                                                << "1" << true << true;
        QTest::newRow("Opp at the first row") << 0 << "Opp"
                                              << "0" << false << true;
        QTest::newRow("Ned at the last row") << 29 << "Ned"
                                             << "29" << true << false;
        QTest::newRow("Opp to the first row") << 1 << "Opp"
                                              << "0" << false << true;
        QTest::newRow("Side ned from the first row") << 0 << "SideNed"
                                                     << "page" << true << true;
        QTest::newRow("Side ned near the end stops at the last row") << 27 << "SideNed"
                                                                     << "29" << true << false;
        QTest::newRow("Side opp near the start stops at the first row") << 2 << "SideOpp"
                                                                        << "0" << false << true;
    }
    void theButtonsMoveWithinTheGrid()
    {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        QFETCH(bool, up);
        QFETCH(bool, down);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new QTableWidget(30, 1, &window);
        // Rows of 20 in a height of 240 would make 12, less what the header and the frame take.
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->setFixedHeight(240);
        for (int row = 0; row < 30; ++row)
            grid->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        layout->addWidget(grid);
        GridNavigationButtons buttons([grid] { return grid; }, QStringLiteral("btnRad"), &window);
        layout->addLayout(buttons.layout());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, HangGuardMs));
        const int page = GridNavigationButtons::Page(*grid);
        // The data rows rest on these limits. With a page of at least 3, a step from row 27 passes
        // 29 and a step back from row 2 passes 0. With a page of at most 26, a step from row 0
        // ends before the last row, so the down buttons stay enabled.
        QVERIFY(page > 2 && page < 27);
        grid->setCurrentCell(start, 0);
        // click() does nothing on a disabled button, so the buttons must first be brought in line
        // with the start row.
        buttons.Update();
        window.findChild<QPushButton*>(QStringLiteral("btnRad") + button)->click();
        QCOMPARE(grid->currentRow(), expected == QLatin1String("page") ? start + page : expected.toInt());
        QCOMPARE(buttons.btnOpp->isEnabled(), up);
        QCOMPARE(buttons.btnSideOpp->isEnabled(), up);
        QCOMPARE(buttons.btnNed->isEnabled(), down);
        QCOMPARE(buttons.btnSideNed->isEnabled(), down);
    }

    void anEmptyGridCannotBeMoved()
    {
        QWidget window;
        // Declared after the window, the grid is destroyed first and leaves its parent, so the
        // window does not delete it a second time.
        QTableWidget grid(0, 1, &window);
        GridNavigationButtons buttons([&grid] { return &grid; }, QStringLiteral("btnRad"), &window);
        // Update is not called here, so the buttons must be disabled from construction.
        for (const QPushButton* button :
             {buttons.btnOpp, buttons.btnSideOpp, buttons.btnSideNed, buttons.btnNed})
            QVERIFY(!button->isEnabled());
    }
};

LUMORA_TEST_MAIN(TestGridNavigationButtons)
#include "tst_gridnavigationbuttons.moc"
