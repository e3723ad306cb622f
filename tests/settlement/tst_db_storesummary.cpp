/*
 * Prints the day summary for all tills of a department and compares the lines with amounts worked
 * out by hand. Two databases are kept for the class: this till's own, and a back office that lists
 * the other tills and is found through the Lumora.UDL file in the till's folder. A test fills the
 * list with listTill(), then calls summary(), which prints ownTill() plus whatever the listed
 * tills add. Messages, log lines and wait notices are recorded in members that init() clears, so a
 * test must look at them after summary() has run.
 */
#include "XZReportFixture.h"

#include "documents/PrintJob.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/Prompter.h"
#include "settlement/StoreSummary.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QTest>

namespace {

// At 22:00 the business day began at 05:00 the same date, so settlements from that morning count
// as today's and those of the day before don't.
const QDateTime summaryMoment(QDate(2026, 3, 5), QTime(22, 0));

// Counted 1000 + 500 = 1500 against registered 990 + 500 = 1490 gives a deviation of 10,00. The
// change float goes from 1000 to 1200, a difference of 200,00.
StoreSummaryOwnTill ownTill()
{
    StoreSummaryOwnTill own;
    SettlementTender cash;
    cash.BF_ID = 1;
    cash.OB_BELOP = Money::fromUnits(990);
    cash.OB_OPPTALT = Money::fromUnits(1000);
    SettlementTender bank;
    bank.BF_ID = 2;
    bank.OB_BELOP = Money::fromUnits(500);
    bank.OB_OPPTALT = Money::fromUnits(500);
    // Registered with 70 but with nothing counted. The expected lines leave it out: the registered
    // sum is 1490, not 1560.
    SettlementTender creditNote;
    creditNote.BF_ID = 3;
    creditNote.OB_BELOP = Money::fromUnits(70);
    own.tenders = {cash, bank, creditNote};
    own.salesCount = 4;
    own.VekslepengerIB = Money::fromUnits(1000);
    own.VekslepengerUB = Money::fromUnits(1200);
    return own;
}

} // namespace

// The Z report's day summary of every till of the department.
class TestDbStoreSummary : public QObject
{
    Q_OBJECT

private:
    // Keeps every message it is shown.
    struct SummaryMessages final : Prompter
    {
        QStringList shown;
        bool showMessage(const QString& text, TMsgDlgType) override
        {
            shown.append(text);
            return true;
        }
        // Always answers no and leaves the bool pointer untouched.
        bool confirm(const QString&, const QString&, TModalResult, TMsgDlgType, bool*) override
        {
            return false;
        }
    };

    // The wait dialog's life, as the summary opens and closes it.
    struct RecordingWaitNotice final : IWaitNotice
    {
        // Kept in call order, so a test can see that the notice was closed after it was shown,
        // also when the summary gives up.
        QStringList events;
        void Show(const QString& message) override { events.append(QStringLiteral("show ") + message); }
        void Close() override { events.append(QStringLiteral("close")); }
    };

    std::unique_ptr<TestDatabase> database_;
    // Holds just the department list and the till list; init() empties the latter.
    std::unique_ptr<TestDatabase> backOffice_;
    RecordingWaitNotice notice_;
    SummaryMessages messages_;
    QStringList textLog_;

    db::Connection& c() { return database_->connection(); }

    // Builds a fresh job and summary over the shared databases and returns the printed lines. The
    // recorders are members, so they can be read after the summary object is gone.
    QStringList summary()
    {
        PrintJob job;
        StoreSummary summary(
            c(), messages_, [this](const QString& line) { textLog_.append(line); }, database_->folder(),
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // Set before printing, as the notice is shown and closed during PrintStoreSummary().
        summary.waitNotice = &notice_;
        summary.PrintStoreSummary(job, ownTill(), summaryMoment);
        return job.lines();
    }

    void listTill(int id, const QString& server, const QString& database, const QString& user,
                  const QString& password, int active, const QString& till = QStringLiteral("4"))
    {
        // The id ties the till to a department in internkunde: 1 is department 12 and 2 is
        // department 99. The till number comes last in the parameters because it has a default,
        // but before the active flag in the column list.
        backOffice_->connection().exec("INSERT INTO internkundekasse (ikk_ik_ku_id, ikk_server, "
                                       "ikk_database, ikk_brukernavn, ikk_passord, "
                                       "ikk_kassenummer, ikk_aktiv) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                       {id, server, database, user, password, till, active});
    }

    // A settlement of the other till: its tenders (id, registered, counted) and its change float in
    // 100-notes.
    static void settle(db::Connection& till, int id, const QDateTime& time, const QString& type,
                       const QList<std::tuple<int, int, int>>& tenders, int notes)
    {
        till.exec("INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_STATUS, OP_TYPE) VALUES (?, 'K1', "
                  "?, 0, ?)",
                  {id, time, type});
        for (const auto& [tender, booked, counted] : tenders)
            till.exec(
                "INSERT INTO OPPGJORBETALING (OB_OP_ID, OB_BF_ID, OB_BELOP, OB_OPPTALT) VALUES (?, ?, ?, ?)",
                {id, tender, booked, counted});
        // Denomination 900 is the 100-note that the caller must have inserted in that till's
        // database, so 12 notes mean a float of 1200.
        till.exec("INSERT INTO OPPGJORLINJE (OPL_OP_ID, OPL_PE_ID, OPL_VEKSLEPENGER) VALUES (?, 900, ?)",
                  {id, notes});
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        backOffice_ = std::make_unique<TestDatabase>();
        backOffice_->connection().exec(
            "CREATE TABLE internkunde (ik_ku_id INTEGER, ik_avdelingsnummer varchar(10))");
        backOffice_->connection().exec(
            "CREATE TABLE internkundekasse (ikk_ik_ku_id INTEGER, ikk_server varchar(100), ikk_database "
            "varchar(100), ikk_brukernavn varchar(100), ikk_passord varchar(100), ikk_kassenummer "
            "varchar(10), "
            "ikk_aktiv smallint)");
        // Two departments, so that a test can list a till that belongs to the other one.
        backOffice_->connection().exec("INSERT INTO internkunde VALUES (1, '12'), (2, '99')");
    }
    void cleanupTestCase()
    {
        backOffice_.reset();
        database_.reset();
    }
    void init()
    {
        setUpSettlementShop(c());
        backOffice_->connection().exec("DELETE FROM internkundekasse");
        // This file is the way to the back office. One left from an earlier test would give the
        // stand-alone test a back office to ask.
        QFile::remove(QDir(database_->folder()).filePath("Lumora.UDL"));
        messages_.shown.clear();
        textLog_.clear();
        notice_.events.clear();
    }

    // The day starts at 05:00 but the date doesn't change over until 06:00. At 05:59:59 the start
    // is still 05:00 the day before, and at 06:00 it is 05:00 today.
    void businessDayStart_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QDateTime>("start");
        const QDate today(2026, 3, 5);
        QTest::newRow("00:10") << QTime(0, 10) << QDateTime(today.addDays(-1), QTime(5, 0));
        QTest::newRow("05:30") << QTime(5, 30) << QDateTime(today.addDays(-1), QTime(5, 0));
        QTest::newRow("05:59") << QTime(5, 59, 59) << QDateTime(today.addDays(-1), QTime(5, 0));
        QTest::newRow("06:00") << QTime(6, 0) << QDateTime(today, QTime(5, 0));
        QTest::newRow("23:30") << QTime(23, 30) << QDateTime(today, QTime(5, 0));
    }
    void businessDayStart()
    {
        QFETCH(QTime, now);
        QFETCH(QDateTime, start);
        QCOMPARE(StoreSummary::BusinessDayStart(QDateTime(QDate(2026, 3, 5), now)), start);
    }

    void withoutBackOfficeThisTillStandsAlone()
    {
        const QStringList lines = summary();
        // Compares the whole slip, including blank lines and rules; the last test picks its
        // amounts by index from this same layout.
        QCOMPARE(lines, QStringList({"",
                                     "",
                                     "DAGSKASSEOPPGJØR (ALLE KASSER)",
                                     QString(39, '_'),
                                     "  Kontanter          :          1000,00",
                                     "+ Bankterminal       :           500,00",
                                     "+ Til konto          :             0,00",
                                     "= SUM OPPTALT        :          1500,00",
                                     "- Kasserull viser    :          1490,00",
                                     QString(39, '-'),
                                     "= AVVIK              :            10,00",
                                     QString(39, '='),
                                     "",
                                     "  Vekslepenger UB    :          1200,00",
                                     "- Vekslepenger IB    :          1000,00",
                                     QString(39, '-'),
                                     "= Vekslepenger avvik :           200,00",
                                     QString(39, '='),
                                     "",
                                     QString(39, '-'),
                                     "Antall salg totalt: 4",
                                     QString(39, '=')}));
        QVERIFY(messages_.shown.isEmpty());
        QCOMPARE(notice_.events, QStringList({"show Summerer kasser, vennligst vent...", "close"}));
    }

    void aTillThatDoesNotAnswerAbandonsTheSummary()
    {
        // Writing the link file is what makes the back office reachable for this test.
        backOffice_->dataLink().write(QDir(database_->folder()).filePath("Lumora.UDL"));
        // Port 1 on the local machine is not expected to have a database server, so the connection
        // attempt fails. The password is distinctive so that it can be searched for in the texts
        // below.
        listTill(1, "127.0.0.1:1", "kasse4", "kasse", "hemmelig-passord", 1);
        const QStringList lines = summary();
        // Not even this till's own amounts are printed, since a partial sum could be taken for the
        // whole department. The two leading blank lines are skipped.
        QCOMPARE(lines.mid(2), QStringList({"DAGSKASSEOPPGJØR (ALLE KASSER)", QString(39, '_'),
                                            "Kan ikke lage dagskasseoppgør.",
                                            "Får ikke kontakt med alle kassene.", QString(39, '='), "", ""}));
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(textLog_.size(), 1);
        QVERIFY(textLog_.first().startsWith("PrintStoreSummary ("));
        // The failure is both logged and shown, and neither text may carry the password of the
        // till that failed.
        QVERIFY(!textLog_.first().contains("hemmelig-passord"));
        QVERIFY(!messages_.shown.first().contains("hemmelig-passord"));
        QCOMPARE(notice_.events, QStringList({"show Summerer kasser, vennligst vent...", "close"}));
    }

    void otherTillsOfTheDepartmentAreAdded()
    {
        // The other till is reached by host, port and login, which calls for a database on a
        // server.
        if (database_->engine() != db::Engine::PostgreSQL)
            QSKIP("the other tills' databases live on the PostgreSQL server");
        TestDatabase other;
        db::Connection& till = other.connection();
        upgradeToProgramSchema(till);
        till.exec("DELETE FROM INNSTILLINGER");
        till.exec("INSERT INTO INNSTILLINGER (IN_AVDNR, IN_KASSENR, IN_VU_ID) VALUES ('12', '4', 'NOK')");
        till.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K1', 'Kari')");
        till.exec("INSERT INTO PENGEENHET (PE_ID, PE_NAVN, PE_VERDI, PE_BF_ID, PE_VU_ID) VALUES (900, "
                  "'100-lapp', 100, "
                  "1, NULL)");
        const QDateTime morning(summaryMoment.date(), QTime(8, 0));
        // 08:00 the day before lies ahead of today's 05:00 start, so its 9 notes are the opening
        // float: 1000 + 900 = 1900,00.
        settle(till, 1, morning.addDays(-1), "NORMAL", {}, 9); // yesterday's closing float: today's opening
        // The 12 notes give the closing float: 1200 + 1200 = 2400,00. The tenders of this
        // settlement are not in the expected sums.
        settle(till, 2, morning.addSecs(3600), "NORMAL", {{1, 300, 310}, {2, 200, 200}}, 12);
        // The tender amounts come from this settlement: cash 1000 + 40 = 1040, account 25 from
        // tender 13, and registered 1490 + 50 + 25 = 1565. Its zero notes don't lower the closing
        // float.
        settle(till, 3, morning.addSecs(7200), "AUTO", {{1, 50, 40}, {13, 25, 25}}, 0);
        // Orders 1 and 2 add two sales to this till's 4, making 6. Order 3 has another status and
        // order 4 belongs to settlement 2, so neither counts.
        till.exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_OP_ID) VALUES (1, 0, 3), (2, 0, 3), (3, 1, 3), "
                  "(4, 0, 2)");
        backOffice_->dataLink().write(QDir(database_->folder()).filePath("Lumora.UDL"));
        const db::DataLink& link = other.dataLink();
        listTill(1, QStringLiteral("%1:%2").arg(link.host()).arg(link.port()), link.database(), link.user(),
                 link.password(), 1);
        // This till and the next two can't be reached, and trying any of them would abandon the
        // summary. The empty message list below thus proves that they are skipped: one is
        // inactive, one is in department 99, and one has till number 3.
        listTill(1, "127.0.0.1:1", "inaktiv", "kasse", "x", 0);
        listTill(2, "127.0.0.1:1", "annen-avdeling", "kasse", "x", 1);
        listTill(1, "127.0.0.1:1", "denne-kassen", "kasse", "x", 1, QStringLiteral("3"));
        const QStringList lines = summary();
        QVERIFY2(messages_.shown.isEmpty(), qPrintable(messages_.shown.join('\n')));
        QCOMPARE(lines.at(4), QStringLiteral("  Kontanter          :          1040,00"));
        QCOMPARE(lines.at(6), QStringLiteral("+ Til konto          :            25,00"));
        QCOMPARE(lines.at(8), QStringLiteral("- Kasserull viser    :          1565,00"));
        // Counted 1040 + 500 + 25 = 1565 equals the registered sum: the other till's shortage of
        // 10 in cash cancels this till's surplus of 10.
        QCOMPARE(lines.at(10), QStringLiteral("= AVVIK              :             0,00"));
        QCOMPARE(lines.at(13), QStringLiteral("  Vekslepenger UB    :          2400,00"));
        QCOMPARE(lines.at(14), QStringLiteral("- Vekslepenger IB    :          1900,00"));
        QCOMPARE(lines.at(20), QStringLiteral("Antall salg totalt: 6"));
    }
};

// No widgets are needed here, as the prompter and the wait notice are both replaced by recorders.
LUMORA_GUILESS_TEST_MAIN(TestDbStoreSummary)
#include "tst_db_storesummary.moc"
