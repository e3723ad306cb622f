#pragma once

#include "frame/ui/ModalForms.h"

#include <functional>

class GoodsReceiptTables;
class Prompter;
class QPushButton;
class QTableWidget;

// Before a goods receipt is approved: every line whose received quantity differs from the packing slip, to
// be confirmed and printed.
class TfrmVaremottakAvvik : public TModalForm
{
    Q_OBJECT

public:
    TfrmVaremottakAvvik(Prompter& prompter, std::function<void()> printDeviations, QWidget* parent = nullptr);

    // True when nothing differs or the employee confirmed the deviations ("Godkjenn", which prints them);
    // false for "Rediger".
    bool Execute(const GoodsReceiptTables& AfrmVaremottak);

    QTableWidget* dbgOrdrelinje;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnPrint;

private:
    Prompter& prompter_;
    std::function<void()> printDeviations_;
};
