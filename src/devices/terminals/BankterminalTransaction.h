#pragma once

#include "frame/Functions.h"

#include <QDialog>
#include <QString>

class Prompter;
class QLabel;
class QPushButton;

// The small modal window a terminal driver shows while the terminal works. The driver writes the
// terminal's texts into it and ends the wait with OK or Cancel; its cancel button asks the terminal of
// the window's family, through the driver that owns it, to stop.
class TfrmBankterminalTransaction : public QDialog
{
    Q_OBJECT
public:
    TfrmBankterminalTransaction(QObject* owner, Prompter& prompter);

    TBankTerminalType BankTerminalType() const { return fBankTerminalType; }
    void SetBankTerminalType(TBankTerminalType type);
    bool Cancelled() const { return fCancelled; }
    void SetCancelled(bool cancelled);
    bool EnableCancel() const { return fEnableCancel; }
    void SetEnableCancel(bool enable);
    bool EnableManualCardData() const;
    void SetEnableManualCardData(bool enable);
    // The name of the family's logo picture; empty for none.
    QString LogoName() const { return logoName_; }

    // Ends the wait with mrOk or mrCancel.
    void closeWith(int modalResult) { done(modalResult); }
    void done(int result) override;
    void reject() override;

    QString StartupMessage;
    QLabel* imgBankTerminalLogo;
    QLabel* lblInfo2;
    QPushButton* CancelBtn;
    QLabel* lblInfo;
    QLabel* lblTryAbort;
    QPushButton* btnManualCardData;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CancelBtnClick();
    void btnManualCardDataClick();
    void cancelTerminal();
    void runShowingErrors(const std::function<void()>& action);

    QObject* owner_;
    Prompter& prompter_;
    TBankTerminalType fBankTerminalType = bttBopos;
    bool fCancelled = false;
    bool fEnableCancel = true;
    QString logoName_;
};
