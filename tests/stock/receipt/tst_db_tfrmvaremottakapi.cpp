/*
 * Opens the receipt window against a peer started once for the whole run, and checks how its left
 * panel shares height with the order line grid. Each data row gives a panel height and the grid
 * height expected from it; the test resizes the window until the panel has that height, then
 * compares the grid.
 */
#include "backoffice/client/ApiWrapper.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "stock/receipt/TfrmVaremottakAPI.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QLayout>
#include <QTableView>
#include <QTest>

// The window of the receipt through the back office's API as the clerk sees it, offscreen.
class TestDbTfrmVaremottakAPI : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;
    TestDatabase shop_;
    ScriptedPrompter prompter_;
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }

    // The keypad and help texts below the grid keep 334 pixels: the grid takes half the panel down to a
    // panel of 668, then gives way pixel by pixel.
    void theLinesGridTakesHalfThePanelLeavingRoomBelow_data()
    {
        QTest::addColumn<int>("panelHeight");
        QTest::addColumn<int>("gridHeight");
        QTest::newRow("tall") << 1000 << 500;
        QTest::newRow("half leaves exactly 334") << 668 << 334;
        // Integer halving gives 333 and leaves 334, so half still applies.
        QTest::newRow("odd, half leaves 334") << 667 << 333;
        // Half would be 333 and leave only 333, one short, so the grid gets 666 - 334 = 332.
        QTest::newRow("half would leave 333") << 666 << 332;
        QTest::newRow("short") << 600 << 266;
    }
    void theLinesGridTakesHalfThePanelLeavingRoomBelow()
    {
        QFETCH(int, panelHeight);
        QFETCH(int, gridHeight);
        // Declared before the window, so it is destroyed after it.
        TapiWrapper api(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
        TfrmVaremottakAPI window(ApiGoodsReceiptServices{
            api,
            shop_.connection(),
            prompter_,
            clock_,
            [](const QString&) { return QString(); },
            {},
            {},
            [](int, const QString&, QWidget*) { return std::optional<QPair<QString, QString>>(); }});
        // The window lives on the stack, so closing it must not delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, HangGuardMs));
        window.layout()->activate();
        // Only the window can be resized directly, so the height outside the panel is measured
        // once the layout is active and added to the wanted panel height.
        const int aroundPanel = window.height() - window.pnlLeft->height();
        window.resize(window.width(), panelHeight + aroundPanel);
        // Waiting for the panel first means a wrong grid height below comes from the split, not
        // from a panel that never reached its size.
        QTRY_COMPARE_WITH_TIMEOUT(window.pnlLeft->height(), panelHeight, HangGuardMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.dbgOrdrelinje->height(), gridHeight, HangGuardMs);
    }
};

LUMORA_TEST_MAIN(TestDbTfrmVaremottakAPI)
#include "tst_db_tfrmvaremottakapi.moc"
