/*
 * Checks which messages the pop-up list shows, in what order, and when it marks them as read.
 * BackOfficeMessages writes rows through the rig and then sets the send time and display option
 * directly, so each test controls sorting and filtering. The list is created after its messages
 * have been added, and its rows are compared by id. Read marks are checked in the database, not in
 * the window.
 */
#include "frame/db/Connection.h"
#include "MailboxRig.h"
#include "messaging/NyeMeldinger.h"
#include "support/main/TestMain.h"

#include <QTableWidget>
#include <QTest>

namespace {

constexpr int BackOfficeType = 3;

// Back-office messages as the procedure writes them, sent a minute apart, newest last.
struct BackOfficeMessages
{
    explicit BackOfficeMessages(MailboxRig& rig)
        : rig_(rig)
    {}

    // Every call moves the send time one minute further from the received time: the first message
    // is sent 60 seconds after it, the second 120. Messages with the same received time therefore
    // still have a definite order.
    qint64 add(const QString& title, bool read, const QDateTime& received,
               const QVariant& displayOptions = {})
    {
        const qint64 id = rig_.message(BackOfficeType, QStringLiteral("Butikk 1"), title, read, received);
        // Without a display option an int-typed null is bound, which stores NULL in
        // ME_VISNINGSVALG.
        rig_.database.connection().exec(
            QStringLiteral("UPDATE MELDING SET ME_VISNINGSVALG = ?, ME_SENDT = ? "
                           "WHERE ME_ID = ?"),
            {displayOptions.isValid() ? displayOptions : QVariant(QMetaType::fromType<int>()),
             received.addSecs(60 * ++sent_), id});
        return id;
    }
    bool read(qint64 id)
    {
        return rig_.database.connection()
                   .query(QStringLiteral("SELECT ME_LEST FROM MELDING WHERE ME_ID = ?"), {id})
                   .first(QStringLiteral("ME_LEST"))
                   .toInt() == 1;
    }

    MailboxRig& rig_;
    int sent_ = 0;
};

QList<qint64> ids(const TfrmNyeMeldinger& list)
{
    QList<qint64> result;
    for (const MessageRow& message : list.Messages())
        result.append(message.Id);
    return result;
}

} // namespace

// The pop-up list of new back-office messages marks what the clerk has seen as read.
class TestDbNyeMeldinger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theListHoldsTheUnreadAndTodaysMessages()
    {
        MailboxRig rig;
        BackOfficeMessages messages(rig);
        const QDateTime today = rig.clock.now().addSecs(-3600);
        const qint64 readToday = messages.add(QStringLiteral("Lest i dag"), true, today);
        // Left out of the list, being both read and from yesterday.
        messages.add(QStringLiteral("Lest i går"), true, today.addDays(-1));
        const qint64 unreadOld = messages.add(QStringLiteral("Ulest fra i fjor"), false, today.addDays(-365));
        const qint64 unread = messages.add(QStringLiteral("Ulest"), false, today);
        // Unread and from today, yet left out because it carries a display option.
        messages.add(QStringLiteral("Med visningsvalg"), false, today, 1);
        // The read message of today was sent long after the unread one from last year, but still
        // comes below it: unread goes before send time.
        TfrmNyeMeldinger list(rig.services());
        // Unread first, the newest sent first.
        QCOMPARE(ids(list), (QList<qint64>{unread, unreadOld, readToday}));
        QVERIFY(list.btnUtskrift->isEnabled());
        // Row 2 is the message already read, shown in gray to set it apart from the unread ones.
        QCOMPARE(list.grdMeldinger->item(2, 0)->foreground().color(), QColor(Qt::gray));
        QCOMPARE(list.grdMeldinger->item(2, 0)->font().pointSize(), 12);
    }

    void aMessageIsReadOnceTheListLeavesIt_data()
    {
        QTest::addColumn<int>("moves");
        // The flags stand in list order: first, second, third.
        QTest::addColumn<QList<bool>>("read");
        QTest::newRow("closed on the first") << 0 << QList<bool>{true, false, false};
        QTest::newRow("moved to the second") << 1 << QList<bool>{true, false, false};
        QTest::newRow("moved to the last") << 2 << QList<bool>{true, true, false};
    }
    void aMessageIsReadOnceTheListLeavesIt()
    {
        QFETCH(int, moves);
        QFETCH(QList<bool>, read);
        MailboxRig rig;
        BackOfficeMessages messages(rig);
        // Two days back, so the messages qualify by being unread and not by being from today.
        const QDateTime received = rig.clock.now().addDays(-2);
        // Added in reverse: the third is sent one minute after the received time, the first three
        // minutes after, and newest first gives first, second, third.
        const qint64 third = messages.add(QStringLiteral("Tredje"), false, received);
        const qint64 second = messages.add(QStringLiteral("Andre"), false, received);
        const qint64 first = messages.add(QStringLiteral("Første"), false, received);
        {
            // The block destroys the list before the last check, so whatever it writes while
            // closing is included in the result.
            TfrmNyeMeldinger list(rig.services());
            QCOMPARE(ids(list), (QList<qint64>{first, second, third}));
            list.show();
            // The first message is marked as soon as the list is shown. Later ones are marked when
            // the selection moves on, and closing does not mark the current one: after two moves
            // the third is still unread.
            QVERIFY(messages.read(first));
            for (int move = 1; move <= moves; ++move) {
                const qint64 next = move == 1 ? second : third;
                // The row is looked up by id at every move, so the step does not rely on fixed row
                // numbers.
                list.grdMeldinger->setCurrentCell(int(ids(list).indexOf(next)), 0);
                QCOMPARE(list.Messages().at(list.grdMeldinger->currentRow()).Id, next);
            }
            list.accept();
        }
        QCOMPARE((QList<bool>{messages.read(first), messages.read(second), messages.read(third)}), read);
    }
};

LUMORA_TEST_MAIN(TestDbNyeMeldinger)
#include "tst_db_nyemeldinger.moc"
