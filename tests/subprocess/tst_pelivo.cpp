#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QProcess>
#include <QTest>

class TestPelivo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without the engine's arguments it has no role to run: it ends on its own.
    void startedByHandItEndsByItself()
    {
        QProcess pelivo;
        pelivo.setProcessChannelMode(QProcess::MergedChannels);
        pelivo.start(QStringLiteral(LUMORA_PELIVO), QStringList());
        QVERIFY(pelivo.waitForStarted(HangGuardMs));
        QVERIFY(pelivo.waitForFinished(60000));
        QCOMPARE(pelivo.exitStatus(), QProcess::NormalExit);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPelivo)
#include "tst_pelivo.moc"
