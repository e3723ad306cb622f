#pragma once

#include "frame/ui/Generic.h"
#include "payment/StdTenderChoice.h"

#include <QList>

class Ordre;
class Prompter;
class QLabel;
class QPushButton;
class QWidget;

// "Oppgi standard betalinsmetode for valgt kunde/kort": the purse card's standard tender.
class TfrmStdBetalingForm : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmStdBetalingForm(StdTenderChoice& choice, Prompter& prompter, QWidget* parent = nullptr);

    // True when a tender was chosen or the standard removed; SelectedBf_Id() then holds it, or -1.
    bool Execute(Ordre& AfrmOrdre);
    qint64 SelectedBf_Id() const { return choice_.SelectedBf_Id; }

    // The standard button height and vertical space of the main window.
    int StdButtonHeight = 50;
    int StdButtonVertSpace = 6;

private:
    void buildButtons(qint64 currentStandard);
    void choose(qint64 Bf_Id);

    StdTenderChoice& choice_;
    Prompter& prompter_;
    QString cardNumber_;
    QLabel* lblKort;
    QWidget* pnlButtons;
    QPushButton* btnCancel;
    QPushButton* btnRemove;
};
