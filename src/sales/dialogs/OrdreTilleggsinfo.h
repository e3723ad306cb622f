#pragma once

#include "frame/ui/ModalForms.h"
#include "sales/PaymentChecks.h"

class Prompter;
class QLineEdit;
class QPushButton;
class TfraTastaturFull;

namespace db {
class MemTable;
}

// "Tilleggsinformasjon på ordre": postcode, phone and e-mail of the sale's customer.
class TfrmOrdreTilleggsinfo : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmOrdreTilleggsinfo(QWidget* parent = nullptr);

    // Filled with the receipt's values (ofReceipt); true on OK, then Info().
    bool Execute(const AdditionalOrderInfo& current);
    // The receipt head's Or_Postnr, Or_Telefon and Or_Epost.
    static AdditionalOrderInfo ofReceipt(const db::MemTable& memOrdre);
    AdditionalOrderInfo Info() const;

    // A blank e-mail address passes; any other must look like one.
    static bool EmailAccepted(const QString& Epost);

    void setPrompter(Prompter* prompter) { prompter_ = prompter; }

    QLineEdit* edPostnr;
    QLineEdit* edTelefon;
    QLineEdit* edEpost;
    TfraTastaturFull* fraTastaturFull1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void okClicked();

    Prompter* prompter_ = nullptr;
};
