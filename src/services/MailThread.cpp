/*
 * Runs one mail job on a worker thread, as MailAction says, over a database connection that lives
 * just for that run. Whatever the job throws is caught and handed to HandleException().
 */
#include "services/MailThread.h"

#include "frame/db/Connection.h"
#include "frame/ProgramFolder.h"
#include "services/MailboxFetcher.h"
#include "services/MailOutboxSender.h"

TMailThread::TMailThread(TThreadList& AThreadList, const Clock& clock)
    : TLumoraPosThread(AThreadList)
    , AttachmentFolder(DefaultAttachmentFolder())
    , FClock(clock)
{}

QString TMailThread::DefaultAttachmentFolder()
{
    return ProgramFolder::filePath(QStringLiteral("Attachment"));
}

void TMailThread::Execute()
{
    FException = nullptr;
    try {
        // Returns before a database connection is made; past this point, an action other than
        // maSendMail means fetching.
        if (MailAction == TMailAction::maNone)
            return;
        db::Connection session(FLink);
        if (MailAction == TMailAction::maSendMail)
            MailOutboxSender(session, FClock).send();
        else
            MailboxFetcher(session, AttachmentFolder, FClock).fetch();
    } catch (...) {
        HandleException();
    }
}
