/*
 * Turns an outbox mail into the bytes of a MIME message: header fields, a blank line, then the
 * body in base64. compose cleans the sender and the subject itself but joins Recipients as they
 * stand, so these are expected to have come through splitRecipients.
 */
#include "services/OutgoingMail.h"

#include "services/MailTextCoding.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // MIME allows at most 76 characters on a base64 line. A body of 100 bytes encodes to 136
    // characters and gives lines of 76 and 60, each ended by CRLF.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// An address may carry no line break or angle bracket into the envelope or the header.
QString cleanAddress(const QString& address)
{
    QString clean = address.trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[\\r\\n<>]"));
    clean.remove(unsafe);
    return clean;
}

// RFC 5322 form, in English whatever the till's locale.
QByteArray dateField(const QDateTime& date)
{
    // The sign is split off so that division and remainder work on a positive number: -12600
    // seconds is -210 minutes and gives "-0330".
    const int minutes = date.offsetFromUtc() / 60;
    const int absolute = minutes < 0 ? -minutes : minutes;
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           (minutes < 0 ? '-' : '+') + QByteArray::number(absolute / 60).rightJustified(2, '0') +
           QByteArray::number(absolute % 60).rightJustified(2, '0');
}

} // namespace

QStringList OutgoingMail::splitRecipients(const QString& field)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList recipients;
    for (const QString& part : field.split(separators, Qt::SkipEmptyParts)) {
        // A part of nothing but spaces gets past SkipEmptyParts and is empty only after cleaning,
        // hence the second test.
        const QString address = cleanAddress(part);
        if (!address.isEmpty())
            recipients.append(address);
    }
    return recipients;
}

QByteArray OutgoingMail::compose(const QDateTime& date) const
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    // A line break left in the subject would begin a new header field; a run of them becomes one
    // space.
    QString subject = Subject;
    subject.replace(lineBreaks, QStringLiteral(" "));
    // The test is case-sensitive and looks at the very start: a body opening with "<html>" or a
    // space goes out as plain text.
    const bool html = Body.startsWith(QStringLiteral("<HTML>"));
    const QString sender = cleanAddress(Sender);
    QByteArray mail;
    mail += "From: <" + sender.toUtf8() + ">\r\n";
    mail += "To: " + Recipients.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    mail += "Subject: " + MailTextCoding::encodeHeader(subject.trimmed()) + "\r\n";
    mail += "Date: " + dateField(date) + "\r\n";
    const QString domain = sender.section(QLatin1Char('@'), 1);
    mail += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
            (domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toUtf8()) + ">\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += QByteArray("Content-Type: ") + (html ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n\r\n";
    mail += base64Lines(Body.toUtf8());
    return mail;
}
