#pragma once

#include "backoffice/client/ProductOrderClient.h"
#include "frame/ui/Generic.h"

class Prompter;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TfraTastaturFull;

// "Ordre": the order's internal information, edited on the full keyboard and saved in the back office.
class TfrmLumoraOrdreDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmLumoraOrdreDlg(const TapiProductOrderClient& client, Prompter& prompter, QWidget* parent = nullptr);

    // Reads the order, raising when it cannot, and shows the editor; true after a save.
    bool Execute(int Or_Id);

    QGroupBox* gbOrdre;
    QPlainTextEdit* meInterninfo;
    QPushButton* btnLagre;
    QPushButton* CancelBtn;
    TfraTastaturFull* fraTastaturFull;

private:
    void ReadOrder();
    void UpdateSaveButton();
    void Save();

    const TapiProductOrderClient& client_;
    Prompter& prompter_;
    int fOr_Id = 0;
    IapiProductOrderDto fApiOrder;
};
