/*
 * Brings a small shop into each stage of a count, opens the session window and notes what it
 * displays. The stage follows from the database alone: no lines, lines with the mode off, lines
 * with the mode on, or a settlement of the count type. The window is modal, so a callback armed
 * beforehand reads the buttons and the status text while it is open, and the comparisons follow
 * when Execute has returned.
 */
#include "stock/count/StockCountLines.h"
#include "stock/count/TfrmVaretelling.h"
#include "StockCountWindowRig.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QPushButton>
#include <QTest>

// The session window offscreen on the engine under test: each stage of a count marks the steps it has
// passed and names itself in the status bar.
class TestDbTfrmVaretelling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachStageMarksTheStepsItHasPassed_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("state");
        // The marks stand in the order pre-count, start, complete. An empty cancel text stands for
        // a hidden button.
        QTest::addColumn<QList<bool>>("marked");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("idle") << "idle"
                              << "" << QList<bool>{false, false, false} << "";
        QTest::newRow("pre-count") << "pre-count"
                                   << "Forhåndstelling pågår" << QList<bool>{true, false, false} << "Slett";
        QTest::newRow("normal count")
            << "normal"
            << "Normal varetelling pågår" << QList<bool>{true, true, false} << "Avbryt";
        QTest::newRow("completed, waiting for the back office")
            << "completed"
            << "Varetelling avsluttet 04.03.26 18:30" << QList<bool>{true, true, true} << "";
    }
    void eachStageMarksTheStepsItHasPassed()
    {
        QFETCH(QString, stage);
        QFETCH(QString, state);
        QFETCH(QList<bool>, marked);
        QFETCH(QString, cancel);
        StockCountWindowRig rig;
        // Answers the login at once, so Execute goes on without asking anyone.
        rig.services.login = [](QWidget*) {
            return std::optional<QPair<QString, QString>>(
                {QStringLiteral("12"), QStringLiteral("Per Leder")});
        };
        db::Connection& c = rig.connection();
        // Both stages have the same line; the mode set below is what tells the normal count from
        // the pre-count.
        if (stage == QLatin1String("pre-count") || stage == QLatin1String("normal"))
            StockCountLines(c, QStringLiteral("12"))
                .Register(QStringLiteral("1001"), QStringLiteral("Melk"), Quantity::fromUnits(2), QString());
        if (stage == QLatin1String("normal"))
            c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VARETELLING_MODUS = 1"));
        // No count lines here, just a settlement without an update time. Its time is what the
        // state text shows as 04.03.26 18:30, and this stage alone brings a message.
        if (stage == QLatin1String("completed")) {
            c.exec(QStringLiteral("INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_TYPE, OP_STATUS) "
                                  "VALUES (7, '12', ?, 'VARETELLING', 0)"),
                   {QDateTime(QDate(2026, 3, 4), QTime(18, 30))});
            rig.prompter.expectMessage(QStringLiteral("Varetelling er avsluttet. Du kan foreta korrigeringer "
                                                      "når varetelling er hentet til Lumora"));
        }
        // Built after the database is ready, so that the window finds the stage under test.
        TfrmVaretelling window(rig.services);
        QList<bool> seen;
        QString seenState;
        QString seenCancel;
        whenModal<TfrmVaretelling>([&](TfrmVaretelling* shown) {
            // A step counts as marked when its button has an icon. The buttons must keep the order
            // of the marks in the data rows.
            for (QPushButton* step : {shown->btnForhaandsTelling, shown->btnStart, shown->btnComplete})
                seen << !step->icon().isNull();
            seenState = shown->StateText();
            seenCancel = shown->btnCancel->isHidden() ? QString() : shown->btnCancel->text();
        });
        // Nothing was chosen in the window, so Execute returns false in every stage.
        QVERIFY(!window.Execute());
        QCOMPARE(seen, marked);
        QCOMPARE(seenState, state);
        QCOMPARE(seenCancel, cancel);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbTfrmVaretelling)
#include "tst_db_tfrmvaretelling.moc"
