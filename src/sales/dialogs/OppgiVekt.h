#pragma once

#include "frame/Quantity.h"
#include "frame/ui/ModalForms.h"
#include "sales/dialogs/WeightEntry.h"

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// "Oppgi vekt": the weight from the scale, or typed by hand.
class TfrmOppgiVekt : public TModalForm
{
    Q_OBJECT

public:
    // scale: absent when the till has none.
    explicit TfrmOppgiVekt(WeighingScale* scale, QWidget* parent = nullptr, QLocale locale = QLocale());

    // The weight after OK, else -1.
    Quantity Execute(Quantity Qty);

    void setPrompter(Prompter* prompter);

    QLabel* imgScale;
    QLabel* lblInfo;
    QLabel* lblAntall;
    QLabel* lblVenter;
    QLineEdit* edVekt;
    TfraTastatur* fraTastatur1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void okClicked();
    void cancelClicked();
    void selectField();
    Prompter& prompter() const;

    WeighingScale* scale_;
    WeightEntry rules_;
    Quantity weight_;
    bool cancelled_ = false;
    Prompter* prompter_ = nullptr;
};
