#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "frame/db/Connection.h"
#include "frame/ui/ModalForms.h"
#include "stock/receipt/PackingSlip.h"

#include <memory>
#include <optional>

class GoodsReceiptTables;
class Prompter;
class QPushButton;
class QTableWidget;

// The orders on their way to the shop's department, straight from the back office's database: one is
// taken as the goods receipt's packing slip, or the receipt is put against a new order.
class TfrmOrdreSokFraLumora : public TModalForm
{
    Q_OBJECT

public:
    TfrmOrdreSokFraLumora(BackOfficeDatabase::ConnectionFactory backOffice, QString department,
                          Prompter& prompter, QWidget* parent = nullptr);

    void SetEnableProductDeliveryAgainstNewOrder(bool enable);
    // The order chosen with OK; none when cancelled, when the back office cannot be reached, or when "Ny
    // ordre" put the receipt against a new order.
    std::optional<PackingSlip> Execute(GoodsReceiptTables& AVaremottak);

    QTableWidget* dbgOrdre;
    QTableWidget* dbgOrdrelinje;
    QPushButton* btnPrior;
    QPushButton* btnPagePrior;
    QPushButton* btnPageNext;
    QPushButton* btnNext;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHelp;
    QPushButton* btnNewOrder;

private:
    void dsOrdreDataChange();
    void moveInLines(int step);
    void btnNewOrderClick();
    PackingSlip chosen() const;

    BackOfficeDatabase::ConnectionFactory backOffice_;
    QString department_;
    Prompter& prompter_;
    std::unique_ptr<db::Connection> connection_;
    db::Rows orders_;
    db::Rows lines_;
    GoodsReceiptTables* CurrentVaremottak = nullptr;
};
