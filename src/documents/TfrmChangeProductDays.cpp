/*
 * Puts a ChangeProductDaysChoice on screen as a dialog. The choice holds the rows, the date and
 * the rules; the widgets pass clicks and dates on to it, and refresh then sets the buttons from
 * its answers. The print and cancel buttons close the dialog when the choice agrees.
 */
#include "documents/TfrmChangeProductDays.h"

#include "documents/ChangeProductDaysChoice.h"
#include "frame/db/MemTableModel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The choice is kept by reference and its table feeds the grid model, so it must outlive the
// dialog.
TfrmChangeProductDays::TfrmChangeProductDays(ChangeProductDaysChoice& choice, QWidget* parent)
    : QDialog(parent)
    , choice_(choice)
    , dtpValidUntil_(new QDateEdit(this))
    , grid_(new QTableView(this))
    , model_(new db::MemTableModel(choice.memByttekort, this))
    , OKBtn_(new QPushButton(QStringLiteral("Utskrift nå"), this))
    , btnPrint_(new QPushButton(QStringLiteral("Utskrift etter betaling"), this))
    , CancelBtn_(new QPushButton(QStringLiteral("Avbryt"), this))
{
    setObjectName(QStringLiteral("frmChangeProductDays"));
    setWindowTitle(QStringLiteral("Dialog"));
    dtpValidUntil_->setObjectName(QStringLiteral("dtpValidUntil"));
    dtpValidUntil_->setCalendarPopup(true);
    dtpValidUntil_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    grid_->setObjectName(QStringLiteral("grdByttekort"));
    OKBtn_->setObjectName(QStringLiteral("OKBtn"));
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));

    grid_->setModel(model_);
    const db::MemTable& table = choice.memByttekort;
    // Columns are picked by field name, so the table's field order can change without showing the
    // wrong ones.
    for (int column = 0; column < table.fieldCount(); ++column) {
        const QString name = table.field(column).name;
        grid_->setColumnHidden(column, name != QStringLiteral("Ol_Navn") &&
                                           name != QStringLiteral("Ol_SkrivByttekort"));
    }
    // The grid takes no typing; a row's mark changes through cellClicked, which goes by way of the
    // choice.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Byttelappen er gyldig til:"), this));
    layout->addWidget(dtpValidUntil_);
    layout->addWidget(new QLabel(
        QStringLiteral("Trykk på Utskrift for å skrive ut nå i stedet for sammen med kvitteringen."), this));
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn_);
    buttons->addWidget(btnPrint_);
    buttons->addWidget(CancelBtn_);
    layout->addLayout(buttons);

    connect(grid_, &QTableView::clicked, this, &TfrmChangeProductDays::cellClicked);
    connect(dtpValidUntil_, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { choice_.setValidUntil(date); });
    connect(OKBtn_, &QPushButton::clicked, this, [this] {
        // A refusal keeps the dialog open and puts the clerk in the date field.
        if (choice_.printNow())
            accept();
        else
            dtpValidUntil_->setFocus();
    });
    connect(btnPrint_, &QPushButton::clicked, this, [this] {
        if (choice_.printAfterPayment())
            accept();
    });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] {
        if (choice_.cancel())
            reject();
    });
}

void TfrmChangeProductDays::cellClicked(const QModelIndex& index)
{
    // Clicks on the name column change nothing.
    if (choice_.memByttekort.field(index.column()).name != QStringLiteral("Ol_SkrivByttekort"))
        return;
    choice_.toggle(index.row());
    // A toggle may change whether printing is allowed, so the buttons are read again.
    refresh();
}

void TfrmChangeProductDays::refresh()
{
    OKBtn_->setEnabled(choice_.printEnabled());
    btnPrint_->setEnabled(choice_.printEnabled());
    btnPrint_->setVisible(choice_.printAfterPaymentVisible());
}

bool TfrmChangeProductDays::Execute()
{
    // Start comes before the date and the button states are read, so the dialog shows what it set
    // up.
    choice_.Start();
    {
        // setDate would raise dateChanged and send the date back to the choice as if the clerk had
        // entered it; the blocker ends with this inner scope.
        const QSignalBlocker quiet(dtpValidUntil_);
        dtpValidUntil_->setDate(choice_.validUntil());
    }
    refresh();
    return exec() == QDialog::Accepted;
}

bool TfrmChangeProductDays::ExecuteCopy()
{
    {
        // There is no Start here, so the receipt the caller loaded into the choice stays as it is.
        const QSignalBlocker quiet(dtpValidUntil_);
        dtpValidUntil_->setDate(choice_.validUntil());
    }
    refresh();
    return exec() == QDialog::Accepted;
}

#include "moc_TfrmChangeProductDays.cpp"
