/*
 * Calls Copy with combinations of folder setting and automatic copying, and looks for the result
 * and the warnings. The copy is named data.txt whatever the fetched file is called. Copy reports
 * trouble through the callback instead of throwing, so a failed copy does not interrupt the
 * caller.
 */
#include "stock/handheld/HandheldExternalCopy.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The copy of the fetched file for another program: made only while the main window does not copy itself,
// the folder made when missing, and every problem a warning.
class TestHandheldExternalCopy : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;

    QString fetched() const { return folder_.filePath(QStringLiteral("terminaldata.txt")); }

private Q_SLOTS:
    // One fetched file serves all the rows, so copying must leave the source in place.
    void initTestCase()
    {
        QFile file(fetched());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1,1\r\n");
    }

    void copyFollowsTheSettings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("autoCopy");
        QTest::addColumn<bool>("copied");
        QTest::newRow("folder made with its parents") << "ut/ny/mappe" << false << true;
        QTest::newRow("main window copies itself") << "ut/auto" << true << false;
        QTest::newRow("no folder set") << "" << false << false;
    }
    void copyFollowsTheSettings()
    {
        QFETCH(QString, path);
        QFETCH(bool, autoCopy);
        QFETCH(bool, copied);
        // An unset folder has to stay empty. filePath would turn it into the temporary folder
        // itself, and the row would then test a folder that is set.
        const QString external = path.isEmpty() ? QString() : folder_.filePath(path);
        QStringList warnings;
        HandheldExternalCopy::Copy(fetched(), external, autoCopy,
                                   [&](const QString& text) { warnings.append(text); });
        // Leaving the copy out because of the settings is no problem, so the skipped rows give no
        // warning either.
        QCOMPARE(warnings, QStringList());
        QCOMPARE(QFile::exists(external + QStringLiteral("/data.txt")), copied);
    }

    void problemsAreWarnings()
    {
        QStringList warnings;
        const auto warn = [&](const QString& text) { warnings.append(text); };
        const QString missing = folder_.filePath(QStringLiteral("borte.txt"));
        HandheldExternalCopy::Copy(missing, folder_.filePath(QStringLiteral("ut")), false, warn);
        // The folder is placed beneath a regular file, where no folder can be made. That gives a
        // failure that does not depend on access rights.
        HandheldExternalCopy::Copy(fetched(), fetched() + QStringLiteral("/under"), false, warn);
        QCOMPARE(warnings,
                 (QStringList{
                     QStringLiteral("Filen %1 finnes ikke").arg(missing),
                     QStringLiteral("Katalogen %1 finnes ikke").arg(fetched() + QStringLiteral("/under"))}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldExternalCopy)
#include "tst_handheldexternalcopy.moc"
