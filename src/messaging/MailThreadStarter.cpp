/*
 * Creates a mail thread, gives it all it needs and sets it going. The description, database link,
 * attachment folder and action are in place before Resume, so the work starts with its settings
 * complete.
 */
#include "messaging/MailThreadStarter.h"

#include "frame/db/Connection.h"
#include "frame/mainwindow/ThreadList.h"
#include "messaging/MailboxServices.h"

TMailThread* StartMailThread(MailboxServices& services, TMailAction action, std::function<void()> callback)
{
    auto* thread = new TMailThread(services.threads, services.clock);
    const QString started = services.clock.now().toString(QStringLiteral("dd.MM.yy HH:mm:ss"));
    thread->SetDescription(action == TMailAction::maSendMail
                               ? QStringLiteral("Sender e-post. Startet %1").arg(started)
                               : QStringLiteral("Hent e-post. Start kl. %1").arg(started));
    thread->SetPOSConnectionString(services.connection.dataLink());
    thread->AttachmentFolder = services.attachmentFolder;
    thread->SetOnTerminate(services.syncThreadDone);
    thread->MailAction = action;
    // The callback belongs to the thread's list entry, where its owner can clear it later; without
    // an entry it is dropped.
    if (TThreadItem* entry = services.threads.FindById(thread->ID))
        entry->callback = std::move(callback);
    thread->Resume();
    return thread;
}
