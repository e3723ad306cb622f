#pragma once

#include "frame/Percent.h"
#include "frame/ui/ModalForms.h"

#include <QVector>

struct DataSetField;
class QLabel;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}

class TVATItem
{
public:
    Percent VatRate;
};

// Picks the VAT rate of a receipt line (or of all lines) from the shop's VAT codes; the price keeps
// its net amount.
class TfrmVelgMvaSats : public TModalForm
{
    Q_OBJECT

public:
    TfrmVelgMvaSats(db::Connection& connection, QWidget* parent = nullptr);

    // The VAT field (Ol_Mvasats) of a receipt-line data set; true when a rate was chosen and applied.
    bool Execute(const DataSetField* VatField);

    Percent Current_VatRate;
    // -1 until a rate is chosen.
    Percent Selected_VatRate = Percent::fromWhole(-1);
    QVector<TVATItem> VatCollection;

    QPushButton* sBtnGjelderAlle;

private:
    void loadRates();
    void rateButtonClick(int index);

    db::Connection& connection_;
    QLabel* lblVatInfo;
    QWidget* pnlButtons;
    QPushButton* CancelBtn;
};
