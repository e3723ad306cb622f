#pragma once

#include "frame/Money.h"
#include "frame/ui/Generic.h"

#include <QLocale>

class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// "Registrere betaling/tilbakebetaling": the amount to pay on an order, or below 0 to pay back; proposes
// the balance.
class TfrmOrdreBetalingDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmOrdreBetalingDlg(const QLocale& locale = QLocale(), QWidget* parent = nullptr);

    // True on "OK".
    bool Execute(Money AOrderAmount, Money APaidAmount);
    Money GetAmount() const { return fAmount; }

    QLabel* lblOrdresum;
    QLabel* lblBetalt;
    QLabel* lblRest;
    QLineEdit* meBelop;
    QLabel* lblNySaldo;
    TfraTastatur* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void SetAmounts(Money orderAmount, Money paidAmount);
    void AmountChanged(const QString& text);

    QLocale locale_;
    Money fOrderAmount;
    Money fPaidAmount;
    Money fBalance;
    Money fAmount;
    Money fNewBalance;
};
