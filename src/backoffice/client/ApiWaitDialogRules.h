#pragma once

#include <QString>

class Prompter;

// What the wait dialog decides apart from its window: whether pressing "Avbryt" ends the wait, after the
// question "Avbryte" when the caller asked for one.
class ApiWaitDialogRules
{
public:
    // The window stays unseen this long, so that a quick answer shows nothing.
    static constexpr int VisibilityDelayMs = 3000;

    // Without a prompter no question can be asked, and "Avbryt" ends the wait at once.
    explicit ApiWaitDialogRules(Prompter* prompter);

    bool MustConfirmCancel() const { return fMustConfirmCancel; }
    void SetMustConfirmCancel(bool mustConfirm) { fMustConfirmCancel = mustConfirm; }
    const QString& ConfirmMessage() const { return fConfirmMessage; }
    void SetConfirmMessage(const QString& message) { fConfirmMessage = message; }

    // "Avbryt" was pressed: true when the wait ends.
    bool ConfirmCancel();

private:
    Prompter* prompter_;
    bool fMustConfirmCancel = false;
    QString fConfirmMessage;
};
