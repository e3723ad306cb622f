#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/ui/Generic.h"
#include "returns/CustomerOrderReturnLines.h"
#include "returns/ReturnDialogServices.h"
#include "returns/WebOrderReturnCompletion.h"
#include "returns/WebOrderReturnSlip.h"

#include <functional>
#include <memory>

class PrintJob;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfraTastatur;
class TLogger;

// What the web-order return reaches beyond the return dialogs' services.
struct WebOrderReturnParts
{
    ReturnDialogServices services;
    TLogger& logger;
    // The login of at least the level, the number suggested; the employee logged in, false when refused.
    std::function<bool(int level, const QString& defaultId, QString& An_Id, QString& An_Navn)> login;
    // The back office's reasons for returned goods; 0 or less when none was chosen.
    std::function<int(QWidget* parent)> chooseReason;
    std::function<void(const PrintJob& job)> play;
    ReturnSlipShop shop;
    QString IN_AVDNR;
    // The template folder's "PackingList.txt".
    QString packingListTemplate;
    std::function<QDateTime()> now;
    // The back office's settings for the shop: its defective-products customer.
    std::function<int()> defectProductsCustomerId;
};

// "Retur av internett-ordrer": a web order brought back to the shop, registered in the back office as a
// return order with a credit reference, the defective items sent on as an order of their own, and two
// return slips printed, the customer's to sign. No sale is made.
class TfrmInternettRetur final : public TfrmGeneric, public IEmployeeWindow
{
    Q_OBJECT

public:
    explicit TfrmInternettRetur(WebOrderReturnParts parts, QWidget* parent = nullptr);

    QObject& Lifetime() override { return *this; }
    // Asks for the login; shows the window when it succeeds, closes it when not.
    void Execute(const QString& An_Id) override;
    // The serial scanner's code goes to the scan field.
    Q_INVOKABLE void SetReadyForScan();
    int Origin_Or_Id() const { return order_ ? order_->Id : -1; }
    const CustomerOrderReturnLines& Lines() const { return lines_; }
    // The keypad, with "Vis tastatur" ticked to match.
    bool KeyboardVisible() const;
    void SetKeyboardVisible(bool visible);

    QLabel* lblScan;
    QLineEdit* meScan;
    QPushButton* btnFinn;
    QLabel* lblOrdre;
    QTreeWidget* grdLines;
    QLabel* lblSums;
    QFrame* gbStatus;
    QCheckBox* cbVisTastatur;
    TfraTastatur* keypad;
    QPushButton* btnSettAntall0;
    QPushButton* btnFullfor;
    QPushButton* btnTilbake;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findOrder();
    IapiProductOrderDto queryOrder(int number, bool byInternalInfo) const;
    void load();
    void chooseAnotherOrder();
    void scan();
    void complete();
    void back();
    bool dropCounted(const QString& question);
    QString productOf(const QString& code) const;
    void showState();
    void showLines();
    void defectTicked(QTreeWidgetItem* item, int column);

    WebOrderReturnParts p_;
    QString An_Id_;
    QString An_Navn_;
    IapiProductOrderDto order_;
    bool loaded_ = false;
    CustomerOrderReturnLines lines_;
    QString Ku_Navn_;
    std::unique_ptr<WebOrderReturnCompletion> completion_;
    bool filling_ = false;
};
