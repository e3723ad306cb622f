#pragma once

#include "frame/Quantity.h"
#include "frame/ui/Generic.h"

#include <QLocale>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// Corrects the confirmed quantity of a product in a parcel, for a picking error: warns when it is far
// from the picked quantity, and takes no number beyond a million either way.
class TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmPaafyllingsOrdreKolliMottakEndreAntallDlg(Prompter& prompter, QLocale locale,
                                                  QWidget* parent = nullptr);

    bool Execute(const QString& AParcelId, const QString& AProductItemId, const QString& AProductItemName,
                 Quantity APickedQty, Quantity AConfirmedQty);
    Quantity ConfirmedQty() const;
    void SetConfirmedQty(Quantity quantity);

    QLabel* lblParcelId;
    QLabel* lblProductItemId;
    QLabel* lblProductItemName;
    QLabel* lblPickedQty;
    QLineEdit* meConfirmedQty;
    TfraTastatur* fraTastatur;
    QLabel* lblQtyWarning;
    QPushButton* btnComplete;
    QPushButton* btnCancel;

private:
    void confirmedChanged();
    void complete();

    Prompter& prompter_;
    QLocale locale_;
    Quantity fPickedQty;
};
