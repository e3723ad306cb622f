#pragma once

#include "frame/ui/ModalForms.h"

#include <optional>

class GoodsReceiptStore;
class Prompter;
class QPushButton;
class QTableWidget;

// The goods receipts that no settlement took yet, one row per line: one may be deleted, or loaded.
class TfrmVaremottakSok : public TModalForm
{
    Q_OBJECT

public:
    TfrmVaremottakSok(GoodsReceiptStore& store, Prompter& prompter, QWidget* parent = nullptr);

    // The receipt chosen with OK.
    std::optional<qint64> Execute();

    QTableWidget* dbgVaremottak;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnDelete;

private:
    void readList();
    void dsVaremottakDataChange();
    void btnDeleteClick();
    qint64 currentId() const;
    int currentStatus() const;

    GoodsReceiptStore& store_;
    Prompter& prompter_;
};
