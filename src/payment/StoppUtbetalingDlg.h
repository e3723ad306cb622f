#pragma once

#include "frame/ui/Generic.h"
#include "payment/StopPayout.h"

#include <QLocale>

class Prompter;
class QLineEdit;
class QPushButton;

// "Stopp utbetaling": finds a payout not yet settled by its receipt and stops it with a reversal sale.
class TfrmStoppUtbetalingDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmStoppUtbetalingDlg(StopPayout& rules, Prompter& prompter, QLocale locale = QLocale(),
                           QWidget* parent = nullptr);

    // The login first; a refused login ends silently. True when a payout was stopped.
    bool Execute(const QString& Default_An_Id);

private:
    void btnFinnBongClick();
    void stop(bool andNewSale);
    void refresh();

    StopPayout& rules_;
    Prompter& prompter_;
    QLocale locale_;
    QLineEdit* meKvitteringsnr;
    QLineEdit* edNavn;
    QLineEdit* edKonto;
    QLineEdit* edBelop;
    QPushButton* btnFinnBong;
    QPushButton* btnStopp;
    QPushButton* btnStoppOgNyBong;
    QPushButton* btnAvbryt;
};
