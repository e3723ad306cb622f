#pragma once

#include "backoffice/model/ReplenishmentMessages.h"

#include <QDialog>
#include <QLocale>

class Prompter;
class QLabel;
class QPushButton;
class QTableWidget;
class TapiWrapper;

// Completes the receipt of a whole order whose lines are counted, showing packed against received quantity
// per line; with discrepancies it goes as a correction order.
class TfrmPaafyllingsordreMottattDlg : public QDialog
{
    Q_OBJECT

public:
    TfrmPaafyllingsordreMottattDlg(const TapiWrapper& api, Prompter& prompter, QLocale locale,
                                   QWidget* parent = nullptr);

    bool Execute(int AOrderId,
                 const IapiReplenishmentDiscrepanciesResponse& AReplenishmentDiscrepanciesResponse);

    QTableWidget* grdOrdrelinje;
    QLabel* lblUserInfo;
    QPushButton* btnComplete;
    QPushButton* btnCancel;

private:
    void fill();

    const TapiWrapper& api_;
    QLocale locale_;
    int fOrderId = 0;
    IapiReplenishmentDiscrepanciesResponse fReplenishmentDiscrepanciesResponse;
    bool fHasDiscrepancy = false;
};
