/*
 * Sends the waiting rows of MELDING over SMTP, oldest ME_ID first, and turns each from type 2 into
 * type 1 before the next is taken. The accounts are read first, then the outbox, and the server is
 * contacted only when there is something to send. An exception ends the run at that row: earlier
 * rows stay marked as sent, and the rest wait for the next run.
 */
#include "services/MailOutboxSender.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "services/MailAccount.h"
#include "services/MailChannel.h"
#include "services/OutgoingMail.h"
#include "services/SmtpSession.h"

namespace {

constexpr int OutboxMail = 2;
constexpr int SentMail = 1;

} // namespace

MailOutboxSender::MailOutboxSender(db::Connection& connection, const Clock& clock)
    : connection_(connection)
    , clock_(clock)
{}

void MailOutboxSender::send()
{
    const QVector<MailAccount> accounts = MailAccount::active(connection_);
    if (accounts.isEmpty())
        throw Exception(QStringLiteral("Ingen meldingsinnstillinger er tilgjengelige"));
    const MailAccount& account = accounts.first();
    const db::Rows outbox = connection_.query(
        QStringLiteral("SELECT ME_ID, ME_TITTEL, ME_TIL, ME_FRA, ME_TEKST FROM MELDING WHERE ME_TYPE = ? "
                       "ORDER BY ME_ID"),
        {OutboxMail});
    // An empty outbox opens no connection, but a missing account has already been reported above.
    if (outbox.isEmpty())
        return;
    MailChannel channel(MailServerAddress::parse(account.OutgoingServer, MailServerAddress::Protocol::Smtp));
    SmtpSession smtp(channel);
    smtp.open(account.User, account.Password);
    for (int row = 0; row < outbox.size(); ++row) {
        OutgoingMail mail;
        mail.Sender = outbox.value(row, QStringLiteral("ME_FRA")).toString().trimmed();
        if (mail.Sender.isEmpty())
            mail.Sender = account.Address;
        mail.Recipients =
            OutgoingMail::splitRecipients(outbox.value(row, QStringLiteral("ME_TIL")).toString());
        mail.Subject = outbox.value(row, QStringLiteral("ME_TITTEL")).toString().trimmed();
        mail.Body = outbox.value(row, QStringLiteral("ME_TEKST")).toString().trimmed();
        // Checked before smtp.send(), so the server sees nothing of a mail without recipients.
        if (mail.Recipients.isEmpty())
            throw Exception(QStringLiteral("Meldingen \u00ab%1\u00bb har ingen mottaker").arg(mail.Subject));
        smtp.send(mail.Sender, mail.Recipients, mail.compose(clock_.now()));
        // The test on ME_TYPE leaves a row alone if its type has changed since the outbox was
        // read. The dialect's now() goes into the SQL text because a bound parameter would be a
        // plain value, not an expression.
        connection_.exec(QStringLiteral("UPDATE MELDING SET ME_TYPE = ?, ME_SENDT = %1 WHERE ME_ID = ? AND "
                                        "ME_TYPE = ?")
                             .arg(connection_.dialect().now()),
                         {SentMail, outbox.value(row, QStringLiteral("ME_ID")), OutboxMail});
    }
    smtp.quit();
}
