#pragma once

#include "frame/ui/Generic.h"
#include "returns/OriginalPurchase.h"
#include "returns/ReturnDialogServices.h"

#include <optional>
#include <QElapsedTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TfraTastatur;

// "Retur fra opprinnelig bong": the purchase found by its receipt's barcode or through the receipt finder,
// its lines with what was returned of them before, and the lines the clerk ticks for return.
class TfrmReturFraKvitteringDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmReturFraKvitteringDlg(ReturnDialogServices services, QWidget* parent = nullptr);

    // Shown modally; true when closed with "OK" and at least one line ticked.
    bool Execute();
    // The purchase with its ticked lines, once Execute returned true.
    OriginalSale Result() const;
    const std::optional<OriginalPurchase>& Purchase() const { return purchase_; }

    QLabel* lblMsg;
    QLineEdit* meKvitteringsnr;
    TfraTastatur* keypad;
    QLabel* lblSearching;
    QTreeWidget* dbgResults;
    QTableWidget* dbgBetalinger;
    QPushButton* btnPaymentUp;
    QPushButton* btnPaymentDown;
    QCheckBox* cbUseSameReturnReasonOnAllItems;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnClear;
    QPushButton* btnExtendedSearch;
    QTimer* timFind;

private:
    bool apiAvailable() const;
    void Reset();
    void setBusy(bool busy);
    void timFindTimer();
    void searchByBarcode();
    void extendedSearch();
    void showPurchase(std::optional<OriginalPurchase> purchase);
    void returnTicked(QTreeWidgetItem* item, int column);
    void ok();

    ReturnDialogServices s_;
    QString aliasName_;
    QElapsedTimer changed_;
    std::optional<OriginalPurchase> purchase_;
    bool filling_ = false;
};
