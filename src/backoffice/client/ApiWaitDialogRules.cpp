/*
 * Lets a press on the cancel button end the wait, putting the stored question to the user first
 * when that was requested.
 */
#include "backoffice/client/ApiWaitDialogRules.h"

#include "frame/Prompter.h"

ApiWaitDialogRules::ApiWaitDialogRules(Prompter* prompter)
    : prompter_(prompter)
    , fConfirmMessage(QStringLiteral("Vil du virkelig avbryte?"))
{}

bool ApiWaitDialogRules::ConfirmCancel()
{
    if (!fMustConfirmCancel || !prompter_)
        return true;
    return prompter_->confirm(QStringLiteral("Avbryte"), fConfirmMessage, mrNone,
                              TMsgDlgType::mtConfirmation);
}
