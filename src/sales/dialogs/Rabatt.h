#pragma once

#include "frame/ui/Generic.h"
#include "sales/dialogs/DiscountEntry.h"

#include <optional>

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReasonSource;
class TfraTastatur;

namespace db {
class MemTable;
}

// The customer-group chooser of the customers' screens.
class CustomerGroupChooser
{
public:
    virtual ~CustomerGroupChooser() = default;
    // The chosen group (below 0: no group); none when cancelled.
    virtual std::optional<int> Execute(qint64 Ku_Id, qint64 Kg_Id) = 0;
};

// "Rabatt": a discount for one line, for all lines or for a receipt amount, within the dialog's limits and
// the clerk's maximum; or a customer group instead.
class TfrmRabatt : public TfrmGeneric
{
    Q_OBJECT

public:
    // reasons: where a required reason is chosen from; chooser and CurrentFrmOrdre (the receipt head) may
    // be absent, which hides "Kundegrp".
    TfrmRabatt(DiscountDialogSettings settings, ReasonSource* reasons, QWidget* parent = nullptr);

    // A line discount: the amounts before discount incl. and excl. VAT, the line's discount and the clerk's
    // maximum. True on OK; then read SelectedDiscount, fApplyOnAllItems, CustomerGroupMode, SelectedGr_Id.
    bool Execute(Money Amount, Percent DefaultDiscount, Money AmountExclVat, Percent An_Maks_Rabatt);
    // An amount off a receipt amount. True on OK; then read SelectedAmount.
    bool ExecuteWithAmount(Money Amount);

    Percent SelectedDiscount() const;
    Money SelectedAmount() const;
    bool fApplyOnAllItems() const { return entry_.fApplyOnAllItems; }
    bool CustomerGroupMode = false;
    int SelectedGr_Id = -1;
    int SelectedKg_Id = -1;

    db::MemTable* CurrentFrmOrdre = nullptr;
    CustomerGroupChooser* customerGroups = nullptr;
    void setPrompter(Prompter* prompter);

    QLineEdit* meRabatt;
    QLineEdit* edBeforeDiscount;
    QLineEdit* edAfterDiscount;
    QLabel* lblMsg;
    QLabel* lblBeforeDiscount;
    QLabel* lblAfterDiscount;
    QCheckBox* cbAllOrderLines;
    QCheckBox* cbShowExclVat;
    QPushButton* btnPercent;
    QPushButton* btnAmount;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnKundegrp;
    TfraTastatur* fraTastatur1;

private:
    void open();
    void setAmountMode(bool amountMode);
    void modeButtonClicked();
    void showAmounts();
    bool validate();
    void recompute();
    void okClicked();
    void customerGroupClicked();
    Prompter& prompter() const;

    DiscountDialogSettings settings_;
    ReasonSource* reasons_;
    DiscountEntry entry_;
    Prompter* prompter_ = nullptr;
};
