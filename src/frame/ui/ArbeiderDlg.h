#pragma once

#include "frame/ui/Generic.h"

class Prompter;
class QGroupBox;
class QLabel;
class QPushButton;

// A window that says the till is working, shown while a long step runs; the step looks at
// Cancelled() to learn that the user gave up.
class TfrmArbeiderDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmArbeiderDlg(QWidget* parent = nullptr, Prompter* prompter = nullptr);

    void SetMessage(const QString& message);
    QString Message() const;

    // Asks "Vil du virkelig avbryte?" before a cancel is taken.
    bool ConfirmBeforeCancel() const { return fConfirmBeforeCancel; }
    void SetConfirmBeforeCancel(bool confirm) { fConfirmBeforeCancel = confirm; }
    bool Cancelled() const { return fCancelled; }

    QLabel* lblMessage;
    QGroupBox* gbCloseBtn;

private:
    void CancelBtnClick();

    QPushButton* CancelBtn;
    Prompter* prompter_;
    bool fConfirmBeforeCancel = false;
    bool fCancelled = false;
};
