/*
 * Prepares the database, services and sample rows that the mailbox windows run on. The constructor
 * brings the schema up to date before any row can be inserted, and services() bundles the rig's
 * own members, so the rig has to outlive the windows and threads using them.
 */
#include "MailboxRig.h"

#include "frame/db/Connection.h"
#include "frame/ui/TastaturFull.h"
#include "services/MailAttachmentFile.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QTest>

MailboxRig::MailboxRig()
{
    upgradeToProgramSchema(database);
    // This default is shared by the whole process and points at a member, so the destructor must
    // clear it.
    TfraTastaturFull::setDefaultServices(nullptr, &layouts);
}

MailboxRig::~MailboxRig()
{
    TfraTastaturFull::setDefaultServices(nullptr, nullptr);
}

MailboxServices MailboxRig::services(Prompter& prompter)
{
    return MailboxServices{database.connection(),
                           ini,
                           clock,
                           prompter,
                           threads,
                           [this](IWorkerThread& thread) { threads.SyncThreadDone(thread, textLog); },
                           nullptr,
                           launcher,
                           attachments.path()};
}

void MailboxRig::account(const QString& smtp, const QString& pop)
{
    // The address is stored with a blank on either side; the compose test expects the sender
    // without them.
    database.connection().exec(
        QStringLiteral("INSERT INTO meldinginnstillinger (MI_AKTIV, MI_UTGSERVER, MI_INNGSERVER, MI_KONTO, "
                       "MI_PASSORD, MI_EPOSTADRESSE) VALUES (1, ?, ?, 'kasse1', 'hemmelig-1', "
                       "' butikk@lumora.test ')"),
        {smtp, pop});
}

qint64 MailboxRig::message(int type, const QString& to, const QString& text, bool read,
                           const QDateTime& received)
{
    // Messages and attachments share this counter, which starts at 101, so their ids never
    // coincide.
    const qint64 id = ++nextId_;
    // Without a valid received time both dates come from the rig's clock. The title is the first
    // 30 characters.
    database.connection().exec(
        QStringLiteral(
            "INSERT INTO MELDING (ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, ME_SENDT, ME_MOTTATT, "
            "ME_LEST, ME_TEKST) VALUES (?, ?, ?, ?, 'Hovedkontoret', ?, ?, ?, ?)"),
        {id, type, text.left(30), to, received.isValid() ? QVariant(received) : QVariant(clock.now()),
         received.isValid() ? QVariant(received) : QVariant(clock.now()), read ? 1 : 0, text});
    return id;
}

qint64 MailboxRig::attachment(qint64 messageId, const QString& fileName, const QByteArray& content)
{
    const qint64 id = ++nextId_;
    database.connection().exec(
        QStringLiteral("INSERT INTO MELDINGVEDLEGG (MV_ID, MV_ME_ID, MV_ORIGINALFILNAVN) VALUES (?, ?, ?)"),
        {id, messageId, fileName});
    QFile file(MailAttachmentFile::path(attachments.path(), id, fileName));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return id;
}

int MailboxRig::count(const QString& table)
{
    // A table name cannot be bound as a parameter, so it is joined into the statement.
    return database.connection()
        .query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table)
        .first("N")
        .toInt();
}

bool MailboxRig::threadsEnded()
{
    // Waiting here keeps the event loop running; the result is false after 60 seconds.
    return QTest::qWaitFor([this] { return threads.IsEmpty(); }, 60000);
}
