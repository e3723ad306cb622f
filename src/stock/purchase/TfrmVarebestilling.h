#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/ui/Generic.h"
#include "stock/purchase/PurchaseOrder.h"
#include "stock/purchase/PurchaseOrderDialogs.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPointer>

class IHandheldLink;
class TfrmHaandTerminalDlg;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableView;
class TfraTastatur;
namespace db {
class MemTableModel;
}

// What the purchase-order window opens of the windows around it.
struct VarebestillingWindowServices
{
    PurchaseOrderServices order;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The back office's product search for ordering; the chosen product number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct;
    // The quantity dialog, sign change and zero allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity;
    // The customer search without "Kun navn"; the chosen customer's number and name.
    std::function<std::optional<QPair<qint64, QString>>(QWidget* parent)> chooseCustomer;
    // "Varer i best.": the list of the shop's open orders in the back office; none without the API.
    std::function<void(QWidget* parent)> showOrderList = {};
    // The main window's handheld link; none when the till has no connection manager.
    IHandheldLink* handheldLink = nullptr;
};

// "Varebestilling": the products the shop orders from the back office, scanned, keyed or searched, each a
// line of its own with its components, with a reference and a customer, and its approval. Modeless, one
// at a time; frees itself when closed.
class TfrmVarebestilling : public TfrmGeneric, public IEmployeeWindow, private PurchaseOrderDialogs
{
    Q_OBJECT

public:
    explicit TfrmVarebestilling(VarebestillingWindowServices services, QWidget* parent = nullptr);
    ~TfrmVarebestilling() override;

    void Execute(const QString& An_Id) override;
    // Execute, telling whether the employee holds the order now (false: cancelled or refused, told).
    bool TryExecute(const QString& An_Id);
    QObject& Lifetime() override { return *this; }

    PurchaseOrder& Order() { return order_; }

    QLineEdit* edVa_Id;
    QTableView* dbgOrdrelinje;
    TfraTastatur* fraTastatur;
    QLabel* lblReferanse;
    QLabel* lblTotal;
    QStatusBar* StatusBar1;
    QLabel* pnlCustomer;
    QLabel* pnlMessage;
    QLabel* pnlConnection;
    QPushButton* btnReadTerminal;
    QPushButton* btnSendToTerminal;
    QPushButton* btnAccept;
    QPushButton* btnDelete;
    QPushButton* bbtnClose;
    QPushButton* btnSearch;
    QPushButton* btnCancel;
    QPushButton* bbtnEditQty;
    QPushButton* btnEditLine;
    QPushButton* bbtnNesteMeny;
    QPushButton* btnReference;
    QPushButton* btnCustomer;
    QPushButton* btnOrderList;
    QPushButton* BitBtn4;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, bool fullKeyboard,
                                   const QString& proposed) override;
    std::optional<QString> ChooseProduct() override;
    std::optional<Quantity> ChangeQuantity(Quantity current) override;
    std::optional<QPair<qint64, QString>> ChooseCustomer() override;
    int AskHowToClose() override;
    void ShowRejectedLines(const QList<IapiCreateCustomReplenishmentOrderValidationEvent>& events) override;
    Quantity KeypadQuantity() const override;
    void SetKeypadQuantity(Quantity quantity) override;
    void BeginHandheldExchange(const QString& headline) override;
    void EndHandheldExchange() override;
    void ShowStatus(const QString& text, int percent) override;

    void connectionChanged();
    QPushButton* addButton(const QString& caption, const char* name, const std::function<void()>& handler);
    void guarded(const std::function<void()>& handler);
    void refresh();
    void moveLine(int step);

    VarebestillingWindowServices services_;
    PurchaseOrder order_;
    std::unique_ptr<db::MemTableModel> model_;
    QStackedWidget* menus_ = nullptr;
    QPointer<TfrmHaandTerminalDlg> AfrmHaandTerminalDlg;
    bool fConnected = false;
};
