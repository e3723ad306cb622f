/*
 * Shows the sales statistics in a window with one group of buttons for the report, one for the
 * period and one for the view. A press on a report or period button goes to CreateStatistics,
 * which reads the checked buttons into query_, runs it into rows_ and refreshes the table. The
 * table and the chart both draw from rows_ and query_, so switching the view needs no new query.
 * The chart is filled when it comes into view, or after a query while it is in view.
 */
#include "reports/Statistikk.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/ReportFormats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// The group is exclusive by default in Qt, so checking one button releases the others, and
// CreateStatistics can read the choice from checkedButton().
QPushButton* toggle(const char* name, const QString& caption, QButtonGroup* group, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setMinimumHeight(44);
    group->addButton(button);
    return button;
}

QTableWidgetItem* number(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Zero decimals suit the row figures, which the query has already rounded to whole units.
QString whole(Money amount)
{
    return amount.toString(QLocale(), 0);
}

} // namespace

// Builds the widgets, sets the starting choices and connects the signals. No query runs here; the
// first one waits for FormShow.
TfrmStatistikk::TfrmStatistikk(StatisticsServices services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("TfrmStatistikk"));
    setWindowTitle(QStringLiteral("Statistikk"));
    SetFixedSize(true);
    resize(1000, 680);
    reports_ = new QButtonGroup(this);
    periods_ = new QButtonGroup(this);
    views_ = new QButtonGroup(this);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Velg rapport"), this));
    btnReportHour = toggle("btnReportHour", QStringLiteral("Salg pr. time"), reports_, this);
    btnReportEmployee = toggle("btnReportEmployee", QStringLiteral("Salg pr. selger"), reports_, this);
    btnReportTop10 = toggle("btnReportTop10", QStringLiteral("Topp 10"), reports_, this);
    btnReportGroup = toggle("btnReportGroup", QStringLiteral("Varegruppe"), reports_, this);
    sBtnVare = toggle("sBtnVare", QStringLiteral("Vare"), reports_, this);
    btnReportCategory = toggle("btnReportCategory", QStringLiteral("Kategori"), reports_, this);
    // The buttons appear in the order they were created above, so moving a toggle() call also
    // moves the button on screen.
    for (QAbstractButton* b : reports_->buttons())
        left->addWidget(b);
    left->addSpacing(16);
    btnWhereToday = toggle("btnWhereToday", QStringLiteral("Dette oppgjør"), periods_, this);
    btnWhereWeek = toggle("btnWhereWeek", QStringLiteral("Denne uke"), periods_, this);
    btnWhereMonth = toggle("btnWhereMonth", QStringLiteral("Denne måned"), periods_, this);
    btnWhereYear = toggle("btnWhereYear", QStringLiteral("Dette år"), periods_, this);
    btnWhereDateInterval = toggle("btnWhereDateInterval", QStringLiteral("Oppgi dato"), periods_, this);
    for (QAbstractButton* b : periods_->buttons())
        left->addWidget(b);
    left->addStretch();
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    pcResult = new QStackedWidget(this);
    auto* tsTable = new QWidget(pcResult);
    auto* tableLayout = new QVBoxLayout(tsTable);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    dbgTable = new QTableWidget(tsTable);
    dbgTable->setObjectName(QStringLiteral("dbgTable"));
    dbgTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTable->verticalHeader()->hide();
    // The totals stand in a table of their own, so they stay visible while the rows scroll. It
    // starts without columns; fillTable gives it those of the current report.
    dbgFooter = new QTableWidget(1, 0, tsTable);
    dbgFooter->setObjectName(QStringLiteral("dbgFooter"));
    dbgFooter->horizontalHeader()->hide();
    dbgFooter->verticalHeader()->hide();
    dbgFooter->setFixedHeight(32);
    dbgFooter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableLayout->addWidget(dbgTable, 1);
    tableLayout->addWidget(dbgFooter);
    // The table becomes page 0 and the chart, added later, page 1. The view buttons and
    // CreateStatistics use these numbers directly, so the order of the two calls matters.
    pcResult->addWidget(tsTable);
    chStatistics = new QChartView(pcResult);
    chStatistics->setObjectName(QStringLiteral("chStatistics"));
    chStatistics->chart()->legend()->hide();
    pcResult->addWidget(chStatistics);
    right->addWidget(pcResult, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Vis resultat som"), this));
    btnShowTable = toggle("btnShowTable", QStringLiteral("Tabell"), views_, this);
    btnShowChart = toggle("btnShowChart", QStringLiteral("Grafisk"), views_, this);
    bottom->addWidget(btnShowTable);
    bottom->addWidget(btnShowChart);
    bottom->addStretch();
    btnTilbake = new QPushButton(QStringLiteral("Tilbake"), this);
    btnTilbake->setObjectName(QStringLiteral("btnTilbake"));
    btnTilbake->setMinimumHeight(44);
    bottom->addWidget(btnTilbake);
    right->addLayout(bottom);
    layout->addLayout(right, 1);

    btnReportHour->setChecked(true);
    btnWhereToday->setChecked(true);
    btnShowTable->setChecked(true);
    // Both dates start as today, which is what the period dialog is first given to show.
    FraDato = QDateTime::currentDateTime();
    TilDato = FraDato;
    ShowItemNumberInstedOfName = services_.ini.ReadBool(QStringLiteral("Reporting"),
                                                        QStringLiteral("ShowItemNumberInstedOfName"), false);
    // buttonClicked comes from a click and not from setChecked, so code may change the checked
    // button without starting another query.
    connect(reports_, &QButtonGroup::buttonClicked, this, &TfrmStatistikk::CreateStatistics);
    connect(periods_, &QButtonGroup::buttonClicked, this, &TfrmStatistikk::CreateStatistics);
    connect(btnShowTable, &QPushButton::clicked, this, [this] { pcResult->setCurrentIndex(0); });
    // Fills the chart before showing it, because queries run while the table was in front did not
    // update it.
    connect(btnShowChart, &QPushButton::clicked, this, [this] {
        FillChart();
        pcResult->setCurrentIndex(1);
    });
    connect(btnTilbake, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

// Runs the first query the first time the window is shown; shown_ keeps a later showing from
// repeating it and replacing the user's result.
void TfrmStatistikk::FormShow()
{
    TfrmGeneric::FormShow();
    if (shown_)
        return;
    shown_ = true;
    CreateStatistics(btnReportHour);
}

// Handles a press in either group. The sender tells which dialogs to open, while the report and
// the period come from the checked buttons, as a press in one group says nothing of the other.
void TfrmStatistikk::CreateStatistics(QAbstractButton* sender)
{
    const bool lastPressedBtnIsFilter = sender == btnReportHour || sender == btnWhereWeek ||
                                        sender == btnWhereMonth || sender == btnWhereYear ||
                                        sender == btnWhereDateInterval;
    query_.productId.clear();
    // Emptied before anything can fail. If the query throws, rows_ stays empty, and the table then
    // shows no figures instead of those of the previous choice.
    rows_.clear();
    try {
        if (sBtnVare->isChecked()) {
            if (!lastPressedBtnIsFilter && services_.productSearch)
                query_.productId = services_.productSearch().value_or(QString()).trimmed();
            // The product report cannot run without a product, for instance after a cancelled
            // search. Checking the Hour button here, before the lookup below, makes the hour
            // report run in its place.
            if (query_.productId.isEmpty())
                btnReportHour->setChecked(true);
        }
        const QHash<QAbstractButton*, StatisticsQuery::Report> reports{
            {btnReportHour, StatisticsQuery::Report::Hour},
            {btnReportEmployee, StatisticsQuery::Report::Employee},
            {btnReportTop10, StatisticsQuery::Report::Top10},
            {btnReportGroup, StatisticsQuery::Report::Group},
            {sBtnVare, StatisticsQuery::Report::Product},
            {btnReportCategory, StatisticsQuery::Report::Category}};
        const QHash<QAbstractButton*, StatisticsQuery::Period> periods{
            {btnWhereToday, StatisticsQuery::Period::Settlement},
            {btnWhereWeek, StatisticsQuery::Period::Week},
            {btnWhereMonth, StatisticsQuery::Period::Month},
            {btnWhereYear, StatisticsQuery::Period::Year},
            {btnWhereDateInterval, StatisticsQuery::Period::DateInterval}};
        // A button missing from the map would yield the enum's zero value, Hour or Settlement,
        // without any error, so a new button has to be entered above.
        query_.report = reports.value(reports_->checkedButton());
        query_.period = periods.value(periods_->checkedButton());
        // The dialog opens when the interval button itself is pressed. A later press on a report
        // button reuses the stored dates, and a cancelled dialog leaves them as they were.
        if (sender == btnWhereDateInterval && services_.choosePeriod) {
            QDate from = FraDato.date();
            QDate to = TilDato.date();
            if (services_.choosePeriod(from, to)) {
                // The interval runs from midnight to midnight: choosing 3 March for both ends
                // gives 3 March 00:00 up to, but not including, 4 March 00:00, which is the whole
                // day.
                FraDato = QDateTime(from, QTime(0, 0));
                // The end is the next day's start, so a receipt of the last second's milliseconds is in.
                TilDato = QDateTime(to.addDays(1), QTime(0, 0));
            }
        }
        query_.from = FraDato;
        query_.to = TilDato;
        rows_ = query_.run(services_.connection());
        // Redraws the chart if it is the page in view; otherwise its button does so when pressed.
        if (pcResult->currentIndex() == 1)
            FillChart();
    } catch (const Exception& e) {
        services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
    }
    // Stands outside the try block so that the table is also brought up to date after an error.
    fillTable();
}

void TfrmStatistikk::fillTable()
{
    const QStringList columns = query_.columns();
    // True for the two reports whose second column is a name, Top10 and Group. Hour and Employee
    // also have four columns, but their second is "Antall", and the remaining reports have three.
    const bool withName = columns.size() == 4 && columns.at(1) != QLatin1String("Antall");
    dbgTable->clear();
    dbgTable->setColumnCount(int(columns.size()));
    dbgTable->setHorizontalHeaderLabels(columns);
    dbgTable->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const StatisticsQuery::Row& row = rows_.at(r);
        int c = 0;
        dbgTable->setItem(r, c++, new QTableWidgetItem(row.key));
        if (withName)
            dbgTable->setItem(r, c++, new QTableWidgetItem(row.name));
        dbgTable->setItem(r, c++, number(row.antall.toString(QLocale())));
        dbgTable->setItem(r, c++, number(whole(row.omsetning)));
        // By now c counts the cells already placed. For Hour it is 3 of 4, so the average still
        // has its column; for Top10 the name has made it 4 of 4, and for Category it is 3 of 3, so
        // both skip it.
        if (c < columns.size())
            dbgTable->setItem(r, c++, number(whole(row.snittsalg)));
    }
    Quantity count;
    Money turnover;
    for (const StatisticsQuery::Row& row : rows_) {
        count = count + row.antall;
        turnover += row.omsetning;
    }
    dbgFooter->clear();
    dbgFooter->setColumnCount(int(columns.size()));
    // Totals are placed by heading text, not by position, since "Antall" is the second column in
    // some reports and the third in others. Columns with other headings stay blank.
    for (int c = 0; c < columns.size(); ++c) {
        const QString& name = columns.at(c);
        if (name == QLatin1String("Antall"))
            dbgFooter->setItem(0, c, number(count.toString(QLocale())));
        else if (name == QLatin1String("Omsetning"))
            dbgFooter->setItem(0, c, number(whole(turnover)));
        else if (name == QLatin1String("Snittsalg"))
            dbgFooter->setItem(0, c, number(ReportFormats::amount(StatisticsQuery::average(rows_))));
    }
    if (columns.size() > 2)
        dbgTable->setColumnWidth(1, 200);
    dbgTable->resizeColumnsToContents();
    // The widths are copied after the resize, as that is when they are final; the totals then line
    // up under their columns.
    for (int c = 0; c < columns.size(); ++c)
        dbgFooter->setColumnWidth(c, dbgTable->columnWidth(c));
    if (!rows_.isEmpty())
        dbgTable->setCurrentCell(0, 0);
}

// Rebuilds the chart from rows_, first removing the old series and axes, which would otherwise
// pile up with each call.
void TfrmStatistikk::FillChart()
{
    QChart* chart = chStatistics->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* set = new QBarSet(QString());
    set->setColor(Qt::red);
    QStringList labels;
    // The setting affects the Top10 report alone: its bars are labelled with the product number
    // instead of the name. Group keeps its names, and the other reports have no name and use the
    // key.
    const bool number = query_.report == StatisticsQuery::Report::Top10 && ShowItemNumberInstedOfName;
    const bool named =
        query_.report == StatisticsQuery::Report::Top10 || query_.report == StatisticsQuery::Report::Group;
    // One value and one label are added per row, since the category axis pairs them by position.
    for (const StatisticsQuery::Row& row : rows_) {
        // Only for the chart's drawing: the figure itself stays exact in the table.
        set->append(row.omsetning.toDouble());
        labels.append(named && !number ? row.name : row.key);
    }
    auto* series = new QBarSeries;
    series->append(set);
    // The series goes into the chart first, and each axis is added before it is attached, because
    // Qt attaches an axis only when both belong to the same chart.
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
}

#include "moc_Statistikk.cpp"
