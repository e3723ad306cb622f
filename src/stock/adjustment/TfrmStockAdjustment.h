#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/ui/Generic.h"
#include "stock/adjustment/StockAdjustment.h"
#include "stock/adjustment/StockAdjustmentDialogs.h"

#include <functional>
#include <memory>
#include <optional>
#include <QPointer>

class ApiGoodsReceiptGridModel;
class QLabel;
class TfrmHaandTerminalDlg;
class QLineEdit;
class QPushButton;
class QTableView;
class TfraTastatur;
class IHandheldLink;
namespace db {
class MemTableModel;
}

// What a stock-adjustment window opens of the windows around it.
struct StockAdjustmentWindowServices
{
    StockAdjustmentServices adjustment;
    // The login window; the employee's number and name.
    std::function<std::optional<QPair<QString, QString>>(int level, const QString& suggested,
                                                         QWidget* parent)>
        login;
    // The shop's product search with "VELG"; the chosen product number.
    std::function<std::optional<QString>(QWidget* parent)> chooseProduct;
    // The quantity dialog, sign change and zero allowed.
    std::function<std::optional<Quantity>(Quantity current, QWidget* parent)> changeQuantity;
    // The back office's department search, for a transfer.
    std::function<std::optional<StockAdjustmentDialogs::Department>(QWidget* parent)> chooseDepartment = {};
    // The handheld link window; none: the handheld buttons stay as designed and "Ikke tilkoblet" shows.
    IHandheldLink* handheldLink = nullptr;
};

// The window the three stock adjustments share: the lines grid, the keypad and search field, and the button
// column of its kind. Modeless, one of each kind at a time; frees itself when closed.
class TfrmStockAdjustment : public TfrmGeneric, public IEmployeeWindow, protected StockAdjustmentDialogs
{
    Q_OBJECT

public:
    TfrmStockAdjustment(const StockAdjustmentKind& kind, StockAdjustmentWindowServices services,
                        QWidget* parent = nullptr);
    ~TfrmStockAdjustment() override;

    void Execute(const QString& An_Id) override;
    QObject& Lifetime() override { return *this; }

    StockAdjustment& Document() { return document_; }

    QLineEdit* edVa_Id;
    QTableView* dbgOrdrelinje;
    TfraTastatur* fraTastatur;
    QLabel* lblHelp;
    QLabel* lblMerknad = nullptr;
    QLabel* lblAvdeling = nullptr;
    QPushButton* btnAccept;
    QPushButton* btnDelete;
    QPushButton* bbtnClose;
    QPushButton* btnSearch;
    QPushButton* btnAvdeling = nullptr;
    QPushButton* bbtnEditQty;
    QPushButton* btnEditLine;
    QPushButton* btnMerknad = nullptr;
    QPushButton* btnReadTerminal;
    QPushButton* btnUpdateTerminal;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;
    QLabel* pnlConnection;

protected:
    void closeEvent(QCloseEvent* event) override;

    std::optional<QPair<QString, QString>> Login(int minimumLevel, const QString& suggestedAn_Id) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt) override;
    std::optional<QString> AskRemark(const QString& caption, const QString& current) override;
    std::optional<QString> ChooseProduct() override;
    std::optional<Quantity> ChangeQuantity(Quantity current) override;
    std::optional<Department> ChooseDepartment() override;
    void ShowBookingResult(const db::Rows& result) override;
    int AskHowToClose(int lineCount) override;
    void BeginHandheldExchange(const QString& headline) override;
    void EndHandheldExchange() override;
    void ShowStatus(const QString& text, int percent) override;
    Quantity KeypadQuantity() const override;
    bool SetKeypadQuantity(Quantity quantity) override;

private:
    QPushButton* addButton(const QString& caption, const char* name, const std::function<void()>& handler);
    void guarded(const std::function<void()>& handler);
    void refresh();
    void moveLine(int step);
    void applyConnection();
    void sendProductsWhenDue();

    StockAdjustmentWindowServices services_;
    StockAdjustment document_;
    std::unique_ptr<db::MemTableModel> model_;
    // Lines without product number first and red while they exist.
    ApiGoodsReceiptGridModel* grid_;
    bool settingCurrent_ = false;
    bool loaded_ = false;
    bool fConnected = false;
    QPointer<TfrmHaandTerminalDlg> AfrmHaandTerminalDlg;
};
