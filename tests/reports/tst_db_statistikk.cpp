/*
 * Opens the statistics window over the fixture shop, clicks its report, period and chart buttons,
 * and compares the table, the footer and the bars with figures worked out by hand. The product and
 * period dialogs are replaced by queues in the rig, so an answer has to be queued before the click
 * that asks for it. Changes to the database are made before open(), because the window already
 * shows the hourly report when it is returned.
 */
#include "ReportRig.h"

#include "reports/Statistikk.h"
#include "support/main/TestMain.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// The services given to the window hold lambdas that capture this rig, so the rig must outlive the
// window. The tests declare the rig first, and locals are destroyed in reverse order.
struct StatisticsRig : ReportRig
{
    QList<std::pair<QDate, QDate>> periods; // what the period window answers
    std::unique_ptr<TfrmStatistikk> open()
    {
        auto window = std::make_unique<TfrmStatistikk>(
            StatisticsServices{[this]() -> db::Connection& { return database.connection(); }, ini, prompter,
                               [this]() -> std::optional<QString> {
                                   // An empty queue answers like a user who closes the product
                                   // picker without choosing.
                                   if (products.isEmpty())
                                       return std::nullopt;
                                   return products.takeFirst();
                               },
                               [this](QDate& from, QDate& to) {
                                   // An empty queue means the period window was cancelled: both
                                   // dates are left as they came in and false is returned.
                                   if (periods.isEmpty())
                                       return false;
                                   std::tie(from, to) = periods.takeFirst();
                                   return true;
                               }});
        window->show();
        return window;
    }
};

// Every cell of the column must hold an item, since item() returns null for an unset one.
QStringList column(const QTableWidget* table, int c)
{
    QStringList values;
    for (int r = 0; r < table->rowCount(); ++r)
        values << table->item(r, c)->text();
    return values;
}

// Unlike in column(), a cell without an item is allowed and reads as an empty string, so the list
// has one entry per footer column.
QStringList footer(const TfrmStatistikk& window)
{
    QStringList values;
    for (int c = 0; c < window.dbgFooter->columnCount(); ++c)
        values << (window.dbgFooter->item(0, c) ? window.dbgFooter->item(0, c)->text() : QString());
    return values;
}

} // namespace

// The statistics window: the hourly report it opens on, the footer's sums and average, the best ten
// products, the chosen day and the chart.
class TestDbStatistikk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Turnover is rounded to whole kroner with halves away from zero on both engines: 10,50 at 23 o'clock
    // shows 11.
    void itOpensOnTheHoursOfTheOpenPeriod()
    {
        StatisticsRig rig;
        auto window = rig.open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Statistikk"));
        // Hours without a receipt get no row, which is why 15 is missing.
        QCOMPARE(column(window->dbgTable, 0), (QStringList{"10", "11", "12", "13", "14", "16", "17", "23"}));
        QCOMPARE(column(window->dbgTable, 1), (QStringList{"1", "1", "1", "1", "1", "1", "1", "1"}));
        QCOMPARE(column(window->dbgTable, 2),
                 (QStringList{"78", "-30", "5", "200", "30", "-30", "40", "11"}));
        // The footer adds the column of whole kroner, 78 - 30 + 5 + 200 + 30 - 30 + 40 + 11 = 304,
        // and divides by the 8 receipts to get 38,00.
        QCOMPARE(footer(*window), (QStringList{"", "8", "304", "38,00"}));
    }

    // A return counts for the clerk it is credited to; the average is the receipts' total over their count.
    void salesPerClerkCountForTheCreditedClerk()
    {
        StatisticsRig rig;
        auto window = rig.open();
        window->btnReportEmployee->click();
        QCOMPARE(column(window->dbgTable, 0), (QStringList{"Kari", "Ola"}));
        QCOMPARE(column(window->dbgTable, 1), (QStringList{"6", "2"}));
        QCOMPARE(column(window->dbgTable, 2), (QStringList{"133", "170"}));
        // Kari's 133 over 6 receipts is about 22,2 and shows as 22; Ola's 170 over 2 is 85. The
        // sum of 303 differs from the 304 of the hourly report because rows are rounded before
        // they are added, and the rows are grouped differently here.
        QCOMPARE(column(window->dbgTable, 3), (QStringList{"22", "85"}));
        // The footer's average is of the rounded turnovers: 303 / 8.
        QCOMPARE(footer(*window), (QStringList{"", "8", "303", "37,88"}));
    }

    void theAverageOfNoRowsIsZero()
    {
        StatisticsRig rig;
        // Status 1 takes the receipts out of the statistics. Both the turnover and the count are
        // then zero, and the average must not divide by that count.
        rig.database.connection().exec("UPDATE ORDRE SET OR_STATUS = 1");
        auto window = rig.open();
        QCOMPARE(window->dbgTable->rowCount(), 0);
        QCOMPARE(footer(*window), (QStringList{"", "0", "0", "0,00"}));
    }

    // Ranked by turnover before discount while "Omsetning" is after it; never more than ten rows.
    void topTenRanksByTurnoverBeforeDiscount()
    {
        StatisticsRig rig;
        db::Connection& c = rig.database.connection();
        // P02 to P12 cost 1020 to 1120 in steps of 10, and P01 costs 2000 with half taken off. The
        // number is padded to two digits, and the receipts get the ids 101 to 112.
        for (int i = 1; i <= 12; ++i) {
            c.exec("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES (?, ?)",
                   {QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Vare %1").arg(i)});
            // The texts made by qPrintable live only until the end of this statement, so the
            // receipt has to be stored within the call.
            ReportShop::receipt(c, 100 + i, "K1", ReportShop::at(9, i),
                                {{qPrintable(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))), "1",
                                  qPrintable(QStringLiteral("%1.00").arg(i == 1 ? 2000 : 1000 + i * 10)),
                                  i == 1 ? "50" : "0"}},
                                {});
        }
        auto window = rig.open();
        window->btnReportTop10->click();
        QCOMPARE(window->dbgTable->rowCount(), 10);
        // P01 is 2000 before its discount of 50 % and 1000 after it, below P12's 1120.
        QCOMPARE(column(window->dbgTable, 0).mid(0, 3), (QStringList{"P01", "P12", "P11"}));
        // The turnover shown is not in falling order, which is what tells a ranking before
        // discount from one after it.
        QCOMPARE(column(window->dbgTable, 3).mid(0, 2), (QStringList{"1000", "1120"}));
        QCOMPARE(window->dbgTable->horizontalHeaderItem(1)->text(), QStringLiteral("Varenavn"));
        // P01 and the nine products from P12 down to P04 fill the ten rows, so P03 and P02 fall
        // outside.
        QVERIFY(!column(window->dbgTable, 0).contains(QStringLiteral("P02")));
        window->btnReportHour->click();
        QCOMPARE(window->dbgTable->horizontalHeaderItem(0)->text(), QStringLiteral("Kl"));
    }

    // The day chosen covers its receipts from 00:00:00 to the last millisecond before the next day.
    void aChosenDayHoldsItsWholeLastSecond()
    {
        StatisticsRig rig;
        db::Connection& c = rig.database.connection();
        // Receipt 30 lies on the first moment of the chosen day and receipt 31 on the first moment
        // of the day after.
        ReportShop::receipt(c, 30, "K1", ReportShop::at(0, 0), {{"V1", "1", "1.00"}}, {});
        ReportShop::receipt(c, 31, "K1", QDateTime(ReportShop::Day.addDays(1), QTime(0, 0)),
                            {{"V1", "1", "1.00"}}, {});
        // Receipts 1 and 7 go into a NORMAL settlement and receipt 2 into a DAG one, to see which
        // settled receipts a chosen day still counts.
        c.exec("INSERT INTO OPPGJOR (OP_ID, OP_TYPE) VALUES (5, 'NORMAL'), (6, 'DAG')");
        c.exec("UPDATE ORDRE SET OR_OP_ID = 5 WHERE OR_ID IN (1, 7)");
        c.exec("UPDATE ORDRE SET OR_OP_ID = 6 WHERE OR_ID = 2");
        auto window = rig.open();
        window->btnWhereDateInterval->click();
        // Before a day is chosen the interval is the moment the window opened.
        QCOMPARE(window->dbgTable->rowCount(), 0);
        rig.periods.append({ReportShop::Day, ReportShop::Day});
        window->btnWhereDateInterval->click();
        // Hour 0 comes from receipt 30. Hour 11 is gone because receipt 2 belongs to the DAG
        // settlement, while the receipts settled as NORMAL keep their hours.
        QCOMPARE(column(window->dbgTable, 0), (QStringList{"0", "10", "12", "13", "14", "16", "17", "23"}));
    }

    void theProductReportListsClerksAndFallsBackToHours()
    {
        StatisticsRig rig;
        auto window = rig.open();
        rig.products << QStringLiteral("V1");
        window->sBtnVare->click();
        QCOMPARE(column(window->dbgTable, 0), (QStringList{"Kari", "Ola"}));
        // A returned item counts as minus one, so a clerk's quantity can be negative.
        QCOMPARE(column(window->dbgTable, 1), (QStringList{"2", "-1"}));
        QCOMPARE(window->dbgTable->columnCount(), 3);
        // Changing the period leaves the product report: the hour button becomes the checked one
        // and the headings follow it.
        window->btnWhereWeek->click();
        QVERIFY(window->btnReportHour->isChecked());
        QCOMPARE(window->dbgTable->horizontalHeaderItem(0)->text(), QStringLiteral("Kl"));
    }

    void theChartShowsTheTurnoverOfEachRow()
    {
        StatisticsRig rig;
        auto window = rig.open();
        window->btnReportCategory->click();
        QCOMPARE(column(window->dbgTable, 0), (QStringList{"Drikke", "Mat", "<Ingen kategori>"}));
        window->btnShowChart->click();
        QCOMPARE(window->pcResult->currentIndex(), 1);
        const auto series = window->chStatistics->chart()->series();
        QCOMPARE(series.size(), 1);
        // The cast is unchecked and relies on the chart holding a bar series with at least one
        // set. The bars follow the table's rows, so index 2 is the row without a category.
        QBarSet* bars = static_cast<QBarSeries*>(series.first())->barSets().first();
        QCOMPARE(bars->count(), 3);
        QCOMPARE(bars->at(2), 5.0);
    }
};

LUMORA_TEST_MAIN(TestDbStatistikk)
#include "tst_db_statistikk.moc"
