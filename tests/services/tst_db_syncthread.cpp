/*
 * Checks that TSyncThread writes till commands into a second database, one row per customer
 * registered for the shop's department. run() sets up a thread, resumes it and waits for its end;
 * commands() reads back the rows it left. shop_ supplies the department and till number,
 * backOffice_ receives the rows, and udl_ is the data-link file that leads there. initTestCase()
 * has to fill both databases before a thread starts, and init() empties the command table between
 * cases.
 */
#include "frame/Exception.h"
#include "frame/mainwindow/ThreadList.h"
#include "services/SyncThread.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

namespace {

struct CommandRow
{
    int customer = 0;
    QString till;
    QString command;
    QString id;
    // Member-wise equality lets QCOMPARE compare whole lists of rows.
    bool operator==(const CommandRow&) const = default;
};

} // namespace

// The data functions carry the enum in a QVariant column, and QFETCH takes it out again by its
// meta-type.
Q_DECLARE_METATYPE(TSyncAction)

class TestDbSyncThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(shop_);
        // The stand-in back-office database: the two tables the command touches.
        db::Connection& b = backOffice_.connection();
        b.exec(QStringLiteral(
            "CREATE TABLE internkunde (ik_ku_id INTEGER NOT NULL, ik_avdelingsnummer varchar(20) "
            "NOT NULL)"));
        b.exec(QStringLiteral(
            "CREATE TABLE InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID INTEGER, "
            "Ikkk_Ikk_Kassenummer varchar(10), Ikkk_Kommando varchar(50), Ikkk_Id1 varchar(50))"));
        // Two customers belong to department 12 and one to 99, so a missing department filter
        // would show as a third row, 900099.
        b.exec(
            QStringLiteral("INSERT INTO internkunde VALUES (900012, '12'), (900013, '12'), (900099, '99')"));
        // The department must match the customers above; the padded till number is there to
        // exercise the trimming.
        shop_.connection().exec(
            QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = ' 3 '"));
        udl_ = backOffice_.writeDataLinkFile(QStringLiteral("Lumora.UDL"));
    }
    // Qt Test calls this before each data row as well, so rows from one case do not count in the
    // next.
    void init() { backOffice_.connection().exec(QStringLiteral("DELETE FROM InternkundeKasseKommando")); }

    void oneRowPerInternalCustomerOfTheDepartment_data()
    {
        // The words swap between action and command: a fetch is expected as SEND_, a send as
        // HENT_.
        QTest::addColumn<TSyncAction>("action");
        QTest::addColumn<QVariant>("param");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("id");
        QTest::newRow("fetch of a gift card")
            << TSyncAction::saHentGavekort << QVariant(QStringLiteral("12345")) << "SEND_GAVEKORT"
            << "12345";
        QTest::newRow("fetch of a credit note")
            << TSyncAction::saHentTilgodelapp << QVariant(QStringLiteral("45")) << "SEND_TILGODELAPP"
            << "45";
        QTest::newRow("send of new gift cards")
            << TSyncAction::saSendGavekort << QVariant(0) << "HENT_GAVEKORT"
            << "0";
        QTest::newRow("send of new credit notes")
            << TSyncAction::saSendTilgodelapp << QVariant(0) << "HENT_TILGODELAPP"
            << "0";
        // An invalid QVariant is a parameter without a value; the rows are still expected, with an
        // empty id.
        QTest::newRow("without a parameter") << TSyncAction::saHentGavekort << QVariant() << "SEND_GAVEKORT"
                                             << "";
    }
    void oneRowPerInternalCustomerOfTheDepartment()
    {
        QFETCH(TSyncAction, action);
        QFETCH(QVariant, param);
        QFETCH(QString, command);
        QFETCH(QString, id);
        const std::optional<QStringList> errors = run(action, param);
        // No value means the thread did not end in time, so this comes before the dereference
        // below.
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList());
        // The till number is written without the blanks around it.
        QCOMPARE(commands(), (QList<CommandRow>{{900012, "3", command, id}, {900013, "3", command, id}}));
    }

    void nothingIsWrittenWithoutAnAction_data()
    {
        QTest::addColumn<TSyncAction>("action");
        QTest::newRow("none") << TSyncAction::saNone;
        QTest::newRow("send of both") << TSyncAction::saSendGavekortOgTilgodelapper;
    }
    void nothingIsWrittenWithoutAnAction()
    {
        QFETCH(TSyncAction, action);
        const std::optional<QStringList> errors = run(action, QVariant(7));
        QVERIFY(errors);
        QCOMPARE(*errors, QStringList());
        QCOMPARE(commands(), QList<CommandRow>());
    }

    void aFailingInsertIsAnErrorLine()
    {
        // The fresh database lacks the tables made in initTestCase(), so writing the command fails
        // there.
        TestDatabase empty;
        const QString udl = empty.writeDataLinkFile(QStringLiteral("Lumora.UDL"));
        const std::optional<QStringList> errors = run(TSyncAction::saHentGavekort, QStringLiteral("1"), udl);
        QVERIFY(errors);
        QCOMPARE(errors->size(), 1);
    }

    // The data-link file gone while the till runs: the next thread is refused at once and joins no list.
    void withoutTheDataLinkFileNoThreadIsMade()
    {
        TestDatabase backOffice;
        const QString udl = backOffice.writeDataLinkFile(QStringLiteral("Lumora.UDL"));
        QVERIFY(QFile::remove(udl));
        TThreadList list;
        try {
            // The constructor is expected to throw, and a throwing new expression releases its own
            // memory, so nothing is left to delete.
            new TSyncThread(list, udl);
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Ikke fullført. Filen %1 mangler").arg(QDir::toNativeSeparators(udl)));
        }
        QVERIFY(list.IsEmpty());
    }

    void theSendAfterASaleJoinsTheListAndLeavesIt()
    {
        TThreadList list;
        bool ended = false;
        QString description;
        TSyncThread::StartSend(
            list,
            [&](IWorkerThread& thread) {
                description = thread.Description();
                ended = true;
            },
            shop_.dataLink(), udl_, TSyncAction::saSendTilgodelapp);
        // Checked before the test waits for anything: the thread must have joined by the time
        // StartSend() returns.
        QCOMPARE(list.Count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(ended, HangGuardMs);
        QCOMPARE(description, QStringLiteral("Send alle nye tilgodelapper til HOST"));
        // StartSend() is given no parameter here, yet the id is expected to be "0".
        QCOMPARE(commands(), (QList<CommandRow>{{900012, "3", "HENT_TILGODELAPP", "0"},
                                                {900013, "3", "HENT_TILGODELAPP", "0"}}));
    }

private:
    // Returns the thread's error lines, an empty list meaning success, or nullopt if it has not
    // ended within HangGuardMs. An empty udl selects udl_.
    std::optional<QStringList> run(TSyncAction action, const QVariant& param, const QString& udl = {})
    {
        TThreadList list;
        auto* thread = new TSyncThread(list, udl.isEmpty() ? udl_ : udl);
        thread->POSConnectionString = shop_.dataLink();
        thread->SetSyncAction(action);
        thread->SetParam(param);
        std::optional<QStringList> errors;
        // Set before Resume() so that the end cannot be missed. The lines are copied inside the
        // callback, so the thread is not touched after it.
        thread->SetOnTerminate([&errors](IWorkerThread& ended) { errors = ended.Errors(); });
        thread->Resume();
        if (!QTest::qWaitFor([&] { return errors.has_value(); }, HangGuardMs))
            return std::nullopt;
        return errors;
    }

    // Sorted by customer number, so that the expected lists can be written in a fixed order.
    QList<CommandRow> commands()
    {
        const db::Rows rows = backOffice_.connection().query(
            QStringLiteral("SELECT Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer, Ikkk_Kommando, Ikkk_Id1 "
                           "FROM InternkundeKasseKommando ORDER BY Ikkk_Ikk_Ik_Ku_ID"));
        QList<CommandRow> found;
        for (int r = 0; r < rows.size(); ++r)
            found.append({rows.value(r, 0).toInt(), rows.value(r, 1).toString(), rows.value(r, 2).toString(),
                          rows.value(r, 3).toString()});
        return found;
    }

    TestDatabase shop_;
    TestDatabase backOffice_;
    QString udl_;
};

LUMORA_TEST_MAIN(TestDbSyncThread)
#include "tst_db_syncthread.moc"
