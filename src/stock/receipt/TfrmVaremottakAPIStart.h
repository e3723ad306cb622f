#pragma once

#include "backoffice/model/GoodsReceiptMessages.h"

#include <functional>
#include <QDialog>

class Prompter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;
class TapiWrapper;
class TfraTastaturFull;

// Where the receipt through the back office's API starts: the supplier, then the despatch-advice number
// of the packing slip or one of the supplier's open purchase orders from a list (orders, their lines, and
// the customer orders waiting for each line). Kept by its receipt window, so the supplier and the last
// reply are there the next time.
class TfrmVaremottakAPIStart : public QDialog
{
    Q_OBJECT

public:
    TfrmVaremottakAPIStart(const TapiWrapper& api, Prompter& prompter,
                           std::function<void(bool)> ignoreScanner, int waitMs, QWidget* parent = nullptr);
    ~TfrmVaremottakAPIStart() override;

    // Loads the suppliers, whose request's error it raises, and shows the dialog; true after "OK".
    bool Execute();

    bool UseGoodsReceipt() const;
    QString DespatchAdviceNumber() const;
    // The order of the list's current row on the list route; -1 otherwise.
    int PurchaseOrderId() const;
    IapiGoodsReceiptCandidatesResponse GoodsReceiptCandidatesResponse() const
    {
        return apiGoodsReceiptCandidatesResponse;
    }

    QComboBox* lcLeverandor;
    QRadioButton* rbPakkseddel;
    QRadioButton* rbBestilling;
    QStackedWidget* pages;
    QLineEdit* mePakkseddelNr;
    TfraTastaturFull* fraTastaturFull;
    QTreeView* grdBestilling;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void loadSuppliers();
    void supplierChosen();
    void fillOrders();
    void routeClicked();
    void UpdateControls();

    const TapiWrapper& api_;
    Prompter& prompter_;
    std::function<void(bool)> ignoreScanner_;
    int waitMs_;
    QStandardItemModel* orders_;
    IapiGoodsReceiptCandidatesResponse apiGoodsReceiptCandidatesResponse;
};
