#pragma once

#include "frame/ui/Generic.h"
#include "timeclock/ManualTimeBounds.h"

class Clock;
class Prompter;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TfraTastatur;

// "Manuell registrering av tidspunkt": the time of a forgotten stamp, typed on the keypad for a picked date
// and kept between the bounds.
class TfrmTimeRegManuellTid : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmTimeRegManuellTid(const Clock& clock, Prompter& prompter, QWidget* parent = nullptr);

    // The typed time, null when cancelled.
    QDateTime Execute(const TimeClockState& state, const QDateTime& automaticTime, const QString& Prompt,
                      bool AIsCheckingIn);

    const QDateTime& MinTime() const { return bounds_.MinTime; }
    const QDateTime& MaxTime() const { return bounds_.MaxTime; }
    bool IsCheckingIn() const { return isCheckingIn_; }

private:
    void OKBtnClick();
    QString boundText(const QDateTime& bound) const;

    const Clock& clock_;
    Prompter& prompter_;
    ManualTimeBounds bounds_;
    QDateTime automaticTime_;
    bool isCheckingIn_ = false;
    QDateTime chosen_;

    QLabel* lblPrompt;
    QLabel* lblMerknad;
    QLabel* lblGrenser;
    QLabel* lblVent;
    QDateEdit* dtpDato;
    QLineEdit* edTid;
    TfraTastatur* fraTastatur;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
