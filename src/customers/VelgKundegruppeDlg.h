#pragma once

#include "frame/ui/ModalForms.h"

#include <QList>

class GridNavigation;
class QLabel;
class QPushButton;
class QTableWidget;
namespace db {
class Connection;
}

// "Velg kundegruppe": another of the shop's customer groups for the open receipt, or back to the customer's
// own group.
class TfrmVelgKundegruppeDlg : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmVelgKundegruppeDlg(db::Connection& connection, QWidget* parent = nullptr);

    // Kg_Id is the receipt's group override, 0 or less for none: the list opens on it, else on the
    // customer's own group, else on the first group. True when the clerk confirmed; SelectedKg_Id then
    // holds the group, or -1 for the customer's own.
    bool Execute(qint64 Ku_Id, qint64 Kg_Id);

    qint64 SelectedKu_Id = 0;
    qint64 SelectedKg_Id = -1;

    QTableWidget* grdKundegruppe;
    QPushButton* OKBtn;
    QPushButton* btnIngenKundegruppe;
    QPushButton* CancelBtn;

private:
    void loadGroups();
    // The customer's own group in the shop database; 0 when missing or empty.
    qint64 customersOwnGroup(qint64 Ku_Id);

    db::Connection& connection_;
    GridNavigation* navigation_;
    QList<qint64> groupIds_;
};
