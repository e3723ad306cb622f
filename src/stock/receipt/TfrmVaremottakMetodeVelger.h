#pragma once

#include "frame/ui/ModalForms.h"

class QPushButton;

// How goods are received, asked when the back office's API answers: the goods receipt against the back
// office's database (1), through the API (2), or the replenishment orders (3); 0 for none.
class TfrmVaremottakMetodeVelger : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmVaremottakMetodeVelger(QWidget* parent = nullptr);

    int Execute();
    int ValgtMetode() const { return FValgtMetode; }

    QPushButton* btnVaremottak;
    QPushButton* btnVaremottakNy;
    QPushButton* btnVaremottakPaafyllingsordre;
    QPushButton* btnCancel;

private:
    void choose(int method);

    int FValgtMetode = 0;
};
