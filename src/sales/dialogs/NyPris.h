#pragma once

#include "frame/ui/ModalForms.h"
#include "sales/dialogs/NewPriceEntry.h"

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReasonSource;
class TfraTastatur;

// "Ny pris": a new price for a line, or a price asked for with a message of the caller's.
class TfrmNyPris : public TModalForm
{
    Q_OBJECT

public:
    // reasons: where the reason is chosen when "General"/"RequireReasonOnNewPrice" is set.
    TfrmNyPris(bool RequireReasonOnNewPrice, ReasonSource* reasons, QWidget* parent = nullptr,
               QLocale locale = QLocale());

    // Each true on OK; then NewPrice, PriceRemoved and SelectedGr_Id.
    bool Execute(Money OldPrice);
    bool Execute(const QString& Msg);
    // Offers "Vis/bruk eks. mva." at the line's VAT rate.
    bool Execute(Percent AVatRate, Money AOldPrice);

    // The typed price (with VAT added while the box is ticked); 0 when it cannot be read.
    Money NewPrice() const;
    bool PriceRemoved = false;
    int SelectedGr_Id = -1;

    void setPrompter(Prompter* prompter);
    // "Fjern pris" is for the callers that may remove a price.
    void ShowRemovePrice(bool shown);

    QLabel* lblPris;
    QLineEdit* edPris;
    QCheckBox* cbShowExclVat;
    TfraTastatur* fraTastatur1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnFjernPris;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool run();
    void fillPrice();
    void okClicked();
    Prompter& prompter() const;

    bool requireReason_;
    ReasonSource* reasons_;
    NewPriceEntry rules_;
    Prompter* prompter_ = nullptr;
};
