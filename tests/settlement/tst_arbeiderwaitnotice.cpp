/*
 * Shows the wait notice once and closes it twice, checking that the dialog is non-modal, carries
 * the given message and offers no close box.
 */
#include "frame/ui/ArbeiderDlg.h"
#include "settlement/ArbeiderWaitNotice.h"
#include "support/main/TestMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

// The wait dialog of the all-tills summary, offscreen.
class TestArbeiderWaitNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheMessageWithoutCancelUntilClosed()
    {
        ArbeiderWaitNotice notice;
        notice.Show(QStringLiteral("Summerer kasser, vennligst vent..."));
        // QPointer turns null when the dialog is destroyed, so the check after Close proves
        // deletion, not mere hiding.
        QPointer<TfrmArbeiderDlg> dialog = notice.dialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->lblMessage->text(), QStringLiteral("Summerer kasser, vennligst vent..."));
        QVERIFY(!dialog->gbCloseBtn->isVisible());
        notice.Close();
        QVERIFY(!dialog);
        notice.Close();
    }
};

LUMORA_TEST_MAIN(TestArbeiderWaitNotice)
#include "tst_arbeiderwaitnotice.moc"
