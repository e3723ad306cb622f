/*
 * Lets the clerk pick a parked sale and brings it into a new sales window. Execute lists the sales
 * and runs the dialog; a press leads to fetch, where TFetchParkedSale does the work and calls back
 * into this dialog for the journal and the new order. NewOrder leaves the window in opened_ for
 * fetch to finish or close. An error waits in failure_ until the dialog has ended.
 */
#include "sales/window/TfrmHentParkert.h"

#include "frame/data/Logg.h"
#include "frame/ui/TouchControls.h"
#include "sales/FetchParkedSale.h"
#include "sales/ParkedReceipts.h"
#include "sales/window/TfrmOrdre.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmHentParkert::TfrmHentParkert(ParkedSalesServices services, QWidget* parent)
    : QDialog(parent)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmHentParkert"));
    setWindowTitle(QStringLiteral("Hent parkert salg"));
    setModal(true);
    resize(700, 500);
}

void TfrmHentParkert::Execute()
{
    ParkedReceipts parked(services_.connection);
    TFetchParkedSale rules({services_.connection, parked, *this, *this});
    const QList<ParkedSaleButton> buttons = rules.Buttons();

    // Qt does not replace a layout that is already set, so a dialog is good for one Execute.
    auto* root = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* grid = new QGridLayout(list);
    int row = 0;
    for (const ParkedSaleButton& parkedSale : buttons) {
        QPushButton* button = TouchControls::button(
            parkedSale.caption, QStringLiteral("btnParkert%1").arg(parkedSale.Or_Id), list);
        button->setMinimumWidth(2 * TouchControls::ButtonWidth);
        const qint64 orId = parkedSale.Or_Id;
        connect(button, &QPushButton::clicked, this, [this, orId] { fetch(orId); });
        auto* description = new QLabel(parkedSale.description, list);
        description->setWordWrap(true);
        grid->addWidget(button, row, 0);
        grid->addWidget(description, row, 1);
        ++row;
    }
    // row is now one past the last sale: with three sales, row 3 is empty and takes the spare
    // height, which keeps rows 0 to 2 at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(list);
    root->addWidget(scroll, 1);
    QPushButton* cancel = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("btnAvbryt"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    root->addWidget(cancel, 0, Qt::AlignRight);

    exec();
    // Rethrown here, outside exec(), because exceptions must not pass through Qt's event loop. The
    // exchange empties failure_ first.
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TfrmHentParkert::fetch(qint64 Or_Id)
{
    // Cleared so that a failure before NewOrder does not close a window from an earlier fetch.
    opened_ = nullptr;
    ParkedReceipts parked(services_.connection);
    TFetchParkedSale rules({services_.connection, parked, *this, *this});
    try {
        if (rules.FetchParkedReceipt(Or_Id)) {
            // The parked receipt brought its number; the next receipt on this screen draws its own.
            opened_->screen().ordre().DoNotAssignOrderNo = false;
            opened_->screen().ordre().CalcTotals();
            // The actions follow the receipt that is now on the screen.
            opened_->screen().selectLine(0);
            opened_->FocusProductField();
        }
    } catch (...) {
        // Nothing of the receipt has left the parked table: the new window holds only a copy.
        if (opened_)
            opened_->CloseScreen();
        failure_ = std::current_exception();
    }
    // Reached after a failure too: it ends exec(), and Execute can then rethrow.
    accept();
}

void TfrmHentParkert::setMerknader(const QString& remark)
{
    services_.journal.setMerknader(remark);
}

void TfrmHentParkert::OrderParked(const QString& An_Id)
{
    services_.journal.OrderParked(An_Id);
}

void TfrmHentParkert::OrderUnParked(const QString& An_Id)
{
    services_.journal.OrderUnParked(An_Id);
}

void TfrmHentParkert::SetUnParkVisible(bool visible)
{
    if (services_.setUnParkVisible)
        services_.setUnParkVisible(visible);
}

ReceiptTables* TfrmHentParkert::NewOrder(const QString& An_Id, const QString& An_Navn)
{
    // The tables returned belong to the new window and last only as long as it does.
    opened_ = services_.newOrder(An_Id, An_Navn);
    return opened_ ? &opened_->screen().ordre().tables : nullptr;
}

#include "moc_TfrmHentParkert.cpp"
