#pragma once

#include <QString>

// The look of a message or question window.
enum class TMsgDlgType
{
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

// The answer of a modal window; a question with a time-out result other than mrNone answers itself.
enum TModalResult
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// Every message and question a rule puts to the user goes through this, so rules run without a screen.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A message with one OK button; returns the window's result.
    virtual bool showMessage(const QString& text, TMsgDlgType type = TMsgDlgType::mtConfirmation) = 0;

    // A yes/no question; true for yes. timedOut tells whether the window answered itself.
    virtual bool confirm(const QString& caption, const QString& text, TModalResult timeoutResult = mrNone,
                         TMsgDlgType type = TMsgDlgType::mtConfirmation, bool* timedOut = nullptr) = 0;
};
