#pragma once

#include "frame/Clock.h"
#include "frame/Prompter.h"
#include "frame/ui/ModalForms.h"

#include <memory>

class AutoAnswerCountdown;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The program's own message and question window. A question may answer itself after ten minutes.
class TfrmConfirmDialog : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmConfirmDialog(QWidget* parent = nullptr);
    ~TfrmConfirmDialog() override;

    // A question with "Ja" and "Nei"; true when it closed with OK ("Ja", or the automatic answer OK).
    // AutoTimeoutResult mrNone waits for the user.
    bool Execute(const QString& ACaption, const QString& AMessage, TModalResult AutoTimeoutResult,
                 TMsgDlgType DlgType, bool AutoSize);
    // A message with one "OK" button; true when it was closed with it.
    bool ExecuteMsg(const QString& AMessage, TMsgDlgType DlgType);

    // True after Execute when the automatic answer closed the dialog.
    bool DidTimeOut() const { return fDidTimeOut; }

    // The clock and tick of the countdown for dialogs created from now on; tests move time with
    // these. A null clock is the system clock.
    static void setCountdownClock(const Clock* clock);
    static void setCountdownInterval(int milliseconds);

    static constexpr int DesignWidth = 414;
    static constexpr int DesignHeight = 216;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void countdownTick();
    void setPicture(TMsgDlgType type);
    int measuredWidth(const QString& text);
    void placeControls(int panelWidth);
    void placeButtonsSymmetrically();

    QFrame* pnlMsg;
    QLabel* imgDlgType;
    QLabel* lblMessage;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QLabel* lblAutoTimeoutMsg;
    QLabel* lblDummySizeLabel;
    QTimer* aTimer = nullptr;

    std::unique_ptr<AutoAnswerCountdown> countdown;
    bool fDidTimeOut = false;
};
