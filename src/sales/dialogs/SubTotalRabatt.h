#pragma once

#include "frame/ui/Generic.h"
#include "sales/dialogs/SubTotalDiscount.h"
#include "sales/DiscountRules.h"

class Prompter;
class QLabel;
class QLineEdit;
class QTabWidget;
class TfraTastatur;

// "Total rabatt": a new subtotal (the lines since the last subtotal) or a new total, as a percentage.
class TfrmSubTotalRabatt : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmSubTotalRabatt(QWidget* parent = nullptr);

    // True on OK; then SubTotalSelected and SelectedDiscount.
    bool Execute(Money ASubTotalBeforeDiscount, Money ASubTotalAfterDiscount, Money ATotal);
    bool SubTotalSelected() const;
    // The active page's percentage, 0 when it cannot be read.
    Percent SelectedDiscount() const;

    void setPrompter(Prompter* prompter);

    QTabWidget* pcPages;
    QLabel* lblSubTotal;
    QLineEdit* edSubTotalBefore;
    QLineEdit* edSubTotalAfter;
    QLineEdit* edSubTotalPercent;
    QLineEdit* edTotalBefore;
    QLineEdit* edTotalAfter;
    QLineEdit* edTotalPercent;
    TfraTastatur* fraTastatur1;

private:
    QWidget* page(const QString& name, QLineEdit*& before, QLineEdit*& after, QLineEdit*& percent);
    void bindKeypad();
    void afterChanged(bool subTotal);
    void okClicked();
    QLineEdit* activeAfter() const;
    Prompter& prompter() const;

    SubTotalDiscount rules_;
    Money subTotalBefore_;
    Money total_;
    Prompter* prompter_ = nullptr;
};

// The dialog as the sales screen's subtotal action asks it.
class SubTotalDiscountDialog final : public ISubTotalDialog
{
public:
    explicit SubTotalDiscountDialog(QWidget* parent = nullptr)
        : parent_(parent)
    {}
    std::optional<SubTotalChoice> Execute(Money total, Money subTotalAfter, Money subTotalBefore) override;

private:
    QWidget* parent_;
};
