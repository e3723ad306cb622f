#pragma once

#include "customers/DiscountCardBonus.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Rabattkort bonus": the purchase, the bonus offered against it and what is left to pay; OK uses the bonus.
class TfrmRabattkortBrukBonus final : public QDialog, public IDiscountCardBonusView
{
    Q_OBJECT

public:
    explicit TfrmRabattkortBrukBonus(QWidget* parent = nullptr);

    bool ShowModal(const DiscountCardBonusOffer& offer) override;

private:
    QLineEdit* edSumBong;
    QLineEdit* edBonus;
    QLineEdit* edAaBetale;
    QLabel* lblMsg;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
