#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/ui/Generic.h"
#include "stock/receipt/ApiGoodsReceiptPosting.h"
#include "stock/receipt/ApiGoodsReceiptServices.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"

#include <memory>
#include <QPointer>

class ApiGoodsReceiptGridModel;
class ApiGoodsReceiptHandheld;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TfraTastatur;
class TfrmHaandTerminalDlg;
class TfrmVaremottakAPIStart;
namespace db {
class MemTableModel;
}

// The goods receipt of a delivery the back office already knows (a despatch advice or a purchase order):
// chosen in the start dialog, counted by scan and keypad, and reported to the back office on approval.
// Nothing is kept in the shop: closing it otherwise drops the receipt. Modeless, one at a time; frees
// itself when closed.
class TfrmVaremottakAPI : public TfrmGeneric, public IEmployeeWindow
{
    Q_OBJECT

public:
    explicit TfrmVaremottakAPI(ApiGoodsReceiptServices services, QWidget* parent = nullptr);
    ~TfrmVaremottakAPI() override;

    void Execute(const QString& An_Id) override;
    QObject& Lifetime() override { return *this; }

    // Scan or keyed number with the keypad's quantity.
    void FindItem(const QString& Va_Id);
    const ApiGoodsReceiptTables& Tables() const { return tables_; }
    const QString& An_Navn() const { return FAn_Navn; }
    bool HasConnectedCustomerOrders() const { return tables_.HasConnectedCustomerOrders(); }
    TfrmVaremottakAPIStart* VaremottakAPIStart();

    QLineEdit* edVa_Id;
    QWidget* pnlLeft;
    QTableView* dbgOrdrelinje;
    TfraTastatur* fraTastatur;
    QLabel* lblReferanse;
    QLabel* pnlMessage;
    QLabel* pnlConnection;
    QPushButton* btnReference;
    QPushButton* btnReadTerminal;
    QPushButton* btnAccept;
    QPushButton* btnNewLine;
    QPushButton* btnEditLine;
    QPushButton* bbtnEditQty;
    QPushButton* btnDelete;
    QPushButton* bbtnNesteMeny;
    QPushButton* bbtnClose;
    QPushButton* btnPrint;
    QPushButton* BitBtn4;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;
    QPushButton* btnSendToTerminal;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, const char* name, const std::function<void()>& handler);
    void guarded(const std::function<void()>& handler);
    bool accessCheck(const QString& An_Id);
    void start();
    void approve();
    void print();
    void deleteLine();
    void editQuantity();
    void newLine();
    void editLine();
    void requireKnownNumbers() const;
    void handheldExchange(const QString& headline, const std::function<void()>& exchange);
    void applyConnectionState();
    std::optional<Quantity> quantityFor();
    int currentRow() const;
    void moveLine(int step);
    void refresh();

    ApiGoodsReceiptServices services_;
    ApiGoodsReceiptTables tables_;
    ApiGoodsReceiptPosting posting_;
    std::unique_ptr<db::MemTableModel> model_;
    ApiGoodsReceiptGridModel* shownLines_ = nullptr;
    QStackedWidget* menus_ = nullptr;
    TfrmVaremottakAPIStart* fVaremottakAPIStart = nullptr;
    std::unique_ptr<ApiGoodsReceiptHandheld> handheld_;
    QPointer<TfrmHaandTerminalDlg> AfrmHaandTerminalDlg;
    bool fConnected = false;
    QString FAn_Id;
    QString FAn_Navn;
};
