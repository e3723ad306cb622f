#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/ui/Generic.h"
#include "stock/receipt/GoodsReceipt.h"
#include "stock/receipt/GoodsReceiptDialogs.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPointer>

class IHandheldLink;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableView;
class TfraTastatur;
class TfrmHaandTerminalDlg;
namespace db {
class MemTableModel;
}

// What the goods-receipt window opens of the windows around it.
struct VaremottakWindowServices
{
    GoodsReceiptServices receipt;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The product search with price customer 1; the chosen product number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct;
    // The quantity dialog, sign change and zero allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity;
    // The main window's handheld link; none when the till has no connection manager.
    IHandheldLink* handheldLink = nullptr;
};

// The goods receipt: the lines of one receipt, scanned, keyed, searched or read from the handheld, its
// reference or packing slip, and its approval. Modeless, full-screen, one at a time; frees itself when
// closed.
class TfrmVaremottak : public TfrmGeneric, public IEmployeeWindow, private GoodsReceiptDialogs
{
    Q_OBJECT

public:
    explicit TfrmVaremottak(VaremottakWindowServices services, QWidget* parent = nullptr);
    ~TfrmVaremottak() override;

    void Execute(const QString& An_Id) override;
    QObject& Lifetime() override { return *this; }

    GoodsReceipt& Receipt() { return receipt_; }

    QLineEdit* edVa_Id;
    QTableView* dbgOrdrelinje;
    TfraTastatur* fraTastatur;
    QLabel* lblReferanse;
    QStatusBar* StatusBar1;
    QLabel* pnlMessage;
    QLabel* pnlConnection;
    QPushButton* btnReadTerminal;
    QPushButton* btnAccept;
    QPushButton* btnNewLine;
    QPushButton* btnEditLine;
    QPushButton* bbtnEditQty;
    QPushButton* btnDelete;
    QPushButton* btnReference;
    QPushButton* bbtnNesteMeny;
    QPushButton* bbtnClose;
    QPushButton* sBtnInternforbruk;
    QPushButton* sBtnKassertVare;
    QPushButton* sBtnTattInnIgjen;
    QPushButton* sBtnManualReference;
    QPushButton* btnCustomerOrders;
    QPushButton* BitBtn4;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;
    QPushButton* btnSendToTerminal;
    QAction* actiVaremottakSok;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, bool fullKeyboard,
                                   const QString& proposed) override;
    std::optional<QString> ChooseProduct() override;
    std::optional<Quantity> ChangeQuantity(Quantity current) override;
    int AskHowToClose() override;
    bool ConfirmDeviations() override;
    std::optional<PackingSlip> ChoosePackingSlip() override;
    std::optional<qint64> ChooseSavedReceipt() override;
    Quantity KeypadQuantity() const override;
    bool SetKeypadQuantity(Quantity quantity) override;
    void ShowStatus(const QString& text, int percent) override;
    void BeginHandheldExchange(const QString& headline) override;
    void EndHandheldExchange() override;

    QPushButton* addButton(const QString& caption, const char* name, const std::function<void()>& handler);
    void guarded(const std::function<void()>& handler);
    void refresh();
    void resetLineButtons();
    void kindClicked(QPushButton* button, GoodsReceipt::Kind kind);
    void applyConnectionState();
    void connectionChanged();
    void autoUpdateProducts();
    void moveLine(int step);

    VaremottakWindowServices services_;
    GoodsReceipt receipt_;
    std::unique_ptr<db::MemTableModel> model_;
    QStackedWidget* menus_ = nullptr;
    QPointer<TfrmHaandTerminalDlg> AfrmHaandTerminalDlg;
    bool connected_ = false;
};
