#pragma once

#include "frame/ui/ModalForms.h"
#include "sales/ProductCatalogue.h"

#include <QList>

class QPushButton;
class QTableWidget;

// "Flere treff. Velg en av varene nedenfor": the clerk picks one of the products a number found.
class TfrmFlereVareSammeNr : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmFlereVareSammeNr(QWidget* parent = nullptr);

    // True on OK; the chosen row is then ChosenRow.
    bool Execute(const QList<ProductRecord>& ADataset);
    int ChosenRow() const;

    QTableWidget* grdVarer;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
