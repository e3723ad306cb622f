#pragma once

#include "frame/Quantity.h"
#include "frame/ui/ModalForms.h"

#include <QLocale>

class Prompter;
class QLineEdit;
class QPushButton;
class TSerialScanner;
class TfraTastatur;

// "Endre antall": a new quantity for a line. The scanner's codes are held back while it is open, so a
// scan cannot end up in the quantity.
class TfrmEndreAntall : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmEndreAntall(TSerialScanner* scanner = nullptr, QWidget* parent = nullptr,
                             QLocale locale = QLocale());

    // True on OK, with the checked quantity in NewQty.
    bool Execute(Quantity AOldQty);

    bool SignChangeAllowed = true;
    bool ZeroAllowed = false;
    Quantity NewQty;
    void setPrompter(Prompter* prompter);

    QLineEdit* edAntall;
    TfraTastatur* fraTastatur1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnHjelp;

private:
    void okClicked();
    void selectField();
    Prompter& prompter() const;

    TSerialScanner* scanner_;
    QLocale locale_;
    Quantity oldQty_;
    Prompter* prompter_ = nullptr;
};
