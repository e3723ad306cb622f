/*
 * Shows one employee's times in and out for the current calendar month in a read-only table.
 * Execute has Load fill the table and then opens the window; Load can also be called alone. The
 * month comes from the injected clock, so the list follows that clock's date.
 */
#include "timeclock/TfrmTimeOversikt.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/ui/TouchControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmTimeOversikt::TfrmTimeOversikt(db::Connection& connection, const Clock& clock, QWidget* parent)
    : TfrmGeneric(parent)
    , connection_(connection)
    , clock_(clock)
{
    setObjectName(QStringLiteral("frmTimeOversikt"));
    setWindowTitle(QStringLiteral("Time oversikt"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Oversikt over stemplinger denne måned."), this));
    layout->addWidget(new QLabel(QStringLiteral("Den siste stemplingen er øvest i listen."), this));
    grdStemplinger = new QTableWidget(0, 2, this);
    grdStemplinger->setObjectName(QStringLiteral("grdStemplinger"));
    grdStemplinger->setHorizontalHeaderLabels({QStringLiteral("Inn"), QStringLiteral("Ut")});
    grdStemplinger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStemplinger->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdStemplinger);
    auto* close = TouchControls::button(QStringLiteral("Lukk"), QStringLiteral("CloseBtn"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    FormCreate();
}

// A corrected time takes the place of the stamped one, in the filter and the sorting as well as in
// the columns. A stamp moved from 31 March to 1 April is thus listed under April.
void TfrmTimeOversikt::Load(const QString& An_Id)
{
    const QDate today = clock_.now().date();
    // The range includes its start and excludes its end: on 17 December it runs from 1 December
    // 00:00 up to, but not including, 1 January 00:00.
    const QDate first(today.year(), today.month(), 1);
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) AS INN, COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) "
            "AS UT FROM TIMER WHERE TI_AN_ID = ? AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) >= ? "
            "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) < ? "
            "ORDER BY COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) DESC"),
        {An_Id.trimmed(), QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))});
    // The rows must exist before setItem can fill them. On a second Load, surplus rows disappear
    // and the table deletes the items that are replaced.
    grdStemplinger->setRowCount(rows.size());
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm");
    for (int i = 0; i < rows.size(); ++i) {
        grdStemplinger->setItem(
            i, 0, new QTableWidgetItem(rows.dateTime(i, QStringLiteral("INN")).toString(format)));
        grdStemplinger->setItem(
            i, 1, new QTableWidgetItem(rows.dateTime(i, QStringLiteral("UT")).toString(format)));
    }
}

void TfrmTimeOversikt::Execute(const QString& An_Id)
{
    Load(An_Id);
    exec();
}

#include "moc_TfrmTimeOversikt.cpp"
