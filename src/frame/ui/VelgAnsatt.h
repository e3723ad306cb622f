#pragma once

#include "frame/db/Connection.h"
#include "frame/ui/EmployeeList.h"
#include "frame/ui/ModalForms.h"

class Prompter;
class QCheckBox;
class QComboBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Picks an employee of a department.
class TfrmVelgAnsatt : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmVelgAnsatt(db::Connection& connection, QWidget* parent = nullptr,
                            Prompter* prompter = nullptr);

    // True when an employee was chosen; SelectedAn_Id and SelectedAn_Navn then name it.
    bool Execute();

    // Inactive employees may be chosen too; false after creation.
    bool CanSelectInactive() const { return fCanSelectInactive; }
    void SetCanSelectInactive(bool can) { fCanSelectInactive = can; }

    // AN_ID and AN_NAVN of the current row of the list.
    QString SelectedAn_Id() const;
    QString SelectedAn_Navn() const;

    QComboBox* cbAvd;
    QTableView* grdAnsatt;
    QCheckBox* chkVisIkkeAktive;
    QPushButton* OKBtn;

private:
    void refreshEmployees();
    void OKBtnClick();
    int currentRow() const;

    EmployeeList employees_;
    db::Rows aQryAnsatt;
    QStandardItemModel* model_;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    Prompter* prompter_;
    bool fCanSelectInactive = false;
};
