/*
 * Fills a drop-down with clerk numbers and names read from the database, and turns the choice into
 * an SQL condition. Opening the list runs the query afresh and puts the choice back to all clerks
 * before the popup shows. Both callbacks must be set for the query to run; without them only the
 * entry for all clerks is there.
 */
#include "reports/ClerkFilter.h"

#include "frame/db/Connection.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

ClerkFilter::ClerkFilter(QString joinLine, QWidget* parent)
    : QComboBox(parent)
    , joinLine_(std::move(joinLine))
    , model_(new QStandardItemModel(0, 2, this))
{
    setObjectName(QStringLiteral("cbAnsatt"));
    model_->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Navn")});
    auto* view = new QTableView(this);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    setModel(model_);
    setView(view);
    Reset();
}

void ClerkFilter::Reset()
{
    model_->removeRows(0, model_->rowCount());
    model_->appendRow(
        {new QStandardItem(QString::fromLatin1(All)), new QStandardItem(QString::fromLatin1(All))});
    setCurrentIndex(0);
}

void ClerkFilter::Rebuild()
{
    Reset();
    if (!selection || !connection)
        return;
    const SqlCondition where = selection();
    // The selection's SQL follows straight after WHERE 1=1, so it must be empty or begin with AND,
    // as condition() writes it. MIN(AN_NAVN) leaves one row per AN_ID even if its rows carry
    // several names.
    const db::Rows rows = connection().query(QStringLiteral("select AN_ID, MIN(AN_NAVN) AN_NAVN ") +
                                                 joinLine_ + QStringLiteral(" WHERE 1=1") + where.sql +
                                                 QStringLiteral(" GROUP BY AN_ID ORDER BY AN_ID"),
                                             where.params);
    for (int r = 0; r < rows.size(); ++r)
        model_->appendRow({new QStandardItem(rows.value(r, "AN_ID").toString().trimmed()),
                           new QStandardItem(rows.value(r, "AN_NAVN").toString().trimmed())});
    setCurrentIndex(0);
}

QString ClerkFilter::Chosen() const
{
    // The combo box shows model column 0, so the text is the id and not the name.
    const QString text = currentText();
    return text == QLatin1String(All) ? QString() : text;
}

SqlCondition ClerkFilter::condition(const QString& clerkColumn) const
{
    const QString chosen = Chosen();
    if (chosen.isEmpty())
        return {};
    return {QStringLiteral(" AND %1 = ?").arg(clerkColumn), {chosen}};
}

void ClerkFilter::showPopup()
{
    Rebuild();
    QComboBox::showPopup();
}

#include "moc_ClerkFilter.cpp"
