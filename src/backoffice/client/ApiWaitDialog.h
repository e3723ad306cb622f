#pragma once

#include "backoffice/client/ApiWaitDialogRules.h"

#include <optional>

#include <QDialog>

class Prompter;
class QEventLoop;
class QLabel;
class QPushButton;
class QTimer;

// The modal window behind a dialog wait: for its first three seconds nothing of it can be seen while the
// other windows take no input, then "Venter på svar fra Lumora" with one button that gives up the wait.
// The waiting code ends it with OK or Abort; the button ends it with Cancel.
class TfrmApiWaitDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmApiWaitDialog(QWidget* parent = nullptr);

    // The question window the cancel confirmation goes through; the main window sets it once.
    static void SetPrompter(Prompter* prompter);

    bool MustConfirmCancel() const { return rules_.MustConfirmCancel(); }
    void SetMustConfirmCancel(bool mustConfirm) { rules_.SetMustConfirmCancel(mustConfirm); }
    QString ConfirmMessage() const { return rules_.ConfirmMessage(); }
    void SetConfirmMessage(const QString& message) { rules_.SetConfirmMessage(message); }

    // Runs the wait modally and returns how it ended: mrOk, mrAbort or mrCancel.
    int Execute();
    // Ends the wait with this result; given before Execute, Execute returns it at once.
    void CloseWith(int modalResult);
    // Whether the window became visible, its delay having passed.
    bool HasBeenVisible() const { return visibleToUser_; }

    void done(int result) override;
    // Escape gives up nothing: only the button does.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void timVisibilityDelayTimer();
    void OKBtnClick();
    void centreOnMainWindow();

    ApiWaitDialogRules rules_;
    QLabel* Label1;
    QPushButton* OKBtn;
    QTimer* timVisibilityDelay;
    QEventLoop* unseenWait_ = nullptr;
    std::optional<int> earlyResult_;
    bool visibleToUser_ = false;
    bool closingByCode_ = false;
};
