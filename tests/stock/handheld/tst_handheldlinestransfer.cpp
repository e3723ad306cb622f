/*
 * Moves a fixed set of workbench lines into a recording target and compares what arrives and what
 * progress is told. Move calls AddLine for the lines that qualify and Finish after the last one;
 * an exception from AddLine ends the move before Finish. Sales and quotes share one set of rules,
 * while the purchase order has its own for blanks, zero and progress.
 */
#include "frame/Exception.h"
#include "stock/handheld/HandheldLinesTarget.h"
#include "stock/handheld/HandheldLinesTransfer.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Writes down what reaches the document.
class RecordedDocument final : public IHandheldLinesTarget
{
public:
    void AddLine(const QString& Va_Id, Quantity Antall) override
    {
        // Number and quantity are joined into one text, so spaces left around a number show up in
        // the comparison.
        added.append(QStringLiteral("%1:%2").arg(Va_Id, Antall.toString(QLocale::c())));
    }
    void Finish() override { finished = true; }

    QStringList added;
    bool finished = false;
};

} // namespace

// Which of the workbench's lines reach a sale, a quote or the purchase order, and how the progress counts.
class TestHandheldLinesTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesReachTheDocument_data()
    {
        QTest::addColumn<int>("into");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("progress");
        // The number goes on with its spaces, and zero and negative quantities are moved too. The
        // line with a blank number is left out but still counted, so progress runs to 4/4.
        QTest::newRow("sale") << int(HandheldLinesTransfer::Into::Sale)
                              << QStringList{" 1001 :2", "2001:0", "3001:-1.5"}
                              << QStringList{"1/4", "2/4", "3/4", "4/4"};
        QTest::newRow("quote") << int(HandheldLinesTransfer::Into::Quote)
                               << QStringList{" 1001 :2", "2001:0", "3001:-1.5"}
                               << QStringList{"1/4", "2/4", "3/4", "4/4"};
        // Here the number is trimmed and the zero quantity is left out as well. Progress is told
        // only for the two lines that go in and counts from 0, so it ends at 1/4.
        QTest::newRow("purchase order: no zero, negative unchanged")
            << int(HandheldLinesTransfer::Into::PurchaseOrder) << QStringList{"1001:2", "3001:-1.5"}
            << QStringList{"0/4", "1/4"};
    }
    void linesReachTheDocument()
    {
        QFETCH(int, into);
        QFETCH(QStringList, added);
        QFETCH(QStringList, progress);
        // The second line has a number from the handheld but only spaces as product number, and it
        // is the product number that decides.
        const QList<HandheldEditedLines::Line> lines{
            {QStringLiteral("7038010000010"), QStringLiteral(" 1001 "), QStringLiteral("Kaffe"),
             Quantity::fromUnits(2)},
            {QStringLiteral("999"), QStringLiteral("  "), QString(), Quantity::fromUnits(1)},
            {QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("Te"), Quantity()},
            {QStringLiteral("3001"), QStringLiteral("3001"), QStringLiteral("Sukker"),
             Quantity::fromDecimal(-15, 1)}};
        RecordedDocument document;
        QStringList told;
        HandheldLinesTransfer::Move(
            lines, HandheldLinesTransfer::Into(into), document,
            [&told](int count, int total) { told.append(QStringLiteral("%1/%2").arg(count).arg(total)); });
        QCOMPARE(document.added, added);
        QCOMPARE(told, progress);
        // Finish is expected even though some lines were left out.
        QVERIFY(document.finished);
    }

    // The exception must reach the caller, and finished must stay false, so that a half-filled
    // document is not completed.
    void aFailingLineStopsTheMove()
    {
        class FailingDocument final : public IHandheldLinesTarget
        {
        public:
            void AddLine(const QString&, Quantity) override
            {
                throw Exception(QStringLiteral("Varenummer 1 ble ikke funnet"));
            }
            void Finish() override { finished = true; }
            bool finished = false;
        } document;
        const QList<HandheldEditedLines::Line> lines{{"1", "1", "A", Quantity::fromUnits(1)}};
        QVERIFY_THROWS_EXCEPTION(
            Exception, HandheldLinesTransfer::Move(lines, HandheldLinesTransfer::Into::Sale, document, {}));
        QVERIFY(!document.finished);
    }

    // The share is cut to a whole number: 1 of 3 is 33. With no lines at all the answer is 100,
    // which also avoids dividing by zero.
    void thePercentageOfTheBar_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("none yet") << 0 << 3 << 0;
        QTest::newRow("one of three") << 1 << 3 << 33;
        QTest::newRow("all") << 3 << 3 << 100;
        QTest::newRow("no lines") << 0 << 0 << 100;
    }
    void thePercentageOfTheBar()
    {
        QFETCH(int, count);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(HandheldLinesTransfer::Percent(count, total), percent);
    }
};

LUMORA_TEST_MAIN(TestHandheldLinesTransfer)
#include "tst_handheldlinestransfer.moc"
