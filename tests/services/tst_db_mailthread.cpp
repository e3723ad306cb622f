/*
 * Checks what sending and fetching mail leave behind: message and attachment rows, files in the
 * attachment folder, mails still on the server and the error lines of a run. A test that reaches
 * the server starts a MailPeer, usually makes its certificate authority trusted, and then builds a
 * MailShop, which copies the peer's addresses into an account row. MailShop::run() starts one
 * TMailThread on the shop's database and waits for its end. Several runs on one shop continue from
 * the same rows, which is how a retry is tested.
 */
#include "frame/mainwindow/ThreadList.h"
#include "MailPeer.h"
#include "services/MailThread.h"
#include "services/ReceivedMail.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Values of ME_TYPE. outbox() writes the 2 directly in its SQL, a sent mail is expected to change
// to 1, and a fetched one is stored with 0.
constexpr int OutboxMail = 2;
constexpr int SentMail = 1;

// The default configuration belongs to the whole process and is used by TLS sockets created
// afterwards, so call this before run(). Nothing takes an authority out again; it stays trusted
// for the tests that follow.
void trust(const QString& caFile)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(caFile);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// A shop with one mail account on the stand-in server and an attachment folder of its own.
struct MailShop
{
    explicit MailShop(const MailPeer& peer)
    {
        upgradeToProgramSchema(database);
        account(peer.smtpServer(), peer.popServer());
    }

    // The row is written as active (MI_AKTIV 1); noActiveAccountIsReported() switches that off to
    // reach the errors for a missing account.
    void account(const QString& smtp, const QString& pop, const QString& password = MailPeer::Password)
    {
        database.connection().exec(
            QStringLiteral(
                "INSERT INTO meldinginnstillinger (MI_AKTIV, MI_UTGSERVER, MI_INNGSERVER, MI_KONTO, "
                "MI_PASSORD, MI_EPOSTADRESSE) VALUES (1, ?, ?, ?, ?, 'butikk@lumora.test')"),
            {smtp, pop, QString::fromLatin1(MailPeer::User), password});
    }

    void outbox(int id, const QString& to, const QString& title, const QString& text)
    {
        // The values follow the column order, title before recipient, while the arguments come the
        // other way round. Several recipients go into one string, separated by semicolons.
        database.connection().exec(
            QStringLiteral("INSERT INTO MELDING (ME_ID, ME_TYPE, ME_TITTEL, ME_TIL, ME_FRA, "
                           "ME_LEST, ME_TEKST) VALUES (?, 2, ?, ?, 'butikk@lumora.test', 0, ?)"),
            {id, title, to, text});
    }

    // Runs one thread to its end; the error lines it handed over.
    QStringList run(TMailAction action)
    {
        TThreadList list;
        QStringList errors;
        bool ended = false;
        auto* thread = new TMailThread(list, clock);
        thread->SetPOSConnectionString(database.dataLink());
        thread->AttachmentFolder = attachmentFolder;
        thread->MailAction = action;
        // The errors are copied while the worker is at hand; after ended is set, the thread is not
        // used again.
        thread->SetOnTerminate([&](IWorkerThread& worker) {
            errors = worker.Errors();
            ended = true;
        });
        thread->Resume();
        // A timeout comes back as an error line of its own, so a comparison with the expected
        // lines fails and shows the reason.
        if (!QTest::qWaitFor([&] { return ended; }, 60000))
            return {QStringLiteral("the mail thread did not end")};
        return errors;
    }

    // Sorted by ME_ID, so the positions match the ids a test gave to outbox().
    QList<int> types()
    {
        const db::Rows rows =
            database.connection().query(QStringLiteral("SELECT ME_TYPE FROM MELDING ORDER BY ME_ID"));
        QList<int> result;
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, 0).toInt());
        return result;
    }

    TestDatabase database;
    // Stands still unless a test moves it, which allows an exact comparison with the stored time
    // of receipt.
    ManualClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 15))};
    QTemporaryDir attachments;
    // Members are initialised in the order they are declared, so this must stay below attachments.
    // It is a separate field so that a test can point the thread elsewhere while the temporary
    // folder remains.
    QString attachmentFolder = attachments.path();
};

QByteArray mailWithTwoPdfs()
{
    // Each part has its purpose. The sender has no display name; the subject is ISO-8859-1 in Q
    // encoding, where =E5 is å, =E6 is æ and an underscore is a space. One text line begins with a
    // dot, which POP3 doubles in transfer and the reader must undo. Two attachments share the name
    // x.pdf, the second naming it only in its disposition, and the third has path steps in its
    // name.
    return "From: butikksjef@lumora.test\r\n"
           "To: \"Butikk 1\" <butikk@lumora.test>, lager@lumora.test\r\n"
           "Subject: =?ISO-8859-1?Q?Bl=E5b=E6r_p=E5_tilbud?=\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"grense\"\r\n"
           "\r\n"
           "--grense\r\n"
           "Content-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "\r\n"
           "Se vedlagte prisark.\r\n"
           ".Punktum f=C3=B8rst\r\n"
           "--grense\r\n"
           "Content-Type: application/pdf; name=\"x.pdf\"\r\n"
           "Content-Disposition: attachment; filename=\"x.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n"
           "JVBERi0xLjQgZsO4cnN0ZQ==\r\n"
           "--grense\r\n"
           "Content-Type: application/pdf\r\n"
           "Content-Disposition: attachment; filename=\"x.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n"
           "JVBERi0xLjQgYW5kcmU=\r\n"
           "--grense\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Disposition: attachment; filename=\"x./../../LumoraPOS\"\r\n"
           "\r\n"
           "#!/bin/sh\r\n"
           "--grense--\r\n";
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one when contents are compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The mail thread against a real SMTP and POP3 server on loopback, always over verified TLS.
class TestDbMailThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRefusedRecipientLeavesExactlyTheUnsentMailsInTheOutbox()
    {
        MailPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        trust(peer.caFile());
        QVERIFY2(peer.refuse({QStringLiteral("nekt@lumora.test")}), qPrintable(peer.error()));
        MailShop shop(peer);
        shop.outbox(1, QStringLiteral("a@lumora.test"), QStringLiteral("Første"), QStringLiteral("En"));
        // One of the two recipients is accepted, but the mail must not go out to that one alone:
        // it is held back whole.
        shop.outbox(2, QStringLiteral("b@lumora.test; nekt@lumora.test"), QStringLiteral("Andre"),
                    QStringLiteral("To"));
        shop.outbox(3, QStringLiteral("c@lumora.test"), QStringLiteral("Tredje"), QStringLiteral("Tre"));

        const QStringList errors = shop.run(TMailAction::maSendMail);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("nekt@lumora.test")), qPrintable(errors.first()));
        QCOMPARE(peer.delivered().size(), 1);
        // Sending stops at the refused mail, so mail 3 stays in the outbox too, although nothing
        // is wrong with its recipient.
        QCOMPARE(shop.types(), (QList<int>{SentMail, OutboxMail, OutboxMail}));

        QVERIFY2(peer.refuse({}), qPrintable(peer.error()));
        QCOMPARE(shop.run(TMailAction::maSendMail), QStringList());
        const QList<QByteArray> delivered = peer.delivered();
        // The peer's list covers both runs: one mail from the first and two from the second. A
        // total of 3 shows that mail 1 was not sent again.
        QCOMPARE(delivered.size(), 3);
        // The semicolon list of the outbox row has become two separate envelope recipients.
        QVERIFY(delivered.at(1).startsWith("X-Envelope-To: b@lumora.test,nekt@lumora.test\r\n"));
        QVERIFY(delivered.at(2).startsWith("X-Envelope-To: c@lumora.test\r\n"));
        QCOMPARE(shop.types(), (QList<int>{SentMail, SentMail, SentMail}));
        // One login per send, never before the connection was encrypted.
        QCOMPARE(peer.events().filter(QStringLiteral("smtp login")).size(), 2);
        QVERIFY(peer.events().filter(QStringLiteral("plain connection")).isEmpty());
        const db::Rows sent =
            shop.database.connection().query(QStringLiteral("SELECT ME_SENDT FROM MELDING WHERE ME_ID = 3"));
        QVERIFY(sent.dateTime(0, QStringLiteral("ME_SENDT")).isValid());
    }

    void norwegianLettersArriveUnchanged()
    {
        MailPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        trust(peer.caFile());
        MailShop shop(peer);
        // Copied as it is, the line break in the title would begin a header line of its own. It
        // has to arrive as a space within the subject: "Blåbær Bcc: x@y".
        shop.outbox(1, QStringLiteral("a@lumora.test"), QStringLiteral("Blåbær\r\nBcc: x@y"),
                    QStringLiteral("Blåbær og æøå\n.linje med punktum"));
        QCOMPARE(shop.run(TMailAction::maSendMail), QStringList());
        QCOMPARE(peer.delivered().size(), 1);
        const QByteArray raw = peer.delivered().first();
        QVERIFY(raw.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
        QVERIFY2(!raw.contains("\r\nBcc:"), raw.constData());
        // Reading the mail back with ReceivedMail checks that its parser undoes the encoding used
        // for sending, including the dot that begins the second body line.
        const ReceivedMail mail = ReceivedMail::parse(raw);
        QCOMPARE(mail.Subject, QStringLiteral("Blåbær Bcc: x@y"));
        QCOMPARE(mail.BodyLines,
                 (QStringList{QStringLiteral("Blåbær og æøå"), QStringLiteral(".linje med punktum")}));
    }

    void aServerWithoutTrustOrEncryptionGetsNothing_data()
    {
        QTest::addColumn<bool>("encrypted");
        // Here the peer offers TLS, but the test never passes its authority to trust(), so
        // verification has to fail. In the other row there is no encryption to begin with.
        QTest::newRow("certificate of an untrusted authority") << true;
        QTest::newRow("no TLS offered") << false;
    }
    void aServerWithoutTrustOrEncryptionGetsNothing()
    {
        QFETCH(bool, encrypted);
        MailPeer peer;
        QVERIFY2(peer.start(encrypted ? MailPeer::Encryption::Offered : MailPeer::Encryption::None),
                 qPrintable(peer.error()));
        MailShop shop(peer);
        shop.outbox(1, QStringLiteral("a@lumora.test"), QStringLiteral("Hei"), QStringLiteral("Hei"));
        peer.deposit("From: a@lumora.test\r\nSubject: Hei\r\n\r\nHei\r\n");

        // Sending and fetching report the same sentence, each with the address of its own server.
        QCOMPARE(shop.run(TMailAction::maSendMail),
                 QStringList{QStringLiteral("Ingen sikker forbindelse til %1").arg(peer.smtpServer())});
        QCOMPARE(shop.run(TMailAction::maReadMail),
                 QStringList{QStringLiteral("Ingen sikker forbindelse til %1").arg(peer.popServer())});
        QVERIFY(peer.delivered().isEmpty());
        QCOMPARE(shop.types(), QList<int>{OutboxMail});
        QCOMPARE(peer.maildropCount(), 1);
        // The filter matches any event containing "login", for SMTP and POP3 alike: the account's
        // password was not offered to either.
        QVERIFY(peer.events().filter(QStringLiteral("login")).isEmpty());
    }

    void aFetchedMailKeepsItsAttachmentsInsideTheFolder()
    {
        MailPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        trust(peer.caFile());
        MailShop shop(peer);
        // A file from before holds number 1: the first attachment takes the next.
        QFile earlier(shop.attachments.filePath(QStringLiteral("1.pdf")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("tidligere");
        earlier.close();
        peer.deposit(mailWithTwoPdfs());
        peer.deposit(
            "From: Ola Nordmann <ola@lumora.test>\r\nTo: butikk@lumora.test\r\nSubject: Bare tekst\r\n\r\n"
            "Linje 1\r\nLinje 2\r\n");

        QCOMPARE(shop.run(TMailAction::maReadMail), QStringList());
        // Both mails are deleted from the server once they are stored.
        QCOMPARE(peer.maildropCount(), 0);
        const db::Rows messages = shop.database.connection().query(
            QStringLiteral("SELECT ME_ID, ME_TYPE, ME_TITTEL, ME_FRA, ME_TIL, ME_TEKST, ME_LEST, ME_MOTTATT, "
                           "ME_SENDT FROM MELDING ORDER BY ME_ID"));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.value(0, QStringLiteral("ME_TYPE")).toInt(), 0);
        QCOMPARE(messages.value(0, QStringLiteral("ME_TITTEL")).toString(),
                 QStringLiteral("Blåbær på tilbud"));
        // ME_FRA holds the display name only. This sender is a bare address, so the field stays
        // empty, while the second mail gives "Ola Nordmann".
        QCOMPARE(messages.value(0, QStringLiteral("ME_FRA")).toString(), QString());
        // Recipients are treated the other way: the name "Butikk 1" is dropped and the addresses
        // are joined with a semicolon and a space.
        QCOMPARE(messages.value(0, QStringLiteral("ME_TIL")).toString(),
                 QStringLiteral("butikk@lumora.test; lager@lumora.test"));
        // The line break before the boundary belongs to the boundary, so the text ends without
        // one, and the leading dot of the second line is kept.
        QCOMPARE(messages.value(0, QStringLiteral("ME_TEKST")).toString(),
                 QStringLiteral("Se vedlagte prisark.\n.Punktum først"));
        QCOMPARE(messages.dateTime(0, QStringLiteral("ME_MOTTATT")), shop.clock.now());
        QVERIFY(messages.isNull(0, QStringLiteral("ME_SENDT")));
        QCOMPARE(messages.value(1, QStringLiteral("ME_FRA")).toString(), QStringLiteral("Ola Nordmann"));
        QCOMPARE(messages.value(1, QStringLiteral("ME_TEKST")).toString(),
                 QStringLiteral("Linje 1\nLinje 2"));

        const db::Rows attachments = shop.database.connection().query(
            QStringLiteral("SELECT MV_ID, MV_ME_ID, MV_ORIGINALFILNAVN FROM MELDINGVEDLEGG ORDER BY MV_ID"));
        QCOMPARE(attachments.size(), 3);
        const QDir folder(shop.attachments.path());
        // The earlier file and the three attachments; two of the same name must not overwrite each
        // other.
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name).size(), 4);
        QCOMPARE(fileContent(folder.filePath(QStringLiteral("1.pdf"))), QByteArray("tidligere"));
        // The database keeps the names just as the mail gave them, path steps included; they are
        // not used as file names.
        const QStringList expectedNames = {QStringLiteral("x.pdf"), QStringLiteral("x.pdf"),
                                           QStringLiteral("x./../../LumoraPOS")};
        const QList<QByteArray> expectedContent = {"%PDF-1.4 første", "%PDF-1.4 andre", "#!/bin/sh"};
        for (int row = 0; row < 3; ++row) {
            const qint64 id = attachments.value(row, QStringLiteral("MV_ID")).toLongLong();
            // Number 1 is taken by the earlier file, which must keep its content.
            QVERIFY(id > 1);
            QCOMPARE(attachments.value(row, QStringLiteral("MV_ME_ID")),
                     messages.value(0, QStringLiteral("ME_ID")));
            QCOMPARE(attachments.value(row, QStringLiteral("MV_ORIGINALFILNAVN")).toString(),
                     expectedNames.at(row));
            // The file is named by the row's id plus the extension, so id 2 would give 2.pdf. The
            // third name has no extension after its last slash, which leaves the bare number.
            const QString file =
                folder.filePath(QString::number(id) + (row < 2 ? QStringLiteral(".pdf") : QString()));
            QCOMPARE(fileContent(file), expectedContent.at(row));
            // No execute bit for owner, group or others, which matters for the third attachment, a
            // shell script.
            QVERIFY(!(QFile::permissions(file) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        }
        QVERIFY(!QFile::exists(
            QDir(shop.attachments.path()).absoluteFilePath(QStringLiteral("../../LumoraPOS"))));
    }

    void aMailWhoseAttachmentCannotBeSavedStaysOnTheServer()
    {
        MailPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.error()));
        trust(peer.caFile());
        MailShop shop(peer);
        // Three mails with the failing one in the middle, to show what happens to those before and
        // after it.
        peer.deposit("From: a@lumora.test\r\nSubject: Lagret\r\n\r\nFørst\r\n");
        peer.deposit(mailWithTwoPdfs());
        peer.deposit("From: a@lumora.test\r\nSubject: Etter\r\n\r\nSist\r\n");
        // A file where the folder should be: no attachment can be saved.
        shop.attachmentFolder = shop.attachments.filePath(QStringLiteral("Attachment"));
        QFile blocker(shop.attachmentFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const QStringList errors = shop.run(TMailAction::maReadMail);
        QCOMPARE(errors.size(), 1);
        // Only the first mail has a row: the second leaves no message behind without its
        // attachments.
        QCOMPARE(shop.types(), QList<int>{0});
        QVERIFY(
            shop.database.connection().query(QStringLiteral("SELECT MV_ID FROM MELDINGVEDLEGG")).isEmpty());
        // The failing mail and the one after it remain, as fetching stops at the failure. The
        // first, already stored, is still removed, so the next run does not fetch it twice.
        QCOMPARE(peer.maildropCount(), 2);
        QCOMPARE(peer.events().filter(QStringLiteral("pop removed 1")).size(), 1);
    }

    void noActiveAccountIsReported_data()
    {
        QTest::addColumn<TMailAction>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("send") << TMailAction::maSendMail
                              << QStringLiteral("Ingen meldingsinnstillinger er tilgjengelige");
        QTest::newRow("fetch") << TMailAction::maReadMail
                               << QStringLiteral("Ingen POP servere tilgjengelige i Meldingsinnstillinger");
    }
    void noActiveAccountIsReported()
    {
        QFETCH(TMailAction, action);
        QFETCH(QString, error);
        // The peer is never started: without an active account the thread has to give up before it
        // needs a server.
        MailPeer peer;
        MailShop shop(peer);
        shop.database.connection().exec(QStringLiteral("UPDATE meldinginnstillinger SET MI_AKTIV = 0"));
        QCOMPARE(shop.run(action), QStringList{error});
    }
};

LUMORA_TEST_MAIN(TestDbMailThread)
#include "tst_db_mailthread.moc"
