#pragma once

#include "frame/config/IniDocument.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/ThreadList.h"
#include "messaging/AttachmentLauncher.h"
#include "messaging/MailboxServices.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

// A shop database at the program's schema with what the mail windows need around it: the keyboard's
// layouts, a clock, a scripted prompter, a thread list with its text log and an attachment folder.
class MailboxRig
{
public:
    MailboxRig();
    ~MailboxRig();

    MailboxServices services(Prompter& prompter);
    MailboxServices services() { return services(prompter); }

    void account(const QString& smtp = QStringLiteral("smtp.lumora.test"),
                 const QString& pop = QStringLiteral("pop.lumora.test"));
    // A message row; returns its id.
    qint64 message(int type, const QString& to, const QString& text, bool read = false,
                   const QDateTime& received = QDateTime());
    qint64 attachment(qint64 messageId, const QString& fileName, const QByteArray& content);
    int count(const QString& table);
    // Waits until the mail threads have ended and their end handlers ran.
    bool threadsEnded();

    TestDatabase database;
    IniDocument ini;
    ManualClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 15))};
    ScriptedPrompter prompter;
    SeededKeyboardLayouts layouts;
    QTemporaryDir logs;
    TextLog textLog{logs.path()};
    TThreadList threads;
    QTemporaryDir attachments;
    std::shared_ptr<IAttachmentLauncher> launcher = std::make_shared<SystemAttachmentLauncher>();

private:
    qint64 nextId_ = 100;
};
