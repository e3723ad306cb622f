/*
 * Asks the user and, on yes, runs the list modally; count only fills in the question, since the
 * list makes its own query.
 */
#include "messaging/NewMessagesQuestion.h"

#include "frame/Prompter.h"
#include "messaging/NyeMeldinger.h"

void AskToShowNewMessages(const MailboxServices& services, int count, QWidget* parent)
{
    if (!services.prompter.confirm(QStringLiteral("Nye meldinger"),
                                   QStringLiteral("Det er %1 nye meldinger. Vil du se disse nå?").arg(count),
                                   mrNo, TMsgDlgType::mtConfirmation))
        return;
    TfrmNyeMeldinger list(services, parent);
    list.exec();
}
