#pragma once

#include "frame/ui/ModalForms.h"
#include "returns/complaints/ComplaintDialogs.h"

#include <functional>
#include <QList>

class IniAccess;
class Prompter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ReasonSource;
class TfraTastatur;

// "Reklamasjon valg": the reason of one complaint line, what happens to its goods and their order number.
class TfrmReklamasjonAarsak : public TModalForm
{
    Q_OBJECT

public:
    enum class TModus
    {
        moReklamasjon,
        moKasteVare,
        moReparereVare
    };

    // shopName: the settings row's IN_NAVN.
    TfrmReklamasjonAarsak(ReasonSource& reasons, const IniAccess& ini, Prompter& prompter,
                          const QString& shopName, QWidget* parent = nullptr);

    // Builds the reason buttons, checks the default's, and shows the dialog; true on OK.
    bool Execute(qint64 DefaultGr_Id);
    // Runs the dialog on the choice and writes the answers back; typeClicked follows each click.
    bool ExecuteFor(ComplaintReasonChoice& choice, const std::function<void(ComplaintLineType)>& typeClicked);

    void SetModus(TModus modus);
    qint64 Selected_Gr_Id() const { return selected_; }
    void SetSelected_Gr_Id(qint64 Gr_Id);
    ComplaintLineType CheckedType() const;
    void CheckType(ComplaintLineType type);

    // Fired when a reason or a mode is clicked.
    std::function<void(TfrmReklamasjonAarsak&)> OnDetailsChange;

    QGroupBox* gbReklamasjon;
    QGroupBox* gbModus;
    QList<QRadioButton*> reasonButtons;
    QRadioButton* rbKastes;
    QRadioButton* rbRabatteres;
    QRadioButton* rbRepareres;
    QLabel* lblRepareresNote;
    QLabel* lblRepairOnly;
    QLabel* lblVaskelapp;
    QLabel* pnlVare;
    QLineEdit* meBestNr;
    TfraTastatur* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void buildReasonButtons();
    void okClicked();
    void detailsChanged();

    ReasonSource& reasons_;
    const IniAccess& ini_;
    Prompter& prompter_;
    qint64 selected_ = -1;
};
