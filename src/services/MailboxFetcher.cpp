/*
 * Empties the POP3 mailbox of each active account into the tables MELDING and MELDINGVEDLEGG and
 * the attachment folder. fetch() opens a session per account, fetchAccount() walks its mails, and
 * store() saves one mail in a transaction of its own. A mail is marked for removal only after
 * store() has returned, so one that could not be saved stays on the server.
 */
#include "services/MailboxFetcher.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "services/MailAccount.h"
#include "services/MailAttachmentFile.h"
#include "services/MailChannel.h"
#include "services/Pop3Session.h"
#include "services/ReceivedMail.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int ReceivedMailType = 0;
constexpr int MailTitleLength = 100;
constexpr int MailAddressLength = 255;

// Written only as a new file, readable but never executable.
void writeAttachment(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(content) != content.size() ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        // Taken before close(), which clears the error text.
        const QString reason = file.errorString();
        file.close();
        QFile::remove(path);
        throw Exception(QStringLiteral("Vedlegget %1 kunne ikke lagres: %2").arg(path, reason));
    }
}

} // namespace

MailboxFetcher::MailboxFetcher(db::Connection& connection, QString attachmentFolder, const Clock& clock)
    : connection_(connection)
    , attachmentFolder_(std::move(attachmentFolder))
    , clock_(clock)
{}

void MailboxFetcher::fetch()
{
    const QVector<MailAccount> accounts = MailAccount::active(connection_);
    if (accounts.isEmpty())
        throw Exception(QStringLiteral("Ingen POP servere tilgjengelige i Meldingsinnstillinger"));
    // An exception here also leaves the accounts after this one unread.
    for (const MailAccount& account : accounts) {
        MailChannel channel(
            MailServerAddress::parse(account.IncomingServer, MailServerAddress::Protocol::Pop3));
        Pop3Session pop(channel);
        pop.open(account.User, account.Password);
        try {
            fetchAccount(pop);
        } catch (...) {
            // Ending the session normally still removes the mails already stored.
            try {
                pop.quit();
            } catch (const Exception&) {
            }
            // Passes on the failure that stopped the fetch; an Exception from quit() was dropped
            // above so as not to hide it.
            throw;
        }
        pop.quit();
    }
}

void MailboxFetcher::fetchAccount(Pop3Session& pop)
{
    const int count = pop.count();
    // POP3 numbers mails from 1 and keeps the numbers for the whole session, so removing mail 1
    // does not turn mail 2 into 1.
    for (int number = 1; number <= count; ++number) {
        store(pop.retrieve(number));
        pop.remove(number);
    }
}

void MailboxFetcher::store(const QByteArray& raw)
{
    const ReceivedMail mail = ReceivedMail::parse(raw);
    if (!mail.Attachments.isEmpty() && !QDir().mkpath(attachmentFolder_))
        throw Exception(QStringLiteral("Mappen %1 kunne ikke lages").arg(attachmentFolder_));
    // Files take no part in the database transaction, so their paths are kept here, outside the
    // try block, for the catch block to delete.
    QStringList written;
    try {
        db::Transaction transaction(connection_);
        db::NumberSeries series(connection_);
        const qint64 messageId = series.GetID(QStringLiteral("ME_ID"));
        // Subject, recipients and sender are cut to the lengths above before they are bound; the
        // body goes in whole.
        connection_.exec(QStringLiteral("INSERT INTO MELDING (ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, "
                                        "ME_MOTTATT, ME_LEST, ME_TEKST) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                         {messageId, ReceivedMailType, mail.Subject.left(MailTitleLength),
                          mail.Recipients.left(MailAddressLength), mail.SenderName.left(MailAddressLength),
                          clock_.now(), mail.BodyLines.join(QLatin1Char('\n'))});
        for (const ReceivedMail::Attachment& attachment : mail.Attachments) {
            // A file left from another database keeps its place; the attachment takes the next number.
            qint64 attachmentId = series.GetID(QStringLiteral("MV_ID"));
            // If the path for number 41 is taken, 42 is tried, and so on; the numbers passed over
            // are not used for this mail. The extension is part of the path, so 41.txt does not
            // block 41.pdf.
            while (
                QFile::exists(MailAttachmentFile::path(attachmentFolder_, attachmentId, attachment.FileName)))
                attachmentId = series.GetID(QStringLiteral("MV_ID"));
            const QString path =
                MailAttachmentFile::path(attachmentFolder_, attachmentId, attachment.FileName);
            writeAttachment(path, attachment.Content);
            // Listed only after writeAttachment() has succeeded.
            written.append(path);
            connection_.exec(
                QStringLiteral("INSERT INTO MELDINGVEDLEGG (MV_ID, MV_ME_ID, MV_ORIGINALFILNAVN) "
                               "VALUES (?, ?, ?)"),
                {attachmentId, messageId, attachment.FileName.left(MailAddressLength)});
        }
        // Comes after the last file is written, and inside the try block, so a commit that throws
        // also has the files deleted.
        transaction.commit();
    } catch (...) {
        for (const QString& path : written)
            QFile::remove(path);
        throw;
    }
}
