#pragma once

#include "frame/salesentry/CustomerOrderChooser.h"
#include "frame/ui/Generic.h"

class QPushButton;

// "Kundebestillinger": start a new customer order in a sale of its own, or list the existing ones.
class TfrmKundebestillingDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmKundebestillingDlg(QWidget* parent = nullptr);

    // Shown modally; soptNone for "Avbryt" or a closed window.
    TSelectedCustomerOrderOption Execute();

    QPushButton* btnNy;
    QPushButton* btnVis;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

private:
    void choose(TSelectedCustomerOrderOption option);

    TSelectedCustomerOrderOption fSelectedOption = TSelectedCustomerOrderOption::soptNone;
};
