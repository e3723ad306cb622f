/*
 * Talks POP3 over a mail channel, one command line and one status line at a time; a status that
 * does not start with +OK becomes an exception carrying the server's text. open comes first, since
 * it connects, encrypts and logs in, and quit comes last.
 */
#include "services/Pop3Session.h"

#include "frame/Exception.h"
#include "services/MailChannel.h"

Pop3Session::Pop3Session(MailChannel& channel)
    : channel_(channel)
{}

QByteArray Pop3Session::expectOk(const QString& what)
{
    const QByteArray line = channel_.readLine();
    if (!line.startsWith("+OK"))
        throw Exception(QStringLiteral("E-postserveren %1 avviste %2: %3")
                            .arg(channel_.address().Name, what, QString::fromUtf8(line.left(200))));
    // Drops "+OK " and leaves the rest: "+OK 3 1200" gives "3 1200", from which count takes 3.
    return line.mid(4);
}

QByteArray Pop3Session::command(const QByteArray& line, const QString& what)
{
    channel_.writeLine(line);
    return expectOk(what);
}

void Pop3Session::open(const QString& user, const QString& password)
{
    channel_.open();
    // The server greets first, so its line is read before anything is written.
    expectOk(QStringLiteral("tilkoblingen"));
    // USER and PASS would otherwise cross the connection in plain text; a channel that is already
    // encrypted skips the step.
    if (!channel_.isEncrypted()) {
        channel_.writeLine("STLS");
        if (!channel_.readLine().startsWith("+OK"))
            channel_.refuseUnencrypted();
        channel_.startTls();
    }
    const QString refused = QStringLiteral("innloggingen som %1").arg(user);
    command("USER " + user.toUtf8(), refused);
    command("PASS " + password.toUtf8(), refused);
}

int Pop3Session::count()
{
    bool ok = false;
    const int messages = command("STAT", QStringLiteral("opptellingen")).split(' ').value(0).toInt(&ok);
    if (!ok || messages < 0)
        throw Exception(QStringLiteral("E-postserveren %1 svarte uforståelig på opptellingen")
                            .arg(channel_.address().Name));
    return messages;
}

QByteArray Pop3Session::retrieve(int number)
{
    command("RETR " + QByteArray::number(number), QStringLiteral("henting av melding %1").arg(number));
    QByteArray mail;
    for (;;) {
        QByteArray line = channel_.readLine();
        if (line == ".")
            return mail;
        // The server doubles a leading dot so that a lone one can mark the end: "..x" becomes ".x"
        // here.
        if (line.startsWith('.'))
            line.remove(0, 1);
        mail += line + "\r\n";
    }
}

void Pop3Session::remove(int number)
{
    command("DELE " + QByteArray::number(number), QStringLiteral("sletting av melding %1").arg(number));
}

void Pop3Session::quit()
{
    command("QUIT", QStringLiteral("avslutningen"));
    channel_.close();
}
