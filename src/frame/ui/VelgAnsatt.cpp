/*
 * Shows a modal list of a department's employees and lets the user pick one. The constructor fills
 * the department box and loads the first list; changing the department or the inactive check box
 * loads it again. aQryAnsatt holds the rows behind the grid, and model_ is rebuilt from it in the
 * same order, so a grid row number is also an index into aQryAnsatt. Execute runs the dialog,
 * OKBtnClick decides whether the row may be chosen, and the caller then reads the selection.
 */
#include "frame/ui/VelgAnsatt.h"

#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmVelgAnsatt::TfrmVelgAnsatt(db::Connection& connection, QWidget* parent, Prompter* prompter)
    : TModalForm(parent)
    , employees_(connection)
    , prompter_(prompter ? prompter : &WidgetPrompter::instance())
{
    setObjectName(QStringLiteral("frmVelgAnsatt"));
    setWindowTitle(QStringLiteral("Velg en ansatt"));

    auto* intro = new QLabel(
        QStringLiteral("Velg en ansatt fra listen nedenfor, evt. velg en annen avdeling først."), this);
    intro->setWordWrap(true);
    auto* departmentLabel = new QLabel(QStringLiteral("Vis ansatte fra følgende avdeling:"), this);
    cbAvd = new QComboBox(this);
    cbAvd->setObjectName(QStringLiteral("cbAvd"));
    cbAvd->setMinimumHeight(44);
    chkVisIkkeAktive = new QCheckBox(QStringLiteral("Vis også 'ikke aktive'"), this);
    chkVisIkkeAktive->setObjectName(QStringLiteral("chkVisIkkeAktive"));

    model_ = new QStandardItemModel(this);
    grdAnsatt = new QTableView(this);
    grdAnsatt->setObjectName(QStringLiteral("grdAnsatt"));
    grdAnsatt->setModel(model_);
    grdAnsatt->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAnsatt->setSelectionMode(QAbstractItemView::SingleSelection);
    // Standard items are editable by default, and a double click would open an editor instead of
    // just choosing the employee.
    grdAnsatt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnsatt->verticalHeader()->hide();
    grdAnsatt->verticalHeader()->setDefaultSectionSize(40);
    grdAnsatt->horizontalHeader()->setStretchLastSection(true);

    auto* registerHint =
        new QLabel(QStringLiteral("Du kan registrere nye ansatte fra knappen 'Ansatt' i hovedmenyen."), this);
    registerHint->setWordWrap(true);

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    HelpBtn = TouchControls::button(QStringLiteral("Hjelp"), QStringLiteral("HelpBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmVelgAnsatt::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this,
            [] { Functions::ShowHelp(QStringLiteral("TfrmVelgAnsatt")); });
    // A double click takes the same path as OK, so the check for inactive employees applies to it
    // too.
    connect(grdAnsatt, &QTableView::doubleClicked, this, &TfrmVelgAnsatt::OKBtnClick);

    auto* department = new QHBoxLayout;
    department->addWidget(departmentLabel);
    department->addWidget(cbAvd, 1);
    department->addWidget(chkVisIkkeAktive);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(department);
    layout->addWidget(grdAnsatt, 1);
    layout->addWidget(registerHint);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
    resize(640, 560);

    const QStringList departments = employees_.departments();
    cbAvd->addItems(departments);
    cbAvd->setCurrentIndex(EmployeeList::ownDepartmentIndex(departments, employees_.ownDepartment()));
    // Connected only after the box is filled and its index set, so those steps do not each run a
    // query; the explicit call below loads the first list once.
    connect(cbAvd, &QComboBox::currentIndexChanged, this, &TfrmVelgAnsatt::refreshEmployees);
    connect(chkVisIkkeAktive, &QCheckBox::toggled, this, &TfrmVelgAnsatt::refreshEmployees);
    refreshEmployees();
}

void TfrmVelgAnsatt::refreshEmployees()
{
    // With no department selected, as when the box is empty, the list becomes empty without a
    // query.
    aQryAnsatt = cbAvd->currentIndex() < 0
                     ? db::Rows()
                     : employees_.employees(cbAvd->currentText(), chkVisIkkeAktive->isChecked());
    // clear() drops the header labels along with the rows, so they are set again on each load.
    model_->clear();
    model_->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Navn")});
    for (int row = 0; row < aQryAnsatt.size(); ++row) {
        model_->appendRow({new QStandardItem(aQryAnsatt.value(row, QStringLiteral("AN_ID")).toString()),
                           new QStandardItem(aQryAnsatt.value(row, QStringLiteral("AN_NAVN")).toString())});
    }
    // Selecting the first row also makes it current, which is what currentRow() reads; OK
    // therefore has an employee to act on as soon as a list is loaded.
    if (!aQryAnsatt.isEmpty())
        grdAnsatt->selectRow(0);
    OKBtn->setEnabled(!aQryAnsatt.isEmpty());
}

int TfrmVelgAnsatt::currentRow() const
{
    // An invalid index gives row -1. The upper bound keeps the result usable as an index into
    // aQryAnsatt, so callers need only test for a negative value.
    const int row = grdAnsatt->currentIndex().row();
    return row >= 0 && row < aQryAnsatt.size() ? row : -1;
}

QString TfrmVelgAnsatt::SelectedAn_Id() const
{
    // Still answers after the dialog has closed, because the grid and the rows are members; with
    // no current row the result is a null string.
    const int row = currentRow();
    return row < 0 ? QString() : aQryAnsatt.value(row, QStringLiteral("AN_ID")).toString();
}

QString TfrmVelgAnsatt::SelectedAn_Navn() const
{
    const int row = currentRow();
    return row < 0 ? QString() : aQryAnsatt.value(row, QStringLiteral("AN_NAVN")).toString();
}

void TfrmVelgAnsatt::OKBtnClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Only an AN_AKTIV of exactly 1 counts as active; a null converts to 0 and counts as inactive.
    // A non-empty refusal is shown as the message, and the dialog stays open for another choice.
    const QString refusal = EmployeeList::refusal(
        aQryAnsatt.value(row, QStringLiteral("AN_AKTIV")).toInt() == 1, fCanSelectInactive);
    if (!refusal.isEmpty()) {
        prompter_->showMessage(refusal);
        return;
    }
    accept();
}

bool TfrmVelgAnsatt::Execute()
{
    return exec() == QDialog::Accepted;
}

#include "moc_VelgAnsatt.cpp"
