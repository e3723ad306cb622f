#pragma once

#include <QDialog>

class Prompter;
class QGroupBox;
class QLabel;
class QPushButton;
class TapiWrapper;

// Marks a whole order as received when the shop does not count it line by line.
class TfrmPaafyllingsordreMottattUtenAntallDlg : public QDialog
{
    Q_OBJECT

public:
    TfrmPaafyllingsordreMottattUtenAntallDlg(const TapiWrapper& api, Prompter& prompter,
                                             QWidget* parent = nullptr);

    bool Execute(int AOrderId, bool AHasParcelsNotReceived, int SkuCount);

    QLabel* lblReceiveOrder;
    QGroupBox* grpKolli;
    QPushButton* btnComplete;
    QPushButton* btnCancel;

private:
    const TapiWrapper& api_;
    int fOrderId = 0;
};
