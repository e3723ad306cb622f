#pragma once

#include "frame/ui/Generic.h"
#include "returns/CustomerOrderLookup.h"
#include "returns/ReturnDialogServices.h"

#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TfraTastatur;

// "Retur av kundebestilling": a customer order found by its number, with its related orders, and the
// returned items counted by scanning them, no more of each line than was delivered and not credited before.
class TfrmKundebestillingRetur final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmKundebestillingRetur(ReturnDialogServices services, QWidget* parent = nullptr);

    // Shown modally; the counted lines when closed through "Fullfør retur".
    std::optional<ProductOrderReturn> Execute();
    int Origin_Or_Id() const { return origin_; }
    const CustomerOrderReturnLines& Lines() const { return order_ ? order_->lines : noLines_; }
    bool KeyboardVisible() const;
    void SetKeyboardVisible(bool visible);

    QLabel* lblScan;
    QLineEdit* meScan;
    QPushButton* btnFinn;
    QLabel* lblOrdre;
    QLabel* lblMultipleOrders;
    QTreeWidget* grdLines;
    QLabel* lblSums;
    QFrame* gbStatus;
    QCheckBox* cbVisTastatur;
    QFrame* gbLegend;
    TfraTastatur* keypad;
    QPushButton* btnSettAntall0;
    QPushButton* btnFullfor;
    QPushButton* btnAvbryt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void findOrder();
    void chooseAnotherOrder();
    void scan();
    void complete();
    void cancel();
    void setCountZero();
    // The clerk agrees to drop what was counted; true when nothing was.
    bool dropCounted(const QString& question);
    void showState();
    void showLines();
    QString productOf(const QString& code) const;

    ReturnDialogServices s_;
    bool ignoreEan13Decoding_;
    std::optional<LoadedCustomerOrder> order_;
    CustomerOrderReturnLines noLines_;
    int origin_ = -1;
};
