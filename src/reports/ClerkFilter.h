#pragma once

#include "reports/PeriodChoice.h"

#include <functional>
#include <QComboBox>

namespace db {
class Connection;
}
class QStandardItemModel;

// "Ekspeditør:": all clerks, or one of the clerks who have receipts in the chosen selection. The list is
// read again each time it opens.
class ClerkFilter final : public QComboBox
{
    Q_OBJECT

public:
    static constexpr const char* All = "<ALLE>";

    // The join line names the clerk column the list is read by.
    ClerkFilter(QString joinLine, QWidget* parent = nullptr);

    // The selection the list is read for, without a clerk condition.
    std::function<SqlCondition()> selection;
    std::function<db::Connection&()> connection;

    // Reads the clerks of the selection and sets the choice to all clerks.
    void Rebuild();
    void Reset();
    // The chosen clerk number, empty for all clerks.
    QString Chosen() const;
    // The clerk condition on the column, nothing for all clerks.
    SqlCondition condition(const QString& clerkColumn) const;

    void showPopup() override;

private:
    QString joinLine_;
    QStandardItemModel* model_;
};
