/*
 * Tests two parts of the sales screen without any window: which button panels are visible after
 * each click, and how scanned codes wait while a lookup is running. The paging tests call the
 * click handlers directly and compare the visible panels as one string. The queue tests pass in a
 * lookup that records its codes, and there deliver further codes or throw.
 */
#include "sales/window/ButtonPaging.h"
#include "sales/window/ScanQueue.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Lists the visible panels in the fixed order of the table, not the order they were shown in, so a
// whole state compares as one string, such as "pnlButtons2 pnlLineButtons".
QString visiblePanels(const ButtonPaging& paging)
{
    QStringList shown;
    const std::pair<ButtonPanel, const char*> panels[] = {{ButtonPanel::pnlButtons, "pnlButtons"},
                                                          {ButtonPanel::pnlButtons2, "pnlButtons2"},
                                                          {ButtonPanel::pnlButtons3, "pnlButtons3"},
                                                          {ButtonPanel::pnlLineButtons, "pnlLineButtons"},
                                                          {ButtonPanel::pnlLineButtons2, "pnlLineButtons2"}};
    for (const auto& [panel, name] : panels)
        if (paging.isVisible(panel))
            shown.append(QString::fromLatin1(name));
    return shown.join(' ');
}

} // namespace

class TestButtonPaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Back goes one panel at a time: from the third to the second, and only from there to the
    // first.
    void nextMenuTwiceReachesTheThirdPanelAndBackReturnsToTheSecond()
    {
        ButtonPaging paging;
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons pnlLineButtons"));
        paging.btnPnlButtons2Click();
        paging.btnPnlButtons3Click();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons3 pnlLineButtons"));
        paging.btnTilbake3Click();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons2 pnlLineButtons"));
        paging.btnTilbakeClick();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons pnlLineButtons"));
    }

    // The main panels are moved to the second page first, so that a line button which also reset
    // them would be noticed.
    void theLinePanelsPageOnTheirOwn()
    {
        ButtonPaging paging;
        paging.btnPnlButtons2Click();
        paging.SpeedButton1Click();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons2 pnlLineButtons2"));
        paging.BitBtn10Click();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons2 pnlLineButtons"));
    }

    // Entering the field does two things: it takes the main panels back from the second page to
    // the first and hides the line panels. Entering the grid brings the line panel back and leaves
    // the main one alone.
    void enteringTheProductFieldShowsTheMainPanelOnly()
    {
        ButtonPaging paging;
        paging.btnPnlButtons2Click();
        paging.edVa_IdEnter();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons"));
        paging.gridEntered();
        QCOMPARE(visiblePanels(paging), QStringLiteral("pnlButtons pnlLineButtons"));
    }

    void codesArrivingDuringALookupWaitAndRunInOrder()
    {
        QStringList looked;
        // The lookup needs the queue it belongs to, which does not exist yet when the lambda is
        // written; the pointer is set before the first code arrives.
        ScanQueue* self = nullptr;
        ScanQueue queue([&](const QString& code) {
            looked.append(code);
            if (code == QLatin1String("1")) {
                // The lookup's dialog runs an event loop in which the scanner delivers two more codes.
                self->codeArrived(QStringLiteral("2"));
                self->codeArrived(QStringLiteral("3"));
                // Both codes are only held back while the lookup of "1" is still running. They run
                // after it returns, giving 1, 2, 3 and not a lookup nested inside another.
                QCOMPARE(self->waiting(), 2);
                QCOMPARE(looked, QStringList{QStringLiteral("1")});
            }
        });
        self = &queue;
        queue.codeArrived(QStringLiteral("1"));
        QCOMPARE(looked, (QStringList{"1", "2", "3"}));
        QVERIFY(!queue.busy());
        QCOMPARE(queue.waiting(), 0);
    }

    void aFailedLookupLeavesTheQueueReady()
    {
        QStringList looked;
        ScanQueue queue([&](const QString& code) {
            looked.append(code);
            if (code == QLatin1String("bad"))
                throw std::runtime_error("lookup failed");
        });
        // The exception reaches the caller, yet the queue must no longer be busy afterwards;
        // otherwise "good" would wait for ever behind a lookup that has ended.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, queue.codeArrived(QStringLiteral("bad")));
        QVERIFY(!queue.busy());
        queue.codeArrived(QStringLiteral("good"));
        QCOMPARE(looked, (QStringList{"bad", "good"}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestButtonPaging)
#include "tst_buttonpaging.moc"
