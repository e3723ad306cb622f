/*
 * Turns the raw bytes of a mail into subject, sender name, recipients, body lines and attachments.
 * MimeEntity splits the message and the headers are decoded before names and addresses are picked
 * out of them; a message without parts supplies the body itself, otherwise walk sorts its parts.
 */
#include "services/ReceivedMail.h"

#include "services/MailTextCoding.h"
#include "services/MimeEntity.h"

#include <QRegularExpression>

namespace {

// The display name before "<address>", unquoted; an address alone has none.
QString displayName(const QString& from)
{
    const qsizetype angle = from.indexOf(QLatin1Char('<'));
    if (angle < 0)
        return {};
    QString name = from.left(angle).trimmed();
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return name;
}

QString addresses(const QString& field)
{
    // Blanks, brackets, commas, semicolons and quotes end a match, so display names around the
    // addresses fall away.
    static const QRegularExpression address(QStringLiteral("[^\\s<>,;\"]+@[^\\s<>,;\"]+"));
    QStringList found;
    QRegularExpressionMatchIterator matches = address.globalMatch(field);
    while (matches.hasNext())
        found.append(matches.next().captured());
    return found.join(QStringLiteral("; "));
}

QStringList lines(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result = unified.split(QLatin1Char('\n'));
    // "a\r\n\r\n" splits into "a" and two empty lines and ends as just "a"; an empty text gives no
    // lines.
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

void walk(const MimeEntity& entity, ReceivedMail& mail)
{
    // Nested multiparts are walked where they stand, so body lines and attachments keep the order
    // of the mail.
    for (const MimeEntity& part : entity.parts()) {
        if (part.isMultipart())
            walk(part, mail);
        else if (part.isAttachment())
            mail.Attachments.append({part.fileName(), part.decodedBody()});
        else
            mail.BodyLines.append(lines(part.text()));
    }
}

} // namespace

ReceivedMail ReceivedMail::parse(const QByteArray& raw)
{
    const MimeEntity message = MimeEntity::parse(raw);
    ReceivedMail mail;
    mail.Subject = MailTextCoding::decodeHeader(message.header("Subject"));
    mail.SenderName = displayName(MailTextCoding::decodeHeader(message.header("From")));
    mail.Recipients = addresses(MailTextCoding::decodeHeader(message.header("To")));
    if (message.parts().isEmpty())
        mail.BodyLines = lines(message.text());
    else
        walk(message, mail);
    return mail;
}
