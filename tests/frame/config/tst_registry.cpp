/*
 * Exercises the file-backed Registry through its public calls: open a key, write, then read back,
 * often through a second Registry on the same path so that the value has to come from the file.
 * The slots share only a temporary folder and the file name inside it, both renewed before each
 * test and each data row, so no test sees another's keys. Key and value names are looked up
 * without regard to case. A key has to be open before a write is accepted.
 */
#include "frame/config/Registry.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode redirects the standard locations to test folders, so nothing here can touch the
    // real settings of the user running the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The new folder is made before reset() destroys the old one, which deletes the previous
        // test's files.
        folder_.reset(new QTemporaryDir);
        QVERIFY(folder_->isValid());
        // The user subfolder is not made here, so a Registry that writes has to cope with a
        // missing parent folder.
        fileName_ = folder_->filePath(QStringLiteral("user/registry.ini"));
    }

    void livesInTheUsersConfigurationFolder()
    {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The slash is part of the prefix, so a sibling folder whose name merely begins with the
        // same text does not pass.
        QVERIFY(Registry::defaultFileName().startsWith(config + QLatin1Char('/')));
    }

    void aPortWrittenOnceIsReadByTheNextStart()
    {
        {
            // The inner scope destroys this Registry before the next one is built, so the second
            // can get the port only from the file.
            Registry registry(fileName_);
            QVERIFY(
                registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true));
            QVERIFY(!registry.ValueExists(QStringLiteral("Port")));
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM0"));
        }
        Registry registry(fileName_);
        // Same key in other letter case and with a trailing backslash; both differences must be
        // ignored, and create is false so that a mismatch fails instead of making a new key.
        QVERIFY(
            registry.OpenKey(QStringLiteral("\\SOFTWARE\\stravik\\LumoraPos\\hardware\\PRINTER\\"), false));
        QVERIFY(registry.ValueExists(QStringLiteral("port")));
        QCOMPARE(registry.ReadString(QStringLiteral("PORT")), QStringLiteral("COM0"));
    }

    void onlyAnExistingKeyOpensWithoutCreate()
    {
        Registry registry(fileName_);
        QVERIFY(!registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos"), false));
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\CustomerDisplay"),
                                 true));
        registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM2"));
        registry.CloseKey();
        // Only the deeper CustomerDisplay key was created and written, yet its parent now exists
        // too. The leading backslash makes the path absolute, so it resolves after CloseKey().
        QVERIFY(registry.KeyExists(QStringLiteral("\\Software\\Stravik\\LumoraPos")));
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos"), false));
        // Without a leading backslash the path is taken from the open key, LumoraPos.
        // CurrentPath() then gives the joined path with no leading backslash.
        QVERIFY(registry.OpenKey(QStringLiteral("Hardware\\CustomerDisplay"), false));
        QCOMPARE(registry.CurrentPath(),
                 QStringLiteral("Software\\Stravik\\LumoraPos\\Hardware\\CustomerDisplay"));
        QCOMPARE(registry.ReadString(QStringLiteral("Port")), QStringLiteral("COM2"));
    }

    // Rows pick names and values that would be misread if written raw into a text file of
    // name=value lines: "a=b%c" would split at the wrong place and "two\nlines" would become two
    // entries. The empty name stands for the key's default value.
    void anyNameAndValueComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("program path as name") << "/opt/lumora/LumoraPos"
                                              << "SE";
        QTest::newRow("equals and percent") << "a=b%c"
                                            << "50%";
        QTest::newRow("comment characters") << ";name"
                                            << "#value";
        QTest::newRow("section-like name") << "[x]"
                                           << "[y]";
        QTest::newRow("blanks around") << " name "
                                       << "  value  ";
        QTest::newRow("quotes") << "\"q\""
                                << "\"quoted\"";
        QTest::newRow("line breaks") << "two\nlines"
                                     << "one\r\ntwo";
        QTest::newRow("default value") << ""
                                       << "x";
        QTest::newRow("at sign") << "@"
                                 << "y";
        // Ł and ź lie outside Latin-1, so storing the text in that encoding would lose them.
        QTest::newRow("letters") << QStringLiteral("Skjærgård") << QStringLiteral("Łódź");
    }
    void anyNameAndValueComeBackAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        {
            Registry registry(fileName_);
            QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Embarcadero\\Locales\\"), true));
            // A neighbour entry shows whether an awkward name or value damages the lines around
            // it.
            registry.WriteString(QStringLiteral("other"), QStringLiteral("kept"));
            registry.WriteString(name, value);
        }
        Registry registry(fileName_);
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Embarcadero\\Locales"), false));
        QVERIFY(registry.ValueExists(name));
        QCOMPARE(registry.ReadString(name), value);
        QCOMPARE(registry.ReadString(QStringLiteral("other")), QStringLiteral("kept"));
    }

    void deletedValueIsGone()
    {
        Registry registry(fileName_);
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Embarcadero\\Locales"), true));
        registry.WriteString(QStringLiteral("/opt/lumora/LumoraPos"), QStringLiteral("SE"));
        // Deletion ignores case like lookup does. A second delete returns false because nothing is
        // left, and reading the missing value gives an empty string instead of throwing.
        QVERIFY(registry.DeleteValue(QStringLiteral("/OPT/lumora/LumoraPos")));
        QVERIFY(!registry.ValueExists(QStringLiteral("/opt/lumora/LumoraPos")));
        QVERIFY(!registry.DeleteValue(QStringLiteral("/opt/lumora/LumoraPos")));
        QCOMPARE(registry.ReadString(QStringLiteral("/opt/lumora/LumoraPos")), QString());
    }

    void integers()
    {
        Registry registry(fileName_);
        QVERIFY(registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\TfrmOrdre"), true));
        registry.WriteInteger(QStringLiteral("Width"), 1024);
        registry.WriteString(QStringLiteral("Name"), QStringLiteral("wide"));
        QCOMPARE(registry.ReadInteger(QStringLiteral("width")), 1024);
        // Unlike ReadString(), ReadInteger() has no fallback: text that is not a number and a
        // value that does not exist both throw.
        QVERIFY_THROWS_EXCEPTION(Exception, registry.ReadInteger(QStringLiteral("Name")));
        QVERIFY_THROWS_EXCEPTION(Exception, registry.ReadInteger(QStringLiteral("Height")));
    }

    void writingWithoutAnOpenKeyIsRefused()
    {
        Registry registry(fileName_);
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1")));
        QVERIFY(!registry.ValueExists(QStringLiteral("Port")));
        // Neither constructing a Registry nor the refused write may leave a file behind.
        QVERIFY(!QFile::exists(fileName_));
    }

    void twoRegistriesSeeEachOthersWrites()
    {
        Registry first(fileName_);
        Registry second(fileName_);
        QVERIFY(first.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true));
        QVERIFY(second.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer2"), true));
        first.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // Both objects existed before the first write. If second saved a copy of the file taken
        // earlier, this write would wipe out COM1 under Printer, which the read below would show.
        second.WriteString(QStringLiteral("Port"), QStringLiteral("COM3"));
        QVERIFY(second.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), false));
        QCOMPARE(second.ReadString(QStringLiteral("Port")), QStringLiteral("COM1"));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString fileName_;
};

LUMORA_GUILESS_TEST_MAIN(TestRegistry)
#include "tst_registry.moc"
