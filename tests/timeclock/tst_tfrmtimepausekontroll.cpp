/*
 * Runs the break check with a real dialog and compares the returned window number.
 * KontrollerPausetrekk blocks while its dialog is open, so whenModal is given the answering code
 * beforehand, and that code reads the dialog and clicks a button. The rows cover a window that is
 * kept, one that is replaced and none at all, and a separate test covers cancelling.
 */
#include "frame/Functions.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"
#include "timeclock/TfrmTimePauseKontroll.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

QTime breakAt(int hour, int minute)
{
    return QTime(hour, minute);
}

} // namespace

// The break-window check of a work period through its dialog, as the clerk answers it.
class TestTfrmTimePauseKontroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBreakWindowDialog_data()
    {
        QTest::addColumn<QTime>("clockIn");
        QTest::addColumn<QTime>("clockOut");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        // The stamp out is earlier in the day than the stamp in, so the period is cut at 23:59.
        // From 22:00 to 23:59 nothing touches 19-21, and the result 0 means no break is deducted.
        QTest::newRow("22:00-02:00 with 19-21: none overlaps")
            << breakAt(22, 0) << breakAt(2, 0) << 4 << true << "Ikke trekk pause"
            << "Arb.tid: 22:00-23:59, pause:19:00-21:00" << 0;
        // The period overlaps 19-21 by two hours and 16-19 by one, so number 4 is proposed in
        // place of 1.
        QTest::newRow("18:00-02:00 with 09-13: 19-21 overlaps most")
            << breakAt(18, 0) << breakAt(2, 0) << 1 << true << "Trekk pause 19-21"
            << "Arb.tid: 18:00-23:59, pause:09:00-13:00" << 4;
        // Any overlap with the given window is enough to keep it: 12:00 to 13:00 suffices,
        // although 16-19 would overlap by three hours. The dialog stays closed, so the expected
        // texts are empty.
        QTest::newRow("12:00-20:00 with 09-13: an hour of it, kept")
            << breakAt(12, 0) << breakAt(20, 0) << 1 << false << ""
            << "" << 1;
        // The half hour from 12:30 to 13:00 falls in 09-13 and the rest of the period ties with
        // it, so the earlier window is proposed.
        QTest::newRow("12:30-13:30 with 16-19: equal overlaps, the earlier")
            << breakAt(12, 30) << breakAt(13, 30) << 3 << true << "Trekk pause 09-13"
            << "Arb.tid: 12:30-13:30, pause:16:00-19:00" << 1;
    }
    void theBreakWindowDialog()
    {
        QFETCH(QTime, clockIn);
        QFETCH(QTime, clockOut);
        QFETCH(int, window);
        QFETCH(bool, opens);
        QFETCH(QString, preselected);
        QFETCH(QString, text);
        QFETCH(int, result);
        bool opened = false;
        QString shownSelection;
        QString shownText;
        // Watched only where it opens: a watch left behind would take the next test's dialog.
        if (opens)
            whenModal<TfrmTimePauseKontroll>([&](TfrmTimePauseKontroll* dialog) {
                opened = true;
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Korrigering av pausetrekk"));
                auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbPausetrekk"));
                // A list without a current item gives an empty text, so a missing preselection
                // fails the comparison below instead of crashing here.
                shownSelection = list->currentItem() ? list->currentItem()->text() : QString();
                shownText = dialog->findChild<QLabel*>(QStringLiteral("lblTekst"))->text();
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            });
        TfrmTimePauseKontroll dialog;
        const QDate day(2026, 3, 5);
        QCOMPARE(Functions::KontrollerPausetrekk(window, QDateTime(day, clockIn), QDateTime(day, clockOut),
                                                 dialog),
                 result);
        // These are compared after the call has returned, when the handler has filled them in.
        // Where no dialog is expected they keep their initial values, and a null QString equals an
        // empty one.
        QCOMPARE(opened, opens);
        QCOMPARE(shownSelection, preselected);
        QCOMPARE(shownText, text);
    }

    // Cancelling returns -1, which keeps it apart from 0, the answer that deducts no break.
    void cancellingTheDialogCancels()
    {
        whenModal<TfrmTimePauseKontroll>([](TfrmTimePauseKontroll* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
        });
        TfrmTimePauseKontroll dialog;
        const QDate day(2026, 3, 5);
        QCOMPARE(Functions::KontrollerPausetrekk(4, QDateTime(day, QTime(22, 0)), QDateTime(day, QTime(2, 0)),
                                                 dialog),
                 -1);
    }
};

LUMORA_TEST_MAIN(TestTfrmTimePauseKontroll)
#include "tst_tfrmtimepausekontroll.moc"
