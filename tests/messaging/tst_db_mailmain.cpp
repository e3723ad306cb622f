/*
 * Runs the mailbox and the compose dialog against a test database, attachment files on disk and a
 * local mail peer. Each test builds its own rig, scripts the prompts it expects, acts on the
 * window and then compares rows, files and the prompter's problems. Prompts have to be scripted
 * first, because showing the mailbox can already raise one. Tests that start the mail thread wait
 * for it to end before they look at the results.
 */
#include "frame/db/Connection.h"
#include "MailboxRig.h"
#include "MailPeer.h"
#include "messaging/MailMain.h"
#include "messaging/Melding.h"
#include "services/MailAttachmentFile.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr int InboxType = 0;
// Composed messages wait under this type; the thread test finds them under type 1 once they are
// sent.
constexpr int OutboxType = 2;

// A stand-in for `lp` first on the PATH: it writes its arguments, one a line, beside itself.
class RecordingLp
{
public:
    RecordingLp()
    {
        QFile script(folder_.filePath(QStringLiteral("lp")));
        script.open(QIODevice::WriteOnly);
        // Written aside and moved into place, so the test never reads half of it.
        script.write(
            "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"$a\"; done > \"$d/printing\"\n"
            "mv \"$d/printing\" \"$d/printed\"\n");
        // Closing flushes the script and must come before it is run: Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path_ = qgetenv("PATH");
        // The folder goes first, so a bare "lp" is found here before the system's. This changes
        // the environment of the whole process until the destructor puts the old value back.
        qputenv("PATH", folder_.path().toLocal8Bit() + ':' + path_);
    }
    ~RecordingLp() { qputenv("PATH", path_); }

    // Waits for the script to finish and gives an empty list if it never does. Empty arguments are
    // dropped by the split and would not show.
    QStringList printed() const
    {
        QFile file(folder_.filePath(QStringLiteral("printed")));
        if (!QTest::qWaitFor([&] { return file.exists(); }, HangGuardMs) || !file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Looks once without waiting, unlike printed().
    bool ran() const { return QFile::exists(folder_.filePath(QStringLiteral("printed"))); }

private:
    QTemporaryDir folder_;
    QByteArray path_;
};

QString MailAttachmentFileOf(MailboxRig& rig, qint64 id, const QString& name)
{
    return MailAttachmentFile::path(rig.attachments.path(), id, name);
}

// Adds the peer's CA to the default configuration of the whole process. Only connections set up
// afterwards pick it up, so it has to run before a fetch starts; nothing takes it out again.
void trust(const QString& caFile)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(caFile);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace

// The mailbox "Post": composing into the outbox, deleting with attachments, the attachments' viewer and
// printer, and the fetch and send it starts on the mail thread.
class TestDbMailMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composeRefusesWhatCannotBeSent_data()
    {
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty message column marks the row that must be accepted.
        QTest::newRow("no @ in the recipients")
            << QStringLiteral("butikk.lumora.test") << QStringLiteral("Hei")
            << QStringLiteral("En e-post adresse må inneholde tegnet @. F.eks. ola.nordmann@butikken.no");
        QTest::newRow("text of blanks and line breaks")
            << QStringLiteral("a@lumora.test") << QStringLiteral(" \n \n")
            << QStringLiteral("Meldingen kan ikke være tom");
        // The least that passes: the recipients need only contain an @, and one letter is text
        // enough.
        QTest::newRow("a lone @ and one letter") << QStringLiteral("@") << QStringLiteral("x") << QString();
    }
    void composeRefusesWhatCannotBeSent()
    {
        QFETCH(QString, recipients);
        QFETCH(QString, text);
        QFETCH(QString, message);
        MailboxRig rig;
        if (!message.isEmpty())
            rig.prompter.expectMessage(message);
        TfrmMelding compose(rig.services());
        compose.show();
        compose.cbSendTil->setEditText(recipients);
        compose.memMelding->setPlainText(text);
        QTest::mouseClick(compose.btnOK, Qt::LeftButton);
        QCOMPARE(compose.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Rejected is also the result of a dialog that was never closed, so only the visibility
        // shows that a refusal keeps the dialog open for correction.
        QCOMPARE(compose.isVisible(), !message.isEmpty());
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aNewMessageGoesToTheOutboxWithAShortTitle()
    {
        MailboxRig rig;
        rig.account();
        // This person is the one entry that the recipient list is expected to hold.
        rig.database.connection().exec(
            QStringLiteral("INSERT INTO MELDINGPERSON (MP_EPOST, MP_NAVN, MP_STILLING, "
                           "MP_AKTIV) VALUES ('lager@lumora.test', 'Lager', 'Sjef', 1)"));
        TfrmMailMain mailbox(rig.services());
        // Two line breaks, then 16 characters padded to 40 with x. Trimming has to come before
        // cutting the title: the other way round, the breaks would use up two of its 30 places and
        // leave 28.
        const QString text =
            QStringLiteral("\n\n") + QStringLiteral("Blåbær på tilbud").leftJustified(40, QLatin1Char('x'));
        // Set up before NewMessage(), which runs the dialog modally and returns only after it has
        // closed.
        whenModal<TfrmMelding>([&](TfrmMelding* compose) {
            QCOMPARE(compose->cbSendTil->count(), 1);
            compose->cbSendTil->setEditText(QStringLiteral("lager@lumora.test"));
            compose->memMelding->setPlainText(text);
            QTest::mouseClick(compose->btnOK, Qt::LeftButton);
        });
        mailbox.NewMessage();
        // Saving moves the mailbox over to the outbox, so the new message is in view.
        QCOMPARE(mailbox.Filter(), OutboxType);
        QCOMPARE(mailbox.Messages().size(), 1);
        const db::Rows rows = rig.database.connection().query(
            QStringLiteral("SELECT ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, ME_LEST, ME_TEKST, ME_SENDT, "
                           "ME_MOTTATT FROM MELDING"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("ME_TYPE")).toInt(), OutboxType);
        QCOMPARE(rows.value(0, QStringLiteral("ME_TITTEL")).toString(), text.trimmed().left(30));
        QCOMPARE(rows.value(0, QStringLiteral("ME_TITTEL")).toString().size(), 30);
        QCOMPARE(rows.value(0, QStringLiteral("ME_TIL")).toString(), QStringLiteral("lager@lumora.test"));
        QCOMPARE(rows.value(0, QStringLiteral("ME_FRA")).toString(), QStringLiteral("butikk@lumora.test"));
        QCOMPARE(rows.value(0, QStringLiteral("ME_TEKST")).toString(), text.trimmed());
        // A waiting message has neither date yet, unlike the rows that the rig inserts.
        QVERIFY(rows.isNull(0, QStringLiteral("ME_SENDT")));
        QVERIFY(rows.isNull(0, QStringLiteral("ME_MOTTATT")));
    }

    void aNewMessageNeedsAnAccount()
    {
        MailboxRig rig;
        rig.prompter.expectMessage(QStringLiteral("Ikke mulig, fordi ingen konto er definert på kassen"));
        // No account row was added, so composing must stop at the message and store nothing.
        TfrmMailMain mailbox(rig.services());
        mailbox.NewMessage();
        QCOMPARE(rig.prompter.problems(), QString());
        QCOMPARE(rig.count(QStringLiteral("MELDING")), 0);
    }

    void deletingAMessageTakesItsAttachmentsAlong()
    {
        MailboxRig rig;
        const qint64 doomed =
            rig.message(InboxType, QStringLiteral("butikk@lumora.test"), QStringLiteral("Tre vedlegg"));
        // Dated a day earlier, so the doomed message is the one selected when the mailbox opens;
        // the count of three attachments below confirms it.
        const qint64 kept = rig.message(InboxType, QStringLiteral("butikk@lumora.test"),
                                        QStringLiteral("Ett vedlegg"), false, rig.clock.now().addDays(-1));
        QStringList doomedFiles;
        // Two different extensions and a name without one, so that the file's path is worked out
        // correctly for each on deletion.
        for (const QString& name : {QStringLiteral("a.pdf"), QStringLiteral("b.txt"), QStringLiteral("c")})
            doomedFiles << MailAttachmentFileOf(rig, rig.attachment(doomed, name, "innhold"), name);
        const QString keptFile = MailAttachmentFileOf(rig, rig.attachment(kept, QStringLiteral("d.pdf"), "x"),
                                                      QStringLiteral("d.pdf"));
        TfrmMailMain mailbox(rig.services());
        QCOMPARE(mailbox.lstVedlegg->count(), 3);
        rig.prompter.expectQuestion(QStringLiteral("Vil du slette meldingen ?"), true);
        mailbox.DeleteMessage();
        QCOMPARE(rig.prompter.problems(), QString());
        for (const QString& file : doomedFiles)
            QVERIFY2(!QFile::exists(file), qPrintable(file));
        // The other message's file and rows must survive, which catches a deletion that reaches
        // too far.
        QVERIFY(QFile::exists(keptFile));
        QCOMPARE(rig.count(QStringLiteral("MELDINGVEDLEGG")), 1);
        QCOMPARE(rig.count(QStringLiteral("MELDING")), 1);
        QCOMPARE(mailbox.Messages().size(), 1);
        QCOMPARE(mailbox.Messages().first().Id, kept);
    }

    void onlyKnownKindsOfAttachmentLeaveTheTill()
    {
        MailboxRig rig;
        RecordingLp lp;
        const qint64 id =
            rig.message(InboxType, QStringLiteral("butikk@lumora.test"), QStringLiteral("Vedlegg"));
        rig.attachment(id, QStringLiteral("kjør.sh"), "#!/bin/sh\n");
        const qint64 pdf = rig.attachment(id, QStringLiteral("prisliste.pdf"), "%PDF-1.4");
        TfrmMailMain mailbox(rig.services());
        QCOMPARE(mailbox.lstVedlegg->count(), 2);
        QVERIFY(mailbox.btnSkrivUtVedlegg->isEnabled());
        mailbox.lstVedlegg->setCurrentRow(0);
        // The same refusal is expected twice, once for opening and once for printing.
        rig.prompter.expectMessage(QStringLiteral("Vedlegg av denne typen kan ikke åpnes på kassen"))
            .expectMessage(QStringLiteral("Vedlegg av denne typen kan ikke åpnes på kassen"));
        // The rig uses the real system launcher, so only the refused kind is opened here; the PDF
        // is just printed.
        mailbox.OpenAttachment();
        mailbox.PrintAttachment();
        QCOMPARE(rig.prompter.problems(), QString());
        QVERIFY(!lp.ran());
        mailbox.lstVedlegg->setCurrentRow(1);
        mailbox.PrintAttachment();
        // The "--" ends the options, so lp takes whatever follows as a file name even if it starts
        // with a hyphen.
        QCOMPARE(lp.printed(),
                 (QStringList{QStringLiteral("--"),
                              MailAttachmentFileOf(rig, pdf, QStringLiteral("prisliste.pdf"))}));
    }

    void theMailboxFetchesAndSendsThroughTheMailThread()
    {
        MailPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        trust(peer.caFile());
        MailboxRig rig;
        // The server names come from the running peer, so it has to be started before the account
        // is stored.
        rig.account(peer.smtpServer(), peer.popServer());
        peer.deposit("From: Kari <kari@lumora.test>\r\nTo: butikk@lumora.test\r\nSubject: Hei\r\n\r\nHei fra "
                     "kontoret\r\n");
        rig.message(OutboxType, QStringLiteral("lager@lumora.test"), QStringLiteral("Send meg"));
        // The first question belongs to showing the mailbox, the second to leaving it. The 1 in
        // brackets counts the waiting outbox message.
        rig.prompter.expectQuestion(QStringLiteral("Vil du se etter nye meldinger nå ?"), true)
            .expectQuestion(QStringLiteral("Vil du sende meldingene (1) nå ?"), true);
        {
            TfrmMailMain mailbox(rig.services());
            mailbox.show();
            QVERIFY(mailbox.FetchRunning());
            QVERIFY(rig.threadsEnded());
            QVERIFY(!mailbox.FetchRunning());
            // Only the fetched mail is listed; the waiting one belongs to the outbox. Its sender
            // appears as the display name, without the address.
            QCOMPARE(mailbox.Messages().size(), 1);
            QCOMPARE(mailbox.Messages().first().From, QStringLiteral("Kari"));
            mailbox.Back();
            QVERIFY(!mailbox.isVisible());
        }
        // Leaving starts the sending, which goes on after the window is gone, so a second wait is
        // needed before counting.
        QVERIFY(rig.threadsEnded());
        QCOMPARE(rig.prompter.problems(), QString());
        QCOMPARE(peer.delivered().size(), 1);
        // The fetched mail must also be gone from the server, or the next fetch would bring it
        // again.
        QCOMPARE(peer.maildropCount(), 0);
        QCOMPARE(rig.database.connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM MELDING WHERE ME_TYPE = 1"))
                     .first("N")
                     .toInt(),
                 1);
    }

    void aFetchOutlivesTheMailboxThatStartedIt()
    {
        MailPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        trust(peer.caFile());
        MailboxRig rig;
        rig.account(peer.smtpServer(), peer.popServer());
        peer.deposit("From: kari@lumora.test\r\nSubject: Sent fram\r\n\r\nKom etter at posten lukket\r\n");
        // The second mailbox asks again and gets a no, so the message it lists can only come from
        // the first fetch.
        rig.prompter.expectQuestion(QStringLiteral("Vil du se etter nye meldinger nå ?"), true)
            .expectQuestion(QStringLiteral("Vil du se etter nye meldinger nå ?"), false);
        {
            TfrmMailMain mailbox(rig.services());
            mailbox.show();
            // Closes the window right after the fetch began, and the end of the block destroys it.
            // The thread list and its log belong to the rig, so the fetch can still finish and
            // store its mail.
            mailbox.reject();
        }
        QVERIFY(rig.threadsEnded());
        TfrmMailMain again(rig.services());
        again.show();
        QCOMPARE(again.Messages().size(), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbMailMain)
#include "tst_db_mailmain.moc"
