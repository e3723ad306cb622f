/*
 * Speaks the client side of SMTP over a MailChannel, one command and one complete reply at a time.
 * open() has to come first: it takes the greeting, gets the channel encrypted and then logs in.
 * After that send() can run once for each mail, and quit() ends the session. Each step whose reply
 * goes through expect() raises on any code but the one wanted, so the later commands of that
 * sequence are not sent.
 */
#include "services/SmtpSession.h"

#include "frame/Exception.h"
#include "services/MailChannel.h"

#include <QSysInfo>

namespace {

// Answers both the greeting and an accepted STARTTLS.
constexpr int ServiceReady = 220;
constexpr int Completed = 250;
constexpr int AuthenticationSucceeded = 235;
constexpr int AuthenticationContinue = 334;
constexpr int StartMailInput = 354;

bool offers(const QStringList& capabilities, const QString& keyword)
{
    for (const QString& line : capabilities)
        if (line.section(QLatin1Char(' '), 0, 0).compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives the words after AUTH in upper case: "auth login plain" becomes LOGIN and PLAIN. The list
// is empty when no line starts with AUTH, and login() then raises.
QStringList authMechanisms(const QStringList& capabilities)
{
    for (const QString& line : capabilities)
        if (line.section(QLatin1Char(' '), 0, 0).compare(QStringLiteral("AUTH"), Qt::CaseInsensitive) == 0)
            return line.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    return {};
}

// A data line starting with a full stop gets a second one, so it cannot end the mail early.
QByteArray dotStuffed(const QByteArray& message)
{
    QList<QByteArray> lines = message.split('\n');
    // A message ending in a newline splits into a last, empty piece; kept, it would add a blank
    // line to the mail.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray body;
    for (QByteArray line : lines) {
        // Lines ending in "\n" and in "\r\n" both leave here with "\r\n", also a last line that
        // had no ending.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('.'))
            line.prepend('.');
        body += line + "\r\n";
    }
    return body;
}

} // namespace

SmtpSession::SmtpSession(MailChannel& channel)
    : channel_(channel)
{}

SmtpSession::Reply SmtpSession::read()
{
    Reply reply;
    for (;;) {
        const QByteArray line = channel_.readLine();
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        // The size is tested too, because a short line such as "25" would still convert to a
        // number.
        if (!ok || line.size() < 3)
            throw Exception(QStringLiteral("E-postserveren %1 svarte uforståelig: %2")
                                .arg(channel_.address().Name, QString::fromUtf8(line.left(200))));
        reply.Code = code;
        reply.Lines.append(QString::fromUtf8(line.mid(4)));
        // A hyphen after the code means that more lines follow: "250-SIZE" is kept and the loop
        // reads on, "250 HELP" ends the reply. A bare "250" ends it too and has no fourth
        // character to look at.
        if (line.size() == 3 || line.at(3) != '-')
            return reply;
    }
}

SmtpSession::Reply SmtpSession::command(const QByteArray& line)
{
    channel_.writeLine(line);
    return read();
}

void SmtpSession::expect(const Reply& reply, int code, const QString& what)
{
    if (reply.Code != code)
        throw Exception(QStringLiteral("E-postserveren %1 avviste %2: %3 %4")
                            .arg(channel_.address().Name, what, QString::number(reply.Code), reply.text()));
}

QStringList SmtpSession::hello()
{
    QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        name = QStringLiteral("localhost");
    const Reply reply = command("EHLO " + name.toUtf8());
    expect(reply, Completed, QStringLiteral("hilsenen"));
    return reply.Lines;
}

void SmtpSession::open(const QString& user, const QString& password)
{
    channel_.open();
    expect(read(), ServiceReady, QStringLiteral("tilkoblingen"));
    QStringList capabilities = hello();
    // A channel that is already encrypted skips this step. STARTTLS is sent only when the server
    // offers it.
    if (!channel_.isEncrypted()) {
        if (!offers(capabilities, QStringLiteral("STARTTLS")) || command("STARTTLS").Code != ServiceReady)
            channel_.refuseUnencrypted();
        channel_.startTls();
        // What the server offered before encryption no longer counts; the login methods are taken
        // from this second answer.
        capabilities = hello();
    }
    if (!user.isEmpty())
        login(capabilities, user, password);
}

void SmtpSession::login(const QStringList& capabilities, const QString& user, const QString& password)
{
    const QStringList mechanisms = authMechanisms(capabilities);
    const QString refused = QStringLiteral("innloggingen som %1").arg(user);
    if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        // PLAIN sends everything in one step, each part led by a zero byte: user "a" with password
        // "b" goes out as "AGEAYg==".
        const QByteArray credentials =
            QByteArray(1, '\0') + user.toUtf8() + QByteArray(1, '\0') + password.toUtf8();
        expect(command("AUTH PLAIN " + credentials.toBase64()), AuthenticationSucceeded, refused);
        return;
    }
    if (mechanisms.contains(QStringLiteral("LOGIN"))) {
        // LOGIN takes three steps, and the server has to ask for the name and then for the
        // password before each is sent.
        expect(command("AUTH LOGIN"), AuthenticationContinue, refused);
        expect(command(user.toUtf8().toBase64()), AuthenticationContinue, refused);
        expect(command(password.toUtf8().toBase64()), AuthenticationSucceeded, refused);
        return;
    }
    throw Exception(QStringLiteral("E-postserveren %1 tilbyr ingen innlogging kassen kan bruke")
                        .arg(channel_.address().Name));
}

void SmtpSession::send(const QString& sender, const QStringList& recipients, const QByteArray& message)
{
    expect(command("MAIL FROM:<" + sender.toUtf8() + '>'), Completed,
           QStringLiteral("avsenderen %1").arg(sender));
    // One refused recipient raises before DATA, so the mail then goes to none of them.
    for (const QString& recipient : recipients)
        expect(command("RCPT TO:<" + recipient.toUtf8() + '>'), Completed,
               QStringLiteral("mottakeren %1").arg(recipient));
    expect(command("DATA"), StartMailInput, QStringLiteral("meldingen"));
    // The text always ends in a line break or is empty, so this full stop stands alone on its line
    // and ends the mail.
    channel_.writeLine(dotStuffed(message) + '.');
    expect(read(), Completed, QStringLiteral("meldingen"));
}

void SmtpSession::quit()
{
    channel_.writeLine("QUIT");
    channel_.close();
}
