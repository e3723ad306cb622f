#pragma once

#include "frame/ui/Generic.h"
#include "reports/StatisticsQuery.h"

#include <functional>
#include <optional>

namespace db {
class Connection;
}
class IniAccess;
class Prompter;
class QAbstractButton;
class QButtonGroup;
class QChartView;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// What the statistics window reaches of the program.
struct StatisticsServices
{
    std::function<db::Connection&()> connection;
    const IniAccess& ini;
    Prompter& prompter;
    // The product chosen in the product search; nothing when cancelled.
    std::function<std::optional<QString>()> productSearch;
    // The period window "Velg periode"; false when cancelled, else the chosen days written back.
    std::function<bool(QDate& from, QDate& to)> choosePeriod;
};

// "Statistikk": the shop's sales per hour, clerk, product, group or category for a period, as a table
// with footer sums or as a bar chart.
class TfrmStatistikk final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmStatistikk(StatisticsServices services, QWidget* parent = nullptr);

    // The rows of the last report built.
    const QList<StatisticsQuery::Row>& Result() const { return rows_; }

    QPushButton* btnReportHour;
    QPushButton* btnReportEmployee;
    QPushButton* btnReportTop10;
    QPushButton* btnReportGroup;
    QPushButton* sBtnVare;
    QPushButton* btnReportCategory;
    QPushButton* btnWhereToday;
    QPushButton* btnWhereWeek;
    QPushButton* btnWhereMonth;
    QPushButton* btnWhereYear;
    QPushButton* btnWhereDateInterval;
    QPushButton* btnShowTable;
    QPushButton* btnShowChart;
    QPushButton* btnTilbake;
    QStackedWidget* pcResult;
    QTableWidget* dbgTable;
    QTableWidget* dbgFooter;
    QChartView* chStatistics;

protected:
    void FormShow() override;

private:
    void CreateStatistics(QAbstractButton* sender);
    void fillTable();
    void FillChart();
    bool ShowItemNumberInstedOfName;

    StatisticsServices services_;
    QButtonGroup* reports_;
    QButtonGroup* periods_;
    QButtonGroup* views_;
    QDateTime FraDato;
    QDateTime TilDato;
    StatisticsQuery query_;
    QList<StatisticsQuery::Row> rows_;
    bool shown_ = false;
};
