/*
 * Carries out the Prompter interface by passing messages and questions on to the dialog functions
 * and returning their answers.
 */
#include "frame/ui/WidgetPrompter.h"

#include "frame/ui/DialogFunctions.h"

bool WidgetPrompter::showMessage(const QString& text, TMsgDlgType type)
{
    return Functions::ShowMessageDialog(text, type);
}

bool WidgetPrompter::confirm(const QString& caption, const QString& text, TModalResult timeoutResult,
                             TMsgDlgType type, bool* timedOut)
{
    // Kept in a local because the caller may pass no timedOut pointer.
    bool didTimeOut = false;
    const bool answer = Functions::ShowConfirmDialogTimeout(caption, text, didTimeOut, timeoutResult, type);
    if (timedOut)
        *timedOut = didTimeOut;
    return answer;
}

WidgetPrompter& WidgetPrompter::instance()
{
    // Created at the first call and shared from then on.
    static WidgetPrompter prompter;
    return prompter;
}
