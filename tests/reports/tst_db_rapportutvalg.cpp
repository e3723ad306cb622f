/*
 * Drives the report chooser over a ReportRig and checks which reports it offers, when it asks for
 * a login and which message or document a run ends in. The tests write their ini keys first, then
 * construct a chooser and fill it with AddReports or AddJournal, and only then select and run. The
 * rig outlives the choosers built on it, so its recorded logins and shown documents add up across
 * clicks and across windows.
 */
#include "ReportRig.h"

#include "frame/config/IniTemplate.h"
#include "frame/Exception.h"
#include "reports/GenericReport.h"
#include "reports/PeriodChoice.h"
#include "reports/Rapportutvalg.h"
#include "reports/ZRapport.h"
#include "support/main/TestMain.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Reads the captions through the button group by id, so the ids must run from 0 to ReportCount() -
// 1 without a gap; button() gives null for an unknown id.
QStringList reportNames(const TfrmRapportutvalg& chooser)
{
    QStringList names;
    for (int i = 0; i < chooser.ReportCount(); ++i)
        names << chooser.reportButtons->button(i)->text();
    return names;
}

// The order is part of what is tested. The first four are the ones shown without ini keys, which
// mid(0, 4) relies on, and the positions are the numbers SelectReport takes: 1 is the X report, 2
// the Z report.
const QStringList sevenReports{QStringLiteral("Sladrerull"),
                               QStringLiteral("X-RAPPORT"),
                               QStringLiteral("Z rapport"),
                               QStringLiteral("Ekstrasalg"),
                               QStringLiteral("Salg pr. bet.form/selger"),
                               QStringLiteral("Salg pr. varegrp./selger"),
                               QStringLiteral("Oversikt tilgodelapp/gavekort")};

} // namespace

// The chooser: which reports the ini shows, the login a report's level asks, and running the chosen one.
class TestDbRapportutvalg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFreshIniShowsSevenReportsAndTheTuvoKeyAddsTheEighth()
    {
        ReportRig rig;
        QVERIFY(IniTemplate::writeIfMissing(rig.ini.FileName()));
        {
            TfrmRapportutvalg chooser(rig.services);
            chooser.AddReports();
            QCOMPARE(reportNames(chooser), sevenReports);
            QVERIFY(chooser.OKBtn->isEnabled());
        }
        // Written once the first chooser is gone, so the second one is built with the key in
        // place. The extra report has to come last, after the seven unchanged ones.
        rig.ini.WriteString(QStringLiteral("Reporting"), QStringLiteral("TfraTuvoRapportVisible"),
                            QStringLiteral("2"));
        TfrmRapportutvalg chooser(rig.services);
        chooser.AddReports();
        QCOMPARE(reportNames(chooser), sevenReports + QStringList{QStringLiteral("Tuvo kjøpsdata fil")});
    }

    // The ini template is not written here, unlike in the test above. The last three of the seven
    // therefore lack the keys that bring them up, while the first four appear by default.
    void withoutIniKeysTheHiddenReportsStayHidden()
    {
        ReportRig rig;
        TfrmRapportutvalg chooser(rig.services);
        chooser.AddReports();
        QCOMPARE(reportNames(chooser), sevenReports.mid(0, 4));
    }

    void withEveryReportHiddenStartSaysNoReportIsActive()
    {
        ReportRig rig;
        // Each key is the page's class name followed by "Visible". Only the four reports that show
        // by default need turning off; the others are hidden already.
        for (const char* name : {"TfraSladrerull", "TfraXrapport", "TfraZRapport", "TfraMersalg"})
            rig.ini.WriteString(QStringLiteral("Reporting"),
                                QString::fromLatin1(name) + QStringLiteral("Visible"), QStringLiteral("0"));
        TfrmRapportutvalg chooser(rig.services);
        chooser.AddReports();
        QCOMPARE(chooser.ReportCount(), 0);
        QVERIFY(!chooser.OKBtn->isEnabled());
        try {
            // Called directly because click() does nothing on a disabled button. The direct call
            // also lets the exception reach the catch below without passing through Qt's signal
            // delivery.
            chooser.OKBtnClick();
            QFAIL("a report ran");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Ingen rapport var aktiv"));
        }
    }

    // A level asks a login once per window and per report; a failed login runs nothing.
    void aReportWithALevelAsksALoginOncePerWindow()
    {
        ReportRig rig;
        rig.ini.WriteString(QStringLiteral("Security"), QStringLiteral("TfraSladrerullLevel"),
                            QStringLiteral("3"));
        rig.ini.WriteString(QStringLiteral("Security"), QStringLiteral("TfraZRapportLevel"),
                            QStringLiteral("2"));
        // The Z message is expected before the X message, the same order in which the two reports
        // are run further down.
        rig.prompter.expectMessage(
            QStringLiteral("Pga. ny kasselov må Z-rapporten kjøres fra kasseoppgjør-vinduet."));
        rig.prompter.expectMessage(
            QStringLiteral("Pga. ny kasselov må X-rapporten kjøres fra kasseoppgjør-vinduet."));
        {
            TfrmRapportutvalg chooser(rig.services);
            chooser.AddReports();
            // The refused login is recorded as the first 3 and leaves nothing shown. The next
            // click asks again and gives the second 3, and the click after that runs without
            // asking, which makes two documents from three clicks.
            rig.loginSucceeds = false;
            chooser.OKBtn->click();
            QVERIFY(rig.shown.isEmpty());
            rig.loginSucceeds = true;
            chooser.OKBtn->click();
            chooser.OKBtn->click();
            QCOMPARE(rig.shown.size(), 2);
            QCOMPARE(rig.logins, (QList<int>{3, 3}));
            // The login already granted for level 3 does not carry over to this report, although
            // its own level is only 2: what is remembered belongs to one report.
            chooser.SelectReport(2);
            chooser.OKBtn->click();
            QCOMPARE(rig.logins, (QList<int>{3, 3, 2}));
            chooser.SelectReport(1); // level 0
            chooser.OKBtn->click();
            QCOMPARE(rig.logins.size(), 3);
            // Neither the refused login nor the runs may leave the window disabled.
            QVERIFY(chooser.isEnabled());
        }
        // A second window over the same rig starts with no granted logins, so the journal asks for
        // level 3 once more.
        TfrmRapportutvalg next(rig.services);
        next.AddReports();
        next.OKBtn->click();
        QCOMPARE(rig.logins, (QList<int>{3, 3, 2, 3}));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // AddJournal fills the chooser in place of AddReports but obeys the same visibility key, so
    // hiding the journal leaves this chooser empty.
    void theSettlementsChooserHoldsTheJournalAloneUnderItsKeys()
    {
        ReportRig rig;
        {
            TfrmRapportutvalg chooser(rig.services);
            chooser.AddJournal();
            QCOMPARE(reportNames(chooser), QStringList{QStringLiteral("Sladrerull")});
        }
        rig.ini.WriteString(QStringLiteral("Reporting"), QStringLiteral("TfraSladrerullVisible"),
                            QStringLiteral("0"));
        TfrmRapportutvalg chooser(rig.services);
        chooser.AddJournal();
        QCOMPARE(chooser.ReportCount(), 0);
    }

    void theZPageChecksItsDatesThenSendsTheUserToTheSettlement_data()
    {
        // The offset is added to the start date: -1 gives 4 March to 3 March, which is refused,
        // and 0 gives a range of one day, which is valid.
        QTest::addColumn<int>("daysBetween");
        QTest::addColumn<QString>("message");
        QTest::newRow("start after end") << -1 << "Du har oppgitt et ugyldig datoinvervall";
        QTest::newRow("one day") << 0 << "Pga. ny kasselov må Z-rapporten kjøres fra kasseoppgjør-vinduet.";
    }
    void theZPageChecksItsDatesThenSendsTheUserToTheSettlement()
    {
        QFETCH(int, daysBetween);
        QFETCH(QString, message);
        ReportRig rig;
        rig.prompter.expectMessage(message);
        TfrmRapportutvalg chooser(rig.services);
        chooser.AddReports();
        chooser.SelectReport(2);
        // The cast gives null if position 2 holds another page, and the check after it stops the
        // test before the pointer is used.
        auto* page = qobject_cast<TfraZRapport*>(chooser.CurrentReport());
        QVERIFY(page);
        // The chooser is never shown, so isVisible() would be false here. isVisibleTo() asks
        // whether the panel would show along with its page.
        QVERIFY(page->period->pnlIntervall->isVisibleTo(page));
        page->period->dtpFra->setDate(QDate(2026, 3, 4));
        page->period->dtpTil->setDate(QDate(2026, 3, 4).addDays(daysBetween));
        chooser.OKBtn->click();
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbRapportutvalg)
#include "tst_db_rapportutvalg.moc"
