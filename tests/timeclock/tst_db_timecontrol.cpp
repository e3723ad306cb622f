#include "frame/routines/TimeParts.h"
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"
#include "timeclock/TimeControl.h"

#include <memory>
#include <QTest>

// The time control before a time list: plan days without stamps and stamps neither approved nor rejected,
// with the stand-ins ("VIKAR") left out.
class TestDbTimeControl : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedDatabase> database_;

    // Every stamp lasts four hours, so one from 8:00 ends at 12:00. The id has to differ between
    // the stamps of one row.
    void stamp(int id, const QString& employee, const QDateTime& in, int status)
    {
        database_->connection().exec(
            QStringLiteral(
                "INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_TIDUT, TI_INNMETODE, TI_STATUS, "
                "TI_TREKKPAUSE) VALUES (?, ?, ?, ?, 0, ?, 0)"),
            {id, employee, in, in.addSecs(4 * 3600), status});
    }

private Q_SLOTS:
    void init()
    {
        // Made anew for each row, because the rows insert stamps under the same ids 1 and 2.
        database_ = std::make_unique<UpgradedDatabase>();
        database_->connection().exec(
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES ('12', 'Per Leder', 1), "
                           "('13', 'Kari VIKAR', 1)"));
        // Per and Kari work Mondays of even weeks (2 March 2026 is in week 10).
        for (const char* employee : {"12", "13"})
            database_->connection().exec(
                QStringLiteral(
                    "INSERT INTO ARBEIDSPLAN (AP_ID, AP_AN_ID, AP_UKENUMMER, AP_UKEDAG, AP_FRADATO, "
                    "AP_FRAKL, AP_TILKL, AP_STATUS) VALUES (?, ?, 2, 1, ?, ?, ?, 1)"),
                {QString::fromLatin1(employee).toInt(), QString::fromLatin1(employee),
                 QDateTime(QDate(2026, 1, 1), QTime(0, 0)), routines::StoredDuration(std::chrono::hours(8)),
                 routines::StoredDuration(std::chrono::hours(16))});
    }
    void cleanup() { database_.reset(); }

    void findingsOfTheWeek_data()
    {
        QTest::addColumn<int>("perStatus");
        QTest::addColumn<int>("kariStatus");
        QTest::addColumn<QStringList>("findings");
        // Both miss their planned Monday, yet only Per is reported.
        QTest::newRow("no stamps") << 0 << 0
                                   << QStringList{
                                          "Det mangler stemplinger iht. arbeidsplan på mandag for Per Leder"};
        // Per's four hours cover half of the planned 8:00 to 16:00, and still no missing stamp is
        // reported: one stamp is enough for the day. Only the approval is open.
        QTest::newRow("registered only")
            << 1 << 1 << QStringList{"Mangler godkjenning av timer på mandag for Per Leder"};
        // Neither status 2 nor status 8 leaves anything to report; Per's stamp also satisfies the
        // plan.
        QTest::newRow("approved and rejected") << 2 << 8 << QStringList{};
        // Status 4 is not reported as open for Per, and Kari's status 1, which would be for him,
        // is passed over.
        QTest::newRow("only the stand-in's open") << 4 << 1 << QStringList{};
    }
    void findingsOfTheWeek()
    {
        QFETCH(int, perStatus);
        QFETCH(int, kariStatus);
        QFETCH(QStringList, findings);
        const QDateTime monday(QDate(2026, 3, 2), QTime(8, 0));
        // Here 0 stands for no stamp at all, not for a stamp with status 0.
        if (perStatus)
            stamp(1, QStringLiteral("12"), monday, perStatus);
        if (kariStatus)
            stamp(2, QStringLiteral("13"), monday, kariStatus);
        // The range runs from Monday 0:00 to the last second of Sunday, so it holds exactly one
        // planned day for each employee.
        QCOMPARE(TimeControlFindings(database_->connection(), std::nullopt,
                                     QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
                                     QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59))),
                 findings);
    }
};

LUMORA_TEST_MAIN(TestDbTimeControl)
#include "tst_db_timecontrol.moc"
