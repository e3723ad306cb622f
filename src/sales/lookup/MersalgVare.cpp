/*
 * Runs the modal dialog in which the clerk edits the list of extra-sale products. The grid is only
 * a view: rules_ holds the rows, and each successful add or delete goes to rules_ first and is
 * then followed by refresh, which redraws from it. Execute asks for the login before it opens the
 * window. OK and Cancel close it only when rules_ agrees, so a refusal leaves the clerk in the
 * dialog with the edits still there.
 */
#include "sales/lookup/MersalgVare.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "frame/ui/TouchControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmMersalgVare::TfrmMersalgVare(db::Connection& connection, Prompter& prompter, IExtraSaleLogin& login,
                                 int level, std::function<std::optional<QString>()> chooseProduct,
                                 QWidget* parent)
    : TModalForm(parent)
    , rules_(connection, prompter)
    , prompter_(prompter)
    , login_(login)
    , level_(level)
    , chooseProduct_(std::move(chooseProduct))
{
    setObjectName(QStringLiteral("frmMersalgVare"));
    setWindowTitle(QStringLiteral("Ekstrasalg varer"));
    lblInfo = new QLabel(
        QStringLiteral("Varene som legges til i listen nedenfor blir betraktet som ekstrasalg. Dvs. at "
                       "de blir registrert som ekstrasalg på bongen, og kommer med på ekstrasalg "
                       "rapporten."),
        this);
    lblInfo->setWordWrap(true);
    grdMersalgVare = new QTableWidget(0, 2, this);
    grdMersalgVare->setObjectName(QStringLiteral("grdMersalgVare"));
    grdMersalgVare->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn")});
    grdMersalgVare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMersalgVare->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMersalgVare->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMersalgVare->verticalHeader()->hide();
    grdMersalgVare->verticalHeader()->setDefaultSectionSize(36);
    grdMersalgVare->horizontalHeader()->setStretchLastSection(true);
    btnAppend = TouchControls::button(QStringLiteral("Legg til"), QStringLiteral("btnAppend"), this);
    btnDelete = TouchControls::button(QStringLiteral("Slett"), QStringLiteral("btnDelete"), this);
    btnOK = TouchControls::button(QStringLiteral("OK"), QStringLiteral("btnOK"), this);
    btnCancel = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnCancel"), this);
    // Wraps a button handler so that its errors end here instead of leaving a Qt slot, which Qt
    // does not support. EAbort ends the click silently, while an Exception is shown as an error
    // message and the dialog stays open.
    const auto guarded = [this](void (TfrmMersalgVare::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const EAbort&) {
            } catch (const Exception& error) {
                prompter_.showMessage(error.message(), TMsgDlgType::mtError);
            }
        };
    };
    connect(btnAppend, &QPushButton::clicked, this, guarded(&TfrmMersalgVare::btnAppendClick));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&TfrmMersalgVare::btnDeleteClick));
    connect(btnOK, &QPushButton::clicked, this, guarded(&TfrmMersalgVare::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, guarded(&TfrmMersalgVare::btnCancelClick));
    // Delete follows the current row and is off while there is none, when currentRow is -1.
    connect(grdMersalgVare, &QTableWidget::currentCellChanged, this,
            [this] { btnDelete->setEnabled(grdMersalgVare->currentRow() >= 0); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAppend);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(grdMersalgVare, 1);
    layout->addLayout(buttons);
    resize(800, 600);
    FormCreate();
}

int TfrmMersalgVare::LevelFrom(const IniAccess& ini)
{
    return ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("MaintainExtraSaleProductsLevel"),
                           ExtraSaleProducts::DefaultLevel);
}

bool TfrmMersalgVare::Execute()
{
    // A refused login returns false before anything is loaded or shown, the same answer the caller
    // gets after a cancel.
    if (!rules_.Login(login_, level_))
        return false;
    refresh();
    return exec() == QDialog::Accepted;
}

void TfrmMersalgVare::refresh()
{
    const QList<ExtraSaleRow> rows = rules_.Rows();
    // Setting the row count first drops surplus rows and makes room for new ones. Going from three
    // products to two removes the third row, and the loop overwrites the other two; setItem
    // deletes the item it replaces.
    grdMersalgVare->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grdMersalgVare->setItem(r, 0, new QTableWidgetItem(rows.at(r).Va_Id));
        grdMersalgVare->setItem(r, 1, new QTableWidgetItem(rows.at(r).Va_Navn));
    }
    // Set here as well because a redraw can leave the current cell unchanged, and then
    // currentCellChanged does not fire.
    btnDelete->setEnabled(grdMersalgVare->currentRow() >= 0);
}

void TfrmMersalgVare::btnAppendClick()
{
    if (!chooseProduct_)
        return;
    const std::optional<QString> chosen = chooseProduct_();
    // An empty answer means the search was cancelled, so the list stays as it is.
    if (!chosen)
        return;
    rules_.Add(*chosen);
    refresh();
}

void TfrmMersalgVare::btnDeleteClick()
{
    const int row = grdMersalgVare->currentRow();
    if (row < 0)
        return;
    // The product number in column 0 is the key for the delete, so that column must keep holding
    // Va_Id. The grid is redrawn only if rules_ reports that the row went.
    if (rules_.Delete(grdMersalgVare->item(row, 0)->text()))
        refresh();
}

void TfrmMersalgVare::btnOKClick()
{
    // The window closes as accepted only after a confirmed save, which is what makes Execute
    // return true.
    if (rules_.ConfirmAndSave())
        accept();
}

void TfrmMersalgVare::btnCancelClick()
{
    if (rules_.ConfirmCancel())
        reject();
}

#include "moc_MersalgVare.cpp"
