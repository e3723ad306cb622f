/*
 * Checks the list that UDLFileList() makes of the comma-separated ini value. Names come out in
 * upper case and in their order, blank items are dropped, and LUMORAPOS.UDL goes first unless the
 * value names it.
 */
#include "frame/config/IniFile.h"
#include "support/main/TestMain.h"
#include "timeclock/DatabaseCollection.h"

#include <QTemporaryDir>
#include <QTest>

// The shop databases of a time clock over several of them, as the ini names their data-link files.
class TestDatabaseCollection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theConfiguredFiles_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none: the till's own") << "" << QStringList{"LUMORAPOS.UDL"};
        // Splits into three blank items, which must count the same as no value.
        QTest::newRow("blanks and empty items") << " , ," << QStringList{"LUMORAPOS.UDL"};
        QTest::newRow("others: the till's own first")
            << "butikk2.udl, Butikk3.UDL" << QStringList{"LUMORAPOS.UDL", "BUTIKK2.UDL", "BUTIKK3.UDL"};
        // The till's own file is recognised whatever its case, so it is neither added again nor
        // moved from second place.
        QTest::newRow("the till's own named: where it stands")
            << "butikk2.udl,LumoraPOS.udl" << QStringList{"BUTIKK2.UDL", "LUMORAPOS.UDL"};
    }
    void theConfiguredFiles()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, files);
        QTemporaryDir folder;
        // Each row has a new folder, so no ini value carries over from the row before.
        IniFile ini(folder.filePath(QStringLiteral("LumoraPOS.ini")));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("MultipleDatabaseUDLFiles"), configured);
        QCOMPARE(TDatabaseCollection::UDLFileList(ini), files);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDatabaseCollection)
#include "tst_databasecollection.moc"
