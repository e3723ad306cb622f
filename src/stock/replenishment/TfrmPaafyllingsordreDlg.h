#pragma once

#include "frame/Quantity.h"
#include "frame/ui/Generic.h"

#include <QLocale>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// An order line as the received-quantity dialog shows it.
struct TOrderLineItem
{
    int OrderLineId = 0;
    QString ProductItemId;
    QString ProductItemName;
    Quantity PickedQty;
    Quantity ReceivedQty;
};

// Confirms the total received quantity of an order line; "Bekreft" takes no negative quantity.
class TfrmPaafyllingsordreDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmPaafyllingsordreDlg(Prompter& prompter, QLocale locale, QWidget* parent = nullptr);

    bool Execute(const TOrderLineItem& OrderLineItem);
    Quantity ConfirmedReceivedQty() const;
    int OrderLineId() const { return fOrderLineId; }

    QLabel* lblVa_Id;
    QLabel* lblNavn;
    QLabel* lblLevert;
    QLabel* lblMottatt;
    QLineEdit* meConfirmedReceivedQty;
    TfraTastatur* fraTastatur;
    QPushButton* btnConfirm;
    QPushButton* btnCancel;

private:
    QLocale locale_;
    int fOrderLineId = 0;
};
