#pragma once

#include "backoffice/model/ShopOrderQueryMessages.h"
#include "returns/ReceiptLineAliases.h"
#include "returns/ReturnDialogServices.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;
class TfraTastatur;

// The keys of the sale the receipt finder chose.
struct FoundReceipt
{
    int Id = 0;
    int DepartmentId = 0;
    QString CashPointId;
};

// "Søk etter kvittering": the purchase of a customer without a receipt, by mobile phone number or by
// department, till and receipt number, newest first with the lines of the chosen sale.
class TfrmFinnBongDlg final : public QDialog
{
    Q_OBJECT

public:
    TfrmFinnBongDlg(ReturnDialogServices services, QWidget* parent = nullptr);

    // Shown modally; true when closed with "OK", the chosen sale then in Chosen().
    bool Execute();
    FoundReceipt Chosen() const;
    QString DepartmentId() const { return departmentId_; }
    QString Opprinnelig_An_Id() const;
    // "%s prosent fullført..." with the share of sales listed, in whole per cent, halves to even.
    static QString ProgressText(qsizetype done, qsizetype total);

    QTabWidget* pcSearchCriteria;
    QWidget* tsSearchCriteriaPhone;
    QWidget* tsSearchCriteriaReceipt;
    QLineEdit* meSearchString;
    QLineEdit* meDepartmentId;
    QLineEdit* meCashPointId;
    QLineEdit* meReceiptNo;
    TfraTastatur* keypad;
    QPushButton* btnSearch;
    QLabel* lblWorking;
    QTableWidget* grdShopOrder;
    QTableWidget* grdShopOrderLine;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnPageUp;
    QPushButton* btnPageDown;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search();
    IapiShopOrderQueryRequest request() const;
    void list(const QList<IapiShopOrderDto>& sales);
    void readAliasesOfListedLines();
    void showLinesOfFocusedSale();
    void focusFirstField();
    void moveBy(int rows);
    void pageBy(int direction);
    void followFocusedRow();
    void choose();
    bool onPhoneTab() const;

    ReturnDialogServices s_;
    // The sales listed, newest first, as the rows of grdShopOrder.
    QList<IapiShopOrderDto> sales_;
    QString departmentId_;
    ReceiptLineAliases aliases_;
    // The aliases of the listed sales' products, by product number.
    QHash<QString, LineAliases> aliasesOfProducts_;
};
