#include "returns/FocusedRowEmphasis.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <QTreeWidget>

namespace {

bool drawnEmphasised(const QTreeWidgetItem& item)
{
    for (int column = 0; column < item.columnCount(); ++column)
        if (!item.font(column).bold() || item.foreground(column).color() != QColor(Qt::black))
            return false;
    return true;
}

bool drawnPlain(const QTreeWidgetItem& item)
{
    for (int column = 0; column < item.columnCount(); ++column)
        if (item.font(column).bold() || item.data(column, Qt::ForegroundRole).isValid())
            return false;
    return true;
}

// Three coloured rows, as the return forms fill their grids.
void fill(QTreeWidget& grid)
{
    grid.clear();
    for (const char* product : {"1001", "1002", "1003"}) {
        auto* item = new QTreeWidgetItem(&grid, {QString::fromLatin1(product), QStringLiteral("Genser")});
        item->setBackground(0, QColor(0xC9, 0xFC, 0xCA));
        item->setBackground(1, QColor(0xC9, 0xFC, 0xCA));
    }
}

} // namespace

// The focused row of a return form's grid stands out in bold black; the row left goes back to plain, its
// status colour kept.
class TestFocusedRowEmphasis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheFocusedRowIsBold()
    {
        QTreeWidget grid;
        grid.setColumnCount(2);
        emphasiseFocusedRow(grid);
        fill(grid);
        grid.setCurrentItem(grid.topLevelItem(0));
        QVERIFY(drawnEmphasised(*grid.topLevelItem(0)));
        QVERIFY(drawnPlain(*grid.topLevelItem(1)));

        grid.setCurrentItem(grid.topLevelItem(2));
        QVERIFY(drawnPlain(*grid.topLevelItem(0)));
        QCOMPARE(grid.topLevelItem(0)->background(1).color(), QColor(0xC9, 0xFC, 0xCA));
        QVERIFY(drawnEmphasised(*grid.topLevelItem(2)));
    }

    // The forms fill their grid anew after each scan and focus the row again.
    void aRefilledGridEmphasisesTheRowFocusedAgain()
    {
        QTreeWidget grid;
        grid.setColumnCount(2);
        emphasiseFocusedRow(grid);
        fill(grid);
        grid.setCurrentItem(grid.topLevelItem(1));
        fill(grid);
        grid.setCurrentItem(grid.topLevelItem(1));
        QVERIFY(drawnPlain(*grid.topLevelItem(0)));
        QVERIFY(drawnEmphasised(*grid.topLevelItem(1)));
        QVERIFY(drawnPlain(*grid.topLevelItem(2)));
    }
};

LUMORA_TEST_MAIN(TestFocusedRowEmphasis)
#include "tst_focusedrowemphasis.moc"
