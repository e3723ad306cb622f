#pragma once

#include "frame/ui/Generic.h"

class QPushButton;

// "Avbryt bong": why a receipt with payments cannot be cancelled, and the way out of it.
class TfrmAvbrytBongDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmAvbrytBongDlg(QWidget* parent = nullptr);

    // True when every line is to be deleted.
    bool Execute();

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHjelp;
};
