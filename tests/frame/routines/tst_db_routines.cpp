/*
 * Runs customer search, payroll lists, instant messages and the database reset against a database,
 * and checks rules the database itself keeps for offer lines and product history. The slots up to
 * the big reset share one database, so they empty tables first or insert ids of their own. Stamps
 * and messages go in through the routines with a fixed clock, and results are read back as short
 * texts or counts. Qt Test runs slots in declaration order, which matters because the big reset
 * wipes what earlier slots left behind. The last slot builds a small database of its own.
 */
#include "frame/db/NumberSeries.h"
#include "frame/routines/CreateInstantMessage.h"
#include "frame/routines/KasseKunde.h"
#include "frame/routines/LagLonnsliste.h"
#include "frame/routines/ResetDB.h"
#include "frame/routines/TimerWriter.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/UpgradedDatabase.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

using namespace routines;

namespace {

// Reads a local time to the minute. Text that does not fit the pattern gives an invalid QDateTime
// rather than an error.
QDateTime routineAt(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Turns one column into a list in row order, so a single QCOMPARE checks both which rows came back
// and how they are sorted. Values are trimmed, so padding does not count as a difference.
QStringList column(const db::Rows& rows, const QString& name)
{
    QStringList values;
    for (int i = 0; i < rows.size(); ++i)
        values.append(rows.value(i, name).toString().trimmed());
    return values;
}

// "TK0=5.5 TK5=10.5": the non-empty hour columns of one payroll line.
QString hours(const db::Rows& rows, int row)
{
    QStringList cells;
    for (const QString& name : rows.columns()) {
        // A NULL cell is left out but a stored zero would show as TK0=0, so the expected texts
        // also check that codes without hours stay NULL. The default number format drops trailing
        // zeros: 5.0 becomes 5 and 16.33 stays 16.33.
        if (name.startsWith(QLatin1String("TK")) && !rows.isNull(row, name))
            cells.append(QStringLiteral("%1=%2").arg(name).arg(rows.value(row, name).toDouble()));
    }
    return cells.join(QLatin1Char(' '));
}

} // namespace

class TestRoutines : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that the database is built when the tests start and not with the test
    // object. It is null before initTestCase() and after cleanupTestCase(), and connection() must
    // not be called then.
    std::unique_ptr<UpgradedDatabase> database_;
    // Stands still at noon on 12 March 2026. The stamps written here end before that, since
    // TimerWriter refuses times ahead of its clock.
    ManualClock clock_{QDateTime(QDate(2026, 3, 12), QTime(12, 0))};

    db::Connection& connection() { return database_->connection(); }

    // Writes a stamp through TimerWriter instead of plain SQL, so its hours per time code are
    // worked out and stored too. The writer's own checks apply: stamps of one employee must not
    // overlap.
    void addStamp(int id, const QString& employee, const QString& in, const QString& out, int status,
                  int breakChoice = 1, std::optional<int> code = std::nullopt)
    {
        TimerRow row;
        row.TI_ID = id;
        row.TI_AN_ID = employee;
        row.TI_TIDINN = routineAt(in);
        row.TI_TIDUT = routineAt(out);
        row.TI_STATUS = status;
        row.TI_TREKKPAUSE = breakChoice;
        row.TI_MANUELL_TK_ID = code;
        TimerWriter(connection(), clock_).insert(row);
    }

private Q_SLOTS:
    void initTestCase() { database_ = std::make_unique<UpgradedDatabase>(); }
    void cleanupTestCase() { database_.reset(); }

    // The expected ids stand in order of customer name, not number: 1203 comes first in the first
    // row because its name starts with B. Customer 120 also contains 12 but is blocked, so it is
    // missing there.
    void customerSearch_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("number inside the customer number") << 12 << "" << QStringList{"1203", "12", "112"};
        // A number of 0 means that no number was asked for; otherwise 1203, which contains a 0,
        // would turn up here as well.
        QTest::newRow("name start without regard to case") << 0 << "hans" << QStringList{"12", "7"};
        QTest::newRow("name trimmed") << 0 << "  Hansen AS " << QStringList{"12"};
        QTest::newRow("Norwegian letters") << 0 << "hå" << QStringList{"45"};
        // The two criteria widen the search: 1203 matches by name and 7 by number, and neither
        // matches both.
        QTest::newRow("number or name") << 7 << "Berg" << QStringList{"1203", "7"};
        // A percent sign from the caller keeps its wildcard meaning and the text may go on after
        // the match, so customers 12 and 7 are found with sen in the middle of the name.
        QTest::newRow("pattern of the caller") << 0 << "%sen" << QStringList{"12", "7", "112"};
        // With neither number nor name the result is empty, although an empty name start would fit
        // every customer.
        QTest::newRow("nothing asked") << 0 << "" << QStringList{};
        // The quote has to reach the database as part of the value; pasted into the SQL text it
        // would end the string early.
        QTest::newRow("apostrophe is a value") << 0 << "O'Brien" << QStringList{"46"};
    }
    void customerSearch()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        // The slot runs once per data row and inserts the same ids again, so the customers of the
        // previous run have to go first.
        database_->empty({QStringLiteral("KUNDE")});
        // KU_SPERRET covers three cases: 0 and NULL both count as not blocked, as 112 and 45 are
        // found with NULL, while 1 hides customer 120.
        connection().exec(QStringLiteral(
            "INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_SPERRET, KU_TELEFON) VALUES (12, 'Hansen AS', 0, "
            "'22334455'), "
            "(112, 'Olsen', NULL, NULL), (1203, 'Berg', 0, NULL), (120, 'Blokkert', 1, NULL), "
            "(7, 'hansen privat', 0, NULL), (45, 'Håkon', NULL, NULL), (46, 'O''Brien', 0, NULL)"));
        const db::Rows rows = KasseKunde(connection(), number, name);
        QCOMPARE(column(rows, QStringLiteral("KU_ID")), found);
        // The size of ten, together with the ten names looked up below, pins the exact set of
        // columns but leaves their order free.
        QCOMPARE(rows.columns().size(), 10);
        for (const char* columnName : {"KU_ID", "KU_NAVN", "KU_ADRESSE1", "KU_ADRESSE2", "KU_PO_ID",
                                       "KU_PO_NAVN", "KU_KG_ID", "KU_SPERRET", "KU_TELEFON", "KU_EPOST"})
            QVERIFY2(rows.columnIndex(QString::fromLatin1(columnName)) >= 0, columnName);
    }

    void payrollList()
    {
        // Left-over stamps would add to the sums, and the ids 1 to 10 must be free.
        database_->empty({QStringLiteral("TIMERPRKODE"), QStringLiteral("TIMER")});
        connection().exec(
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES ('L1', 'Ola', 1), "
                           "('L2', 'Kari', 1), ('L3', 'Per Vikar', 1)"));
        // With no sum code the hours of code 11 are left out of the list, though the TK11 column
        // stays: stamp 8 on 5 March must give neither hours nor a day line.
        connection().exec(QStringLiteral("UPDATE TIMEKODE SET TK_SUMMER_TK_ID = NULL WHERE TK_ID = 11"));

        // Of the stamps of L1, 1 and 2 lie in the period with status 2 and 4 and are summed. Stamp
        // 3 with status 1 and stamp 5 with status 8 are left out for their status, and stamp 4 for
        // its date in February.
        addStamp(1, QStringLiteral("L1"), QStringLiteral("2026-03-02 16:00"),
                 QStringLiteral("2026-03-02 22:00"), 2, 4);
        addStamp(2, QStringLiteral("L1"), QStringLiteral("2026-03-08 10:00"),
                 QStringLiteral("2026-03-08 20:00"), 4);
        addStamp(3, QStringLiteral("L1"), QStringLiteral("2026-03-03 08:00"),
                 QStringLiteral("2026-03-03 12:00"), 1);
        addStamp(4, QStringLiteral("L1"), QStringLiteral("2026-02-20 08:00"),
                 QStringLiteral("2026-02-20 12:00"), 2);
        addStamp(5, QStringLiteral("L1"), QStringLiteral("2026-03-04 08:00"),
                 QStringLiteral("2026-03-04 12:00"), 8);
        // For L2, status 18 counts as well. Stamp 6 gives 8 hours, stamp 7 gives 8 more in spite
        // of its manual code, and the 20 minutes of stamp 9 give 0.33.
        addStamp(6, QStringLiteral("L2"), QStringLiteral("2026-03-02 08:00"),
                 QStringLiteral("2026-03-02 16:00"), 18);
        addStamp(7, QStringLiteral("L2"), QStringLiteral("2026-03-04 08:00"),
                 QStringLiteral("2026-03-04 16:00"), 2, 1, 7);
        addStamp(8, QStringLiteral("L2"), QStringLiteral("2026-03-05 08:00"),
                 QStringLiteral("2026-03-05 16:00"), 2, 1, 11);
        addStamp(9, QStringLiteral("L2"), QStringLiteral("2026-03-06 08:00"),
                 QStringLiteral("2026-03-06 08:20"), 2);
        // L3 has a status that counts and a date in the period, and its employee row differs from
        // those of L1 and L2 only in id and name, yet the list is expected to leave it out.
        addStamp(10, QStringLiteral("L3"), QStringLiteral("2026-03-02 08:00"),
                 QStringLiteral("2026-03-02 16:00"), 2);

        const QDateTime from = routineAt(QStringLiteral("2026-03-01 00:00"));
        // Built by hand because routineAt() stops at the minute. The period runs to the end of 8
        // March and so takes in stamp 2, which ends at 20:00 that day.
        const QDateTime to = QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59));

        const db::Rows perEmployee = LagLonnsliste(connection(), from, to);
        // There is no TK7 column, which is why the hours of stamp 7 are looked for in TK0.
        QCOMPARE(perEmployee.columns(), QStringList({"AN_ID", "AN_NAVN", "DATO", "TK0", "TK1", "TK2", "TK3",
                                                     "TK4", "TK5", "TK6", "TK9", "TK10", "TK11", "TK12"}));
        QCOMPARE(column(perEmployee, QStringLiteral("AN_ID")), QStringList({"L1", "L2"}));
        QCOMPARE(column(perEmployee, QStringLiteral("AN_NAVN")), QStringList({"Ola", "Kari"}));
        // A line that sums several days has no single date to show.
        QVERIFY(perEmployee.isNull(0, QStringLiteral("DATO")));
        // Stamp 1 gives 5 hours in TK0, 2.5 in TK1 and 1 in TK5; stamp 2 gives 0.5 in TK0 and 9.5
        // in TK5. The sums are 5.5, 2.5 and 10.5.
        QCOMPARE(hours(perEmployee, 0), QStringLiteral("TK0=5.5 TK1=2.5 TK5=10.5"));
        QCOMPARE(hours(perEmployee, 1), QStringLiteral("TK0=16.33"));

        // The fourth argument splits the same period into one line per employee and day, sorted by
        // employee and then by date.
        const db::Rows perDay = LagLonnsliste(connection(), from, to, true);
        QCOMPARE(column(perDay, QStringLiteral("AN_ID")), QStringList({"L1", "L1", "L2", "L2", "L2"}));
        QStringList days;
        for (int i = 0; i < perDay.size(); ++i)
            days.append(perDay.dateTime(i, QStringLiteral("DATO")).toString(QStringLiteral("dd.MM")));
        QCOMPARE(days, QStringList({"02.03", "08.03", "02.03", "04.03", "06.03"}));
        QCOMPARE(hours(perDay, 0), QStringLiteral("TK0=5 TK1=2.5 TK5=1"));
        QCOMPARE(hours(perDay, 3), QStringLiteral("TK0=8"));
        QCOMPARE(hours(perDay, 4), QStringLiteral("TK0=0.33"));

        const db::Rows one = LagLonnsliste(connection(), from, to, false, QStringLiteral("L2"));
        QCOMPARE(column(one, QStringLiteral("AN_ID")), QStringList({"L2"}));
        // A quote in the employee id must stay part of the value. Were it read as SQL, the
        // condition would hold for all rows and the list would not be empty.
        QCOMPARE(LagLonnsliste(connection(), from, to, false, QStringLiteral("L1' OR '1'='1")).size(), 0);

        // Later slots use the same database, so code 11 is left with a sum code and not with NULL.
        connection().exec(QStringLiteral("UPDATE TIMEKODE SET TK_SUMMER_TK_ID = 11 WHERE TK_ID = 11"));
    }

    void instantMessage()
    {
        database_->empty({QStringLiteral("MELDING")});
        const QDateTime expiry(QDate(2026, 4, 9), QTime(0, 0));
        // The first message fills in the optional arguments and the second passes nullopt for
        // them, so both the stored values and the NULLs can be checked.
        const int first = CreateInstantMessage(
            connection(), QStringLiteral("Dagsoppgjør er ikke utført"), QStringLiteral("Alle"),
            QStringLiteral("LumoraPOS"), QStringLiteral("12.03.2026 12:00:00 Automatisk dagsoppgjør ..."), 3,
            expiry, 99, clock_);
        const int second = CreateInstantMessage(
            connection(), QString(200, QLatin1Char('x')), QStringLiteral("Alle"), QStringLiteral("O'Brien"),
            QStringLiteral("tekst"), std::nullopt, std::nullopt, std::nullopt, clock_);
        // Ids are handed out one after the other, so two messages in a row differ by exactly one.
        QCOMPARE(second, first + 1);

        const db::Rows rows = connection().query(QStringLiteral("SELECT * FROM MELDING ORDER BY ME_ID"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, QStringLiteral("ME_ID")).toInt(), first);
        QCOMPARE(rows.value(0, QStringLiteral("ME_TYPE")).toInt(), 3);
        QCOMPARE(rows.value(0, QStringLiteral("ME_TITTEL")).toString(),
                 QStringLiteral("Dagsoppgjør er ikke utført"));
        QCOMPARE(rows.value(0, QStringLiteral("ME_TIL")).toString(), QStringLiteral("Alle"));
        QCOMPARE(rows.value(0, QStringLiteral("ME_FRA")).toString(), QStringLiteral("LumoraPOS"));
        // Exact equality works because the clock does not move between the call and the check. A
        // new message counts as sent and received at the same moment.
        QCOMPARE(rows.dateTime(0, QStringLiteral("ME_SENDT")), clock_.now());
        QCOMPARE(rows.dateTime(0, QStringLiteral("ME_MOTTATT")), clock_.now());
        QCOMPARE(rows.value(0, QStringLiteral("ME_LEST")).toInt(), 0);
        QCOMPARE(rows.value(0, QStringLiteral("ME_PRIORITET")).toInt(), 3);
        QCOMPARE(rows.dateTime(0, QStringLiteral("ME_UTLOPSTIDSPUNKT")), expiry);
        QCOMPARE(rows.value(0, QStringLiteral("ME_VISNINGSVALG")).toInt(), 99);
        // The title of 200 characters is cut to 100 instead of making the insert fail.
        QCOMPARE(rows.value(1, QStringLiteral("ME_TITTEL")).toString(), QString(100, QLatin1Char('x')));
        QCOMPARE(rows.value(1, QStringLiteral("ME_FRA")).toString(), QStringLiteral("O'Brien"));
        QVERIFY(rows.isNull(1, QStringLiteral("ME_PRIORITET")));
        QVERIFY(rows.isNull(1, QStringLiteral("ME_UTLOPSTIDSPUNKT")));
        QVERIFY(rows.isNull(1, QStringLiteral("ME_VISNINGSVALG")));
    }

    // An offer line cannot exist without its offer, whichever side changes: a line inserted for or
    // moved to an unknown offer is refused, while renumbering or deleting the offer carries its
    // lines along.
    void offerLinesNeedTheirOffer()
    {
        connection().exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('T1', 'Tilbudsvare')"));
        connection().exec(
            QStringLiteral("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE) "
                           "VALUES (1, ?, ?, 0)"),
            {routineAt(QStringLiteral("2026-03-01 00:00")), routineAt(QStringLiteral("2026-03-31 00:00"))});
        connection().exec(
            QStringLiteral("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID, PL_PRIS) VALUES ('T1', 1, 10)"));

        // The refusal has a number per kind of statement: 50002 for the insert and 50003 for the
        // update.
        for (const auto& [sql, number] :
             {std::pair{QStringLiteral("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID) VALUES ('T1', 2)"),
                        50002},
              std::pair{QStringLiteral("UPDATE PRISTILBUDLINJE SET PL_PR_ID = 3 WHERE PL_PR_ID = 1"),
                        50003}}) {
            try {
                connection().exec(sql);
                QFAIL("the offer line was accepted");
            } catch (const db::DatabaseError& error) {
                QVERIFY2(error.message().contains(QString::number(number)), qPrintable(error.message()));
                QVERIFY(error.message().contains(QLatin1String("PRISTILBUDLINJE")));
                // The space or full stop after the name matters: plain PRISTILBUD would also match
                // inside PRISTILBUDLINJE and prove nothing.
                QVERIFY(error.message().contains(QLatin1String("PRISTILBUD ")) ||
                        error.message().contains(QLatin1String("PRISTILBUD.")));
            }
        }

        connection().exec(QStringLiteral("UPDATE PRISTILBUD SET PR_ID = 5 WHERE PR_ID = 1"));
        // count() hands back the one number a query yields, which here is the offer id on the line
        // and not a number of rows.
        QCOMPARE(
            count(connection(), QStringLiteral("SELECT PL_PR_ID FROM PRISTILBUDLINJE WHERE PL_VA_ID = 'T1'")),
            5);
        connection().exec(QStringLiteral("DELETE FROM PRISTILBUD WHERE PR_ID = 5"));
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM PRISTILBUDLINJE")), 0);
    }

    void productChangesLeaveNoHistory()
    {
        connection().exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('H1', 'Før')"));
        connection().exec(QStringLiteral("UPDATE VARE SET VA_NAVN = 'Etter' WHERE VA_ID = 'H1'"));
        // The count covers the whole table, so product inserts of earlier slots must have left no
        // history either.
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM VARE_HISTORIKK")), 0);
    }

    // Runs last: it empties the database's transaction data.
    void resetDeletesTransactionDataAndKeepsMasterData()
    {
        db::Connection& c = connection();
        // The rows below refer to each other, so parents go in before the rows that name them:
        // SIGNATUR, OPPGJOR, ORDRE, then ORDRELINJE, BETALING and the rest. ResetDB has to get
        // through these links when it deletes.
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('R1', 'Reidun')"));
        c.exec(QStringLiteral("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (500, 'Fast kunde')"));
        c.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('R1', 'Vare')"));
        c.exec(QStringLiteral("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (1, ?)"), {QByteArray("sig")});
        c.exec(QStringLiteral("INSERT INTO OPPGJOR (OP_ID, OP_SI_ID) VALUES (1, 1)"));
        c.exec(QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_OP_ID) VALUES (1, 1)"));
        c.exec(QStringLiteral("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID) VALUES (1, 1)"));
        c.exec(QStringLiteral("INSERT INTO OPPGJOR_KONTANTRAPPORT (OKR_OP_ID, OKR_POSENR) VALUES (1, 'P1')"));
        c.exec(QStringLiteral("INSERT INTO LUMORA_BOOKING (LB_ID, LB_OR_ID, LB_TYPE, LB_BELOP) VALUES "
                              "(1, 1, 'MIFARE', '10')"));
        c.exec(QStringLiteral("INSERT INTO IKKE_LADET_VERDI (ILV_ID, ILV_OR_ID, ILV_TYPE, ILV_BELOP, "
                              "ILV_TIDSPUNKT) VALUES (1, 1, 'GAVEKORT', 100, ?)"),
               {clock_.now()});
        c.exec(QStringLiteral(
            "INSERT INTO ORDRE_FIL (OF_ID, OF_OR_ID, OR_TYPE, OF_FIL) VALUES (1, 1, 1, 'a.pdf')"));
        c.exec(QStringLiteral("INSERT INTO TAXFREEGLOBALBLUE (TFGB_OR_ID, TFGB_DOCID, TFGB_ISSUETIME) "
                              "VALUES (1, 'GB1', ?)"),
               {clock_.now()});
        c.exec(QStringLiteral("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) "
                              "VALUES (1, 1, 1, 100, 'NOK')"));
        c.exec(QStringLiteral("INSERT INTO ZAZUDEDI (MC_ID, MC_OL_ID, MC_BT_ID) VALUES (1, 1, 1)"));
        // Points the settings at product R1, so the reset has a reference to clear even though the
        // product itself stays.
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_ZAZUDEDI_RABATT_VA_ID = 'R1'"));
        c.exec(
            QStringLiteral("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_OR_ID) VALUES (1, 'R1', 6, 1)"));
        // MIN picks a signature type the database already has, so no id has to be fixed here.
        c.exec(QStringLiteral("INSERT INTO BETALINGSIGNATUR (BTSI_BT_ID, BTSI_SI_ID, BTSI_SIT_ID) "
                              "SELECT 1, 1, MIN(SIT_ID) FROM SIGNATURTYPE"));
        c.exec(QStringLiteral(
                   "INSERT INTO TAXFREE (TF_ID, TF_OR_ID, TF_TIME, TF_REFERRALCODE, TF_DATACODE, "
                   "TF_DATEOFSALE, TF_CURRENCY, TF_TOTALGROSSAMOUNT, TF_TOTALREFUNDAMOUNT, TF_IDENTIFIER1, "
                   "TF_IDENTIFIER2) VALUES (1, 1, ?, 'R', 'D', ?, 'NOK', 100, 20, 'A', 'B')"),
               {clock_.now(), clock_.now()});
        c.exec(QStringLiteral(
                   "INSERT INTO EKSTRAANSATTOPPGJOR (EAO_ID, EAO_AN_ID, EAO_OP_ID, EAO_NAVN, EAO_TIDSPUNKT) "
                   "VALUES (1, 'R1', 1, 'Ekstra 1', ?)"),
               {clock_.now()});
        c.exec(QStringLiteral("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_BELOP) "
                              "VALUES ('G1', '1', '1', 'R1', 100)"));
        c.exec(QStringLiteral("INSERT INTO TILGODELAPP (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_BELOP) "
                              "VALUES ('T1', '1', '1', 'R1', 50)"));
        addStamp(90, QStringLiteral("R1"), QStringLiteral("2026-03-09 08:00"),
                 QStringLiteral("2026-03-09 16:00"), 2);
        CreateInstantMessage(c, QStringLiteral("Hei"), QStringLiteral("Alle"), QStringLiteral("Lumora"),
                             QStringLiteral("tekst"), 3, std::nullopt, 99, clock_);
        // Taken after the inserts and just before the reset, so the later comparison does not
        // depend on what earlier slots added.
        const int series = count(c, QStringLiteral("SELECT COUNT(*) FROM LEDIGID"));
        const int products = count(c, QStringLiteral("SELECT COUNT(*) FROM VARE"));
        const int tenders = count(c, QStringLiteral("SELECT COUNT(*) FROM BETALINGFORM"));

        ResetDB(c);

        for (const QString table : {"LOGG", "ORDRE", "ORDRELINJE", "BETALING", "OPPGJOR", "SIGNATUR",
                                    "GAVEKORT", "TILGODELAPP", "TIMER", "TIMERPRKODE", "MELDING",
                                    "PRISTILBUDLINJE", "BETALINGSIGNATUR", "OPPGJOR_KONTANTRAPPORT",
                                    "LUMORA_BOOKING", "IKKE_LADET_VERDI", "ORDRE_FIL", "TAXFREEGLOBALBLUE"})
            QVERIFY2(count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) == 0, qPrintable(table));
        // ZAZUDEDI rows outlive the order line and payment they point to: the row stays and both
        // links become NULL. EKSTRAANSATTOPPGJOR and TAXFREE keep their rows in the same way
        // below.
        QCOMPARE(count(c, QStringLiteral(
                              "SELECT COUNT(*) FROM ZAZUDEDI WHERE MC_OL_ID IS NULL AND MC_BT_ID IS NULL")),
                 1);
        QVERIFY(scalar(c, QStringLiteral("SELECT IN_ZAZUDEDI_RABATT_VA_ID FROM INNSTILLINGER")).isNull());
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM EKSTRAANSATTOPPGJOR WHERE EAO_OP_ID IS NULL")),
                 1);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM TAXFREE WHERE TF_OR_ID IS NULL")), 1);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM LEDIGID")), series);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM VARE")), products);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM BETALINGFORM")), tenders);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM ANSATT WHERE AN_ID = 'R1'")), 1);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM KUNDE WHERE KU_ID = 500")), 1);
        QCOMPARE(count(c, QStringLiteral("SELECT IN_NUMMERSERIER_SYNKRONISERT FROM INNSTILLINGER")), 0);

        db::NumberSeries numberSeries(c);
        // With the flag at 0 the check throws when called with false and passes when called with
        // true; an exception from the second call would fail the slot.
        QVERIFY_THROWS_EXCEPTION(Exception, numberSeries.CheckSynchronised(false));
        numberSeries.CheckSynchronised(true);
    }

    // ResetDB must get by with a schema that lacks many of the tables it clears above, such as
    // BETALING, TIMER and MELDING. Columns are missing too: INNSTILLINGER has no
    // IN_ZAZUDEDI_RABATT_VA_ID here.
    void resetWithoutTheOptionalTables()
    {
        TestDatabase bare;
        db::Connection& c = bare.connection();
        // Each text is a table name with its column list, ready to follow CREATE TABLE; the row
        // texts below follow INSERT INTO in the same way.
        for (const char* table :
             {"LOGG (LO_ID int)", "ORDRELINJE (OL_ID int)", "ORDRE (OR_ID int)", "OPPGJOR (OP_ID int)",
              "GAVEKORT (GA_ID varchar(30))", "TILGODELAPP (TG_ID varchar(13))", "VARE (VA_ID varchar(20))",
              "LEDIGID (LI_ATTRIBUTT varchar(50), LI_NESTELEDIGEID int)",
              "INNSTILLINGER (IN_NUMMERSERIER_SYNKRONISERT smallint)"})
            c.exec(QStringLiteral("CREATE TABLE %1").arg(QString::fromLatin1(table)));
        for (const char* row :
             {"LOGG VALUES (1)", "ORDRELINJE VALUES (1)", "ORDRE VALUES (1)", "OPPGJOR VALUES (1)",
              "GAVEKORT VALUES ('G')", "TILGODELAPP VALUES ('T')", "VARE VALUES ('V1')",
              "LEDIGID VALUES ('OR_ID', 42)", "INNSTILLINGER VALUES (1)"})
            c.exec(QStringLiteral("INSERT INTO %1").arg(QString::fromLatin1(row)));

        ResetDB(c);

        for (const QString table : {"LOGG", "ORDRELINJE", "ORDRE", "OPPGJOR", "GAVEKORT", "TILGODELAPP"})
            QVERIFY2(count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) == 0, qPrintable(table));
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM VARE")), 1);
        // The series must keep its 42 and not start over, although the orders themselves are gone.
        QCOMPARE(
            count(c, QStringLiteral("SELECT LI_NESTELEDIGEID FROM LEDIGID WHERE LI_ATTRIBUTT = 'OR_ID'")),
            42);
        // The flag was inserted as 1, so a 0 here shows that the reset cleared it.
        QCOMPARE(count(c, QStringLiteral("SELECT IN_NUMMERSERIER_SYNKRONISERT FROM INNSTILLINGER")), 0);
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so the moc output has to be included
// after it.
LUMORA_GUILESS_TEST_MAIN(TestRoutines)
#include "tst_db_routines.moc"
