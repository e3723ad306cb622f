#pragma once

#include "frame/ui/Generic.h"

class Clock;
class QTableWidget;

namespace db {
class Connection;
}

// "Time oversikt": the employee's stamps of this calendar month, newest first.
class TfrmTimeOversikt : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimeOversikt(db::Connection& connection, const Clock& clock, QWidget* parent = nullptr);

    void Execute(const QString& An_Id);
    // Fills the list without showing the window.
    void Load(const QString& An_Id);

private:
    db::Connection& connection_;
    const Clock& clock_;
    QTableWidget* grdStemplinger;
};
