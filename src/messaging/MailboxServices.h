#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/WorkerThreads.h"

#include <memory>
#include <QString>

class IAttachmentLauncher;
class IniAccess;
class IReportPrinters;
class Prompter;
class TThreadList;

namespace db {
class Connection;
}

// What the mailbox and the message windows use of the main window.
struct MailboxServices
{
    db::Connection& connection;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    // The main window's thread list and its end-of-thread handler, for the mail threads.
    TThreadList& threads;
    ThreadDoneHandler syncThreadDone;
    std::shared_ptr<IReportPrinters> printers;
    std::shared_ptr<IAttachmentLauncher> attachments;
    // Where received attachments lie.
    QString attachmentFolder;
};
